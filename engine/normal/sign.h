// Signs of expressions decided by root counting, and the value ranges of
// variables they use (sign_of_expression itself is declared in
// normal/normal.h, beside the normal forms the arithmetic calls it with).
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The sign of e (1, -1, or 0 when undecided) from the real roots of its
// rational form in its main variable over the ranges of that variable, or
// from a square root in which it is linear.
int sturm_sign(const gen& e, const eval_context* ctx);
// True for sqrt(y) and y^(1/2); radicand = y.
bool sqrt_radicand(const gen& g, gen& radicand);
// The list of intervals [low, high] that e may take: the assumed ranges of
// an identifier, the extrema of an expression over its first variable,
// [-1, 1] for sin and cos of a constant, else the whole real line.
void value_range_intervals(const gen& e, vecteur& intervals, const eval_context* ctx);
// The minimum and maximum of an expression over an interval (stand-in:
// needs solving and limits).
gen fminmax(const gen& args, int mode, const eval_context* ctx);

}  // namespace zarn
