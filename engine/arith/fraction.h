// Fractions as values: a _FRAC value is a numerator and denominator pair
// (arith/fraction_pair.h) for the quotients that the engine does not or cannot
// carry out: rational numbers, quotients of polynomials and of a number by a
// polynomial. This family builds such values with their collapses, turns
// them into symbolic quotients, builds the quotients that division needs
// when a polynomial takes part, and answers whether a value is minus one or
// a square root of minus one.
#pragma once

#include "values/gen.h"

namespace zarn {

struct fraction;
struct polynome;

// The value of the fraction f, in this order:
// - two integers with the denominator 0 give undef (0/0) or infinity;
// - a numerator that is exactly zero gives the integer 0;
// - two integers give the rational number in lowest terms with a positive
//   denominator (an integer when the denominator divides the numerator), so
//   that equal rationals are equal values: 2/4 is stored as 1/2 and 1/(-2)
//   as -1/2;
// - a denominator that is one gives the numerator, minus one its negation;
// - a quotient of Gaussian integers is a Gaussian integer over a positive
//   integer in lowest terms: 2/(2+2i) is (1-i)/2, (-2+2i)/8 is (-1+i)/4;
// - anything else the _FRAC value of f, not reduced.
// Invariant of every _FRAC it makes: the numerator is not exactly zero and
// the denominator is neither one nor minus one.
gen gen_from_fraction_reduced(const fraction& f);

// num a complex number with integer parts and den a non-zero integer:
// divides both by the gcd of num's parts and den, making den positive, and
// returns true; false (nothing changed) for any other pair.
bool reduce_gaussian_over_integer(gen& num, gen& den);

// n/d for two integers (immediate or big), d not zero: lowest terms with a
// positive denominator, an integer when d divides n.
gen integer_fraction_lowest_terms(const gen& n, const gen& d);

// The symbolic quotient of f: inv(den) for a numerator one, inv(-den) for
// minus one, otherwise the product node *[num, inv(den)]. Nothing is
// evaluated.
gen fraction_to_symbolic(const fraction& f);
// fraction_to_symbolic of a _FRAC value; any other value raises
// "gen/_FRAC2_SYMB Error: Bad Argument Value".
gen _FRAC2_SYMB(const gen& g);

// Quotient builders for division. a and b are _POLYNOME values: the exact
// quotient polynomial when b divides a, else the normal form of a/b.
gen polynome_over_polynome(const gen& a, const gen& b);
// c an integer, big integer or complex number, p a polynomial: c itself when
// zero, c divided by a constant numeric p, otherwise the fraction of c and p
// each divided by the gcd of c and p's content.
gen gen_over_polynome(const gen& c, const polynome& p);
// p a polynomial, c an integer, big integer or complex number: 0 for the
// zero polynomial, p/c with their common content removed, folded into the
// coefficients when 1/c is a plain number.
gen polynome_over_gen(const polynome& p, const gen& c);

// g is minus one: -1, -1.0, a complex or constant polynome whose value is
// minus one, a one-element list holding it, the node -(1), a fraction n/(-n),
// a modular value congruent to -1 (modulo 2 that is one), or a user value
// that says so.
bool gen_is_minus_one(const gen& g);

// g * g is minus one: complex, modular and user values by their square,
// constant polynomials and one-element lists by their single coefficient.
bool gen_is_sqrt_minus_one(const gen& g);

}  // namespace zarn
