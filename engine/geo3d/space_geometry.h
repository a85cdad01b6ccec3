// Space geometry: the shapes of space and the helpers that plotting and
// plane geometry use of them, the registration of the space commands and
// the command faces.
//
// Shapes (the geometry inside a pnt graphic object):
// - point: a list of subtype VECT_POINT [x, y, z]; readers also take a
//   plain list of three coordinates;
// - segment, half-line, vector, line: the two-point lists of the plane
//   with space points;
// - plane: hyperplan([n, P]), n a normal (not normalised), P a point of
//   the plane (lists of three coordinates, any list subtype);
// - sphere: hypersphere([C, r]); surface: hypersurface([description,
//   equation, variables]); polyhedron: a list of subtype VECT_POLYEDRE of
//   its faces.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// A copy of g; a list becomes a point in space (subtype VECT_POINT). The
// number of coordinates is not checked.
gen gen_as_point(const gen& g);
// [x, y, z], drawn in this order, each coordinate a draw of the process-wide
// 15-bit generator (crt_rand, seeded by srand) divided by 3276 (integer
// division) minus 5: integers in -5 .. 5. The caller chooses the subtype.
vecteur random_point3d();
// Two vectors u, v spanning the plane orthogonal to n = [a, b, c]: u =
// [1, 0, 0] when a is zero, else [b, -a, 0]; v = n x u. Neither is
// normalised. A normal that is not a list of three is an invalid dimension.
void plane_basis_from_normal(const gen& n, vecteur& u, vecteur& v);
// The normal and the point of a plane: a plane object, the node
// hyperplan([n, P]) or the list [n, P] itself, n and P lists (their lengths
// are not checked). Anything else is a bad argument value.
void hyperplan_parts(const gen& plane, vecteur& normal, vecteur& point);
// The normal of a plane as stored (not normalised); the error of
// hyperplan_parts for anything else.
vecteur hyperplan_normal(const gen& plane);
// The grid of a sampled surface: a count other than 0 gives nu = nv =
// floor(sqrt(count)); a non-positive nu or nv then becomes 10. count is not
// changed.
void surface_grid_sizes(int& count, int& nu, int& nv);
// faces(g): the geometry of g (the faces of a polyhedron object), g itself
// when it is not a graphic object.
gen cmd_faces(const gen& args, const eval_context* ctx);

// The surface f(x, y, z) = 0 in the box [xmin, xmax] x [ymin, ymax] x
// [zmin, zmax] as graphic objects with the display attributes attrs
// (implicit_surface_trace, geo3d/implicit_surfaces.h), on nx, ny and nz
// cells; when ny or nz is 0 the single count nx gives floor(sqrt(|nx|))
// cells along each axis. x, y and z must be identifiers ("Variables must be
// free", a bad argument value). Unless factored is set, f is first factored
// over the rationals. The grid obeys the count rule of the plots ("Plot
// step count out of range"). eps is not used: the marching cubes have
// their own tolerance.
gen implicit_surface_plot(const gen& f, const gen& x, const gen& y, const gen& z, double xmin, double xmax,
                          double ymin, double ymax, double zmin, double zmax, int nx, int ny, int nz, double eps,
                          const vecteur& attrs, bool factored, const eval_context* ctx);

// Registers the 23 space-geometry commands (not quoted, ordinary function
// names), in the order of their table. Called once at start-up.
void register_space_geometry_commands();

}  // namespace zarn
