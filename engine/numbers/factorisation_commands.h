// The integer commands: factorisation (ithprime, ifactor, facteurs_premiers,
// maple_ifactors, idivis, euler) and the integer and fraction commands of
// numbers/fraction_commands.h, with their command objects.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

extern function_ref fn_ithprime;           // "ithprime"
extern function_ref fn_ifactors;           // "ifactors" (not in the name table: the scanner's own rule)
extern function_ref fn_facteurs_premiers;  // "facteurs_premiers" (the handler of ifactors)
extern function_ref fn_maple_ifactors;     // "maple_ifactors"
extern function_ref fn_factors;            // "factors"
extern function_ref fn_ifactor;            // "ifactor"
extern function_ref fn_factoriser_entier;  // "factoriser_entier" (the handler of ifactor)
extern function_ref fn_idivis;             // "idivis"
extern function_ref fn_divis;              // "divis"
extern function_ref fn_euler;              // "euler" (also "Phi", registered with the library-named commands)
extern function_ref fn_pa2b2;              // "pa2b2"
extern function_ref fn_propfrac;           // "propfrac"
extern function_ref fn_iabcuv;             // "iabcuv"
extern function_ref fn_abcuv;              // "abcuv"
extern function_ref fn_simp2;              // "simp2"
extern function_ref fn_fxnd;               // "fxnd"

// ithprime(n): nth_prime of n, a list element by element.
gen cmd_ithprime(const gen& n);
// ifactor(n), factoriser_entier(n): the unevaluated product of the prime
// powers of the integer n; -(ifactor(-n)) for n < 0; n itself for
// 0 <= n <= 3. Anything but an integer raises "Bad Argument Value". The
// normal forms call it for the factorisation of integers.
gen cmd_ifactor(const gen& n);
// facteurs_premiers(n): the flat factor list of n with its sign
// (ifactors_list); maple_ifactors(n): the nested one. Lists element by
// element.
gen cmd_ifactors(const gen& n);
gen cmd_maple_ifactors(const gen& n);
// idivis(n): the positive divisors of the integer n != 0 (of |n| when n is
// negative), unsorted (integer_divisors); a list element by element. A
// non-integer raises "Bad Argument Value". Also the divisors of the
// statistics commands.
gen cmd_idivis(const gen& n);
// euler(n), Phi(n): Euler's totient of |n|, 0 for 0; a list element by
// element; a non-integer raises "Bad Argument Type".
gen cmd_euler(const gen& n);

// The unevaluated nodes command(argument).
gen symb_ithprime(const gen& n);
gen symb_euler(const gen& n);
gen symb_ifactors(const gen& n);
gen symb_maple_ifactors(const gen& n);

// Builds and registers the commands above and those of
// numbers/fraction_commands.h, in the order of the integer commands' table.
void register_integer_commands();

}  // namespace zarn
