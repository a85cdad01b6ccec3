// Products of values: the operator * of gen, its dispatcher by type pair,
// the symbolic product for the pairs the dispatcher does not handle, and the
// helpers that carry a product between structured values.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// a * b in the default context. Two immediate integers multiply in 64 bits
// without a call; every other pair goes to gen_mul_dispatch.
gen gen_mul(const gen& a, const gen& b);
// a * b with ctx passed on to the dispatcher.
gen gen_mul_ctx(const gen& a, const gen& b, const eval_context* ctx);
// The product for a dispatch key other than 0 (two immediate integers).
// Counts interruption_counter and polls the user interruption every 256th
// call.
gen gen_mul_dispatch(const gen& a, const gen& b, int key, const eval_context* ctx);
// The product of the pairs the dispatcher does not handle: special values,
// graphic objects, fractions, extensions, signs, equations and finally a
// flat, unsorted product node.
gen gen_mul_symbolic(const gen& a, const gen& b, const eval_context* ctx);

// a becomes a * b; returns a copy of the new a. An unshared big integer
// multiplied by an integer is updated in its own storage.
gen gen_mul_inplace(gen& a, const gen& b, const eval_context* ctx);
gen gen_mul_inplace_default_ctx(gen& a, const gen& b);

gen operator*(const gen& a, const gen& b);
gen& operator*=(gen& a, const gen& b);

// Product of two _POLYNOME values; raises "mulpoly Error: Bad Argument Type"
// for any other operand.
gen mulpoly(const gen& a, const gen& b);
// c becomes a * b, reusing c's storage: doubles and immediates in place, an
// unshared big integer multiplied by GMP into its own integer (no shrink).
// No interruption polling: the callers are inner loops.
void gen_mul_into(const gen& a, const gen& b, gen& c);
// out becomes x^n (n >= 1) by repeated squaring, O(log n) products.
void gen_pow_by_squaring(const gen& x, unsigned n, gen& out);
// The least common multiple: normal(a / gcd(a, b)) * b.
gen gen_lcm(const gen& a, const gen& b);
// The product of two modular values given their payloads (value, modulus);
// different moduli raise "Mod are different Error: Bad Argument Value".
gen modular_mul(const gen* a, const gen* b);
// The squared modulus: g * g for real numbers, re^2 + im^2 for a complex,
// g * conj(g) otherwise.
gen gen_norm2(const gen& g, const eval_context* ctx);
// The Gaussian quotient of a by b, each part rounded to the nearest integer
// (halves away from zero).
gen gen_complex_rounded_quotient(const gen& a, const gen& b);
// A copy of v whose first element (if any) is multiplied by x on the right.
vecteur vecteur_mul_first(const gen& x, const vecteur& v);
// A long float truncated toward zero to an integer; lists element by
// element; any other value unchanged.
gen long_float_integer_part(const gen& g, const eval_context* ctx);
// The real parts of the elements of v, in order.
vecteur vecteur_re(const vecteur& v, const eval_context* ctx);

}  // namespace zarn
