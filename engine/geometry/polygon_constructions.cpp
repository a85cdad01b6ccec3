#include "geometry/polygon_constructions.h"
#include "platform/startup_code.h"

#include <algorithm>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/vector_ops.h"
#include "calculus/exp_rewrite.h"
#include "elementary/elementary_builders.h"
#include "elementary/exp_command.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/tan_atan_commands.h"
#include "elementary/trig_commands.h"
#include "geo3d/space_geometry.h"
#include "geometry/geometric_tests.h"
#include "geometry/points.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

function_ref fn_isopolygon, fn_equilateral_triangle, fn_square, fn_isoceles_triangle, fn_rhombus,
    fn_right_triangle, fn_rectangle, fn_parallelogram;

gen evaluated(const gen& g, const eval_context* ctx) { return gen_eval_default_level(g, ctx); }

gen normal_form(const gen& g, const eval_context* ctx) { return cmd_non_recursive_normal(g, ctx); }

// The point a construction takes from an evaluated data argument: the
// object's point of that index, a coordinate pair [x, y] read as x + i y.
// Anything that is neither a plane point nor a point of space is a bad
// argument value.
gen point_of(const gen& value, int index, const eval_context* ctx) {
  gen P = object_point(pnt_geometry(value), index, ctx);
  if (gen_is_symbolic_of(P, fn_pnt)) P = pnt_geometry(P);
  P = coordinate_pair_to_affix(P);
  if (P.type == _VECT ? !is_space_point(P) : !is_plane_point(P)) raise_bad_argument_value(nullptr);
  return P;
}

// A and B of the first two data arguments (evaluated here unless already
// evaluated), both in the plane or both in space.
void side_points(const vecteur& args, int first_index, int second_index, gen& A, gen& B, const eval_context* ctx,
                 bool evaluate = true) {
  A = point_of(evaluate ? evaluated(args[0], ctx) : args[0], first_index, ctx);
  B = point_of(evaluate ? evaluated(args[1], ctx) : args[1], second_index, ctx);
  if ((A.type == _VECT) != (B.type == _VECT)) raise_bad_argument_value(nullptr);
}

// (u x d) x u: the part of d perpendicular to u, in the plane of u and d
// and on the side of d, scaled by u.u.
gen perpendicular_towards(const gen& u, const gen& d) { return gen_cross_product(gen_cross_product(u, d), u); }

// The space direction g scaled to the length sqrt(length2). A zero g (the
// point that should fix the plane lies on the side's line) fixes no
// direction: a bad argument value.
gen scaled_to(const gen& g, const gen& length2, const eval_context* ctx) {
  const gen gg = normal_form(gen_dot_product(g, g), ctx);
  if (geometric_vanishes(gg, ctx)) raise_bad_argument_value(nullptr);
  return gen_mul(cmd_sqrt(normal_form(gen_div(length2, gg), ctx), ctx), g);
}

// A vertex as stored in the polygon: normalised, a point of space as a
// VECT_POINT list.
gen vertex_value(const gen& V, const eval_context* ctx) {
  if (V.type != _VECT) return normal_form(V, ctx);
  vecteur coordinates;
  coordinates.reserve(V.vect().size());
  for (const gen& c : V.vect()) coordinates.push_back(normal_form(c, ctx));
  return gen_from_vecteur(std::move(coordinates), VECT_POINT);
}

// The closed polygon of the vertices (each normalised), with the display
// options.
gen closed_polygon(const vecteur& vertices, const vecteur& attrs, const eval_context* ctx) {
  vecteur L;
  L.reserve(vertices.size() + 1);
  for (const gen& V : vertices) L.push_back(vertex_value(V, ctx));
  L.push_back(L.front());
  return pnt_make_with_attributes(gen_from_vecteur(std::move(L), VECT_GROUP), attrs, ctx);
}

// The polygon alone, or with names among args[first .. n) the group
// [polygon, values of the assignments] where the k-th name receives the
// point object of constructed[k]. Every name used is checked before the
// polygon is built or anything is stored.
gen polygon_with_names(const vecteur& vertices, const vecteur& constructed, const vecteur& attrs, const vecteur& args,
                       int first, int n, const eval_context* ctx) {
  const int names = std::max(0, std::min(n - first, static_cast<int>(constructed.size())));
  for (int k = 0; k < names; ++k)
    if (!assignable_name(args[first + k])) raise_bad_argument_value(nullptr);
  const gen polygon = closed_polygon(vertices, attrs, ctx);
  if (names == 0) return polygon;
  vecteur result{polygon};
  const int level = eval_context_eval_level(ctx);
  for (int k = 0; k < names; ++k) {
    const gen object = cmd_point(vertex_value(constructed[k], ctx), ctx);
    result.push_back(gen_eval(symb_sto(object, args[first + k], false), level, ctx));
  }
  return gen_from_vecteur(std::move(result), VECT_GROUP);
}

