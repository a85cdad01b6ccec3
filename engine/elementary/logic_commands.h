// The logic commands "not", " && ", " || ", " xor ", their element
// operations, and the tests that recognise equations and relations.
//
// cmd_not, cmd_and and cmd_or are declared with the command table (other
// tables register them under further names); their bodies are here.
#pragma once

#include "elementary/commands.h"
#include "values/gen.h"

namespace zarn {

// " xor ": two operands give 1 when exactly one of their values is zero,
// element by element for lists; more operands fold from the first, a zero
// running value taking the next value and a non-zero one the negation of it.
gen cmd_xor(const gen& args, const eval_context* ctx);

// gen_logical_or and gen_logical_and as element operations.
gen logical_or_values(const gen& a, const gen& b);
gen logical_and_values(const gen& a, const gen& b);
// 1 when exactly one of a and b is zero, else 0 (two symbolic values are
// both non-zero).
gen truth_xor(const gen& a, const gen& b);

// g is a node of "=" (by object identity).
bool gen_is_equation(const gen& g);
// g is a node of =, <, <=, !=, > or >= (not ==).
bool gen_is_relation(const gen& g);

}  // namespace zarn
