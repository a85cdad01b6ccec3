// Newton's method: a damped iteration with step-size control, then an
// undamped polishing phase, in up to five attempts from different starts
// with a doubling iteration budget. The inverse of the Jacobian is computed
// symbolically once and only evaluated at each point.
#include <cmath>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "platform/crt_rand.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "solve/fsolve.h"
#include "solve/newton.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// Finds a root of an expression or a list of expressions numerically. The handler reads the
// variable, start and tolerances, and newton_solve runs each attempt in two phases that share the
// current point and the symbolic inverse. The first phase accepts a move when the residual
// shrinks; the second starts once the full step is within the first tolerance and returns when it
// meets the second. An attempt that leaves the finite numbers or uses up its budget gives way to a
// new random start.
constexpr int newton_attempts = 5;

// |g| as a double: the modulus of a number, the Euclidean norm of a list;
// infinity when it is not a finite number.
double norm_of(const gen& g, const eval_context* ctx) {
  double sum = 0;
  for (const gen& x : gen_to_vecteur(g)) {
    const gen a = gen_evalf_double(gen_abs(x, ctx), 1, ctx);
    if (a.type != _DOUBLE_ || !std::isfinite(a.dbl)) return INFINITY;
    sum += a.dbl * a.dbl;
  }
  return std::sqrt(sum);
}

gen at_point(const gen& f, const gen& x, const gen& point, const eval_context* ctx) {
  return gen_evalf(gen_eval(subst(f, x, point, false, ctx), eval_context_eval_level(ctx), ctx), 1, ctx);
}

gen times(const gen& jinv, const gen& fx) { return gen_mul(jinv, fx); }

}  // namespace

gen newton_random_start(int i) {
  // For draws below 32768 the start lies within 2*i of 0 on each axis, so attempt 3 covers -6 to
  // 6. The range widens with each attempt, and from i = 2 an imaginary part lets complex roots be
  // reached.
  const double u = crt_rand() / 32768.0;
  const gen real(4.0 * i * (u - 0.5));
  if (i == 1) return real;
  const double v = crt_rand() / 32768.0;
  return gen_add(real, gen_mul(imaginary_unit, gen(4.0 * i * (v - 0.5))));
}

gen newton_solve(const gen& f, const gen& x, const gen& guess0, int max_iterations, double eps, double eps2,
                 const eval_context* ctx) {
  gen guess = guess0;
  if (gen_is_symbolic_of(guess, fn_interval) && is_pair(guess.symb().argument))
    guess = gen_div(gen_add(guess.symb().argument.vect()[0], guess.symb().argument.vect()[1]), gen(2));
  const gen j = derive_wrt(f, x, ctx);
  gen jinv = gen_inv(j, ctx);
  // Transposing after the inversion equals inverting the transposed derivative. The product with
  // the residual needs one row per unknown.
  if (jinv.type == _VECT && vecteur_is_matrix(jinv.vect()))
    jinv = gen_from_vecteur(matrix_transpose(jinv.vect()), jinv.subtype);
  bool random = gen_is_undef(guess);
  int budget = max_iterations;
  const std::size_t m = x.type == _VECT ? x.vect().size() : 0;
  // The budget applies to each phase separately: a limit of 10 becomes 10, 20, 40, 80 and 160.
  for (int attempt = 1; attempt <= newton_attempts; ++attempt, budget *= 2) {
    gen x0;
    if (!random) {
      x0 = guess;
    } else if (x.type == _VECT) {
      vecteur start;
      for (std::size_t k = 0; k < m; ++k) start.push_back(newton_random_start(attempt));
      x0 = gen_from_vecteur(std::move(start));
    } else {
      x0 = newton_random_start(attempt);
    }
    // The given guess serves the first attempt alone, so the random starts after it begin at i =
    // 2.
    random = true;
    gen fx = at_point(f, x, x0, ctx);
    double h = 1;
    bool polish = false;
    for (int k = 0; k < budget; ++k) {
      check_user_interruption();
      const gen step = gen_neg(gen_evalf(times(at_point(jinv, x, x0, ctx), fx), 1, ctx));
      const gen x1 = gen_add(x0, gen_mul(gen(h), step));
      // Leaving here keeps polish false, which sends control to the next attempt.
      if (!std::isfinite(norm_of(x1, ctx))) break;
      const double step_norm = norm_of(step, ctx);
      // Tests the full step rather than the damped one, since a small h would otherwise pass for
      // convergence.
      if (eps - step_norm >= 0) {
        x0 = x1;
        polish = true;
        break;
      }
      const gen fx1 = at_point(f, x, x1, ctx);
      // An equal residual counts as no progress. The point stays, h is halved, and the rejected
      // trial still uses one iteration.
      if (norm_of(fx1, ctx) - norm_of(fx, ctx) >= 0) {
        h *= 0.5;
        continue;
      }
      // After a halving to 0.5, accepted steps give 0.6, 0.72, 0.864, 1.0368 and then 1.
      h = h - 0.9 >= 0 ? 1 : h * 1.2;
      x0 = x1;
      fx = fx1;
    }
    if (!polish) continue;
    for (int k = 0; k < budget; ++k) {
      check_user_interruption();
      const gen step =
          gen_neg(gen_evalf(times(subst(jinv, x, x0, false, ctx), subst(f, x, x0, false, ctx)), 1, ctx));
      x0 = gen_add(x0, step);
      const double step_norm = norm_of(step, ctx);
      if (!std::isfinite(norm_of(x0, ctx))) break;
      if (eps2 - step_norm >= 0) return x0;
    }
  }
  // Undefined is the result when no attempt has converged, so callers must test for it.
  return symbol_undef;
}

gen cmd_newton(const gen& args, const eval_context* ctx) {
  const double epsilon = eval_context_epsilon(ctx);
  if (args.type != _VECT) return newton_solve(args, default_variable, symbol_undef, newton_default_iterations, epsilon, 1e-12, ctx);
  const vecteur& a = args.vect();
  if (a.size() < 2) raise_bad_argument_value(ctx);
  if (a.size() == 2) {
    // The form x = a supplies both the variable and the start.
    if (gen_is_symbolic_of(a[1], fn_equal) && is_pair(a[1].symb().argument)) {
      const vecteur& sides = a[1].symb().argument.vect();
      return newton_solve(a[0], sides[0], sides[1], newton_default_iterations, epsilon, 1e-12, ctx);
    }
    return newton_solve(a[0], a[1], symbol_undef, newton_default_iterations, epsilon, 1e-12, ctx);
  }
  int n = newton_default_iterations;
  double eps2 = epsilon;
  // An integer sets the iteration limit and another numeric value the polishing tolerance, in
  // either order; the last of each kind wins. Thus [f, x, 1, 50, 1e-8] runs with n = 50 and eps2 =
  // 1e-8.
  for (std::size_t i = 3; i < a.size(); ++i) {
    if (a[i].type == _SMALLINT_) {
      n = a[i].val;
      continue;
    }
    const gen d = gen_evalf_double(a[i], 1, ctx);
    if (d.type == _DOUBLE_) eps2 = d.dbl;
  }
  const gen r = newton_solve(a[0], a[1], a[2], n, 1e-10, eps2, ctx);
  return r;
}

}  // namespace zarn
