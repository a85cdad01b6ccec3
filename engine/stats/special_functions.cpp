// Beta, the Airy functions, normal random draws and moyal.
#include "stats/special_functions.h"

#include <gsl/gsl_mode.h>
#include <gsl/gsl_sf_airy.h>

#include <cmath>

#include "arith/arith.h"
#include "elementary/gamma_functions.h"
#include "normal/normal.h"
#include "platform/crt_rand.h"
#include "stats/distribution_commands.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// 2^-15: the 15-bit draws scaled to [0, 1).
constexpr double draw_scale = 3.0517578125e-05;
constexpr double two_pi_double = 6.283185307179586;

// (k - 1)! (m - k)! / m! with the sign (-1)^k, 1 <= k <= m: B(-m, k).
gen beta_at_pole_pair(int m, int k) {
  gen r(1);
  // (k - 1)! / (m (m - 1) ... (m - k + 1)), the factors of m! / (m - k)!.
  for (int j = 1; j < k; ++j) r = gen_mul(r, gen(j));
  for (int j = m - k + 1; j <= m; ++j) r = gen_div(r, gen(j));
  return k % 2 == 0 ? r : gen_neg(r);
}

gen airy_ai_value(const gen& x, const eval_context* ctx) {
  const gen v = gen_evalf(x, 1, ctx);
  if (v.type == _DOUBLE_) return gen(gsl_sf_airy_Ai(v.dbl, GSL_PREC_DOUBLE));
  return gen_symbolic(fn_Airy_Ai, x);
}

gen airy_bi_value(const gen& x, const eval_context* ctx) {
  const gen v = gen_evalf(x, 1, ctx);
  if (v.type == _DOUBLE_) return gen(gsl_sf_airy_Bi(v.dbl, GSL_PREC_DOUBLE));
  return gen_symbolic(fn_Airy_Bi, x);
}

}  // namespace

gen gen_Beta(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.type == _SMALLINT_ && b.type == _SMALLINT_ && (a.val <= 0 || b.val <= 0)) {
    // The formula would divide one infinity by another.
    if (a.val <= 0 && b.val <= 0) return symbol_infinity;
    const int pole = a.val <= 0 ? a.val : b.val, other = a.val <= 0 ? b.val : a.val;
    if (pole + other <= 0) return beta_at_pole_pair(-pole, other);
  }
  // Exact values of Gamma combine into normal form: Beta(1/2,1/2) is pi,
  // not sqrt(pi)*sqrt(pi).
  return exact_constant_normal(
      gen_div(gen_mul(gen_Gamma(a, ctx), gen_Gamma(b, ctx)), gen_Gamma(gen_add(a, b), ctx)), ctx);
}

gen cmd_Beta(const gen& args, const eval_context* ctx) {
  if (is_pair(args)) return gen_Beta(args.vect()[0], args.vect()[1], ctx);
  return gen_symbolic(fn_Beta, args);
}

gen cmd_Airy_Ai(const gen& x, const eval_context* ctx) { return apply_elementwise_ctx(x, airy_ai_value, ctx); }

gen cmd_Airy_Bi(const gen& x, const eval_context* ctx) { return apply_elementwise_ctx(x, airy_bi_value, ctx); }

double randnorm_draw() {
  // The process-wide generator, not reseeded from the session's seed: it
  // goes on from wherever earlier draws left it (srand sets it too).
  int a = crt_rand();
  while (a == 0) a = crt_rand();
  const int b = crt_rand();
  const double r = std::sqrt(-2 * std::log(a * draw_scale));
  return r * std::cos(two_pi_double * (b * draw_scale));
}

gen cmd_randNorm(const gen& args, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_value(nullptr);
  const gen s = gen_add(args.vect()[0], gen_mul(args.vect()[1], gen(randnorm_draw())));
  return gen_evalf_inline(s, 1, ctx);
}

gen cmd_moyal(const gen& args) {
  if (!is_list_of(args, 4)) raise_bad_argument_value_msg("moyal/_moyal");
  return gen_symbolic(fn_moyal, args);
}

std::string moyal_latex_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return texprint_infix_operator(args, "#", ctx);
}

}  // namespace zarn
