// Exact arithmetic on numbers p + q sqrt(k) (p, q rational, k a positive
// integer): enough to decide the exact rules of the elementary functions
// whose arguments are built from one square root, such as the tangent of
// twice atan(sqrt(2) - 1), without the general normal form.
#pragma once

#include "values/gen.h"

namespace zarn {

// p + q sqrt(k); k is 0 when q is 0, otherwise an integer > 1.
struct quadratic_surd {
  gen p, q, k;
};

// Reads g as a quadratic surd: integers and fractions, the square roots of
// integers > 1 as cmd_sqrt builds them (the power n^(1/2)), and sums,
// products, negations, inverses and integer powers (up to 64 in absolute
// value) of such values, all with one radicand. False for anything else (two radicands, names,
// other functions, approximate numbers).
bool quadratic_surd_from(const gen& g, quadratic_surd& out);

quadratic_surd quadratic_surd_rational(const gen& r);
quadratic_surd quadratic_surd_negate(const quadratic_surd& a);
// False when a and b have different radicands.
bool quadratic_surd_add(const quadratic_surd& a, const quadratic_surd& b, quadratic_surd& out);
bool quadratic_surd_mul(const quadratic_surd& a, const quadratic_surd& b, quadratic_surd& out);
// 1/(p + q sqrt k) = (p - q sqrt k)/(p^2 - k q^2); false for zero.
bool quadratic_surd_inverse(const quadratic_surd& a, quadratic_surd& out);
// a = p + q sqrt(k) for the given parts (k ignored when q is 0).
bool quadratic_surd_equals(const quadratic_surd& a, const gen& p, const gen& q, const gen& k);

}  // namespace zarn
