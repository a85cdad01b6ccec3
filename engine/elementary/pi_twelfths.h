// Exact values at the multiples of pi/12 (15 degrees): the tables the
// trigonometric functions read, and the tests that find a table index for
// an angle or for a rational coefficient of pi.
#pragma once

#include <array>

#include "values/gen.h"

namespace zarn {

// cos(k pi/12) at index k + 12, k = -12 ... 12. The entries at k = +-1 and
// +-5 (mod 12) are undef: callers test the index modulo 6 against 1 and 5
// first. The entry at (i + 6) mod 24 is cos(k pi/12 + pi/2) = -sin(k pi/12).
// Every entry points to a process-wide value (0, 1, -1, undef or one of the
// exact constants of the command table).
extern std::array<const gen*, 25> cos_pi_twelfths_table;
// tan(k pi/12) at index k, k = 0 ... 12; index 6 is the unsigned infinity.
extern std::array<const gen*, 13> tan_pi_twelfths_table;

// Points the two tables at their values; run by the command table once its
// constants exist.
void build_pi_twelfths_tables();

// cos(m pi/12) for any integer m, read from the table after bringing m into
// -12 ... 12 modulo 24; undef for m = +-1 and +-5 (mod 12).
const gen& cos_pi_twelfths_value(int m);
// m = +-1 (mod 6): the odd multiples of 15 degrees, which have no entry in
// the cosine table.
inline bool is_odd_multiple_of_15_degrees(int m) { return m % 6 == 1 || m % 6 == -1 || m % 6 == 5 || m % 6 == -5; }

// True when k is an integer whose symmetric remainder modulo 24 (in
// -11 ... 12) is an immediate integer r; then index := r + 12, in 1 ... 24.
// False otherwise, index untouched.
bool pi_twelfths_index(const gen& k, int& index);

// Whether the angle is an integer multiple of pi/12 (radian) or of 15
// degrees (not radian), with its index as above. In radians an angle
// without pi is never one; a rational multiple of pi is read off directly,
// such a multiple plus a term free of pi is never one, any other angle goes
// through pi_linear_split. Zero is left to the callers, which answer it
// before asking.
bool angle_pi_twelfths_index(const gen& angle, int& index, bool radian, const eval_context* ctx);

// 1 when x is an immediate integer (num := x, den := 1) or a fraction of two
// immediate integers (num, den := its parts); 0 otherwise, num and den
// untouched.
int small_fraction_parts(const gen& x, int& num, int& den);

// True when g is q * pi with q rational, read from the forms the exact
// tables and the arithmetic build: pi, integers, fractions, inv(n), unary
// minus, and products and sums of these. 0 counts as 0 * pi. Nothing is
// evaluated; a form not listed gives false, whatever its value.
bool rational_multiple_of_pi(const gen& g, gen& q);
// q * pi as the arithmetic builds it: 0, pi, n * pi, pi/d or n * pi/d.
gen pi_times_rational(const gen& q);

// Splits a, which contains pi, as d pi + e with d free of pi: d is the
// derivative of a in pi and e the rational normal form of a - d pi
// (gen_is_linear_in); q pi with q rational, or a complex number with
// rational parts, in the forms of rational_multiple_of_pi, is read off
// directly (d = q, e = 0). False when a does not contain pi, when it is not
// linear in pi, and when the coefficient d is zero (the rules that use the
// split would otherwise start again on e = a).
bool pi_linear_split(const gen& a, gen& d, gen& e, const eval_context* ctx);

}  // namespace zarn
