// Integration by parts with inverse functions: an inverse function (or a
// positive integer power of one) times a cofactor that is rational in x or
// in x and radicals of rational functions. The cofactor is integrated, the
// inverse function differentiated.
#include <string>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/parts.h"
#include "calculus/contains.h"
#include "calculus/rewrite.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "compat/list_commands.h"
#include "elementary/command_table.h"
#include "elementary/operator_commands.h"
#include "integration/integrate_core.h"
#include "integration/linearity.h"
#include "integration/methods.h"
#include "integration/primitives.h"
#include "integration/rational.h"
#include "normal/factor.h"
#include "normal/normal.h"
#include "normal/variable_lists.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// asin, acos, atan, ln, asinh, acosh, atanh, erf, erfc.
bool is_inverse_function_op(const function_ref& f) {
  for (const function_ref* g : {&fn_asin, &fn_acos, &fn_atan, &fn_ln, &fn_asinh, &fn_acosh, &fn_atanh, &fn_erf,
                                &fn_erfc})
    if (f == *g) return true;
  return false;
}

// The inverse-function operator of f or of B for f = B^n (n an immediate
// integer >= 1); false otherwise.
bool qualifies(const gen& f) {
  if (f.type != _SYMB) return false;
  const symbolic_node& s = f.symb();
  if (s.operation == fn_pow && is_pair(s.argument)) {
    const gen& B = s.argument.vect()[0];
    const gen& n = s.argument.vect()[1];
    return B.type == _SYMB && n.type == _SMALLINT_ && n.val >= 1 && is_inverse_function_op(B.symb().operation);
  }
  return is_inverse_function_op(s.operation);
}

// A power of a rational function of x with an exponent free of x: x^n,
// sqrt(x^2+1), (1-x^2)^(-3/2).
bool is_radical_kernel(const gen& k, const gen& x) {
  if (!gen_is_symbolic_of(k, fn_pow) || !is_pair(k.symb().argument)) return false;
  const vecteur& v = k.symb().argument.vect();
  return !gen_contains_identifier(v[1], x) && gen_is_rational_in(v[0], x);
}

// A fresh variable to stand for the inverse function, " t" or " t1", " t2",
// ... whichever e does not hold: e may hold " t" already (the transform
// variable of laplace), and the two would be taken for one.
gen variable_not_in(const gen& e) {
  gen t = gen_from_identifier(identifier_from_string(" t"));
  for (int k = 1; gen_contains_identifier(e, t); ++k)
    t = gen_from_identifier(identifier_from_string(" t" + std::to_string(k)));
  return t;
}

// e is built from x and radical kernels by rational operations.
bool is_algebraic_in(const gen& e, const gen& x) {
  for (const gen& k : lvar_list(e))
    if (gen_contains_identifier(k, x) && !gen_equal(k, x) && !is_radical_kernel(k, x)) return false;
  return true;
}

// e holds radicals of at most one expression in x (sqrt(x^2+1) and
// (x^2+1)^(-3/2) share theirs). The normal forms do not combine radicals
// of two different expressions in x (sqrt(x^2+1)/sqrt(1-x^2)), so a
// product that would need it is not formed.
bool one_radicand(const gen& e, const gen& x) {
  gen radicand;
  bool found = false;
  for (const gen& k : lvar_list(e)) {
    if (!is_algebraic_kernel(k) || !gen_contains_identifier(k, x)) continue;
    const gen base = algebraic_argument(k);
    if (found && !gen_equal(base, radicand)) return false;
    radicand = base;
    found = true;
  }
  return true;
}

// e holds no inverse function of an expression in x.
bool free_of_inverse_functions(const gen& e, const gen& x) {
  vecteur kernels{x};
  lvar_depending_on_recursive_append(e, x, kernels);
  for (const gen& k : kernels)
    if (k.type == _SYMB && is_inverse_function_op(k.symb().operation)) return false;
  return true;
}

// F is of the kind (rational, or algebraic: x and radicals) but for a
// term c B with c free of x: x^2/(x^2+1) integrates to x - atan(x) and
// sqrt(1-x^2) to x*sqrt(1-x^2)/2 + asin(x)/2; with B the inverse function
// that term only adds c B B' to F f', which is integrated at once.
bool of_kind_but_for(const gen& F, const gen& B, const gen& x, bool (*kind)(const gen&, const gen&),
                     const eval_context* ctx) {
  if (kind(F, x)) return true;
  const gen t = variable_not_in(F);
  const gen Ft = subst(F, B, t, false, ctx);
  if (!kind(Ft, x)) return false;
  const gen c = cmd_ratnormal(derive_wrt_identifier(Ft, t, ctx));
  return gen_is_constant_wrt(c, x, ctx) && gen_is_constant_wrt(c, t, ctx);
}

