// The integrate command: argument shapes, indefinite and definite
// integrals, splitting at the jumps of floor terms and at the conditions of
// piecewise integrands; and integration by parts step by step (ibpdv).
#include "integration/integrate_command.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <stdexcept>
#include <ostream>
#include <vector>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/parts.h"
#include "calculus/contains.h"
#include "calculus/derive.h"
#include "calculus/limit.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "lists/list_commands.h"
#include "elementary/commands.h"
#include "elementary/logic_commands.h"
#include "elementary/parts_commands.h"
#include "elementary/rounding_commands.h"
#include "integration/commands.h"
#include "integration/definite_abs_sign.h"
#include "integration/definite_residues.h"
#include "integration/integrate_core.h"
#include "integration/linearity.h"
#include "integration/primitives.h"
#include "integration/residue.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/sturm.h"
#include "normal/variable_lists.h"
#include "poly/poly_sqff.h"
#include "values/construct.h"
#include "prog/commands.h"
#include "prog/conditional.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

gen ic_seq(const vecteur& v) { return gen_from_vecteur(v, VECT_SEQUENCE); }

// Sets the quoted flag of an identifier for one scope, restored on every
// exit.
class quoted_guard {
 public:
  explicit quoted_guard(const gen& x) : rec_(x.idnt()), saved_(rec_.quoted) { rec_.quoted = 1; }
  ~quoted_guard() { rec_.quoted = saved_; }
  quoted_guard(const quoted_guard&) = delete;
  quoted_guard& operator=(const quoted_guard&) = delete;

 private:
  identifier_record& rec_;
  char saved_;
};

bool is_relation(const gen& g, const function_ref& f) { return gen_is_symbolic_of(g, f) && is_pair(g.symb().argument); }
const gen& lhs(const gen& g) { return g.symb().argument.vect()[0]; }
const gen& rhs(const gen& g) { return g.symb().argument.vect()[1]; }

bool is_equation_node(const gen& g) { return is_relation(g, fn_equal) || is_relation(g, fn_same); }

// ceil(u) rewritten as -floor(-u) everywhere in e.
gen rewrite_ceil_as_floor(const gen& e, const eval_context* ctx) {
  const vecteur nodes = gen_collect_nodes_of_op(e, fn_ceil);
  if (nodes.empty()) return e;
  vecteur values;
  for (const gen& node : nodes) values.push_back(gen_neg(gen_symbolic(fn_floor, gen_neg(node.symb().argument))));
  return subst_vecteur(e, nodes, values, false, ctx);
}

// A bound the splitting can walk to: a finite real number or constant.
bool is_finite_real_bound(const gen& g, const eval_context* ctx) {
  if (gen_is_inf(g) || gen_has_inf_or_undef(g)) return false;
  const gen v = gen_evalf(g, 1, ctx);
  return v.type == _SMALLINT_ || v.type == _BIGINT || v.type == _DOUBLE_ || v.type == _LONGFLOAT ||
         v.type == _FRAC;
}

gen integrate_piece(const gen& f, const gen& x, const gen& a, const gen& b, const eval_context* ctx) {
  return cmd_integrate(ic_seq(vecteur{f, x, a, b}), ctx);
}

// The jumps of floor(s x + c) between a and b: one integral per piece, the
// floor replaced by its value there.
gen floor_split(const gen& f, const gen& node, const gen& x, const gen& a, const gen& b, const eval_context* ctx) {
  gen s, c;
  if (!gen_is_linear_in(node.symb().argument, x, s, c, ctx))
    raise_bad_argument_value_msg("Floor definite integration: can only handle linear < or > condition");
  const gen at_a = gen_add(gen_mul(s, a), c);
  gen N = cmd_floor(at_a, ctx);
  gen D, x1;
  int k;
  if (gen_is_positive(s, ctx)) {
    D = gen_inv(s, ctx);
    k = 1;
    x1 = gen_div(gen_sub(gen_add(N, gen(1)), c), s);
  } else {
    D = gen_neg(gen_inv(s, ctx));
    k = -1;
    if (gen_equal(cmd_ratnormal(gen_sub(at_a, N)), gen(0))) N = gen_sub(N, gen(1));
    x1 = gen_div(gen_sub(N, c), s);
  }
  gen xa = a, total(0);
  while (gen_is_greater_equal(b, x1, ctx)) {
    check_user_interruption();
    total = gen_add(total, integrate_piece(subst(f, node, N, false, ctx), x, xa, x1, ctx));
    xa = x1;
    x1 = gen_add(x1, D);
    N = gen_add(N, gen(k));
  }
  return gen_add(total, integrate_piece(subst(f, node, N, false, ctx), x, xa, b, ctx));
}

