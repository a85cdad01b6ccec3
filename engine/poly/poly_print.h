// Printing of sparse polynomials.
#pragma once

#include <string>

#include "poly/polynome.h"

namespace zarn {

// The empty string for the zero polynome, else the printed monomials in
// stored order joined by "+".
std::string polynome_to_string(const polynome& p);
// Writes polynome_to_string(p) and a line end to the console stream.
void polynome_dbgprint(const polynome& p);

}  // namespace zarn
