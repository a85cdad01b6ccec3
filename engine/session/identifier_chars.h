// The character class of names, shared by the help module's word search
// and by the selection moves over printed expressions.
#pragma once

namespace zarn {

// c is an ASCII letter or digit, "_", ".", "~", or one of the Latin-1
// letters and signs that names may hold (accented vowels, n and c with
// their marks, the micro sign and one half).
bool is_identifier_char(unsigned char c);

}  // namespace zarn
