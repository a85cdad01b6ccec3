// Numbers of the export writers as text, always in the C locale's form (a
// point before the decimals, no digit grouping), whatever locale the
// process runs in: TeX and the other consumers read only that form.
#pragma once

#include <string>

namespace zarn {

// The text of printf's "%W.Df": fixed point with `decimals` decimals,
// right-aligned with blanks in a field of `width` characters (a longer text
// is not cut). Infinities and NaN give "inf", "-inf" and "nan".
std::string format_fixed(double x, int decimals, int width = 0);

// The text of printf's "%.Pg": at most `significant` significant digits,
// trailing zeros dropped, exponent form for very large or small numbers.
std::string format_general(double x, int significant);

// The text of printf's "%.De": one digit, the point, `decimals` decimals,
// "e", the sign and at least two exponent digits.
std::string format_scientific(double x, int decimals);

}  // namespace zarn
