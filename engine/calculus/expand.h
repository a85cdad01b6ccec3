// Expansion: products of sums distributed, integer powers of sums expanded
// by the multinomial formula, powers with a sum as exponent split (expand,
// developper), and the expansion of elementary functions of sums and
// multiples (texpand, trigexpand, expexpand, lnexpand).
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Handler of expand and developper: an equation side by side; a sequence
// [e, f] expands in e only the functions among ln, exp, sin, cos, tan that
// f mentions; otherwise products and powers are multiplied out and like
// terms collected.
gen cmd_expand(const gen& e, const eval_context* ctx);
// The general expansion by rewriting the nodes of e, without the polynomial
// shortcut that cmd_expand takes for polynomials over identifiers; both
// give the same value.
gen expand_by_rewriting(const gen& e, const eval_context* ctx);
// The polynomial shortcut alone: true and the expansion in out when e is
// built from identifiers and rational numbers by sums, negations, products
// and non-negative integer powers; false otherwise (out is untouched).
bool expand_polynomial_expression(const gen& e, gen& out, const eval_context* ctx);
// Whether the shortcut sorts its terms by keys packed in one machine word
// where they fit (true, the default) or always by the keys of one word per
// variable; both give the same sum. Returns the previous setting (for the
// tests that compare both).
bool expand_compact_sort_keys(bool enabled);

// The node rewrites of expand, each given the argument of its node.
gen product_expand(const gen& factors, const eval_context* ctx);
gen power_expand(const gen& argument, const eval_context* ctx);
gen negation_expand(const gen& x, const eval_context* ctx);
// a*b distributed over the terms of whichever is a sum.
gen distribute_product(const gen& a, const gen& b, const eval_context* ctx);

// Handlers of texpand (developper_transcendant), trigexpand, expexpand and
// lnexpand.
gen cmd_texpand(const gen& e, const eval_context* ctx);
gen cmd_trigexpand(const gen& e, const eval_context* ctx);
gen cmd_expexpand(const gen& e, const eval_context* ctx);
gen cmd_lnexpand(const gen& e, const eval_context* ctx);

// The node rewrites of the elementary functions, given their argument x.
gen exp_expand_argument(const gen& x, const eval_context* ctx);
gen ln_expand(const gen& x, const eval_context* ctx);
// ln_expand of the factorisation of x.
gen ln_expand_factored(const gen& x, const eval_context* ctx);
gen sin_expand(const gen& x, const eval_context* ctx);
gen cos_expand(const gen& x, const eval_context* ctx);
gen tan_expand(const gen& x, const eval_context* ctx);

// x = n*r with n an integer coefficient taken out of a product (n = 1 and
// r = x for anything else); a negative immediate n is made positive by
// negating r.
void integer_coefficient_split(const gen& x, gen& n, gen& r, const eval_context* ctx);
// The coefficients (highest power first) of the Chebyshev polynomial T_n
// (first kind) or U_(n-1) (second kind).
vecteur chebyshev_coefficients(int n, bool first_kind);
// The sum of c_k * x^(degree - k) over the coefficient list.
gen poly_value_by_powers(const vecteur& coefficients, const gen& x);
// cos(w)*tan(w).
gen sin_to_cos_tan(const gen& w);
// For [cos(w), m] with m even: (1 + tan(w)^2)^(-m/2); another pair gives
// the power node back, anything else is returned as it is.
gen cos_even_power_to_tan(const gen& argument, const eval_context* ctx);
// Whether a node with the operator f occurs in e.
bool contains_operator(const gen& e, const function_ref& f);

// Unevaluated nodes texpand(argument) and expand(argument).
gen symb_texpand(const gen& argument);
gen symb_expand(const gen& argument);

extern function_ref fn_texpand;     // "texpand"
extern function_ref fn_trigexpand;  // "trigexpand"
extern function_ref fn_expexpand;   // "expexpand"
extern function_ref fn_lnexpand;    // "lnexpand"

// Builds and registers texpand, developper_transcendant, expexpand,
// lnexpand and trigexpand, and builds the expand object (not registered:
// the scanner produces it for the word expand).
void register_expand_commands();

}  // namespace zarn
