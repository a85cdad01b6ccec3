// Substitution and multisubst.
#include "calculus/subst.h"

#include <iostream>
#include <string>
#include <utility>

#include "arith/arith.h"
#include "arith/eval.h"
#include "calculus/commands.h"
#include "calculus/derive.h"
#include "calculus/rewrite.h"
#include "prog/identifiers.h"
#include "elementary/commands.h"
#include "elementary/sqrt_log_commands.h"
#include "integration/commands.h"
#include "normal/normal.h"
#include "arith/fraction_pair.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"
#include "values/numbers.h"
#include "session/context.h"

namespace zarn {

namespace {

// The list e with var replaced in its elements, of e's subtype, in out;
// false (out untouched) when no element changes. The new list is filled in
// place in a fresh payload (short ones come from the stock of released
// lists); the unchanged elements are shared.
bool subst_one_in_list(const gen& e, const gen& var, const gen& value, gen& out, bool quote,
                       const eval_context* ctx) {
  const vecteur& v = e.vect();
  gen changed;
  for (std::size_t i = 0; i < v.size(); ++i) {
    gen replaced;
    if (!subst_one(v[i], var, value, replaced, quote, ctx)) continue;
    if (changed.type != _VECT) {
      changed = gen_new_vecteur(v.size(), e.subtype);
      vecteur_append(changed.vect(), v);
    }
    gen_swap(changed.vect()[i], replaced);
  }
  if (changed.type != _VECT) return false;
  out = std::move(changed);
  return true;
}

// The first identifier of a value: the new variable of a change of
// variable. None is a bad argument.
gen first_identifier(const gen& value, const eval_context* ctx) {
  const vecteur names = expression_identifiers(value);
  if (names.empty()) raise_bad_argument_value(ctx);
  return names.front();
}

bool is_integration_node(const symbolic_node& node) {
  if (node.operation == fn_integrate) return true;
  // Compared as strings (length first): most nodes differ at once.
  static const std::string integration = "integration", integral = "int";
  const std::string& name = node.operation.name();
  return name == integration || name == integral;
}

// integrate(f, x, [a, b]) with x replaced by value: the integrand times the
// derivative of value in its first identifier t, the bounds the solutions
// for t of value = old bound. Any other integral has its arguments
// substituted.
gen subst_in_integral(const gen& e, const gen& x, const gen& value, bool quote, const eval_context* ctx) {
  const vecteur& args = e.symb().argument.vect();
  const short subtype = e.symb().argument.subtype;
  if (args.size() < 2 || !gen_equal(args[1], x))
    return gen_symbolic(fn_integrate, gen_from_vecteur(subst_in_vecteur(args, x, value, quote, ctx), subtype));
  const gen t = first_identifier(value, ctx);
  vecteur v = args;
  v[1] = t;
  v = subst_in_vecteur(v, x, value, quote, ctx);
  v[0] = gen_mul(v[0], derive_wrt(value, t, ctx));
  if (args.size() >= 3) {
    const gen bound_variable = gen_from_identifier(identifier_from_string(" t"));
    const vecteur solutions = solve_for_identifier(gen_sub(value, bound_variable), t, 1, ctx);
    if (solutions.empty()) raise_bad_argument_value_msg("Unable to solve");
    v[2] = subst(solutions.front(), bound_variable, args[2], false, ctx);
    if (args.size() >= 4) v[3] = subst(solutions.front(), bound_variable, args[3], false, ctx);
  }
  return gen_symbolic(fn_integrate, gen_from_vecteur(std::move(v), subtype));
}

// diff(f, x) with x replaced by value: the chain rule, diff(f', t) divided
// by the derivative of value in its first identifier t. Any other
// derivative node has its arguments substituted.
gen subst_in_derivative(const gen& e, const gen& x, const gen& value, bool quote, const eval_context* ctx) {
  const vecteur& args = e.symb().argument.vect();
  const short subtype = e.symb().argument.subtype;
  if (args.size() != 2 || !gen_equal(args[1], x))
    return gen_symbolic(fn_diff, gen_from_vecteur(subst_in_vecteur(args, x, value, quote, ctx), subtype));
  const gen t = first_identifier(value, ctx);
  vecteur v{args[0], t};
  v = subst_in_vecteur(v, x, value, quote, ctx);
  return gen_div(gen_symbolic(fn_diff, gen_from_vecteur(std::move(v), subtype)), derive_wrt(value, t, ctx));
}

// g is a number or the arithmetic of numbers (sums, products, negations,
// inverses and powers): the form that the arithmetic gives a number inside
// a sum or a product (-1/2 is inv(-2) in 3/2*x^2-1/2, 3/2 is 3*inv(2)).
bool is_numeric_arithmetic(const gen& g) {
  if (g.type <= _COMPLEX || g.type == _FRAC) return true;
  if (g.type == _VECT) {
    for (const gen& element : g.vect())
      if (!is_numeric_arithmetic(element)) return false;
    return !g.vect().empty();
  }
  if (g.type != _SYMB) return false;
  const function_ref& op = g.symb().operation;
  if (op != fn_plus && op != fn_times && op != fn_minus && op != fn_inv && op != fn_pow) return false;
  return is_numeric_arithmetic(g.symb().argument);
}

bool is_constant_node(const gen& g) { return g.type == _SYMB && is_numeric_arithmetic(g); }

// The argument of a node that substitution rebuilds, before its operator
// is applied again. The elements that did not change are evaluated values,
// but a constant among them may still stand in its symbolic form: evaluated
// once more it is the number itself, so that the operator folds it with
// the substituted parts, as the evaluation of the same expression typed
// with the value in place does (subst(3/2*x^2-1/2, x=3) is 13, not
// 27/2-1/2). The changed elements are results already and stay as they are.
gen with_constants_evaluated(const gen& old_argument, const gen& argument, const eval_context* ctx) {
  if (argument.type != _VECT || old_argument.type != _VECT) return argument;
  const vecteur& before = old_argument.vect();
  const vecteur& after = argument.vect();
  if (before.size() != after.size()) return argument;
  gen changed;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (!gen_is_same_object(before[i], after[i]) || !is_constant_node(after[i])) continue;
    gen evaluated = gen_eval(after[i], 1, ctx);
    if (gen_is_same_object(evaluated, after[i])) continue;
    if (changed.type != _VECT) changed = gen_from_vecteur(after, argument.subtype);
    gen_swap(changed.vect()[i], evaluated);
  }
  return changed.type == _VECT ? changed : argument;
}

bool subst_one_symbolic(const gen& e, const gen& var, const gen& value, gen& out, bool quote,
                        const eval_context* ctx) {
  if (gen_equal(e, var)) {
    out = value;
    return true;
  }
  const symbolic_node& node = e.symb();
  // A power matches an exp through exp(b*ln(a)); not when quoted (no
  // algebra) nor for a list exponent (a list, never one exp node).
  if (!quote && node.operation == fn_pow && is_pair(node.argument) && node.argument.vect()[1].type != _VECT &&
      gen_is_symbolic_of(var, fn_exp)) {
    const gen& a = node.argument.vect()[0];
    const gen& b = node.argument.vect()[1];
    if (gen_equal(gen_mul(b, cmd_ln(a, ctx)), var.symb().argument)) {
      if (debug_infolevel != 0) std::cout << gen_print(e, ctx) << "=" << gen_print(var, ctx) << std::endl;
      out = value;
      return true;
    }
  }
  if (node.argument.type == _VECT && var.type == _IDNT) {
    if (is_integration_node(node)) {
      out = subst_in_integral(e, var, value, quote, ctx);
      return true;
    }
    if (node.operation == fn_diff) {
      out = subst_in_derivative(e, var, value, quote, ctx);
      return true;
    }
  }
  gen argument;
  if (!subst_one(node.argument, var, value, argument, quote, ctx)) return false;
  if (quote || node.operation.quoted)
    out = gen_symbolic(node.operation, argument);
  else
    out = function_ref_call(node.operation, with_constants_evaluated(node.argument, argument, ctx), ctx);
  return true;
}

// The n results of substituting each value for x, or false when e does not
// contain x.
bool multisubst_core(const gen& e, vecteur& out, const gen& x, const vecteur& values, const eval_context* ctx);

bool multisubst_in_vecteur(const vecteur& v, short, vecteur& out, const gen& x, const vecteur& values,
                           const eval_context* ctx) {
  std::vector<vecteur> results(v.size());
  std::vector<bool> changed(v.size(), false);
  bool any = false;
  for (std::size_t j = 0; j < v.size(); ++j) {
    changed[j] = multisubst_core(v[j], results[j], x, values, ctx);
    any = any || changed[j];
  }
  if (!any) return false;
  out.clear();
  out.reserve(values.size());
  for (std::size_t k = 0; k < values.size(); ++k) {
    vecteur row;
    row.reserve(v.size());
    for (std::size_t j = 0; j < v.size(); ++j) row.push_back(changed[j] ? results[j][k] : v[j]);
    out.push_back(gen_from_vecteur(std::move(row)));
  }
  return true;
}

bool multisubst_core(const gen& e, vecteur& out, const gen& x, const vecteur& values, const eval_context* ctx) {
  check_stack_depth();
  switch (e.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX:
    case _SPOL1:
    case _STRING:
    case _MODULAR:
    case _USERTYPE: return false;
    case _IDNT:
    case _FUNCTION:
      if (!gen_equal(e, x)) return false;
      out = values;
      return true;
    case _VECT: return multisubst_in_vecteur(e.vect(), e.subtype, out, x, values, ctx);
    case _SYMB: {
      if (gen_equal(e, x)) {
        out = values;
        return true;
      }
      const symbolic_node& node = e.symb();
      vecteur arguments;
      if (!multisubst_core(node.argument, arguments, x, values, ctx)) return false;
      out.clear();
      out.reserve(arguments.size());
      for (const gen& a : arguments)
        out.push_back(node.operation.quoted
                          ? gen_symbolic(node.operation, a)
                          : function_ref_call(node.operation, with_constants_evaluated(node.argument, a, ctx), ctx));
      return true;
    }
    case _FRAC: {
      if (gen_equal(e, x)) {
        out = values;
        return true;
      }
      vecteur nums, dens;
      const bool num_changed = multisubst_core(e.frac().num, nums, x, values, ctx);
      const bool den_changed = multisubst_core(e.frac().den, dens, x, values, ctx);
      if (!num_changed && !den_changed) return false;
      out.clear();
      for (std::size_t k = 0; k < values.size(); ++k)
        out.push_back(gen_div(num_changed ? nums[k] : e.frac().num, den_changed ? dens[k] : e.frac().den));
      return true;
    }
    default: raise_bad_argument_type(ctx);
  }
}

}  // namespace

