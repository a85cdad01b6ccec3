// The command csv2gen: a text file of separated values as a list of rows.
// Cells that start with a digit, "=" or "-" are parsed (never evaluated),
// other cells become strings; rows are padded with 0 to one length.
#pragma once

#include <istream>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Files larger than this are refused.
constexpr long long csv_max_file_size = 64LL * 1024 * 1024;

// The rows of the stream. A carriage return just before a line feed line
// end is dropped, and a last line without a line end is kept.
vecteur csv_read(std::istream& in, char separator, char line_end, char decimal_mark, char end_of_data,
                 const eval_context* ctx);
gen cmd_csv2gen(const gen& arg, const eval_context* ctx);

}  // namespace zarn
