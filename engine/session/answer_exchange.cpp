/*
 * Takes over the answer of an evaluation that ran in another process. A start function sets the
 * flags, read_child_answer then reads entry, result and text from the answer file, and
 * process_answer either handles them as a request or state change or records them in the histories
 * and the display list. Requests are answered through the entry file. The flags are process-wide,
 * so one exchange at a time can be in progress, and a new start is needed before the next read.
 */
#include "session/answer_exchange.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "elementary/sto.h"
#include "export/latex.h"
#include "input/lexer.h"
#include "input/name_table.h"
#include "platform/private_files.h"
#include "plot/display_list.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "prog/folders.h"
#include "prog/protected_eval.h"
#include "prog/rpn_commands.h"
#include "prog/settings_commands.h"
#include "session/archive.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

bool child_protocol_flag = false;
bool child_running_flag = false;
bool child_done_flag = false;
bool terminal_answer_mode = false;
bool history_concat_mode = false;
bool front_end_debug_requested = false;

namespace {

// The number of this session in the exchange file names; nothing changes
// it.
int exchange_session_number = 0;
// At most this many bytes of printed answer text are read.
constexpr std::size_t answer_text_max = 16383;

// The private folder of the exchange files, ending with "/"; empty when
// none can be had. PELQ_TMP is used itself when it is private already;
// otherwise a folder is made once for the process.
std::string exchange_folder() {
  const char* tmp = std::getenv("PELQ_TMP");
  if (tmp && folder_is_private(tmp)) {
    std::string folder = tmp;
    if (folder.back() != '/') folder += '/';
    return folder;
  }
  static std::string made;
  // The folder is checked again on each call, so one that was removed or lost its permissions is
  // replaced. After a failed creation made stays empty and the next call tries again.
  if (made.empty() || !folder_is_private(made)) {
    // TMPDIR counts only when PELQ_TMP is unset; a PELQ_TMP that isn't private still serves as the
    // parent.
    const char* parent = tmp ? tmp : std::getenv("TMPDIR");
    made = create_private_folder(parent ? parent : "/tmp", "pelq-exchange-");
    if (made.empty()) return made;
  }
  return made + "/";
}

std::string exchange_file_name(const char* name) {
  const std::string folder = exchange_folder();
  // Without this test a failure would turn into a bare file name in the current directory. Callers
  // recognise the failure by the empty text.
  if (folder.empty()) return folder;
  return folder + name + int_to_string(exchange_session_number);
}

// The value written for the other side to read in the entry file.
void write_entry_file(const gen& value, const eval_context* ctx) {
  const std::string path = temp_entry_file_name();
  // The archive is built in memory first, so an error while writing the value leaves an existing
  // entry file untouched.
  std::ostringstream bytes;
  archive_write_gen(bytes, value, ctx);
  if (path.empty() || !replace_file_contents(path, bytes.str(), 0600)) log_entry_write_error();
}

bool is_call_of(const gen& g, const function_ref& f) { return gen_is_symbolic_of(g, f); }

const gen& call_argument(const gen& g) { return g.symb().argument; }

// The front-end request commands that a signal may carry.
bool is_front_end_request(const gen& g) {
  return is_call_of(g, fn_widget_size) || is_call_of(g, fn_keyboard) || is_call_of(g, fn_current_sheet) ||
         is_call_of(g, fn_Row) || is_call_of(g, fn_Col);
}

// The store gate of every variable change: a reserved word or a variable
// locked elsewhere is reported on the standard error stream and left alone.
bool variable_change_allowed(const gen& x, const eval_context* ctx) {
  // store_gate refuses by throwing. The refusal becomes a bool here so that the caller can skip
  // the change and still count the answer as handled.
  try {
    store_gate(x, ctx);
    return true;
  } catch (const std::runtime_error& e) {
    std::cerr << e.what() << std::endl;
    return false;
  }
}

// Applies a result that changes the state of the front end; false when the
// result is no such change.
bool apply_front_end_state_change(const gen& result, eval_context* ctx) {
  if (result.type != _SYMB) return false;
  const function_ref& op = result.symb().operation;
  const gen& arg = result.symb().argument;
  if (op == fn_SetFold) {
    current_folder = arg;
    return true;
  }
  // The argument is [value, name]. A sto to anything but a plain identifier isn't applied here and
  // ends up recorded as an ordinary result.
  if (op == fn_sto && is_pair(arg) && arg.vect()[1].type == _IDNT) {
    if (variable_change_allowed(arg.vect()[1], ctx)) {
      identifier_record& target = arg.vect()[1].idnt();
      // The record owns its value through a raw pointer, so the old value is freed before a new
      // copy takes its place. The value is stored as received, without evaluation.
      delete target.value;
      target.value = new gen(arg.vect()[0]);
    }
    return true;
  }
  if (op == fn_purge && arg.type == _IDNT) {
    if (variable_change_allowed(arg, ctx)) {
      identifier id = gen_identifier(arg);
      identifier_unassign(id);
    }
    return true;
  }
  if (op == fn_cd) {
    // A failed change of directory is only reported, and an argument that isn't a string does
    // nothing; both still count as handled.
    if (arg.type == _STRING && ::chdir(arg.str().c_str()) != 0)
      std::cerr << "Unable to change directory to " << arg.str() << std::endl;
    return true;
  }
  if (op == fn_insmod || op == fn_rmmod || op == fn_user_operator) {
    // Evaluated again here because what the other process did to its own state doesn't reach this
    // one.
    protected_eval(result, default_eval_level, ctx);
    return true;
  }
  // At least 12 elements are needed; a shorter list is treated as an ordinary result.
  if (is_registered_command(op, "xyztrange") && arg.type == _VECT && arg.vect().size() > 11) {
    protected_eval(result, 2, ctx);
    return true;
  }
  if (op == fn_cas_setup && arg.type == _VECT && arg.vect().size() > 6) {
    cas_setup_apply(arg.vect(), ctx);
    return true;
  }
  return false;
}

// Clearing the protocol flag as well means that interception has to be requested anew for the next
// answer.
void set_answer_done() {
  child_done_flag = true;
  child_running_flag = false;
  child_protocol_flag = false;
}

// The answer in the framed protocol of terminal front ends; n is the size
// of the output history before the result is recorded.
void print_terminal_answer(const gen& entry, const gen& result, std::size_t n, const eval_context* ctx) {
  // Built whole first: a value that can't be printed leaves no open frame.
  std::ostringstream answer;
  // With n = 3 the frame shows ans(3) and then quest(4). The verbatim frame stays open around the
  // latex and prompt frames, and the last \x05 closes it after the quest text.
  answer << '\x02' << "verbatim:" << "ans(" << n << ") " << gen_print(result, ctx) << "\n"
         << '\x02' << "latex:$$ " << gen_to_latex(entry, ctx) << "\\quad = \\quad " << gen_to_latex(result, ctx)
         << "$$" << '\x05' << "\n"
         << '\x02' << "channel:prompt" << '\x05' << "quest(" << n + 1 << ") " << '\x05';
  std::cout << answer.str();
  std::cout.flush();
}

// The results recorded after the last erase of the output history.
vecteur results_after_last_erase(const vecteur& outputs, const eval_context* ctx) {
  // The position is used as an offset into outputs, so outputs must be the output history of ctx.
  const int erase = history_last_erase_position(ctx);
  return vecteur(outputs.begin() + erase, outputs.end());
}

bool is_legend(const gen& arg) {
  // The accepted form is [nonempty name, list or exact 0, anything]; the third element isn't
  // checked.
  return arg.type == _VECT && arg.vect().size() == 3 && arg.vect()[0].type == _STRING && !arg.vect()[0].str().empty() &&
         (arg.vect()[1].type == _VECT || gen_is_exactly_zero(arg.vect()[1]));
}

// A legend at least the next automatic point name moves that name on.
void note_graphic_legend(const gen& object) {
  const gen& arg = object.symb().argument;
  if (!is_legend(arg)) return;
  const std::string& legend = arg.vect()[0].str();
  // The comparison goes by characters, not by length or number. If the next name is "B", a legend
  // "A" changes nothing, while "C" becomes the current name and is then advanced past, so that it
  // isn't given out again.
  if (legend < automatic_point_name()) return;
  automatic_point_name() = legend;
  automatic_point_name_advance();
}

}  // namespace

