// Small routines shared by the solvers and by other parts of the engine:
// floating-point tests that choose between exact and approximate solving,
// the search for a modulus, equations turned into differences, conjunctions
// flattened into lists, the unevaluated linsolve node and the NaN that the
// numeric callbacks return.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct polynome;

// g holds a floating-point number: a double or long float anywhere, a
// complex number with a double part (a long-float part does not count),
// polynomial coefficients, list elements, node arguments, fraction parts.
bool gen_has_approx(const gen& g);
// Some element of v holds one (stops at the first).
bool vecteur_has_approx(const vecteur& v);
// The modulus of the first modular value met depth first through polynomial
// coefficients, list elements and node arguments (fractions and complex
// numbers are not searched): true and modulus set, or false.
bool find_modulus(const gen& g, gen& modulus);
// a = b and a == b give a - b; anything else comes back unchanged.
gen equation_to_difference(const gen& e);
// equation_to_difference through lists at any depth, subtypes kept.
gen equations_to_differences(const gen& e);
vecteur equations_to_differences_list(const vecteur& v);
// Nested applications of op flattened into one list; a list's elements
// are split too (by op, else by the conjunction); anything else unchanged.
gen split_by_operator_to_list(const gen& e, const function_ref& op);
// The unevaluated linsolve([eqs, unknowns]).
gen symb_linsolve(const gen& eqs, const gen& unknowns);
// f = base^exponent (a node of the power operator over two operands).
bool power_parts(const gen& f, gen& base, gen& exponent);
// The quiet NaN that numeric callbacks return where an expression has no
// floating-point value.
double nan_double();

}  // namespace zarn
