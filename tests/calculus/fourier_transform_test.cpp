// fft and ifft against two other transforms: the direct O(n^2) sums
// (complex and modular) and GSL's mixed-radix FFT; and ifft undoing fft,
// for every length from 2 to 64 with seeded random data.
#include "calculus/fourier_transform.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_fft_complex.h>
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "test_util.h"
#include "values/construct.h"

namespace zarn {
namespace {

using fft_complex = std::complex<double>;
using fft_int = std::int64_t;

gen fft_complex_list(const std::vector<fft_complex>& v) {
  vecteur out;
  for (const fft_complex& z : v) out.push_back(gen_from_complex_double(z.real(), z.imag()));
  return gen_from_vecteur(std::move(out));
}

std::vector<fft_complex> fft_complex_values(const gen& g) {
  std::vector<fft_complex> out;
  if (g.type != _VECT) return out;
  for (const gen& e : g.vect()) out.push_back(gen_to_complex_double(e));
  return out;
}

// sum_j v_j e^(sign 2 pi i j k / n), divided by n for the inverse.
std::vector<fft_complex> fft_direct_complex(const std::vector<fft_complex>& v, bool inverse) {
  const std::size_t n = v.size();
  const double pi = std::acos(-1.0);
  std::vector<fft_complex> out(n);
  for (std::size_t k = 0; k < n; ++k) {
    fft_complex sum = 0;
    for (std::size_t j = 0; j < n; ++j)
      sum += v[j] * std::polar(1.0, (inverse ? 2 : -2) * pi * static_cast<double>((j * k) % n) / n);
    out[k] = inverse ? sum / static_cast<double>(n) : sum;
  }
  return out;
}

// GSL's mixed-radix transform (its forward sign is e^(-2 pi i jk/n), its
// inverse divides by n, as fft and ifft do).
std::vector<fft_complex> fft_gsl(const std::vector<fft_complex>& v, bool inverse) {
  const std::size_t n = v.size();
  std::vector<double> data(2 * n);
  for (std::size_t j = 0; j < n; ++j) {
    data[2 * j] = v[j].real();
    data[2 * j + 1] = v[j].imag();
  }
  gsl_fft_complex_wavetable* table = gsl_fft_complex_wavetable_alloc(n);
  gsl_fft_complex_workspace* work = gsl_fft_complex_workspace_alloc(n);
  const int status = inverse ? gsl_fft_complex_inverse(data.data(), 1, n, table, work)
                             : gsl_fft_complex_forward(data.data(), 1, n, table, work);
  gsl_fft_complex_workspace_free(work);
  gsl_fft_complex_wavetable_free(table);
  EXPECT_EQ(status, GSL_SUCCESS);
  std::vector<fft_complex> out(n);
  for (std::size_t j = 0; j < n; ++j) out[j] = fft_complex(data[2 * j], data[2 * j + 1]);
  return out;
}

// The largest distance between two transforms, relative to the size of the
// data.
double fft_distance(const std::vector<fft_complex>& a, const std::vector<fft_complex>& b, double scale) {
  if (a.size() != b.size()) return HUGE_VAL;
  double worst = 0;
  for (std::size_t k = 0; k < a.size(); ++k) worst = std::max(worst, std::abs(a[k] - b[k]) / scale);
  return worst;
}

// Random data biased towards the corner cases: all real, all zero but one,
// a constant, large and small magnitudes mixed.
std::vector<fft_complex> fft_random_data(std::size_t n, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<fft_complex> v(n);
  const int shape = static_cast<int>(rng() % 5);
  for (std::size_t j = 0; j < n; ++j) {
    switch (shape) {
      case 0: v[j] = fft_complex(unit(rng), 0); break;
      case 1: v[j] = j == n / 2 ? fft_complex(1, -2) : fft_complex(0, 0); break;
      case 2: v[j] = fft_complex(3, 0); break;
      case 3: v[j] = fft_complex(unit(rng) * 1e6, unit(rng) * 1e-3); break;
      default: v[j] = fft_complex(unit(rng), unit(rng)); break;
    }
  }
  return v;
}

TEST(FourierTransform, ComplexAgreesWithDirectSumsAndGslForEveryLength) {
  std::mt19937_64 rng(20240605);
  for (std::size_t n = 2; n <= 64; ++n) {
    for (int round = 0; round < 2; ++round) {
      const std::vector<fft_complex> v = fft_random_data(n, rng);
      double scale = 1;
      for (const fft_complex& z : v) scale += std::abs(z);
      const gen data = fft_complex_list(v);
      const std::vector<fft_complex> X = fft_complex_values(cmd_fft(data, nullptr));
      ASSERT_EQ(X.size(), n);
      EXPECT_LT(fft_distance(X, fft_direct_complex(v, false), scale), 1e-9) << "fft, n = " << n;
      EXPECT_LT(fft_distance(X, fft_gsl(v, false), scale), 1e-9) << "fft against GSL, n = " << n;
      const std::vector<fft_complex> x = fft_complex_values(cmd_ifft(data, nullptr));
      EXPECT_LT(fft_distance(x, fft_direct_complex(v, true), scale), 1e-9) << "ifft, n = " << n;
      EXPECT_LT(fft_distance(x, fft_gsl(v, true), scale), 1e-9) << "ifft against GSL, n = " << n;
      // ifft(fft(v)) gives v back.
      const std::vector<fft_complex> back = fft_complex_values(cmd_ifft(cmd_fft(data, nullptr), nullptr));
      EXPECT_LT(fft_distance(back, v, scale), 1e-9) << "ifft(fft(v)), n = " << n;
    }
  }
}

TEST(FourierTransform, RealDataGiveConjugateSymmetricValuesAndPlainDoubles) {
  // The roots at quarter turns are exact: a value that vanishes is a zero,
  // not rounding noise, and X_0 and X_(n/2) are plain doubles.
  EXPECT_EQ(text(eval_parsed("fft([1,2,3,4])")), "[10.0,-2.0+2.0*i,-2.0,-2.0-2.0*i]");
  EXPECT_EQ(text(eval_parsed("fft([1,1,1,1])")), "[4.0,0.0,0.0,0.0]");
  const gen X = eval_parsed("fft([3,-1,4,1,-5,9,2,6])");
  const std::vector<fft_complex> Y = fft_complex_values(X);
  ASSERT_EQ(Y.size(), 8u);
  EXPECT_EQ(X.vect()[0].type, _DOUBLE_);
  EXPECT_EQ(X.vect()[4].type, _DOUBLE_);
  for (std::size_t k = 1; k < 8; ++k) EXPECT_LT(std::abs(Y[8 - k] - std::conj(Y[k])), 1e-12) << k;
}

fft_int fft_powmod(fft_int a, fft_int e, fft_int p) {
  __int128 r = 1, b = ((a % p) + p) % p;
  for (; e > 0; e >>= 1, b = b * b % p)
    if (e & 1) r = r * b % p;
  return static_cast<fft_int>(r);
}

bool fft_is_prime(fft_int p) {
  if (p < 2) return false;
  for (fft_int d = 2; d * d <= p; ++d)
    if (p % d == 0) return false;
  return true;
}

fft_int fft_symmetric(fft_int a, fft_int p) {
  a %= p;
  if (a < 0) a += p;
  return 2 * a > p ? a - p : a;
}

// A prime p = 1 mod n above start and an element of order exactly n.
void fft_prime_and_root(fft_int n, fft_int start, fft_int& p, fft_int& w) {
  p = (start / n + 1) * n + 1;
  while (!fft_is_prime(p)) p += n;
  for (fft_int g = 2;; ++g) {
    w = fft_powmod(g, (p - 1) / n, p);
    bool primitive = true;
    for (fft_int q = 2; q <= n; ++q)
      if (n % q == 0 && fft_is_prime(q) && fft_powmod(w, n / q, p) == 1) primitive = false;
    if (primitive) return;
  }
}

TEST(FourierTransform, ModularAgreesWithDirectSumsForEveryLength) {
  std::mt19937_64 rng(17);
  // A small prime and one past 2^40, whose products need big integers.
  for (const fft_int start : {fft_int(1000), fft_int(1) << 40}) {
    for (fft_int n = 2; n <= 64; ++n) {
      fft_int p, w;
      fft_prime_and_root(n, start, p, w);
      std::vector<fft_int> v(static_cast<std::size_t>(n));
      // Entries anywhere (reduced by the command), zeros and p - 1 among them.
      for (fft_int& e : v) e = rng() % 4 == 0 ? (rng() % 2 ? 0 : p - 1) : static_cast<fft_int>(rng() % (3 * p)) - p;
      vecteur data;
      for (fft_int e : v) data.push_back(gen_from_int64(e));
      const gen args = gen_from_vecteur(vecteur{gen_from_vecteur(data), gen_from_int64(w), gen_from_int64(p)},
                                        VECT_SEQUENCE);
      const gen X = cmd_fft(args, nullptr);
      ASSERT_EQ(X.type, _VECT);
      ASSERT_EQ(X.vect().size(), v.size());
      const fft_int w_inverse = fft_powmod(w, p - 2, p);
      std::vector<fft_int> expected(v.size());
      for (fft_int k = 0; k < n; ++k) {
        __int128 sum = 0;
        for (fft_int j = 0; j < n; ++j) sum = (sum + static_cast<__int128>(v[j] % p + p) * fft_powmod(w_inverse, j * k, p)) % p;
        expected[k] = fft_symmetric(static_cast<fft_int>(sum), p);
        EXPECT_EQ(text(X.vect()[k]), std::to_string(expected[k])) << "n = " << n << ", p = " << p << ", k = " << k;
      }
      // ifft of the transform gives the data back, in the symmetric range.
      const gen back = cmd_ifft(gen_from_vecteur(vecteur{X, gen_from_int64(w), gen_from_int64(p)}, VECT_SEQUENCE),
                                nullptr);
      ASSERT_EQ(back.type, _VECT);
      for (std::size_t j = 0; j < v.size(); ++j)
        EXPECT_EQ(text(back.vect()[j]), std::to_string(fft_symmetric(v[j], p))) << "n = " << n << ", j = " << j;
    }
  }
}

TEST(FourierTransform, ModularExampleAndItsInverse) {
  // 13 has order 4 modulo 17; fft sums with 13^(-1) = 4.
  EXPECT_EQ(text(eval_parsed("fft([1,2,3,4],13,17)")), "[-7,7,-2,6]");
  EXPECT_EQ(text(eval_parsed("ifft([-7,7,-2,6],13,17)")), "[1,2,3,4]");
  // Length 6 modulo 7 with 3, a generator (order 6).
  EXPECT_EQ(text(eval_parsed("ifft(fft([1,2,3,4,5,6],3,7),3,7)")), "[1,2,3,-3,-2,-1]");
}

TEST(FourierTransform, Errors) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"fft([5])", "fft Invalid dimension"},
      {"ifft([])", "ifft Invalid dimension"},
      {"fft([5],1,7)", "fft Invalid dimension"},
      {"fft(5)", "fft Bad Argument Value"},
      // A list among the data: the modulus was left out.
      {"fft([1,2,3,4],13)", "fft Bad Argument Value"},
      // 2 has order 8 modulo 17, 4 has order 4 (not 2): no transform of
      // that length, whose inverse would not undo it.
      {"fft([1,2,3,4],2,17)", "fft Bad Argument Value"},
      {"fft([1,2],4,17)", "fft Bad Argument Value"},
      // 4 has order 2 modulo 15 but 4 - 1 is not a unit: sum 1 + 4 = 5 is
      // no zero, so 4 is no principal root.
      {"fft([1,2],4,15)", "fft Bad Argument Value"},
      {"fft([1,2.5],-1,3)", "fft Bad Argument Value"},
      {"fft([1,2],-1,1)", "fft Bad Argument Value"},
      {"fft([1,2],1/2,3)", "fft Bad Argument Value"},
  };
  for (const auto& c : cases) {
    const gen input = parse(c.first);
    EXPECT_EQ(error_text([&] { gen_eval(input, 1, nullptr); }), c.second) << c.first;
  }
}

}  // namespace
}  // namespace zarn
