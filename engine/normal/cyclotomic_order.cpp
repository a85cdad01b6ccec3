// Recognition of cyclotomic polynomials: one root found numerically, its
// argument turned into an order n by a continued-fraction approximation of
// 2 pi / argument, and the guess confirmed by building the n-th cyclotomic
// polynomial exactly.
#include "normal/modpoly.h"

#include <climits>
#include <cmath>

#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/parts.h"
#include "linalg/numeric_roots.h"
#include "poly/cyclotomic.h"
#include "poly/polynome.h"
#include "session/context.h"

namespace zarn {

// Truncates x to its integer part, inverts the remainder and repeats, then folds the terms back
// from the last one. For 2.5 the terms are 2 and 2, and the fold gives 2/1, then 5/2.
bool continued_fraction_approx(double x, int& num, int& den, double eps) {
  const double x0 = x;
  std::vector<long long> terms;
  for (int i = 1;; ++i) {
    // A term beyond the machine integers cannot be folded: no approximation.
    if (!(std::fabs(x) < static_cast<double>(INT_MAX))) return false;
    const long long a = static_cast<long long>(x);
    terms.push_back(a);
    const double c = x - static_cast<double>(a);
    // The tolerance grows with i because each inversion magnifies the rounding error left in c.
    if (std::fabs(c) < eps * i || i == 10) break;
    x = 1.0 / c;
  }
  long long q = 0, r = 1;
  for (auto it = terms.rbegin(); it != terms.rend(); ++it) {
    const long long next = q + r * *it;
    q = r;
    r = next;
    // Keeping q and r within int range on each pass means the next product cannot overflow long
    // long.
    if (r > INT_MAX || r < INT_MIN || q > INT_MAX || q < INT_MIN) return false;
  }
  num = static_cast<int>(r);
  den = static_cast<int>(q);
  return std::fabs(x0 - static_cast<double>(num) / den) < eps;
}

// Returns 0 when p is not recognized. Any primitive root will do: exp(2 pi i k/n) gives n/k in
// lowest terms, so the numerator is n. A fifth root at angle 4 pi/5 gives 5/2, hence 5.
int cyclotomic_order_of(const vecteur& p, double eps) {
  vecteur coefficients;
  coefficients.reserve(p.size());
  for (const gen& c : p) {
    if (c.type == _SMALLINT_) {
      coefficients.push_back(c);
    } else if (c.type == _POLYNOME) {
      const polynome& q = c.poly();
      // A zero polynomial has no terms, so this test must precede front().
      if (q.coord.empty())
        coefficients.push_back(gen(0));
      else if (polynome_is_constant(q) && q.coord.front().coeff.type == _SMALLINT_)
        coefficients.push_back(q.coord.front().coeff);
      else
        return 0;
    } else {
      return 0;
    }
  }
  const std::size_t n = coefficients.size();
  if (n == 0) return 0;
  // Cheap palindrome filter before the root search; .val is readable because only _SMALLINT_
  // entries were kept.
  for (std::size_t i = 0; i < n / 2; ++i)
    if (coefficients[i].val != coefficients[n - 1 - i].val) return 0;
  const gen root = polynomial_numeric_root(coefficients, gen(0), eps);
  const gen angle = gen_evalf_double(cmd_arg(root, nullptr), 1, nullptr);
  // A zero angle, from a positive real root, would divide by zero below.
  if (angle.type != _DOUBLE_ || angle.dbl == 0.0) return 0;
  int num = 0, den = 0;
  if (!continued_fraction_approx(6.283185307179586 / angle.dbl, num, den, eps)) return 0;
  const vecteur phi = cyclotomic(num);
  // Equal sizes keep phi[i] in range in the loop below.
  if (phi.size() != n) return 0;
  for (std::size_t i = 0; i < n; ++i)
    if (!gen_equal(phi[i], coefficients[i])) return 0;
  return num;
}

// The context's epsilon serves both the root search and the fraction.
int cyclotomic_order_of_ctx(const vecteur& p, const eval_context* ctx) {
  return cyclotomic_order_of(p, eval_context_epsilon(ctx));
}

}  // namespace zarn
