// The table-driven rewriting engine and the sorted simultaneous
// substitution.
#include "calculus/rewrite.h"

#include <algorithm>
#include <utility>

#include "arith/arith.h"
#include "arith/fraction_pair.h"
#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "elementary/exp_command.h"
#include "elementary/sqrt_log_commands.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The walk of rewrite_by_operator_table with either kind of rule: Apply
// calls rule k on the rewritten argument.
template <class Apply>
gen rewrite_walk(const gen& e, const std::vector<function_ref>& operators, bool quote, const eval_context* ctx,
                 const Apply& apply) {
  check_stack_depth();
  if (e.type == _VECT) {
    vecteur out;
    out.reserve(e.vect().size());
    for (const gen& element : e.vect()) out.push_back(rewrite_walk(element, operators, quote, ctx, apply));
    return gen_from_vecteur(std::move(out), e.subtype);
  }
  if (e.type != _SYMB) return e;
  const symbolic_node& node = e.symb();
  const gen argument = rewrite_walk(node.argument, operators, quote, ctx, apply);
  const int k = function_ref_list_position(operators, node.operation);
  if (k > 0) return apply(static_cast<std::size_t>(k - 1), argument);
  if (quote) return gen_with_subtype(gen_symbolic(node.operation, argument), e.subtype);
  return function_ref_call(node.operation, argument, ctx);
}

// The merge of the nodes found in one element into those found so far.
void collect_into(vecteur& found, const vecteur& more) {
  if (more.empty()) return;
  found = vecteur_merge_unique(found, more);
}

void collect_nodes(const gen& e, const std::vector<function_ref>& operators, vecteur& found) {
  check_stack_depth();
  if (e.type == _SYMB) {
    if (function_ref_list_position(operators, e.symb().operation) > 0) {
      collect_into(found, vecteur_of1(e));
      return;
    }
    collect_nodes(e.symb().argument, operators, found);
    return;
  }
  if (e.type != _VECT) return;
  for (const gen& element : e.vect()) {
    vecteur inner;
    collect_nodes(element, operators, inner);
    collect_into(found, inner);
  }
}

// The sorted substitution of one call: the pairs, and whether a listed
// variable is an exp node (only then can a power match through
// exp(b*ln(a)), which is worth computing), and whether one holds a
// logarithm in its argument. A quoted substitution (renaming the
// parameters of a function as it is read) replaces nodes as written and
// does no algebra: a power is not rewritten as an exp to match one.
struct sorted_substitution {
  const vecteur& vars;
  const vecteur& values;
  bool exp_variables;
  bool exp_of_logarithm;
  const eval_context* ctx;
};

bool has_exp_node(const vecteur& v) {
  return std::any_of(v.begin(), v.end(), [](const gen& g) { return gen_is_symbolic_of(g, fn_exp); });
}

bool holds_ln_node(const gen& g) {
  check_stack_depth();
  if (g.type == _VECT) return std::any_of(g.vect().begin(), g.vect().end(), holds_ln_node);
  return g.type == _SYMB && (g.symb().operation == fn_ln || holds_ln_node(g.symb().argument));
}

bool has_exp_of_logarithm(const vecteur& v) {
  return std::any_of(v.begin(), v.end(),
                     [](const gen& g) { return gen_is_symbolic_of(g, fn_exp) && holds_ln_node(g.symb().argument); });
}

// Sets out and returns true when e changes; unchanged parts stay shared.
bool subst_sorted_into(const gen& e, const sorted_substitution& s, gen& out);

bool subst_sorted_elements(const vecteur& v, const sorted_substitution& s, vecteur& out) {
  if (v.size() == s.vars.size() &&
      std::equal(v.begin(), v.end(), s.vars.begin(), [](const gen& a, const gen& b) { return gen_equal(a, b); })) {
    out = s.values;
    return true;
  }
  bool changed = false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    gen replaced;
    if (!subst_sorted_into(v[i], s, replaced)) continue;
    if (!changed) {
      out.assign(v.begin(), v.end());
      changed = true;
    }
    out[i] = std::move(replaced);
  }
  return changed;
}

bool lookup(const gen& e, const sorted_substitution& s, gen& out) {
  const int k = sorted_position(s.vars, e);
  if (k == 0) return false;
  out = s.values[static_cast<std::size_t>(k - 1)];
  return true;
}

