/*
 * Prints instructions written without parentheses, and tells which nodes need grouping as
 * operands, partly by checking whether their operator carries that same printer.
 */
#include "prog/printers.h"

#include "aliases/library_commands.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "session/context.h"
#include "values/function.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

std::string prefix_instruction_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE && args.vect().empty()) return name + " ";
  return name + " " + gen_print(args, ctx);
}

bool takes_rest_of_text(const gen& g, const eval_context* ctx) {
  // The null test has to come first, because op.object is dereferenced below.
  if (g.type != _SYMB || g.symb().operation.is_null()) return false;
  const function_ref& op = g.symb().operation;
  if (op.object->printer == prefix_instruction_printer) return true;
  if (ctx && eval_context_syntax_mode(ctx) == 3 && !fn_print.is_null() && op == fn_print) return true;
  // Commands whose function value is null are passed over before the comparison.
  for (const function_ref* f : {&fn_return, &fn_throw, &fn_label, &fn_goto, &fn_restart, &fn_srand, &fn_read})
    if (!f->is_null() && op == *f) return true;
  return false;
}

}  // namespace zarn
