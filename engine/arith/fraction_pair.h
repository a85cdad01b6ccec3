// The numerator and denominator pair: the payload of _FRAC values and the
// working form of the rational normal form. Nothing forces a normal form;
// each operation says whether it reduces.
#pragma once

#include <iosfwd>

#include "values/gen.h"

namespace zarn {

struct fraction {
  gen num;
  gen den;
  // fraction_from_gen: den = 1.
  explicit fraction(const gen& n) : num(n), den(1) {}
  // fraction_ctor
  fraction(const gen& n, const gen& d) : num(n), den(d) {}
};

// Payload of a _FRAC value.
struct ref_fraction : ref_counted {
  fraction f;
  explicit ref_fraction(const fraction& g) : f(g) {}
};
inline fraction& gen::frac() const { return static_cast<ref_fraction*>(ref)->f; }

// Below, "simplify (x, y)" divides x and y by their common factor with the
// value simplifier gen_simplify_pair, and "gcd-split" does the same with
// the numerator-denominator simplifier simplify_num_den_by_gcd.

// a.num = b.num and a.den = b.den by value equality (1/2 and 2/4 differ).
bool fraction_equal(const fraction& a, const fraction& b);
// simplify (num, den); a denominator -1 moves its sign up; a denominator
// that squares to -1 moves to the numerator as -d.
fraction fraction_normal(const fraction& f);
// f^n: 1/1 for n = 0; the inverse to the power -n for n < 0 (an integer
// denominator keeps its sign in the numerator); num^n over den^n otherwise
// (a denominator one is kept as it is). Not reduced.
fraction fraction_pow_int(const fraction& f, int n);
// "num/den " with the default context.
std::ostream& fraction_print_stream(std::ostream& out, const fraction& f);

// Sums and differences with a value, not reduced.
fraction gen_add_fraction(const gen& g, const fraction& f);   // (g*den + num)/den
fraction fraction_add_gen(const fraction& f, const gen& g);   // (num + den*g)/den
fraction gen_sub_fraction(const gen& g, const fraction& f);   // (g*den - num)/den
fraction fraction_sub_gen(const fraction& f, const gen& g);   // (num - den*g)/den
// a - b over the gcd-split of the denominators.
fraction fraction_sub(const fraction& a, const fraction& b);

// Products and quotients, the cross factors simplified before the products.
fraction gen_mul_fraction(const gen& g, const fraction& f);
fraction fraction_mul_gen(const fraction& f, const gen& g);
fraction fraction_mul(const fraction& a, const fraction& b);
fraction gen_div_fraction(const gen& g, const fraction& f);
fraction fraction_div_gen(const fraction& f, const gen& g);
fraction fraction_div(const fraction& a, const fraction& b);

}  // namespace zarn
