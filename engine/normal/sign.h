// Signs of expressions decided by root counting, and the value ranges of
// variables they use (sign_of_expression itself is declared in
// normal/normal.h, beside the normal forms the arithmetic calls it with).
#pragma once

#include <stdexcept>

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
// The minimum and maximum of an expression of one variable over an
// interval, or the points where they are reached. args is [e, x] or e
// (x is then the identifier x); x may be an equation x = lo .. hi, else
// the interval is the one assumed for x. mode 0 the interval pair
// [minimum, maximum], 1 the minimum, 2 the maximum, 3 the interval pair
// [points of minimum, points of maximum], 4 and 5 one of these lists.
// Raises extrema_not_found_error when the candidates it finds cannot be
// trusted to hold the extrema.
gen fminmax(const gen& args, int mode, const eval_context* ctx);
// The extrema of e over [lo, hi] (ends -infinity and +infinity allowed, lo
// not above hi) and the points where they are reached, as fminmax finds
// them: the limit at an infinite end or at a pole counts, the point is then
// that end or pole. Raises extrema_not_found_error when the search cannot
// vouch for them.
void fminmax_over(const gen& e, const gen& x, const gen& lo, const gen& hi, gen& minimum, gen& maximum,
                  vecteur& at_minimum, vecteur& at_maximum, const eval_context* ctx);
// Folds the candidate points, in range = [lo, hi], into the running
// extrema: the limit of e at each point from the direction (1 from the
// right, -1 from the left, 0 both sides); an undef limit or a value off
// the real line is skipped, an equal value adds its point once.
void fminmax_update(const vecteur& points, const vecteur& range, const gen& e, const gen& x, gen& minimum,
                    gen& maximum, vecteur& at_minimum, vecteur& at_maximum, int direction, const eval_context* ctx);

// The extrema search could not vouch for an answer (a critical point may
// have been missed): callers answer "unknown" instead (the command left
// unevaluated, the whole real line as a range).
struct extrema_not_found_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace zarn
