// Limits, bounded_function and their command objects.
#include "calculus/limit.h"
#include "platform/startup_code.h"
#include "calculus/limit_branch_cuts.h"
#include "calculus/limit_internal.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

#include "arith/arith.h"
#include "arith/compare.h"
#include "calculus/contains.h"
#include "calculus/derive.h"
#include "calculus/exp_rewrite.h"
#include "calculus/hyp_rewrite.h"
#include "calculus/mrv.h"
#include "calculus/rewrite.h"
#include "calculus/series.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "calculus/trig_rewrite.h"
#include "aliases/library_utilities.h"
#include "elementary/commands.h"
#include "elementary/exp_command.h"
#include "elementary/parts_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "export/latex.h"
#include "normal/commands.h"
#include "normal/normal.h"
#include "prog/conditional.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "elementary/rounding_commands.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

function_ref fn_limit, fn_series;

namespace {

// The function of k is at position b >= 1 of the registered asymptotic
// rewrites; 0 when it has none.
int limit_rewrite_position(const gen& k) {
  if (k.type != _SYMB) return 0;
  for (std::size_t b = 0; b < asymptotic_rewrite_functions.size(); ++b)
    if (*asymptotic_rewrite_functions[b] == k.symb().operation) return static_cast<int>(b) + 1;
  return 0;
}

bool has_discontinuous_function(const gen& h) {
  return !gen_collect_nodes_of_ops(h, std::vector<function_ref>{fn_sign, fn_floor, fn_ceil, fn_round}).empty();
}

// The value at x = a of each node of h, from the leaves up, each value
// normalised before the node above sees it: at a = pi the exponent of
// (x/pi)^(1/(x-pi)) is 1/(pi-pi), which unnormalised let 1^(...) be 1.
// finite is cleared when a node inside h has no finite value there (the
// substitution then says nothing of the limit).
gen value_by_nodes(const gen& h, const gen& x, const gen& a, bool& finite, const eval_context* ctx) {
  if (!finite || !gen_contains(h, x)) return h;
  if (identifier_is(h, x)) return a;
  gen value;
  if (h.type == _VECT) {
    vecteur v;
    for (const gen& g : h.vect()) v.push_back(value_by_nodes(g, x, a, finite, ctx));
    return gen_from_vecteur(std::move(v), h.subtype);
  }
  if (h.type != _SYMB) return subst_quoted(h, x, a, ctx);
  const gen arg = value_by_nodes(h.symb().argument, x, a, finite, ctx);
  if (!finite) return symbol_undef;
  value = cmd_ratnormal(gen_eval(gen_symbolic(h.symb().operation, arg), eval_context_eval_level(ctx), ctx));
  if (gen_has_inf_or_undef(value)) finite = false;
  return value;
}

// Walks h from the leaves up with x = a, each node evaluated on the values
// of its argument, and stops at the first node whose value stops(node,
// its argument's value, its value) accepts: then true. Otherwise value is
// h at x = a and the answer is false.
template <class Stop>
bool node_value_stops(const gen& h, const gen& x, const gen& a, gen& value, const eval_context* ctx,
                      const Stop& stops) {
  value = h;
  if (!gen_contains(h, x)) return false;
  if (identifier_is(h, x)) {
    value = a;
    return false;
  }
  if (h.type == _VECT) {
    vecteur v;
    for (const gen& g : h.vect()) {
      gen e;
      if (node_value_stops(g, x, a, e, ctx, stops)) return true;
      v.push_back(e);
    }
    value = gen_from_vecteur(std::move(v), h.subtype);
    return false;
  }
  if (h.type != _SYMB) {
    value = subst_quoted(h, x, a, ctx);
    return false;
  }
  gen arg;
  if (node_value_stops(h.symb().argument, x, a, arg, ctx, stops)) return true;
  value = gen_eval(gen_symbolic(h.symb().operation, arg), eval_context_eval_level(ctx), ctx);
  return stops(h, arg, value);
}

// Whether a node of h takes the unsigned infinity at x = a. An even power
// of that infinity evaluates to +infinity, which then says nothing of the
// direction: x^(2/3), kept as (x^(1/3))^2, is infinity^2 at -infinity,
// yet of no real sign there.
bool meets_unsigned_infinity(const gen& h, const gen& x, const gen& a, gen& value, const eval_context* ctx) {
  return node_value_stops(h, x, a, value, ctx,
                          [](const gen&, const gen&, const gen& v) { return gen_is_infinity_symbol(v); });
}

// Whether a node of h whose argument has a finite value at x = a takes a
// signed infinity there. Such a value is a convention of the function at
// its pole, no limit: the two sides of a pole may tend to opposite
// infinities. Only the logarithm's -infinity at 0 holds from every side
// (as a real part).
bool meets_signed_pole(const gen& h, const gen& x, const gen& a, gen& value, const eval_context* ctx) {
  return node_value_stops(h, x, a, value, ctx, [](const gen& node, const gen& arg, const gen& v) {
    if (!gen_is_plus_infinity(v) && !gen_is_minus_infinity(v)) return false;
    return node.symb().operation != fn_ln && !gen_has_inf_or_undef(arg);
  });
}

// The value of h at x = a by substitution, evaluated (undef where it has
// none, as for 0/0, or where a node inside h has none); the unsigned
// infinity of a pole of h itself.
gen direct_substitution(const gen& h, const gen& x, const gen& a, const eval_context* ctx) {
  const gen normal = cmd_ratnormal(h);
  const gen s = subst_quoted(normal, x, a, ctx);
  const gen plain = cmd_non_recursive_normal(gen_eval(s, eval_context_eval_level(ctx), ctx), ctx);
  if (gen_is_undef(plain)) return plain;
  if (gen_is_plus_infinity(plain) || gen_is_minus_infinity(plain)) {
    gen value;
    if (gen_is_inf(a) && meets_unsigned_infinity(normal, x, a, value, ctx)) return symbol_undef;
    // A pole whose sign the substitution does not tell: the series and
    // mrv methods find it on each side.
    if (meets_signed_pole(h, x, a, value, ctx)) return symbol_infinity;
  }
  // At an infinity the inner nodes are infinite by nature (cosh(x) in
  // 1/cosh(x)): the evaluated substitution alone decides there.
  if (h.type == _SYMB && !gen_is_inf(a)) {
    bool finite = true;
    const gen arg = value_by_nodes(h.symb().argument, x, a, finite, ctx);
    if (!finite) return symbol_undef;
    // The top node may be a pole (1/(x-pi)): its value is then infinite.
    const gen top = cmd_ratnormal(gen_eval(gen_symbolic(h.symb().operation, arg), eval_context_eval_level(ctx), ctx));
    if (gen_is_undef(top)) return top;
    // ln(x-pi) at pi: the plain substitution kept ln(pi-pi).
    if (gen_has_inf_or_undef(top) && !gen_has_inf_or_undef(plain)) return top;
  }
  return plain;
}

// Coefficients whose sines and cosines of a series value oscillate: the
// series argument diverges, so each such sine or cosine takes every value
// of [-1, 1] again and again. The bounds below hold for those values; a
// part that is no oscillation must have a numeric value.

// The modulus of a numeric constant, when it has one.
bool constant_modulus(const gen& c, double& m, const eval_context* ctx) {
  if (has_oscillating_trig(c)) return false;
  gen v;
  try {
    v = gen_evalf_double(c, 1, ctx);
  } catch (const std::runtime_error&) {
    return false;
  }
  if (v.type == _DOUBLE_) m = std::abs(v.dbl);
  else if (v.type == _SMALLINT_) m = std::abs(static_cast<double>(v.val));
  else if (v.type == _COMPLEX && v.pair()[0].type == _DOUBLE_ && v.pair()[1].type == _DOUBLE_)
    m = std::hypot(v.pair()[0].dbl, v.pair()[1].dbl);
  else
    return false;
  return std::isfinite(m);
}

// The real value of a numeric constant, when it has one.
bool constant_real(const gen& c, double& r, const eval_context* ctx) {
  if (has_oscillating_trig(c) || gen_contains_complex(c)) return false;
  double m;
  if (!constant_modulus(c, m, ctx)) return false;
  const gen v = gen_evalf_double(c, 1, ctx);
  r = v.type == _DOUBLE_ ? v.dbl : v.type == _SMALLINT_ ? v.val : NAN;
  return std::isfinite(r);
}

bool is_oscillating_sin_or_cos(const gen& t) {
  return (gen_is_symbolic_of(t, fn_sin) || gen_is_symbolic_of(t, fn_cos)) && t.symb().argument.type == _SPOL1;
}

const vecteur& node_arguments(const gen& arg, vecteur& one) {
  if (arg.type == _VECT) return arg.vect();
  one = vecteur{arg};
  return one;
}

bool oscillation_lower_bound(const gen& t, double& lower, const eval_context* ctx);

// An upper bound of |c|.
bool oscillation_upper_bound(const gen& c, double& upper, const eval_context* ctx) {
  if (!has_oscillating_trig(c)) return constant_modulus(c, upper, ctx);
  if (c.type != _SYMB) return false;
  const function_ref& f = c.symb().operation;
  const gen& arg = c.symb().argument;
  if (is_oscillating_sin_or_cos(c)) {
    upper = 1;
    return true;
  }
  if (f == fn_plus || f == fn_times) {
    vecteur one;
    double total = f == fn_plus ? 0 : 1;
    for (const gen& g : node_arguments(arg, one)) {
      double b;
      if (!oscillation_upper_bound(g, b, ctx)) return false;
      total = f == fn_plus ? total + b : total * b;
    }
    upper = total;
    return true;
  }
  if (f == fn_minus) return oscillation_upper_bound(arg, upper, ctx);
  if (f == fn_inv) {
    double lower;
    if (!oscillation_lower_bound(arg, lower, ctx) || !(lower > 0)) return false;
    upper = 1 / lower;
    return true;
  }
  if (f == fn_pow && is_pair(arg) && arg.vect()[1].type == _SMALLINT_) {
    const int n = arg.vect()[1].val;
    double b;
    if (n > 0) {
      if (!oscillation_upper_bound(arg.vect()[0], b, ctx)) return false;
    } else {
      if (!oscillation_lower_bound(arg.vect()[0], b, ctx) || !(b > 0)) return false;
      b = 1 / b;
    }
    upper = std::pow(b, std::abs(n));
    return std::isfinite(upper);
  }
  if (f == fn_exp) {
    double b;
    if (!oscillation_upper_bound(arg, b, ctx)) return false;
    upper = std::exp(b);
    return std::isfinite(upper);
  }
  if ((f == fn_atan || f == fn_tanh) && !gen_contains_complex(arg)) {
    upper = f == fn_atan ? M_PI / 2 : 1;
    return true;
  }
  return false;
}

// A lower bound of |t|: its constant part against an upper bound of the
// rest, and products factor by factor.
bool oscillation_lower_bound(const gen& t, double& lower, const eval_context* ctx) {
  if (!has_oscillating_trig(t)) return constant_modulus(t, lower, ctx);
  if (t.type != _SYMB) return false;
  const function_ref& f = t.symb().operation;
  const gen& arg = t.symb().argument;
  vecteur one;
  if (f == fn_plus) {
    gen constant(0);
    double rest = 0;
    for (const gen& g : node_arguments(arg, one)) {
      if (!has_oscillating_trig(g)) {
        constant = gen_add(constant, g);
        continue;
      }
      double b;
      if (!oscillation_upper_bound(g, b, ctx)) return false;
      rest += b;
    }
    double m;
    if (!constant_modulus(constant, m, ctx)) return false;
    lower = m - rest;
    return true;
  }
  if (f == fn_times) {
    double total = 1;
    for (const gen& g : node_arguments(arg, one)) {
      double b;
      if (!oscillation_lower_bound(g, b, ctx)) return false;
      total *= b;
    }
    lower = total;
    return true;
  }
  if (f == fn_minus) return oscillation_lower_bound(arg, lower, ctx);
  if (f == fn_inv) {
    double b;
    if (!oscillation_upper_bound(arg, b, ctx) || !(b > 0)) return false;
    lower = 1 / b;
    return true;
  }
  if (f == fn_exp) {
    double b;
    if (!oscillation_upper_bound(arg, b, ctx)) return false;
    lower = std::exp(-b);
    return true;
  }
  return false;
}

// Whether the real oscillating t takes the value 0 again and again: a
// constant multiple of one sine or cosine, or C + A sin(S) (cos(S)) with
// |A| >= |C|, or a product with such a factor. zero_of is then the sine
// or cosine whose values make t zero.
bool oscillation_reaches_zero(const gen& t, gen& zero_of, const eval_context* ctx) {
  if (is_oscillating_sin_or_cos(t)) {
    zero_of = t;
    return true;
  }
  if (t.type != _SYMB) return false;
  const function_ref& f = t.symb().operation;
  vecteur one;
  const vecteur& args = node_arguments(t.symb().argument, one);
  if (f == fn_minus) return oscillation_reaches_zero(t.symb().argument, zero_of, ctx);
  if (f == fn_times) {
    for (const gen& g : args) {
      if (has_oscillating_trig(g) && oscillation_reaches_zero(g, zero_of, ctx)) return true;
    }
    return false;
  }
  if (f == fn_plus) {
    gen constant(0), trig;
    double amplitude = 0;
    for (const gen& g : args) {
      if (!has_oscillating_trig(g)) {
        constant = gen_add(constant, g);
        continue;
      }
      // A*sin(S) with A a real constant: one such term only.
      if (!gen_equal(trig, gen())) return false;
      gen factor(1);
      if (is_oscillating_sin_or_cos(g)) {
        trig = g;
      } else if (gen_is_symbolic_of(g, fn_times) && g.symb().argument.type == _VECT) {
        for (const gen& h : g.symb().argument.vect()) {
          if (is_oscillating_sin_or_cos(h) && gen_equal(trig, gen()))
            trig = h;
          else if (!has_oscillating_trig(h))
            factor = gen_mul(factor, h);
          else
            return false;
        }
        if (gen_equal(trig, gen())) return false;
      } else {
        return false;
      }
      if (!constant_real(factor, amplitude, ctx)) return false;
    }
    double c;
    if (gen_equal(trig, gen()) || !constant_real(constant, c, ctx)) return false;
    if (std::abs(amplitude) < std::abs(c)) return false;
    zero_of = trig;
    return true;
  }
  return false;
}

// The factors of a product with their integer exponents (negative for a
// denominator).
void product_factors(const gen& c, std::vector<std::pair<gen, int>>& out, int power = 1) {
  if (gen_is_symbolic_of(c, fn_times)) {
    vecteur one;
    for (const gen& g : node_arguments(c.symb().argument, one)) product_factors(g, out, power);
    return;
  }
  if (gen_is_symbolic_of(c, fn_inv)) return product_factors(c.symb().argument, out, -power);
  if (gen_is_symbolic_of(c, fn_minus)) return product_factors(c.symb().argument, out, power);
  if (gen_is_symbolic_of(c, fn_pow) && is_pair(c.symb().argument) && c.symb().argument.vect()[1].type == _SMALLINT_)
    return product_factors(c.symb().argument.vect()[0], out, power * c.symb().argument.vect()[1].val);
  out.emplace_back(c, power);
}

// Whether the oscillating c is unbounded: a factor of its denominator
// comes to zero again and again where the rest of it does not (the
// cosine beside the sine of the same argument, as in tan, is 1 or -1
// there).
bool oscillation_unbounded(const gen& c, const eval_context* ctx) {
  std::vector<std::pair<gen, int>> factors;
  product_factors(c, factors);
  for (std::size_t j = 0; j < factors.size(); ++j) {
    gen zero_of;
    if (factors[j].second >= 0 || !oscillation_reaches_zero(factors[j].first, zero_of, ctx)) continue;
    bool others_nonzero = true;
    for (std::size_t i = 0; i < factors.size() && others_nonzero; ++i) {
      if (i == j) continue;
      const gen& g = factors[i].first;
      double b;
      if (factors[i].second < 0) {
        others_nonzero = oscillation_upper_bound(g, b, ctx);
        continue;
      }
      if (oscillation_lower_bound(g, b, ctx) && b > 0) continue;
      // sin(S) beside cos(S) or the other way round: never zero together.
      const bool complementary = is_oscillating_sin_or_cos(g) && gen_equal(g.symb().argument, zero_of.symb().argument) &&
                                 !(g.symb().operation == zero_of.symb().operation) && factors[j].first.type == _SYMB &&
                                 is_oscillating_sin_or_cos(factors[j].first);
      others_nonzero = complementary;
    }
    if (others_nonzero) return true;
  }
  return false;
}

// c, whose sines and cosines of a series argument oscillate, stays
// bounded: built from them and constants (of any value) by sums,
// products, positive integer powers and exp, or an atan or tanh of
// anything; a quotient by a part bounded away from zero too. 1/sin(x) or
// sin(x)^-2 is not.
bool bounded_in_oscillations(const gen& c, const eval_context* ctx) {
  if (!has_oscillating_trig(c)) return true;
  if (c.type != _SYMB) return true;
  const function_ref& f = c.symb().operation;
  const gen& arg = c.symb().argument;
  if (f == fn_sin || f == fn_cos || f == fn_atan || f == fn_tanh) return true;
  if (f == fn_exp || f == fn_minus) return bounded_in_oscillations(arg, ctx);
  if (f == fn_plus || f == fn_times) {
    vecteur one;
    for (const gen& g : node_arguments(arg, one))
      if (!bounded_in_oscillations(g, ctx)) return false;
    return true;
  }
  double lower;
  if (f == fn_inv) return oscillation_lower_bound(arg, lower, ctx) && lower > 0;
  if (f == fn_pow && is_pair(arg) && arg.vect()[1].type == _SMALLINT_) {
    const int n = arg.vect()[1].val;
    if (n > 0) return bounded_in_oscillations(arg.vect()[0], ctx);
    return oscillation_lower_bound(arg.vect()[0], lower, ctx) && lower > 0;
  }
  return false;
}

// The limit of an oscillating leading coefficient: a new bounded function
// where it is bounded, otherwise none (undef, as for x*sin(x)).
gen oscillating_limit(const gen& c, const eval_context* ctx) {
  return bounded_in_oscillations(c, ctx) ? new_bounded_function(ctx) : symbol_undef;
}

// The limit of c*w^k, w -> 0+, k > 0 (vanishing) or k < 0 (growing), with
// an oscillating coefficient c. A bounded c vanishes with w^k; an
// unbounded one has no limit. Growing: a c bounded away from zero, of a
// known real sign, gives that infinity (the unsigned one when the sign
// is not known or alternates, as with an odd power on both sides), one
// that comes to zero again and again has no limit.
// Whether the modulus of the oscillating c is a positive constant (that of
// cos(S) + i*sin(S) is 1): each sine and cosine of a series value S
// becomes that of a real name t, and the simplified re(c)^2 + im(c)^2
// must be free of the names.
bool constant_positive_modulus(const gen& c, const eval_context* ctx) {
  vecteur trig, replaced, arguments, names;
  for (const gen& t : gen_collect_nodes_of_ops(c, std::vector<function_ref>{fn_sin, fn_cos})) {
    if (!is_oscillating_sin_or_cos(t)) return false;
    int k = vecteur_position(arguments, t.symb().argument);
    if (k == 0) {
      arguments.push_back(t.symb().argument);
      names.push_back(gen_from_identifier(identifier_from_string(" t" + std::to_string(arguments.size()))));
      k = static_cast<int>(arguments.size());
    }
    trig.push_back(t);
    replaced.push_back(gen_symbolic(t.symb().operation, names[static_cast<std::size_t>(k - 1)]));
  }
  if (trig.empty()) return false;
  const gen d = subst_vecteur(c, trig, replaced, false, ctx);
  const gen m = simplify_core(gen_add(gen_pow_int(cmd_re(d, ctx), 2), gen_pow_int(cmd_im(d, ctx), 2)), ctx);
  for (const gen& n : names)
    if (gen_contains(m, n)) return false;
  double r;
  return constant_real(m, r, ctx) && r > 0;
}

gen oscillating_power_limit(const gen& c, bool vanishing, bool signed_infinity, const eval_context* ctx) {
  if (vanishing) {
    if (bounded_in_oscillations(c, ctx)) return gen(0);
    if (oscillation_unbounded(c, ctx)) return symbol_undef;
    raise_limit_undecided("an oscillation of unknown bounds", ctx);
  }
  double lower;
  if (oscillation_lower_bound(c, lower, ctx) && lower > 0) {
    // Over the values the sines and cosines may take (a connected box,
    // on which the bounds hold) the real c is never zero, so it keeps one
    // sign: that at the sines and cosines all 0.
    if (signed_infinity && !gen_contains_complex(c)) {
      vecteur trig;
      for (const gen& t : gen_collect_nodes_of_ops(c, std::vector<function_ref>{fn_sin, fn_cos}))
        if (is_oscillating_sin_or_cos(t)) trig.push_back(t);
      const gen at_zero = subst_vecteur(c, trig, vecteur(trig.size(), gen(0)), false, ctx);
      double r;
      if (constant_real(at_zero, r, ctx) && r != 0) return r > 0 ? plus_infinity : minus_infinity;
    }
    return symbol_infinity;
  }
  gen zero_of;
  if (oscillation_reaches_zero(c, zero_of, ctx) || oscillation_unbounded(c, ctx)) return symbol_undef;
  // A complex c turning at a constant modulus (x^2*exp(i*x)): the modulus
  // grows without bound.
  if (constant_positive_modulus(c, ctx)) return symbol_infinity;
  raise_limit_undecided("an oscillation of unknown bounds", ctx);
}

// How a constant coefficient compares with zero: proven zero, nonzero
// (numerically), generic (holding parameters or the variable: taken as
// nonzero, as for every value with parameters), or zero to 30 digits and
// more without a proof (ln(6)-ln(2)-ln(3) before it is simplified): no
// limit method can tell the term's order then.
enum class coefficient_kind { zero, nonzero, generic, undecided };

coefficient_kind coefficient_zero_test(const gen& c, const gen& x, const eval_context* ctx) {
  if (gen_is_zero(c)) return coefficient_kind::zero;
  if (gen_contains(c, x) || gen_has_inf_or_undef(c) || has_oscillating_trig(c)) return coefficient_kind::generic;
  int re_sign, im_sign;
  try {
    re_sign = gen_numeric_sign_decision(cmd_re(c, ctx), ctx);
    im_sign = gen_numeric_sign_decision(cmd_im(c, ctx), ctx);
  } catch (const std::runtime_error& error) {
    if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
    return coefficient_kind::generic;
  }
  if (re_sign == 1 || re_sign == -1 || im_sign == 1 || im_sign == -1) return coefficient_kind::nonzero;
  if (re_sign != 0 || im_sign != 0) return coefficient_kind::generic;
  if (gen_is_zero(simplify_core(c, ctx))) return coefficient_kind::zero;
  return coefficient_kind::undecided;
}

// Drops the leading terms of negative exponent whose coefficient is
// proven zero (x^x - 4 at 2 gave exp(2*ln(2)) - 4 before the exponential
// was brought to 4): left in place, each would claim a pole.
void drop_vanishing_poles(series_vector& s, const gen& x, const eval_context* ctx) {
  while (!s.empty() && !series_term_is_remainder(s.front()) && gen_is_strictly_positive(gen_neg(s.front().exponent), ctx)) {
    const coefficient_kind kind = coefficient_zero_test(s.front().coeff, x, ctx);
    if (kind == coefficient_kind::nonzero || kind == coefficient_kind::generic) return;
    if (kind == coefficient_kind::undecided) raise_limit_undecided("a coefficient that may be zero", ctx);
    s.erase(s.begin());
  }
}

// The two-sided limit from the limits on each side: their common value,
// the unsigned infinity for two infinities, no limit (undef) otherwise.
gen limit_from_both_sides(const gen& right, const gen& left, const gen& x, const eval_context* ctx) {
  if (gen_is_inf(right) && gen_is_inf(left)) return gen_equal(right, left) ? right : symbol_infinity;
  if (gen_has_inf_or_undef(right) || gen_has_inf_or_undef(left) ||
      !gen_collect_nodes_of_op(right, fn_bounded_function).empty() ||
      !gen_collect_nodes_of_op(left, fn_bounded_function).empty())
    return symbol_undef;
  const gen difference = gen_sub(right, left);
  switch (coefficient_zero_test(difference, x, ctx)) {
    case coefficient_kind::zero: return right;
    case coefficient_kind::nonzero: return symbol_undef;
    // With parameters the sides differ for generic values of them, unless
    // simplification shows them equal.
    case coefficient_kind::generic: return gen_is_zero(simplify_core(difference, ctx)) ? right : symbol_undef;
    default: raise_limit_undecided("two sides that may differ", ctx);
  }
}

gen limit_by_series(const gen& q, const gen& x, const gen& a, const eval_context* ctx) {
  series_vector s{series_term(symbol_undef, gen(0))};
  for (double order = limit_start_order; !s.empty() && series_term_is_remainder(s.front()) && order < 64.0;
       order = order * 1.5 + 1) {
    series_of_expression(q, x, a, static_cast<int>(order), 0, s, ctx);
    drop_vanishing_poles(s, x, ctx);
    // Nothing but O(h^k) with k > 0 (exp(-1/x^2)/x^10, flat at 0): the
    // function tends to 0 whatever its first term.
    if (!s.empty() && series_term_is_remainder(s.front()) && gen_is_strictly_positive(s.front().exponent, ctx) &&
        !gen_is_plus_infinity(s.front().exponent))
      return gen(0);
  }
  if (!s.empty() && series_term_is_remainder(s.front())) raise_series_max_order(ctx);
  if (s.empty()) return gen(0);
  if (gen_is_greater_checked(s.front().exponent, gen(0), ctx)) {
    const gen& c = s.front().coeff;
    return has_oscillating_trig(c) ? oscillating_power_limit(c, true, false, ctx) : gen(0);
  }
  if (gen_is_greater_checked(gen_neg(s.front().exponent), gen(0), ctx)) {
    // c*h^-k with k even keeps the sign of c on both sides: -1/x^2 tends
    // to -infinity, so exp(-1/x^2) to 0. An odd k, or a sign not known,
    // leaves the unsigned infinity.
    const gen& k = s.front().exponent;
    const gen& c = s.front().coeff;
    if (has_oscillating_trig(c))
      return oscillating_power_limit(c, false, k.type == _SMALLINT_ && k.val % 2 == 0, ctx);
    if (k.type == _SMALLINT_ && k.val % 2 == 0 && !gen_contains(c, x) && !has_oscillating_trig(c)) {
      if (gen_is_strictly_positive(c, ctx)) return plus_infinity;
      if (gen_is_strictly_positive(gen_neg(c), ctx)) return minus_infinity;
    }
    return symbol_infinity;
  }
  if (!gen_is_zero(s.front().exponent)) raise_invalid_series_expansion("should not occur", ctx);
  const gen c = s.front().coeff;
  if (gen_contains(c, x)) raise_invalid_series_expansion("Try unidirectional series", ctx);
  if (has_oscillating_trig(c)) return oscillating_limit(c, ctx);
  return c;
}

// Whether e is a product of at least two factors, each exp(u) or 1/exp(u);
// the sum of the signed arguments goes to exponent.
bool product_of_exponentials(const gen& e, gen& exponent) {
  if (!gen_is_symbolic_of(e, fn_times) || e.symb().argument.type != _VECT) return false;
  const vecteur& factors = e.symb().argument.vect();
  if (factors.size() < 2) return false;
  gen sum(0);
  for (const gen& f : factors) {
    if (gen_is_symbolic_of(f, fn_exp)) {
      sum = gen_add(sum, f.symb().argument);
    } else if (gen_is_symbolic_of(f, fn_inv) && gen_is_symbolic_of(f.symb().argument, fn_exp)) {
      sum = gen_sub(sum, f.symb().argument.symb().argument);
    } else {
      return false;
    }
  }
  exponent = sum;
  return true;
}

// c with each sine and cosine of an argument diverging as x -> +infinity
// (its limit an infinity) marked as an oscillation: the argument becomes
// a series value of its own, equal for equal arguments.
gen mark_divergent_trig(const gen& c, const gen& x, bool& marked, const eval_context* ctx) {
  vecteur from, to;
  for (const gen& t : gen_collect_nodes_of_ops(c, std::vector<function_ref>{fn_sin, fn_cos})) {
    const gen& u = t.symb().argument;
    if (!gen_contains(u, x) || vecteur_position(from, t) > 0) continue;
    const gen l = limit_or_undef(u, x, plus_infinity, 1, ctx);
    if (!gen_is_plus_infinity(l) && !gen_is_minus_infinity(l)) continue;
    from.push_back(t);
    to.push_back(gen_symbolic(t.symb().operation, gen_from_spol1(series_vector{series_term(u, gen(-1))})));
  }
  marked = !from.empty();
  return marked ? subst_vecteur(c, from, to, true, ctx) : c;
}

// The limit of c*w^k with k > 0, where the coefficient c still holds x
// (in a slower class than w, which beats its growth). Sines and cosines
// of diverging arguments in a denominator (1/sin(x) beside exp(-x)) make
// poles ever further out, and then there is no limit; a denominator
// bounded away from zero leaves the limit 0.
gen vanishing_with_slower_coefficient(const gen& c, const gen& x, const eval_context* ctx) {
  const gen t = tan2sincos_rewrite(c, ctx);
  std::vector<std::pair<gen, int>> factors;
  product_factors(t, factors);
  bool doubtful = false;
  for (const auto& f : factors) {
    if (f.second >= 0 || !gen_contains(f.first, x) ||
        gen_collect_nodes_of_ops(f.first, std::vector<function_ref>{fn_sin, fn_cos}).empty())
      continue;
    // A denominator with a limit other than 0 (x + sin(x)) stays away
    // from zero.
    const gen l = limit_or_undef(f.first, x, plus_infinity, 1, ctx);
    if (gen_is_inf(l) || (!gen_has_inf_or_undef(l) && !gen_contains(l, x) &&
                          gen_collect_nodes_of_op(l, fn_bounded_function).empty() && !gen_is_zero(l)))
      continue;
    bool marked = false;
    const gen m = mark_divergent_trig(f.first, x, marked, ctx);
    double lower;
    if (marked && !gen_contains(m, x) && oscillation_lower_bound(m, lower, ctx) && lower > 0) continue;
    doubtful = true;
  }
  if (!doubtful) return gen(0);
  bool marked = false;
  const gen m = mark_divergent_trig(t, x, marked, ctx);
  if (marked && !gen_contains(m, x)) return oscillating_power_limit(m, true, false, ctx);
  raise_limit_undecided("an oscillation of unknown bounds", ctx);
}

gen limit_by_mrv(gen q, const gen& x, const gen& a, int d, const eval_context* ctx) {
  if (!gen_is_inf(a)) {
    const gen inv_x = gen_inv(x, ctx);
    q = subst(q, x, d < 0 ? gen_sub(a, inv_x) : gen_add(a, inv_x), false, ctx);
    // x - pi becomes pi - 1/x - pi, whose pi - pi the evaluation keeps:
    // the arguments are normalised so that the mrv method sees -1/x (it
    // took exp(1/(x-pi)) for a constant beside pi).
    if (!gen_is_integer(a) && a.type != _FRAC) q = normal_core(q, true, ctx);
  } else if (gen_is_minus_infinity(a)) {
    q = subst(q, x, gen_neg(x), false, ctx);
  }
  gen c(0), w(0), k(0);
  series_vector s;
  mrv_leading_term(q, x, c, w, k, s, limit_start_order, ctx);
  // A pole whose coefficient is zero in disguise: the next term of the
  // series leads, found at a higher order if need be.
  for (double order = limit_start_order; gen_is_strictly_positive(gen_neg(k), ctx) && !gen_is_undef(c);) {
    const coefficient_kind kind = coefficient_zero_test(c, x, ctx);
    if (kind == coefficient_kind::nonzero || kind == coefficient_kind::generic) break;
    if (kind == coefficient_kind::undecided || s.empty() || !gen_equal(s.front().coeff, c))
      raise_limit_undecided("a coefficient that may be zero", ctx);
    drop_vanishing_poles(s, x, ctx);
    if (!s.empty() && !series_term_is_remainder(s.front())) {
      c = s.front().coeff;
      k = s.front().exponent;
      continue;
    }
    order = order * 1.5 + 1;
    if (order >= 64.0) raise_limit_undecided("a coefficient that may be zero", ctx);
    s.clear();
    mrv_leading_term(q, x, c, w, k, s, static_cast<int>(order), ctx);
  }
  // A leading coefficient still unknown after the last order is no
  // answer: "no limit" (undef) would be wrong.
  if (gen_is_undef(c)) raise_series_max_order(ctx);
  if (gen_is_greater_checked(k, gen(0), ctx)) {
    if (gen_contains(c, x)) return vanishing_with_slower_coefficient(c, x, ctx);
    return has_oscillating_trig(c) ? oscillating_power_limit(c, true, false, ctx) : gen(0);
  }
  if (gen_is_zero(k)) {
    if (has_oscillating_trig(c)) return oscillating_limit(c, ctx);
    // A coefficient that still holds the variable (a node the expansions
    // took for a constant) is no limit.
    if (gen_contains(c, x)) raise_series_max_order(ctx);
    return c;
  }
  gen I = subst(c, x, plus_infinity, false, ctx);
  while (gen_is_undef(I) || gen_is_zero(I) || gen_is_infinity_symbol(I)) {
    if (!gen_contains(c, x)) {
      I = c;
      break;
    }
    series_vector again;
    mrv_leading_term(c, x, c, w, k, again, limit_start_order, ctx);
    if (gen_is_undef(c)) raise_series_max_order(ctx);
    I = subst(c, x, plus_infinity, false, ctx);
  }
  const bool oscillating = has_oscillating_trig(I);
  if (oscillating) return oscillating_power_limit(I, false, true, ctx);
  gen sign = symbol_undef;
  try {
    sign = gen_sign(I, ctx);
  } catch (const std::runtime_error&) {
    // The sine or cosine of a series value has no numeric value: its sign
    // is undecided, not an error.
    if (!oscillating) throw;
  }
  if (gen_is_one(sign)) return plus_infinity;
  if (gen_is_minus_one(sign)) return minus_infinity;
  return oscillating ? symbol_undef : symbol_infinity;
}

}  // namespace