std::string temp_answer_file_name() { return exchange_file_name("#cas_sortie#"); }
std::string temp_entry_file_name() { return exchange_file_name("#cas_entree#"); }

void log_answer_read_error() {
  std::cerr << "Read error on " << temp_answer_file_name() << std::endl;
  no_gui_flag = 0;
  child_running_flag = false;
}

void log_entry_write_error() { std::cerr << "Archive error on " << temp_entry_file_name() << std::endl; }

gen read_entry_file_value() {
  try {
    // A file that can't be opened isn't tested for here: the first read of the archive raises the
    // error, and its message becomes the returned string.
    std::ifstream in(temp_entry_file_name(), std::ios::binary);
    return archive_read_gen(in, nullptr);
  } catch (const std::runtime_error& e) {
    return gen_from_string(e.what());
  }
}

gen child_evaluation_start(const gen& g) {
  child_protocol_flag = false;
  child_done_flag = false;
  child_running_flag = true;
  return g;
}

// Differs from child_evaluation_start only in the protocol flag, which makes process_answer look
// for requests and state changes before it records anything.
gen child_protocol_evaluation_start(const gen& g) {
  child_protocol_flag = true;
  child_done_flag = false;
  child_running_flag = true;
  return g;
}

gen child_evaluation_end(const gen& g) {
  child_done_flag = true;
  child_running_flag = false;
  child_protocol_flag = false;
  return g;
}

