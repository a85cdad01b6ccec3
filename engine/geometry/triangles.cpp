#include "geometry/triangles.h"
#include "platform/startup_code.h"

#include "arith/arith.h"
#include "elementary/parts_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "geometry/distances.h"
#include "geometry/intersections.h"
#include "geometry/points.h"
#include "normal/normal.h"
#include "arith/fraction_pair.h"
#include "geometry/construction_helpers.h"
#include "geometry/geometric_tests.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "stats/quantiles.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

function_ref fn_bisector, fn_exbisector, fn_altitude;

[[noreturn]] void raise_gen23points() { raise_bad_argument_value_msg("gen23points"); }

// The point of a triangle line's argument; a vertex must be a plane point.
gen plane_vertex(const gen& g, const eval_context* ctx) {
  const gen P = object_point(pnt_geometry(g), 0, ctx);
  if (!is_plane_point(P)) raise_gen23points();
  return P;
}

// The line [A, P] of a triangle; P at A leaves the line undefined.
gen triangle_line(const gen& A, const gen& P, const vecteur& attributes, const eval_context* ctx) {
  const gen Q = normal_affix(P, ctx);
  if (points_coincide(A, Q, ctx)) raise_bad_argument_value(nullptr);
  return pnt_make_pair(A, Q, attributes, VECT_LINE, ctx);
}

// The vertices of a triangle argument as points: a plain pair [x, y] is
// the plane point x + i y.
void triangle_points(const gen& V, gen& A, gen& B, gen& C, const eval_context* ctx) {
  const vecteur& v = V.vect();
  A = coordinate_pair_to_affix(object_point(pnt_geometry(v[0]), 0, ctx));
  B = coordinate_pair_to_affix(object_point(pnt_geometry(v[1]), 0, ctx));
  C = coordinate_pair_to_affix(object_point(pnt_geometry(v[2]), 0, ctx));
}

bool all_plane_points(const gen& A, const gen& B, const gen& C) {
  return is_plane_point(A) && is_plane_point(B) && is_plane_point(C);
}

// The circle object of diameter [P, Q], a whole circle.
gen full_circle(const gen& P, const gen& Q, const vecteur& attributes, const eval_context* ctx) {
  return pnt_make_with_attributes(whole_circle_make(P, Q), attributes, ctx);
}

// The first point where the lines [P, P + u] and [Q, Q + v] meet; none is
// a bad argument value.
gen lines_meeting_point(const gen& P, const gen& u, const gen& Q, const gen& v, const eval_context* ctx) {
  const vecteur found = line_line_intersection(P, gen_add(P, u), Q, gen_add(Q, v), VECT_LINE, VECT_LINE, ctx);
  if (found.empty()) raise_bad_argument_value(nullptr);
  const gen H = pnt_geometry(found.front());
  if (!is_plane_point(H)) raise_bad_argument_value(nullptr);
  return H;
}

}  // namespace

void gen23points(const gen& args, gen& A, gen& B, gen& C, vecteur& attributes, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value_msg("plot/gen23points");
  const vecteur& v = args.vect();
  const int n = graphic_attributes_parse(v, attributes, ctx);
  if (n < 2) raise_invalid_dimension(nullptr);
  A = plane_vertex(v[0], ctx);
  B = pnt_geometry(v[1]);
  if (B.type == _VECT) {
    // A two-point object: its points are B and C. A space point, as a
    // list of three, is refused here.
    if (B.vect().size() != 2) raise_gen23points();
    C = B.vect()[1];
    B = B.vect()[0];
  } else {
    if (n != 3) raise_gen23points();
    C = pnt_geometry(v[2]);
  }
  B = plane_vertex(B, ctx);
  C = plane_vertex(C, ctx);
}

void three_points_from_args(const gen& args, gen& A, gen& B, gen& C, const eval_context* ctx) {
  const vecteur& v = args.vect();
  if (v.size() < 2) raise_bad_argument_value(nullptr);
  const gen G = pnt_geometry(v[0]);
  if (G.type != _VECT || G.vect().size() == 3) {
    if (v.size() != 3) raise_bad_argument_value(nullptr);
    A = G;
    B = pnt_geometry(v[1]);
  } else {
    // A two-point object and the third point, nothing more.
    if (G.vect().size() != 2 || v.size() != 2) raise_bad_argument_value(nullptr);
    A = G.vect()[0];
    B = G.vect()[1];
  }
  C = object_point(pnt_geometry(v.back()), 0, ctx);
  A = object_point(A, 0, ctx);
  B = object_point(B, 0, ctx);
}