void raise_limit_undecided(const std::string& what, const eval_context* ctx) {
  throw limit_undecided_error(error_prefix_current_command(ctx) + "Unable to decide the limit: " + what);
}

bool has_oscillating_trig(const gen& e) {
  for (const gen& node : gen_collect_nodes_of_ops(e, std::vector<function_ref>{fn_sin, fn_cos, fn_tan}))
    if (node.symb().argument.type == _SPOL1) return true;
  return false;
}

int limit_direction_from_gen(const gen& v, const eval_context* ctx) {
  if (gen_is_one(v)) return 1;
  if (gen_is_minus_one(v)) return -1;
  if (gen_is_zero(v)) return 0;
  raise_bad_argument_value(ctx);
}

gen ln_expand_node(const gen& f, const eval_context* ctx) {
  if (gen_is_symbolic_of(f, fn_exp)) return f.symb().argument;
  if (gen_is_symbolic_of(f, fn_times) && f.symb().argument.type == _VECT) {
    vecteur terms;
    for (const gen& g : f.symb().argument.vect()) terms.push_back(ln_expand_node(g, ctx));
    return gen_symbolic(fn_plus, gen_from_vecteur(std::move(terms)));
  }
  if (gen_is_symbolic_of(f, fn_inv)) return gen_neg(ln_expand_node(f.symb().argument, ctx));
  if (gen_is_symbolic_of(f, fn_pow) && is_pair(f.symb().argument))
    return gen_mul(f.symb().argument.vect()[1], ln_expand_node(f.symb().argument.vect()[0], ctx));
  return cmd_ln(f, ctx);
}

