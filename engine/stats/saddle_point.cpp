#include "stats/saddle_point.h"

#include <cmath>

#include "session/interrupt.h"

namespace zarn {

namespace {

constexpr double ln_sqrt_two_pi = 0.91893853320467274178;
constexpr double two_pi = 6.283185307179586477;

}  // namespace

double stirling_error(double n) {
  // Below 15 the direct difference loses no more than a few units of
  // 1e-15 (its terms are below 50); above, the asymptotic series
  // 1/(12 n) - 1/(360 n^3) + ... is exact to the doubles.
  if (n <= 15) return std::lgamma(n + 1) - (n + 0.5) * std::log(n) + n - ln_sqrt_two_pi;
  const double r = 1 / n, r2 = r * r;
  return r * (1.0 / 12 - r2 * (1.0 / 360 - r2 * (1.0 / 1260 - r2 * (1.0 / 1680 - r2 / 1188))));
}

double deviance_term(double x, double m) {
  if (std::fabs(x - m) < 0.1 * (x + m)) {
    // x ln(x/m) + m - x = (x - m) v + 2 x (v^3/3 + v^5/5 + ...),
    // v = (x - m)/(x + m): each term is small and of one sign.
    const double v = (x - m) / (x + m);
    double s = (x - m) * v, e = 2 * x * v;
    const double v2 = v * v;
    for (int j = 1; j < 1000; ++j) {
      e *= v2;
      const double next = s + e / (2 * j + 1);
      if (next == s) break;
      s = next;
    }
    return s;
  }
  return x * std::log(x / m) + m - x;
}

double poisson_density_saddle(double k, double m) {
  if (k == 0) return std::exp(-m);
  // Small arguments: the direct logarithm loses nothing.
  if (k < 10 && m < 10) return std::exp(k * std::log(m) - m - std::lgamma(k + 1));
  return std::exp(-stirling_error(k) - deviance_term(k, m)) / std::sqrt(two_pi * k);
}

double binomial_density_saddle(double n, double k, double p, double q) {
  if (k == 0) return std::exp(n * std::log1p(-p));
  if (k == n) return std::exp(n * std::log(p));
  const double log_ratio = stirling_error(n) - stirling_error(k) - stirling_error(n - k) -
                           deviance_term(k, n * p) - deviance_term(n - k, n * q);
  return std::exp(log_ratio) * std::sqrt(n / (two_pi * k * (n - k)));
}

void binomial_tails(double n, double p, double k, double& lower, double& upper) {
  const double q = 1 - p;
  // The sum of the far side stops where a term no longer changes it:
  // the terms only shrink from its first one on.
  const auto far_sum = [](double term, double j, double end, double step, auto&& next_term) {
    double s = 0;
    for (long long count = 0; term > 0; ++count) {
      const double t = s + term;
      if (t == s) break;
      s = t;
      if (j == end) break;
      term = next_term(term, j);
      j += step;
      if ((count & 0xffff) == 0xffff) check_user_interruption();
    }
    return s;
  };
  if (k < n * p) {
    // d(j - 1) = d(j) j q / ((n - j + 1) p).
    lower = far_sum(binomial_density_saddle(n, k, p, q), k, 0, -1,
                    [&](double d, double j) { return d * j * q / ((n - j + 1) * p); });
    upper = 1 - lower;
  } else {
    // d(j + 1) = d(j) (n - j) p / ((j + 1) q).
    upper = far_sum(binomial_density_saddle(n, k + 1, p, q), k + 1, n, 1,
                    [&](double d, double j) { return d * (n - j) * p / ((j + 1) * q); });
    lower = 1 - upper;
  }
}

}  // namespace zarn
