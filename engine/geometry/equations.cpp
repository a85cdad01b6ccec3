/*
 * Converts geometric objects to Cartesian equations and supplies the parametrisations this needs.
 * cmd_equation settles the coordinate names and object_equation chooses a rule by the kind of
 * geometry, calling itself on the elements of a list. Plane curves first go through
 * rational_parametrization, which tries to make them rational in t; the parameter is then
 * eliminated by a resultant, or by solving for t when other functions of t remain. Lines are built
 * directly from two points, as one equation in the plane and two in space.
 */
#include "geometry/equations.h"
#include "platform/startup_code.h"

#include "arith/arith.h"
#include "arith/equal.h"
#include "arith/gcd.h"
#include "arith/parts.h"
#include "arith/pow.h"
#include "arith/vector_ops.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "geo3d/space_geometry.h"
#include "geo3d/space_lines.h"
#include "geometry/envelope.h"
#include "geometry/geometry_accessors.h"
#include "geometry/window_commands.h"
#include "integration/linearity.h"
#include "normal/commands.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

gen normal_form(const gen& g, const eval_context* ctx) { return cmd_non_recursive_normal(g, ctx); }

// The resultant vanishes where p and q have a common root in t, so it is the relation left between
// the other variables once t is eliminated.
gen resultant_in(const gen& p, const gen& q, const gen& t, const eval_context* ctx) {
  return cmd_resultant(gen_from_vecteur(vecteur{p, q, t}, VECT_SEQUENCE), ctx);
}

// The parametrisation record [E, t, a, b, ...] of a curve node, or null
// when the node has none.
const vecteur* curve_record(const gen& curve) {
  // The pointer leads into the curve's own data and is valid only while the curve lives. A
  // non-null record has at least two entries, so E and t can be read without a further check.
  const gen& a = curve.symb().argument;
  if (a.type != _VECT || a.vect().empty()) return nullptr;
  const gen& record = a.vect()[0];
  if (record.type != _VECT || record.vect().size() < 2) return nullptr;
  return &record.vect();
}

// The argument must be t itself: sin(2 t) does not match.
bool is_function_of(const gen& g, const function_ref& f, const gen& t) {
  return gen_is_symbolic_of(g, f) && gen_equal(g.symb().argument, t);
}

// The kernels in t of a curve expression are t and the pair (first,
// second) of functions of t: sin and cos, or sinh and cosh, in either
// order.
bool is_function_pair(const gen& a, const gen& b, const function_ref& first, const function_ref& second,
                      const gen& t) {
  return (is_function_of(a, first, t) && is_function_of(b, second, t)) ||
         (is_function_of(a, second, t) && is_function_of(b, first, t));
}

// The equation of a plane curve [E(t), t, ...].
gen plane_curve_equation(const gen& H, gen E, const gen& t, const gen& x, const gen& y, const eval_context* ctx) {
  gen rational, tmin, tmax;
  // The bounds are required by the signature but not used here, since an equation ignores the
  // range. On failure E stays as the record gave it.
  if (rational_parametrization(H, rational, t, 1.0, tmin, tmax, false, ctx)) E = rational;
  gen X = gen_re(E, ctx), Y = gen_im(E, ctx);
  subst_as_real(X, t, ctx);
  subst_as_real(Y, t, ctx);
  // A single kernel means that t occurs only rationally, which the resultant below requires.
  if (lvar_containing(gen_from_vecteur(vecteur{X, Y}), t).size() > 1) {
    // Not rational in t: t is isolated from X(t) = x.
    const vecteur solutions = solve_equations(gen_sub(X, x), t, 0, ctx);
    if (solutions.empty()) raise_bad_argument_value_msg("Can't isolate");
    // Putting the first solution t(x) into Y gives an explicit y = f(x).
    return symb_equal(y, subst(Y, t, solutions.front(), false, ctx));
  }
  // The result is a bare expression, to be read as equal to zero. For X = t and Y = t^2,
  // eliminating t from t - x and t^2 - y leaves x^2 - y, up to sign.
  return resultant_in(gen_sub(X, x), gen_sub(Y, y), t, ctx);
}