// The antiderivative F of the cofactor V of the inverse function B (or of
// a power of B), when it is of a kind that makes F f' simpler than V f:
// for a rational V, a rational F (no logarithm or arctangent, which would
// bring in a harder integral); for a V with radicals, an F with radicals
// only, found by the whole integrator; in both, B itself is allowed in a
// term of its own.
bool cofactor_antiderivative(const gen& V, const gen& B, const gen& x, gen& F, const eval_context* ctx) {
  if (gen_is_constant_wrt(V, x, ctx)) return false;
  gen r(0);
  if (gen_is_rational_in(V, x)) {
    gen xvar = x;
    F = integrate_rational(V, x, r, xvar, ctx);
    return gen_is_zero(r) && of_kind_but_for(F, B, x, gen_is_rational_in, ctx);
  }
  if (is_algebraic_in(V, x)) {
    if (!one_radicand(V, x)) return false;
    F = integrate_by_linearity(V, x, r, ctx);
    return gen_is_zero(r) && of_kind_but_for(F, B, x, is_algebraic_in, ctx);
  }
  // Any other cofactor (1/(cos(x)+1), exp(x), sin(x)^2) whose antiderivative
  // holds no inverse function: F f' has no more of them than V f had.
  F = integrate_by_linearity(V, x, r, ctx);
  return gen_is_zero(r) && of_kind_but_for(F, B, x, free_of_inverse_functions, ctx);
}

// B for f = B or f = B^n.
gen inverse_function_of(const gen& f) { return gen_is_symbolic_of(f, fn_pow) ? f.symb().argument.vect()[0] : f; }

// The derivative of B = ln(p + q sqrt(R)), p linear in x (slope s), q free
// of x, when q^2 R - p^2 is a constant c other than 0 (asinh and acosh of
// a linear argument, which evaluate to such logarithms, c = 1 and -1):
// then (q^2 R)' = 2 p s and B' = s/(q sqrt(R)). The plain derivative is a
// quotient whose normal form keeps the radical in the denominator, and
// with a parameter a the root sqrt(x^2/a^2+1) = sqrt(x^2+a^2) abs(a)/a^2
// brings abs(a), which the normal form does not know to square to a^2
// (asinh(x/a) came out with a^2-abs(a)^2 in its denominators). abs(k) of
// a real k is k or -k: the constant must be the same with either.
bool ln_of_root_derivative(const gen& B, const gen& x, gen& derivative, const eval_context* ctx) {
  if (!gen_is_symbolic_of(B, fn_ln)) return false;
  const gen& w = B.symb().argument;
  gen S;
  vecteur kernels{x};
  lvar_depending_on_recursive_append(w, x, kernels);
  for (const gen& k : kernels) {
    if (gen_equal(k, x)) continue;
    if (!gen_is_symbolic_of(k, fn_pow) || !is_pair(k.symb().argument) ||
        !gen_equal(k.symb().argument.vect()[1], gen_div(gen(1), gen(2))) || !gen_is_zero(S))
      return false;
    S = k;
  }
  if (gen_is_zero(S)) return false;
  const gen R = S.symb().argument.vect()[0];
  const gen t = variable_not_in(w);
  gen q, p, slope, intercept;
  if (!gen_is_linear_in(subst(w, S, t, false, ctx), t, q, p, ctx) || gen_contains(q, x) ||
      !gen_is_linear_in(p, x, slope, intercept, ctx) || gen_is_zero(slope))
    return false;
  const gen D = gen_sub(gen_mul(gen_mul(q, q), R), gen_mul(p, p));
  vecteur abs_nodes, plus, minus;
  for (const gen& node : gen_collect_nodes_of_op(D, fn_abs)) {
    const gen& k = node.symb().argument;
    if (gen_contains(k, x) || !gen_is_zero(cmd_ratnormal(gen_im(k, ctx)))) return false;
    abs_nodes.push_back(node);
    plus.push_back(k);
    minus.push_back(gen_neg(k));
  }
  const gen c = cmd_ratnormal(abs_nodes.empty() ? D : subst_vecteur(D, abs_nodes, plus, false, ctx));
  if (gen_contains(c, x) || gen_is_zero(c)) return false;
  if (!abs_nodes.empty() &&
      !gen_is_zero(cmd_ratnormal(gen_sub(c, gen_eval(subst_vecteur(D, abs_nodes, minus, false, ctx), 1, ctx)))))
    return false;
  derivative = gen_div(slope, gen_mul(q, S));
  return true;
}

