// Romberg quadrature: trapezoid sums on halved steps extrapolated to zero
// step (Richardson), in the arithmetic of the bounds.
#include "integration/romberg.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_integration.h>

#include <cmath>
#include <exception>
#include <limits>
#include <ostream>
#include <vector>

#include "arith/arith.h"
#include "calculus/limit.h"
#include "calculus/subst.h"
#include "elementary/command_table.h"
#include "integration/commands.h"
#include "integration/integrate_core.h"
#include "integration/primitives.h"
#include "prog/command_table.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

constexpr int default_passes = 10;

gen sample(const gen& f, const gen& x, const gen& X, const eval_context* ctx) {
  return gen_evalf(subst(f, x, X, false, ctx), eval_context_eval_level(ctx), ctx);
}

bool is_approx_number(const gen& g) { return g.type == _DOUBLE_ || g.type == _LONGFLOAT; }

gen unevaluated_integral(const gen& args) { return gen_symbolic(fn_integrate, args); }

}  // namespace

gen symb_romberg(const gen& args) { return gen_symbolic(fn_romberg, args); }

namespace {

// The integrand of the adaptive quadrature: one engine evaluation per
// abscissa. GSL is C code, so nothing may be thrown through it: the first
// failure (an error, an interruption, a sample that is no real double) is
// kept and every later sample is NaN, which stops the refinement.
struct singular_integrand {
  const gen& f;
  const gen& x;
  const eval_context* ctx;
  std::exception_ptr error;
  bool not_real = false;
};

double singular_integrand_at(double t, void* data) {
  singular_integrand& in = *static_cast<singular_integrand*>(data);
  if (in.error || in.not_real) return std::numeric_limits<double>::quiet_NaN();
  try {
    check_user_interruption();
    const gen y = gen_evalf_double(subst(in.f, in.x, gen(t), false, in.ctx), 1, in.ctx);
    if (y.type == _DOUBLE_ && std::isfinite(y.dbl)) return y.dbl;
    in.not_real = true;
  } catch (...) {
    in.error = std::current_exception();
  }
  return std::numeric_limits<double>::quiet_NaN();
}

constexpr std::size_t singular_quadrature_intervals = 200;

}  // namespace

