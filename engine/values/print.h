// Printing of values.
//
// gen_print turns any value into the text that the input language of the
// context's syntax mode reads back (a few internal records print in a
// display-only notation). The work is split by family:
//   print.cpp             dispatch by tag, scalar-like tags, keywords,
//                         strings, tables, series and the debug writers
//   print_numbers.cpp     integers, big integers, doubles, long floats
//   print_containers.cpp  vecteurs and their brackets
//   print_symbolic.cpp    symbolic nodes
// Printing never changes the printed value; the settings it reads come from
// the context (the process-wide defaults for a null context).
#pragma once

#include <gmp.h>

#include <complex>
#include <iosfwd>
#include <string>
#include <vector>

#include "values/gen.h"
#include "values/payloads.h"
#include "values/vecteur.h"

namespace zarn {

class real_object;
struct polynome;
struct series_term;

// A big integer whose digit count in the printing base plus 2 exceeds this
// prints as a short marker text instead of its digits.
constexpr int integer_print_digit_limit = 1000000;

// ---------------------------------------------------------------------------
// Values

// The text of any value in the syntax mode of ctx.
std::string gen_print(const gen& g, const eval_context* ctx);
// g printed as the cell (row, column) of a spreadsheet prints it: the
// context's print row and column set to that position (cell references
// print relative to it) and restored afterwards, errors included.
std::string gen_print_at_cell(const gen& g, int row, int column, const eval_context* ctx);
// gen_print with default_context (the process-wide default settings).
std::string gen_print_default(const gen& g);
// Writes gen_print(g, default_context).
std::ostream& gen_print_stream(std::ostream& out, const gen& g);
// Receives a text in pieces, in order.
class text_sink {
 public:
  virtual ~text_sink() = default;
  virtual void write(const char* bytes, std::size_t count) = 0;
};
// Writes gen_print_default(g) to sink. The text of a sum of many terms (an
// expansion's megabytes) goes out in pieces while its terms print, so that
// it is never held whole; any other text in one piece. When printing
// fails, the exception leaves and what was written is only a beginning.
void gen_print_default_to(const gen& g, text_sink& sink);
// gen_print with the context's language set to -1 (command names are not
// translated); the language is restored, also when printing fails.
std::string gen_print_untranslated(const gen& g, eval_context* ctx);
// A polynome by polynome_dbgprint; any other value and a line end to the
// console stream.
void gen_debug_print(const gen& g);
// The printed value for an error text being built: "?" when the value
// cannot be printed, so that the intended error is the one raised, and
// when it holds an internal form (a polynomial or extension record, a
// series), whose dump means nothing to the reader.
std::string gen_print_in_message(const gen& g);

// The bare return command in the calculator syntax: it prints as Return,
// which takes the text after it as the returned value, so as an operand
// of a sum or an equation's left side it is grouped.
bool prints_as_calculator_return(const gen& g, const eval_context* ctx);

// The text of a _STRING payload: between double quotes, inner double
// quotes doubled, backslashes written as two and a zero byte as \000, so
// that it reads back.
std::string string_print_quoted(const std::string& s);
// The text of a _TABLE payload, "table(\n" key = value lines ")"; keys and
// values printed with the default context.
std::string table_print(const gen_map& t);
// The array(range_1, ..., range_n, values) node that an array table (a
// _TABLE of subtype 1, keys being index lists) prints as.
gen table_to_array_node(const gen_map& t, const eval_context* ctx);
// The texts of _EQDATA and _ROOTOF payloads.
std::string eqwdata_print(const eqwdata& e);
std::string rootof_print(const rootof_payload& r);
// The text of a _SPOL1 payload: the terms <coefficient,exponent> joined by
// "+", "0" for the empty series.
std::string series_print(const std::vector<series_term>& s);
std::string series_term_text(const series_term& t);
std::ostream& series_term_write(std::ostream& out, const series_term& t);
void series_term_debug_print(const series_term& t);

// "(" + text + ")": the grouping of an operand inside an operator's text.
std::string in_parentheses(const std::string& text);
// text after an "=" sign, set apart by a blank when it starts with < or =:
// =<< scans as the array store =<, == as the equality test.
std::string after_equal_sign(const std::string& text);
// Whether the last character of text other than blanks and line ends is
// ";" (a loop's od;, a procedure's end;): such a text ends an instruction.
bool ends_with_instruction_end(const std::string& text);
// A sum of one term (+[a]), which prints as the term alone.
bool is_sum_of_one_term(const gen& g);
// A node printed as name(arguments), one operand wherever it stands.
bool is_plain_call(const gen& g);
// g without the sums of one term around it: what its text is grouped as.
const gen& without_one_term_sums(const gen& g);

// Whether the value being printed stands as a whole instruction: it is the
// value handed to gen_print from outside, or a hidden command leading the
// sequence that value is. The Maple and MuPAD syntaxes write a hidden
// command with its colon there only: as an argument or an operand, f(b:)
// and -(b:) do not read.
bool printing_whole_instruction();

// While it lives, the next value gen_print prints counts as a whole
// instruction.
class whole_instruction_scope {
 public:
  whole_instruction_scope();
  ~whole_instruction_scope();
  whole_instruction_scope(const whole_instruction_scope&) = delete;
  whole_instruction_scope& operator=(const whole_instruction_scope&) = delete;

 private:
  int saved_;
};

// Whether the value being printed stands where the own syntax reads a
// braced block {...}: a branch of an if, the body of a loop, the parts of
// try and switch. Anywhere else a block's braces do not read (1+{x;}).
bool printing_braced_block_position();

// While it lives, the next value gen_print prints stands where a braced
// block reads.
class braced_block_scope {
 public:
  braced_block_scope();
  ~braced_block_scope();
  braced_block_scope(const braced_block_scope&) = delete;
  braced_block_scope& operator=(const braced_block_scope&) = delete;

