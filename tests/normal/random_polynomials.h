// Seeded random polynomials for the checks that compute a result two ways.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "normal/normal.h"
#include "test_util.h"
#include "values/numbers.h"

namespace zarn::stats_test {

// Integers in [lo, hi], biased towards 0 and the ends.
inline int draw(std::mt19937& g, int lo, int hi) {
  const int kind = std::uniform_int_distribution<int>(0, 9)(g);
  if (kind == 0) return lo;
  if (kind == 1) return hi;
  if (kind == 2 && lo <= 0 && hi >= 0) return 0;
  return std::uniform_int_distribution<int>(lo, hi)(g);
}

// The text of sum c_k v^k for the coefficients, lowest power first.
inline std::string polynomial_text(const std::vector<std::string>& coeffs, const std::string& v) {
  std::string s = "0";
  for (std::size_t k = 0; k < coeffs.size(); ++k) s += "+(" + coeffs[k] + ")*" + v + "^" + std::to_string(k);
  return s;
}

// A polynomial in x of degree at most max_degree, integer coefficients in
// [-9, 9], some of them multiplied by y when with_y is set.
inline std::string random_polynomial(std::mt19937& g, int max_degree, bool with_y) {
  const int degree = draw(g, 0, max_degree);
  std::vector<std::string> coeffs;
  for (int k = 0; k <= degree; ++k) {
    std::string c = std::to_string(draw(g, -9, 9));
    if (with_y && draw(g, 0, 2) == 0) c += "*y^" + std::to_string(draw(g, 1, 2));
    coeffs.push_back(c);
  }
  return polynomial_text(coeffs, "x");
}

// a and b differ by a normal form of zero.
inline bool same_value(const gen& a, const gen& b) { return gen_is_zero(cmd_ratnormal(gen_sub(a, b))); }

inline gen call(gen (*handler)(const gen&, const eval_context*), const vecteur& args,
                const eval_context* ctx = nullptr) {
  return handler(args.size() == 1 ? args.front() : gen_from_vecteur(args, VECT_SEQUENCE), ctx);
}

}  // namespace zarn::stats_test
