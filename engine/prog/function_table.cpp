#include "prog/function_table.h"

#include "arith/equal.h"
#include "arith/eval.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "geometry/object_intersection.h"
#include "input/name_table.h"
#include "linalg/commands.h"
#include "plot/geometry.h"
#include "plot/graphic.h"
#include "prog/folders.h"
#include "prog/program_builders.h"
#include "prog/small_commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// ---------------------------------------------------------------------------
// tablefunc

// A cell reference: a one-element list is an offset from the formula's own
// cell, an integer an absolute index.
gen relative(int offset) { return gen_from_vecteur(vecteur{gen(offset)}); }

gen cell_at(const gen& row, const gen& column) { return cmd_cell(gen_from_vecteur(vecteur{row, column})); }

// A formula: the node left alone by evaluation until the sheet computes it.
gen formula(gen node) {
  node.subtype = SYMB_SPREADSHEET_FORMULA;
  return node;
}

gen sequence_of(vecteur v) { return gen_from_vecteur(std::move(v), VECT_SEQUENCE); }

}  // namespace

gen cmd_tablefunc(const gen& args, const eval_context* ctx) {
  gen expression = args;
  // The x the user types: the predefined letter itself.
  gen variable = letter_gen('x');
  gen start(current_plot_window().xmin);
  gen step((current_plot_window().xmax - current_plot_window().xmin) / 10);
  gen end(current_plot_window().xmax);
  if (args.type == _VECT) {
    const vecteur& v = args.vect();
    if (v.empty()) raise_too_few_arguments("", ctx);
    expression = v[0];
    if (v.size() > 1) variable = v[1];
    if (v.size() > 2) start = v[2];
    if (v.size() > 3) step = v[3];
    if (v.size() > 4) end = v[4];
  }
  // The cells of row 0 seen from rows 1 and 2: the expression [0, 1] and
  // the variable [0, 0].
  const gen plot = formula(gen_symbolic(
      fn_plotfunc, sequence_of({cell_at(relative(-1), relative(0)),
                                symb_equal(cell_at(relative(-1), relative(-1)), interval_make(start, end))})));
  const gen value = formula(symb_evalf(gen_symbolic(
      fn_subst, sequence_of({cell_at(gen(0), relative(0)), cell_at(gen(0), relative(-1)),
                             cell_at(relative(0), relative(-1))}))));
  // The number above plus the step of row 1.
  const gen next = formula(symb_plus(cell_at(relative(-1), relative(0)), cell_at(gen(1), relative(0))));
  const auto row = [](const gen& a, const gen& b) { return gen_from_vecteur(vecteur{a, b}); };
  return gen_from_vecteur(vecteur{row(variable, expression), row(step, plot), row(start, value), row(next, value)});
}

// ---------------------------------------------------------------------------
// inter

gen cmd_inter(const gen& args, const eval_context* ctx) {
  vecteur attributes{gen(eval_context_default_graphic_attributes(ctx))};
  const vecteur arguments = args.type == _VECT && args.subtype == VECT_SEQUENCE ? args.vect() : vecteur{args};
  if (graphic_attributes_parse(arguments, attributes, ctx) != 2) raise_invalid_dimension(ctx);
  const gen group = gen_from_vecteur(geo_intersection(arguments[0], arguments[1], ctx), VECT_GROUP);
  return pnt_with_attributes_deep(group, attributes, ctx);
}

// ---------------------------------------------------------------------------
// double_deux_points

namespace {

// The text of a name part of a::b: a function value counts by its name.
std::string name_text(const gen& g, const eval_context* ctx) {
  if (g.type == _FUNCTION) return g.func().name();
  return gen_print(g, ctx);
}

}  // namespace

gen cmd_double_deux_points(const gen& args, const eval_context* ctx) {
  gen p, q;
  vecteur_pair_split(args, p, q);
  // a::f(x): the name is a::f, applied to x.
  const bool call = gen_is_symbolic_of(q, fn_of) && q.symb().argument.type == _VECT &&
                    q.symb().argument.vect().size() == 2;
  const gen right = call ? q.symb().argument.vect()[0] : q;
  const auto& builtins = builtin_name_table();
  const auto found = builtins.find(name_text(p, ctx) + "::" + name_text(right, ctx));
  if (found != builtins.end()) {
    gen w = found->second;
    w.subtype = 1;
    return call ? gen_apply(w, q.symb().argument.vect()[1], ctx) : w;
  }
  if (q.type == _FUNCTION) return q;
  if (q.type == _SYMB) return gen_eval(q, eval_context_eval_level(ctx), ctx);
  const gen container = gen_eval(p, 1, ctx);
  if (container.type == _VECT) return pair_list_lookup(container.vect(), q);
  return double_deux_points_make(args);
}

// ---------------------------------------------------------------------------
// breakpoint

gen cmd_breakpoint(const gen& args, const eval_context* ctx) {
  if (no_gui_flag && debugger_connection_state() != 1) return args;
  if (args.type != _VECT || args.vect().size() != 2 || args.vect()[0].type != _IDNT ||
      args.vect()[1].type != _SMALLINT_)
    return gen(0);
  debug_state& d = *eval_context_debug_state(ctx);
  const gen breakpoint = gen_from_vecteur(args.vect());
  bool known = false;
  for (const gen& b : d.breakpoints) known = known || gen_equal(b, breakpoint);
  if (!known) {
    d.breakpoints.push_back(breakpoint);
    // A breakpoint in the program that runs now takes effect at once.
    if (!d.call_stack.empty()) {
      const gen& running = d.call_stack.back();
      if (running.type == _VECT && !running.vect().empty() && gen_equal(running.vect().front(), args.vect()[0]))
        d.current_breakpoints.push_back(args.vect()[1].val);
    }
  }
  return gen_from_vecteur(d.breakpoints);
}

}  // namespace zarn