bool read_child_answer(gen& entry, gen& result, std::string& text, eval_context* ctx) {
  if (!child_running_flag) return false;
  try {
    text.clear();
    std::ifstream in(temp_answer_file_name(), std::ios::binary);
    if (!in) raise_bad_argument_value(ctx);
    entry = archive_read_gen(in, ctx);
    result = archive_read_gen(in, ctx);
    // Read byte by byte so that blanks and newlines survive. Reading stops at 0xA4, at
    // answer_text_max bytes or at the end of the file.
    std::string rest;
    char c;
    while (rest.size() < answer_text_max && in.get(c) && c != '\xA4') rest += c;
    // End of file after some text is accepted as the end of the answer. An immediate 0xA4 is a
    // valid empty text, but end of file with nothing read is an error.
    if (in.bad() || (in.fail() && rest.empty())) raise_bad_argument_value(ctx);
    // The archive reader leaves the newline after a number unread, so one leading newline is
    // dropped: "\n12" gives "12".
    text = !rest.empty() && rest[0] == '\n' ? rest.substr(1) : rest;
  } catch (const std::runtime_error&) {
    // This also clears child_running_flag, so another call returns false until a new evaluation
    // starts. By now entry and result may already have been overwritten.
    log_answer_read_error();
    return false;
  }
  // Outside the try block, so errors raised while processing the answer reach the caller instead
  // of being reported as read errors.
  return process_answer(entry, result, ctx);
}

