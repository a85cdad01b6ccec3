// Helpers of the integration file for the fraction methods and the
// summation code: marked inverses, the reciprocal of an exponential,
// Taylor shifts of the first variable and the integer-shift test.
#pragma once

#include "normal/modpoly.h"
#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

// exp(-a) for x = exp(a) (evaluated); the node inv(x) otherwise.
gen integration_reciprocal(const gen& x, const eval_context* ctx);
// The unevaluated node nop(inv(x)): an inverse marked so that the fraction
// methods find it among the kernels.
gen marked_inverse(const gen& x);
// [b, n] with n a negative immediate integer and b no exponential: the
// marked inverse of b^(-n); any other args the node ^(args).
gen marked_power(const gen& args);
// p with its first variable x1 replaced by x1 + a.
polynome polynome_shift_first_var(const polynome& p, const gen& a);
// p(x) = q(x + d) for an integer d (dense lists, highest power first): true
// with d set. Equal leading coefficients of lists of length at most 1
// raise Bad Argument Value.
bool modpoly_is_integer_shift(const modpoly& p, const modpoly& q, int& d);
// num and den both multiplied by conj(den) when den is not real.
void make_denominator_real(gen& num, gen& den, const eval_context* ctx);

}  // namespace zarn
