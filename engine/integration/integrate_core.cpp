// The antiderivative core and its entry points.
#include "integration/integrate_core.h"

#include <cmath>
#include <complex>
#include <stdexcept>

#include "arith/arith.h"
#include "arith/pow.h"
#include "arith/neg.h"
#include "arith/compare.h"
#include "arith/evalf.h"
#include "calculus/derive.h"
#include "calculus/hyp_rewrite.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "calculus/value_check.h"
#include "lists/list_commands.h"
#include "elementary/commands.h"
#include "integration/commands.h"
#include "integration/f_of_f.h"
#include "integration/linearity.h"
#include "integration/methods.h"
#include "integration/primitives.h"
#include "integration/rational.h"
#include "normal/radicals.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "arith/fraction_pair.h"
#include "poly/poly_div.h"
#include "prog/commands.h"
#include "prog/conditional.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The number of kernels below which the kernel substitutions run, and the
// number of factors the factor substitution tries.
constexpr int kernel_limit = 5;

bool is_fraction_of_small_integers(const gen& g) {
  return g.type == _FRAC && g.frac().num.type == _SMALLINT_ && g.frac().den.type == _SMALLINT_;
}

// Power of a linear argument and elementary function of a linear argument.
bool integrate_linear_argument(const gen& e, const gen& x, gen& result, const eval_context* ctx) {
  const symbolic_node& s = e.symb();
  gen a, b;
  if (s.operation == fn_pow && is_pair(s.argument)) {
    const gen& B = s.argument.vect()[0];
    const gen& n = s.argument.vect()[1];
    if (!gen_is_constant_wrt(n, x, ctx) || !gen_is_linear_in(B, x, a, b, ctx)) return false;
    if (gen_is_minus_one(n)) {
      result = gen_div(antiderivative_ln(B, ctx), a);
    } else {
      const gen n1 = gen_add(n, gen(1));
      result = gen_div(gen_pow(B, n1, ctx), gen_mul(a, n1));
    }
    return true;
  }
  const int k = antiderivative_table_position(e);
  if (k < 1 || !gen_is_linear_in(s.argument, x, a, b, ctx)) return false;
  result = gen_div(antiderivative_of_table_function(k, s.argument, ctx), a);
  return true;
}

// The powers of an expression in x (not x itself) to a negative integer
// exponent written as inverses, b^-n = 1/b^n: the substitutions below
// read b^-n as a kernel of its own, which sent integrals such as
// asinh(x)*(x+1)^-2 down paths that fail, while asinh(x)/(x+1)^2 is
// integrated by parts.
gen negative_powers_as_inverses(const gen& e, const gen& x, const eval_context* ctx) {
  vecteur powers, inverses;
  for (const gen& p : gen_collect_nodes_of_op(e, fn_pow)) {
    if (!is_pair(p.symb().argument)) continue;
    const gen& base = p.symb().argument.vect()[0];
    const gen& exponent = p.symb().argument.vect()[1];
    if (base.type == _IDNT || !gen_is_integer(exponent) || !gen_is_strictly_positive(gen_neg(exponent), ctx) ||
        gen_is_constant_wrt(base, x, ctx))
      continue;
    powers.push_back(p);
    inverses.push_back(symb_inv(gen_pow(base, gen_neg(exponent), ctx)));
  }
  if (powers.empty()) return e;
  return subst(e, gen_from_vecteur(powers), gen_from_vecteur(inverses), false, ctx);
}

// An integrand with complex constants has complex values, and so have the
// variables its substitutions bring in (sqrt(x^2-1)-x of Euler's
// substitution in sqrt(x^2-1)/(x-i)^2, on the unit circle for |x| < 1):
// the logarithm of a modulus is no antiderivative there, and the
// logarithms are the plain ones while it is integrated.
class complex_logarithms_scope {
 public:
  complex_logarithms_scope(const gen& e, const eval_context* ctx)
      : setting_(eval_context_ln_abs_antiderivative(ctx)), saved_(setting_) {
    if (gen_contains_complex(e)) setting_ = false;
  }
  ~complex_logarithms_scope() { setting_ = saved_; }
  complex_logarithms_scope(const complex_logarithms_scope&) = delete;
  complex_logarithms_scope& operator=(const complex_logarithms_scope&) = delete;

