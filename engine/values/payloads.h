// Payload records of _ROOTOF and _TABLE values (the records of the other
// small tags are in values/gen.h).
#pragma once

#include <map>
#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// _ROOTOF: the polynomial's coefficients and the selected value.
struct rootof_payload : ref_counted {
  vecteur coefficients;
  gen value;
  rootof_payload(const vecteur& c, const gen& v) : coefficients(c), value(v) {}
  // The value is released before the coefficients.
};
inline rootof_payload& gen::rootof() const { return *static_cast<rootof_payload*>(ref); }

// The total order of values (gen_order_less), as a comparator for maps.
struct gen_order_less_fn {
  bool operator()(const gen& a, const gen& b) const;
};
using gen_map = std::map<gen, gen, gen_order_less_fn>;

struct ref_table : ref_counted {
  gen_map m;
  ref_table() = default;
  explicit ref_table(const gen_map& t) : m(t) {}
};
inline ref_table& gen::table() const { return *static_cast<ref_table*>(ref); }

}  // namespace zarn
