// Romberg quadrature: trapezoid sums on halved steps extrapolated to zero
// step (Richardson), in the arithmetic of the bounds.
#include "integration/romberg.h"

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

bool romberg_midpoint_double(const gen& f, const gen& x, const gen& a, const gen& b, int n, double& out,
                             const eval_context* ctx) {
  if (n < 0) n = 0;
  std::vector<double> v(static_cast<std::size_t>(n) + 1, 0.0);
  const gen da = gen_evalf(a, 1, ctx), db = gen_evalf(b, 1, ctx);
  const gen width = gen_evalf_double(gen_sub(db, da), 1, ctx);
  if (width.type != _DOUBLE_) return false;
  double h = width.dbl;
  for (int i = 0; i <= n; ++i) {
    check_user_interruption();
    const double h2 = h / 2;
    gen X = gen_add(a, gen(h2));
    double s = 0.0;
    while (gen_is_greater_equal(b, X, ctx)) {
      const gen y = gen_evalf_double(subst(f, x, X, false, ctx), 1, ctx);
      // A sample that is not a real double (complex, symbolic) gives no
      // number at all rather than a meaningless one.
      if (y.type != _DOUBLE_) return false;
      s += y.dbl;
      X = gen_add(X, gen(h));
    }
    v[static_cast<std::size_t>(i)] = s * h;
    h = h2;
  }
  double p = 1.0;
  for (int k = 1; k <= n; ++k) {
    p *= 4;
    for (int j = 0; j <= n - k; ++j)
      v[static_cast<std::size_t>(j)] =
          (p * v[static_cast<std::size_t>(j) + 1] - v[static_cast<std::size_t>(j)]) / (p - 1);
  }
  out = v[0];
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
    log << "Infinity or undefined limit at bounds.\nUsing middle point Romberg method with double precision"
        << '\n';
    double value;
    if (!romberg_midpoint_double(f, x, a, b, n, value, ctx)) return false;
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