[[noreturn]] void unsupported() {
  raise_bad_argument_value_msg("Piecewise definite integration: can only handle linear < or > condition");
}

// A piecewise integrand integrated over the parts of [a, b] where each
// linear condition holds.
gen piecewise_split(const gen& f, const gen& P, const gen& x, gen a, gen b, const eval_context* ctx) {
  if (!gen_is_symbolic_of(P, fn_piecewise) || P.symb().argument.type != _VECT ||
      P.symb().argument.vect().size() < 2)
    raise_bad_argument_value(ctx);
  const vecteur& args = P.symb().argument.vect();
  std::ostream& log = eval_context_log_stream(ctx);
  gen d(0);
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    const gen& C = args[i];
    const gen& V = args[i + 1];
    if (is_equation_node(C)) {
      log << "Assuming false condition " << gen_print(C, ctx) << '\n';
      continue;
    }
    if (is_relation(C, fn_unequal)) {
      log << "Assuming true condition " << gen_print(C, ctx) << '\n';
      return gen_add(d, integrate_piece(subst(f, P, V, false, ctx), x, a, b, ctx));
    }
    gen B;
    bool strict = false;
    if (is_relation(C, fn_greater) || is_relation(C, fn_greater_equal)) {
      B = gen_sub(lhs(C), rhs(C));
      strict = is_relation(C, fn_greater);
    } else if (is_relation(C, fn_less) || is_relation(C, fn_less_equal)) {
      B = gen_sub(rhs(C), lhs(C));
      strict = is_relation(C, fn_less);
    } else {
      unsupported();
    }
    gen s, c;
    if (!gen_is_linear_in(B, x, s, c, ctx)) unsupported();
    if (gen_is_zero(cmd_ratnormal(s))) {
      // A condition free of x holds on the whole interval or nowhere.
      const bool holds = strict ? gen_is_strictly_positive_checked(c, ctx) : gen_is_positive_checked(c, ctx);
      if (holds) return gen_add(d, integrate_piece(subst(f, P, V, false, ctx), x, a, b, ctx));
      continue;
    }
    const gen G = gen_div(gen_neg(c), s);
    const bool increasing = gen_is_greater_equal_checked(s, gen(0), ctx);
    if ((increasing && gen_is_greater_equal_checked(a, G, ctx)) ||
        (!increasing && gen_is_greater_equal_checked(G, b, ctx)))
      return gen_add(d, integrate_piece(subst(f, P, V, false, ctx), x, a, b, ctx));
    if ((increasing && gen_is_greater_equal_checked(G, b, ctx)) ||
        (!increasing && gen_is_greater_equal_checked(a, G, ctx)))
      continue;
    if (increasing) {
      d = gen_add(d, integrate_piece(subst(f, P, V, false, ctx), x, G, b, ctx));
      b = G;
    } else {
      d = gen_add(d, integrate_piece(subst(f, P, V, false, ctx), x, a, G, ctx));
      a = G;
    }
  }
  if (args.size() % 2 == 1) d = gen_add(d, integrate_piece(subst(f, P, args.back(), false, ctx), x, a, b, ctx));
  return d;
}

