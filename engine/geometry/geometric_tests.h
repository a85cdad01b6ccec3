// Exact tests and small measures on points and directions: dot products,
// parallel and perpendicular directions, collinear, coplanar and concyclic
// points, harmonic division, the foot of a perpendicular, and the kinds of
// quadrilaterals and right triangles.
//
// A plane point is its affix (a complex number or expression), a point in
// space a three-element list [x, y, z]; directions are differences of
// points. Arguments are used as given (a graphic object is not unwrapped)
// except by gen_geometric_dot and the is_concyclic command.
//
// A quantity "vanishes" when simplify_core brings it to a value that
// gen_is_zero accepts; one that cannot be simplified to zero counts as
// non-zero, so an undecidable test answers false, never a wrong true.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// q vanishes (see above); a list when each of its entries does.
bool geometric_vanishes(const gen& q, const eval_context* ctx);

// The dot product of two directions (graphic objects unwrapped): of two
// lists their dot product (a vector object is its direction), of two plane
// directions re(a) re(b) + im(a) im(b). A list with a plane direction is a
// bad argument value.
gen gen_geometric_dot(const gen& a, const gen& b, const eval_context* ctx);
// ((A - C).(A - B)) / ((B - A).(B - A)): the parameter t of the foot
// A + t (B - A) of the perpendicular from C to the line AB.
gen line_projection_parameter(const gen& A, const gen& B, const gen& C, const eval_context* ctx);
// u.v vanishes (lists, no conjugation), or re(u conj(v)) vanishes (plane
// directions). A list with a plane direction is not perpendicular.
bool directions_perpendicular(const gen& u, const gen& v, const eval_context* ctx);
// u = ratio v for lists of one length (another length is a bad argument
// value): ratio = u[i]/v[i] at the first index i where v[i] is not zero,
// and every u[j] v[i] - u[i] v[j] vanishes. The zero vector v is parallel
// to everything, with ratio the identifier infinity.
bool vecteurs_parallel(const vecteur& u, const vecteur& v, gen& ratio, const eval_context* ctx);
bool vecteurs_parallel_test(const vecteur& u, const vecteur& v, const eval_context* ctx);
// vecteurs_parallel for lists, im(u conj(v)) vanishes for plane
// directions; a zero direction is parallel to every direction. A list with
// a plane direction is not parallel.
bool directions_parallel(const gen& u, const gen& v, const eval_context* ctx);
// B - A and C - A are parallel.
bool points_collinear(const gen& A, const gen& B, const gen& C, const eval_context* ctx);
// The cross ratio (A, B; C, D) is -1: (C - A)/(C - B) + (D - A)/(D - B)
// vanishes. The four points must lie on one line, else a bad argument
// value.
bool harmonic_division_test(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx);
// The determinant of the rows B - A, C - A, D - A vanishes. Points that are
// not three-element lists raise "3-d instruction Error: Bad Argument
// Value".
bool points_coplanar4(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx);
// The four points lie on one circle or one line. In space: coplanar, and
// the inversion of centre A sends B, C, D to collinear points (a repeated
// A gives true). In the plane (points through point_to_complex): the cross
// ratio of the affixes is real.
bool points_concyclic4(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx);
// The vertex of the right angle of the triangle ABC: 1 (A), 3 (C), 2 (B),
// tested in that order; 0 when there is none.
int right_angle_vertex(const gen& A, const gen& B, const gen& C, const eval_context* ctx);

// The quadrilateral ABCD is a square: a parallelogram (A - B + C - D
// vanishes) with perpendicular diagonals and a right angle at A.
bool quadrilateral_is_square(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx);
// 0 not a parallelogram; else 4 square, 2 rhombus, 3 rectangle, 1 neither.
int parallelogram_kind(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx);
// 0 not a rhombus; else 2 square, 1 not.
int rhombus_kind(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx);
// 0 not a rectangle; else 2 square (|A - B| = |A - D|), 1 not.
int rectangle_kind(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx);

// Appends P to L when it is independent of the points already there: with
// one point when it differs from it, with two when the three are not
// collinear; with none or three and more always.
void independent_points_add(vecteur& L, const gen& P, const eval_context* ctx);

// is_concyclic(list of points): 1 when the points lie on one circle (one
// or two distinct points, three that are not collinear), 0 otherwise; 3
// for an argument that is not a list. Repetitions of the first point are
// skipped until a second one is found; after that a repetition of either
// lies on their line, which gives 0 ([0, 1, 0, i] is 0, [0, 0, 1] is 1).
// Point objects stand for their points. Points are all plane points or all
// points of space; another element is a bad argument value.
gen cmd_is_concyclic(const gen& x, const eval_context* ctx);

// Registers is_concyclic.
void register_geometric_test_commands();

}  // namespace zarn
