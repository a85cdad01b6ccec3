// Chinese remainders (ichinrem, chinrem) and the extended gcd of
// polynomials (egcd).
//
// A congruence is a modular number a % m or the two-element list [a, m];
// a combination keeps the form of its first congruence.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// ichinrem([c1, c2, ...]): the congruences folded left to right by
// ichinrem_pair. A non-list raises "[a % p, b % q,...] Error: Bad Argument
// Type"; fewer than two congruences the Invalid dimension error.
gen cmd_ichinrem(const gen& args);
// The combination of two congruences: for integers the value
// (gen_ichinrem2, symmetric modulo the product of the moduli) and the lcm
// of the moduli; for polynomials coefficient by coefficient, aligned at the
// constant term, the excess leading coefficients of the longer one copied.
gen ichinrem_pair(const gen& c1, const gen& c2);
// chinrem([A, P], [B, Q] [, x]): [R, P Q] with R = A mod P and R = B mod Q,
// on dense coefficient lists (poly1 results) or on expressions in x.
gen cmd_chinrem(const gen& args, const eval_context* ctx);
// The coefficients of a polynome in its first variable, highest power
// first, each a polynome in the other variables (or a number); [p] for any
// other value.
vecteur gen_coeffs_in_first_var(const gen& p);
// egcd(A, B) on dense coefficient lists: poly1[U, V, D] with
// U A + V B = D; egcd(a, b [, x]) on expressions: [U, V, D] with
// U a + V b = D.
gen cmd_egcd(const gen& args, const eval_context* ctx);

}  // namespace zarn