gen angle_bisector_line(const gen& args, bool interior, const eval_context* ctx) {
  vecteur attributes = geometry_default_attributes(ctx);
  gen A, B, C;
  gen23points(args, A, B, C, attributes, ctx);
  // An angle needs both sides: no bisector with B or C at the vertex.
  if (points_coincide(A, B, ctx) || points_coincide(A, C, ctx)) raise_bad_argument_value(nullptr);
  // P = B +- k (C - A): P - A = |B - A| (u +- v), u and v the unit vectors
  // from A towards B and C.
  // k = |B - A| / |C - A|, written sqrt(|B - A|^2 |C - A|^2) / |C - A|^2:
  // one radical, so that the normal form of P stays readable.
  const gen AB2 = gen_squared_norm(gen_sub(B, A), ctx), AC2 = gen_squared_norm(gen_sub(C, A), ctx);
  const gen k = gen_div(cmd_sqrt(cmd_ratnormal(gen_mul(AB2, AC2)), ctx), AC2);
  const gen step = gen_mul(k, gen_sub(C, A));
  return triangle_line(A, interior ? gen_add(B, step) : gen_sub(B, step), attributes, ctx);
}

gen cmd_median_line(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  if (args.subtype != VECT_SEQUENCE) return cmd_median(args, ctx);
  const vecteur& v = args.vect();
  if (v.size() < 2) raise_bad_argument_value(nullptr);
  // A data list and its frequencies.
  if (v.size() == 2 && v[0].type == _VECT && v[0].vect().size() >= 4) return cmd_median(args, ctx);
  vecteur attributes = geometry_default_attributes(ctx);
  gen A, B, C;
  gen23points(args, A, B, C, attributes, ctx);
  return triangle_line(A, gen_div(gen_add(B, C), gen(2)), attributes, ctx);
}

gen cmd_bisector(const gen& args, const eval_context* ctx) {
  if (args.type == _VECT && args.vect().size() > 1) return angle_bisector_line(args, true, ctx);
  return gen_symbolic(fn_bisector, args);
}

gen cmd_exbisector(const gen& args, const eval_context* ctx) {
  if (args.type == _VECT && args.vect().size() > 1) return angle_bisector_line(args, false, ctx);
  return gen_symbolic(fn_exbisector, args);
}

gen cmd_altitude(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_altitude, args);
  vecteur attributes = geometry_default_attributes(ctx);
  gen A, B, C;
  gen23points(args, A, B, C, attributes, ctx);
  // BC turned a quarter turn clockwise. B at C leaves no direction.
  const gen D = gen_sub(B, C);
  if (points_coincide(B, C, ctx)) raise_bad_argument_value(nullptr);
  return triangle_line(A, gen_sub(gen_add(A, cmd_im(D, ctx)), gen_mul(imaginary_unit, cmd_re(D, ctx))), attributes,
                       ctx);
}

gen triangle_vertices_arg(const gen& args, vecteur& attributes, const eval_context* ctx) {
  gen V = args;
  if (args.type == _VECT) {
    const vecteur& v = args.vect();
    const int n = graphic_attributes_parse(v, attributes, ctx);
    V = n == 1 ? v[0] : gen_from_vecteur(vecteur(v.begin(), v.begin() + n), VECT_LIST);
    // Three vertices, but not the three coordinates of one space point.
    if (V.type == _VECT && V.subtype != VECT_POINT && V.vect().size() == 3) return V;
  }
  const gen geometry = pnt_geometry(V);
  if (geometry.type == _VECT && geometry.subtype == VECT_POINT) raise_bad_argument_value(nullptr);
  const gen R = pnt_first_three_vertices(V);
  if (gen_is_zero(R)) raise_bad_argument_value(nullptr);
  return R;
}

