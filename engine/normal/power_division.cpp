/*
 * Divides two polynomials by increasing powers of one variable. Both operands are put in rational
 * form over a shared variable list with the main variable first, and their numerators are split
 * into coefficient lists, lowest power first. A recurrence on those lists yields the quotient's
 * coefficients, and the denominators, free of the main variable, come back as one factor at the
 * end.
 */
#include "normal/power_division.h"

#include "arith/arith.h"
#include "normal/degree_commands.h"
#include "normal/normal.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "session/interrupt.h"
#include "stats/commands.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The coefficients of a rational-form numerator in the main variable,
// lowest power first, each turned back into an expression over the other
// variables.
vecteur increasing_coefficients(const gen& num, const vecteur& vars, const eval_context* ctx) {
  if (num.type != _POLYNOME) return vecteur{r2e_gen(num, vars, ctx)};
  // The coefficients no longer contain the main variable, so they are converted over the list
  // without its first entry.
  const vecteur others(vars.begin() + 1, vars.end());
  const vecteur c = polynome_coeffs_in_var(num.poly(), 1);
  vecteur out;
  out.reserve(c.size());
  for (auto it = c.rbegin(); it != c.rend(); ++it) out.push_back(r2e_gen(*it, others, ctx));
  return out;
}

}  // namespace

gen cmd_divpc(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_divpc, args);
  const vecteur& a = args.vect();
  if (a.size() < 3 || a[2].type != _SMALLINT_) raise_bad_argument_value(ctx);
  const int n = a[2].val;
  const gen x = a.size() == 3 ? default_variable : a.back();
  if (x.type != _IDNT || a[0].type == _VECT || a[1].type == _VECT) raise_bad_argument_type(ctx);
  vecteur vars{x};
  lvar_collect(a[0], vars);
  lvar_collect(a[1], vars);
  const fraction A = sym2r_fraction(a[0], vars, ctx);
  const fraction B = sym2r_fraction(a[1], vars, ctx);
  for (const gen* den : {&A.den, &B.den})
    if (den->type == _POLYNOME && polynome_degree_in_var(den->poly(), 0) > 0) raise_bad_argument_value(ctx);
  const vecteur num_a = increasing_coefficients(A.num, vars, ctx);
  const vecteur num_b = increasing_coefficients(B.num, vars, ctx);
  const gen& b0 = num_b.front();
  // Each step of the recurrence divides by b_0, so B = x, with coefficients 0 and 1, stops here.
  if (gen_is_zero(b0)) raise_division_by_zero(a[1], ctx);
  // q_k = (a_k - sum_{j=1..k} b_j q_{k-j}) / b_0, each coefficient brought
  // to its normal form over the other variables as it is found.
  vecteur q;
  for (int k = 0; k <= n; ++k) {
    check_user_interruption();
    // Powers beyond the degree of A count as 0. For A = 1, B = 1 - x, n = 2, each q_k is 1, giving
    // 1 + x + x^2.
    gen c = static_cast<std::size_t>(k) < num_a.size() ? num_a[k] : gen(0);
    for (int j = 1; j <= k && static_cast<std::size_t>(j) < num_b.size(); ++j)
      c = gen_sub(c, gen_mul(num_b[j], q[k - j]));
    q.push_back(normal_core(gen_div(c, b0), true, ctx));
  }
  gen sum(0);
  for (int k = n; k >= 0; --k) sum = gen_add(sum, gen_mul(q[k], gen_pow_int(x, k)));
  // The recurrence saw only numerators, and A/B = (A.num/B.num) * (B.den/A.den). For A = 1/y, B =
  // 1 the sum is 1 and this factor restores 1/y.
  const gen scale = gen_div(r2e_gen(B.den, vars, ctx), r2e_gen(A.den, vars, ctx));
  return rational_form_to_expression(sym2r_fraction(gen_mul(sum, scale), vars, ctx), vars, ctx);
}

}  // namespace zarn