 private:
  bool& setting_;
  bool saved_;
};

// u holds an even root of an expression in x not known to be positive
// ((1-2*exp(x/3))^(1/4)): u may take complex values for real x.
bool holds_even_root_of_unknown_sign(const gen& u, const gen& x, const eval_context* ctx) {
  for (const gen& p : gen_collect_nodes_of_op(u, fn_pow)) {
    if (!is_pair(p.symb().argument)) continue;
    const gen& base = p.symb().argument.vect()[0];
    const gen& exponent = p.symb().argument.vect()[1];
    if (exponent.type != _FRAC || exponent.frac().den.type != _SMALLINT_ || exponent.frac().den.val % 2 != 0)
      continue;
    if (gen_contains_identifier(base, x) && !gen_is_positive(base, ctx)) return true;
  }
  return false;
}

// The sign of the real values of u at the real sample points of x: 1 or -1
// when u is real at three points at least and has the same sign at all of
// them, 0 otherwise.
int sign_where_real(const gen& u, const gen& x, const eval_context* ctx) {
  static const int numerators[] = {-97, -37, -29, -13, -3, -1, 2, 7, 3, 13, 41, 37, 97, 173, -173};
  static const int denominators[] = {10, 5, 10, 10, 5, 7, 9, 10, 2, 5, 10, 5, 10, 10, 10};
  int positive = 0, negative = 0;
  for (std::size_t k = 0; k < sizeof numerators / sizeof numerators[0]; ++k) {
    check_user_interruption();
    std::complex<double> v;
    try {
      const gen at = subst(u, x, gen_div(gen(numerators[k]), gen(denominators[k])), true, ctx);
      const gen d = gen_evalf_double(gen_evalf(at, 1, ctx), 1, ctx);
      if (d.type != _DOUBLE_ && d.type != _SMALLINT_ && d.type != _COMPLEX) continue;
      v = gen_to_complex_double(d);
    } catch (const std::runtime_error&) {
      if (interrupted_flag) throw;
      continue;
    }
    if (!std::isfinite(v.real()) || !std::isfinite(v.imag()) || v.real() == 0 ||
        std::abs(v.imag()) > 1e-12 * std::abs(v.real()))
      continue;
    if (v.real() > 0)
      ++positive;
    else
      ++negative;
  }
  if (positive + negative < 3 || (positive != 0 && negative != 0)) return 0;
  return positive != 0 ? 1 : -1;
}

// F with ln(abs(u)) written ln(u) or ln(-u) where u may be complex (u holds
// an even root of an expression of unknown sign) and has one sign wherever
// it is real. The logarithm of a modulus is an antiderivative only where u
// is real: (1-2*exp(x/3))^(1/4) is real for x < 3*ln(1/2) and complex
// beyond, where its antiderivative with ln(abs(u-1)), u the root, is wrong;
// u-1 is negative wherever it is real, and ln(1-u) is right on both sides.
gen logarithms_of_one_sign(const gen& F, const gen& x, const eval_context* ctx) {
  vecteur nodes, values;
  for (const gen& l : gen_collect_nodes_of_op(F, fn_ln)) {
    const gen& a = l.symb().argument;
    if (!gen_is_symbolic_of(a, fn_abs) || vecteur_position(nodes, l) > 0) continue;
    const gen& u = a.symb().argument;
    if (!holds_even_root_of_unknown_sign(u, x, ctx)) continue;
    if (!sample_variables(u, ctx).empty() && !(sample_variables(u, ctx).size() == 1 &&
                                                 gen_equal(sample_variables(u, ctx).front(), x)))
      continue;
    const int sign = sign_where_real(u, x, ctx);
    if (sign == 0) continue;
    nodes.push_back(l);
    values.push_back(gen_symbolic(fn_ln, sign > 0 ? u : gen_neg(u)));
  }
  return nodes.empty() ? F : subst_vecteur(F, nodes, values, false, ctx);
}

