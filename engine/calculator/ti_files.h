// Calculator variable files (TI89/92): unarchive_ti reads a file holding
// one variable (program, function, expression, list, matrix, text) or a
// group of variables of one folder, and returns the assignments that
// recreate them, unevaluated: a sto node for one variable, a list of them
// for a group (after NewFold and SetFold nodes for a folder other than
// main). Nothing is evaluated or assigned while reading.
//
// The file, as read: byte 6 'P' selects the table layout (a 24-bit data
// offset at 60, the first entry's 8-byte name at 64, further entries of 16
// bytes from 76: offset, then name at entry offset 4; m = (first offset -
// 82) / 16 further entries make a group, none a single variable); any other
// byte the fixed layout (name at 64, the variable's data at 86). A
// variable's data: a big-endian size n, then n content bytes ending with
// the type tag: 0xE0 a text, 0xDC with bit 3 of the byte before it set a
// program stored as plain text, anything else a tokenised value read by
// the decoder (calculator/ti_decoder.h).
//
// Notices go to the context's log stream: "Fonction NAME" before each
// variable of the table layout, "Degrouping in folder NAME" for a group
// outside main, the converted text of a plain-text program, and
// "NAME:ERROR" for a group member that cannot be decoded, which is left
// out.
#pragma once

#include <cstddef>
#include <string>

#include "values/gen.h"

namespace zarn {

struct eval_context;

// The largest file read: 24-bit offsets address no further.
constexpr std::size_t ti_archive_size_limit = std::size_t(1) << 24;

// unarchive_ti(name): the name must be a string (else the standard
// bad-argument-value error); refused in secure mode; "Unable to open NAME"
// for a name that is not a readable regular file, "Too large for a TI
// archive" past ti_archive_size_limit; then ti_archive_decode of the bytes.
gen cmd_unarchive_ti(const gen& args, const eval_context* ctx);

// The assignments of the file whose bytes are given. Errors (each with
// " Error: Bad Argument Value"): "Too short for a TI archive" (95 bytes or
// fewer), "Not long enough" (a table's first offset past the end), "Not a
// TI89/92 program/function/group file" (a first offset below 82, fixed
// data past the end), "Invalid TI name", and the errors of decoding a
// single variable. A single table variable whose record lies past the end
// gives undef; a group stops at the first member whose record does.
gen ti_archive_decode(const std::string& bytes, const eval_context* ctx);

// The value of the variable whose size field is at d (d + 2 + size within
// the bytes, else "Truncated TI data").
gen ti_decode_variable(const std::string& bytes, std::size_t d, const eval_context* ctx);

// The engine's text of a plain-text program's content bytes: ":tmpfunc",
// then each byte (0x0D a line end and ":", 0x16 "=>", 0xA9 a comment up to
// the line end dropped, the line end kept, 0x00 dropped, other bytes from
// 0x80 "Z" and the decimal of 256 - byte), before the escape translation.
std::string ti_plain_text_program(const unsigned char* first, const unsigned char* last);

}  // namespace zarn
