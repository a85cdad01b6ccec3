// Integer and fraction commands: numerator and denominator (fxnd), proper
// fractions (propfrac), a pair simplified by its gcd (simp2), the Bezout
// solvers abcuv (polynomials) and iabcuv (integers), a prime as a sum of
// two squares (pa2b2) and the factor lists of expressions (factors, divis).
// Registered with the integer commands (numbers/factorisation_commands.h).
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// [numerator, denominator] of e, both in normal form, the denominator 1
// for a polynomial: the two parts of e's rational form over its variables,
// made expressions again.
gen numerator_denominator(const gen& e);
// fxnd(e), f2nd(e): numerator_denominator of e; a list element by element,
// its subtype kept. Solving, geometry and the compatibility commands rely
// on the pair form.
gen cmd_fxnd(const gen& e);

// q + (r/g)/(D/g), unevaluated, for the integers N and D > 0: r = N rem D
// (signed like N), q = (N - r)/D, g = gcd(r, D). So 7/3 gives 2 + 1/3 and
// 5 gives 5 + 0/1.
gen propfrac_rational(const gen& numerator, const gen& denominator);
// propfrac(e), propfrac(e, x): the polynomial part of e in x (by default
// its first variable) plus the proper fraction left; a rational number
// through propfrac_rational. A number that is neither integer nor rational
// is returned as it is.
gen cmd_propfrac(const gen& arg, const eval_context* ctx);

// simp2(a, b): [a/g, b/g] in normal form, g = gcd(a, b). Anything but a
// pair of non-lists raises "Bad Argument Value".
gen cmd_simp2(const gen& args, const eval_context* ctx);

// [U, V] with a U + b V = c in x, from the extended gcd d of a and b; U and
// V reduced modulo b and a when deg c < deg a + deg b. When d does not
// divide c: "No solution in ring Error: Bad Argument Value".
gen polynomial_abcuv(const gen& a, const gen& b, const gen& c, const gen& x, const eval_context* ctx);
// abcuv(a, b, c [, x]) with x the identifier x by default; fewer than three
// arguments raise "Bad Argument Value".
gen cmd_abcuv(const gen& args, const eval_context* ctx);

// [u c', v c'] with u a' + v b' = 1 from the extended gcd of a' = a/g and
// b' = b/g, c' = c/g, g = gcd(a, b): a u c' + b v c' = c. "Bad Argument
// Value" when g does not divide c.
gen integer_abcuv(const gen& a, const gen& b, const gen& c);
// iabcuv(a, b, c) of three integers; any other argument raises
// "Bad Argument Value".
gen cmd_iabcuv(const gen& args);

// [a, b] with a^2 + b^2 = p, a >= 0, b >= 0, for a prime p = 1 mod 4: a
// square root y of -1 modulo p, then the Gauss reduction of the lattice
// basis (0, p), (1, y). "Bad Argument Value" for p != 1 mod 4, for p = 1
// and when no decomposition is found (p not prime).
gen sum_of_two_squares(const gen& p);
// pa2b2(p); a non-integer raises "Bad Argument Value".
gen cmd_pa2b2(const gen& p);

// factors(e): factors_list of e in the identifier x (the flat list, nested
// in the Maple syntax mode); a list element by element.
gen cmd_factors(const gen& e, const eval_context* ctx);
// divis(e): the divisors of e from its flat factor list in x
// (divisors_from_factors): factors of a denominator contribute nothing;
// a list element by element. An integer has the divisors of idivis
// ("Bad Argument Value" for 0).
gen cmd_divis(const gen& e, const eval_context* ctx);

}  // namespace zarn
