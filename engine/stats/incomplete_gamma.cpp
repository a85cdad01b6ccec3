#include "stats/incomplete_gamma.h"

#include <cfloat>
#include <cmath>

#include "stats/saddle_point.h"

namespace zarn {

namespace {

// From this a on, Temme's expansion with C0 and C1 is exact to the
// doubles wherever the tails are above the least double (there |eta| is
// below sqrt(1490 / a)); below it the series and the continued fraction
// need at most about 10 sqrt(a) terms. Measured against 50-digit values.
constexpr double temme_threshold = 1e5;
constexpr double two_pi = 6.283185307179586477;

// log(1 + u) - u without cancellation for small u.
double log1p_minus(double u) {
  if (std::fabs(u) > 0.25) return std::log1p(u) - u;
  // -u^2/2 + u^3/3 - u^4/4 + ...
  double power = u * u, sum = 0;
  for (int k = 2; k < 200; ++k) {
    const double term = (k % 2 == 0 ? -power : power) / k;
    const double next = sum + term;
    if (next == sum) break;
    sum = next;
    power *= u;
  }
  return sum;
}

// Taylor coefficients in eta of Temme's C0 and C1 (near eta = 0 their
// closed forms cancel): C0 = 1/(lambda - 1) - 1/eta,
// C1 = 1/eta^3 - 1/(lambda - 1)^3 - 1/(lambda - 1)^2 - 1/(12 (lambda - 1)).
constexpr double c0_series[] = {-0.3333333333333333,    0.08333333333333333,   -0.014814814814814815,
                                0.0011574074074074073,  0.0003527336860670194, -0.0001787551440329218,
                                3.919263178522438e-05,  -2.185448510679992e-06, -1.85406221071516e-06,
                                8.296711340953087e-07,  -1.7665952736826078e-07, 6.707853543401498e-09};
constexpr double c1_series[] = {-0.001851851851851852,  -0.003472222222222222, 0.0026455026455026454,
                                -0.0009902263374485596, 0.00020576131687242798, -4.018775720164609e-07,
                                -1.8098550334489977e-05, 7.64916091608111e-06,  -1.6120900894563446e-06,
                                4.647127802807434e-09};

template <std::size_t N>
double horner(const double (&c)[N], double x) {
  double s = 0;
  for (std::size_t k = N; k-- > 0;) s = s * x + c[k];
  return s;
}

// Temme: Q(a, x) = erfc(eta sqrt(a/2))/2 + R, P(a, x) = erfc(-eta sqrt(a/2))/2 - R,
// R = exp(-a eta^2/2) / sqrt(2 pi a) (C0(eta) + C1(eta)/a + ...), with
// lambda = x/a and eta = sign(lambda - 1) sqrt(2 (lambda - 1 - ln lambda)).
void gamma_tails_temme(double a, double x, double& lower, double& upper) {
  const double u = (x - a) / a;
  const double half_eta2 = -log1p_minus(u);
  const double eta = std::copysign(std::sqrt(2 * half_eta2), u);
  double c0, c1;
  if (std::fabs(eta) < 0.3) {
    c0 = horner(c0_series, eta);
    c1 = horner(c1_series, eta);
  } else {
    c0 = 1 / u - 1 / eta;
    c1 = 1 / (eta * eta * eta) - 1 / (u * u * u) - 1 / (u * u) - 1 / (12 * u);
  }
  const double r = std::exp(-a * half_eta2) / std::sqrt(two_pi * a) * (c0 + c1 / a);
  const double z = std::fabs(eta) * std::sqrt(a / 2);
  if (eta < 0) {
    lower = std::erfc(z) / 2 - r;
    upper = 1 - lower;
  } else {
    upper = std::erfc(z) / 2 + r;
    lower = 1 - upper;
  }
}

}  // namespace

void gamma_tails(double a, double x, double& lower, double& upper) {
  if (!(x > 0)) {
    lower = 0;
    upper = 1;
    return;
  }
  if (std::isinf(x)) {
    lower = 1;
    upper = 0;
    return;
  }
  if (a >= temme_threshold) return gamma_tails_temme(a, x, lower, upper);
  // x^a e^-x / Gamma(a + 1).
  const double prefactor = poisson_density_saddle(a, x);
  if (x < a + 1) {
    // P = prefactor (1 + x/(a+1) + x^2/((a+1)(a+2)) + ...): the terms
    // shrink from the start.
    double term = 1, sum = 1;
    for (int j = 1; j < 100000; ++j) {
      term *= x / (a + j);
      const double next = sum + term;
      if (next == sum) break;
      sum = next;
    }
    lower = prefactor * sum;
    upper = 1 - lower;
    return;
  }
  // Q = a prefactor / (x + 1 - a - 1 (1 - a) / (x + 3 - a - 2 (2 - a) / ...)),
  // by the modified Lentz method.
  constexpr double tiny = 1e-300;
  double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
  for (int i = 1; i < 100000; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) <= DBL_EPSILON) break;
  }
  upper = a * prefactor * h;
  lower = 1 - upper;
}

}  // namespace zarn
