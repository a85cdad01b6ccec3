// read and the syntax translators.
#include "files/command_files.h"

#include <ostream>
#include <sstream>
#include <string>

#include "arith/eval.h"
#include "calculator/ti_files.h"
#include "files/session_files.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/foreign_text.h"
#include "session/server_loop.h"
#include "session/syntax_mode_scope.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

const char* const worksheet_translation_file = "__.map";
const char* const calculator_translation_file = "__.ti";

namespace {

// The longest first line that decides the kind of a command file.
constexpr std::size_t first_line_limit = 16383;

bool starts_with(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

// The first line of text without its line feed, cut at first_line_limit
// characters; in is left after what was taken (after the line feed when
// the line fits).
std::string take_first_line(std::istream& in) {
  std::string line;
  char c;
  while (line.size() < first_line_limit && in.get(c) && c != '\n') line += c;
  return line;
}

// Writes a translation next to the session and reports it in the log; the
// syntax mode changes only once the file is written.
void keep_translation(const char* file, const std::string& text, int mode, const char* what, const eval_context* ctx) {
  if (!replace_file_contents(file, text)) raise_bad_argument_value_msg(std::string("Unable to open file ") + file);
  eval_context_syntax_mode(ctx) = mode;
  eval_context_log_stream(ctx) << "Running " << what << " translation " << file << std::endl;
}

// The commands of the text in the syntax mode in force. A text of blanks
// holds no command (the input reader would make it one empty string).
gen parsed_commands(const std::string& text, const eval_context* ctx) {
  vecteur commands;
  if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
    std::istringstream in(text);
    vecteur_read_from_stream(in, commands, const_cast<eval_context*>(ctx));
  }
  return gen_from_vecteur(std::move(commands), VECT_LIST);
}

}  // namespace

gen read_file_commands(const gen& name, const eval_context* ctx) {
  require_not_secure_mode();
  if (name.type != _STRING) return gen_symbolic(fn_read, name);
  std::string bytes;
  if (!read_file_contents(name.str(), bytes)) return symbol_undef;
  std::istringstream in(bytes);
  const std::string first = take_first_line(in);
  if (first.size() > 9 && starts_with(first, "{VERSION ")) {
    std::ostringstream text;
    worksheet_to_text(in, text);
    keep_translation(worksheet_translation_file, text.str(), 1, "maple text", ctx);
    return parsed_commands(text.str(), ctx);
  }
  if (first.size() > 6 && starts_with(first, "**TI92")) {
    // A calculator variable file: its assignments are run now, and the
    // calculator syntax is switched on by the node returned (the mode
    // switches only once the file was read).
    const gen assignments = cmd_unarchive_ti(name, ctx);
    eval_context_syntax_mode(ctx) = 3;
    gen_eval(assignments, 1, ctx);
    return gen_symbolic(fn_pelq_mode, gen(3));
  }
  if (first == "\\START92\\\r") {
    std::ostringstream text;
    calculator_program_to_text(in, text);
    keep_translation(calculator_translation_file, text.str(), 3, "TI89 text", ctx);
    return parsed_commands(text.str(), ctx);
  }
  return parsed_commands(bytes, ctx);
}

gen cmd_read(const gen& x, const eval_context* ctx) {
  const gen commands = read_file_commands(x, ctx);
  if (x.type != _STRING) return commands;
  return gen_eval(commands, eval_context_eval_level(ctx), ctx);
}

std::string command_file_name(const gen& g) {
  if (g.type == _STRING) return g.str();
  if (g.type == _IDNT) return g.idnt().name;
  return std::string();
}

int translate_syntax_file(const gen& pair, int from_mode, int to_mode, const eval_context* ctx) {
  require_not_secure_mode();
  if (pair.type != _VECT || pair.vect().size() != 2) raise_bad_argument_value(ctx);
  const std::string input = command_file_name(pair.vect()[0]);
  const std::string output = command_file_name(pair.vect()[1]);
  std::string bytes;
  if (!read_file_contents(input, bytes)) raise_bad_argument_value_msg("Unable to open file " + input);
  syntax_mode_scope mode(from_mode, ctx);
  const gen commands = parsed_commands(bytes, ctx);
  mode.set(to_mode);
  // Each command ends with ";": one command a line would read back as a
  // single command spread over the lines.
  std::string text;
  for (const gen& command : commands.vect()) {
    text += gen_print(command, ctx);
    text += ";\n";
  }
  if (!replace_file_contents(output, text)) raise_bad_argument_value_msg("Unable to open file " + output);
  return 1;
}

gen cmd_mupad2pelq(const gen& pair, const eval_context* ctx) { return gen(translate_syntax_file(pair, 2, 0, ctx)); }
gen cmd_mupad2maple(const gen& pair, const eval_context* ctx) { return gen(translate_syntax_file(pair, 2, 1, ctx)); }
gen cmd_maple2pelq(const gen& pair, const eval_context* ctx) { return gen(translate_syntax_file(pair, 1, 0, ctx)); }
gen cmd_maple2mupad(const gen& pair, const eval_context* ctx) { return gen(translate_syntax_file(pair, 1, 2, ctx)); }

}  // namespace zarn