namespace {

gen limit_ln_expand_factored(const gen& g, const eval_context* ctx) {
  return ln_expand_node(cmd_factor(g, ctx), ctx);
}

}  // namespace

gen limit_ln_expand(const gen& e, const eval_context* ctx) {
  return rewrite_by_operator_table(e, std::vector<function_ref>{fn_ln}, std::vector<node_converter>{limit_ln_expand_factored},
                                   false, ctx);
}

// The sign (1 or -1) of u just beside the point a on the side direction,
// where u tends to 0; 0 when it is not found. At a finite point the first
// derivative of u whose limit there is not zero decides: u^(k) keeps its
// sign beside a, and so does u (x - a)^-k by the mean value theorem.
gen sign_near_zero(const gen& u, const gen& x, const gen& a, int direction, const eval_context* ctx) {
  constexpr int max_derivative_order = 8;
  if (gen_is_plus_infinity(a) || gen_is_minus_infinity(a)) {
    // Beside an infinity: the sign of the leading coefficient of u in the
    // mrv variable, which is positive.
    const gen q = gen_is_minus_infinity(a) ? subst(u, x, gen_neg(x), false, ctx) : u;
    gen c(0), w(0), k(0);
    series_vector s;
    try {
      mrv_leading_term(q, x, c, w, k, s, limit_start_order, ctx);
    } catch (const std::runtime_error& error) {
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
      return gen(0);
    }
    if (gen_is_undef(c) || gen_contains(c, x) || gen_has_inf_or_undef(c) || gen_is_zero(c)) return gen(0);
    const gen g = gen_sign(c, ctx);
    return gen_is_one(g) || gen_is_minus_one(g) ? g : gen(0);
  }
  if (direction == 0 || gen_is_inf(a)) return gen(0);
  gen d = u;
  for (int k = 1; k <= max_derivative_order; ++k) {
    d = derive_wrt(d, x, ctx);
    gen l;
    try {
      l = gen_limit(d, x, a, direction, ctx);
    } catch (const std::runtime_error& error) {
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
      return gen(0);
    }
    if (gen_is_zero(l)) continue;
    int sign;
    if (gen_is_plus_infinity(l))
      sign = 1;
    else if (gen_is_minus_infinity(l))
      sign = -1;
    else if (!gen_has_inf_or_undef(l) && !gen_contains(l, x)) {
      const gen g = gen_sign(l, ctx);
      if (!gen_is_one(g) && !gen_is_minus_one(g)) return gen(0);
      sign = gen_is_one(g) ? 1 : -1;
    } else {
      return gen(0);
    }
    if (direction < 0 && k % 2 == 1) sign = -sign;
    return gen(sign);
  }
  return gen(0);
}