bool process_answer(gen& entry, gen& result, eval_context* ctx) {
  front_end_debug_requested = false;
  const bool protocol = child_protocol_flag;
  if (protocol) {
    const bool is_debug = is_call_of(entry, fn_debug);
    // A click with a nonempty list takes the debugger path but leaves front_end_debug_requested
    // false; any other click is evaluated further down.
    if (is_debug || (is_call_of(entry, fn_click) && call_argument(entry).type == _VECT &&
                     !call_argument(entry).vect().empty())) {
      front_end_debug_requested = is_debug;
      if (debug_state* debugger = eval_context_debug_state(ctx)) {
        debugger->debug_info = call_argument(entry);
        debugger->debug_done = 1;
      }
      // Unlike set_answer_done, this leaves the done and protocol flags as they are. Nothing is
      // recorded, although the return value is true.
      child_running_flag = false;
      return true;
    }
    if (is_call_of(entry, fn_click) || is_call_of(entry, fn_inputform) || is_call_of(entry, fn_interactive)) {
      // The entry is evaluated in this process and its value goes back through the entry file; the
      // histories stay unchanged.
      write_entry_file(gen_eval(entry, 1, ctx), ctx);
      set_answer_done();
      return true;
    }
    // The result is tested here, not the entry, and before the signal case, so a state change is
    // applied whatever entry produced it.
    if (apply_front_end_state_change(result, ctx)) {
      set_answer_done();
      return false;
    }
    if (is_call_of(entry, fn_signal) && is_front_end_request(result)) {
      write_entry_file(gen_eval(result, 1, ctx), ctx);
      set_answer_done();
      return false;
    }
  }

  vecteur* inputs = eval_context_input_history(ctx);
  vecteur* outputs = eval_context_output_history(ctx);
  vecteur to_display;
  if (rpn_mode) {
    // A whole stack replaces the outputs, and the inputs are filled with undef to keep both
    // histories the same length.
    if (result.type == _VECT && result.subtype == VECT_RPN_STACK) {
      *outputs = result.vect();
      *inputs = vecteur(outputs->size(), symbol_undef);
    } else {
      // A bare function takes its arguments from the stack, and its subtype says how many, clamped
      // to the stack size. With outputs 1, 5, 7 and a subtype of 2, the entry becomes the function
      // applied to [5, 7] and the outputs keep 1 before the result is pushed.
      if (entry.type == _FUNCTION) {
        const std::size_t n = std::min<std::size_t>(std::max<int>(entry.subtype, 0), outputs->size());
        // Copied before the resize below, which removes these elements from the stack.
        vecteur arguments(outputs->end() - static_cast<std::ptrdiff_t>(n), outputs->end());
        outputs->resize(outputs->size() - n);
        inputs->resize(inputs->size() >= n ? inputs->size() - n : 0);
        entry = gen_symbolic(entry.func(), n == 1 ? arguments.front() : gen_from_vecteur(std::move(arguments)));
      }
      inputs->push_back(entry);
      outputs->push_back(result);
    }
    // Stack operations can remove earlier results, so the display list is rebuilt from the history
    // instead of extended.
    graphic_display_list().clear();
    to_display = results_after_last_erase(*outputs, ctx);
  } else {
    bool recorded = false;
    if (history_concat_mode) {
      if (entry.type == _VECT && result.type == _VECT) {
        inputs->insert(inputs->end(), entry.vect().begin(), entry.vect().end());
        outputs->insert(outputs->end(), result.vect().begin(), result.vect().end());
        // Two lists are appended element by element. An entry and a result that are both exactly 0
        // add nothing, yet count as recorded.
        recorded = true;
      } else if (gen_is_exactly_zero(entry) && gen_is_exactly_zero(result)) {
        recorded = true;
      }
    }
    if (!recorded) {
      // Printed before the push, so the size passed is the zero-based position that the result is
      // about to get.
      if (terminal_answer_mode) print_terminal_answer(entry, result, outputs->size(), ctx);
      inputs->push_back(entry);
      outputs->push_back(result);
      to_display = vecteur_of1(result);
    }
    if (history_concat_mode) {
      // The results after the last erase are all added again below; without the clear, earlier
      // ones would appear twice.
      graphic_display_list().clear();
      to_display = results_after_last_erase(*outputs, ctx);
    }
  }
  update_display_list(to_display);

  child_running_flag = false;
  // A plain evaluation leaves child_done_flag untouched, so it stays false after
  // child_evaluation_start.
  if (protocol) {
    child_done_flag = true;
    child_protocol_flag = false;
  }
  return true;
}

void update_display_list(const vecteur& results) {
  vecteur& list = graphic_display_list();
  for (const gen& v : results) {
    if (gen_is_graphic_object(v)) {
      list.push_back(v);
      note_graphic_legend(v);
    } else if (v.type == _VECT && !v.vect().empty() && gen_is_graphic_object(v.vect().front())) {
      // The list takes a single place in the display list, and only the legend of its first object
      // is looked at.
      list.push_back(v);
      note_graphic_legend(v.vect().front());
    } else if (is_call_of(v, fn_erase) || (v.type == _FUNCTION && v.func() == fn_erase)) {
      list.clear();
    } else {
      // The placeholder gives a result without graphics its own place, so positions after an erase
      // still match the results.
      list.push_back(gen(0));
    }
  }
}

vecteur vecteur_resize_undef(const vecteur& v, int n) {
  // Widened to long before the sign change, so that the smallest int can be negated where long is
  // wider than int. For v = [1, 2], n = -3 gives [1, 2, undef] and n = 1 gives [1].
  const std::size_t size = static_cast<std::size_t>(n < 0 ? -static_cast<long>(n) : n);
  vecteur out(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(size, v.size())));
  out.resize(size, symbol_undef);
  return out;
}

}  // namespace zarn
