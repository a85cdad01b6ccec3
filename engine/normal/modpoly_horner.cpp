// Evaluation of dense polynomials by Horner's rule (plain, modulo a number,
// at a fraction over a common denominator, at infinity), synthetic
// division by X - x, the expression of a coefficient list, and the command
// horner.
#include "normal/modpoly.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/fraction_pair.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "calculus/derive.h"
#include "elementary/commands.h"
#include "normal/commands.h"
#include "normal/normal.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "poly/polynome.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

// Evaluates coefficient lists stored highest power first, folding each lower coefficient into a
// running value that starts from the leading one. The length, the point and the environment choose
// the path; a fraction point reaches modpoly_horner_fraction only without a modulus and from three
// coefficients up. The command reduces symbolic input to such a list in one variable, then uses
// the same evaluator.
gen modpoly_horner_env(const modpoly& p, const gen& x, const modular_environment* env) {
  const std::size_t n = p.size();
  if (n == 0) return gen(0);
  const gen& lc = p.front();
  if (n == 1) return lc;
  // Only the leading term counts here, and the test precedes the loop so that infinity is never
  // combined with lower coefficients. Since n counts coefficients, n = 4 means degree 3.
  if (gen_is_inf(x)) {
    // Odd degree: the sign follows x; even degree: +infinity.
    if (n % 2 == 0) return gen_mul(lc, x);
    return gen_mul(lc, const_plus_infinity);
  }
  const bool modular = env && env->modular;
  if (n == 2) {
    gen r = gen_add(gen_mul(lc, x), p[1]);
    return modular ? gen_smod(r, env->modulus) : r;
  }
  if (modular) {
    gen r = lc;
    // Reducing at every step keeps the intermediate values from growing with the degree.
    for (std::size_t k = 1; k < n; ++k) r = gen_smod(gen_add(gen_mul(r, x), p[k]), env->modulus);
    return r;
  }
  if (x.type == _FRAC) return modpoly_horner_fraction(p, x.frac());
  gen r = lc;
  for (std::size_t k = 1; k < n; ++k) r = gen_add(gen_mul(r, x), p[k]);
  return r;
}

gen modpoly_horner(const modpoly& p, const gen& x) { return modpoly_horner_env(p, x, nullptr); }

gen horner_gen(const gen& p, const gen& x) {
  if (p.type == _VECT) return modpoly_horner(p.vect(), x);
  return p;
}

// Carries numerator and denominator apart, so one division at the end suffices. For [1, 2, 3] at
// 1/2, r goes 1, 5, 17 while s goes 2, 4, giving 17/4.
gen modpoly_horner_fraction(const modpoly& p, const fraction& x) {
  if (p.empty()) return gen(0);
  if (p.size() == 1) return p.front();
  const gen& n = x.num;
  const gen& d = x.den;
  gen r = p.front(), s = d;
  for (std::size_t k = 1; k < p.size(); ++k) {
    r = gen_add(gen_mul(r, n), gen_mul(p[k], s));
    // Skipped on the last pass: s must end as d to the power of the degree.
    if (k + 1 < p.size()) s = gen_mul(s, d);
  }
  return gen_div(r, s);
}

gen modpoly_horner_smod(const modpoly& p, const gen& x, const gen& m) {
  gen r(0);
  for (const gen& c : p) r = gen_smod(gen_add(gen_mul(r, x), c), m);
  return r;
}

gen modpoly_divide_by_linear(const modpoly& p, const gen& x, const modular_environment* env, modpoly& q) {
  // q is emptied before p is read, so the two must be different lists.
  q.clear();
  if (p.empty()) return gen(0);
  const bool modular = env && env->modular;
  q.reserve(p.size() - 1);
  gen r = p.front();
  for (std::size_t k = 1; k < p.size(); ++k) {
    // Each running value is a quotient coefficient except the last, which is the remainder: [1, 2,
    // 3] with x = 2 gives q = [1, 4] and returns 11.
    q.push_back(r);
    r = gen_add(gen_mul(r, x), p[k]);
    if (modular) r = gen_smod(r, env->modulus);
  }
  return r;
}

gen modpoly_to_expression_shifted(const modpoly& p, const gen& x, int shift) {
  if (p.empty()) return gen(0);
  if (p.size() == 1) return p.front();
  gen sum(0);
  const int n = static_cast<int>(p.size());
  for (int i = 0; i < n; ++i) {
    const int k = n - 1 - i;
    // The shift lowers every exponent, possibly below zero: [1, 2, 3] with shift 1 has exponents
    // 1, 0, -1.
    const int e = k - shift;
    const gen& c = p[static_cast<std::size_t>(i)];
    if (e == 1)
      sum = gen_add(sum, gen_mul(c, x));
    else if (e == 0)
      sum = gen_add(sum, c);
    else
      sum = gen_add(sum, gen_mul(c, gen_symbolic2(fn_pow, x, gen(e))));
  }
  return sum;
}

gen modpoly_to_expression(const modpoly& p, const gen& x) { return modpoly_to_expression_shifted(p, x, 0); }

gen cmd_horner(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_horner, args);
  const vecteur& v = args.vect();
  if (v.size() < 2) raise_bad_argument_value(ctx);
  const gen& p = v[0];
  const gen& a = v[1];
  if (p.type == _VECT) return modpoly_horner(p.vect(), a);
  const gen variable = v.size() == 2 ? letter_gen('x') : v.back();
  // The point must not depend on the variable being replaced.
  if (!gen_is_zero(derive_wrt(a, variable, ctx))) raise_bad_argument_value(ctx);
  // The variable goes in first because the degree test, the coefficient extraction and rest all
  // rely on it holding the first slot.
  vecteur l{variable};
  lvar_collect(p, l);
  lvar_collect(a, l);
  eval_context* context = const_cast<eval_context*>(ctx);
  gen num, den;
  gen_split_num_den(sym2r_gen(p, l, context), num, den);
  // A denominator containing the variable means p is not a polynomial in it.
  if (den.type == _POLYNOME && polynome_first_degree(den.poly()) > 0) raise_bad_argument_value(ctx);
  if (num.type != _POLYNOME) return p;
  const vecteur rest(l.begin() + 1, l.end());
  // Converted over rest, so the point matches coefficients that have lost the first variable.
  const gen point = sym2r_gen(a, rest, context);
  const gen value = modpoly_horner(polynome_coeffs_in_var(num.poly(), 1), point);
  // The denominator is free of the variable: it loses that slot.
  const gen den_rest = den.type == _POLYNOME ? gen_from_polynome(polynome_drop_first_var(den.poly())) : den;
  return gen_div(r2e_gen(value, rest, context), r2e_gen(den_rest, rest, context));
}

}  // namespace zarn