// e as a sum of terms: its rational form over its kernels, the terms of
// the numerator each over the denominator; false when that is one term.
// An integrand that comes out of a substitution unsimplified, such as
// (4*(x^2+1)*ln(x)-2*(x^2+1)*ln(x^2)-4*ln(x)+2*ln(x^2))/x^2, is a product
// for the methods, none of which applies, while each of its terms
// (4*ln(x) and -2*ln(x^2)) has a closed integral.
bool split_into_terms(const gen& e, gen& terms, const eval_context* ctx) {
  gen N, D;
  try {
    const vecteur l = lvar_list(e);
    const fraction f = sym2r_fraction(e, l, ctx);
    N = r2sym_gen(f.num, l, ctx);
    D = r2sym_gen(f.den, l, ctx);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return false;
  }
  if (!gen_is_symbolic_of(N, fn_plus) || N.symb().argument.type != _VECT || N.symb().argument.vect().size() < 2)
    return false;
  vecteur out;
  for (const gen& t : N.symb().argument.vect()) out.push_back(gen_div(t, D));
  terms = gen_symbolic(fn_plus, gen_from_vecteur(out));
  return true;
}

// The calls of integrate_core that one integral may make. The methods
// call one another on the parts they produce (integration by parts on the
// factors a substitution leaves, and substitutions again on the parts),
// and on an integrand none of them closes the search grows without end:
// acosh(asin(-x^2-x-2)) made ten thousand calls in ten seconds, twelve
// deep, where the integrals that close take a few hundred at most. Past
// the budget every part is left unevaluated, which the methods take as a
// failure to integrate it.
constexpr long core_call_budget = 1000;

// The calls left to the integral under way; negative while none is.
thread_local long core_calls_left = -1;

// Sets the budget for the outermost integral only: the integrals the
// methods start on their parts share it.
class core_call_budget_scope {
 public:
  core_call_budget_scope() : outer_(core_calls_left < 0) {
    if (outer_) core_calls_left = core_call_budget;
  }
  ~core_call_budget_scope() {
    if (outer_) core_calls_left = -1;
  }
  core_call_budget_scope(const core_call_budget_scope&) = delete;
  core_call_budget_scope& operator=(const core_call_budget_scope&) = delete;

 private:
  bool outer_;
};

// The integral of e by linearity after the hyperbolic functions are
// written as exponentials, with the logarithms of a complex integrand. A
// method that met a division its arithmetic could not carry out exactly
// leaves the whole integral, rather than an error that no user could
// read.
gen integrate_entry(const gen& e, const gen& x, gen& r, const eval_context* ctx) {
  const core_call_budget_scope budget;
  const complex_logarithms_scope logarithms(e, ctx);
  try {
    return integrate_by_linearity(hyp2exp_inv_rewrite(e, ctx), x, r, ctx);
  } catch (const inexact_division_error&) {
    r = e;
    return gen(0);
  }
}

}  // namespace

gen symb_integrate(const vecteur& args) { return gen_symbolic(fn_integrate, gen_from_vecteur(args)); }

gen integrate_core(const gen& e0, const gen& x, gen& remains, const eval_context* ctx) {
  check_stack_depth();
  check_user_interruption();
  gen e = e0;
  if (!gen_collect_nodes_of_op(e, fn_when).empty()) e = rewrite_when_as_piecewise(e, ctx);
  if (gen_is_integration_constant(e, x, ctx)) return gen_mul(e, x);
  if (e.type != _SYMB) {
    remains = gen(0);
    if (gen_equal(e, x)) return gen_div(gen_pow_int(x, 2), gen(2));
    return gen_mul(e, x);
  }
  if (core_calls_left == 0) {
    remains = e;
    return gen(0);
  }
  if (core_calls_left > 0) --core_calls_left;
  gen result;
  if (integrate_piecewise(e, x, remains, result, ctx)) return result;
  // Roots of 1 +- cos(u) and 1 +- sin(u), squares of half-angle functions,
  // are absolute values.
  e = trig_roots_as_abs(e, x, ctx);
  if (integrate_abs_sign(e, x, remains, result, ctx)) return result;
  if (integrate_linear_argument(e, x, result, ctx)) return result;
  e = negative_powers_as_inverses(e, x, ctx);
  vecteur kernels{x};
  lvar_depending_on_recursive_append(e, x, kernels);
  if (static_cast<int>(kernels.size()) < kernel_limit &&
      integrate_by_kernel_substitution(e, x, kernels, remains, result, ctx))
    return result;
  if (integrate_by_factor_substitution(e, x, remains, result, ctx)) return result;
  if (kernels.size() == 1) {
    gen xvar = x;
    return integrate_rational(e, x, remains, xvar, ctx);
  }
  if (kernels.size() == 2 && gen_is_symbolic_of(kernels[1], fn_pow) && is_pair(kernels[1].symb().argument) &&
      is_fraction_of_small_integers(kernels[1].symb().argument.vect()[1]) &&
      integrate_radical(e, x, kernels[1], remains, result, ctx))
    return result;
  if (integrate_by_inverse_function(e, x, kernels, remains, result, ctx)) return result;
  if (integrate_by_parts_inverse(e, x, remains, result, ctx)) return result;
  if (integrate_polynomial_tan_sec(e, x, remains, result, ctx)) return result;
  gen rest(0);
  result = integrate_final_stage(e, x, rest, ctx);
  if (gen_is_zero(result) && !gen_is_zero(rest)) {
    gen terms;
    if (split_into_terms(e, terms, ctx)) {
      gen r(0);
      const gen G = integrate_by_linearity(terms, x, r, ctx);
      if (!gen_is_zero(G)) {
        remains = r;
        return G;
      }
    }
  }
  remains = rest;
  return result;
}

