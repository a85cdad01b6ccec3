// Modular values and symmetric remainders.
//
// A _MODULAR value is the pair {value, modulus}; the plain constructor
// gen_from_modular_pair (values/construct.h) stores it as it is,
// gen_makemod reduces the value first. The modulus is an integer or, for
// arithmetic modulo a polynomial, a dense coefficient list (highest degree
// first), which is stored unchanged.
//
// The symmetric remainder of a by an integer m is the r congruent to a with
// -|m|/2 < r <= |m|/2: modulo 4 the residues are -1, 0, 1, 2.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The symmetric remainder of a modulo m: integers directly, complex numbers
// part by part, polynomials and lists coefficient by coefficient (a dense
// polynomial loses its leading zeros), expressions through their rational
// form. A modulus 0 leaves a unchanged, and so does an integer modulus for
// values it does not reduce (doubles, fractions, identifiers ...). A
// non-integer modulus with a non-symbolic a raises
// "smod 2nd argument must be an integer".
gen gen_smod(const gen& a, const gen& m);
// The symmetric remainder of an expression: the coefficients of the
// numerator and the denominator of its rational form are reduced.
gen symbolic_smod(const gen& e, const gen& m);
// A copy of v with gen_smod applied to every element.
vecteur vecteur_smod(const vecteur& v, const gen& m);

// The modular value of a modulo m, its value reduced. Lists element by
// element, polynomials coefficient by coefficient (zero coefficients
// dropped). A modular a with the same modulus is kept, with a modulus 0 it
// loses its modulus; with another modulus it nests. A modulus that is
// neither an integer nor a list raises "Bad mod:<m> Error: Bad Argument
// Value".
gen gen_makemod(const gen& a, const gen& m);

// The inverse of an integer or a Gaussian integer a modulo the integer m.
// A non-invertible a raises the "Not invertible" error of the integer
// helpers; other types "invmod Error: Bad Argument Type".
gen gen_invmod(const gen& a, const gen& m);

// a^n modulo m for integers, a list a element by element; a negative n
// inverts a modulo m first. With a machine-integer modulus the result has
// the sign of a (powmod(-2, 3, 5) = -3), with a big modulus it lies in
// 0..|m|-1. A non-integer n raises the Bad Argument Value error of the
// command being evaluated; other types "powmod Error: Bad Argument Type"; a
// modulus 0 "Division by 0 Error: Bad Argument Value".
gen gen_powmod(const gen& a, const gen& n, const gen& m);

// The rational reconstruction of the residue a modulo m: the fraction n/d
// with |n|, |d| at most about sqrt(m/2) and n = a d modulo m. Non-integers
// raise the Bad Argument Value error of the command being evaluated; a
// denominator sharing a factor with m raises "Reconstructed denominator is
// not prime with modulo Error: Bad Argument Value".
gen gen_fracmod(const gen& a, const gen& m);

// The first probable prime >= n. Every start at or below 2 gives 2.
// Non-integers raise "nextprime Error: Bad Argument Type".
gen gen_nextprime(const gen& n);
// The first probable prime <= n; the search stops at 2: a start below 2,
// which has no prime below it, raises "prevprime Error: Bad Argument
// Value". Non-integers raise "prevprime Error: Bad Argument Type".
gen gen_prevprime(const gen& n);

// The sum of two modular values given by their payloads (value, modulus);
// different moduli raise "Mod are different Error: Bad Argument Value".
gen modular_add(const gen* a, const gen* b);

// The inverse of a _MODULAR value modulo its modulus; a polynomial modulus
// without inverse raises "Non invertible Error: Bad Argument Value"; other
// moduli give the unevaluated fraction (1 mod m) / a.
gen modular_inverse(const gen& a);

// a brought into the ring of the modular value `like` before a mixed
// operation: the unreduced pair {a, modulus of like}; a itself when like is
// not modular or a already has like's modulus.
gen modular_coerce(const gen& a, const gen& like);

}  // namespace zarn
