// Linearisation: an expression as a sum of coefficients times single
// exponentials (lin), or times single sines and cosines (tlin), by the
// product formulas. Both work on flat pair lists [c1, t1, c2, t2, ...].
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Appends the pairs (ck, tk) standing for ck*exp(tk).
void lin_exp_pairs(const gen& e, vecteur& pairs, const eval_context* ctx);
gen exp_sum_from_pairs(const vecteur& pairs, const eval_context* ctx);
gen cmd_lin(const gen& e, const eval_context* ctx);
// Appends the pairs (ck, tk), tk a sin or cos node or 1.
void tlin_pairs(const gen& e, vecteur& pairs, const eval_context* ctx);
gen sum_of_pair_products(const vecteur& pairs);
gen cmd_tlin(const gen& e, const eval_context* ctx);
// Pairs with equal second elements combined, in order of first occurrence.
void merge_equal_terms(vecteur& pairs, const eval_context* ctx);
void exp_pairs_product(const vecteur& a, const vecteur& b, vecteur& out, const eval_context* ctx);
void exp_pairs_power(const vecteur& a, int n, vecteur& out, const eval_context* ctx);
void trig_pairs_product(const vecteur& a, const vecteur& b, vecteur& out, const eval_context* ctx);
void trig_pairs_power(const vecteur& a, int n, vecteur& out, const eval_context* ctx);
void trig_pair_append(vecteur& out, const gen& c, const gen& t);

// Combine and conjugate multiplication.
gen cmd_combine(const gen& args, const eval_context* ctx);
// Each pair a*cos(t) + b*sin(t) of e as R*cos(t - phi).
gen combine_trig_pairs(const gen& e, const eval_context* ctx);
gen cmd_mult_conjugate(const gen& a, const eval_context* ctx);
// The replacement of exp(u): exp(d)*a^c when u = c*ln(a) + d.
gen exp2pow_node(const gen& u, const eval_context* ctx);

}  // namespace zarn
