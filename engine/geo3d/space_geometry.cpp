/*
 * Small helpers for shapes in space, together with the table that registers the space commands.
 * Planes are handled in two steps: hyperplan_parts reduces a plane in its accepted forms to a
 * normal and a point, and plane_basis_from_normal turns a normal into two directions spanning the
 * plane. Registration walks a static table once and also sets fn_plot3d on the way.
 */
#include "geo3d/space_geometry.h"
#include "platform/startup_code.h"

#include <cmath>
#include <string>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "geo3d/cylinders_cones.h"
#include "geo3d/planes_spheres.h"
#include "geo3d/polyhedra.h"
#include "geo3d/quadrics.h"
#include "geo3d/solids.h"
#include "geo3d/space_lines.h"
#include "geo3d/surface_plots.h"
#include "platform/crt_rand.h"
#include "plot/graphic.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/numbers.h"

namespace zarn {

gen gen_as_point(const gen& g) {
  if (g.type != _VECT) return g;
  return gen_with_subtype(g, VECT_POINT);
}

vecteur random_point3d() {
  vecteur p;
  // A 15-bit draw is at most 32767, and 32767 / 3276 truncates to 10, so the largest coordinate is
  // 5. Only the draws 32760 to 32767 reach it, which makes 5 much rarer than the other values.
  p.reserve(3);
  // One draw per coordinate, in the order x, y, z.
  for (int k = 0; k < 3; ++k) p.push_back(gen(crt_rand() / 3276 - 5));
  return p;
}

void plane_basis_from_normal(const gen& n, vecteur& u, vecteur& v) {
  if (n.type != _VECT || n.vect().size() != 3) raise_invalid_dimension(nullptr);
  const vecteur& abc = n.vect();
  // The test keeps u non-zero and orthogonal to n: with a = 0, [1, 0, 0] has dot product a = 0;
  // otherwise a b - b a = 0. For n = [1, 2, 2], u = [2, -1, 0] and v = [2, 4, -5].
  if (gen_is_zero(abc[0]))
    u = vecteur{gen(1), gen(0), gen(0)};
  else
    u = vecteur{abc[1], gen_neg(abc[0]), gen(0)};
  v = vecteur_cross_product(abc, u);
}

void hyperplan_parts(const gen& plane, vecteur& normal, vecteur& point) {
  gen g = pnt_geometry(plane);
  // The wrappers come off from the outside in: first the graphic object, then the hyperplan node,
  // so that one check of the bare pair serves the three accepted forms.
  if (gen_is_symbolic_of(g, fn_hyperplan)) g = g.symb().argument;
  if (g.type != _VECT || g.vect().size() != 2 || g.vect()[0].type != _VECT || g.vect()[1].type != _VECT)
    raise_bad_argument_value(nullptr);
  normal = g.vect()[0].vect();
  point = g.vect()[1].vect();
}

vecteur hyperplan_normal(const gen& plane) {
  vecteur normal, point;
  hyperplan_parts(plane, normal, point);
  return normal;
}

void surface_grid_sizes(int& count, int& nu, int& nv) {
  // A count of 50 gives 7 by 7; a count of 0 leaves the caller's nu and nv as they are, subject to
  // the default below.
  if (count != 0) nu = nv = static_cast<int>(std::sqrt(static_cast<double>(count)));
  if (nv <= 0) nv = 10;
  if (nu <= 0) nu = 10;
}

gen cmd_faces(const gen& args, const eval_context*) { return pnt_geometry(args); }

ZARN_STARTUP_CODE void register_space_geometry_commands() {
  // In registration order; the objects live as long as the process, as
  // registered objects do. pyramid and tetrahedron share one handler, as
  // do plot3d and graphe3d.
  static const unary_function_eval objects[] = {
      {cmd_plane, "plane"},                       {cmd_sphere, "sphere"},
      {cmd_cone, "cone"},                         {cmd_half_cone, "half_cone"},
      {cmd_cylinder, "cylinder"},                 {cmd_common_perpendicular, "common_perpendicular"},
      {cmd_polyhedron, "polyhedron"},             {cmd_prism, "prism"},
      {cmd_parallelepiped, "parallelepiped"},     {cmd_tetrahedron, "pyramid"},
      {cmd_tetrahedron, "tetrahedron"},           {cmd_centered_tetrahedron, "centered_tetrahedron"},
      {cmd_cube, "cube"},                         {cmd_centered_cube, "centered_cube"},
      {cmd_octahedron, "octahedron"},             {cmd_icosahedron, "icosahedron"},
      {cmd_dodecahedron, "dodecahedron"},         {cmd_line_segments, "line_segments"},
      {cmd_faces, "faces"},                       {cmd_plot3d, "plot3d"},
      {cmd_plot3d, "graphe3d"},                   {cmd_quadric, "quadric"},
      {cmd_is_cospheric, "is_cospheric"},
  };
  // The table is static because its objects are registered by address; the flag keeps a second
  // call from registering them again.
  static bool done = false;
  if (done) return;
  done = true;
  for (const unary_function_eval& object : objects) {
    const function_ref registered = function_ref_register(&object, 0, 1);
    // graphe3d leaves the node of plot3d unevaluated.
    if (object.name == "plot3d") fn_plot3d = registered;
  }
}

}  // namespace zarn
