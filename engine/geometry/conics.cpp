#include "geometry/conics.h"
#include "platform/startup_code.h"

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/parts.h"
#include "arith/pow.h"
#include "arith/vector_ops.h"
#include "calculus/simplify.h"
#include "elementary/elementary_builders.h"
#include "elementary/sqrt_log_commands.h"
#include "geometry/implicit_curves.h"
#include "geometry/intersections.h"
#include "geometry/points.h"
#include "geometry/triangles.h"
#include "linalg/determinant.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/implicit_plots.h"
#include "plot/measures.h"
#include "plot/parametric_plots.h"
#include "prog/commands.h"
#include "prog/identifiers.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/graphic_options.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

function_ref fn_parabola, fn_hyperbola, fn_ellipse, fn_conic;

namespace {

// The number of steps every conic is sampled in.
constexpr int conic_steps = 60;

bool simplifies_to_zero(const gen& g, const eval_context* ctx) { return gen_is_zero(simplify_core(g, ctx)); }

// A squared length or radicand that is negative for certain: no real
// conic. A sign that cannot be decided (symbolic data) is not refused.
bool certainly_negative(const gen& g, const eval_context* ctx) { return gen_is_greater(gen(0), g, ctx); }

// The points of one conic lie all in the plane or all in space.
bool same_dimension(const gen& A, const gen& B) {
  if (is_space_point(A)) return is_space_point(B);
  return is_plane_point(A) && is_plane_point(B);
}

// The centre G, half the focal distance squared and the unit axes u (along
// the foci) and w (normal to u: a quarter turn of it in the plane, in space
// the direction of D from the focal axis) of a central conic of foci F1
// and F2.
struct focal_frame {
  gen centre, c2, u, w;
  bool space = false;
};

focal_frame central_frame(const gen& F1, const gen& F2, const gen& D, const eval_context* ctx) {
  if (!same_dimension(F1, F2)) raise_bad_argument_value(nullptr);
  focal_frame f;
  const gen E = gen_sub(F2, F1);
  f.centre = point_ratnormal(gen_div(gen_add(F1, F2), gen(2)));
  f.c2 = cmd_ratnormal(gen_div(gen_squared_norm(E, ctx), gen(4)));
  f.space = is_space_point(F1);
  if (!f.space) {
    if (!gen_is_undef(D)) raise_bad_argument_value(nullptr);
    f.u = unit_direction_of_slope(gen_re(E, ctx), gen_im(E, ctx), ctx);
    f.w = gen_mul(imaginary_unit, f.u);
    return f;
  }
  // Two foci in space and a semi-axis alone leave the plane of the conic
  // open, as does a point on the focal axis; coinciding foci leave the
  // axis itself open.
  if (!is_space_point(D) || simplifies_to_zero(f.c2, ctx)) raise_bad_argument_value(nullptr);
  const gen normal = gen_cross_product(gen_cross_product(E, gen_sub(D, f.centre)), E);
  const gen n2 = gen_squared_norm(normal, ctx);
  if (simplifies_to_zero(n2, ctx)) raise_bad_argument_value(nullptr);
  f.u = point_ratnormal(gen_div(E, cmd_sqrt(cmd_ratnormal(gen_mul(gen(4), f.c2)), ctx)));
  f.w = point_ratnormal(gen_div(normal, cmd_sqrt(cmd_ratnormal(n2), ctx)));
  return f;
}

// The semi-minor axis sqrt(radicand); a radicand negative for certain is
// the bad argument value.
gen minor_axis(const gen& radicand, const eval_context* ctx) {
  const gen b2 = simplify_core(radicand, ctx);
  if (certainly_negative(b2, ctx)) raise_bad_argument_value(nullptr);
  return cmd_sqrt(b2, ctx);
}

// The curve of expression for t in lo .. hi through paramplot, in
// conic_steps steps, carrying the display word.
gen sample_conic(const gen& expression, const gen& lo, const gen& hi, const gen& word, const eval_context* ctx) {
  const gen& t = letter_gen('t');
  const vecteur request{expression, symb_equal(t, interval_make(lo, hi)),
                        symb_equal(gen(int(option_nstep)), gen(conic_steps))};
  const gen curve = cmd_paramplot(gen_from_vecteur(request, VECT_SEQUENCE), ctx);
  return pnt_with_attributes_deep(curve, vecteur{word}, ctx);
}

// The argument reading common to the three commands: the data arguments
// (their count n) and the display word. n = 0 is the invalid dimension.
int conic_data_count(const vecteur& args, vecteur& attributes, const eval_context* ctx) {
  attributes = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(args, attributes, ctx);
  if (n == 0) raise_invalid_dimension(nullptr);
  return n;
}

// The data of the focal commands are points (plane, space, objects, a list
// of the foci), lengths or expressions: a string, an interval or a matrix
// went into the parametrisation as it was and into its samples
// (hyperbola(1, 2, 1 .. 2) sampled seconds of nothing).
void check_conic_data(const vecteur& args, int n) {
  for (int k = 0; k < n; ++k) {
    const gen& g = args[k];
    if (gen_is_graphic_object(g)) continue;
    if (g.type == _STRING || gen_is_symbolic_of(g, fn_interval)) raise_bad_argument_value(nullptr);
    // A list is a point of space or a list of points (the foci [F1, F2]).
    if (g.type == _VECT && !is_space_point(g))
      for (const gen& p : g.vect())
        if ((p.type == _VECT && !is_space_point(p)) || p.type == _STRING || gen_is_symbolic_of(p, fn_interval))
          raise_bad_argument_value(nullptr);
  }
}

// The first n arguments hold a free name (an identifier other than the
// constants pi and euler_gamma): the command stays unevaluated until the
// name has a value.
bool data_have_free_name(const vecteur& args, int n) {
  for (int k = 0; k < n; ++k)
    for (const gen& name : expression_identifiers(args[k]))
      if (name != symbol_pi && name != symbol_euler_gamma) return true;
  return false;
}

// The data of a hyperbola or ellipse: foci F1, F2, the semi-major axis a
// and, for a space conic, a point D of its plane (else undef). a is read
// from a point of the curve with the combination of its focal distances
// that the conic keeps constant: half the difference (hyperbola) or half
// the sum (ellipse).
void read_central_data(const vecteur& args, int n, bool ellipse, gen& F1, gen& F2, gen& a, gen& D,
                       const eval_context* ctx) {
  gen X;
  three_points_from_args(gen_from_vecteur(vecteur(args.begin(), args.begin() + n)), F1, F2, X, ctx);
  D = symbol_undef;
  const bool point = gen_is_graphic_object(args[n - 1]) || X.type == _VECT || !simplifies_to_zero(gen_im(X, ctx), ctx);
  if (!point) {
    a = X;
    return;
  }
  if (!same_dimension(F1, X)) raise_bad_argument_value(nullptr);
  const gen d1 = gen_euclidean_norm(gen_sub(X, F1), ctx), d2 = gen_euclidean_norm(gen_sub(X, F2), ctx);
  a = simplify_core(gen_div(ellipse ? gen_add(d1, d2) : gen_sub(d1, d2), gen(2)), ctx);
  if (X.type == _VECT) D = X;
}

// The call of hyperbola or ellipse (self): false, with result set, when it
// is the implicit curve of one equation or stays unevaluated (a free name
// in its data); else true with the display attributes and the focal data.
bool read_central_call(const gen& args, const function_ref& self, bool ellipse, vecteur& attributes, gen& F1,
                       gen& F2, gen& a, gen& D, gen& result, const eval_context* ctx) {
  purge_check_t(ctx);
  if (args.type != _VECT) {
    result = cmd_plotimplicit(args, ctx);
    return false;
  }
  const vecteur& v = args.vect();
  const int n = conic_data_count(v, attributes, ctx);
  if (n == 1) {
    result = cmd_plotimplicit(args, ctx);
    return false;
  }
  check_conic_data(v, n);
  if (data_have_free_name(v, n)) {
    result = gen_symbolic(self, args);
    return false;
  }
  read_central_data(v, n, ellipse, F1, F2, a, D, ctx);
  return true;
}

}  // namespace

