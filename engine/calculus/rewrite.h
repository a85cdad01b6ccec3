// The table-driven rewriting engine: one bottom-up walk that replaces the
// nodes of chosen operators by computed values, the searches that collect
// the nodes of chosen operators, and the sorted simultaneous substitution
// behind subst with lists of variables.
#pragma once

#include <vector>

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// A rule of the rewriter: the replacement of a node given its argument
// (already rewritten).
using node_converter = gen (*)(const gen& argument, const eval_context* ctx);
using node_converter_plain = gen (*)(const gen& argument);

// e with every node whose operator is operators[k] (identity of the
// function objects, first match) replaced by converters[k] of its rewritten
// argument; the converters' results are not walked again. The other nodes
// are rebuilt over their rewritten arguments: unevaluated with quote set,
// otherwise by applying their operator. An empty operator list gives e.
gen rewrite_by_operator_table(const gen& e, const std::vector<function_ref>& operators,
                              const std::vector<node_converter>& converters, bool quote, const eval_context* ctx);
gen rewrite_by_operator_table_plain(const gen& e, const std::vector<function_ref>& operators,
                                    const std::vector<node_converter_plain>& converters, bool quote,
                                    const eval_context* ctx);

// The outermost nodes of e whose operator is in the list (their arguments
// are not searched), the results of list elements merged by
// vecteur_merge_unique.
vecteur gen_collect_nodes_of_ops(const gen& e, const std::vector<function_ref>& operators);
vecteur gen_collect_nodes_of_op(const gen& e, const function_ref& op);

// With two variables or more: values completed by the variables they lack
// (those map to themselves), then both lists sorted together by the total
// order of the variables.
void subst_sort_pairs(vecteur& vars, vecteur& values);
// e with every subexpression equal to vars[k] replaced by values[k] in one
// pass (vars sorted by subst_sort_pairs); a power a^b also matches a listed
// exp(b*ln(a)). Rebuilt nodes are never evaluated; quote changes nothing.
gen subst_sorted(const gen& e, const vecteur& vars, const vecteur& values, bool quote, const eval_context* ctx);
vecteur subst_sorted_vecteur(const vecteur& v, const vecteur& vars, const vecteur& values, bool quote,
                             const eval_context* ctx);
// The 1-based position of x in the sorted list v by binary search in the
// total order, 0 when absent.
int sorted_position(const vecteur& v, const gen& x);
// The argument of a symbolic node, any other value itself.
gen symbolic_argument_or_self(const gen& e);

}  // namespace zarn
