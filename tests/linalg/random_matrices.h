// Seeded random integer matrices for the two-way checks of the linear
// algebra tests.
#pragma once

#include <random>

#include "value_builders.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

using rng_t = std::mt19937;

// A rows x columns matrix of integers drawn uniformly from [low, high].
inline vecteur random_int_matrix(rng_t& rng, int rows, int columns, int low, int high) {
  std::uniform_int_distribution<int> entry(low, high);
  vecteur m;
  for (int i = 0; i < rows; ++i) {
    vecteur row;
    for (int j = 0; j < columns; ++j) row.push_back(gen(entry(rng)));
    m.push_back(list(row));
  }
  return m;
}

}  // namespace zarn
