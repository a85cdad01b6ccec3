// Implicit surfaces f(x, y, z) = 0 in a box: f is split into factors, a
// factor of degree one or two is drawn exactly (geo3d/quadrics.h), any
// other is triangulated by marching cubes over a grid of samples.
//
// The cell with lowest corner (X, Y, Z) and steps dx, dy, dz has the
// corners 0 = (X, Y, Z), 1 = (X+dx, Y, Z), 2 = (X+dx, Y, Z+dz), 3 = (X, Y,
// Z+dz) in the plane y = Y and 4 .. 7 the same in the plane y = Y+dy; edges
// 0 .. 3 join 0-1, 1-2, 2-3, 3-0, edges 4 .. 7 join 4-5, 5-6, 6-7, 7-4 and
// edges 8 .. 11 join 0-4, 1-5, 2-6, 3-7. The case of a cell is the 8-bit
// number whose bit m is set when corner m is below the level.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The corners (offsets 0 or 1 along x, y, z) and the two corners of each
// edge, in the numbering above.
extern const int marching_cubes_corners[8][3];
extern const int marching_cubes_edge_corners[12][2];
// The published marching-cubes tables: for each case the 12-bit mask of the
// edges whose corners lie on both sides of the level, and the triangles
// (three edge numbers each) ended by -1.
extern const int marching_cubes_edge_table[256];
extern const int marching_cubes_triangle_table[256][16];

// The point of the segment PQ (lists of doubles or integers) where the
// linear interpolation of fP at P and fQ at Q reaches level, in doubles;
// P itself when fP is within 1e-5 of level, Q when fQ is, P when fP and fQ
// are within 1e-5 of each other.
vecteur isosurface_edge_point(double level, const vecteur& P, const vecteur& Q, double fP, double fQ);

// The surfaces of f = 0 in the box, f not factored further: nothing (the
// empty list) for a reciprocal or a constant; a product factor by factor
// and a power b^e with e >= 0 as b (a negative one as nothing; an exponent
// whose sign is undecided raises "Unable to check sign: "); a factor of
// degree one or two the exact objects of quadric_geometry; any other the
// traced surface pnt(hypersurface(group[D, E, [x, y, z]]), word), D =
// pnt[undef, [x, y, z], [xmin, ymin, zmin], [xmax, ymax, zmax],
// polyhedron of triangles group[A, B, C, A]] and E the approximation of f.
// The box has nx, ny and nz cells along x, y and z; samples that are not
// real numbers count as 0.0, an exact 0.0 as 1e-200. A grid count out of
// 1 .. 100000, or more than 10^6 grid points, raises "Plot step count out
// of range". One surface object, or the plain list of the objects.
gen implicit_surface_trace(const gen& f, const gen& x, const gen& y, const gen& z, double xmin, double xmax,
                           double ymin, double ymax, double zmin, double zmax, int nx, int ny, int nz,
                           const vecteur& attributes, const eval_context* ctx);

}  // namespace zarn
