// The differentiation commands.
#include "calculus/diff_commands.h"

#include <utility>

#include "arith/arith.h"
#include "calculus/commands.h"
#include "calculus/derive.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "export/latex.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "calculus/argument_readers.h"
#include "prog/program_builders.h"
#include "prog/commands.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/operator_table.h"
#include "values/numbers.h"

namespace zarn {

namespace {

bool is_dense_polynomial(const gen& g) { return g.type == _VECT && g.subtype == VECT_POLY1; }

gen dense_derivative(const gen& p) { return gen_from_vecteur(modpoly_derivative(p.vect()), VECT_POLY1); }

// The derivative in each variable in turn, in rational normal form after
// every step.
gen successive_derivatives(gen p, vecteur::const_iterator first, vecteur::const_iterator last,
                           const eval_context* ctx) {
  for (; first != last; ++first) p = cmd_ratnormal(derive_wrt(p, *first, ctx));
  return p;
}

// The function_diff command as a function value of one argument.
gen function_diff_value() { return gen_from_function_ref(fn_function_diff, 1); }

// (function_diff@@n)(g)
gen repeated_function_diff(const gen& n, const gen& g) {
  return gen_symbolic2(fn_of, gen_symbolic2(fn_compose_power, function_diff_value(), n), g);
}

// A value that stands for a function rather than an expression: a command,
// a program, a composition, or a derivative of a function that is still
// unevaluated (function_diff(g), (function_diff@@n)(g)).
bool is_function_value(const gen& g) {
  if (g.type == _FUNCTION) return true;
  if (g.type != _SYMB) return false;
  const function_ref& op = g.symb().operation;
  if (op == fn_program || op == fn_compose || op == fn_compose_power || op == fn_function_diff) return true;
  gen h, f;
  gen F, n;
  return binary_node_sides(g, fn_of, h, f) && binary_node_sides(h, fn_compose_power, F, n) &&
         gen_equal(F, function_diff_value());
}

}  // namespace

gen cmd_diff(const gen& args, const eval_context* ctx) {
  if (is_dense_polynomial(args)) return dense_derivative(args);
  const gen sequence = gen_from_vecteur(args.type == _VECT ? args.vect() : vecteur{args}, VECT_SEQUENCE);
  const vecteur v = eval_args_keep_vars(sequence, ctx);
  const std::size_t n = v.size();
  // The derivative of a function, f' with f a program, a command or a
  // composition, is the derivative function: f'(3) is its value at 3, and
  // f'' the derivative of that.
  if (args.type != _VECT && n == 2 && is_function_value(v[0])) return cmd_function_diff(v[0], ctx);
  if (n == 2) {
    if (v[1].type == _VECT && v[1].subtype == VECT_SEQUENCE)
      return successive_derivatives(v[0], v[1].vect().begin(), v[1].vect().end(), ctx);
    if (args.type != _VECT && is_dense_polynomial(v[0])) return dense_derivative(v[0]);
    return derive_wrt(v[0], v[1], ctx);
  }
  if (n == 3 && (v[2].type == _SMALLINT_ || v[2].type == _VECT)) return derive(v[0], v[1], v[2], ctx);
  if (n < 2) raise_bad_argument_value(ctx);
  return successive_derivatives(v[0], v.begin() + 1, v.end(), ctx);
}

gen cmd_grad(const gen& args, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_value(ctx);
  return cmd_diff(args, ctx);
}

gen cmd_function_diff(const gen& f, const eval_context* ctx) {
  if (gen_is_symbolic_of(f, fn_function_diff)) return repeated_function_diff(gen(2), f.symb().argument);
  gen h, g;
  if (binary_node_sides(f, fn_of, h, g)) {
    gen F, n;
    if (binary_node_sides(h, fn_compose_power, F, n) && gen_equal(F, function_diff_value()))
      return repeated_function_diff(gen_add(n, gen(1)), g);
  }
  const gen argument = gen_from_identifier(identifier_from_string(" _x"));
  const gen d = derive_wrt(gen_apply(f, argument, ctx), argument, ctx);
  if (!gen_collect_nodes_of_op(d, fn_diff).empty()) return gen_symbolic(fn_function_diff, f);
  const gen parameter = gen_from_identifier(identifier_from_string(" x"));
  return program_make(parameter, gen(0), subst_quoted(d, argument, parameter, ctx), const_cast<eval_context*>(ctx));
}

std::string diff_latex_text(const gen& a, std::string (*latex)(const gen&, const eval_context*),
                            const eval_context* ctx) {
  if (a.type != _VECT || a.vect().empty()) return latex(a, ctx) + "'";
  const vecteur& v = a.vect();
  const std::string f = latex(v[0], ctx);
  if (v.size() < 2) return "\\frac{\\partial \\left(" + f + "\\right)}{\\partial " + f + "}";
  // The variables with their orders: one variable of order 1 (two
  // arguments), one of order n, a list of variables with their orders, or
  // several variables of order 1.
  vecteur variables{v[1]}, orders{gen(1)};
  if (v.size() > 3) {
    variables.assign(v.begin() + 1, v.end());
    orders = vecteur_filled(variables.size(), gen(1));
  } else if (v.size() == 3) {
    if (v[1].type == _VECT && v[2].type == _VECT && v[1].vect().size() == v[2].vect().size()) {
      variables = v[1].vect();
      orders = v[2].vect();
    } else {
      orders = vecteur{v[2]};
    }
  }
  gen total(0);
  std::string denominator;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    total = gen_add(total, orders[i]);
    denominator += (i ? " \\partial " : "\\partial ") + latex(variables[i], ctx);
    if (!gen_is_one(orders[i])) denominator += "^{" + latex(orders[i], ctx) + "}";
  }
  const std::string order = gen_is_one(total) ? "" : "^{" + latex(total, ctx) + "}";
  return "\\frac{\\partial" + order + " \\left(" + f + "\\right)}{" + denominator + "}";
}

std::string texprint_diff(const gen& args, const std::string&, const eval_context* ctx) {
  return diff_latex_text(args, gen_to_latex, ctx);
}

}  // namespace zarn
