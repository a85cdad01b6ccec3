// Payload records of the smaller heap tags.
#pragma once

#include <map>
#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// _COMPLEX (real, imaginary), _EXT (value, minimal polynomial) and
// _MODULAR (value, modulus). The parts are released last to first.
struct ref_gen_pair : ref_counted {
  gen parts[2];
  ref_gen_pair(const gen& a, const gen& b) : parts{a, b} {}
};
inline gen* gen::pair() const { return static_cast<ref_gen_pair*>(ref)->parts; }

struct ref_string : ref_counted {
  std::string s;
  explicit ref_string(const std::string& text) : s(text) {}
  explicit ref_string(std::string&& text) : s(std::move(text)) {}
};
inline std::string& gen::str() const { return static_cast<ref_string*>(ref)->s; }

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

// _EQDATA: a value with the layout numbers of the equation editor.
struct eqwdata {
  gen g;
  int x = 0, y = 0, dx = 0, dy = 0;
  int font = 0, baseline = 0;
  bool selected = false, active = false, hilite = false;
  short modifiable = 0;
};
struct eqdata_payload : ref_counted {
  eqwdata data;
  explicit eqdata_payload(const eqwdata& d) : data(d) {}
};
inline eqdata_payload& gen::eqdata() const { return *static_cast<eqdata_payload*>(ref); }

// Tag 19: reserved plain record of three words.
struct ref_three_words : ref_counted {
  unsigned words[3] = {0, 0, 0};
};

// _RAWPTR_: a pointer the value model does not own.
struct ref_rawptr : ref_counted {
  void* pointer;
  explicit ref_rawptr(void* p) : pointer(p) {}
};
inline void* gen::rawptr() const { return static_cast<ref_rawptr*>(ref)->pointer; }

}  // namespace zarn