gen subst(const gen& e, const gen& vars, const gen& values, bool quote, const eval_context* ctx) {
  if (vars.type == _VECT) {
    if (values.type != _VECT || values.vect().size() != vars.vect().size()) raise_invalid_dimension(ctx);
    return subst_vecteur(e, vars.vect(), values.vect(), quote, ctx);
  }
  gen out;
  if (subst_one(e, vars, values, out, quote, ctx)) return out;
  return e;
}

gen subst_quoted(const gen& e, const gen& vars, const gen& values, const eval_context* ctx) {
  return subst(e, vars, values, true, ctx);
}

gen subst_vecteur(const gen& e, const vecteur& vars, const vecteur& values, bool quote, const eval_context* ctx) {
  vecteur v = vars, w = values;
  subst_sort_pairs(v, w);
  // One variable without a value has nothing to be replaced by.
  if (w.size() < v.size()) raise_invalid_dimension(ctx);
  return subst_sorted(e, v, w, quote, ctx);
}

vecteur subst_in_vecteur_vars(const vecteur& v, const vecteur& vars, const vecteur& values, bool quote,
                              const eval_context* ctx) {
  vecteur sorted_vars = vars, sorted_values = values;
  subst_sort_pairs(sorted_vars, sorted_values);
  if (sorted_values.size() < sorted_vars.size()) raise_invalid_dimension(ctx);
  return subst_sorted_vecteur(v, sorted_vars, sorted_values, quote, ctx);
}

