// Changes of variable of the antiderivative core: by a kernel, by the
// antiderivative of a factor, by roots of linear and homographic
// arguments, and by the inverse of asin, acos or ln.
#include <cstring>
#include <stdexcept>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/fraction_pair.h"
#include "arith/parts.h"
#include "calculus/derive.h"
#include "calculus/expand.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "calculus/trig_rewrite.h"
#include "elementary/commands.h"
#include "integration/f_of_f.h"
#include "integration/integrate_core.h"
#include "integration/linearity.h"
#include "integration/methods.h"
#include "integration/primitives.h"
#include "integration/rational.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_first_var.h"
#include "session/stack_guard.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

constexpr int factor_limit = 5;

// sign, floor, ceil and round: zero derivative, yet not constant.
bool is_step_function(const gen& g) {
  if (g.type != _SYMB) return false;
  const function_ref& f = g.symb().operation;
  return f == fn_sign || f == fn_floor || f == fn_ceil || f == fn_round;
}

// e = F(g) g': the antiderivative of F put back in terms of g.
bool substitute_inner(const gen& e, const gen& x, const gen& g, const gen& d, gen& remains, gen& result,
                      const eval_context* ctx) {
  // The antiderivative in g takes real logarithms (of absolute values):
  // with a g of complex values, such as exp(i*x), they lose the argument
  // of the logarithm. Such kernels are left to the other methods.
  if (gen_contains_complex(g)) return false;
  gen I = cmd_ratnormal(gen_div(e, d));
  gen F;
  if (!is_rewritable_as_f_of_f(I, g, F, x, ctx)) {
    // The derivative may hold sin/cos where e holds tan (ln(cos(x)) beside
    // tan(x)): the quotient written in sines and cosines is reduced.
    if (gen_collect_nodes_of_op(gen_from_vecteur(vecteur{e, d}), fn_tan).empty() ||
        !gen_collect_nodes_of_op(g, fn_tan).empty())
      return false;
    I = cmd_ratnormal(tan2sincos_rewrite(gen_div(e, d), ctx));
    if (!is_rewritable_as_f_of_f(I, g, F, x, ctx)) return false;
  }
  gen r(0);
  const gen G = integrate_by_linearity(F, x, r, ctx);
  // In t = tan(u) an arctangent of the result, put back in tan(u), jumps at
  // every pole of tan(u), where the integrand need not (1/(2+tan(x)^2)):
  // the rational integrator writes its result in tan(u) itself and adds a
  // period at each pole crossed.
  if (gen_is_symbolic_of(g, fn_tan) && !gen_collect_nodes_of_op(G, fn_atan).empty() && gen_is_rational_in(F, x)) {
    gen xvar = g, rest(0);
    const gen H = integrate_rational(F, x, rest, xvar, ctx);
    if (gen_is_zero(rest)) {
      result = H;
      return true;
    }
  }
  // Nothing integrated in g: another kernel, or another method, may do
  // better than the integral rewritten in g (ln(x^2) beside ln(x) in
  // x = -sqrt(t-1), where t = x^2+1 would have done).
  if (gen_is_zero(G) && !gen_is_zero(r)) return false;
  if (!gen_is_zero(r)) remains = gen_add(remains, gen_mul(subst_eval_complex(r, x, g, ctx), d));
  result = subst_eval_complex(G, x, g, ctx);
  return true;
}

}  // namespace

bool integrate_by_kernel_substitution(const gen& e, const gen& x, const vecteur& kernels, gen& remains,
                                      gen& result, const eval_context* ctx) {
  for (std::size_t i = 1; i < kernels.size(); ++i) {
    check_stack_depth();
    const gen& g = kernels[i];
    const gen d = derive_wrt_identifier(g, x, ctx);
    if (gen_is_zero(cmd_ratnormal(d))) {
      // A step function (floor, ceil, round, sign) has a zero derivative
      // without being constant: it is no constant kernel.
      if (is_step_function(g)) continue;
      // g does not really depend on x: its value replaces it, the normal
      // form, or else its value at a point where it has one (x/(-x) has
      // none at 0, where it gave undef).
      gen g0 = cmd_ratnormal(g);
      for (int point = 0; point < 3 && gen_contains_identifier(g0, x); ++point) {
        const gen at = gen_eval(subst(g, x, gen(point), false, ctx), 1, ctx);
        if (!gen_has_inf_or_undef(at)) g0 = at;
      }
      if (gen_contains_identifier(g0, x)) continue;
      result = integrate_core(subst(e, g, g0, false, ctx), x, remains, ctx);
      return true;
    }
    if (substitute_inner(e, x, g, d, remains, result, ctx)) return true;
    if (g.type != _SYMB) continue;
    gen h = g.symb().argument;
    if (h.type == _VECT) {
      if (h.vect().empty()) continue;
      h = h.vect().front();
    }
    gen a, b;
    if (h.type != _SYMB || gen_is_linear_in(h, x, a, b, ctx)) continue;
    const gen dh = derive_wrt_identifier(h, x, ctx);
    if (gen_is_zero(cmd_ratnormal(dh))) continue;
    if (substitute_inner(e, x, h, dh, remains, result, ctx)) return true;
  }
  return false;
}