// A rational integrand with a pole strictly inside (a, b): its integral
// diverges there, whatever the antiderivative's values at the bounds say
// (ln|x| from -1 to 1 would give 0, -1/x would give -2 for 1/x^2). The
// bounds may be infinite: 1/x^2 over the whole line is no 0 either.
bool has_interior_pole(const gen& f, const gen& x, const gen& a, const gen& b, const eval_context* ctx) {
  const auto walkable = [ctx](const gen& g) {
    return gen_is_plus_infinity(g) || gen_is_minus_infinity(g) || is_finite_real_bound(g, ctx);
  };
  if (!walkable(a) || !walkable(b)) return false;
  // Rational in x: no kernel but x itself, radicals included.
  vecteur kernels{x};
  lvar_depending_on_recursive_append(f, x, kernels);
  if (kernels.size() != 1) return false;
  vecteur l{gen_from_vecteur(vecteur{x})};
  algvar_collect(f, l);
  gen num, den;
  gen_split_num_den(sym2r_gen(f, l, ctx), num, den);
  if (den.type != _POLYNOME) return false;
  // Sturm counts distinct roots of a square-free polynomial: one factor of
  // the square-free decomposition at a time.
  for (const polynome_mult& factor : polynome_squarefree_factors(den.poly())) {
    const gen D = r2e_gen(gen_from_polynome(factor.fact), l, ctx);
    bool undecided = false;
    int count = sturmab_count_impl(D, x, a, b, &undecided, ctx);
    if (undecided) continue;
    // The count is of the roots in (a, b]; a root at b is an endpoint,
    // which the one-sided limits handle.
    if (count > 0 && gen_is_zero(cmd_ratnormal(subst(D, x, b, false, ctx)))) --count;
    if (count > 0) return true;
  }
  return false;
}

bool is_rational_value(const gen& g) { return g.type == _SMALLINT_ || g.type == _BIGINT || g.type == _FRAC; }

// A summand c * rest of a definite value with a rational c that is not an
// integer, written with its numerator in front and its denominator after
// (pi/2, sqrt(3)*pi/3), as a constant multiple prints; any other summand
// as it stands.
gen rational_coefficient_last(const gen& t) {
  if (t.type != _SYMB) return t;
  gen c, rest;
  split_rational_coefficient(t, c, rest);
  if (c.type != _FRAC || gen_is_one(rest)) return t;
  return rational_multiple(c, rest);
}

// A definite value as it is given: the summands that differ only by a
// rational coefficient merged (the limits at the two bounds often give the
// same term twice: sqrt(pi)/2 + sqrt(pi)/2 for the Gaussian over the whole
// line), every rational coefficient after its summand.
gen definite_value_form(const gen& D) {
  const gen merged = sum_merge_rational_multiples(D);
  if (!gen_is_symbolic_of(merged, fn_plus) || merged.symb().argument.type != _VECT)
    return rational_coefficient_last(merged);
  gen sum(0);
  for (const gen& t : merged.symb().argument.vect()) sum = gen_add(sum, rational_coefficient_last(t));
  return sum;
}


// The value of floor(u) as x tends to c from the side direction (0: both
// sides, which must agree): floor of the limit L of u, one less when L is
// an integer that u reaches from below. False when that cannot be decided
// (an infinite or symbolic L, an undecided side).
bool floor_value_at(const gen& u, const gen& x, const gen& c, int direction, gen& value, const eval_context* ctx) {
  const gen L = gen_limit(u, x, c, direction, ctx);
  if (gen_has_inf_or_undef(L) || gen_contains(L, x)) return false;
  gen N;
  if (is_rational_value(L)) {
    N = cmd_floor(L, ctx);
  } else {
    // An exact constant: its floor from a value that is not too near an
    // integer, or the integer it is seen to equal exactly.
    const gen approx = gen_evalf(L, 1, ctx);
    if (approx.type != _DOUBLE_ || !(std::fabs(approx.dbl) < 1e12)) return false;
    const double nearest = std::round(approx.dbl);
    if (std::fabs(approx.dbl - nearest) > 1e-6 * std::max(1.0, std::fabs(nearest))) {
      N = gen(static_cast<long long>(std::floor(approx.dbl)));
    } else {
      N = gen(static_cast<long long>(nearest));
      if (!gen_is_zero(cmd_ratnormal(gen_sub(L, N)))) return false;
    }
  }
  if (!gen_is_integer(N)) return false;
  if (!gen_is_zero(cmd_ratnormal(gen_sub(L, N)))) {
    value = N;
    return true;
  }
  // u tends to the integer L: the side from which it comes decides.
  const auto side_of = [&](int d) {
    const gen s = gen_limit(gen_symbolic(fn_sign, gen_sub(u, L)), x, c, d, ctx);
    return gen_is_one(s) ? 1 : gen_is_minus_one(s) ? -1 : gen_is_zero(s) ? 0 : 2;
  };
  int side;
  if (direction != 0) {
    side = side_of(direction);
  } else {
    side = side_of(1);
    if (side != side_of(-1)) return false;
  }
  if (side == 2) return false;
  value = side < 0 ? gen_sub(N, gen(1)) : N;
  return true;
}

