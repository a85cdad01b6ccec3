// Integer and list utilities of the statistics commands: chrem, divisors
// and lgcd.
#pragma once

#include "values/gen.h"

namespace zarn {

// chrem([[a1, ..., an], [p1, ..., pn]]): the residues combined modulo the
// moduli pair by pair, as ichinrem combines two congruences ([r, m]); a
// single column is returned as the pair [a1, p1]. Anything but a matrix of
// two rows is "Bad Argument Value".
gen cmd_chrem(const gen& args);
// divisors(n): the set of the positive divisors of n, in the order idivis
// gives them; a list element by element.
gen cmd_divisors(const gen& n);
// lgcd(list): the gcd of the elements (1 for the empty list); any other
// value gives the unevaluated node lgcd(value).
gen cmd_lgcd(const gen& args);

}  // namespace zarn