// The equation of the line through A and B (also of a segment, half-line
// or vector).
gen line_equation(const gen& A, const gen& B, const vecteur& X, const eval_context* ctx) {
  const gen d = gen_sub(B, A);
  if (d.type == _VECT) {
    if (d.vect().size() != 3 || A.type != _VECT || A.vect().size() != 3) raise_bad_argument_value(nullptr);
    const vecteur& D = d.vect();
    const vecteur& P = A.vect();
    // For a vertical direction m below would be the zero vector and define no plane, so the line
    // is given by its constant x and y.
    if (gen_is_zero(D[0]) && gen_is_zero(D[1]))
      return gen_from_vecteur(vecteur{symb_equal(X[0], P[0]), symb_equal(X[1], P[1])}, VECT_SEQUENCE);
    // m is horizontal and normal to the line, w normal to both: the line is
    // where the planes normal to m and to w through A meet.
    const vecteur m{D[1], gen_neg(D[0]), gen(0)};
    // With D = (1, 2, 3), m is (2, -1, 0) and w is (3, 6, -5); both have a zero dot product with
    // D.
    const vecteur w = vecteur_cross_product(D, m);
    const vecteur o = vecteur_sub(X, P);
    return gen_from_vecteur(vecteur{symb_equal(normal_form(vecteur_dot(m, o), ctx), gen(0)),
                                    symb_equal(normal_form(vecteur_dot(w, o), ctx), gen(0))},
                            VECT_SEQUENCE);
  }
  // The plane line is held as a x + b y = c with (a, b) = (dy, -dx). Through (0, 1) and (2, 5)
  // this gives a = 4, b = -2, reduced to 2 and -1; then c = -1, slope 2 and intercept 1, so y = 2
  // x + 1.
  gen a = gen_im(d, ctx), b = gen_neg(gen_re(d, ctx));
  const gen g = gen_gcd(a, b);
  // The gcd is zero when A and B coincide, and dividing by it must then be avoided.
  if (!gen_is_zero(g)) {
    a = normal_form(gen_div(a, g), ctx);
    b = normal_form(gen_div(b, g), ctx);
  }
  const gen c = normal_form(gen_add(gen_mul(gen_re(A, ctx), a), gen_mul(gen_im(A, ctx), b)), ctx);
  // b = 0 is a vertical line, which has no slope form.
  if (gen_is_zero(b)) return symb_equal(gen_mul(a, X[0]), c);
  const gen slope = normal_form(gen_neg(gen_div(a, b)), ctx), intercept = normal_form(gen_div(c, b), ctx);
  return symb_equal(X[1], gen_add(gen_mul(slope, X[0]), intercept));
}

}  // namespace

// Writes object as an expression in the caller's t. With keep_range set, tmin and tmax are left as
// passed in. A true result does not promise a rational expression: a curve with unmatched kernels
// keeps its own functions of t, so plane_curve_equation checks again.
bool rational_parametrization(const gen& object, gen& expr, const gen& t, double range, gen& tmin, gen& tmax,
                              bool keep_range, const eval_context* ctx) {
  if (t.type != _IDNT) return false;
  const gen G = pnt_geometry(object);
  const gen lo(-range), hi(range);
  if (gen_is_symbolic_of(G, fn_circle)) {
    gen centre, radius;
    if (!circle_center_radius(G, centre, radius, false, ctx)) return false;
    const gen it = gen_mul(imaginary_unit, t);
    // For real t the quotient has modulus 1, so the point stays on the circle. t = 0 gives centre
    // + radius, t = 1 a quarter turn further, and centre - radius is only approached as t grows
    // without bound.
    expr = gen_add(centre, gen_div(gen_mul(radius, gen_add(gen(1), it)), gen_sub(gen(1), it)));
    if (!keep_range) {
      tmin = lo;
      tmax = hi;
    }
    return true;
  }
  if (gen_is_symbolic_of(G, fn_curve)) {
    const vecteur* record = curve_record(G);
    if (!record || record->size() < 4) return false;
    expr = subst((*record)[0], (*record)[1], t, false, ctx);
    if (!keep_range) {
      tmin = (*record)[2];
      tmax = (*record)[3];
    }
    vecteur kernels;
    lvar_depending_on_recursive_append(expr, t, kernels);
    // Only t plus exactly two functions of it can be the sin/cos or sinh/cosh pair handled below.
    if (kernels.size() != 3) return true;
    // The two kernels other than t itself.
    vecteur pair;
    bool has_t = false;
    for (const gen& k : kernels) {
      if (gen_equal(k, t))
        has_t = true;
      else
        pair.push_back(k);
    }
    if (!has_t || pair.size() != 2) return true;
    const gen t2 = gen_mul(t, t);
    const gen sin_t = symb_sin(t), cos_t = symb_cos(t);
    bool replaced = false;
    if (is_function_pair(pair[0], pair[1], fn_sin, fn_cos, t)) {
      // The new t is the tangent of half the old parameter: t = 1 gives sin = 1 and cos = 0, the
      // values at pi/2.
      expr = subst_vecteur(expr, vecteur{sin_t, cos_t},
                           vecteur{gen_div(gen_mul(gen(2), t), gen_add(gen(1), t2)),
                                   gen_div(gen_sub(gen(1), t2), gen_add(gen(1), t2))},
                           false, ctx);
      replaced = true;
    } else if (is_function_pair(pair[0], pair[1], fn_sinh, fn_cosh, t)) {
      // Here the new t stands for the exponential of the old parameter.
      const gen inverse = gen_div(gen(1), t);
      expr = subst_vecteur(expr, vecteur{symb_sinh(t), symb_cosh(t)},
                           vecteur{gen_div(gen_sub(t, inverse), gen(2)), gen_div(gen_add(t, inverse), gen(2))},
                           false, ctx);
      replaced = true;
    }
    // The record's bounds belong to the old parameter and mean nothing for the new t, so they are
    // replaced.
    if (replaced && !keep_range) {
      tmin = lo;
      tmax = hi;
    }
    return true;
  }
  if (G.type == _VECT && G.vect().size() == 2) {
    const gen& A = G.vect()[0];
    const gen& B = G.vect()[1];
    // t = 0 is A and t = 1 is B, so 0 to 1 covers a segment; a half-line extends only the upper
    // bound and a line both.
    expr = gen_add(A, gen_mul(t, gen_sub(B, A)));
    if (!keep_range) {
      tmin = gen(0);
      tmax = gen(1);
      if (G.subtype == VECT_LINE) {
        tmin = lo;
        tmax = hi;
      } else if (G.subtype == VECT_HALFLINE) {
        tmax = hi;
      }
    }
    return true;
  }
  return true;
}

