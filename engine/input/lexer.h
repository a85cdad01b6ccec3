// The scanner of the command language: text preparation and the reentrant
// token reader used by the grammar.
#pragma once

#include <cstddef>
#include <string>

#include "input/tokens.h"
#include "values/gen.h"

namespace zarn {

// 1 while the input language is in RPN mode (set by the commands rpn and
// alg); the scanner reads it for ` { } I purge unassign PURGE.
extern bool rpn_mode;
// How many times the grammar has switched rpn_mode (rpn() or alg() read as
// a call), over every parse.
extern unsigned long rpn_mode_switches;

// One scanner instance per parse (opaque; the generated scanner's state).
using scanner_handle = void*;
struct scanner_buffer_handle;

// Prepares the text (brackets balanced, line-end marker and the end byte
// 0xA4 appended, endings normalised), resets the context's lexer fields and
// opens a scanner instance on the prepared copy. The buffer returned is the
// current one; release both with lexer_close.
scanner_buffer_handle* lexer_open_text(const std::string& text, scanner_handle* out, eval_context* ctx);
// Deletes the buffer, then the instance; returns 1.
int lexer_close(scanner_buffer_handle** buffer, scanner_handle* scanner);
// The context of the parse, and the text of the current token and its
// length.
eval_context* scanner_get_extra(scanner_handle scanner);
const char* scanner_get_text(scanner_handle scanner);
std::size_t scanner_get_length(scanner_handle scanner);
// Where the current token starts (or, with token_end, ends) in the text the
// scanner reads: the prepared text of lexer_prepare_text.
std::size_t scanner_token_offset(scanner_handle scanner, bool token_end);
// The text the scanner reads, from offset to its end.
std::string scanner_text_from(scanner_handle scanner, std::size_t offset);
// Lets measure(rest, state) look at the text after the current token (up
// to the end of the scanner's text, zero-terminated); when it gives a
// length other than 0, those characters become the current token, which
// the next token follows. An exception from measure counts as 0.
std::size_t scanner_take_text(scanner_handle scanner, std::size_t (*measure)(const char* rest, void* state),
                              void* state);
// The values of the tokens of a number's digits, of the operator token of
// f (nargs as the function value's subtype) as the scanner gives them.
gen scanner_number_value(const std::string& digits, eval_context* ctx);
gen scanner_operator_value(const function_ref& f, int nargs);
// True when the scanner reads name, alone, as one T_SYMBOL token, whose
// value is stored in value. The context's scanner state is left as it was.
bool scanner_symbol_value(const std::string& name, gen& value, eval_context* ctx);
// True when the scanner reads name, alone, as the identifier of that name
// (not a keyword, a command or another constant). The context's scanner state is
// left as it was.
bool scanner_reads_as_name(const std::string& name, eval_context* ctx);
// True when the scanner reads text, whole, as one token ('+' as the quoted
// operator, not '.*', which is no token), whose value is stored in value.
// The context's scanner state is left as it was.
bool scanner_reads_as_one_token(const std::string& text, gen& value, eval_context* ctx);
// True when the scanner reads the first token of text as the unit operator
// _ alone (not a word that starts with _, such as _minus). The context's
// scanner state is left as it was.
bool scanner_reads_unit_operator_first(const std::string& text, eval_context* ctx);
// Whether name scans as a name's token, as after the calculator's store
// arrow (undef, pi read as literals of their own).
bool scanner_reads_as_symbol(const std::string& name, eval_context* ctx);
// Whether the identifier id, its name printed bare, reads back as itself
// (or, for one made outside the name table, as the name table's identifier
// of that name): not as a keyword or another constant of the syntax mode (D
// in modes 1 and 2, Pi, Digits, the constant pi for a variable named pi).
// The context's scanner state is left as it was.
bool scanner_reads_back_identifier(const gen& id, eval_context* ctx);
// A name registered in the built-in table with a code other than T_UNARY_OP.
bool lexer_builtin_is_keyword(const std::string& name);

// The spreadsheet formulas open at the scanner's position, kept in the
// context's pending field: inside one a ":" is the colon operator. The
// field counts the open formulas, and marks whether the last "=" scanned
// opened the innermost one (the grammar may yet take that "=" for an
// equation's, after a command's name): 2*depth when it did, 2*depth-1 when
// not, 0 outside any formula.
bool lexer_inside_formula(const eval_context* ctx);
// An "=" scanned: with no operand before it, it opens a formula; after an
// operand it is an equation's, and the formulas open stay open.
void lexer_formula_equal_sign(bool after_operand, const eval_context* ctx);
// The grammar took the last "=" for an equation's: if it opened a formula,
// that one is closed again.
void lexer_formula_equal_was_equation(const eval_context* ctx);
// The innermost formula ends.
void lexer_formula_closed(const eval_context* ctx);

// The text as lexer_open_text hands it to the scanner (steps of the
// preparation above; writes "Too many ]" / "Too many )" on the error stream
// for excess closers that are not at the very end). Reads only the syntax
// mode of ctx.
std::string lexer_prepare_text(const std::string& text, const eval_context* ctx);
// Whether the text opens as many parentheses and square brackets as it
// closes (outside strings and backquoted names, as the preparation counts
// them): a text that does not is completed or trimmed before it is read.
bool lexer_brackets_balance(const std::string& text);

// Building blocks of the generated scanner (defined with its rules).
// 0 on success, 1 when out is null or the instance cannot be allocated.
int zarn_scanner_create(scanner_handle* out);
// Deletes the buffers left on the instance, then the instance; returns 0.
int zarn_scanner_destroy(scanner_handle scanner);
void zarn_scanner_set_extra(eval_context* ctx, scanner_handle scanner);
// A buffer holding a copy of the zero-terminated text, made current.
scanner_buffer_handle* zarn_yy_scan_text(const char* text, scanner_handle scanner);
void zarn_buffer_delete(scanner_buffer_handle* buffer, scanner_handle scanner);
// Fatal errors of the scanning machinery (out of memory, broken buffer):
// raised as std::runtime_error with the message; the process goes on.
[[noreturn]] void scanner_fatal_error(const char* message);

}  // namespace zarn

// The next token code; its value is stored through `value`. 0 at the end.
int zarn_yylex(zarn::gen* value, zarn::scanner_handle scanner);