// The limit of u, or undef when it cannot be had.
gen limit_or_undef(const gen& u, const gen& x, const gen& a, int direction, const eval_context* ctx) {
  try {
    return gen_limit(u, x, a, direction, ctx);
  } catch (const std::runtime_error& error) {
    if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
    return symbol_undef;
  }
}

namespace {

// floor(u) and ceil(u) are constant beside the point where u tends to a
// finite real limit L: floor(L) where L is no integer; at an integer L,
// floor(u) is L or L - 1 (ceil(u) L + 1 or L) as u - L is positive or
// negative there, on both sides alike for a two-sided limit. The series
// methods have no expansion for them ("Not expandable floor"). Nodes whose
// value beside the point is not found are left to those methods.
void resolve_integer_parts(const gen& p, const gen& x, const gen& a, int direction, vecteur& from, vecteur& to,
                           const eval_context* ctx) {
  for (const gen& node : gen_collect_nodes_of_ops(p, std::vector<function_ref>{fn_floor, fn_ceil})) {
    if (!gen_contains(node, x)) continue;
    const bool is_floor = node.symb().operation == fn_floor;
    const gen& u = node.symb().argument;
    const gen l = limit_or_undef(u, x, a, direction, ctx);
    if (gen_has_inf_or_undef(l) || gen_contains(l, x) || gen_contains_complex(l)) continue;
    // A real constant (pi, sqrt(2)); a limit holding parameters is left.
    const gen approx = gen_evalf_double(l, 1, ctx);
    if (approx.type != _DOUBLE_ || !std::isfinite(approx.dbl)) continue;
    gen value;
    bool have_value = false;
    if (!gen_is_integer(l)) {
      // floor(L) or ceil(L) = -floor(-L) of the exact constant L.
      if (!exact_floor(is_floor ? l : gen_neg(l), value, ctx)) continue;
      if (!is_floor) value = gen_neg(value);
      have_value = true;
    } else {
      const std::vector<int> sides = direction != 0 || gen_is_inf(a) ? std::vector<int>{direction} : std::vector<int>{1, -1};
      bool found = true;
      for (int side : sides) {
        const gen s = sign_near_zero(gen_sub(u, l), x, a, side, ctx);
        if (!gen_is_one(s) && !gen_is_minus_one(s)) {
          found = false;
          break;
        }
        const gen v = gen_is_one(s) ? (is_floor ? l : gen_add(l, gen(1))) : (is_floor ? gen_sub(l, gen(1)) : l);
        if (have_value && !gen_equal(value, v)) {
          found = false;
          break;
        }
        value = v;
        have_value = true;
      }
      if (!found) continue;
    }
    from.push_back(node);
    to.push_back(value);
  }
}

}  // namespace