vecteur subst_in_vecteur(const vecteur& v, const gen& var, const gen& value, bool quote, const eval_context* ctx) {
  vecteur out;
  out.reserve(v.size());
  for (const gen& element : v) out.push_back(subst(element, var, value, quote, ctx));
  return out;
}

bool subst_one(const gen& e, const gen& var, const gen& value, gen& out, bool quote, const eval_context* ctx) {
  check_stack_depth();
  switch (e.type) {
    case _IDNT:
    case _FUNCTION:
      if (!gen_equal(e, var)) return false;
      out = value;
      return true;
    case _VECT: return subst_one_in_list(e, var, value, out, quote, ctx);
    case _SYMB: return subst_one_symbolic(e, var, value, out, quote, ctx);
    case _FRAC: {
      if (gen_equal(e, var)) {
        out = value;
        return true;
      }
      gen num = e.frac().num, den = e.frac().den;
      const bool num_changed = subst_one(e.frac().num, var, value, num, quote, ctx);
      const bool den_changed = subst_one(e.frac().den, var, value, den, quote, ctx);
      if (!num_changed && !den_changed) return false;
      out = quote ? gen_from_fraction(fraction(num, den)) : gen_div(num, den);
      return true;
    }
    case _POLYNOME:
    case _EXT:
    case _ROOTOF:
    case _TABLE:
    case _EQDATA:
    case _RAWPTR_: raise_bad_argument_type(ctx);
    default: return false;
  }
}

series_vector subst_in_series(const series_vector& s, const gen& var, const gen& value, bool quote,
                              const eval_context* ctx) {
  series_vector out;
  out.reserve(s.size());
  for (const series_term& t : s) {
    const gen c = cmd_normal(subst(t.coeff, var, value, quote, ctx), ctx);
    if (!gen_is_zero(c)) out.emplace_back(c, t.exponent);
  }
  return out;
}

vecteur multisubst_vecteur(const gen& e, const gen& var, const vecteur& values, const eval_context* ctx) {
  vecteur out;
  if (!multisubst_core(e, out, var, values, ctx)) out = vecteur_filled(values.size(), e);
  return out;
}

gen cmd_multisubst(const gen& args, const eval_context* ctx) {
  if (!is_list_of(args, 3)) raise_invalid_dimension(ctx);
  const vecteur& a = args.vect();
  if (a[2].type != _VECT) raise_bad_argument_value(ctx);
  if (a[2].vect().empty()) return a[2];
  return gen_from_vecteur(multisubst_vecteur(a[0], a[1], a[2].vect(), ctx));
}

}  // namespace zarn
