// Most rapidly varying subexpressions: the leading term of an expression as
// x -> +infinity. The exponentials of e that grow or decay fastest (its mrv
// set) are rewritten in one new variable w that tends to 0 from above, e is
// expanded in w and its leading term coefficient * w^exponent is read off
// (Gruntz, "On computing limits in a symbolic manipulation system", 1996).
#pragma once

#include "calculus/series_vector.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The first series order the limits try; orders grow by order*1.5 + 1
// while below 64.
constexpr int limit_start_order = 1;

// Adds the mrv set of e to omega (the current class), ratios (for each
// element the limit of ln(element)/ln(reference)) and discarded (elements
// of slower classes).
void mrv(const gen& e, const gen& x, vecteur& omega, vecteur& ratios, vecteur& discarded, const eval_context* ctx);
// Merges two mrv sets: the faster class wins, the slower goes to the
// discarded list; one class merges with its ratios rescaled to the smaller
// reference.
void mrv_max(const vecteur& omega1, const vecteur& ratios1, const vecteur& discarded1, const vecteur& omega2,
             const vecteur& ratios2, const vecteur& discarded2, const gen& x, vecteur& omega, vecteur& ratios,
             vecteur& discarded, const eval_context* ctx);
// 0 when f grows slower than g, +infinity when faster, otherwise the finite
// limit of ln(f)/ln(g).
gen mrv_compare(const gen& f, const gen& g, const gen& x, const eval_context* ctx);
// The first element of u that occurs in v, with its positions in both.
bool find_common_element(const vecteur& u, const vecteur& v, int& pos_u, int& pos_v);
// The leading term of e at x = +infinity: coefficient * w^exponent, w an
// expression in x that tends to 0 from above, and the series in w. When
// the series comes out empty the outputs keep the caller's values.
void mrv_leading_term(const gen& e, const gen& x, gen& coefficient, gen& w, gen& exponent, series_vector& series,
                      int start_order, const eval_context* ctx);
// The series of mrv_leading_term as an expression in w (a one-term series
// whose coefficient still depends on x is expanded further).
gen mrv_series_to_gen(const series_vector& s, const gen& x, const gen& w, int start_order, gen& remainder,
                      bool with_order, const eval_context* ctx);
// ln(x) -> x and x -> exp(x) at once, and back.
void mrv_move_up(gen& e, const gen& x, const eval_context* ctx);
void mrv_move_down(gen& e, const gen& x, const eval_context* ctx);

}  // namespace zarn
