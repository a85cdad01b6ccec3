#include "prog/french_printers.h"

#include "elementary/commands.h"
#include "prog/commands.h"
#include "prog/conditional.h"
#include "prog/construct_printers.h"
#include "prog/loop_printer.h"
#include "session/context.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// A branch of a test: a block one instruction per line, anything else as
// it prints.
std::string branch_text(const gen& part, const eval_context* ctx) {
  if (gen_is_symbolic_of(part, fn_bloc)) return program_print_block(part, ctx);
  return gen_print(part, ctx);
}

// An argument of another shape, written as the call of the word on it: a
// sequence of arguments as the list it stands for.
std::string call_text(const std::string& name, const gen& args, const eval_context* ctx) {
  const gen shown = args.type == _VECT ? gen_from_vecteur(args.vect(), VECT_LIST) : args;
  return name + "(" + gen_print(shown, ctx) + ")";
}

}  // namespace

std::string ti_si_printer(const gen& args, const std::string&, const eval_context* ctx) {
  if (!is_list_of(args, 3)) return call_text("sialorssinon", args, ctx);
  const gen held = args;
  const vecteur& v = held.vect();
  std::string text = "si " + gen_print(equality_test_to_equation(v[0]), ctx) + " alors ";
  {
    indentation_step step(ctx);
    text += branch_text(v[1], ctx);
  }
  text += " sinon ";
  {
    indentation_step step(ctx);
    text += branch_text(v[2], ctx);
  }
  text += program_print_newline(ctx);
  text += "fsi";
  return text;
}

std::string print_french_loop(const gen& args, const std::string& name, const eval_context* ctx) {
  if (!is_list_of(args, 4)) return call_text(name, args, ctx);
  const gen held = args;
  const vecteur& v = held.vect();
  // The French words are read by the grammar of Maple's loop head, whose
  // layout the text takes; a decreasing bound (downto) is written in the
  // MuPAD syntax only. A strict test is written half a step inside its
  // bound, a non-strict one as its bound.
  const bool downto_bounds = (eval_context_syntax_mode(ctx) & 7) == 2;
  const loop_dialect french{1,         "pour ",    " de ",     " jusque ",   " downto ",
                            " by ",    " tantque ", " faire ", " fpour;",    "tantque ",
                            " ftantque;", downto_bounds, false};
  const std::string text = print_loop_in_words(v, french, ctx);
  if (text != loop_unable_to_convert) return text;
  return print_for_own_syntax(v, "pour", ctx);
}

}  // namespace zarn
