#include "geometry/parallels.h"
#include "platform/startup_code.h"

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "elementary/parts_commands.h"
#include "geo3d/space_geometry.h"
#include "geometry/points.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/numbers.h"

namespace zarn {

namespace {

function_ref fn_parallel, fn_perpen_bisector;

// A two-point geometry [P, Q]: a segment, line, vector or half-line list,
// or a plain list of two space points.
bool is_two_point_geometry(const gen& g) {
  if (g.type != _VECT || g.vect().size() != 2) return false;
  switch (g.subtype) {
    case VECT_GROUP:
    case VECT_LINE:
    case VECT_VECTOR:
    case VECT_HALFLINE: return true;
    case VECT_LIST: return is_space_point(g.vect()[0]) && is_space_point(g.vect()[1]);
    default: return false;
  }
}

// A plain list of two space points given where a point is expected.
bool is_space_point_pair(const gen& g) {
  return g.type == _VECT && g.subtype != VECT_POINT && g.vect().size() == 2 && is_space_point(g.vect()[0]) &&
         is_space_point(g.vect()[1]);
}

// The point of an argument: object_point, coordinates [x, y] read as x + i y.
gen argument_point(const gen& g, int index, const eval_context* ctx) {
  return coordinate_pair_to_affix(object_point(pnt_geometry(g), index, ctx));
}

gen as_space_point(const gen& g) { return gen_as_point(gen_from_vecteur(g.vect(), VECT_LIST)); }

// The plane object hyperplan([normal, point]) (a plain list); a zero
// normal is a bad argument value.
gen plane_object(const gen& normal, const gen& point, const vecteur& attrs, const eval_context* ctx) {
  gen n = cmd_non_recursive_normal(normal, ctx);
  if (n.type != _VECT || n.vect().size() != 3 || gen_is_zero(n)) raise_bad_argument_value(nullptr);
  n.subtype = VECT_LIST;
  return pnt_make_with_attributes(gen_symbolic(fn_hyperplan, gen_from_vecteur(vecteur_of2(n, as_space_point(point)))),
                                  attrs, ctx);
}

// The line [M, M + D] of the given kind; M and D of the same dimension (a
// plane point and a complex direction, or lists of three), D not zero.
gen line_through(const gen& M, const gen& D, short kind, const vecteur& attrs, const eval_context* ctx) {
  const bool space = D.type == _VECT;
  if (space ? !is_space_point(M) || !is_space_point(D) : !is_plane_point(M)) raise_bad_argument_value(nullptr);
  if (points_coincide(D, space ? gen(gen_mul(gen(0), D)) : gen(0), ctx)) raise_bad_argument_value(nullptr);
  if (!space) return pnt_make_pair(M, gen_add(M, D), attrs, kind, ctx);
  const gen P = as_space_point(M);
  return pnt_make_pair(P, as_space_point(gen_add(P, D)), attrs, kind, ctx);
}

}  // namespace

gen cmd_parallel(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_parallel, args);
  const vecteur& elements = args.vect();
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  if (n <= 1) raise_bad_argument_type(nullptr);
  const gen S = argument_point(elements[0], 0, ctx);
  // Two lines in space: the plane through S parallel to both.
  if (n > 2) {
    const gen T = pnt_geometry(elements[1]);
    const gen U = pnt_geometry(elements[2]);
    if (is_space_point(S) && is_two_point_geometry(T) && is_two_point_geometry(U) &&
        is_space_point(T.vect()[0]) && is_space_point(U.vect()[0]))
      return plane_object(gen_cross_product(gen_sub(T.vect()[0], T.vect()[1]), gen_sub(U.vect()[0], U.vect()[1])), S,
                          attrs, ctx);
  }
  const gen& T = elements[1];
  gen L;  // the line to move, or undef for a plane
  const gen Tg = pnt_geometry(T);
  if (gen_is_symbolic_of(Tg, fn_hyperplan)) {
    if (!is_space_point(S)) raise_bad_argument_value(nullptr);
    return plane_object(gen_from_vecteur(hyperplan_normal(Tg)), S, attrs, ctx);
  }
  if (is_two_point_geometry(Tg)) {
    L = Tg;
  } else if (gen_is_graphic_object(T)) {
    raise_bad_argument_value(nullptr);  // a point, circle ...: no direction
  } else {
    // A direction: x + i y (also given as [x, y]) or a list of three.
    const gen d = coordinate_pair_to_affix(T);
    if (d.type == _VECT ? !is_space_point(d) : !is_plane_point(d)) raise_bad_argument_value(nullptr);
    L = gen_from_vecteur(vecteur_of2(gen_mul(gen(0), d), d), VECT_LINE);
  }
  const gen& L0 = L.vect()[0];
  const gen& L1 = L.vect()[1];
  const gen D = gen_sub(L1, L0);
  // A vector or a plain pair of points gives a line; segments and
  // half-lines keep their kind.
  const short kind = L.subtype == VECT_GROUP || L.subtype == VECT_HALFLINE ? L.subtype : short(VECT_LINE);
  if (is_space_point_pair(S)) {
    // The plane through the line S parallel to L.
    if (!is_space_point(L0)) raise_bad_argument_value(nullptr);
    return plane_object(gen_cross_product(gen_sub(S.vect()[0], S.vect()[1]), D), S.vect()[0], attrs, ctx);
  }
  return line_through(S, D, kind, attrs, ctx);
}

