#include "plot/display_list.h"
#include "platform/startup_code.h"

#include <sstream>

#include "arith/eval.h"
#include "elementary/elementary_builders.h"
#include "files/session_files.h"
#include "input/tokens.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "prog/printers.h"
#include "session/context.h"
#include "session/server_loop.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {

function_ref fn_debut_enregistrement, fn_fin_enregistrement;

vecteur& graphic_display_list() {
  static vecteur list;
  return list;
}

int history_last_erase_position(const eval_context* ctx) {
  const vecteur* history = eval_context_output_history(ctx);
  if (!history) return 0;
  for (std::size_t i = history->size(); i-- > 0;) {
    const gen& v = (*history)[i];
    if (gen_is_symbolic_of(v, fn_erase) || (v.type == _FUNCTION && v.func() == fn_erase))
      return static_cast<int>(i + 1);
  }
  return 0;
}

std::string& automatic_point_name() {
  static std::string name;
  return name;
}

void point_name_increment(std::string& s) {
  if (s.empty()) s = "A";
  for (std::size_t i = s.size(); i-- > 0;) {
    if (s[i] != 'Z') {
      ++s[i];
      return;
    }
    s[i] = 'A';
  }
  s.insert(s.begin(), 'A');
}

void point_name_next_identifier(std::string& s) {
  // Every name of capital letters is an identifier unless the scanner
  // knows it: the loop ends at the first one it does not know.
  for (;;) {
    point_name_increment(s);
    if (gen_from_text_blank_undef(s, nullptr).type == _IDNT) return;
  }
}

void automatic_point_name_advance() { point_name_next_identifier(automatic_point_name()); }

gen cmd_erase(const gen& x, const eval_context* ctx) {
  graphic_display_list().clear();
  // The interactive command is told, whatever the echo setting; it does
  // nothing in this engine.
  if (!fn_interactive.is_null()) function_ref_call(fn_interactive, gen_symbolic(fn_erase, gen(0)), ctx);
  return gen_symbolic(fn_erase, x);
}

gen cmd_signal(const gen& x, const eval_context* ctx) {
  // An error of the evaluation passes before anything is recorded.
  const gen v = gen_eval(x, 1, ctx);
  eval_context_input_history(ctx)->push_back(gen_symbolic(fn_signal, x));
  eval_context_output_history(ctx)->push_back(v);
  graphic_display_list().push_back(v);
  return v;
}

gen cmd_debut_enregistrement(const gen& x, const eval_context*) {
  if (x.type != _IDNT && x.type != _SYMB)
    raise_bad_argument_value_msg("Donner le nom de la procedure sane guillements");
  return x;
}

namespace {

// An input debut_enregistrement(name) that named a procedure: one with a
// string or a number was refused and marks nothing.
bool is_recording_marker(const gen& input) {
  if (!gen_is_symbolic_of(input, fn_debut_enregistrement)) return false;
  const gen& name = input.symb().argument;
  return name.type == _IDNT || name.type == _SYMB;
}

}  // namespace

gen cmd_fin_enregistrement(const gen& x, const eval_context* ctx) {
  require_not_secure_mode();
  if (x.type != _STRING) raise_bad_argument_value_msg("Donner le nom de fichier");
  const vecteur& inputs = *eval_context_input_history(ctx);
  std::size_t k = inputs.size();
  while (k-- > 0 && !is_recording_marker(inputs[k])) {
  }
  if (k == static_cast<std::size_t>(-1)) raise_bad_argument_value_msg("Instruction debut_enregistrement non trouvee");

  // Every input after the marker is recorded, up to this command: a front
  // end that stores the input before evaluating it has this command last,
  // and it is not part of the procedure.
  std::size_t end = inputs.size();
  if (end > k + 1 && gen_is_symbolic_of(inputs[end - 1], fn_fin_enregistrement)) --end;
  std::string text = gen_print(inputs[k].symb().argument, ctx) + "():={\n";
  for (std::size_t i = k + 1; i < end; ++i) text += " " + gen_print(inputs[i], ctx) + ";\n";
  text += "}\n";

  // Written whole or not at all; the procedure is defined from the text
  // made here, as read would define it from the file, so that what is run
  // is what was recorded even if the file changes meanwhile.
  const std::string& name = x.str();
  if (!replace_file_contents(name, text)) raise_bad_argument_value_msg("Unable to open file " + name);
  vecteur commands;
  std::istringstream in(text);
  vecteur_read_from_stream(in, commands, const_cast<eval_context*>(ctx));
  return gen_eval(gen_from_vecteur(std::move(commands), VECT_LIST), eval_context_eval_level(ctx), ctx);
}

ZARN_STARTUP_CODE void register_session_graphics_commands() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  automatic_point_name() = "A";
  static const unary_function_eval debut_object(cmd_debut_enregistrement, "debut_enregistrement",
                                                prefix_instruction_printer, nullptr, 0);
  fn_debut_enregistrement = function_ref_register(&debut_object, 0, T_TURTLE);
  static const unary_function_eval fin_object(cmd_fin_enregistrement, "fin_enregistrement",
                                              prefix_instruction_printer, nullptr, 0);
  fn_fin_enregistrement = function_ref_register(&fin_object, 0, T_TURTLE);
}

}  // namespace zarn