// The side AB of equilateral_triangle, square and hexagon: the points, the
// side u = B - A, the direction turned from u a quarter turn towards the
// polygon with the length of u, and where the names start.
struct polygon_side {
  vecteur attrs;
  int n = 0;
  gen A, B, u, turned;
  int first_name = 2;
};

polygon_side polygon_side_read(const vecteur& args, const eval_context* ctx) {
  polygon_side side;
  side.attrs = geometry_default_attributes(ctx);
  side.n = graphic_attributes_parse(args, side.attrs, ctx);
  if (side.n < 2) raise_invalid_dimension(nullptr);
  side_points(args, 0, 1, side.A, side.B, ctx);
  side.u = gen_sub(side.B, side.A);
  if (side.A.type != _VECT) {
    side.turned = gen_mul(imaginary_unit, side.u);
    return side;
  }
  // In space the third point fixes the plane and the side.
  if (side.n == 2) raise_2d_instruction();
  const gen P = point_of(evaluated(args[2], ctx), 0, ctx);
  if (P.type != _VECT) raise_bad_argument_value(nullptr);
  const gen w = perpendicular_towards(side.u, gen_sub(P, side.A));
  side.turned = scaled_to(w, gen_dot_product(side.u, side.u), ctx);
  side.first_name = 3;
  return side;
}

// u turned 60 degrees towards the polygon: (u + sqrt(3) turned)/2.
gen sixty_degrees(const polygon_side& side, const eval_context* ctx) {
  return gen_div(gen_add(side.u, gen_mul(cmd_sqrt(gen(3), ctx), side.turned)), gen(2));
}

// The direction perpendicular to c, of the same length, turned towards the
// polygon: i c in the plane; in space towards P seen from the point from.
gen perpendicular_of(const gen& c, bool space, const gen& P, const gen& from, const eval_context* ctx) {
  if (!space) return gen_mul(imaginary_unit, c);
  return scaled_to(perpendicular_towards(c, gen_sub(P, from)), gen_dot_product(c, c), ctx);
}

// The common start of the special triangles and quadrilaterals: false when
// the call stays unevaluated.
bool special_start(const gen& args, std::size_t more_than, vecteur& attrs, int& n, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() <= more_than) return false;
  attrs = geometry_default_attributes(ctx);
  n = graphic_attributes_parse(args.vect(), attrs, ctx);
  if (n < 3) raise_invalid_dimension(nullptr);
  return true;
}

}  // namespace

gen cmd_isopolygon(const gen& args, const eval_context* ctx) {
  require_radian_mode(ctx);
  if (args.type != _VECT || args.vect().size() <= 2) return gen_symbolic(fn_isopolygon, args);
  const vecteur& elements = args.vect();
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  // Two points and the count at least.
  if (n < 3) raise_invalid_dimension(nullptr);
  gen A, B;
  side_points(elements, 0, 1, A, B, ctx, false);
  const bool space = A.type == _VECT;
  if (space && n < 4) raise_2d_instruction();
  if (!space && n >= 4) raise_bad_argument_value(nullptr);
  gen P;
  if (space) {
    P = point_of(elements[2], 0, ctx);
    if (P.type != _VECT) raise_bad_argument_value(nullptr);
  }
  const gen& count = elements[static_cast<std::size_t>(n - 1)];
  if (count.type != _SMALLINT_ || count.val == 0 || count.val == 1 || count.val == -1)
    raise_bad_argument_value(nullptr);
  int k = count.val;
  gen O, c, V0;
  if (k > 0) {
    // A and B consecutive vertices: the centre sees AB under 2 pi/k, at
    // the distance |AB|/(2 tan(pi/k)) from its midpoint (on it for k = 2).
    const gen e = perpendicular_of(gen_sub(B, A), space, P, A, ctx);
    O = gen_div(gen_add(A, B), gen(2));
    if (k > 2) O = gen_add(O, gen_div(e, gen_mul(gen(2), cmd_tan(gen_div(symbol_pi, gen(k)), ctx))));
    O = normal_form(O, ctx);
    V0 = A;
  } else {
    k = -k;
    O = A;
    V0 = B;
  }
  c = gen_sub(V0, O);
  // In space the turn from V0 goes towards the second vertex B when A and
  // B are consecutive vertices, towards P from a given centre. A 2-gon
  // needs no turn.
  const gen e = k == 2 ? gen(0) : perpendicular_of(c, space, count.val > 0 ? B : P, O, ctx);
  vecteur vertices{V0};
  vertices.reserve(static_cast<std::size_t>(k));
  for (int l = 1; l < k; ++l) {
    // The second vertex of a polygon on the side AB is B as given, not a
    // value that only simplifies to B where tan(pi/k) does.
    if (l == 1 && count.val > 0) {
      vertices.push_back(B);
      continue;
    }
    const gen angle = gen_div(gen_mul(gen(2 * l), symbol_pi), gen(k));
    vertices.push_back(gen_add(O, gen_add(gen_mul(c, cmd_cos(angle, ctx)), gen_mul(e, cmd_sin(angle, ctx)))));
  }
  return closed_polygon(vertices, attrs, ctx);
}

