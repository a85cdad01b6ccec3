// Normal-form commands: lvar, algvar, e2r, r2e, normal,
// non_recursive_normal, factor, collect, partfrac, resultant, and horner.
#pragma once

#include "values/function_ref.h"
#include "values/vecteur.h"

namespace zarn {

extern function_ref fn_lvar;                  // "lvar"
extern function_ref fn_algvar;                // "algvar"
extern function_ref fn_normal;                // "normal"
extern function_ref fn_non_recursive_normal;  // "non_recursive_normal"
extern function_ref fn_factor;                // "factor"
extern function_ref fn_collect;               // "collect"
extern function_ref fn_partfrac;   // "partfrac"
extern function_ref fn_horner;     // "horner"
extern function_ref fn_resultant;  // "resultant"
extern function_ref fn_e2r;        // "e2r"
extern function_ref fn_r2e;        // "r2e"

// Handler of resultant: [p, q] (in x), [p, q, v], or [p, q, x, lagrange]
// for the determinant of the Sylvester matrix. A constant denominator is a
// factor of its operand; an operand with a denominator in v is no
// polynomial in v: only the numerators count, and a number as numerator
// gives 0 (resultant(1/x, x)).
gen cmd_resultant(const gen& args, const eval_context* ctx);
// Handler of e2r: the rational form of an expression over variables, a
// single variable giving the coefficient list (subtype VECT_POLY1).
gen cmd_e2r(const gen& args, const eval_context* ctx);
// One conversion step of e2r over a variable or a variable list.
gen e2r_step(const gen& e, const gen& v, const eval_context* ctx);
// Handler of r2e: rational forms and coefficient lists back to expressions.
gen cmd_r2e(const gen& args, const eval_context* ctx);
// A plain list of the values of [first, last) converted back over l.
gen r2sym_vecteur_range(vecteur::const_iterator first, vecteur::const_iterator last, const vecteur& l,
                        const eval_context* ctx);

// Handler of factor, which other files register under further names.
gen cmd_factor(const gen& args, const eval_context* ctx);

// Builds and registers the commands above.
void register_normal_commands();

}  // namespace zarn
