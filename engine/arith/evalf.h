// Approximate evaluation: exact numbers become doubles (or long floats when
// the context asks for 15 digits or more), constants and identifiers their
// numeric values, containers and expressions are approximated part by part.
//
// The choice between doubles and long floats follows the context's
// decimal_digits: 14 or fewer give doubles, 15 or more long floats of
// bits_for_decimal_digits(decimal_digits) bits.
#pragma once

#include <complex>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

class real_object;
class identifier;

// Checks for a user interruption, then approximates g down to level (level
// 0: g itself). An error passing through leaves the MPFR default precision
// as it was on entry.
gen gen_evalf(const gen& g, int level, const eval_context* ctx);
// The same operation under a second name, for callers bound to it.
gen gen_evalf_inline(const gen& g, int level, const eval_context* ctx);
// gen_is_zero(gen_evalf(g, 1, ctx)), the truth of a loop's test: an
// immediate integer is decided without building its approximation (the
// same double, or long float, test on its value).
bool gen_evalf_is_zero(const gen& g, const eval_context* ctx);

// True when out holds the approximation of g; false when g is to be kept as
// it is (out is then unspecified).
bool gen_evalf_core(const gen& g, int level, gen& out, const eval_context* ctx);

// The approximated elements of v as a _VECT of the given subtype: in a
// sequence an approximated sequence is spliced, in a set an element equal
// to one already present is dropped.
gen vecteur_evalf(const vecteur& v, int subtype, int level, const eval_context* ctx);

// True when g has a numeric value, stored in out.
bool gen_try_evalf(const gen& g, gen& out, int level, const eval_context* ctx);
// The same for the identifier id carrying the given subtype.
bool identifier_try_evalf(const identifier& id, int subtype, gen& out, int level, const eval_context* ctx);

// The numeric value of g with long floats rounded to doubles (the parts of
// a complex one by one), or g itself when it has no numeric value.
gen gen_evalf_double(const gen& g, int level, const eval_context* ctx);
gen gen_evalf_double_inline(const gen& g, int level, const eval_context* ctx);  // the same
// gen_evalf_double of gen_evalf(g, level, ctx).
gen gen_evalf_then_double(const gen& g, int level, const eval_context* ctx);

// The numeric value of g for a decision (a sign, a zero test, the nearer of
// two roots): computed at level 1 with long floats of at least
// decision_digits decimal digits, whose exponent range holds values such as
// exp(1000) or exp(-1000) that doubles overflow to inf or flush to 0; when
// that gives no finite number (a function evaluated in doubles only), the
// value in the context's own precision. False when neither is a finite
// number (real or complex): the caller must then leave the choice undecided.
// The digits setting and MPFR's default precision are as they were on exit.
constexpr int decision_digits = 30;
bool gen_try_evalf_decision(const gen& g, gen& out, const eval_context* ctx);
// The sign of the real constant g decided with long floats of
// decision_digits, twice and three times as many digits, each precision
// against the one before: 1 or -1 when two agree to 8 digits
// (exp(-30)-exp(-31), exp(800)-exp(799): values doubles flush to noise or
// overflow), 0 when both are exactly zero or the second is smaller by 15
// orders of magnitude (the rounding error of an exact zero such as
// exp(2)-exp(1)^2 shrinks with the precision), 2 when undecided (no real
// long-float value, or approximations that neither agree nor shrink).
int gen_numeric_sign_decision(const gen& g, const eval_context* ctx);
// True when g is a finite number: an integer, a fraction, a double or long
// float that is neither infinite nor NaN, or a complex of such parts.
bool gen_is_finite_number(const gen& g);

// The numeric value of g (gen_try_evalf at level 1 in the default context),
// or g itself when it has none.
gen gen_numeric_or_self(const gen& g);
// The numeric value of g at the precision of the long floats of the number
// model (the larger of its parts' precisions): a formula for a function of
// a long-float complex number keeps its digits, where gen_numeric_or_self
// makes its exact pieces doubles. gen_numeric_or_self(g) when model holds
// no long float.
gen gen_numeric_like(const gen& g, const gen& model, const eval_context* ctx);

// g as a long float of nbits bits: integers, doubles, big integers, long
// floats and fractions; any other value raises "Unable to convert to real "
// followed by the printed value.
real_object real_object_from_gen(const gen& g, int nbits);
// The same at MPFR's default precision; a long float keeps its own.
real_object real_object_from_gen_default(const gen& g);

// real_object_from_gen wrapped into a _LONGFLOAT value.
gen gen_to_long_float(const gen& g, int nbits);
// The real part as a long float when the imaginary part is zero, else the
// complex of the two converted parts.
gen gen_to_long_float_complex(const gen& g, int nbits);
// A copy of v with every element converted by gen_to_long_float_complex.
vecteur vecteur_to_long_float(const vecteur& v, int nbits);
// A number carried to nbits bits, real and imaginary parts separately (the
// conversion of the command evalf with a digit count).
gen gen_evalf_digits(const gen& g, int nbits);

// g as a complex double: integers, doubles, big integers and complex
// numbers; anything else raises "gen -> complex Error: Bad Argument Value".
std::complex<double> gen_to_complex_double(const gen& g);

}  // namespace zarn