// The sums inside e (at any depth) that are zero, left unreduced.
void collect_vanishing_sums(const gen& e, vecteur& zeros) {
  if (e.type == _VECT) {
    for (const gen& g : e.vect()) collect_vanishing_sums(g, zeros);
    return;
  }
  if (e.type != _SYMB) return;
  if (e.symb().operation == fn_plus && gen_is_zero(cmd_ratnormal(e))) {
    if (vecteur_position(zeros, e) == 0) zeros.push_back(e);
    return;
  }
  collect_vanishing_sums(e.symb().argument, zeros);
}

vecteur vanishing_sums(const gen& e) {
  vecteur zeros;
  collect_vanishing_sums(e, zeros);
  return zeros;
}

}  // namespace

gen antiderivative_limit(const gen& F, const gen& x, const gen& c, int direction, const eval_context* ctx) {
  // The continuity terms floor(...) of an antiderivative have no series:
  // they are replaced by their value on the side of c taken.
  vecteur nodes, values;
  for (const gen& node : gen_collect_nodes_of_op(F, fn_floor)) {
    if (!gen_contains(node, x) || vecteur_position(nodes, node) > 0) continue;
    gen value;
    if (!floor_value_at(node.symb().argument, x, c, direction, value, ctx)) continue;
    nodes.push_back(node);
    values.push_back(value);
  }
  const gen G = nodes.empty() ? F : subst_vecteur(F, nodes, values, false, ctx);
  const gen L = gen_limit(G, x, c, direction, ctx);
  // A limit taken by substitution at a symbolic point may keep a sum that
  // is zero but not reduced (ln(abs(a-a)) for ln|x-a| at x = a): the value
  // is infinite in fact, and a jump of such a term between both sides of
  // the point would cancel to 0 as two equal expressions. Those sums are
  // replaced by 0 and the value evaluated again.
  const vecteur zeros = vanishing_sums(L);
  if (zeros.empty()) return L;
  return gen_eval(subst_vecteur(L, zeros, vecteur(zeros.size(), gen(0)), false, ctx), eval_context_eval_level(ctx), ctx);
}

void range_args_normalise(vecteur& v, int& n, const eval_context* ctx) {
  if (n < 2) raise_bad_argument_value(ctx);
  if (n != 2 || !is_equation_node(v[1])) return;
  const gen range = rhs(v[1]);
  v[1] = lhs(v[1]);
  if (!gen_is_symbolic_of(range, fn_interval) || !is_pair(range.symb().argument)) raise_bad_argument_type(ctx);
  v.push_back(range.symb().argument.vect()[0]);
  v.push_back(range.symb().argument.vect()[1]);
  n = 4;
}

gen antiderivative_bounds_diff(const gen& F, const gen& x, const gen& a, const gen& b, const eval_context* ctx) {
  if (x.type != _IDNT) raise_bad_argument_type(ctx);
  if (gen_is_greater_equal(b, a, ctx))
    return gen_sub(antiderivative_limit(F, x, b, -1, ctx), antiderivative_limit(F, x, a, 1, ctx));
  if (gen_is_greater_equal(a, b, ctx))
    return gen_sub(antiderivative_limit(F, x, b, 1, ctx), antiderivative_limit(F, x, a, -1, ctx));
  return gen_sub(antiderivative_limit(F, x, b, 0, ctx), antiderivative_limit(F, x, a, 0, ctx));
}