// B' for the integration by parts.
gen inverse_function_derivative(const gen& B, const gen& x, const eval_context* ctx) {
  gen derivative;
  if (ln_of_root_derivative(B, x, derivative, ctx)) return derivative;
  return derive_wrt_identifier(B, x, ctx);
}

// The integral of F f' for f = B^n. A term c B of F (c free of x) gives
// c n B^n B', integrated at once into c n B^(n+1)/(n+1). The rest G of F:
// G n B' is brought to partial fractions in x when it is rational, and
// each fraction times B^(n-1) is integrated on its own (x^2/(x^2+1)
// atan(x) as atan(x) - atan(x)/(x^2+1), two integrals with real closed
// forms, where the product whole would go to the Risch integrator and come
// back in complex logarithms); when a piece stays unintegrated, the
// product is integrated whole, in normal form when normalise is set.
gen integrate_derivative_product(const gen& F, const gen& f, const gen& x, bool normalise, gen& rest,
                                 const eval_context* ctx) {
  const gen B = inverse_function_of(f);
  const int n = gen_is_symbolic_of(f, fn_pow) ? f.symb().argument.vect()[1].val : 1;
  gen G = F, own_term(0);
  if (!is_algebraic_in(F, x)) {
    const gen t = variable_not_in(F);
    const gen Ft = subst(F, B, t, false, ctx);
    const gen c = cmd_ratnormal(derive_wrt_identifier(Ft, t, ctx));
    G = subst(Ft, t, gen(0), false, ctx);
    own_term = gen_mul(cmd_ratnormal(gen_div(gen_mul(c, gen(n)), gen(n + 1))), gen_pow_int(B, n + 1));
  }
  const gen R0 = gen_mul(gen_mul(G, gen(n)), inverse_function_derivative(B, x, ctx));
  const gen lower_power = gen_pow_int(B, n - 1);
  if (gen_is_rational_in(R0, x)) {
    const gen R = normal_core(R0, true, ctx);
    const gen parts = cmd_partfrac(gen_from_vecteur(vecteur{R, x}, VECT_SEQUENCE), ctx);
    if (gen_is_symbolic_of(parts, fn_plus) && parts.symb().argument.type == _VECT) {
      gen split(0);
      for (const gen& t : parts.symb().argument.vect()) split = gen_add(split, gen_mul(t, lower_power));
      gen r(0);
      const gen T = integrate_by_linearity(split, x, r, ctx);
      if (gen_is_zero(r)) {
        rest = gen(0);
        return gen_add(T, own_term);
      }
    }
  }
  rest = gen(0);
  gen T0 = gen_mul(R0, lower_power);
  // The rational normal form first, with the radicals as variables: the
  // normal form alone leaves sqrt(1-x^2)/sqrt(1-x^2) as (1-x^2)/(1-x^2)
  // unreduced.
  if (normalise) T0 = normal_core(cmd_ratnormal(T0), true, ctx);
  return gen_add(integrate_by_linearity(T0, x, rest, ctx), own_term);
}

// How deep the second chances below are nested: each integrates the
// product F f' of a whole antiderivative, which may take them again.
int second_chance_depth = 0;
constexpr int largest_second_chance_depth = 2;

class second_chance_scope {
 public:
  second_chance_scope() { ++second_chance_depth; }
  ~second_chance_scope() { --second_chance_depth; }
  second_chance_scope(const second_chance_scope&) = delete;
  second_chance_scope& operator=(const second_chance_scope&) = delete;
};