bool integrate_by_factor_substitution(const gen& e, const gen& x, gen& remains, gen& result,
                                      const eval_context* ctx) {
  const symbolic_node& s = e.symb();
  vecteur factors;
  gen power_cofactor;
  if (s.operation == fn_pow && is_pair(s.argument)) {
    factors.push_back(s.argument.vect()[0]);
    power_cofactor = gen_pow(s.argument.vect()[0], gen_sub(s.argument.vect()[1], gen(1)), ctx);
  } else if (s.operation == fn_times && s.argument.type == _VECT) {
    factors = s.argument.vect();
  } else {
    return false;
  }
  for (std::size_t j = 0; j < factors.size() && static_cast<int>(j) < factor_limit; ++j) {
    check_stack_depth();
    gen r(0);
    const gen K = integrate_by_linearity(factors[j], x, r, ctx);
    if (!gen_is_zero(r) || gen_is_constant_wrt(K, x, ctx)) continue;
    // Real logarithms in K lose the argument of a complex K (see above).
    if (gen_contains_complex(K)) continue;
    gen cofactor = power_cofactor;
    if (s.operation == fn_times) {
      vecteur others;
      for (std::size_t k = 0; k < factors.size(); ++k)
        if (k != j) others.push_back(factors[k]);
      cofactor = others.size() == 1 ? others.front() : gen_symbolic(fn_times, gen_from_vecteur(others));
    }
    gen F;
    if (!is_rewritable_as_f_of_f(cofactor, K, F, x, ctx)) continue;
    gen r2(0);
    const gen G = integrate_by_linearity(F, x, r2, ctx);
    if (gen_is_zero(G) && !gen_is_zero(r2)) continue;
    if (!gen_is_zero(r2)) remains = gen_add(remains, gen_mul(subst_eval_complex(r2, x, K, ctx), factors[j]));
    result = subst_eval_complex(G, x, K, ctx);
    return true;
  }
  return false;
}

