// Truncated power series (_SPOL1 values, term list in
// calculus/series_vector.h) and their arithmetic.
//
// A series is read in an implied variable h chosen by its producer. Its
// terms come by strictly increasing exponent; a last term whose
// coefficient is undef is the remainder, and its exponent the order of the
// series. The empty series is the exact zero. Exponents are compared with
// the checked comparisons, which raise "Unable to check sign: " when they
// cannot decide.
//
// The settings field series_flags steers two behaviours: bit 0 brings
// coefficients to normal form in divisions by a scalar, in sums and in the
// merge of products; bit 1 enables the relative truncation of powers and
// quotients.
#pragma once

#include "calculus/series_vector.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The sum of coefficient*var^exponent; a remainder term stops the sum and
// is returned in remainder as var^exponent (0 when there is none). With
// with_order the remainder is added as remainder*order_size(var).
gen series_to_gen(const series_vector& s, const gen& var, gen& remainder, bool with_order, const eval_context* ctx);
// The exponent of the remainder term, +infinity for an exact series.
gen series_order(const series_vector& s);
// The sign of the series near 0 on the side given by direction (0: both
// sides, decided only by an even leading exponent); 0 when unknown.
int series_sign(const series_vector& s, int direction, const eval_context* ctx);
// series_sign with the full sign of the leading coefficient, which reads
// the assumptions on its parameters (2*a under a > 0 is positive).
int series_sign_with_assumptions(const series_vector& s, int direction, const eval_context* ctx);
// With series_flags bit 1: the first term whose exponent exceeds the
// first exponent by more than n becomes the remainder.
void series_truncate_relative(series_vector& s, const gen& n, const eval_context* ctx);
// out = s / c (out may be s); c zero raises the division-by-zero error.
void series_div_scalar_into(const series_vector& s, const gen& c, series_vector& out, const eval_context* ctx);
series_vector series_div_scalar(const series_vector& s, const gen& c, const eval_context* ctx);
// out = s * h^d, exponents normalised (out may be s).
void series_shift(const series_vector& s, const gen& d, series_vector& out, const eval_context* ctx);
void series_neg_into(const series_vector& s, series_vector& out);
series_vector series_neg(const series_vector& s);
// out = c * s, each coefficient in rational normal form (out may be s).
void series_mul_scalar_into(const series_vector& s, const gen& c, series_vector& out);
void scalar_mul_series_into(const gen& c, const series_vector& s, series_vector& out);
series_vector series_mul_scalar(const series_vector& s, const gen& c);
series_vector scalar_mul_series(const gen& c, const series_vector& s);
// Element k of v is the coefficient of h^k; zeros are skipped and a final
// undef becomes the remainder term.
void series_from_dense_into(const vecteur& v, series_vector& out);
series_vector series_from_dense(const vecteur& v);
// out = a + b (out may be a or b); the merge stops at the first remainder.
void series_add_into(const series_vector& a, const series_vector& b, series_vector& out, const eval_context* ctx);
// a - b is positive near the point; an undecidable sign raises "Unable to
// check sign: " with the difference.
bool series_greater(const series_vector& a, const series_vector& b, int direction, const eval_context* ctx);
// Coefficients in normal form, vanishing terms removed.
void series_normalize_coefficients(series_vector& s, const eval_context* ctx);
// The coefficients over their common denominator den (numerators kept in
// place); a remainder term is set aside (the last of a series, an undef
// first element of a list).
void series_common_denominator(series_vector& s, gen& den, const eval_context* ctx);
void vecteur_common_denominator(vecteur& v, gen& den, const eval_context* ctx);
// Every coefficient replaced by an antiderivative in var.
void series_integrate_coefficients(series_vector& s, const gen& var, const eval_context* ctx);

// The value arithmetic's entry points for two _SPOL1 operands.
series_vector series_add(const series_vector& a, const series_vector& b, const eval_context* ctx);
series_vector series_sub(const series_vector& a, const series_vector& b, const eval_context* ctx);
series_vector series_mul(const series_vector& a, const series_vector& b, const eval_context* ctx);
// The quotient to relative order 20.
series_vector series_div(const series_vector& a, const series_vector& b, const eval_context* ctx);

// Products, powers, composition and division (calculus/series_mul.cpp).
//
// out = a*b (out may be a or b). Terms are kept up to the order of the
// product and, with truncate, below m.
void pmul(const series_vector& a, const series_vector& b, series_vector& out, bool truncate, const gen& m,
          const eval_context* ctx);
// out = a^k for k >= 0 by squaring, truncated relatively to order n.
void series_pow_int(const series_vector& a, int k, int n, series_vector& out, const eval_context* ctx);
// out = s^p for any exponent p through the binomial series (n terms); a
// two-sided expansion (quiet 0) warns about a vanishing base with a
// non-integer exponent.
void series_power(const series_vector& s, const gen& p, int n, int quiet, series_vector& out,
                  const eval_context* ctx);
// out = f(s), f = sum v[k] h^k (v may end with undef); s has no constant
// term.
void series_compose(const vecteur& v, const series_vector& s, series_vector& out, const eval_context* ctx);
// out = a/b by long division, to relative order n.
void pdiv(const series_vector& a, const series_vector& b, series_vector& out, int n, const eval_context* ctx);
// The series of e, a rational expression in the kernels whose series are
// given (a _SPOL1 value or a dense coefficient list each).
void in_series__SPOL1(const gen& e, const gen& x, const vecteur& kernels, const vecteur& kernel_series, int n,
                      int direction, series_vector& out, const eval_context* ctx);
// The second term's exponent is greater (checked comparison).
bool series_term_exponent_less(const series_term& a, const series_term& b);

// The term is the remainder (coefficient undef).
bool series_term_is_remainder(const series_term& t);

}  // namespace zarn
