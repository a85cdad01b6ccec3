// Parse entry points of the command language, the parser's error callback
// and the term notation that the grammar builds. gen_from_text, the usual
// entry point, is declared in values/read_number.h.
#pragma once

#include <string>

#include "input/lexer.h"
#include "input/parser_stacks.h"
#include "values/gen.h"
#include "values/read_number.h"

namespace zarn {

// Status of a parse: 0 accepted (syntax errors may have been reported and
// recovered from on the way), 1 abandoned after a syntax error or a runtime
// error raised while parsing (and, for gen_try_parse, an empty text), 2 the
// parser's stacks overflowed ("memory exhausted").
enum parse_status : int { PARSE_ACCEPTED = 0, PARSE_ABANDONED = 1, PARSE_STACK_OVERFLOW = 2 };

// The message of a text nested deeper than the parser's stacks or the
// stack guard allow.
extern const char* const input_too_deep_message;  // "Input nested too deeply"

// While one lives, parsing builds values and nothing else: the calls that
// the grammar otherwise acts on as it reads them (maple_mode(n) and
// pelq_mode(n) switching the syntax mode, user_operator(..) declaring an
// operator, rpn() and alg() switching the RPN mode) are built as nodes
// only. For texts that come from files rather than from the user, such as
// the texts inside a value archive.
class parse_as_data_scope {
 public:
  parse_as_data_scope();
  ~parse_as_data_scope();
  parse_as_data_scope(const parse_as_data_scope&) = delete;
  parse_as_data_scope& operator=(const parse_as_data_scope&) = delete;
};
// False while a parse_as_data_scope lives.
bool parse_side_effects_allowed();
// Whether the parser reads a long run of terms inside a call's parentheses
// (a polynomial's expanded text) as one operand, its value built directly
// (on by default; the value and every message are the same either way).
// Returns the previous choice.
bool parse_read_term_runs(bool enabled);
// How many runs were read that way by this thread, over every parse.
unsigned long parse_term_runs_read();

// Parses text with a fresh scanner, its stacks growing up to
// parser_depth_limit() entries; the value is left in the context's
// parsed_result. A std::runtime_error raised while scanning or parsing is
// written as "Error <text>" to the console stream and gives status 1.
int parse_string(const std::string& text, eval_context* ctx);
// parse_string, then the parsed value, with chains of sums joined, into
// out. An empty text gives 1 and leaves out untouched; a value nested too
// deeply to be walked gives 2 and the integer 0, the message recorded as
// ":line: Input nested too deeply".
int gen_try_parse(const std::string& text, gen& out, eval_context* ctx);
// The grammar builds a+b+c as +(+(a, b), c): joins such chains into one
// sum, in lists and node arguments at any depth.
gen flatten_parsed_sums(const gen& g);
// What gen_from_text gives for a text that does not parse: a string value
// of the text, one pair of surrounding double quotes removed.
gen gen_from_unparsed_text(const std::string& text);
// The parser's error callback: composes the message (":line: message line
// n at token" or ": ... at end of input"), records the first error of the
// parse in the context and returns the current line number.
int parser_report_error(scanner_handle scanner, const char* message);
// A whole input text as a front end reads it: the commands that were read
// before the first syntax error (all of them when there is none), and what
// that error left unread.
struct parsed_commands {
  int status = PARSE_ACCEPTED;
  // The commands, each one input; with no syntax error, the whole parse.
  vecteur commands;
  // A syntax error (or an error raised while parsing) was met: commands
  // holds those ended by ; or : before it, in order.
  bool syntax_error = false;
  // The text from the start of the command that holds the error to the end
  // (as the scanner read it: brackets completed), without its outer blanks.
  std::string unread_text;
  // The message of the first error, as the error callback composes it,
  // without its line end (":1: syntax error line 1 at *").
  std::string message;
};
// Parses text as the inputs of a front end. A text nested too deeply
// gives status 2 and no command.
parsed_commands parse_input_commands(const std::string& text, eval_context* ctx);
// Called by the grammar when a top-level command has been ended by ; or :
// (its value as the list of commands will hold it); lookahead_read tells
// whether the parser has already read the token after the separator.
void parse_note_ended_command(scanner_handle scanner, const gen& command, bool lookahead_read);

// The term notation %%%{c, e%%%}: with a list of integer exponents the
// monomial c*x1^e1*...*xn^en as a polynomial in n variables (a constant
// gives its coefficient); with any other e the one-term series c*x^e.
gen make_term_value(const gen& coefficient, const gen& exponents);

}  // namespace zarn

// The generated parser: parses the scanner's whole text, its stacks
// growing in stacks up to their depth limit.
int zarn_yyparse(zarn::scanner_handle scanner, zarn::parser_stacks& stacks);