 private:
  int saved_;
};

// Reads the whole stream (a backslash right before a line end joins the two
// lines) and parses the text; a text that does not parse gives a _STRING.
gen gen_read_from_stream(std::istream& in, const eval_context* ctx);

// ---------------------------------------------------------------------------
// Containers

// The text of a _VECT value of the given subtype.
std::string vecteur_print(const vecteur& v, int subtype, const eval_context* ctx);
// The bracket texts of a subtype; `tex` asks for the LaTeX form, which only
// changes the braces of a set outside the own syntax.
std::string vecteur_open_bracket(int subtype, bool tex, const eval_context* ctx);
std::string vecteur_close_bracket(int subtype, bool tex, const eval_context* ctx);
// The elements and their separators, without brackets.
std::string vecteur_print_elements(const vecteur& v, int subtype, const eval_context* ctx);
// The arguments of a call, without parentheses: grouped as the elements of
// a list are, sequences among them spliced in as the reader splices them.
std::string call_arguments_print(const vecteur& v, const eval_context* ctx);
// name(args), the call that reads back as the node of name on args: a
// list of one element keeps its brackets (name([a]) is no name(a)), no
// argument prints as NULL.
std::string operands_call_print(const std::string& name, const gen& args, const eval_context* ctx);
// Whether a divisor printed as text goes between parentheses after "/";
// of_one: the dividend is 1 or -1 (an inverse).
bool divisor_needs_grouping(const gen& d, const std::string& text, bool of_one, const eval_context* ctx);

// Debug writers: "Vector [" elements separated by "," "]".
std::ostream& vecteur_print_stream(std::ostream& out, const vecteur& v);
std::ostream& vecteur_matrix_print_stream(std::ostream& out, const std::vector<vecteur>& rows);
std::ostream& series_vector_print_stream(std::ostream& out, const std::vector<series_term>& s);
std::ostream& polynome_print_stream(std::ostream& out, const polynome& p);
std::ostream& polynome_vector_print_stream(std::ostream& out, const std::vector<polynome>& v);
std::ostream& complex_vector_print_stream(std::ostream& out, const std::vector<std::complex<double>>& v);
std::ostream& int_vector_print_stream(std::ostream& out, const std::vector<int>& v);
// The same writers to the console stream, followed by a line end.
void vecteur_debug_print(const vecteur& v);
void series_vector_debug_print(const std::vector<series_term>& s);
void polynome_vector_debug_print(const std::vector<polynome>& v);

// ---------------------------------------------------------------------------
// Symbolic nodes

std::string symbolic_node_print(const symbolic_node& s, const eval_context* ctx);
// Writes symbolic_node_print(s, default_context).
std::ostream& symbolic_node_write(std::ostream& out, const symbolic_node& s);
// Whether a sum of many terms prints each identifier and power it shares
// among its terms once (on by default; the text is the same either way).
// Returns the previous choice.
bool print_share_factor_texts(bool enabled);
// Whether a product whose first factor is a product (the parser's a*b*c)
// prints its chain in one pass, and a sum its product terms without the
// general node printer (on by default; the text is the same either way).
// Returns the previous choice.
bool print_join_product_chains(bool enabled);
// While it lives, the printing of the sum whose terms are terms (the first
// one to print, not one within it) writes its text to sink whenever some
// kilobytes have gathered and returns only the rest (see
// gen_print_default_to). The sink is the thread's; the scope ends it.
class sum_text_sink_scope {
 public:
  sum_text_sink_scope(const vecteur& terms, text_sink& sink);
  ~sum_text_sink_scope();
  sum_text_sink_scope(const sum_text_sink_scope&) = delete;
  sum_text_sink_scope& operator=(const sum_text_sink_scope&) = delete;
};

// ---------------------------------------------------------------------------
// Numbers

// Decimal text of a machine integer.
std::string int_to_string(int n);
// Octal ("0" prefix) and hexadecimal ("0x" prefix) texts; a negative value
// prints its sign before the prefix (-017, -0x1f) so that it reads back as
// the same number.
std::string int_to_octal_string(int n);
std::string int_to_hex_string(int n);
// Big integers in base 10, 8 ("0" prefix) and 16 ("0x" prefix), sign first;
// "Integer_too_large_for_display" (base 10) or "Integer_too_large" (bases 8
// and 16) beyond integer_print_digit_limit.
std::string bigint_to_string(const mpz_t z);
std::string bigint_to_octal_string(const mpz_t z);
std::string bigint_to_hex_string(const mpz_t z);
// The text of a double under the context's float_format, decimal_digits,
// scientific_format and syntax_mode settings.
std::string double_print(double d, const eval_context* ctx);

// Exact binary text of a long float ("0000.1100E0" for 0.75 at 4 bits), and
// the long float of nbits bits read back from such a text.
std::string real_object_to_binary_text(const real_object& x);
gen real_object_from_binary_text(const std::string& text, int nbits);

// Modular inverse of two immediate or big integers: stores a new malloc'ed
// mpz_t (to be narrowed with gen_from_mpz_ptr) in result; raises
// "Not invertible a mod m Error: Bad Argument Value" when there is none
// (result is then null).
void bigint_invmod(const gen& a, const gen& m, mpz_t*& result);

// ---------------------------------------------------------------------------
// Helpers shared by the printer's files

// -g: machine numbers (tags 0 to 3) directly, other values by gen_neg.
gen print_negate(const gen& g);
// gen_is_positive(-g, ctx), answered directly for machine numbers.
bool print_negation_is_nonnegative(const gen& g, const eval_context* ctx);

}  // namespace zarn