gen focal_hyperbola_branch(const gen& F1, const gen& F2, const gen& a, const gen& D, int sign,
                           const eval_context* ctx) {
  const focal_frame f = central_frame(F1, F2, D, ctx);
  const gen b = minor_axis(gen_sub(f.c2, gen_mul(a, a)), ctx);
  const gen& t = letter_gen('t');
  gen v;
  if (f.space)
    v = gen_add(gen_mul(gen_mul(a, symb_cosh(t)), f.u), gen_mul(gen_mul(b, symb_sinh(t)), f.w));
  else
    v = gen_mul(f.u, gen_add(gen_mul(a, symb_cosh(t)), gen_mul(imaginary_unit, gen_mul(b, symb_sinh(t)))));
  return sign < 0 ? gen_sub(f.centre, v) : gen_add(f.centre, v);
}

gen focal_ellipse(const gen& F1, const gen& F2, const gen& a, const gen& D, const eval_context* ctx) {
  const focal_frame f = central_frame(F1, F2, D, ctx);
  const gen b = minor_axis(gen_sub(gen_mul(a, a), f.c2), ctx);
  const gen& t = letter_gen('t');
  if (f.space)
    return gen_add(f.centre,
                   gen_add(gen_mul(gen_mul(a, symb_cos(t)), f.u), gen_mul(gen_mul(b, symb_sin(t)), f.w)));
  return gen_add(gen_mul(f.u, gen_add(gen_mul(a, symb_cos(t)), gen_mul(imaginary_unit, gen_mul(b, symb_sin(t))))),
                 f.centre);
}

