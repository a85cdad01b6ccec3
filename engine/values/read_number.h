// Reading number texts and user texts into values.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// The value of a number token: immediate or big integer (bases 2, 8, 10,
// 16 with the 0x, #x, 0o, 0b, #b and leading-0 prefixes), double, or long
// float when the context asks for more than 14 digits. The buffer may be
// changed in place. A text that is not a number goes to the parser.
gen gen_from_number_text(char* text, const eval_context* ctx);
// `undef` for an empty or all-blank text, else the parse of the text.
gen gen_from_text_blank_undef(const std::string& s, const eval_context* ctx);
// The parse of a text; a text that does not parse gives a _STRING of it.
gen gen_from_text(const std::string& s, const eval_context* ctx);

}  // namespace zarn