namespace {

// The definite integral by residues, a shortcut beside the antiderivative:
// when one of its normal forms fails on the integrand (two different
// square roots, say), it does not apply and the antiderivative answers.
bool residues_apply(const gen& f, const gen& x, const gen& a, const gen& b, gen& result, const eval_context* ctx) {
  try {
    return definite_integral_by_residues(f, x, a, b, result, ctx);
  } catch (const std::runtime_error& error) {
    if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
    return false;
  }
}

// Whether g holds the imaginary unit: in a complex number, also one inside
// a fraction (i/2).
bool holds_imaginary(const gen& g) {
  switch (g.type) {
    case _COMPLEX: return true;
    case _FRAC: return holds_imaginary(g.frac().num) || holds_imaginary(g.frac().den);
    case _VECT:
      for (const gen& e : g.vect())
        if (holds_imaginary(e)) return true;
      return false;
    case _SYMB: return holds_imaginary(g.symb().argument);
    default: return false;
  }
}

// The real and imaginary parts of an integrand with complex constants, x
// being real, when both come out free of re, im, sign and abs: each is
// then a real function of x, whose antiderivative the logarithms of
// moduli serve (ln(abs(x - 2*i)) alone lost the arctangent of the
// argument). False for a real integrand or a split by cases.
bool complex_integrand_parts(const gen& f, gen& re, gen& im, const eval_context* ctx) {
  if (!holds_imaginary(f)) return false;
  re = cmd_non_recursive_normal(cmd_re(f, ctx), ctx);
  im = cmd_non_recursive_normal(cmd_im(f, ctx), ctx);
  if (gen_is_zero(im)) return false;
  const std::vector<function_ref> by_cases{fn_re, fn_im, fn_sign, fn_abs};
  return gen_collect_nodes_of_ops(re, by_cases).empty() && gen_collect_nodes_of_ops(im, by_cases).empty();
}

// The singular points of e that the solver finds; none when it cannot.
vecteur singular_points_found(const gen& e, const gen& x, const eval_context* ctx) {
  try {
    // The solver reports a part it cannot solve as a message among the
    // points (the real and imaginary parts of abs(asin(x^2)) are not
    // rational in x): no point.
    vecteur points;
    for (const gen& p : singular_points_distinct(e, x, ctx))
      if (p.type != _STRING) points.push_back(p);
    return points;
  } catch (const std::runtime_error& error) {
    if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
    return vecteur();
  }
}

// The poles of every tan(s*x + c) of f or F (s real, c free of x) in
// (low, high), added to points: the solver gives a periodic equation its
// principal solution only (pi/2 for tan(x)), and an antiderivative in
// tan(x) such as atan(tan(x)/sqrt(2)) jumps at each pole. False when the
// bounds are no real numbers or the poles too many to visit.
bool add_tangent_poles(const gen& f, const gen& F, const gen& x, const gen& low, const gen& high, vecteur& points,
                       const eval_context* ctx) {
  vecteur nodes = gen_collect_nodes_of_op(f, fn_tan);
  for (const gen& k : gen_collect_nodes_of_op(F, fn_tan)) nodes.push_back(k);
  if (nodes.empty()) return true;
  const gen lo = gen_evalf_double(low, 1, ctx), hi = gen_evalf_double(high, 1, ctx);
  if (lo.type != _DOUBLE_ || hi.type != _DOUBLE_ || !std::isfinite(lo.dbl) || !std::isfinite(hi.dbl)) return true;
  vecteur seen;
  for (const gen& k : nodes) {
    if (!gen_contains(k, x) || vecteur_position(seen, k) > 0) continue;
    seen.push_back(k);
    gen s, c;
    if (!gen_is_linear_in(k.symb().argument, x, s, c, ctx)) continue;
    const gen sd = gen_evalf_double(s, 1, ctx), cd = gen_evalf_double(c, 1, ctx);
    if (sd.type != _DOUBLE_ || cd.type != _DOUBLE_ || sd.dbl == 0) continue;
    // s*x + c = pi/2 + j*pi: x = (pi/2 + j*pi - c)/s.
    const double u1 = sd.dbl * lo.dbl + cd.dbl, u2 = sd.dbl * hi.dbl + cd.dbl;
    const double jlo = std::ceil((std::min(u1, u2) - M_PI / 2) / M_PI) - 1;
    const double jhi = std::floor((std::max(u1, u2) - M_PI / 2) / M_PI) + 1;
    if (jhi - jlo > 1000) return false;
    for (double j = jlo; j <= jhi; ++j) {
      const gen p = cmd_ratnormal(gen_div(
          gen_sub(gen_add(gen_div(symbol_pi, gen(2)), gen_mul(gen(static_cast<long long>(j)), symbol_pi)), c), s));
      bool known = false;
      for (const gen& q : points) known = known || gen_is_zero(cmd_ratnormal(gen_sub(p, q)));
      if (!known) points.push_back(p);
    }
  }
  return true;
}

// The jumps of the antiderivative F of f inside (a, b): the sum of F(p-) -
// F(p+) over the real points p strictly between the bounds where f or F is
// singular, so that F(b) - F(a) plus that sum is the integral. False when
// F is infinite or undefined at such a point (the integral diverges there,
// or its value cannot be had from F). Points the solver cannot find are
// not visited.
bool interior_jumps(const gen& f, const gen& F, const gen& x, const gen& a, const gen& b, gen& jumps,
                    const eval_context* ctx) {
  jumps = gen(0);
  // The points of the integrand and of the antiderivative: the solver may
  // find the ones of either alone (abs in F, say).
  vecteur points = singular_points_found(f, x, ctx);
  for (const gen& p : singular_points_found(F, x, ctx)) {
    bool seen = false;
    for (const gen& q : points) seen = seen || gen_equal(p, q);
    if (!seen) points.push_back(p);
  }
  const bool increasing = gen_is_greater_equal(b, a, ctx);
  const gen& low = increasing ? a : b;
  const gen& high = increasing ? b : a;
  if (!add_tangent_poles(f, F, x, low, high, points, ctx)) return false;
  for (const gen& p : points) {
    if (gen_has_inf_or_undef(p) || gen_contains(p, x)) continue;
    if (!gen_is_zero(cmd_ratnormal(gen_im(p, ctx)))) continue;
    if (!gen_is_greater(p, low, ctx) || !gen_is_greater(high, p, ctx)) continue;
    const gen below = antiderivative_limit(F, x, p, -1, ctx);
    const gen above = antiderivative_limit(F, x, p, 1, ctx);
    if (gen_has_inf_or_undef(below) || gen_has_inf_or_undef(above)) return false;
    const gen jump = gen_sub(below, above);
    jumps = gen_add(jumps, increasing ? jump : gen_neg(jump));
  }
  return true;
}

// The value of e at x = p as a complex double; false when it has none (not
// finite, not a number, or an error on the way).
bool complex_value_at(const gen& e, const gen& x, double p, std::complex<double>& out, const eval_context* ctx) {
  try {
    const gen v = gen_evalf_double(gen_evalf(subst(e, x, gen(p), false, ctx), 1, ctx), 1, ctx);
    if (v.type != _SMALLINT_ && v.type != _DOUBLE_ && v.type != _COMPLEX) return false;
    out = gen_to_complex_double(v);
    return std::isfinite(out.real()) && std::isfinite(out.imag());
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return false;
  }
}

// Whether the antiderivative F fails to be one of f somewhere in (a, b)
// where f is not real. The formulas hold for the real values of f; where
// it leaves the reals, F may take another branch than the principal root
// of the integrand (asin(x) beyond 1 has the derivative i/sqrt(x^2-1),
// whereas 1/sqrt(1-x^2) is -i/sqrt(x^2-1) there). F is differentiated
// numerically at evenly spaced points of the interval where f has a
// non-real value. False between bounds that are no finite real numbers.
bool antiderivative_fails_where_complex(const gen& f, const gen& F, const gen& x, const gen& a, const gen& b,
                                        const eval_context* ctx) {
  if (!is_finite_real_bound(a, ctx) || !is_finite_real_bound(b, ctx)) return false;
  const gen ad = gen_evalf_double(gen_evalf(a, 1, ctx), 1, ctx), bd = gen_evalf_double(gen_evalf(b, 1, ctx), 1, ctx);
  if (ad.type != _DOUBLE_ && ad.type != _SMALLINT_) return false;
  if (bd.type != _DOUBLE_ && bd.type != _SMALLINT_) return false;
  const double lo = gen_to_complex_double(ad).real(), hi = gen_to_complex_double(bd).real();
  if (!(lo != hi)) return false;
  constexpr int samples = 24;
  const double width = hi - lo, h = 1e-6 * std::abs(width);
  for (int k = 0; k < samples; ++k) {
    // Points off any simple fraction of the interval, where singular points
    // tend to lie.
    const double p = lo + width * (k + 0.4142135623730951) / samples;
    std::complex<double> fv, up, down;
    if (!complex_value_at(f, x, p, fv, ctx) || std::abs(fv.imag()) <= 1e-9 * std::abs(fv)) continue;
    if (!complex_value_at(F, x, p + h, up, ctx) || !complex_value_at(F, x, p - h, down, ctx)) continue;
    const std::complex<double> derivative = (up - down) / (2 * h);
    if (std::abs(derivative - fv) > 1e-4 * (1 + std::abs(fv))) return true;
  }
  return false;
}

}  // namespace

