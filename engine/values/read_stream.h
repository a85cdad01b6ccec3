// Reading a value written as text (the printed form read back by the
// parser): from a stream, and from the file that keeps a variable's value.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The largest variable file read, in bytes: a larger one is refused rather
// than held in memory (a printed value is far smaller).
constexpr std::size_t variable_file_size_limit = 16 * 1024 * 1024;

// Reads the whole stream (a backslash right before a line end joins the two
// lines) and parses the text; a text that does not parse gives a _STRING,
// as gen_read_from_stream(in, ctx) does. The identifiers of the value named
// as one of `variables` are those identifiers.
gen gen_read_from_stream(std::istream& in, const vecteur& variables, const eval_context* ctx);

// The value kept in the variable file named file_name, a plain name of the
// current folder. False, with value untouched, when the file is refused:
// it is not a regular file (a symbolic link is not followed, a pipe or a
// device is not read), it is larger than variable_file_size_limit, it
// cannot be read, it holds a zero byte, or its text is empty, leaves a
// bracket open or closes one too many, or does not parse as a value
// without a syntax error. Otherwise the text is read as
// gen_read_from_stream reads it; reading changes no input mode (a file
// holding rpn() leaves the RPN mode as it was).
bool variable_file_read(const std::string& file_name, const vecteur& variables, gen& value, const eval_context* ctx);

}  // namespace zarn