gen focal_parabola(const gen& F, const gen& V, const gen& S, const eval_context* ctx) {
  if (!same_dimension(F, V)) raise_bad_argument_value(nullptr);
  const gen E = gen_sub(F, V);
  const gen b2 = cmd_ratnormal(gen_squared_norm(E, ctx));
  // The focus at the vertex: no parabola.
  if (simplifies_to_zero(b2, ctx)) raise_bad_argument_value(nullptr);
  const gen& t = letter_gen('t');
  if (is_space_point(F)) {
    // The plane of the parabola is that of F, V and S; S on the axis
    // leaves it open.
    if (!is_space_point(S)) raise_bad_argument_value(nullptr);
    const gen r = gen_cross_product(gen_cross_product(E, gen_sub(S, V)), E);
    const gen r2 = cmd_ratnormal(gen_squared_norm(r, ctx));
    if (simplifies_to_zero(r2, ctx)) raise_bad_argument_value(nullptr);
    const gen along = gen_div(gen_pow(t, gen(2), ctx), gen_mul(gen(4), b2));
    return gen_add(V, gen_add(gen_mul(along, E), gen_mul(t, point_ratnormal(gen_div(r, cmd_sqrt(r2, ctx))))));
  }
  // r, the unit direction of the tangent at the vertex, is E turned a
  // quarter turn clockwise, so that i r points from V to the focus.
  gen r;
  if (simplifies_to_zero(gen_im(E, ctx), ctx) && gen_is_strictly_positive(E, ctx))
    r = gen_neg(imaginary_unit);
  else
    r = unit_direction_of_slope(gen_im(E, ctx), gen_neg(gen_re(E, ctx)), ctx);
  const gen b = cmd_sqrt(b2, ctx);
  return gen_add(V, gen_mul(gen_mul(r, t), gen_add(gen(1), gen_div(gen_mul(imaginary_unit, t), gen_mul(gen(4), b)))));
}

gen cmd_hyperbola(const gen& args, const eval_context* ctx) {
  vecteur attributes;
  gen F1, F2, a, D, result;
  if (!read_central_call(args, fn_hyperbola, false, attributes, F1, F2, a, D, result, ctx)) return result;
  const gen first = focal_hyperbola_branch(F1, F2, a, D, 1, ctx);
  const gen second = focal_hyperbola_branch(F1, F2, a, D, -1, ctx);
  return gen_from_vecteur(vecteur_of2(sample_conic(first, gen(-3), gen(3), attributes[0], ctx),
                                      sample_conic(second, gen(-3), gen(3), attributes[0], ctx)));
}

gen cmd_ellipse(const gen& args, const eval_context* ctx) {
  vecteur attributes;
  gen F1, F2, a, D, result;
  if (!read_central_call(args, fn_ellipse, true, attributes, F1, F2, a, D, result, ctx)) return result;
  return sample_conic(focal_ellipse(F1, F2, a, D, ctx), gen(0), gen_mul(gen(2), symbol_pi), attributes[0], ctx);
}

