// Rational normal forms of expressions and the numerator and denominator
// arithmetic behind them.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The rational normal form of e (handler of `non_recursive_normal`).
gen cmd_non_recursive_normal(const gen& e, const eval_context* ctx);
// The rational normal form of e, the arguments of functions included
// (handler of `normal`).
gen cmd_normal(const gen& e, const eval_context* ctx);

// Divides num and den in place by their gcd and returns the gcd; nothing is
// divided when either is one.
gen simplify_num_den_by_gcd(gen& num, gen& den);

// The sign of e: 1, -1, or 0 when unknown. Decided from the form of e and
// the ranges assumed for its variables; a sign that needs the root count of
// a polynomial is not available yet.
int sign_of_expression(const gen& e, const eval_context* ctx);
// The variables of e, in order of first appearance; lvar_collect appends to l
// those it does not hold yet.
vecteur lvar_list(const gen& e);
void lvar_collect(const gen& e, vecteur& l);
// e in rational form over the variable list l (a polynome, a number, or a
// _FRAC of those), and back to an expression (r2e_gen and r2sym_gen are the
// same conversion).
gen sym2r_gen(const gen& e, const vecteur& l, eval_context* ctx);
gen r2e_gen(const gen& r, const vecteur& l, eval_context* ctx);
gen r2sym_gen(const gen& r, const vecteur& l, eval_context* ctx);
// The nested variable list of e (row 0 the ordinary variables, a row
// behind it for the variables under each radical or rootof); algvar_collect
// completes l with those of e.
vecteur algvar_list(const gen& e);
void algvar_collect(const gen& e, vecteur& l);
// The gcd of two expressions through their rational forms (the numerators;
// "Warning gcd of fractions " on the console when a denominator is not 1).
gen symbolic_gcd(const gen& a, const gen& b);

// A _FRAC gives its two members, any other value (e, 1).
void gen_split_num_den(const gen& e, gen& num, gen& den);

}  // namespace zarn