bool integral_singular_bounds_double(const gen& f, const gen& x, const gen& a, const gen& b, double tolerance,
                                     double& out, const eval_context* ctx) {
  const gen da = gen_evalf_double(a, 1, ctx), db = gen_evalf_double(b, 1, ctx);
  if (da.type != _DOUBLE_ || db.type != _DOUBLE_ || !std::isfinite(da.dbl) || !std::isfinite(db.dbl)) return false;
  if (da.dbl == db.dbl) {
    out = 0.0;
    return true;
  }
  singular_integrand in{f, x, ctx, nullptr, false};
  gsl_function F;
  F.function = singular_integrand_at;
  F.params = &in;
  gsl_integration_workspace* w = gsl_integration_workspace_alloc(singular_quadrature_intervals);
  if (!w) return false;
  double value = 0.0, error = 0.0;
  const int status = gsl_integration_qags(&F, da.dbl, db.dbl, tolerance > 0 ? tolerance : 1e-10, 1e-10,
                                          singular_quadrature_intervals, w, &value, &error);
  gsl_integration_workspace_free(w);
  if (in.error) std::rethrow_exception(in.error);
  // A divergent integral (1/x on [0,1]) is seen as a sequence of
  // bisections that does not settle: no number is given for it.
  if (in.not_real || status != GSL_SUCCESS || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool romberg_core(const gen& f, const gen& x, const gen& a, const gen& b, const gen& eps, int n, gen& out,
                  const eval_context* ctx) {
  const int level = eval_context_eval_level(ctx);
  gen h = gen_sub(b, a);
  const gen La = gen_evalf(gen_limit(f, x, a, 1, ctx), level, ctx);
  const gen Lb = gen_evalf(gen_limit(f, x, b, -1, ctx), level, ctx);
  const gen T0 = gen_div(gen_mul(h, gen_add(La, Lb)), gen(2));
  std::ostream& log = eval_context_log_stream(ctx);
  if (gen_is_inf(T0) || gen_is_undef(T0) || gen_has_inf_or_undef(T0) || !gen_is_approx(T0)) {
    // No finite limit at a bound: the adaptive quadrature below handles
    // integrable singularities there and refuses divergent integrals.
    const gen tolerance = gen_evalf_double(eps, 1, ctx);
    double value;
    if (!integral_singular_bounds_double(f, x, a, b, tolerance.type == _DOUBLE_ ? tolerance.dbl : 0.0, value, ctx))
      return false;
    out = gen(value);
    return true;
  }
  vecteur P{T0}, C;
  int k = 1;
  for (int i = 0;; ++i) {
    if (i >= n) {
      // The last row is no integral: the caller keeps the integral
      // unevaluated.
      log << "Unable to find numeric integral using Romberg method, returning the last computed line of "
             "approximations"
          << '\n';
      return false;
    }
    check_user_interruption();
    C.clear();
    gen S(0);
    gen X = gen_add(a, gen_div(h, gen(2)));
    for (int j = 0; j < k; ++j) {
      S = gen_add(S, sample(f, x, X, ctx));
      X = gen_add(X, h);
    }
    h = gen_div(h, gen(2));
    C.push_back(gen_add(gen_div(P[0], gen(2)), gen_mul(S, h)));
    gen H(1);
    for (int j = 0; j <= i; ++j) {
      H = gen_mul(gen(4), H);
      C.push_back(gen_div(gen_sub(gen_mul(H, C[static_cast<std::size_t>(j)]), P[static_cast<std::size_t>(j)]),
                          gen_sub(H, gen(1))));
    }
    if (i > n / 2) {
      const gen d = gen_abs(gen_sub(P[static_cast<std::size_t>(i)], C[static_cast<std::size_t>(i) + 1]), ctx);
      if (gen_is_greater_equal_checked(eps, d, ctx)) {
        out = gen_div(gen_add(P[static_cast<std::size_t>(i)], C[static_cast<std::size_t>(i) + 1]), gen(2));
        return true;
      }
    }
    P = C;
    k *= 2;
  }
}

gen cmd_romberg(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) return symb_romberg(args);
  const vecteur& v = args.vect();
  gen f = v[0], x, a, b;
  gen eps(eval_context_epsilon(ctx));
  int n = default_passes;
  if (v.size() == 2) {
    const gen& s = v[1];
    if (!gen_is_symbolic_of(s, fn_equal) || !is_pair(s.symb().argument)) return unevaluated_integral(args);
    const gen& range = s.symb().argument.vect()[1];
    if (!gen_is_symbolic_of(range, fn_interval) || !is_pair(range.symb().argument))
      return unevaluated_integral(args);
    x = s.symb().argument.vect()[0];
    a = range.symb().argument.vect()[0];
    b = range.symb().argument.vect()[1];
  } else if (v.size() == 3) {
    // No upper bound: nothing to compute.
    return symb_romberg(args);
  } else {
    x = v[1];
    a = v[2];
    b = v[3];
    if (v.size() >= 5) eps = gen_evalf(gen_abs(v[4], ctx), 1, ctx);
    if (v.size() >= 6 && v[5].type == _SMALLINT_) n = v[5].val;
  }
  if (x.type != _IDNT) return unevaluated_integral(args);
  // The unsigned infinity as a bound is the end of the real line on its
  // side.
  const gen lower = integration_bound(a, true, b);
  b = integration_bound(b, false, a);
  a = lower;
  if (gen_is_inf(a) || gen_is_inf(b)) {
    // x = tan(t): the infinite interval becomes a finite one.
    const gen tangent = function_ref_call(fn_tan, x, ctx);
    const gen g = gen_mul(subst(f, x, tangent, false, ctx), gen_add(gen(1), gen_mul(tangent, tangent)));
    const gen result = cmd_romberg(
        gen_from_vecteur(vecteur{g, x, function_ref_call(fn_atan, a, ctx), function_ref_call(fn_atan, b, ctx)}),
        ctx);
    if (gen_is_symbolic_of(result, fn_integrate)) return unevaluated_integral(args);
    return result;
  }
  a = gen_evalf(a, 1, ctx);
  b = gen_evalf(b, 1, ctx);
  if (!is_approx_number(a) || !is_approx_number(b)) return unevaluated_integral(args);
  gen out;
  if (!romberg_core(f, x, a, b, eps, n, out, ctx)) return unevaluated_integral(args);
  return out;
}

}  // namespace zarn
