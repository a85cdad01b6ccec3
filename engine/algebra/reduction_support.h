// What the conic and quadric reductions share: square roots with their
// square factors taken out, exact signs, the log lines and the argument
// reader of the commands reduced_conic and reduced_quadric.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// sqrt(w) with the square factors of its radicand outside the root, in
// normal form.
gen root_extracted(const gen& w, const eval_context* ctx);
// The sign of g as an exact integer -1, 0 or 1 (approximate signs made
// exact); 2 when it cannot be decided.
int exact_sign(const gen& g, const eval_context* ctx);
// cmd_non_recursive_normal, except that e is kept as it is when its normal
// form would bring in a rootof that e does not hold (nested square roots
// stay radicals, whose values are their principal roots).
gen nrn(const gen& e, const eval_context* ctx);
// Writes the text and a line end to the context's log stream.
void reduction_log(const std::string& line, const eval_context* ctx);
// Writes "Variable t should be purged" (with the letter's name) to the log
// when the identifier letter has a value other than itself: the curves and
// surfaces are written in it and would not plot.
void warn_if_assigned(const gen& letter, const eval_context* ctx);

// The shared reader of reduced_conic (for_conic) and reduced_quadric: the
// argument as a list [q], [q, vars], [q, x, y] or [q, x, y, z] (other
// lengths raise "Invalid dimension"); [q] takes [x, y], or [x, y, z] for
// reduced_quadric. q must be symbolic (an equation reads as the difference
// of its sides) and vars a list, else "Bad Argument Type". Three variables
// reduce a quadric, anything else a conic. A first-degree (or constant)
// equation has no reduction of its own and raises "Bad Argument Value".
gen reduced_conic_quadric(const gen& arg, bool for_conic, const eval_context* ctx);
gen cmd_reduced_conic(const gen& arg, const eval_context* ctx);
gen cmd_reduced_quadric(const gen& arg, const eval_context* ctx);

}  // namespace zarn
