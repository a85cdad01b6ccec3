/*
 * Applies the settings commands of configuration files and prints settings back as commands. A
 * file is parsed whole into a list, then each item passes a filter on its function and its
 * argument before it is evaluated. Rejected items are logged and the loop goes on, while an error
 * during evaluation leaves the reader and is caught in load_configuration.
 */
#include "session/configuration.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "arith/eval.h"
#include "arith/numeric_constant.h"
#include "platform/files.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/paths.h"
#include "session/server_loop.h"
#include "session/session_archive.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The commands a configuration file may perform.
bool is_settings_command(const function_ref& f) {
  for (const function_ref* s :
       {&fn_cas_setup, &fn_pelq_mode, &fn_maple_mode, &fn_Digits, &fn_epsilon, &fn_proba_epsilon, &fn_approx_mode,
        &fn_complex_variables, &fn_complex_mode, &fn_angle_radian, &fn_all_trig_solutions, &fn_threads,
        &fn_integer_format, &fn_scientific_format, &fn_ntl_on, &fn_threads_allowed, &fn_mpzclass_allowed})
    if (f == *s) return true;
  return false;
}

// A constant argument: a number, arithmetic on numbers, or a list of
// constants. Its evaluation runs no command.
bool is_constant_argument(const gen& g) {
  // Lists are checked element by element to any depth, so [1,[2,3]] passes and an empty list
  // passes too.
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (!is_constant_argument(e)) return false;
    return true;
  }
  // Only the yes or no answer is used here; the computed value is dropped.
  gen value;
  return numeric_constant_value(g, value);
}

// The type test must stay first, because symb() is read only for a _SYMB value.
bool is_settings_item(const gen& item) {
  return item.type == _SYMB && is_settings_command(item.symb().operation) && is_constant_argument(item.symb().argument);
}

}  // namespace

void read_configuration_file(const std::string& path, const eval_context* ctx, bool verbose) {
  if (!file_is_readable(path.c_str())) {
    if (verbose) std::cerr << "// Unable to find config file " << path << std::endl;
    return;
  }
  // Read without blocking: a FIFO or device under the name is passed over.
  std::string bytes;
  if (!read_regular_file_contents(path, bytes)) return;
  std::istringstream in(bytes, std::ios::in | std::ios::binary);
  if (verbose) std::cerr << "// Reading config file " << path << std::endl;
  vecteur commands;
  // Parsing ends before the first command runs, so a mode set by one item cannot change how later
  // items of the same file are read.
  vecteur_read_from_stream(in, commands, const_cast<eval_context*>(ctx));
  if (debug_infolevel != 0 || verbose) std::cerr << gen_print(gen_from_vecteur(commands), ctx) << std::endl;
  for (std::size_t k = 0; k < commands.size(); ++k) {
    const gen& item = commands[k];
    if (!is_settings_item(item)) {
      std::cerr << "Config file: item " << k << " skipped (not a settings command with constant arguments): "
                << gen_print_in_message(item) << std::endl;
      continue;
    }
    // Items run in file order, so a later setting replaces an earlier one, and those done before
    // an error stay in effect.
    gen_eval(item, 1, ctx);
  }
  if (verbose) std::cerr << "// User configuration done" << std::endl;
}

void load_configuration(const eval_context* ctx, bool verbose) {
  try {
    if (!work_folder().empty()) read_configuration_file(work_folder() + "/" + configuration_file_name, ctx, verbose);
    std::string home = home_folder();
    // An empty home folder or "/" is shorter than 2 characters; the path is then the bare file
    // name.
    if (home.size() < 2) home.clear();
    read_configuration_file(home + configuration_file_name, ctx, verbose);
  } catch (const std::runtime_error& e) {
    std::cerr << "Error in config file " << configuration_file_name << " " << e.what() << std::endl;
  }
}

std::string session_setup_text(const eval_context* ctx) {
  // This context owns its settings record, so the digits set on it do not reach ctx.
  eval_context printing;  // own syntax, decimal integers, plain doubles
  eval_context_set_decimal_digits(14, &printing);
  const vecteur items = eval_context_settings_vecteur(ctx);
  std::string text = "cas_setup(";
  for (std::size_t k = 0; k < items.size(); ++k) text += (k ? "," : "") + gen_print(items[k], &printing);
  return text + ")," + "pelq_mode(" + std::to_string(eval_context_syntax_mode(ctx)) + ")";
}

std::string window_setup_text() { return gen_print(session_window_value(nullptr), nullptr); }

}  // namespace zarn
