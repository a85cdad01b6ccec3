// Integer, prime and modular commands: smod (mods), powmod, fracmod
// (iratrecon), is_prime, is_pseudoprime, nextprime, prevprime and the
// modular-number operator %, with the helpers that take moduli out of
// values and split integer divisions.
#pragma once

#include "values/gen.h"

namespace zarn {

// smod(a, m): the symmetric remainder (element by element between the rows
// of a two-row matrix); a modulus that is not a Gaussian integer gives the
// node smod(a, m). Anything but a pair raises "check_2d_vecteur Error: Bad
// Argument Type" (not a list) or "... Bad Argument Value" (other length).
gen cmd_smod(const gen& args);
// powmod(a, n, m): a^n modulo the integer m (a list a element by element,
// a negative n through the inverse of a). powmod(a, n, P, p [, x]) (or
// with P and p exchanged): the expression a in one variable (x by default)
// to the power n modulo the polynomial P and the integer p, plain
// coefficients; powmod(a, n, P): p taken from the modular coefficients of
// a, modular coefficients in the result, a raising the Bad Argument Value
// error when it has none. A second variable raises "Too many variables "
// with the variable list. Fewer than three arguments or a non-integer n
// give the node powmod(args).
gen cmd_powmod(const gen& args, const eval_context* ctx);
// fracmod(a, m): the rational reconstruction of a modulo m; anything but a
// pair gives the node fracmod(args).
gen cmd_fracmod(const gen& args);
// 0 for a composite integer, 1 for a probable prime, 2 for a certain prime;
// other values raise "is_probab_prime_p Error: Bad Argument Type".
gen cmd_is_prime(const gen& x);
gen cmd_is_pseudoprime(const gen& x);
// The first prime strictly above x (2 for every x below 2), and the first
// prime strictly below x (an error for x <= 2, which has none).
gen cmd_nextprime(const gen& x);
gen cmd_prevprime(const gen& x);
// a % b from the pair [a, b]: the modular number, reduced and normalised.
// Anything but a pair raises the Bad Argument Value error.
gen cmd_mod(const gen& x, const eval_context* ctx);

// A modular number becomes its value; lists and nodes are walked.
gen gen_strip_modulus(const gen& x);
// The modulus of the first modular number found in x, or 0.
gen gen_find_modulus(const gen& x);
// gen_strip_modulus, then the factors of a product multiplied again.
gen strip_modulus_remultiply(const gen& x);
// [quotient, remainder] of the integer division of a by b.
gen irem_with_quotient(const gen& a, const gen& b);
// The remainder of the integer division of a by b.
gen irem_value(const gen& a, const gen& b);

}  // namespace zarn
