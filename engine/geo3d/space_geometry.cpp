#include "geo3d/space_geometry.h"

#include <cmath>
#include <deque>
#include <string>

#include "arith/arith.h"
#include "geo3d/planes_spheres.h"
#include "linalg/vector_ops.h"
#include "platform/crt_rand.h"
#include "plot/graphic.h"
#include "session/context.h"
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
  p.reserve(3);
  // One draw per coordinate, in the order x, y, z.
  for (int k = 0; k < 3; ++k) p.push_back(gen(crt_rand() / 3276 - 5));
  return p;
}

void plane_basis_from_normal(const gen& n, vecteur& u, vecteur& v) {
  if (n.type != _VECT || n.vect().size() != 3) raise_invalid_dimension(nullptr);
  const vecteur& abc = n.vect();
  if (gen_is_zero(abc[0]))
    u = vecteur{gen(1), gen(0), gen(0)};
  else
    u = vecteur{abc[1], gen_neg(abc[0]), gen(0)};
  v = vecteur_cross_product(abc, u);
}

void hyperplan_parts(const gen& plane, vecteur& normal, vecteur& point) {
  gen g = pnt_geometry(plane);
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
  if (count != 0) nu = nv = static_cast<int>(std::sqrt(static_cast<double>(count)));
  if (nv <= 0) nv = 10;
  if (nu <= 0) nu = 10;
}

gen cmd_faces(const gen& args, const eval_context*) { return pnt_geometry(args); }

gen implicit_surface_plot(const gen&, const gen&, const gen&, const gen&, double, double, double, double, double,
                          double, int, int, int, double, const vecteur&, bool, const eval_context*) {
  not_yet_available("implicit surface plot");
}

namespace {

// The handler of the space commands not built yet: the name comes from the
// command being evaluated.
gen space_geometry_standin(const gen&, const eval_context* ctx) {
  const auto& names = eval_context_function_name_stack(ctx);
  not_yet_available(names.empty() || names.back() == nullptr ? std::string("space geometry") : *names.back());
}

struct space_command_row {
  const char* name;
  eval_handler handler;  // null: not built yet
};

// In registration order. pyramid and tetrahedron share one handler, as do
// plot3d and graphe3d.
const space_command_row space_command_rows[] = {
    {"plane", cmd_plane},        {"sphere", cmd_sphere},
    {"cone", nullptr},           {"half_cone", nullptr},
    {"cylinder", nullptr},       {"common_perpendicular", nullptr},
    {"polyhedron", nullptr},     {"prism", nullptr},
    {"parallelepiped", nullptr}, {"pyramid", nullptr},
    {"tetrahedron", nullptr},    {"centered_tetrahedron", nullptr},
    {"cube", nullptr},           {"centered_cube", nullptr},
    {"octahedron", nullptr},     {"icosahedron", nullptr},
    {"dodecahedron", nullptr},   {"line_segments", nullptr},
    {"faces", cmd_faces},        {"plot3d", nullptr},
    {"graphe3d", nullptr},       {"quadric", nullptr},
    {"is_cospheric", cmd_is_cospheric},
};

// The objects live in static storage, as registered objects do, and are
// destroyed at exit (heap objects would be seen as leaked once the
// pointer list below is destroyed).
std::deque<unary_function_eval>& space_command_storage() {
  static std::deque<unary_function_eval> storage;
  return storage;
}

std::vector<const unary_function_eval*>& standin_objects() {
  static std::vector<const unary_function_eval*> objects;
  return objects;
}

}  // namespace

const std::vector<const unary_function_eval*>& space_geometry_standin_objects() { return standin_objects(); }

void register_space_geometry_commands() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (const space_command_row& row : space_command_rows) {
    space_command_storage().emplace_back(row.handler ? row.handler : space_geometry_standin, row.name);
    const unary_function_eval* object = &space_command_storage().back();
    if (!row.handler) standin_objects().push_back(object);
    function_ref_register(object, 0, 1);
  }
}

}  // namespace zarn
