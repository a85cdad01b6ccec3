#include "prog/language_commands.h"

#include "input/name_table.h"
#include "prog/input_variables.h"
#include "session/help_languages.h"
#include "session/paths.h"
#include "stats/matrix_row_statistics.h"
#include "values/function.h"
#include "values/vecteur.h"

namespace zarn {

function_ref fn_add_language, fn_remove_language, fn_show_language, fn_input, fn_textinput;

namespace {

// The language a command argument names: a plain immediate integer 1 to 3,
// or a string whose first two characters are a language name; else 0. The
// number chooses the folder of a keyword file, so no other number is
// accepted, nor a boolean, colour or option that happens to be 1 to 3.
int language_of_argument(const gen& arg) {
  if (arg.type == _SMALLINT_ && arg.subtype == SMALLINT_PLAIN) return arg.val >= 1 && arg.val <= 3 ? arg.val : 0;
  if (arg.type == _STRING) return language_code_from_name(arg.str().substr(0, 2));
  return 0;
}

}  // namespace

gen cmd_add_language(const gen& arg, const eval_context*) {
  const int language = language_of_argument(arg);
  if (language == 0) return gen(0);
  add_help_language(language);
  return gen(1);
}

gen cmd_remove_language(const gen& arg, const eval_context*) {
  const int language = language_of_argument(arg);
  if (language == 0) return gen(0);
  remove_help_language(language);
  return gen(1);
}

gen cmd_show_language(const gen&, const eval_context* ctx) {
  return gen_from_vecteur(permutation_to_vecteur(selected_languages(), ctx));
}

gen cmd_input(const gen& args, const eval_context* ctx) { return input_variables(args, false, ctx); }

gen cmd_textinput(const gen& args, const eval_context* ctx) { return input_variables(args, true, ctx); }

}  // namespace zarn
