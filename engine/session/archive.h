// The value archive: a text format in which one value of any type is
// written to a byte stream and read back.
//
// Every value starts with its type tag in decimal and a blank, then a
// payload that depends on the tag: immediate integers as value and subtype,
// doubles as their 8 IEEE-754 bytes (least significant first), long floats
// as precision and binary text, strings, identifiers and texts with a byte
// count, containers by recursion, functions by scanner name, by position in
// archive_operator_table or by printed text, and any other value by its
// printed text on one line. Numbers are written and read with the standard
// stream operators; a line end is written with std::endl.
//
// Streams must be opened in binary mode: the 8 raw bytes of a double may
// hold any byte, line ends included.
//
// Reading never trusts the stream: counts are not used to reserve memory
// beforehand, nesting is bounded, and a stream that ends inside a value
// raises "End of stream" (a bad-argument-type error) instead of returning
// a partial value.
#pragma once

#include <iosfwd>
#include <string>

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/identifier.h"
#include "values/payloads.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Containers nested deeper than this in an archive are refused (the reader
// recurses once per level).
constexpr int archive_max_nesting = 2000;

// Writes g; ctx is the context used for printing (syntax mode, identifier
// spelling). Returns os.
std::ostream& archive_write_gen(std::ostream& os, const gen& g, const eval_context* ctx);
// Reads one value starting at the current position.
gen archive_read_gen(std::istream& is, const eval_context* ctx);

// Reads one archived function; normally a _FUNCTION value of subtype 1.
gen archive_read_function(std::istream& is, const eval_context* ctx);
// Reads an element count and that many values.
vecteur archive_read_vecteur(std::istream& is, const eval_context* ctx);
// Reads an archived function and one value: the node of that function (a
// value that is not a function is applied with `of`).
symbolic_node archive_read_symbolic(std::istream& is, const eval_context* ctx);
// Reads an entry count and that many key/value pairs; a later duplicate key
// replaces an earlier one.
gen_map archive_read_table(std::istream& is, const eval_context* ctx);

// The writers of the parts of identifiers, vecteurs, nodes, functions and
// tables (without the tag).
std::ostream& archive_write_identifier(std::ostream& os, const identifier& id, const eval_context* ctx);
std::ostream& archive_write_vecteur(std::ostream& os, const vecteur& v, const eval_context* ctx);
std::ostream& archive_write_symbolic(std::ostream& os, const symbolic_node& s, const eval_context* ctx);
std::ostream& archive_write_function(std::ostream& os, const function_ref& f, const eval_context* ctx);
std::ostream& archive_write_table(std::ostream& os, const gen_map& t, const eval_context* ctx);

// The readers of the parts of long floats, identifiers (n is the byte
// length already read), strings and values written as printed text.
gen archive_read_long_float(std::istream& is, const eval_context* ctx);
gen archive_read_identifier(std::istream& is, int n, const eval_context* ctx);
gen archive_read_string(std::istream& is);
gen archive_read_text_value(std::istream& is, const eval_context* ctx);

// The scanner's value for a name: the built-in command or operator of that
// name, else the identifier of that name (created when new).
gen gen_from_name(const std::string& name, const eval_context* ctx);
// name is in the scanner's built-in name table with a token code of its own
// (not the ordinary function code).
bool builtin_name_is_special(const std::string& name);

}  // namespace zarn