gen perpendicular_or_orthogonal(const gen& args, bool orthogonal, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(nullptr);
  const vecteur& elements = args.vect();
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  if (n < 2) raise_invalid_dimension(nullptr);
  gen S = pnt_geometry(elements[0]);
  gen T = pnt_geometry(elements[1]);
  // (plane, point) means (point, plane).
  if (gen_is_symbolic_of(S, fn_hyperplan)) std::swap(S, T);
  S = coordinate_pair_to_affix(object_point(S, 0, ctx));
  if (gen_is_symbolic_of(T, fn_hyperplan)) {
    vecteur normal, point;
    hyperplan_parts(T, normal, point);
    const gen N = gen_from_vecteur(normal), Q = gen_from_vecteur(point);
    if (normal.size() != 3 || point.size() != 3) raise_bad_argument_value(nullptr);
    if (is_space_point_pair(S)) {
      const gen E = S.vect()[0];
      const gen D = gen_sub(S.vect()[1], E);
      const gen DxN = gen_cross_product(D, N);
      if (orthogonal) return plane_object(DxN, E, attrs, ctx);
      // The point where the line EF meets the plane; a line parallel to
      // the plane meets it nowhere.
      const gen DN = gen_dot_product(D, N);
      if (gen_is_zero(cmd_non_recursive_normal(DN, ctx))) raise_bad_argument_value(nullptr);
      const gen t = gen_div(gen_dot_product(gen_sub(Q, E), N), DN);
      const gen F = cmd_non_recursive_normal(gen_add(E, gen_mul(t, D)), ctx);
      return line_through(F, DxN, VECT_LINE, attrs, ctx);
    }
    if (!is_space_point(S)) raise_bad_argument_value(nullptr);
    return line_through(S, N, VECT_LINE, attrs, ctx);
  }
  gen E, D;
  if (is_two_point_geometry(T)) {
    E = T.vect()[0];
    D = gen_sub(T.vect()[1], E);
  } else if (is_space_point(T)) {
    E = S;
    D = T;
  } else {
    if (n != 3) raise_bad_argument_value_msg("3 points expected");
    E = coordinate_pair_to_affix(T);
    D = gen_sub(argument_point(elements[2], 0, ctx), E);
  }
  if (D.type != _VECT) {
    // The plane: S + i D is the quarter turn of the direction.
    return line_through(S, gen_mul(imaginary_unit, D), VECT_LINE, attrs, ctx);
  }
  if (!is_space_point(S) || !is_space_point(D) || points_coincide(D, gen_mul(gen(0), D), ctx))
    raise_bad_argument_value(nullptr);
  if (orthogonal) return plane_object(D, S, attrs, ctx);
  // The foot H of S on the line E + t D; S on the line has no
  // perpendicular from it in space.
  if (!is_space_point(E)) raise_bad_argument_value(nullptr);
  const gen t = gen_div(gen_dot_product(gen_sub(S, E), D), gen_dot_product(D, D));
  const gen H = cmd_non_recursive_normal(gen_add(E, gen_mul(t, D)), ctx);
  if (points_coincide(S, H, ctx)) raise_bad_argument_value(nullptr);
  return pnt_make_pair(as_space_point(S), as_space_point(H), attrs, VECT_LINE, ctx);
}

gen cmd_perpendicular(const gen& args, const eval_context* ctx) { return perpendicular_or_orthogonal(args, false, ctx); }

gen cmd_orthogonal(const gen& args, const eval_context* ctx) { return perpendicular_or_orthogonal(args, true, ctx); }

gen cmd_perpen_bisector(const gen& args, const eval_context* ctx) {
  const vecteur elements = gen_to_vecteur(args);
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  gen A, B;
  if (gen_is_graphic_object(args) || (n == 1 && gen_is_graphic_object(elements[0]))) {
    const gen g = pnt_geometry(gen_is_graphic_object(args) ? args : elements[0]);
    if (g.type != _VECT || g.vect().size() != 2) raise_bad_argument_value_msg("midpoint");
    A = g.vect()[0];
    B = g.vect()[1];
  } else if (args.type == _VECT && n >= 2) {
    A = pnt_geometry(elements[0]);
    B = pnt_geometry(elements[1]);
  } else {
    return gen_symbolic(fn_perpen_bisector, args);
  }
  A = coordinate_pair_to_affix(object_point(A, 0, ctx));
  B = coordinate_pair_to_affix(object_point(B, 1, ctx));
  const bool space = is_space_point(A) && is_space_point(B);
  if (!space && !(is_plane_point(A) && is_plane_point(B))) raise_bad_argument_value(nullptr);
  if (points_coincide(A, B, ctx)) raise_bad_argument_value(nullptr);
  const gen M = gen_div(gen_add(A, B), gen(2));
  const gen AB = gen_sub(B, A);
  if (space) return plane_object(AB, cmd_non_recursive_normal(M, ctx), attrs, ctx);
  // AB turned a quarter turn clockwise.
  const gen D = gen_sub(cmd_im(AB, ctx), gen_mul(imaginary_unit, cmd_re(AB, ctx)));
  return pnt_make_pair(cmd_non_recursive_normal(gen_sub(M, D), ctx), cmd_non_recursive_normal(gen_add(M, D), ctx),
                       attrs, VECT_LINE, ctx);
}

ZARN_STARTUP_CODE void register_parallel_commands() {
  static const unary_function_eval perpen_bisector_object(cmd_perpen_bisector, "perpen_bisector");
  fn_perpen_bisector = function_ref_register(&perpen_bisector_object, 0, 1);
  static const unary_function_eval perpendicular_object(cmd_perpendicular, "perpendicular");
  function_ref_register(&perpendicular_object, 0, 1);
  static const unary_function_eval orthogonal_object(cmd_orthogonal, "orthogonal");
  function_ref_register(&orthogonal_object, 0, 1);
  static const unary_function_eval parallel_object(cmd_parallel, "parallel");
  fn_parallel = function_ref_register(&parallel_object, 0, 1);
}

}  // namespace zarn