gen cmd_integrate(const gen& args, const eval_context* ctx) {
  const formal_real_radicals_scope formal_roots;
  vecteur v = gen_to_vecteur(args);
  if (v.size() == 1) v.push_back(default_variable);
  int n = static_cast<int>(v.size());
  range_args_normalise(v, n, ctx);
  if (n == 3) raise_too_few_arguments("integrate", ctx);
  if (n > 4) raise_too_many_arguments("integrate", ctx);
  if (v[1].type != _IDNT) {
    const gen t = gen_from_identifier(identifier_from_string(" t"));
    const gen variable = v[1];
    v[0] = subst_quoted(v[0], variable, t, ctx);
    v[1] = t;
    return subst_quoted(cmd_integrate(ic_seq(v), ctx), t, variable, ctx);
  }
  const gen x = v[1];
  gen given_a, given_b;  // the bounds as evaluated, for an unevaluated result
  {
    // The integrand is evaluated with x standing for itself, whatever value
    // it may have; so are the bounds, which may name other variables.
    quoted_guard quoted(x);
    const int level = eval_context_eval_level(ctx);
    v[0] = gen_eval(v[0], level, ctx);
    if (n == 4) {
      v[2] = gen_eval(v[2], level, ctx);
      v[3] = gen_eval(v[3], level, ctx);
      given_a = v[2];
      given_b = v[3];
      const gen lower = integration_bound(v[2], true, v[3]);
      v[3] = integration_bound(v[3], false, v[2]);
      v[2] = lower;
    }
  }
  if (eval_context_approx_mode(ctx) && n == 4) return cmd_romberg(gen_from_vecteur(v), ctx);
  if (n == 4) {
    const gen& a = v[2];
    const gen& b = v[3];
    gen re_part, im_part;
    if (!holds_imaginary(a) && !holds_imaginary(b) && complex_integrand_parts(v[0], re_part, im_part, ctx)) {
      const gen R = cmd_integrate(ic_seq(vecteur{re_part, x, a, b}), ctx);
      const gen I = cmd_integrate(ic_seq(vecteur{im_part, x, a, b}), ctx);
      return definite_value_form(gen_add(R, gen_mul(imaginary_unit, I)));
    }
    v[0] = rewrite_ceil_as_floor(v[0], ctx);
    const vecteur floors = nodes_depending_on(v[0], fn_floor, x);
    // A floor term is split only between finite real bounds: walking to an
    // infinite or symbolic bound would never end. Without the split the
    // antiderivative jumps inside the interval, so its values at the bounds
    // say nothing: the integral stays unevaluated.
    if (!floors.empty()) {
      if (is_finite_real_bound(a, ctx) && is_finite_real_bound(b, ctx))
        return definite_value_form(floor_split(v[0], floors.front(), x, a, b, ctx));
      return symb_integrate(vecteur{v[0], x, given_a, given_b});
    }
    if (!gen_collect_nodes_of_op(v[0], fn_when).empty()) v[0] = rewrite_when_as_piecewise(v[0], ctx);
    const vecteur pieces = nodes_depending_on(v[0], fn_piecewise, x);
    if (!pieces.empty()) return definite_value_form(piecewise_split(v[0], pieces.front(), x, a, b, ctx));
    gen by_pieces;
    switch (definite_abs_sign_split(v[0], x, a, b, by_pieces, ctx)) {
      case abs_sign_split_outcome::done:
        return definite_value_form(by_pieces);
      case abs_sign_split_outcome::unevaluated:
        return symb_integrate(vecteur{v[0], x, given_a, given_b});
      case abs_sign_split_outcome::not_applicable:
        break;
    }
    gen by_residues;
    if (residues_apply(v[0], x, a, b, by_residues, ctx)) return definite_value_form(by_residues);
  }
  gen r(0);
  // The summands collected again: constant factors that the linearity
  // split pulled out meet the ones the methods put in.
  const gen F = merge_numeric_factors(cmd_regrouper(integrate_with_remainder(v[0], x, r, ctx), ctx));
  if (n == 2) return gen_is_zero(r) ? F : gen_add(F, symb_integrate(vecteur{r, x}));
  const gen unevaluated = symb_integrate(vecteur{v[0], x, given_a, given_b});
  if (has_interior_pole(v[0], x, v[2], v[3], ctx)) return unevaluated;
  if (antiderivative_fails_where_complex(v[0], F, x, v[2], v[3], ctx)) return unevaluated;
  // A floor term (the continuity correction of a periodic antiderivative)
  // has no value at an infinite bound.
  if ((gen_is_inf(v[2]) || gen_is_inf(v[3])) && !nodes_depending_on(F, fn_floor, x).empty()) return unevaluated;
  gen jumps;
  if (!interior_jumps(v[0], F, x, v[2], v[3], jumps, ctx)) return unevaluated;
  const gen D = definite_value_form(gen_add(antiderivative_bounds_diff(F, x, v[2], v[3], ctx), jumps));
  if (gen_is_zero(r)) return D;
  if (gen_is_inf(D)) return unevaluated;
  return gen_add(D, symb_integrate(vecteur{r, x, given_a, given_b}));
}

