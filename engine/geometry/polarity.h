// Projective and metric constructions with plane lines and circles: the
// harmonic conjugate of a point or line, pencils of lines and of circles,
// the pole and polar of the polarity a circle defines, conjugate points
// and lines, the radical axis of two circles and the power of a point.
//
// A line is an object whose geometry is a two-element list [P, Q] of
// plane points (a segment, half-line or line: the constructions use the
// line that carries it); a circle an object that circle_center_radius
// reads with a plane centre c and a radius vector R, |R|^2 = R conj(R).
// Conditions are tested exactly: a quantity counts as zero when it
// simplifies to zero, so symbolic data that cannot be decided count as
// not zero.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// harmonic_conjugate(A, B, C): the point D of the line AB with
// (C - A)/(C - B) = -(D - A)/(D - B), a point object (the midpoint of AB
// has the point infinity); C off the line AB is a bad argument value.
// harmonic_conjugate(L1, L2, X): the line harmonic to X (a line or a
// point, standing for the line through it) with respect to the lines L1
// and L2: through their common point, or parallel to both when they are
// parallel. A third line that misses the common point is a bad argument
// value; a third line that is no two-point object, or with parallel L1,
// L2 not parallel to them, raises "conj_harmonique Error: Bad Argument
// Value". Trailing display options apply. A non-list stays unevaluated;
// other than three data arguments, a point and a line mixed in the first
// two places: bad argument value.
gen cmd_harmonic_conjugate(const gen& args, const eval_context* ctx);
// harmonic_division(A, B, C, name), registered quoted: A, B, C evaluated,
// their harmonic conjugate stored under the name (checked by
// assignable_name before anything is computed or stored, else a bad
// argument value); the group [A, B, C, stored conjugate], A, B, C as
// objects. Fewer than four arguments: the unevaluated call.
gen cmd_harmonic_division(const gen& args, const eval_context* ctx);

// Three plane line geometries, the first two different lines: 2 when all
// three are parallel, 1 when they pass through one point, 0 otherwise.
int line_triple_bundle_test(const gen& L1, const gen& L2, const gen& L3, const eval_context* ctx);
// is_harmonic_line_bundle(lines): 3 for one line or a line repeated, 2 for
// parallel lines, 1 for lines through one point, 0 otherwise. The lines
// equal to the first are skipped to find a second one. Anything that is
// not a line: bad argument value; an empty list stays unevaluated.
gen cmd_is_harmonic_line_bundle(const gen& args, const eval_context* ctx);

// pole(circle, line), pole(centre, radius, line): the point whose polar is
// the line (infinity for a line through the centre), a point object.
// polar(circle, point), polar(centre, radius, point): the line X (x - re c)
// + Y (y - im c) = |R|^2 with X + i Y = P - c; the centre itself is a bad
// argument value. Other argument counts, no circle, a centre or radius
// given as a list, a line or point of another shape: bad argument value.
// A non-list stays unevaluated. Trailing display options apply.
gen cmd_pole(const gen& args, const eval_context* ctx);
gen cmd_polar(const gen& args, const eval_context* ctx);
// reciprocation(circle (or centre, radius), X): the pole of a line, the
// polar of a point; X a list of objects gives the list of their images
// (of the list's subtype). A non-list or an empty list stays unevaluated.
gen cmd_reciprocation(const gen& args, const eval_context* ctx);
// is_conjugate(circle, X, Y): two lines are conjugate when each passes
// through the pole of the other; a point and a line when the point is the
// pole of the line; two points when the circle on their diameter is
// orthogonal to the circle. is_conjugate(A, B, C, D): four points (the
// is_harmonic test) or four lines (or three lines and a point) in
// harmonic position. 1 when conjugate (harmonic), 0 when not; one line
// among the first two of four arguments 0, a line after two points a bad
// argument value; two arguments or fewer the unevaluated call.
gen cmd_is_conjugate(const gen& args, const eval_context* ctx);

// radical_axis(circle1, circle2), radical_axis(c1, r1, c2, r2): the line
// of the points of equal power with respect to both circles, a line
// object. Concentric circles raise "Circle centers are identical Error:
// Bad Argument Value"; other argument counts or no circles a bad argument
// value; a non-list stays unevaluated. Trailing display options apply.
gen cmd_radical_axis(const gen& args, const eval_context* ctx);
// powerpc(circle, point), powerpc(centre, radius, point): |P - c|^2 -
// |R|^2, normalised. Errors as for radical_axis.
gen cmd_powerpc(const gen& args, const eval_context* ctx);

// Centres c and radius vectors R of three circles, the first two
// different circles: 2 when all three are concentric, 1 when the centres
// are collinear and the three have one radical axis (the third may be the
// first circle again), 0 otherwise.
int circle_triple_bundle_test(const gen& c1, const gen& R1, const gen& c2, const gen& R2, const gen& c3,
                              const gen& R3, const eval_context* ctx);
// is_harmonic_circle_bundle(circles): 3 for one circle or a circle
// repeated, 2 for concentric circles, 1 for circles of one pencil (distinct
// collinear centres, one radical axis), 0 otherwise. A circle repeats
// another when both have the same centre and the same radius. Anything
// that is not a circle: bad argument value; an empty list stays
// unevaluated.
gen cmd_is_harmonic_circle_bundle(const gen& args, const eval_context* ctx);

// Registers harmonic_conjugate, harmonic_division (quoted),
// is_harmonic_line_bundle, pole, polar, reciprocation, is_conjugate,
// radical_axis, powerpc and is_harmonic_circle_bundle.
void register_polarity_commands();

}  // namespace zarn