// sign(u) is continuous wherever u is not zero: when u tends to a non-zero
// limit L (an infinity included) the node is sign(L), 1 or -1 where the
// sign of L is known. Left in
// place, the series and mrv methods would take sign(u) for a constant and
// hand it back in the limit. A limit of u that cannot be had leaves the
// node to those methods.
gen limit_resolve_signs(const gen& p, const gen& x, const gen& a, int direction, const eval_context* ctx) {
  vecteur from, to;
  for (const gen& node : gen_collect_nodes_of_op(p, fn_sign)) {
    if (!gen_contains(node, x)) continue;
    gen l;
    try {
      l = gen_limit(node.symb().argument, x, a, direction, ctx);
    } catch (const std::runtime_error& error) {
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
      continue;
    }
    gen s;
    if (gen_is_zero(l)) {
      s = sign_near_zero(node.symb().argument, x, a, direction, ctx);
      if (gen_is_zero(s)) continue;
    } else if (gen_is_plus_infinity(l))
      s = gen(1);
    else if (gen_is_minus_infinity(l))
      s = gen(-1);
    else if (!gen_has_inf_or_undef(l) && !gen_contains(l, x) && !gen_is_zero(l))
      s = gen_sign(l, ctx);
    // An undecided sign (a limit holding parameters) stays as the node
    // sign(L): the generic value, as for every limit with parameters.
    if (!gen_is_one(s) && !gen_is_minus_one(s) && !gen_is_symbolic_of(s, fn_sign)) continue;
    from.push_back(node);
    to.push_back(s);
  }
  resolve_integer_parts(p, x, a, direction, from, to, ctx);
  if (from.empty()) return p;
  return subst_vecteur(p, from, to, false, ctx);
}

