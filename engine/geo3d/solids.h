// The elementary solids as polyhedron objects: tetrahedra (also as
// pyramid), cubes, the parallelepiped, the octahedron, the prism, the
// icosahedron and the dodecahedron.
//
// The arithmetic is the engine's exact arithmetic (square roots and the
// cosines of multiples of 2 pi / 5 stay symbolic), except for the
// dodecahedron, built in doubles. The faces of every solid are listed in
// one orientation: counter-clockwise seen from outside when the data are
// in the direct order (D on the side of (B - A) x (C - A) for four points,
// a base counter-clockwise seen from the apex or the translation); the
// solids built on a frame always are. Display options may follow the data.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The frame of a solid from args = (A, side) or (A, B, C, ...) and display
// options (read into attrs): A, B = A + |side| e1 and C = A + |side| e2
// for a side, else the points given (point objects stand for their
// points). Then B - A, C - A and D - A are orthogonal, of the length of
// B - A, C in the plane (A, B, C) on the side of the given C and D on the
// side of (B - A) x (C - A); all four are VECT_POINT lists. Fewer than two
// data: invalid dimension; a non-list, points that are not lists of three
// coordinates, or A, B, C on one line (B = A included): bad argument
// value.
void solid_frame_from_args(const gen& args, gen& A, gen& B, gen& C, gen& D, vecteur& attrs, const eval_context* ctx);
// The tetrahedron of the four points: the faces [A, C, B], [A, D, C],
// [A, B, D], [B, C, D] (outward when D is on the side of (B - A) x
// (C - A)).
gen tetrahedron_faces(const gen& A, const gen& B, const gen& C, const gen& D, const vecteur& attrs,
                      const eval_context* ctx);
// The parallelepiped on the edges AB, AC, AD, with E = B + C - A, F = C +
// D - A, G = B + D - A and H = B + C + D - 2 A: the faces [A, C, E, B],
// [A, D, F, C], [A, B, G, D], [B, E, H, G], [C, F, H, E], [D, G, H, F]
// (outward when D is on the side of (B - A) x (C - A)).
gen parallelepiped_faces(const gen& A, const gen& B, const gen& C, const gen& D, const vecteur& attrs,
                         const eval_context* ctx);

// tetrahedron(A, side) and tetrahedron(A, B, C): the regular tetrahedron
// on the edge AB, its third corner in the plane (A, B, C) on the side of
// C, its apex on the side of (B - A) x (C - A); tetrahedron(A, B, C, D,
// ...): the tetrahedron of the four points. Also registered as pyramid.
// Fewer than two data: invalid dimension; a degenerate frame (A, B, C on
// one line): bad argument value.
gen cmd_tetrahedron(const gen& args, const eval_context* ctx);
// centered_tetrahedron(A, B, C) (or (A, side)): the regular tetrahedron of
// centre A with the vertex B, another vertex in the plane (A, B, C) on the
// side of C.
gen cmd_centered_tetrahedron(const gen& args, const eval_context* ctx);
// cube(A, side): the cube of side |side| from A along the axes; cube(A, B,
// C): the cube on the edge AB with the face through AB turned toward C.
gen cmd_cube(const gen& args, const eval_context* ctx);
// centered_cube(A, B, C): the cube of centre A with the vertex B, a
// neighbour of B in the plane (A, B, C) on the side of C. Fewer than three
// arguments: bad argument value.
gen cmd_centered_cube(const gen& args, const eval_context* ctx);
// parallelepiped(A, B, C, D): on the edges AB, AC, AD. Another number of
// data: invalid dimension.
gen cmd_parallelepiped(const gen& args, const eval_context* ctx);
// octahedron(A, B, C) (or (A, side)): the regular octahedron of centre A
// with the vertex B, C fixing the plane of four vertices.
gen cmd_octahedron(const gen& args, const eval_context* ctx);
// prism(base, P): the base polygon (closed or not: a closing vertex is
// dropped) and its translate by P - (first vertex): the side faces
// [V(i), V(i+1), V(i+1) + t, V(i) + t], the base (reversed) and the top.
// Another number of data: invalid dimension; a base of fewer than three
// vertices: bad argument value.
gen cmd_prism(const gen& args, const eval_context* ctx);

// Append the face [v(i), v(j), v(k)] or [v(i), v(j), v(k), v(l), v(m)] of
// the vertex table v.
void face_push3(vecteur& faces, const gen* vertices, int i, int j, int k);
void face_push5(vecteur& faces, const gen* vertices, int i, int j, int k, int l, int m);
// icosahedron(A, B, C): the regular icosahedron of centre A with the
// vertex B, in two pentagonal rings around the axis AB, the first vertex
// of the ring next to B in the plane (A, B, C) on the side of C; exact.
// dodecahedron(A, B, C): the regular dodecahedron of centre A with the
// vertex B, B's face turned toward C, in doubles. Radian mode only ("This
// function works only in radian mode"); another number of data: invalid
// dimension; A, B, C on one line: bad argument value.
gen cmd_icosahedron(const gen& args, const eval_context* ctx);
gen cmd_dodecahedron(const gen& args, const eval_context* ctx);

}  // namespace zarn
