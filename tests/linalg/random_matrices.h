// Seeded random integer matrices for the two-way checks of the linear
// algebra tests.
#pragma once

#include <random>

#include "value_builders.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

using rng_t = std::mt19937;

// A rows x columns matrix of entries drawn from distribution, row by row.
template <class Distribution>
vecteur random_matrix_from(rng_t& rng, int rows, int columns, Distribution entry) {
  vecteur m;
  for (int i = 0; i < rows; ++i) {
    vecteur row;
    for (int j = 0; j < columns; ++j) row.push_back(gen(entry(rng)));
    m.push_back(list(row));
  }
  return m;
}

// A rows x columns matrix of integers drawn uniformly from [low, high].
inline vecteur random_int_matrix(rng_t& rng, int rows, int columns, int low, int high) {
  return random_matrix_from(rng, rows, columns, std::uniform_int_distribution<int>(low, high));
}

// A rows x columns matrix of doubles drawn uniformly from [low, high).
inline vecteur random_double_matrix(rng_t& rng, int rows, int columns, double low, double high) {
  return random_matrix_from(rng, rows, columns, std::uniform_real_distribution<double>(low, high));
}

}  // namespace zarn
