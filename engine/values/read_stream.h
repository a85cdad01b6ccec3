// Reading a value written as text from a stream (the printed form read back
// by the parser).
#pragma once

#include <iosfwd>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Parses the whole text of `in` as one value; `variables` are the
// identifiers known by name while reading.
gen gen_read_from_stream(std::istream& in, const vecteur& variables, const eval_context* ctx);

}  // namespace zarn
