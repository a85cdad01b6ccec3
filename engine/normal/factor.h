// Factorisation of expressions (factor, factoriser, collect) and partial
// fractions (partfrac): the expression becomes a numerator and denominator
// over a variable list, the polynomials go through polynome_factor or
// polynome_partfrac, and the results come back as expressions.
#pragma once

#include <vector>

#include "poly/poly_partfrac.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Handlers.
gen cmd_collect(const gen& args, const eval_context* ctx);
gen cmd_partfrac(const gen& args, const eval_context* ctx);

// The argument forms of factor and collect.
gen factor_args(const gen& a, bool with_sqrt, const eval_context* ctx);
gen factor_expression(const gen& e, bool with_sqrt, const eval_context* ctx);
// e factored over the extension of ext (1 for none).
gen factor_with_extension(const gen& e, bool with_sqrt, const gen& ext, const eval_context* ctx);
// e factored over its flat variable list (used by the solver).
gen factor_expression_flag(const gen& e, bool with_sqrt, const eval_context* ctx);
// e factored with the given variables (an identifier or a list) first.
gen factor_wrt_variables(const gen& e, const gen& vars, bool with_sqrt, const eval_context* ctx);
// A numerator or denominator over l: a polynomial value is factored, a
// number p gives p/ext.
gen factor_rational_part(const gen& p, const vecteur& l, bool keep_order, bool with_sqrt, const gen& ext,
                         const eval_context* ctx);
gen factor_polynome(const polynome& p, const vecteur& l, bool keep_order, bool with_sqrt, const gen& ext,
                    const eval_context* ctx);
// The product of (factor over l)^multiplicity.
gen factor_list_product(const std::vector<polynome_mult>& factors, const vecteur& l, const eval_context* ctx);

// Partial fractions of e with respect to the first variable of l.
gen partfrac_core(const gen& e, const vecteur& l, bool with_sqrt, const eval_context* ctx);
// The sum of num/((den/fact^mult)*fact^mult) over the terms.
gen partial_fractions_to_gen(const std::vector<partial_fraction_term>& terms, const vecteur& l,
                             const eval_context* ctx);

}  // namespace zarn
