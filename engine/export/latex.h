// LaTeX text of values: numbers, fractions, identifiers, strings, symbolic
// expressions with their operators, vectors, matrices, spreadsheets, and
// plane graphic objects as PSTricks pictures (export/pstricks_picture.h).
//
// The writer is a pure function of the value and the context: it writes no
// file and keeps no state. Its text is meant for math mode (the answer
// protocol's "latex:$$" channel, the LaTeX printers of the commands, the
// latex command); texts in upright type are escaped so that any name or
// string gives valid TeX.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The opening "\mathrm{" and the closing "}" of upright text.
extern const char* const latex_upright_open;
extern const char* const latex_upright_close;

// LaTeX text of any value. A value kind that has no LaTeX form (_SPOL1,
// _TABLE, _EQDATA) raises "Tex convert " + its text +
// " Error: Bad Argument Type", also from inside a larger value.
std::string gen_to_latex(const gen& g, const eval_context* ctx);

// The parts of gen_to_latex, for the printers of other commands.
std::string node_to_latex(const symbolic_node& s, const eval_context* ctx);
// The factors of a product side by side: numbers are set apart by \cdot,
// sums and negations are put between parentheses; "1" for no factor.
std::string product_factors_to_latex(const vecteur& factors, const eval_context* ctx);
// A vector with the brackets of its subtype, elements joined by ",".
std::string list_to_latex(const vecteur& v, int subtype, const eval_context* ctx);
// A matrix as a parenthesised array ("()" for no row). Every row is written
// with as many entries as the first row has: a shorter row raises the
// index error.
std::string matrix_to_latex(const vecteur& rows, const eval_context* ctx);
// A spreadsheet as a ruled table with column names A, B, ... and row
// numbers from 0; each cell shows its element `component` (1: the value).
// A rule follows every fifth row and the last one.
std::string spreadsheet_to_latex_table(const vecteur& rows, int component, const eval_context* ctx);

// The text with every character that TeX treats specially in text mode
// replaced by a form that prints it: # $ % & _ { } get a backslash, < > ^ ~
// are typewriter symbols, a backslash is $\backslash $, a line end a TeX
// line break followed by the line end, a tab a blank. A character beyond
// ASCII (a UTF-8 sequence, or else a byte of the 8-bit code page: Latin-1,
// Windows 1252 at 0x80 to 0x9F) is its LaTeX accent or symbol command
// ({\'e}); a control character, or a character without such a command, is
// shown by its code in typewriter type (^^A, ^^81, <U+4E2D>). So the text
// compiles whatever bytes it holds. For paragraphs and labels.
std::string latex_escape_text(const std::string& text);
// The same for text that stands in math mode (inside \mathrm{...}): the
// backslash is \backslash and a line end or tab a blank, since $ and \\ do
// not work there; the text-mode forms of other characters are set in an
// \mbox.
std::string latex_escape_math_text(const std::string& text);

// LaTeX form of a function, operator or identifier name: \sin, \cos, \tan,
// \exp, \log, \ln; Greek letters (with a trailing index: alpha12 is
// \alpha12); one-character names as themselves (escaped); any other name
// in upright type, escaped.
std::string function_name_to_latex(const std::string& name);
// LaTeX form of an identifier: \infty, \pi, \,\mathrm{undef}\, for the
// constants, else function_name_to_latex of its name.
std::string identifier_to_latex(const gen& id, const eval_context* ctx);
// The control word of a Greek-letter name (and of aleph, approx, product,
// re and im), followed by the name's trailing non-letters, escaped;
// converted tells whether the name was one. Any other name comes back
// unchanged with converted false.
std::string greek_letter_to_latex(const std::string& name, bool& converted);

// printf's "%13.6f" in the C locale: six decimals, right-aligned in 13
// characters (0.5 gives five blanks and 0.500000). The form of picture
// coordinates.
std::string format_latex_double(double x);
// A double inside a formula: format_latex_double, except that a non-zero
// number below 1e-5 in magnitude, which six decimals would show as zero,
// is written in scientific form (1.000000\cdot 10^{-7}), and the non-finite
// values are \infty, -\infty and \mathrm{undef}.
std::string latex_formula_double(double x);

}  // namespace zarn