gen cmd_equilateral_triangle(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() <= 1) return gen_symbolic(fn_equilateral_triangle, args);
  const polygon_side side = polygon_side_read(args.vect(), ctx);
  const gen C = gen_add(side.A, sixty_degrees(side, ctx));
  return polygon_with_names({side.A, side.B, C}, {C}, side.attrs, args.vect(), side.first_name, side.n, ctx);
}

gen cmd_square(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() <= 1) return gen_symbolic(fn_square, args);
  const polygon_side side = polygon_side_read(args.vect(), ctx);
  const gen C = gen_add(side.B, side.turned);
  const gen D = gen_sub(C, side.u);
  return polygon_with_names({side.A, side.B, C, D}, {C, D}, side.attrs, args.vect(), side.first_name, side.n, ctx);
}

gen cmd_hexagon(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  const polygon_side side = polygon_side_read(args.vect(), ctx);
  const gen e = sixty_degrees(side, ctx);
  const gen& A = side.A;
  const gen& u = side.u;
  const gen C = gen_add(gen_add(A, e), u);
  const gen D = gen_add(A, gen_mul(gen(2), e));
  const gen E = gen_sub(D, u);
  const gen F = gen_sub(gen_add(A, e), u);
  return polygon_with_names({A, side.B, C, D, E, F}, {C, D, E, F}, side.attrs, args.vect(), side.first_name, side.n,
                            ctx);
}

void rotated_side_vertex(const vecteur& args, gen& A, gen& B, gen& C, const eval_context* ctx) {
  if (args.size() < 3) raise_invalid_dimension(nullptr);
  side_points(args, 0, 1, A, B, ctx);
  const gen c = pnt_geometry(evaluated(args[2], ctx));
  if (c.type != _VECT) {
    // An angle alone turns the side in the plane.
    if (A.type == _VECT) raise_2d_instruction();
    C = gen_add(A, gen_mul(gen_sub(B, A), cmd_exp(gen_mul(imaginary_unit, c), ctx)));
    return;
  }
  if (A.type != _VECT) raise_bad_argument_value(nullptr);
  const gen d = gen_sub(B, A);
  const gen dd = gen_dot_product(d, d);
  if (c.vect().size() == 2) {
    // [P, t]: the rotation by t in the plane ABP, towards P.
    const gen P = point_of(c.vect()[0], 0, ctx);
    if (P.type != _VECT) raise_bad_argument_value(nullptr);
    const gen e = scaled_to(perpendicular_towards(d, gen_sub(P, A)), dd, ctx);
    // The angle of a space datum follows the angle mode, as cos and sin do.
    const gen& t = c.vect()[1];
    C = gen_add(A, gen_add(gen_mul(d, cmd_cos(t, ctx)), gen_mul(e, cmd_sin(t, ctx))));
    return;
  }
  // A point P: on the ray from A through P, at the distance |AB|.
  const gen P = point_of(c, 0, ctx);
  if (P.type != _VECT) raise_bad_argument_value(nullptr);
  C = gen_add(A, scaled_to(gen_sub(P, A), dd, ctx));
}

void perpendicular_side_offset(const vecteur& args, gen& A, gen& B, gen& C, gen& v, const eval_context* ctx) {
  if (args.size() < 3) raise_invalid_dimension(nullptr);
  side_points(args, 0, 1, A, B, ctx);
  const gen X = evaluated(args[2], ctx);
  const gen c = pnt_geometry(X);
  const gen u = gen_sub(B, A);
  if (c.type == _VECT) {
    if (A.type != _VECT) raise_bad_argument_value(nullptr);
    if (c.vect().size() == 2) {
      // [P, k]: the length k |AB| towards P.
      const gen P = point_of(c.vect()[0], 0, ctx);
      if (P.type != _VECT) raise_bad_argument_value(nullptr);
      const gen d = perpendicular_towards(u, gen_sub(P, A));
      v = gen_mul(c.vect()[1], scaled_to(d, gen_dot_product(u, u), ctx));
    } else {
      // A point P: the length |AP| towards P.
      const gen P = point_of(c, 0, ctx);
      const gen AP = gen_sub(P, A);
      v = scaled_to(perpendicular_towards(u, AP), gen_dot_product(AP, AP), ctx);
    }
  } else {
    if (A.type == _VECT) raise_2d_instruction();
    if (gen_is_graphic_object(X)) {
      // A point object: the part of P - A perpendicular to AB.
      if (geometric_vanishes(u, ctx)) raise_bad_argument_value(nullptr);
      const gen t = line_projection_parameter(A, B, c, ctx);
      v = gen_sub(gen_sub(c, A), gen_mul(t, u));
    } else {
      // A factor k: AB turned a quarter turn, times k.
      v = gen_mul(gen_mul(u, c), imaginary_unit);
    }
  }
  C = gen_add(A, v);
}

