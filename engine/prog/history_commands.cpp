// quest/entry, ans and execute/expr.
#include "prog/history_commands.h"

#include <stdexcept>
#include <string>

#include "arith/eval.h"
#include "input/lexer.h"
#include "prog/command_table.h"
#include "prog/session_files.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The entry of history chosen by x (see cmd_quest), as a value.
gen history_at(const vecteur& history, const gen& x, long long default_index, bool negate, const eval_context* ctx) {
  const long long n = static_cast<long long>(history.size());
  if (n == 0) return symbol_undef;
  long long k = default_index;
  if (x.type == _SMALLINT_) k = negate ? -static_cast<long long>(x.val) : x.val;
  if (k >= 0) {
    if (k >= n) raise_too_few_arguments(std::to_string(k), ctx);
    return history_entry_value(history[static_cast<std::size_t>(k)]);
  }
  if (n + k < 0) raise_too_few_arguments(std::to_string(-k), ctx);
  return history_entry_value(history[static_cast<std::size_t>(n + k)]);
}

// Puts the syntax mode and the RPN flag back when it goes out of scope.
class mode_restorer {
 public:
  explicit mode_restorer(const eval_context* ctx)
      : ctx_(ctx), syntax_mode_(eval_context_syntax_mode(ctx)), rpn_mode_(rpn_mode) {}
  ~mode_restorer() {
    eval_context_syntax_mode(ctx_) = syntax_mode_;
    rpn_mode = rpn_mode_;
  }
  mode_restorer(const mode_restorer&) = delete;
  mode_restorer& operator=(const mode_restorer&) = delete;

 private:
  const eval_context* ctx_;
  int syntax_mode_;
  bool rpn_mode_;
};

// A text with a syntax error is that error, as it is for a typed input:
// the parser's recovery would put undef in place of the faulty part
// (execute("1+") was undef, with nothing said).
gen parse_and_eval(const std::string& text, const eval_context* ctx) {
  const int line_before = eval_context_parse_error_line(ctx);
  const std::string message_before = eval_context_parse_error_message(ctx);
  eval_context_set_parse_error_line(0, ctx);
  const gen parsed = gen_from_text_blank_undef(text, ctx);
  const bool failed = eval_context_parse_error_line(ctx) != 0;
  std::string message = eval_context_parse_error_message(ctx);
  eval_context_set_parse_error_line(line_before, ctx);
  eval_context_set_parse_error_message(message_before, ctx);
  if (failed) {
    while (!message.empty() && message.back() == '\n') message.pop_back();
    throw std::runtime_error(message);
  }
  return gen_eval(parsed, eval_context_eval_level(ctx), ctx);
}

}  // namespace

gen history_entry_value(const gen& e) {
  if (e.type == _SYMB && e.symb().operation == fn_nodisp) return e.symb().argument;
  return e;
}

gen cmd_quest(const gen& x, const eval_context* ctx) {
  if (rpn_mode) raise_bad_argument_value(ctx);
  const vecteur* history = eval_context_input_history(ctx);
  return history_at(*history, x, -2, false, ctx);
}

gen cmd_ans(const gen& x, const eval_context* ctx) {
  const vecteur* history = eval_context_output_history(ctx);
  return history_at(*history, x, -1, eval_context_syntax_mode(ctx) == 3, ctx);
}

gen cmd_execute(const gen& x, const eval_context* ctx) {
  if (x.type == _VECT && x.vect().size() == 2 && x.vect()[0].type == _STRING && x.vect()[1].type == _SMALLINT_) {
    const std::string text = x.vect()[0].str();
    const long long m = x.vect()[1].val;
    const long long mode = (m < 0 ? -m : m) % 256;
    if (mode > 3) raise_bad_argument_value(ctx);
    const mode_restorer restore(ctx);
    eval_context_syntax_mode(ctx) = static_cast<int>(mode);
    rpn_mode = m < 0;
    return parse_and_eval(text, ctx);
  }
  if (x.type == _STRING) {
    const std::string text = x.str();
    return parse_and_eval(text, ctx);
  }
  return gen_symbolic(fn_expr, x);
}

gen cmd_save_history(const gen& x, const eval_context* ctx) {
  require_not_secure_mode();
  if (x.type != _STRING) return gen_symbolic(fn_save_history, x);
  vecteur history = *eval_context_input_history(ctx);
  // The call being evaluated may already be the last input: it is not saved.
  if (!history.empty() && history.back().type == _SYMB && history.back().symb().operation == fn_save_history)
    history.pop_back();
  const std::string text = gen_print_default(gen_from_vecteur(std::move(history), VECT_SEQUENCE)) + "\n";
  if (!replace_file_contents(x.str(), text)) raise_bad_argument_value(ctx);
  return gen(1);
}

}  // namespace zarn
