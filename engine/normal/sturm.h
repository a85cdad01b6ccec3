// Sturm sequences of rational expressions and the real root counts and
// signs they decide: the commands sturm, sturmab and sturmseq.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The number of sign changes of the Sturm sequence (coefficient lists in the
// main variable, highest power first) at t, zero values skipped; sign is
// multiplied by the sign of the first non-zero value. t may be +infinity or
// -infinity. A sign that cannot be decided raises "Unable to check sign: ".
int sturm_sign_changes(const vecteur& sequence, const gen& t, int& sign, const eval_context* ctx);
// The sign structure of a polynomial value in its first variable: [content,
// S1, S2, ...], the Sturm sequences of the square-free factors of odd
// multiplicity of the primitive part (the content carries the constant
// left over by the decomposition); a value that is not a polynomial gives
// [p].
vecteur sturm_sequences_of(const gen& p);
// The sign structures of the numerator and the denominator of e over [x,
// the variables of e] (x zero: the variables of e alone), the polynomials
// written as coefficient lists in x of expressions in the other variables.
vecteur sturmseq_core(const gen& e, const gen& x, const eval_context* ctx);
// The number of distinct real roots and odd poles of e in (a, b] (a and b
// exchanged when a > b); when there are none, 0 for e positive there and
// -1 for e negative.
int sturmab_count(const gen& e, const gen& x, const gen& a, const gen& b, const eval_context* ctx);
// The same, where a sign that cannot be decided sets *undecided (given) and
// answers 0 instead of raising; sturmab_count passes no flag.
int sturmab_count_impl(const gen& e, const gen& x, const gen& a, const gen& b, bool* undecided,
                       const eval_context* ctx);
// The same for sturm_sign_changes.
int sturm_sign_changes_impl(const vecteur& sequence, const gen& t, int& sign, bool* undecided, const eval_context* ctx);

gen cmd_sturmab(const gen& args, const eval_context* ctx);
gen cmd_sturm(const gen& args, const eval_context* ctx);
gen cmd_sturmseq(const gen& args, const eval_context* ctx);

// Registers sturmab, sturm and sturmseq.
void register_sturm_commands();

}  // namespace zarn