// When no factor qualifies by the kinds above, two further tries. First, a
// rational cofactor is split into its partial fractions and each piece
// times the inverse function integrated on its own: x^3*atan(x)/(x^2+1)
// gives the closed x*atan(x) part and leaves x*atan(x)/(x^2+1), which has
// no elementary antiderivative. Then by parts with the whole antiderivative
// F of the cofactor, whatever it holds (x*asin(x)+sqrt(1-x^2) for
// ln(x)*asin(x), whose F f' is asin(x)+sqrt(1-x^2)/x), taken only when
// F f' is integrated whole.
bool by_parts_second_chance(const vecteur& factors, const gen& x, gen& remains, gen& result, const eval_context* ctx) {
  if (second_chance_depth >= largest_second_chance_depth) return false;
  const second_chance_scope scope;
  for (std::size_t j = 0; j < factors.size(); ++j) {
    const gen& f = factors[j];
    if (!qualifies(f)) continue;
    vecteur others;
    for (std::size_t i = 0; i < factors.size(); ++i)
      if (i != j) others.push_back(factors[i]);
    const gen V = cmd_multiply(gen_from_vecteur(others), ctx);
    if (!gen_is_rational_in(V, x) || gen_is_constant_wrt(V, x, ctx)) continue;
    const gen parts = cmd_partfrac(gen_from_vecteur(vecteur{normal_core(V, true, ctx), x}, VECT_SEQUENCE), ctx);
    if (!gen_is_symbolic_of(parts, fn_plus) || parts.symb().argument.type != _VECT) continue;
    vecteur pieces;
    for (const gen& t : parts.symb().argument.vect()) pieces.push_back(gen_mul(t, f));
    gen r(0);
    const gen G = integrate_by_linearity(gen_symbolic(fn_plus, gen_from_vecteur(pieces)), x, r, ctx);
    if (gen_is_zero(G)) continue;
    remains = r;
    result = G;
    return true;
  }
  for (std::size_t j = 0; j < factors.size(); ++j) {
    const gen& f = factors[j];
    if (!qualifies(f)) continue;
    vecteur others;
    for (std::size_t i = 0; i < factors.size(); ++i)
      if (i != j) others.push_back(factors[i]);
    const gen V = cmd_multiply(gen_from_vecteur(others), ctx);
    if (gen_is_constant_wrt(V, x, ctx)) continue;
    gen r(0);
    const gen F = integrate_by_linearity(V, x, r, ctx);
    if (!gen_is_zero(r) || gen_is_zero(F)) continue;
    // F f' term by term, each in normal form: (x*asin(x)+sqrt(1-x^2))/x is
    // asin(x) + sqrt(1-x^2)/x, two integrals of known kinds.
    const gen df = derive_wrt_identifier(f, x, ctx);
    vecteur products;
    const gen Fs = merge_numeric_factors(cmd_regrouper(F, ctx));
    if (gen_is_symbolic_of(Fs, fn_plus) && Fs.symb().argument.type == _VECT) {
      for (const gen& t : Fs.symb().argument.vect()) products.push_back(cmd_ratnormal(gen_mul(t, df)));
    } else {
      products.push_back(cmd_ratnormal(gen_mul(Fs, df)));
    }
    gen rest(0);
    const gen T = integrate_by_linearity(gen_symbolic(fn_plus, gen_from_vecteur(products)), x, rest, ctx);
    if (!gen_is_zero(rest)) continue;
    result = gen_sub(gen_mul(F, f), T);
    return true;
  }
  return false;
}

}  // namespace

bool integrate_by_parts_inverse(const gen& e, const gen& x, gen& remains, gen& result, const eval_context* ctx) {
  if (e.type != _SYMB) return false;
  const symbolic_node& s = e.symb();
  if (s.operation == fn_times && s.argument.type == _VECT) {
    const vecteur& factors = s.argument.vect();
    for (std::size_t j = 0; j < factors.size(); ++j) {
      const gen& f = factors[j];
      if (!qualifies(f)) continue;
      vecteur others;
      for (std::size_t i = 0; i < factors.size(); ++i)
        if (i != j) others.push_back(factors[i]);
      const gen V = cmd_multiply(gen_from_vecteur(others), ctx);
      gen F;
      if (!cofactor_antiderivative(V, inverse_function_of(f), x, F, ctx) ||
          !one_radicand(gen_mul(F, derive_wrt_identifier(f, x, ctx)), x))
        continue;
      gen rest(0);
      const gen T = integrate_derivative_product(F, f, x, true, rest, ctx);
      // With a cofactor that is neither rational nor algebraic, an integral
      // left over would only be another form of the one asked for.
      if (!gen_is_zero(rest) && !is_algebraic_in(V, x)) continue;
      remains = gen_neg(rest);
      result = gen_sub(gen_mul(F, f), T);
      return true;
    }
    return by_parts_second_chance(factors, x, remains, result, ctx);
  }
  if (!qualifies(e)) return false;
  gen rest(0);
  const gen T = integrate_derivative_product(x, e, x, false, rest, ctx);
  remains = gen_neg(rest);
  result = gen_sub(gen_mul(x, e), T);
  return true;
}

}  // namespace zarn