gen cmd_parabola(const gen& args, const eval_context* ctx) {
  purge_check_t(ctx);
  const vecteur v = gen_to_vecteur(args);
  vecteur attributes;
  const int n = conic_data_count(v, attributes, ctx);
  if (n == 1) return cmd_plotimplicit(args, ctx);
  if (n > 3) raise_bad_argument_value(nullptr);
  check_conic_data(v, n);
  if (data_have_free_name(v, n)) return gen_symbolic(fn_parabola, args);
  const gen F = pnt_geometry(v[0]);
  const gen second = pnt_geometry(v[1]);
  const bool point = gen_is_graphic_object(v[1]) || second.type == _VECT ||
                     !simplifies_to_zero(gen_im(second, ctx), ctx);
  gen expression;
  if (point) {
    // A space parabola needs its third point; a plane one has none.
    if (is_space_point(F) != (n == 3)) raise_bad_argument_value(nullptr);
    expression = focal_parabola(F, second, n == 3 ? pnt_geometry(v[2]) : symbol_undef, ctx);
  } else {
    // The vertex F and the focal distance c: V + t + i t^2/(4 c), the
    // focus at V + i c.
    const gen& c = second;
    if (n != 2 || !is_plane_point(F) || simplifies_to_zero(c, ctx)) raise_bad_argument_value(nullptr);
    const gen& t = letter_gen('t');
    // A negative c is written -i t^2/(4 |c|).
    const gen square = gen_mul(imaginary_unit, gen_pow(t, gen(2), ctx));
    const gen bend = gen_is_strictly_positive(gen_neg(c), ctx) ? gen_neg(gen_div(square, gen_mul(gen(-4), c)))
                                                               : gen_div(square, gen_mul(gen(4), c));
    expression = gen_add(F, gen_add(t, bend));
  }
  return sample_conic(expression, gen(-4), gen(4), attributes[0], ctx);
}

gen conic_equation_through(const vecteur& points, const gen& x, const gen& y, const eval_context* ctx) {
  // Row [X^2, X Y, Y^2, X, Y, 1] of each point X + i Y: the coefficients
  // of the conic form the kernel of the rows.
  vecteur rows;
  for (const gen& argument : points) {
    const gen P = pnt_geometry(argument);
    if (!is_plane_point(P)) raise_bad_argument_value(nullptr);
    const gen X = gen_re(P, ctx), Y = gen_im(P, ctx);
    rows.push_back(gen_from_vecteur(vecteur{gen_mul(X, X), gen_mul(X, Y), gen_mul(Y, Y), X, Y, gen(1)}));
  }
  const vecteur K = matrix_kernel(rows, ctx);
  if (K.empty() || K[0].type != _VECT || K[0].vect().size() != 6)
    raise_bad_argument_value_msg("Bug in conique reducing " + gen_print(gen_from_vecteur(rows), ctx));
  // The first basis vector, also when repeated points leave a larger
  // kernel.
  const vecteur& c = K[0].vect();
  const gen monomials[6] = {gen_mul(x, x), gen_mul(x, y), gen_mul(y, y), x, y, gen(1)};
  gen E = gen(0);
  for (int k = 0; k < 6; ++k) E = gen_add(E, gen_mul(c[k], monomials[k]));
  return E;
}

gen conic_through_five_points(const vecteur& points, const eval_context* ctx) {
  const gen x = gen_from_identifier(identifier_from_string(" x"));
  const gen y = gen_from_identifier(identifier_from_string(" y"));
  const gen E = conic_equation_through(points, x, y, ctx);
  gen result;
  if (!implicit_quadratic_curve(E, x, y, result, ctx))
    raise_bad_argument_value_msg("Bug in conique, equation " + gen_print(E, ctx));
  return result;
}

gen cmd_conic(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return cmd_plotimplicit(args, ctx);
  const vecteur& v = args.vect();
  vecteur attributes;
  const int n = conic_data_count(v, attributes, ctx);
  // An equation (with its variables): the implicit plot.
  if (n <= 3) return cmd_plotimplicit(args, ctx);
  if (n != 5) raise_invalid_dimension(nullptr);
  if (data_have_free_name(v, n)) return gen_symbolic(fn_conic, args);
  return pnt_with_attributes_deep(conic_through_five_points(vecteur(v.begin(), v.begin() + 5), ctx), attributes, ctx);
}

ZARN_STARTUP_CODE void register_conic_commands() {
  static const unary_function_eval parabola_object(cmd_parabola, "parabola");
  static const unary_function_eval hyperbola_object(cmd_hyperbola, "hyperbola");
  static const unary_function_eval ellipse_object(cmd_ellipse, "ellipse");
  static const unary_function_eval conic_object(cmd_conic, "conic");
  fn_parabola = function_ref_register(&parabola_object, 0, 1);
  fn_hyperbola = function_ref_register(&hyperbola_object, 0, 1);
  fn_ellipse = function_ref_register(&ellipse_object, 0, 1);
  fn_conic = function_ref_register(&conic_object, 0, 1);
}

}  // namespace zarn
