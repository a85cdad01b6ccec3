// The calculator's numeric calculus and solving commands: thin rewrites of
// their arguments into those of the engine's routines.
#include "calculator/numeric_calculus.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "calculus/derive.h"
#include "calculus/limit.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "input/tokens.h"
#include "normal/degree_commands.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/line.h"
#include "prog/identifiers.h"
#include "prog/printers.h"
#include "session/context.h"
#include "solve/helpers.h"
#include "solve/newton.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

function_ref fn_nDeriv, fn_comDenom, fn_zeros, fn_cZeros, fn_nSolve, fn_taylor, fn_LineTan, fn_droite_tangente;

namespace {

// The arguments of a call: the elements of a sequence, else the argument
// alone (a list is one argument).
vecteur calculator_items(const gen& args) {
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE) return args.vect();
  return vecteur_of1(args);
}

// e is lhs = rhs (or lhs == rhs when tests count) with two operands.
bool equation_operands(const gen& e, bool tests, gen& lhs, gen& rhs) {
  if (!(gen_is_symbolic_of(e, fn_equal) || (tests && gen_is_symbolic_of(e, fn_same)))) return false;
  const gen& sides = e.symb().argument;
  if (!is_pair(sides)) return false;
  lhs = sides.vect()[0];
  rhs = sides.vect()[1];
  return true;
}

gen calculator_sequence(vecteur v) { return gen_from_vecteur(std::move(v), VECT_SEQUENCE); }

}  // namespace

gen cmd_nDeriv(const gen& args, const eval_context* ctx) {
  const vecteur items = calculator_items(args);
  if (items.size() < 2) raise_bad_argument_value(ctx);
  const gen& f = items[0];
  const gen h = items.size() > 2 ? items[2] : gen(0.001);
  // A zero step divides by zero.
  if (gen_is_exactly_zero(gen_evalf_inline(h, 1, ctx))) raise_bad_argument_value(ctx);
  gen x = items[1], at = items[1], point;
  if (equation_operands(items[1], false, x, point)) at = point;
  if (x.type != _IDNT) raise_bad_argument_value(ctx);
  const gen ahead = subst(f, x, gen_add(at, h), false, ctx);
  const gen behind = subst(f, x, gen_sub(at, h), false, ctx);
  return gen_evalf_inline(gen_div(gen_sub(ahead, behind), gen_mul(gen(2), h)), 1, ctx);
}

gen cmd_comDenom(const gen& args, const eval_context* ctx) {
  const vecteur items = calculator_items(args);
  if (items.size() < 2) return cmd_non_recursive_normal(args, ctx);
  // comDenom(e, [x, y]) and comDenom(e, x, y) name the same variables.
  gen variables = items.size() == 2 && items[1].type == _VECT
                      ? gen_from_vecteur(items[1].vect())
                      : gen_from_vecteur(vecteur(items.begin() + 1, items.end()));
  return cmd_reorder(calculator_sequence(vecteur_of2(items[0], variables)), ctx);
}

gen zeros_core(const gen& args, bool complex, const eval_context* ctx) {
  const vecteur v = solve_prepare_args(args, complex, ctx);
  if (v.size() > 2) raise_too_many_arguments("solve", ctx);
  gen lhs, rhs;
  // A guess asks for one numeric root, which is nSolve's business.
  if (equation_operands(v.back(), false, lhs, rhs)) raise_bad_argument_value(ctx);
  gen eqs = v.front();
  if (eqs.type == _VECT) {
    vecteur differences;
    for (const gen& e : eqs.vect()) differences.push_back(equation_to_difference(e));
    eqs = gen_from_vecteur(std::move(differences));
  } else {
    eqs = equation_to_difference(eqs);
  }
  const int mode = (complex ? 1 : 0) + (eval_context_all_trig_solutions(ctx) ? 2 : 0);
  vecteur solutions = solve_equations(eqs, v.back(), mode, ctx);
  // Constant solutions come sorted, as solve gives them.
  if (expression_identifiers(gen_from_vecteur(solutions)).empty())
    solutions = sort_unique_solutions(solutions, ctx);
  return gen_from_vecteur(std::move(solutions));
}

gen cmd_zeros(const gen& args, const eval_context* ctx) { return zeros_core(args, false, ctx); }

gen cmd_cZeros(const gen& args, const eval_context* ctx) { return zeros_core(args, true, ctx); }

gen cmd_nSolve(const gen& args, const eval_context* ctx) {
  const vecteur items = calculator_items(args);
  if (items.size() != 2) raise_bad_argument_value(ctx);
  gen x = items[1], guess = symbol_undef;
  gen lhs, rhs;
  if (equation_operands(items[1], true, lhs, rhs)) {
    x = lhs;
    guess = rhs;
  } else if (items[1].type == _VECT && !items[1].vect().empty()) {
    // A system: [x = a, y = b] gives the unknowns and the starting point.
    vecteur unknowns, start;
    for (const gen& e : items[1].vect()) {
      if (!equation_operands(e, true, lhs, rhs)) break;
      unknowns.push_back(lhs);
      start.push_back(rhs);
    }
    if (unknowns.size() == items[1].vect().size()) {
      x = gen_from_vecteur(std::move(unknowns));
      guess = gen_from_vecteur(std::move(start));
    }
  }
  const gen root = newton_solve(equations_to_differences(items[0]), x, guess, 20, 1e-5, 1e-12, ctx);
  // Newton's method gave up: no value, rather than undef.
  if (gen_is_undef(root)) return gen_symbolic(fn_nSolve, args);
  return root;
}

gen cmd_taylor(const gen& args, const eval_context* ctx) {
  vecteur items = calculator_items(args);
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE && items.empty())
    raise_too_few_arguments("Taylor needs 3 args", ctx);
  if (items.size() == 1) items.push_back(default_variable);
  if (items.size() == 2) items.push_back(gen(5));
  const gen a = items.size() == 4 ? items[3] : gen(0);
  gen x, point;
  // With x = a the point is given there; a fourth item is then ignored.
  const gen at = equation_operands(items[1], false, x, point) ? items[1] : symb_equal(items[1], a);
  return cmd_series(calculator_sequence(vecteur{items[0], at, items[2]}), ctx);
}

vecteur tangent_line_points(const gen& f, const gen& x, const gen& a, const eval_context* ctx) {
  const gen A = gen_add(a, gen_mul(imaginary_unit, subst(f, x, a, false, ctx)));
  const gen slope = subst(derive_wrt(f, x, ctx), x, a, false, ctx);
  return vecteur_of2(A, gen_add(A, gen_add(gen(1), gen_mul(imaginary_unit, slope))));
}

gen cmd_LineTan(const gen& args, const eval_context* ctx) {
  vecteur attributes = vecteur_of1(gen(eval_context_default_graphic_attributes(ctx)));
  const vecteur items = calculator_items(args);
  const int n = graphic_attributes_parse(items, attributes, ctx);
  if (n < 1 || n > 3) raise_bad_argument_value(ctx);
  const gen& f = items[0];
  gen x = default_variable, a(0);
  if (n == 3) {
    x = items[1];
    a = items[2];
  } else if (n == 2) {
    a = items[1];
    gen lhs, rhs;
    if (equation_operands(items[1], false, lhs, rhs)) {
      x = lhs;
      a = rhs;
    }
  }
  return pnt_with_attributes_deep(cmd_line(gen_from_vecteur(tangent_line_points(f, x, a, ctx)), ctx), attributes,
                                  ctx);
}

}  // namespace zarn
