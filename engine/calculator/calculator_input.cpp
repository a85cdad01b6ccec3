#include "calculator/calculator_input.h"

#include <cmath>
#include <limits>
#include <string>

#include "arith/add.h"
#include "arith/eval.h"
#include "arith/mul.h"
#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "elementary/sto.h"
#include "files/session_files.h"
#include "plot/click.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "prog/folders.h"
#include "prog/input_variables.h"
#include "prog/purge_commands.h"
#include "prog/settings_commands.h"
#include "session/console_input.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// A byte read as a signed 8-bit number, as the calculator's character codes.
int signed_byte(char c) { return static_cast<signed char>(c); }

// The printed form of g without its first and last characters (the quotes
// of a string): the prompt of InputStr.
gen trimmed_prompt(const gen& g, const eval_context* ctx) {
  const std::string s = gen_print(g, ctx);
  return gen_from_string(s.size() < 2 ? std::string() : s.substr(1, s.size() - 2));
}

// Asks for a line kept as a string and stores it into target.
gen ask_text(const gen& prompt, const gen& target, const eval_context* ctx) {
  vecteur question{prompt, gen(0), target, gen(1)};
  return cmd_click(gen_from_vecteur(std::move(question)), ctx);
}

// The seed a RandSeed argument names: a machine integer, or a real number
// with an integer value in the machine range.
bool seed_value(const gen& g, int& seed) {
  if (g.type == _SMALLINT_) {
    seed = g.val;
    return true;
  }
  if (g.type == _DOUBLE_ && std::isfinite(g.dbl) && g.dbl == std::floor(g.dbl) &&
      g.dbl >= std::numeric_limits<int>::min() && g.dbl <= std::numeric_limits<int>::max()) {
    seed = static_cast<int>(g.dbl);
    return true;
  }
  return false;
}

// An identifier whose value is a folder (the test of SetFold).
bool names_folder(const gen& g) {
  if (g.type != _IDNT) return false;
  const identifier_record& r = g.idnt();
  return r.value && r.value->type == _VECT && r.value->subtype == VECT_FOLDER;
}

}  // namespace

std::string ti_type_name(const gen& g) {
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _LONGFLOAT: return "NUM";
    case _COMPLEX: return "EXPR";
    case _IDNT: return "VAR";
    case _VECT: return gen_is_matrix(g) ? "MAT" : "LIST";
    case _SYMB: return gen_is_symbolic_of(g, fn_program) ? "FUNC" : "EXPR";
    case _STRING: return "STR";
    default: return "OTHER";
  }
}

gen cmd_GetFold(const gen&) { return folder_name(current_folder); }

// Only folders are removed: a name of anything else would lose a variable
// that purge would remove as well; it is refused before anything changes.
gen cmd_DelFold(const gen& args, const eval_context* ctx) {
  for (const gen& name : gen_to_vecteur(args))
    if (!names_folder(name)) raise_bad_argument_value(ctx);
  const gen previous = cmd_SetFold(gen(0), ctx);
  cmd_purge(args, ctx);
  return previous;
}

gen cmd_CopyVar(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_type(ctx);
  const gen from = args.vect()[0];
  const gen to = args.vect()[1];
  if (from.type != _IDNT || to.type != _IDNT) raise_bad_argument_type(ctx);
  return sto_assign(gen_eval(from, 1, ctx), to, ctx);
}

// The argument arrives as written: the value is evaluated here, as the
// evaluator does for an assignment, and the target is kept as written.
gen cmd_Store(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 2) return cmd_sto(args, ctx);
  const gen value = gen_eval(args.vect()[0], eval_context_eval_level(ctx), ctx);
  return cmd_sto(gen_from_vecteur(vecteur_of2(value, args.vect()[1]), args.subtype), ctx);
}

gen cmd_Input(const gen& args, const eval_context* ctx) { return input_variables(args, false, ctx); }

gen cmd_getKey(const gen&) {
  const std::string answer = console_ask("getKey: waiting for a key", nullptr);
  return gen(answer.empty() ? 0 : signed_byte(answer[0]));
}

gen cmd_Exec(const gen&) { return gen_from_string("TI instruction not supported"); }

gen cmd_RandSeed(const gen& args) {
  int seed = 0;
  if (!seed_value(args, seed)) raise_bad_argument_value(nullptr);
  cmd_srand(gen(seed), nullptr);
  return args;
}

gen cmd_getType(const gen& args) { return gen_from_string(ti_type_name(args)); }

gen cmd_ord(const gen& args) {
  if (args.type == _VECT) return apply_elementwise(args, cmd_ord);
  if (args.type != _STRING || args.str().empty()) raise_bad_argument_value(nullptr);
  return gen(signed_byte(args.str()[0]));
}

gen cmd_Prompt(const gen& args, const eval_context* ctx) {
  const gen question = gen_symbolic(fn_click, gen_from_vecteur(vecteur{args, args, args}));
  const gen answer = cmd_inputform(question, ctx);
  cmd_interactive(gen_symbolic(fn_print, gen_from_vecteur(vecteur_of2(args, answer))), ctx);
  return answer;
}

gen cmd_InputStr(const gen& args, const eval_context* ctx) {
  const vecteur items = gen_to_vecteur(args);
  if (items.size() == 1) return ask_text(trimmed_prompt(items[0], ctx), items[0], ctx);
  if (items.size() == 2) return ask_text(trimmed_prompt(items[0], ctx), items[1], ctx);
  return input_variables(args, true, ctx);
}

gen cmd_NewFold(const gen& args, const eval_context* ctx) {
  if (args.type != _IDNT) raise_bad_argument_value(ctx);
  cmd_SetFold(gen(0), ctx);
  const gen empty_folder = gen_from_vecteur(vecteur_of1(gen_from_vecteur(vecteur())), VECT_FOLDER);
  sto_assign(empty_folder, args, ctx);
  return cmd_SetFold(args, ctx);
}

gen cmd_NewPic(const gen& args, const eval_context* ctx) {
  const vecteur items = gen_to_vecteur(args);
  if (items.size() < 2 || !gen_is_matrix(items[0]) || items[1].type != _IDNT) raise_bad_argument_value(ctx);
  vecteur pixels;
  for (const gen& row : items[0].vect()) {
    if (row.vect().size() != 2) raise_bad_argument_value(ctx);
    const gen place = gen_add(row.vect()[0], gen_mul(imaginary_unit, row.vect()[1]));
    const gen data = gen_from_vecteur(vecteur_of2(gen_from_vecteur(vecteur_of2(place, gen(0))), gen(8)));
    pixels.push_back(gen_symbolic(fn_pnt, data));
  }
  return sto_assign(gen_from_vecteur(std::move(pixels), VECT_SEQUENCE), items[1], ctx);
}

}  // namespace zarn
