// Numerator and denominator pair used by the rational normal form.
#pragma once

#include "values/gen.h"

namespace zarn {

struct fraction {
  gen num;
  gen den;
  fraction(const gen& n, const gen& d) : num(n), den(d) {}
};

// Payload of a _FRAC value.
struct ref_fraction : ref_counted {
  fraction f;
  explicit ref_fraction(const fraction& g) : f(g) {}
};
inline fraction& gen::frac() const { return static_cast<ref_fraction*>(ref)->f; }

}  // namespace zarn
