// Builders and checks shared by the dense-polynomial tests.
#pragma once

#include <initializer_list>
#include <random>
#include <string>

#include "arith/arith.h"
#include "normal/modpoly.h"
#include "values/numbers.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {

// A dense polynomial of immediate integers, highest degree first.
inline modpoly mp(std::initializer_list<int> v) {
  modpoly out;
  for (int c : v) out.push_back(gen(c));
  return out;
}

// An environment modulo p.
inline modular_environment env_mod(int p, bool complex = false) {
  modular_environment env;
  env.modulus = gen(p);
  env.field_size = gen(p);
  env.modular = true;
  env.complex = complex;
  return env;
}

// n coefficients drawn in [-bound, bound] with a non-zero leading one.
inline modpoly random_modpoly(std::mt19937& rng, int n, int bound) {
  std::uniform_int_distribution<int> draw(-bound, bound);
  modpoly out;
  for (int i = 0; i < n; ++i) {
    int c = draw(rng);
    if (i == 0 && c == 0) c = 1;
    out.push_back(gen(c));
  }
  return out;
}

}  // namespace zarn