gen object_equation(const gen& G, const gen& x, const gen& y, const gen& z, const eval_context* ctx) {
  // A bare list is taken as a collection of objects, one equation each. Two points are read as a
  // line only when they come wrapped in a graphic object, whose geometry is taken out below.
  if (G.type == _VECT) {
    vecteur equations;
    for (const gen& element : G.vect()) equations.push_back(object_equation(element, x, y, z, ctx));
    return gen_from_vecteur(std::move(equations));
  }
  const vecteur X{x, y, z};
  const gen H = pnt_geometry(G);
  if (gen_is_symbolic_of(H, fn_hyperplan)) {
    vecteur normal, point;
    hyperplan_parts(H, normal, point);
    return symb_equal(normal_form(vecteur_dot(normal, vecteur_sub(X, point)), ctx), gen(0));
  }
  if (gen_is_symbolic_of(H, fn_hypersphere)) return symb_equal(sphere_equation(H, X), gen(0));
  if (gen_is_symbolic_of(H, fn_hypersurface)) return symb_equal(hypersurface_equation(H, X, ctx), gen(0));
  if (gen_is_symbolic_of(H, fn_circle)) {
    gen centre, radius;
    if (!circle_center_radius(H, centre, radius, false, ctx)) raise_bad_argument_value(nullptr);
    radius = normal_form(radius, ctx);
    const gen dx = gen_sub(x, gen_re(centre, ctx)), dy = gen_sub(y, gen_im(centre, ctx));
    // The radius may be a complex vector, so its squared length is radius times conjugate: 3 + 4 i
    // gives 25.
    return symb_equal(gen_add(gen_pow(dx, gen(2), ctx), gen_pow(dy, gen(2), ctx)),
                      normal_form(gen_mul(radius, gen_conj(radius, ctx)), ctx));
  }
  if (gen_is_symbolic_of(H, fn_curve)) {
    const vecteur* record = curve_record(H);
    if (!record) raise_bad_argument_value(nullptr);
    const gen& E = (*record)[0];
    const gen& t = (*record)[1];
    if (t.type != _IDNT) raise_bad_argument_value_msg("Wrong parameter type " + gen_print(t, ctx));
    if (E.type != _VECT) return plane_curve_equation(H, E, t, x, y, ctx);
    const vecteur& P = E.vect();
    if (P.size() != 3 || lvar_containing(E, t).size() > 1) raise_bad_argument_value(nullptr);
    // A space curve needs two equations: t is eliminated once between x and z and once between y
    // and z. This requires coordinates rational in t, hence the check above.
    return gen_from_vecteur(vecteur{resultant_in(gen_sub(P[0], x), gen_sub(P[2], z), t, ctx),
                                    resultant_in(gen_sub(P[1], y), gen_sub(P[2], z), t, ctx)});
  }
  if (H.type == _VECT && H.vect().size() == 2) return line_equation(H.vect()[0], H.vect()[1], X, ctx);
  return H;
}

gen cmd_equation(const gen& args, const eval_context* ctx) {
  // A second argument that is a list names the coordinates; with other than three names z is
  // replaced by 0.
  if (args.type == _VECT && args.vect().size() == 2 && args.vect()[1].type == _VECT) {
    const vecteur& names = args.vect()[1].vect();
    if (names.size() < 2) raise_bad_argument_value(nullptr);
    return object_equation(args.vect()[0], names[0], names[1], names.size() == 3 ? names[2] : gen(0), ctx);
  }
  purge_check_x(ctx);
  purge_check_y(ctx);
  purge_check_z(ctx);
  return object_equation(args, letter_gen('x'), letter_gen('y'), letter_gen('z'), ctx);
}

// Also registers the envelope and axis-switching commands, so a caller needs no separate call for
// them.
ZARN_STARTUP_CODE void register_equation_commands() {
  static const unary_function_eval equation_object(cmd_equation, "equation");
  function_ref_register(&equation_object, 0, 1);
  register_envelope_commands();
  register_switch_axes_commands();
}

}  // namespace zarn