bool subst_sorted_into(const gen& e, const sorted_substitution& s, gen& out) {
  check_stack_depth();
  switch (e.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX: return false;
    case _VECT: {
      vecteur elements;
      if (!subst_sorted_elements(e.vect(), s, elements)) return false;
      out = gen_from_vecteur(std::move(elements), e.subtype);
      return true;
    }
    case _SYMB: {
      if (lookup(e, s, out)) return true;
      const symbolic_node& node = e.symb();
      // exp(b*ln(a)) keeps a logarithm unless a is a number (ln(-1) is
      // i*pi) or an exp node (ln(exp(y)) is y): other powers cannot match
      // a listed exp without one, and the logarithm of a large base, which
      // decides its sign, is not computed for nothing. A list exponent
      // makes a list (or a matrix exponential), never one exp node.
      const gen& base = is_pair(node.argument) ? node.argument.vect()[0] : node.argument;
      if (s.exp_variables && node.operation == fn_pow && is_pair(node.argument) &&
          node.argument.vect()[1].type != _VECT &&
          (s.exp_of_logarithm || base.type <= _COMPLEX || base.type == _FRAC || gen_is_symbolic_of(base, fn_exp))) {
        const gen& a = node.argument.vect()[0];
        const gen& b = node.argument.vect()[1];
        if (lookup(cmd_exp(gen_mul(b, cmd_ln(a, s.ctx)), s.ctx), s, out)) return true;
      }
      gen argument;
      if (!subst_sorted_into(node.argument, s, argument)) return false;
      out = gen_with_subtype(gen_symbolic(node.operation, argument), e.subtype);
      return true;
    }
    case _FRAC: {
      if (lookup(e, s, out)) return true;
      gen num = e.frac().num, den = e.frac().den;
      const bool num_changed = subst_sorted_into(e.frac().num, s, num);
      const bool den_changed = subst_sorted_into(e.frac().den, s, den);
      if (!num_changed && !den_changed) return false;
      out = gen_from_fraction_reduced(fraction(num, den));
      return true;
    }
    default: return lookup(e, s, out);
  }
}

}  // namespace

gen rewrite_by_operator_table(const gen& e, const std::vector<function_ref>& operators,
                              const std::vector<node_converter>& converters, bool quote, const eval_context* ctx) {
  if (operators.empty()) return e;
  return rewrite_walk(e, operators, quote, ctx,
                      [&](std::size_t k, const gen& argument) { return converters[k](argument, ctx); });
}

gen rewrite_by_operator_table_plain(const gen& e, const std::vector<function_ref>& operators,
                                    const std::vector<node_converter_plain>& converters, bool quote,
                                    const eval_context* ctx) {
  if (operators.empty()) return e;
  return rewrite_walk(e, operators, quote, ctx,
                      [&](std::size_t k, const gen& argument) { return converters[k](argument); });
}

vecteur gen_collect_nodes_of_ops(const gen& e, const std::vector<function_ref>& operators) {
  vecteur found;
  collect_nodes(e, operators, found);
  return found;
}

vecteur gen_collect_nodes_of_op(const gen& e, const function_ref& op) {
  return gen_collect_nodes_of_ops(e, std::vector<function_ref>{op});
}

void subst_sort_pairs(vecteur& vars, vecteur& values) {
  if (vars.size() <= 1) return;
  for (std::size_t k = values.size(); k < vars.size(); ++k) values.push_back(vars[k]);
  std::vector<std::pair<gen, gen>> pairs;
  pairs.reserve(vars.size());
  for (std::size_t k = 0; k < vars.size(); ++k) pairs.emplace_back(vars[k], values[k]);
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return gen_order_less(a.first, b.first); });
  vars.clear();
  values.clear();
  for (auto& p : pairs) {
    vars.push_back(std::move(p.first));
    values.push_back(std::move(p.second));
  }
}

int sorted_position(const vecteur& v, const gen& x) {
  if (v.empty() || gen_order_less(x, v.front()) || gen_order_less(v.back(), x)) return 0;
  std::size_t first = 0, length = v.size();
  for (;;) {
    if (gen_equal(x, v[first])) return static_cast<int>(first) + 1;
    if (length <= 1) return 0;
    const std::size_t half = length / 2;
    if (gen_order_less(x, v[first + half])) {
      length = half;
    } else {
      first += half;
      length -= half;
    }
  }
}

gen subst_sorted(const gen& e, const vecteur& vars, const vecteur& values, bool quote, const eval_context* ctx) {
  if (vars.empty()) return e;
  const sorted_substitution s{vars, values, !quote && has_exp_node(vars), has_exp_of_logarithm(vars), ctx};
  gen out;
  return subst_sorted_into(e, s, out) ? out : e;
}

vecteur subst_sorted_vecteur(const vecteur& v, const vecteur& vars, const vecteur& values, bool quote,
                             const eval_context* ctx) {
  if (vars.empty()) return v;
  const sorted_substitution s{vars, values, !quote && has_exp_node(vars), has_exp_of_logarithm(vars), ctx};
  vecteur out;
  return subst_sorted_elements(v, s, out) ? out : v;
}

gen symbolic_argument_or_self(const gen& e) { return e.type == _SYMB ? e.symb().argument : e; }

}  // namespace zarn
