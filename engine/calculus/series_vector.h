// Terms of a truncated power series (payload of _SPOL1 values). The series
// arithmetic is built with the calculus subsystem.
#pragma once

#include <vector>

#include "values/gen.h"

namespace zarn {

struct series_term {
  gen coeff;
  gen exponent;
  series_term(const gen& c, const gen& e) : coeff(c), exponent(e) {}
};

using series_vector = std::vector<series_term>;

struct ref_series : ref_counted {
  series_vector s;
  explicit ref_series(const series_vector& v) : s(v) {}
};
inline series_vector& gen::spol1() const { return static_cast<ref_series*>(ref)->s; }

}  // namespace zarn