gen cmd_ibpdv(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) return gen_symbolic(fn_ibpdv, args);
  const vecteur& v = args.vect();
  gen x = default_variable, bounds;
  if (v.size() >= 3) {
    x = v[2];
    if (is_equation_node(v[2])) {
      bounds = v[2];
      x = lhs(v[2]);
    }
  }
  if (v.size() >= 5) bounds = gen_symbolic2(fn_equal, x, gen_symbolic2(fn_interval, v[3], v[4]));
  gen a, b;
  bool bounded = false;
  if (is_equation_node(bounds) && gen_is_symbolic_of(rhs(bounds), fn_interval) &&
      is_pair(rhs(bounds).symb().argument)) {
    bounded = true;
    a = rhs(bounds).symb().argument.vect()[0];
    b = rhs(bounds).symb().argument.vect()[1];
  }
  const gen& w = v[1];
  gen A(0), I = v[0];
  if (v[0].type == _VECT) {
    if (v[0].vect().size() != 2) raise_bad_argument_value(ctx);
    A = v[0].vect()[0];
    I = v[0].vect()[1];
  }
  const gen dw = derive_wrt(w, x, ctx);
  if (gen_is_zero(dw)) {
    gen J = integrate_wrt(I, x, ctx);
    if (bounded) J = antiderivative_bounds_diff(J, x, a, b, ctx);
    return gen_add(J, A);
  }
  const gen u = cmd_non_recursive_normal(gen_div(I, dw), ctx);
  gen part = gen_mul(w, u);
  if (bounded) part = antiderivative_bounds_diff(part, x, a, b, ctx);
  A = gen_add(A, part);
  const gen rest = cmd_non_recursive_normal(gen_neg(gen_mul(w, derive_wrt(u, x, ctx))), ctx);
  return gen_from_vecteur(vecteur{A, rest});
}

}  // namespace zarn