bool integrate_radical(const gen& e, const gen& x, const gen& radical, gen& remains, gen& result,
                       const eval_context* ctx) {
  const gen& K = radical.symb().argument.vect()[0];
  const fraction& exponent = radical.symb().argument.vect()[1].frac();
  const int p = exponent.num.val, q = exponent.den.val;
  if (q <= 0) return false;
  const gen xq = gen_pow_int(x, q);
  const gen root_exponent = gen_div(gen(1), gen(q));
  gen a, b;
  if (gen_is_linear_in(K, x, a, b, ctx)) {
    // x = (t^q - b)/a, dx = (q/a) t^(q-1) dt.
    const gen E = gen_mul(subst_vecteur_eval_complex(e, vecteur{radical, x},
                                                     vecteur{gen_pow_int(x, p), gen_div(gen_sub(xq, b), a)}, ctx),
                          gen_pow_int(x, q - 1));
    gen r(0);
    const gen G = integrate_by_linearity(E, x, r, ctx);
    const gen B = gen_pow(gen_add(gen_mul(a, x), b), root_exponent, ctx);
    const gen factor = gen_div(gen(q), a);
    remains = gen_mul(factor, subst_eval_complex(r, x, B, ctx));
    result = gen_mul(factor, subst_eval_complex(G, x, B, ctx));
    return true;
  }
  vecteur lv{x};
  lvar_collect(K, lv);
  gen num, den;
  gen_split_num_den(sym2r_gen(K, lv, ctx), num, den);
  const gen N = r2e_gen(num, lv, ctx), D = r2e_gen(den, lv, ctx);
  gen c, d;
  if (!gen_is_constant_wrt(D, x, ctx) && gen_is_linear_in(N, x, a, b, ctx) && gen_is_linear_in(D, x, c, d, ctx)) {
    // t^q = (a x + b)/(c x + d): x = (d t^q - b)/(a - c t^q).
    const gen denom = gen_sub(a, gen_mul(c, xq));
    const gen X = gen_div(gen_sub(gen_mul(d, xq), b), denom);
    const gen E = gen_mul(subst_vecteur_eval_complex(e, vecteur{radical, x}, vecteur{gen_pow_int(x, p), X}, ctx),
                          gen_div(gen_pow_int(x, q - 1), gen_mul(denom, denom)));
    gen r(0);
    const gen G = integrate_by_linearity(E, x, r, ctx);
    const gen B = gen_pow(gen_div(gen_add(gen_mul(a, x), b), gen_add(gen_mul(c, x), d)), root_exponent, ctx);
    const gen factor = gen_mul(gen(q), gen_sub(gen_mul(a, d), gen_mul(b, c)));
    remains = gen_mul(factor, subst_eval_complex(r, x, B, ctx));
    result = gen_mul(factor, subst_eval_complex(G, x, B, ctx));
    return true;
  }
  if (q != 2 || !gen_is_constant_wrt(D, x, ctx)) return false;
  // A square K = a (x - r)^2 with r real: sqrt(K) is sqrt(a) abs(x - r) for
  // real x. Euler's substitution m = sqrt(K) - sqrt(a) x is constant where
  // x > r (sqrt(4*x^2+4*x+1) - 2*x = 1) and cannot stand for x there.
  gen qa, qb, qc;
  if (quadratic_coefficients(K, x, qa, qb, qc, ctx) && !gen_is_zero(qa) &&
      gen_is_zero(cmd_ratnormal(gen_sub(gen_mul(qb, qb), gen_mul(gen(4), gen_mul(qa, qc)))))) {
    const gen r = cmd_ratnormal(gen_div(gen_neg(qb), gen_mul(gen(2), qa)));
    if (gen_is_zero(gen_im(r, ctx))) {
      const gen modulus = gen_mul(function_ref_call(fn_sqrt, qa, ctx), gen_symbolic(fn_abs, gen_sub(x, r)));
      const gen E = gen_eval(subst(e, radical, gen_pow_int(modulus, p), false, ctx), 1, ctx);
      gen r2(0);
      result = integrate_by_linearity(E, x, r2, ctx);
      remains = r2;
      return true;
    }
  }
  return integrate_sqrt_polynomial(e, x, radical, remains, result, ctx);
}

bool integrate_by_inverse_function(const gen& e, const gen& x, const vecteur& kernels, gen& remains, gen& result,
                                   const eval_context* ctx) {
  for (std::size_t i = 1; i < kernels.size(); ++i) {
    const gen& g = kernels[i];
    if (g.type != _SYMB) continue;
    const function_ref& f = g.symb().operation;
    function_ref inverse;
    if (f == fn_asin)
      inverse = fn_sin;
    else if (f == fn_acos)
      inverse = fn_cos;
    else if (f == fn_ln)
      inverse = fn_exp;
    else
      continue;
    gen a, b;
    if (!gen_is_linear_in(g.symb().argument, x, a, b, ctx)) continue;
    // Shape: e must be polynomial in the one kernel left once g is set
    // aside.
    const gen t = gen_from_identifier(identifier_from_string(" t"));
    const gen et = subst(e, g, t, false, ctx);
    const vecteur left = lvar_depending_on_recursive(et, x);
    if (left.size() > 1) continue;
    if (left.size() == 1) {
      vecteur lv{left.front()};
      lvar_collect(et, lv);
      const fraction fr = sym2r_fraction(et, lv, ctx);
      if (fr.den.type == _POLYNOME && polynome_first_degree(fr.den.poly()) > 0) continue;
    }
    const gen W = gen_div(gen_sub(function_ref_call(inverse, x, ctx), b), a);
    const gen w = derive_wrt_identifier(W, x, ctx);
    const gen E = gen_mul(subst_vecteur_eval_complex(e, vecteur{g, x}, vecteur{x, W}, ctx), w);
    gen r(0);
    gen G = integrate_by_linearity(E, x, r, ctx);
    // Until integration by parts and the exponential-polynomial terms land,
    // a substituted integrand that is not closed keeps the integral in its
    // original form rather than in the substituted one.
    if (!gen_is_zero(r)) return false;
    remains = gen(0);
    // The expansion only tidies the result: where it fails (a factorisation
    // over the roots of exp(-3) in ln(exp(-3*ln(x)-3)+1)), G stands as it is.
    try {
      G = cmd_texpand(G, ctx);
    } catch (const std::runtime_error& error) {
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
    }
    result = subst_vecteur_eval_complex(G, vecteur{W, x}, vecteur{x, g}, ctx);
    return true;
  }
  return false;
}

}  // namespace zarn
