// Operands of a value and their substitution: op and subsop, in the own
// argument order (value first: op(e, i), subsop(e, rules)) and in the Maple
// order (value last: op(i, e), subsop(rules, e)).
//
// The operands of a node are the elements of its argument (a single
// argument is one operand), those of a list its elements, and any other
// value is its own single operand. Operands are counted from 0 in the own
// syntax (syntax mode 0) and from 1 in the others; the index just below the
// first (-1, respectively 0) names the head: a node's operator, as a
// function value. A list has no head.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// op(e, i) (a pair): op_core(e, i); op(list): its elements as a sequence;
// op(node): its argument (a list argument as a sequence); anything else the
// node op(x).
gen cmd_op(const gen& args, const eval_context* ctx);
// op(i, e) (a sequence of more than one value): op_core(e, i); op(list):
// its elements as a sequence; op(node): its argument as it is; anything
// else itself.
gen cmd_op_maple(const gen& args, const eval_context* ctx);

// Operand index of e (an integer, the head's index for the head), or the
// sequence of the operands lo .. hi of an integer range (empty when
// lo > hi). An index outside the operands is an invalid dimension, an index
// of another kind a bad argument value, a range with ends that are not
// integers a bad argument type.
gen op_core(const gen& e, const gen& index, const eval_context* ctx);

// subsop(e, rule, ...) and subsop(rule, ..., e) (quoted: the arguments are
// evaluated here, the two sides of a rule apart, so that i = NULL keeps its
// empty right side): subsop_dispatch of e and the rules. Not a list: bad
// argument value; fewer than two values: invalid dimension.
gen cmd_subsop(const gen& args, const eval_context* ctx);
gen cmd_subsop_maple(const gen& args, const eval_context* ctx);

// e rebuilt with its operands changed by the rules i = value (the head
// for the head's index, a path [i, j, ...] into nested operands; the value
// NULL deletes the operand). A list comes back a plain list; a node a node
// of the (new) head over the plain list of operands (a node of one
// argument that is not a list over its single operand), or that list when
// the head was replaced by a value that is no function. Other values come
// back unchanged. A rule that is not an equation is noted on the log stream
// ("Unknown subsop rule ") and skipped.
gen subsop_dispatch(const gen& e, const vecteur& rules, const eval_context* ctx);
// The rule loop on an operand list and a head (the integer 0 for none).
gen subsop_core(const vecteur& operands, const vecteur& rules, const gen& head, const eval_context* ctx);

// Printers. The own-order objects print a two-value argument swapped in
// the Maple syntax; the Maple-order objects print their last value first
// outside it. So op nodes read back in the syntax they are printed in.
std::string print_swapped_pair_in_maple(const gen& args, const std::string& name, const eval_context* ctx);
std::string print_maple_order_args(const gen& args, const std::string& name, const eval_context* ctx);

}  // namespace zarn
