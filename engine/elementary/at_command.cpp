/*
 * Evaluates indexing nodes and prints them back as c[i]. cmd_at receives the pair unevaluated,
 * evaluates both halves itself, then looks up a table or passes on to general indexing. The plain
 * and LaTeX printers share print_at_core, which decides on parentheses and shows the index through
 * shown_index. Outside syntax mode 0 that adds back the 1 that symb_at_index subtracted when the
 * node was built, so stored indices count from 0.
 */
#include "elementary/at_command.h"

#include "arith/add.h"
#include "arith/eval.h"
#include "arith/index.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "export/latex.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/payloads.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_at(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return symb_at(args);
  const vecteur& v = args.vect();
  if (v.size() != 2) raise_bad_argument_value(ctx);
  const int level = eval_context_eval_level(ctx);
  // Both halves are evaluated before the type test: a name bound to a table is still an identifier
  // until then.
  const gen container = gen_eval(v.front(), level, ctx);
  const gen index = gen_eval(v.back(), level, ctx);
  if (container.type == _TABLE) {
    const gen_map& table = container.table().m;
    const auto found = table.find(index);
    if (found != table.end()) return found->second;
    // The container is shown as it was written.
    return gen_symbolic2(fn_at, v.front(), index);
  }
  return gen_index_gen_ctx(container, index, ctx);
}

namespace {

std::string part_text(const gen& g, bool tex, const eval_context* ctx) {
  return tex ? gen_to_latex(g, ctx) : gen_print(g, ctx);
}

// A program << ... >> too: after >> a bracket opens a list, not an index.
bool container_needs_parentheses(const gen& c) {
  return c.type == _FRAC || c.type == _SYMB || c.type == _COMPLEX ||
         (c.type == _VECT && (c.subtype == VECT_SEQUENCE || c.subtype == VECT_RPN_PROGRAM));
}

// The index as users count it in the syntax mode of ctx.
gen shown_index(const gen& i, const eval_context* ctx) {
  if (eval_context_syntax_mode(ctx) == 0) return i;
  if (i.type != _VECT) return index_plus_one(i);
  // A list index is shifted component by component with its subtype kept: [0, 2] shows as [1, 3].
  vecteur shifted;
  shifted.reserve(i.vect().size());
  for (const gen& component : i.vect()) shifted.push_back(index_plus_one(component));
  return gen_from_vecteur(std::move(shifted), i.subtype);
}

}  // namespace

bool name_opens_typed_list(const gen& c, const eval_context* ctx) {
  if (c.type != _IDNT) return false;
  // The printed text is compared, so the test follows the name as ctx shows it.
  const std::string text = gen_print(c, ctx);
  for (const char* word : {"seq", "set", "rpn_func", "group", "line", "vector", "pnt", "curve", "halfline", "poly1",
                           "matrix", "assume", "spreadsheet", "folder", "point", "polyedre", "rgba"})
    if (text == word) return true;
  return false;
}

std::string print_at_core(const gen& args, const std::string& name, bool tex, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 2) return name + "(" + part_text(args, tex, ctx) + ")";
  const gen& c = args.vect()[0];
  std::string container = part_text(c, tex, ctx);
  // A negative number is grouped: -1[2] reads as the negation of 1[2].
  const bool negative_number = !container.empty() && container[0] == '-';
  // Typed lists matter only in plain text, which the scanner may read again, so LaTeX skips that
  // test.
  if (container_needs_parentheses(c) || negative_number || (!tex && name_opens_typed_list(c, ctx)))
    container = "(" + container + ")";
  return container + "[" + part_text(shown_index(args.vect()[1], ctx), tex, ctx) + "]";
}

std::string print_at(const gen& args, const std::string& name, const eval_context* ctx) {
  return print_at_core(args, name, false, ctx);
}

std::string texprint_at(const gen& args, const std::string& name, const eval_context* ctx) {
  return print_at_core(args, name, true, ctx);
}

}  // namespace zarn
