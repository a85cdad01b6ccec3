// Euclidean division of integers and Gaussian integers at the level of
// values: quotients and remainders, the extended gcd, Chinese remainders and
// the power (-1)^n.
//
// Quotients and remainders truncate: the quotient is rounded toward zero and
// the remainder has the sign of the dividend (iquo(-7, 2) = -3,
// irem(-7, 2) = -1). Integer results are narrowed to immediate integers when
// they fit, except where stated. A zero divisor never reaches a machine or
// GMP division: the quotient raises "Division by 0 Error: Bad Argument
// Value", the remainders return the dividend unchanged.
#pragma once

#include "values/gen.h"

namespace zarn {

// The truncated quotient of integers; complex by integer divides both parts;
// a complex divisor gives the Gaussian quotient rounded to the nearest.
// Unsupported pairs raise "iquo Error: Bad Argument Type"; a divisor 1 or -1
// returns a or -a whatever a is.
gen gen_iquo(const gen& a, const gen& b);
// The truncated remainder of integers; complex by integer reduces both parts
// symmetrically; a complex divisor gives a - b iquo(a, b); two lists give
// the remainder of their division as dense polynomials (a plain list).
// Unsupported pairs raise "% Error: Bad Argument Type".
gen gen_irem(const gen& a, const gen& b);
// Returns the remainder and stores the quotient in q. With a big integer
// taking part, q is left as a big integer even when it is small. A zero
// divisor returns a and leaves q unchanged. Unsupported pairs raise
// "irem Error: Bad Argument Type".
gen gen_irem_quo(const gen& a, const gen& b, gen& q);
// u a + v b = d = gcd(a, b). For two integers the three outputs are big
// integers (not narrowed); other operands go to gen_egcd_generic.
void gen_iegcd(const gen& a, const gen& b, gen& u, gen& v, gen& d);
// The extended Euclid algorithm through value arithmetic (gen_iquo).
void gen_egcd_generic(const gen& a, const gen& b, gen& u, gen& v, gen& d);
// x with x = a modulo m1 and x = b modulo m2, reduced symmetrically modulo
// m1 m2. Incompatible congruences raise "No Integer Solution Error: Bad
// Argument Value".
gen gen_ichinrem2(const gen& a, const gen& b, const gen& m1, const gen& m2);
// (-1)^n: a number for integers, undef for undef and infinities, split over
// negations and sums, otherwise the unevaluated power node.
gen gen_minus_one_pow(const gen& n);
// The quotient a / b rounded to the nearest integer, halves away from zero
// for a positive divisor: 7/2 gives 4, -7/2 gives -4.
gen gen_iquo_nearest(const gen& a, const gen& b);

}  // namespace zarn