namespace {

// Whether an exponential of q has an argument with an imaginary part (x
// real): exp(x*ln(-2/3)) or exp(x*ln(i/2)), whose modulus and turning the
// rewrite as exp(re)*(cos(im) + i*sin(im)) sets apart.
bool has_complex_exponential(const gen& q, const gen& x, const eval_context* ctx) {
  for (const gen& e : gen_collect_nodes_of_op(q, fn_exp)) {
    const gen& u = e.symb().argument;
    if (!gen_contains(u, x)) continue;
    // An imaginary part by cases (that of ln(x+1) holds sign(x+1)) is
    // no turning: the real x lies on one side of them.
    const gen im = cmd_non_recursive_normal(cmd_im(u, ctx), ctx);
    if (!gen_is_zero(im) && !has_discontinuous_function(im) && gen_collect_nodes_of_op(im, fn_abs).empty()) return true;
  }
  return false;
}

// The limit of exp(t). Where t tends to the unsigned infinity or has no
// limit (t = x*ln(-2/3): complex, its modulus growing) the real part of t
// decides, x being real: exp(t) tends to 0 when it tends to -infinity,
// grows without bound when it tends to +infinity, and turns round a circle
// when it has a finite limit while the imaginary part diverges.
gen exp_limit(const gen& t, const gen& x, const gen& a, int d, const eval_context* ctx) {
  const gen l = limit_core(t, x, a, d, ctx);
  if ((gen_is_infinity_symbol(l) || gen_is_undef(l)) && gen_contains_complex(t)) {
    const gen re = limit_or_undef(cmd_re(t, ctx), x, a, d, ctx);
    if (gen_is_minus_infinity(re)) return gen(0);
    if (gen_is_plus_infinity(re)) return symbol_infinity;
    if (!gen_has_inf_or_undef(re) && !gen_contains(re, x)) {
      const gen im = limit_or_undef(cmd_im(t, ctx), x, a, d, ctx);
      if (gen_is_plus_infinity(im) || gen_is_minus_infinity(im)) return new_bounded_function(ctx);
    }
  }
  return cmd_exp(l, ctx);
}

}  // namespace