gen cmd_isoceles_triangle(const gen& args, const eval_context* ctx) {
  vecteur attrs;
  int n = 0;
  if (!special_start(args, 2, attrs, n, ctx)) return gen_symbolic(fn_isoceles_triangle, args);
  gen A, B, C;
  rotated_side_vertex(args.vect(), A, B, C, ctx);
  return polygon_with_names({A, B, C}, {C}, attrs, args.vect(), 3, n, ctx);
}

gen cmd_rhombus(const gen& args, const eval_context* ctx) {
  vecteur attrs;
  int n = 0;
  if (!special_start(args, 2, attrs, n, ctx)) return gen_symbolic(fn_rhombus, args);
  gen A, B, D;
  rotated_side_vertex(args.vect(), A, B, D, ctx);
  const gen C = gen_sub(gen_add(B, D), A);
  return polygon_with_names({A, B, C, D}, {C, D}, attrs, args.vect(), 3, n, ctx);
}

gen cmd_right_triangle(const gen& args, const eval_context* ctx) {
  vecteur attrs;
  int n = 0;
  if (!special_start(args, 0, attrs, n, ctx)) return gen_symbolic(fn_right_triangle, args);
  gen A, B, C, v;
  perpendicular_side_offset(args.vect(), A, B, C, v, ctx);
  return polygon_with_names({A, B, C}, {C}, attrs, args.vect(), 3, n, ctx);
}

gen cmd_rectangle(const gen& args, const eval_context* ctx) {
  vecteur attrs;
  int n = 0;
  if (!special_start(args, 0, attrs, n, ctx)) return gen_symbolic(fn_rectangle, args);
  gen A, B, D, v;
  perpendicular_side_offset(args.vect(), A, B, D, v, ctx);
  const gen C = gen_add(B, v);
  // The names receive the vertices in the order of the polygon, C then D,
  // as for square and rhombus.
  return polygon_with_names({A, B, C, D}, {C, D}, attrs, args.vect(), 3, n, ctx);
}

gen cmd_parallelogram(const gen& args, const eval_context* ctx) {
  vecteur attrs;
  int n = 0;
  if (!special_start(args, 0, attrs, n, ctx)) return gen_symbolic(fn_parallelogram, args);
  const vecteur& elements = args.vect();
  gen A, B;
  side_points(elements, 0, 0, A, B, ctx);
  const gen C = point_of(evaluated(elements[2], ctx), 0, ctx);
  if ((C.type == _VECT) != (A.type == _VECT)) raise_bad_argument_value(nullptr);
  const gen D = gen_sub(gen_add(C, A), B);
  return polygon_with_names({A, B, C, D}, {D}, attrs, elements, 3, n, ctx);
}

ZARN_STARTUP_CODE void register_polygon_construction_commands() {
  static const unary_function_eval isopolygon_object(cmd_isopolygon, "isopolygon");
  fn_isopolygon = function_ref_register(&isopolygon_object, 0, 1);
  static const unary_function_eval equilateral_triangle_object(cmd_equilateral_triangle, "equilateral_triangle");
  fn_equilateral_triangle = function_ref_register(&equilateral_triangle_object, 1, 1);
  static const unary_function_eval square_object(cmd_square, "square");
  fn_square = function_ref_register(&square_object, 1, 1);
  static const unary_function_eval hexagon_object(cmd_hexagon, "hexagon");
  function_ref_register(&hexagon_object, 1, 1);
  static const unary_function_eval isoceles_triangle_object(cmd_isoceles_triangle, "isoceles_triangle");
  fn_isoceles_triangle = function_ref_register(&isoceles_triangle_object, 1, 1);
  static const unary_function_eval rhombus_object(cmd_rhombus, "rhombus");
  fn_rhombus = function_ref_register(&rhombus_object, 1, 1);
  static const unary_function_eval right_triangle_object(cmd_right_triangle, "right_triangle");
  fn_right_triangle = function_ref_register(&right_triangle_object, 1, 1);
  static const unary_function_eval rectangle_object(cmd_rectangle, "rectangle");
  fn_rectangle = function_ref_register(&rectangle_object, 1, 1);
  static const unary_function_eval parallelogram_object(cmd_parallelogram, "parallelogram");
  fn_parallelogram = function_ref_register(&parallelogram_object, 1, 1);
}

}  // namespace zarn
