// Integer commands: factorial, perm (nPr), the Legendre and Jacobi symbols,
// rdiv, the integer divisions irem, iquo and iquorem, iegcd
// (bezout_entiers), lcm and cyclotomic; the pair check most of them share
// and the test for expressions that take integer values.
//
// Integer divisions follow one rule: the remainder of irem is never
// negative (0 <= r < |b| for integers), iquo is the quotient that goes with
// it, and a zero divisor raises "Division by 0 Error: Bad Argument Value"
// before any division is tried.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Returns when g is a _VECT of exactly two elements; otherwise raises
// "check_2d_vecteur Error: Bad Argument Type" (not a _VECT) or
// "check_2d_vecteur Error: Bad Argument Value" (another length).
void check_2d_vecteur(const gen& g);

// n! for an immediate integer n >= 0, +infinity for n < 0, lists element by
// element; any other value gives the node factorial(x).
gen cmd_factorial(const gen& x);

// perm(n, k): the falling factorial n (n-1) ... (n-k+1) for immediate
// integers with 0 <= k <= n; 0 when n < k or k < 0; undef when k <= n < 0.
// A matrix pairs its first and last rows; anything else gives the node.
gen cmd_perm(const gen& args);
gen perm_pair(const gen& n, const gen& k);

// The Jacobi symbol (a/b) of two integers: -1, 0 or 1. Non-integers raise
// "legendre Error: Bad Argument Type" (respectively "jacobi ...").
gen cmd_legendre_symbol(const gen& args);
gen cmd_jacobi_symbol(const gen& args);

// rdiv(a, b): the exact quotient a / b.
gen cmd_rdiv(const gen& args);

// irem(a, b): the non-negative remainder of integers and Gaussian integers;
// lists of residues element by element (two rows of a matrix pairwise, with
// the remainder signed like the dividend); sums, products, negations,
// inverses and powers of expressions reduced term by term; fractions
// through the inverse of the denominator. Other shapes give the node
// irem(args).
gen cmd_irem(const gen& args, const eval_context* ctx);
// irem of two immediate integers: the truncated remainder moved into
// 0 .. |b|-1 when it is negative; a itself for b = 0. Immediates never hold
// -2^31, so nothing overflows.
inline int irem_of_immediates(int a, int b) {
  if (b == 0) return a;
  const int r = a % b;
  return r >= 0 ? r : r + (b > 0 ? b : -b);
}
// iquo(a, b): the quotient that goes with irem's remainder (floor division
// for b > 0); two rows of a matrix give the truncated quotients pairwise.
// Operands that are not (Gaussian) integers raise the Bad Argument Value
// error.
gen cmd_iquo(const gen& args);
gen gen_iquo_euclidean(const gen& a, const gen& b);
// iquorem(a, b): the plain list [quotient, remainder] of the truncated
// division of Gaussian integers; other operands give the node.
gen cmd_iquorem(const gen& args);

// iegcd(a, b): the plain list [u, v, d] with u a + v b = d = gcd(a, b).
gen cmd_iegcd(const gen& args);

// lcm of a list (1 for the empty list, two rows of a matrix pairwise); a
// value that is not a list is returned unchanged.
gen cmd_lcm(const gen& args);

// The coefficients of the n-th cyclotomic polynomial, highest degree first,
// for an immediate integer n; any other value gives the node cyclotomic(n).
gen cmd_cyclotomic(const gen& n);

// True when g takes integer values: integers, identifiers whose value is an
// integer or which are assumed to be integers, and negations, absolute
// values, sums and products of such values.
bool gen_is_integer_valued(const gen& g, const eval_context* ctx);

}  // namespace zarn