gen limit_prepare(const gen& e, const gen& x, const gen& a, int direction, const eval_context* ctx) {
  gen p = factorial_to_gamma_rewrite(e, ctx);
  vecteur from, to;
  for (const gen& k : lvar_depending_on_recursive(p, x)) {
    const int b = limit_rewrite_position(k);
    if (b == 0) continue;
    const gen& arg = k.symb().argument;
    if (gen_is_inf(gen_limit(arg, x, a, direction, ctx))) {
      from.push_back(k);
      to.push_back(asymptotic_rewrite_forms[static_cast<std::size_t>(b - 1)](arg));
    }
  }
  if (!from.empty()) p = limit_ln_expand(subst_vecteur(p, from, to, false, ctx), ctx);
  return limit_resolve_signs(p, x, a, direction, ctx);
}

gen limit_core(const gen& e, const gen& x, const gen& a, int direction, const eval_context* ctx) {
  check_stack_depth();
  if (e.type == _VECT) {
    vecteur r;
    for (const gen& g : e.vect()) r.push_back(limit_core(g, x, a, direction, ctx));
    return gen_from_vecteur(std::move(r), e.subtype);
  }
  // The unsigned infinity as the point is the end of the real line towards
  // +infinity, as it is as a bound of an integral: one point and one
  // direction for every method (the direct substitution took tanh(x) to
  // tanh(infinity) where the expansions took it to 1).
  if (gen_is_infinity_symbol(a)) return limit_core(e, x, plus_infinity, 1, ctx);
  // An assumption on x must not bend the limit: compute it in a fresh
  // variable.
  if (x.type == _IDNT) {
    const gen about = cmd_about(x, ctx);
    if (!identifier_is(about, x)) {
      const gen fresh = gen_from_identifier(identifier_from_string(" " + gen_print(e, ctx)));
      return limit_core(subst_quoted(e, x, fresh, ctx), fresh, a, direction, ctx);
    }
  }
  gen h = rewrite_when_by_assumption(rewrite_piecewise_as_when(e, ctx), ctx);
  const int d = gen_is_minus_infinity(a) ? -1 : gen_is_plus_infinity(a) ? 1 : direction;
  // Functions whose argument comes to their branch cut: each side has its
  // own branch, and where the sides differ so may the limits.
  if (d != 0) {
    h = limit_beside_cuts(h, x, a, d, ctx);
  } else {
    const gen right = limit_beside_cuts(h, x, a, 1, ctx), left = limit_beside_cuts(h, x, a, -1, ctx);
    if (!gen_equal(right, h) || !gen_equal(left, h)) {
      if (!gen_equal(right, left))
        return limit_from_both_sides(limit_core(right, x, a, 1, ctx), limit_core(left, x, a, -1, ctx), x, ctx);
      h = right;
    }
  }
  if (!has_discontinuous_function(h)) {
    // A value that cannot be formed at the point (a sum that fails there)
    // leaves the limit to the other methods.
    gen u;
    try {
      u = direct_substitution(h, x, a, ctx);
    } catch (const limit_undecided_error&) {
      throw;
    } catch (const std::runtime_error& error) {
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
      u = symbol_undef;
    }
    if (!gen_is_undef(u) && !gen_is_infinity_symbol(u)) return u;
    // A pole: the unsigned infinity of the substitution is the two-sided
    // answer unless the function keeps one sign around the point (-1/x^2
    // tends to -infinity, so exp(-1/x^2) to 0).
    if (d == 0 && gen_is_infinity_symbol(u)) {
      gen signed_limit;
      try {
        signed_limit = limit_by_series(cmd_pow2exp(tan2sincos_rewrite(h, ctx), ctx), x, a, ctx);
      } catch (const std::runtime_error& error) {
        if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
        return u;
      }
      return gen_is_plus_infinity(signed_limit) || gen_is_minus_infinity(signed_limit) ? signed_limit : u;
    }
  } else if (d == 0 && !gen_is_inf(a)) {
    // sign, floor, ceil and round have no expansion across their jumps,
    // but each side has its own: one value on both sides is the limit
    // (x*sign(x) and x*floor(x) tend to 0 at 0), sides that differ have
    // none. Sides that cannot be had leave the two-sided methods to
    // answer.
    gen right, left;
    bool sides_found = true;
    try {
      right = limit_core(h, x, a, 1, ctx);
      left = limit_core(h, x, a, -1, ctx);
    } catch (const std::runtime_error& error) {
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
      sides_found = false;
    }
    if (sides_found) return limit_from_both_sides(right, left, x, ctx);
  }
  h = limit_prepare(h, x, a, d, ctx);
  require_radian_mode(ctx);
  if (gen_is_symbolic_of(h, fn_exp)) return exp_limit(h.symb().argument, x, a, d, ctx);
  if (gen_is_symbolic_of(h, fn_ln)) return cmd_ln(limit_core(h.symb().argument, x, a, d, ctx), ctx);
  gen q = cmd_pow2exp(tan2sincos_rewrite(h, ctx), ctx);
  // A product of exponentials and their inverses ((x+1)^x/x^x) is one
  // exponential: its limit is the exponential of the limit of the summed
  // arguments, where the divergent parts cancel (taken apart, the
  // expansions chased each divergent factor to ever higher orders).
  gen exponent;
  if (product_of_exponentials(q, exponent)) return exp_limit(exponent, x, a, d, ctx);
  if (gen_contains_complex(q) || has_complex_exponential(q, x, ctx)) q = sincos_rewrite_quoted(q, ctx);
  if (d == 0) {
    try {
      return limit_by_series(q, x, a, ctx);
    } catch (const limit_undecided_error&) {
      throw;
    } catch (const std::runtime_error& error) {
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
      // No two-sided expansion (atan(1/x) at 0, a coefficient holding
      // ln(x)): each side on its own, and the error stands when a side
      // cannot be had either.
      const std::exception_ptr two_sided_error = std::current_exception();
      gen right, left;
      try {
        right = limit_core(h, x, a, 1, ctx);
        left = limit_core(h, x, a, -1, ctx);
      } catch (const std::runtime_error& side_error) {
        if (std::strcmp(side_error.what(), "Stopped by Ctrl-C") == 0) throw;
        std::rethrow_exception(two_sided_error);
      }
      return limit_from_both_sides(right, left, x, ctx);
    }
  }
  // The mrv method has no expansion of sinh, cosh and tanh at an infinity
  // ("non tractable function"): they go as exponentials.
  if (!gen_collect_nodes_of_ops(q, std::vector<function_ref>{fn_sinh, fn_cosh, fn_tanh}).empty())
    q = hyp2exp_rewrite(q, ctx);
  return limit_by_mrv(q, x, a, d, ctx);
}

