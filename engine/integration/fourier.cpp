// Fourier coefficients through the integrate command.
#include "integration/fourier.h"

#include "arith/arith.h"
#include "elementary/commands.h"
#include "integration/integrate_command.h"
#include "normal/normal.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/identifier.h"

namespace zarn {

namespace {

using coefficient_routine = gen (*)(const gen&, const gen&, const gen&, const gen&, const gen&, const eval_context*);

// Entries are handed to routine by position as f, x, T, n, a, so their order in the list is the
// only thing that tells them apart.
gen fourier_dispatch(const gen& args, coefficient_routine routine, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  vecteur v = args.vect();
  // The default a = 0 goes onto the local copy, before the size check, so lists of four and five
  // entries both pass it.
  if (v.size() == 4) v.push_back(gen(0));
  if (v.size() != 5) raise_bad_argument_value(ctx);
  return routine(v[0], v[1], v[2], v[3], v[4], ctx);
}

// For T = 2*pi this is 1, for T = 2 it is pi.
gen angular_frequency(const gen& T, const eval_context* ctx) {
  return gen_mul(gen_mul(gen(2), symbol_pi), gen_inv(T, ctx));
}

// The integral of g over [a, a + T].
gen period_integral(const gen& g, const gen& x, const gen& T, const gen& a, const eval_context* ctx) {
  // Reduced so that a = -pi with T = 2*pi gives the bound pi, not an unreduced sum.
  const gen upper = cmd_ratnormal(gen_add(a, T));
  // Four entries select the definite form of cmd_integrate, which quotes x while it evaluates g
  // and the bounds.
  return cmd_integrate(gen_from_vecteur(vecteur{g, x, a, upper}, VECT_SEQUENCE), ctx);
}

}  // namespace

gen fourier_cn_coefficient(const gen& f, const gen& x, const gen& T, const gen& n, const gen& a,
                           const eval_context* ctx) {
  const gen w = angular_frequency(T, ctx);
  const gen kernel = function_ref_call(fn_exp, gen_mul(gen_mul(gen_mul(gen_from_complex_int(0, -1), w), n), x), ctx);
  const gen I = period_integral(gen_mul(f, kernel), x, T, a, ctx);
  return cmd_normal(gen_mul(gen_inv(T, ctx), I), ctx);
}

gen fourier_bn_coefficient(const gen& f, const gen& x, const gen& T, const gen& n, const gen& a,
                           const eval_context* ctx) {
  const gen w = angular_frequency(T, ctx);
  const gen kernel = function_ref_call(fn_sin, gen_mul(gen_mul(w, n), x), ctx);
  const gen I = period_integral(gen_mul(f, kernel), x, T, a, ctx);
  // n = 0 needs no case of its own: the sine kernel is then zero, whatever the factor.
  return cmd_normal(gen_mul(gen_mul(gen(2), gen_inv(T, ctx)), I), ctx);
}

gen fourier_an_coefficient(const gen& f, const gen& x, const gen& T, const gen& n, const gen& a,
                           const eval_context* ctx) {
  const gen w = angular_frequency(T, ctx);
  const gen kernel = function_ref_call(fn_cos, gen_mul(gen_mul(w, n), x), ctx);
  const gen I = period_integral(gen_mul(f, kernel), x, T, a, ctx);
  gen scale = gen_inv(T, ctx);
  // At n = 0 the kernel is 1 and the coefficient is the mean of f: f = 3 with T = 2 integrates to
  // 6, and 1/T gives 3 where 2/T would give 6. A symbolic n takes 2/T, so putting 0 for n in that
  // result later does not give the mean.
  if (gen_not_equal(n, gen(0))) scale = gen_mul(gen(2), scale);
  return cmd_normal(gen_mul(scale, I), ctx);
}

// The three handlers differ only in the routine they pass.
gen cmd_fourier_an(const gen& args, const eval_context* ctx) {
  return fourier_dispatch(args, fourier_an_coefficient, ctx);
}
gen cmd_fourier_bn(const gen& args, const eval_context* ctx) {
  return fourier_dispatch(args, fourier_bn_coefficient, ctx);
}
gen cmd_fourier_cn(const gen& args, const eval_context* ctx) {
  return fourier_dispatch(args, fourier_cn_coefficient, ctx);
}

}  // namespace zarn
