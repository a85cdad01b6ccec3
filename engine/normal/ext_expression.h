// Extension values of rational forms back to expressions: radicals where
// the minimal polynomial is a pure power, the explicit root of a quadratic
// the value satisfies, else the recorded closed form or a rootof node.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// 2 when the minimal polynomial of the extension value e has degree 2; 1
// when e is a root of the quadratic quadratic = [a, b, c] whose
// coefficients are free of the extension; 0 otherwise. e must be an
// extension value with a list value, else "sym2poly/is_root_of_deg2 Error:
// Bad Argument Value".
int is_root_of_deg2(const gen& e, vecteur& quadratic);
// value (a list) taken at the first root of pmin when pmin is a quadratic,
// else ext_to_expression.
gen ckdeg2_rootof(const gen& value, const gen& pmin, const eval_context* ctx);

// The extension case of the conversions back to expressions: e over the
// flat variable list l, and over the rows [first, last) of a nested list.
gen extension_to_expression_flat(const gen& e, const vecteur& l, const eval_context* ctx);
gen extension_to_expression_rows(const gen& e, vecteur::const_iterator first, vecteur::const_iterator last,
                                 const eval_context* ctx);

}  // namespace zarn