gen gen_limit(const gen& e, const gen& x, const gen& a, int direction, const eval_context* ctx) {
  return limit_core(e, x, a, direction, ctx);
}

namespace {

gen limit_command(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.subtype != VECT_SEQUENCE) return gen_limit(args, default_variable, gen(0), 0, ctx);
  const vecteur& v = args.vect();
  auto var_point = [&](const gen& eq, gen& var, gen& point) {
    if (!gen_is_symbolic_of(eq, fn_equal) || !is_pair(eq.symb().argument)) return false;
    var = eq.symb().argument.vect()[0];
    point = eq.symb().argument.vect()[1];
    if (var.type != _IDNT) raise_bad_argument_value(ctx);
    return true;
  };
  switch (v.size()) {
    case 0: raise_too_few_arguments("limit", ctx);
    case 1: return gen_limit(v[0], default_variable, gen(0), 0, ctx);
    case 2:
    case 3: {
      if (v[1].type == _IDNT) return gen_limit(v[0], v[1], v.size() == 3 ? v[2] : gen(0), 0, ctx);
      gen var, point;
      if (var_point(v[1], var, point))
        return gen_limit(v[0], var, point, v.size() == 3 ? limit_direction_from_gen(v[2], ctx) : 0, ctx);
      if (v[1].type == _SYMB) raise_bad_argument_value(ctx);
      raise_bad_argument_type(ctx);
    }
    case 4:
      if (v[1].type != _IDNT) raise_bad_argument_type(ctx);
      return gen_limit(v[0], v[1], v[2], limit_direction_from_gen(v[3], ctx), ctx);
    default: raise_too_many_arguments("limit", ctx);
  }
}

}  // namespace

gen cmd_limit(const gen& args, const eval_context* ctx) {
  try {
    return limit_command(args, ctx);
  } catch (const limit_undecided_error&) {
    // No method decides: the call is the answer, never a value that holds
    // only sometimes.
    return gen_symbolic(fn_limit, args);
  }
}

gen cmd_bounded_function(const gen& args, const eval_context*) { return gen_symbolic(fn_bounded_function, args); }

std::string latex_limit(const gen& args, const std::string&, const eval_context* ctx) {
  std::string out = "\\lim ";
  if (args.type != _VECT) return out + gen_to_latex(args, ctx);
  const vecteur& v = args.vect();
  if (v.empty() || v.size() > 4) return out;
  if (v.size() == 1) return out + gen_to_latex(v[0], ctx);
  // limit(f, x=a [, side]) or limit(f, x [, a [, side]]) (the point 0 by
  // default): both are written with the equation x=a, so that the point
  // is never lost.
  gen where = v[1];
  std::size_t side = 2;
  if (v[1].type == _IDNT) {
    where = symb_equal(v[1], v.size() >= 3 ? v[2] : gen(0));
    side = 3;
  } else if (v.size() == 4) {
    return out;
  }
  out += "_{" + gen_to_latex(where, ctx);
  const char* mark = v.size() <= side ? "}" : gen_is_one(v[side]) ? "^+}" : gen_is_minus_one(v[side]) ? "^-}" : "}";
  return out + mark + gen_to_latex(v[0], ctx);
}

ZARN_STARTUP_CODE void register_limit_commands() {
  constexpr int function_name_token = 1;
  static const unary_function_eval limit_object(cmd_limit, "limit", nullptr, latex_limit, 0);
  fn_limit = function_ref_register(&limit_object, 0, function_name_token);
  static const unary_function_eval series_object(cmd_series, "series");
  fn_series = function_ref_register(&series_object, 0, function_name_token);
  static const unary_function_eval bounded_function_object(cmd_bounded_function, "bounded_function");
  fn_bounded_function = function_ref_register(&bounded_function_object, 0, function_name_token);
}

}  // namespace zarn
