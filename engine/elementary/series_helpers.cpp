// Numeric series used by the elementary functions.
#include "elementary/series_helpers.h"

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/subst.h"
#include "session/interrupt.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The maximum norm of a term is small enough to stop the matrix series.
bool matrix_term_negligible(const gen& term, double eps, const eval_context* ctx) {
  const gen norm = Linfnorm(term, ctx);
  if (norm.type == _DOUBLE_) return norm.dbl <= eps;
  return !gen_is_greater(norm, gen(eps), ctx);
}

// T_n(3) for the Chebyshev polynomial of the first kind T_n, by
// T_{k+1} = 6 T_k - T_{k-1}: the integer ((3 + 2 sqrt 2)^n + (3 - 2 sqrt 2)^n)/2,
// which the recurrence gives without square roots. T_{-n} = T_n.
gen chebyshev_t_at_three(int n) {
  const long long m = n < 0 ? -static_cast<long long>(n) : n;
  if (m == 0) return gen(1);
  gen previous(1), current(3);
  for (long long k = 1; k < m; ++k) {
    gen next = gen_sub(gen_mul(gen(6), current), previous);
    previous = current;
    current = next;
  }
  return current;
}

}  // namespace

gen matrix_exp_series(const gen& A, double eps, const eval_context* ctx) {
  if (A.type != _VECT || !vecteur_is_square_matrix(A.vect())) raise_bad_argument_type(ctx);
  gen sum = gen_from_vecteur(matrix_identity(static_cast<int>(A.vect().size())));
  gen term = A;
  double k = 2.0;
  for (int added = 0; added < 98; ++added) {
    if (matrix_term_negligible(term, eps, ctx)) break;
    sum = gen_add(sum, term);
    term = gen_mul(gen_mul(gen(1.0 / k), term), A);
    k += 1.0;
  }
  return sum;
}

gen alternating_series_sum(const gen& term, const gen& var, int n, const eval_context* ctx) {
  // Algorithm 1 of Cohen, Villegas and Zagier with b of the opposite sign:
  // the weights c are the partial sums of the coefficients of T_n(1 - 2x).
  const gen d = chebyshev_t_at_three(n);
  const gen half = gen_inv(gen(2), ctx);
  gen b(1);
  gen c = gen_sub(d, b);
  gen s = gen_mul(subst(term, var, gen(0), false, ctx), c);
  for (int i = 1; i < n; ++i) {
    check_user_interruption();
    const gen k(i - 1);
    b = gen_mul(b, gen_add(k, gen(n)));
    b = gen_mul(b, gen_sub(k, gen(n)));
    b = gen_div(gen_div(b, gen_sub(gen(i), half)), gen(i));
    c = gen_sub(gen_neg(b), c);
    s = gen_add(s, gen_mul(subst(term, var, gen(i), false, ctx), c));
  }
  return gen_div(s, d);
}

}  // namespace zarn
