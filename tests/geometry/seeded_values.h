// Seeded exact data for the geometry tests: rationals, plane points and
// space points written as input text, and the exact zero test of an
// expression's text.
#pragma once

#include <random>
#include <string>

#include "test_util.h"
#include "values/numbers.h"

namespace zarn {
namespace seeded_values {

// (n/d) with n in [lo, hi] and d in [1, max_den].
inline std::string rational(std::mt19937& rng, int lo = -9, int hi = 9, int max_den = 4) {
  std::uniform_int_distribution<int> num(lo, hi), den(1, max_den);
  return "(" + std::to_string(num(rng)) + "/" + std::to_string(den(rng)) + ")";
}

// A plane point x + y*i with seeded rational parts.
inline std::string complex_text(std::mt19937& rng) { return "(" + rational(rng) + "+" + rational(rng) + "*i)"; }

// A space point [x, y, z] with seeded rational coordinates.
inline std::string space_text(std::mt19937& rng) {
  return "[" + rational(rng) + "," + rational(rng) + "," + rational(rng) + "]";
}

// The expression simplifies to zero.
inline bool vanishes(const std::string& expression) {
  return gen_is_zero(eval_parsed("simplify(" + expression + ")"));
}

}  // namespace seeded_values
}  // namespace zarn
