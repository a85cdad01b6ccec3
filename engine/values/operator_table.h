// Operator table and expression helpers: the fixed table of operators that
// the session archive writes by number, the search of an operator in a
// null-terminated table of references, two size measures of expressions,
// the node constructors that extend an argument list, the two sides of a
// binary node, and a machine-integer gcd.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The operators that the session archive writes as their 1-based position
// in this table; the order is part of the archive format. 69 entries and a
// null reference at the end (positions 56 and 69 both hold `_`, so a search
// finds 56). Filled by archive_operators_startup.
constexpr int archive_operator_count = 69;
extern function_ref archive_operator_table[archive_operator_count + 1];

// Fills archive_operator_table; runs after the command objects it copies
// exist. Running it again changes nothing.
void archive_operators_startup();

// 1-based position of the first entry of a null-terminated table whose
// object is f's object; 0 when absent (also for a null f).
int function_ref_table_position(const function_ref* table, const function_ref& f);

// Nodes and leaves of a node: 1 for s plus, for a symbolic argument, 1 + its
// count; for a list argument the count of each symbolic element or 1 per
// other element; 1 for any other argument.
int symbolic_node_count(const symbolic_node& s);
// The count of g's node; g must be a _SYMB value.
int symbolic_node_count(const gen& g);

// Size of g as an expression tree, cut off once a list's running sum
// exceeds limit (0: no cut-off; the partial sum is returned).
int gen_size_bounded(const gen& g, unsigned limit);

// The node of s's operator whose argument is the plain list of s's
// arguments (a non-list argument being the only one) followed by g.
symbolic_node symbolic_node_append_argument(const symbolic_node& s, const gen& g);
// The node f([first, rest's elements...]) when rest is a _VECT, else
// f([first, rest]).
symbolic_node symbolic_node_prepend_argument(const gen& first, const function_ref& f, const gen& rest);

// g is a node of f whose argument is a two-element list; left and right
// then receive the two elements (and are left alone otherwise).
bool binary_node_sides(const gen& g, const function_ref& f, gen& left, gen& right);

// gcd by Euclid's algorithm with the signed remainder, made non-negative;
// gcd(0, 0) = 0.
int int_gcd_euclid(int a, int b);

}  // namespace zarn