gen tritangent_circle(const gen& vertices, const vecteur& attributes, bool excircle, const eval_context* ctx) {
  gen A, B, C;
  triangle_points(vertices, A, B, C, ctx);
  if (points_collinear(A, B, C, ctx)) return symbol_undef;
  if (!all_plane_points(A, B, C)) raise_2d_instruction();
  gen a = cmd_sqrt(squared_distance(B, C, ctx), ctx);
  const gen b = cmd_sqrt(squared_distance(C, A, ctx), ctx);
  const gen c = cmd_sqrt(squared_distance(A, B, ctx), ctx);
  // The excentre opposite A weighs A by -a.
  if (excircle) a = gen_neg(a);
  const gen perimeter = gen_add(gen_add(a, b), c);
  // The centre I = (a A + b B + c C) / (a + b + c): the incentre, or the
  // excentre opposite A. The radius r is twice the signed area over the
  // signed perimeter, negative when A, B, C turn clockwise (the ends of
  // the horizontal diameter [I - r, I + r] then swap). Each end is
  // normalised from one quotient: normalising the sum of the normal forms
  // of I and r can trade readable radicals for an algebraic extension.
  const gen weighted = gen_add(gen_add(gen_mul(a, A), gen_mul(b, B)), gen_mul(c, C));
  const gen AB = gen_sub(B, A), AC = gen_sub(C, A);
  const gen twice_area = gen_sub(gen_mul(cmd_re(AB, ctx), cmd_im(AC, ctx)), gen_mul(cmd_im(AB, ctx), cmd_re(AC, ctx)));
  const gen P = normal_affix(gen_div(gen_sub(weighted, twice_area), perimeter), ctx);
  const gen Q = normal_affix(gen_div(gen_add(weighted, twice_area), perimeter), ctx);
  return full_circle(P, Q, attributes, ctx);
}

gen cmd_orthocenter(const gen& args, const eval_context* ctx) {
  vecteur attributes = geometry_default_attributes(ctx);
  const gen V = triangle_vertices_arg(args, attributes, ctx);
  gen A, B, C;
  triangle_points(V, A, B, C, ctx);
  if (points_collinear(A, B, C, ctx)) return symbol_undef;
  if (!all_plane_points(A, B, C)) raise_2d_instruction();
  // The altitudes through A and through B.
  const gen H = lines_meeting_point(A, gen_mul(imaginary_unit, gen_sub(C, B)), B,
                                    gen_mul(imaginary_unit, gen_sub(A, C)), ctx);
  return pnt_make_with_attributes(normal_affix(H, ctx), attributes, ctx);
}

gen cmd_circumcircle(const gen& args, const eval_context* ctx) {
  vecteur attributes = geometry_default_attributes(ctx);
  const gen V = triangle_vertices_arg(args, attributes, ctx);
  gen A, B, C;
  triangle_points(V, A, B, C, ctx);
  if (points_collinear(A, B, C, ctx)) return symbol_undef;
  if (!all_plane_points(A, B, C)) raise_2d_instruction();
  // The perpendicular bisectors of AB and BC meet at the centre O; the
  // diameter runs from A to the opposite point 2 O - A.
  const gen M1 = gen_div(gen_add(A, B), gen(2)), M2 = gen_div(gen_add(B, C), gen(2));
  const gen O = lines_meeting_point(M1, gen_mul(imaginary_unit, gen_sub(B, A)), M2,
                                    gen_mul(imaginary_unit, gen_sub(C, B)), ctx);
  return full_circle(A, normal_affix(gen_sub(gen_mul(gen(2), O), A), ctx), attributes, ctx);
}

gen cmd_incircle(const gen& args, const eval_context* ctx) {
  vecteur attributes = geometry_default_attributes(ctx);
  return tritangent_circle(triangle_vertices_arg(args, attributes, ctx), attributes, false, ctx);
}

gen cmd_excircle(const gen& args, const eval_context* ctx) {
  vecteur attributes = geometry_default_attributes(ctx);
  return tritangent_circle(triangle_vertices_arg(args, attributes, ctx), attributes, true, ctx);
}

ZARN_STARTUP_CODE void register_triangle_commands() {
  static const unary_function_eval median_line_object(cmd_median_line, "median_line");
  function_ref_register(&median_line_object, 0, 1);
  static const unary_function_eval bisector_object(cmd_bisector, "bisector");
  fn_bisector = function_ref_register(&bisector_object, 0, 1);
  static const unary_function_eval exbisector_object(cmd_exbisector, "exbisector");
  fn_exbisector = function_ref_register(&exbisector_object, 0, 1);
  static const unary_function_eval altitude_object(cmd_altitude, "altitude");
  fn_altitude = function_ref_register(&altitude_object, 0, 1);
  static const unary_function_eval orthocenter_object(cmd_orthocenter, "orthocenter");
  function_ref_register(&orthocenter_object, 0, 1);
  static const unary_function_eval circumcircle_object(cmd_circumcircle, "circumcircle");
  function_ref_register(&circumcircle_object, 0, 1);
  static const unary_function_eval incircle_object(cmd_incircle, "incircle");
  function_ref_register(&incircle_object, 0, 1);
  static const unary_function_eval excircle_object(cmd_excircle, "excircle");
  function_ref_register(&excircle_object, 0, 1);
}

}  // namespace zarn
