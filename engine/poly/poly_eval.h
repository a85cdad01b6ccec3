// Evaluation of polynomes at values: the first variables replaced by
// numbers (or fractions, or anything the value arithmetic multiplies),
// with an optional modulus, and a fast path for one value modulo a small
// prime on packed dense terms.
#pragma once

#include <vector>

#include "poly/poly_packed.h"
#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// p (plex order) with its first n = values.size() variables replaced by
// the values: a polynome of the last dim - n variables, a number, or a
// fraction. A non-zero modulus reduces the result symmetrically (the fast
// path gives truncating remainders). With split_fractions every value is
// taken as numerator over denominator and the denominators are cleared
// instead of computing with fractions. cache, when given, holds the packed
// form of p for the fast path between calls on the same p and modulus (an
// empty cache is filled). More values than variables raise "Too much
// substitution variables".
gen polynome_peval(const polynome& p, const vecteur& values, const gen& modulus, bool split_fractions = false,
                   std::vector<int_term32>* cache = nullptr);

// a + b, and a*b (m zero) or smod(a, m)*b; both trace when debug_infolevel
// is set outside the heuristic gcd.
gen pevaladd(const gen& a, const gen& b);
gen pevalmul(const gen& a, const gen& b, const gen& m);

// The fast path: p at x1 = x modulo 0 < m <= 46339 on packed 32-bit terms
// with a dense size of at most 32767; false (nothing done) otherwise.
bool polynome_peval_small_mod(const polynome& p, const gen& x, int m, polynome& out, std::vector<int_term32>* cache);
// Adds 1 to every entry of deg and multiplies them into product; false as
// soon as the product exceeds 32767.
bool radices_from_degrees(index_t& deg, unsigned& product);

// Helpers on int_term32 lists sorted by decreasing word, coefficients
// taken with truncating remainders modulo m.
void int_terms_scale_mod(int a, std::vector<int_term32>& list, int m);
void int_terms_add_mod(const std::vector<int_term32>& x, const std::vector<int_term32>& y, int m,
                       std::vector<int_term32>& out);
// The packed polynome at its first variable = x: the digits above stride.
void int_terms_horner_first_var(const std::vector<int_term32>& list, unsigned stride, int x, int m,
                                std::vector<int_term32>& out);

}  // namespace zarn