gen integrate_core_wrt_gen(const gen& e, const gen& v, gen& remains, const eval_context* ctx) {
  const core_call_budget_scope budget;
  if (v.type == _IDNT) return integrate_core(e, v, remains, ctx);
  const gen y = gen_from_identifier(identifier_from_string(" x"));
  const gen F = integrate_core(subst(e, v, y, false, ctx), y, remains, ctx);
  remains = subst_quoted(remains, y, v, ctx);
  return subst_quoted(F, y, v, ctx);
}

gen integrate_by_linearity(const gen& e, const gen& x, gen& remains, const eval_context* ctx) {
  const gen extracted = radicals_extract_powers(e, ctx);
  // Moving the denominator out of a root brings in its absolute value:
  // sqrt(x/(x+1)) is sqrt(x^2+x)*abs(x+1)/(x+1)^2. Under another function
  // (acos(sqrt(x/(x+1)))) the sign variable that stands for it reaches the
  // derivatives of integration by parts squared, and nothing is integrated;
  // the root as given is tried first then.
  if (nodes_depending_on(extracted, fn_abs, x).size() > nodes_depending_on(e, fn_abs, x).size()) {
    gen r(0);
    const gen F = linear_apply(e, x, r, ctx, integrate_core);
    if (gen_is_zero(r)) return F;
  }
  return linear_apply(extracted, x, remains, ctx, integrate_core);
}

gen integrate_keep_remainder(const gen& e, const gen& x, const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur out;
    for (const gen& element : e.vect()) out.push_back(integrate_keep_remainder(element, x, ctx));
    return gen_from_vecteur(std::move(out));
  }
  gen r(0);
  const gen F0 = integrate_entry(e, x, r, ctx);
  const gen F = merge_numeric_factors(cmd_regrouper(logarithms_of_one_sign(F0, x, ctx), ctx));
  if (gen_is_zero(r)) return F;
  return gen_add(F, symb_integrate(vecteur{r, x}));
}

gen integrate_with_remainder(const gen& e, const gen& x, gen& remains, const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur out;
    for (const gen& element : e.vect()) out.push_back(integrate_keep_remainder(element, x, ctx));
    return gen_from_vecteur(std::move(out));
  }
  gen r(0);
  const gen F = integrate_entry(e, x, r, ctx);
  remains = gen_add(remains, r);
  return logarithms_of_one_sign(F, x, ctx);
}

gen integrate_wrt(const gen& e, const gen& v, const eval_context* ctx) {
  if (v.type == _IDNT) return integrate_keep_remainder(e, v, ctx);
  const gen y = gen_from_identifier(identifier_from_string(" x"));
  return subst_quoted(integrate_keep_remainder(subst(e, v, y, false, ctx), y, ctx), y, v, ctx);
}

vecteur nodes_depending_on(const gen& e, const function_ref& op, const gen& x) {
  vecteur out;
  for (const gen& node : gen_collect_nodes_of_op(e, op))
    if (!lvar_depending_on(node, x, false).empty()) out.push_back(node);
  return out;
}

}  // namespace zarn
