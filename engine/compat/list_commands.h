// Commands that build, split and reorder lists, sequences and strings:
// part, union, prepend, append, concat, args, asc, makesuite, makevector,
// sort and regrouper, with the helpers other subsystems call (the join of
// concat, the ordering of sort).
//
// Several arguments arrive as one sequence. "The text" of a value is the
// characters of a string and the printed form of anything else.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// part(e, n): operand n of the node e counted from 1 (a number e has one
// operand, itself); n <= 0 or not an integer gives the operator's name, or
// the printed e, as a string. part(node) gives its number of operands,
// part of anything else 0. An operand past the last is a bad argument
// value.
gen cmd_part(const gen& args, const eval_context* ctx);

// a union b, on two lists: the set of the elements of a then b, each once;
// a single list argument gives the set holding it. "Union Error: Bad
// Argument Value" when an operand is not a list.
gen cmd_union(const gen& args, const eval_context* ctx);

// prepend(L, x1, ..., xk): x1 ... xk then the elements of L; append(L, x1,
// ..., xk): the elements of L then x1 ... xk; both keep L's subtype.
// append of two strings joins them.
gen cmd_prepend(const gen& args);
gen cmd_append(const gen& args);

// concat(a, b): concat_core(args, false).
gen cmd_concat(const gen& args, const eval_context* ctx);
// The join of two values [a, b]: two matrices of equal row count side by
// side (unless no_matrix_join or b is a sequence), two lists one after the
// other (a's subtype), a list and a value extended by it, a value and a
// list ([a] then b's elements, b's subtype), a string with anything the
// joined texts, two other values 0. Anything but a pair gives the node
// concat(args).
gen concat_core(const gen& args, bool no_matrix_join, const eval_context* ctx);

// args(): the innermost running program followed by its arguments, as a
// list (empty outside programs); args(x) applies that list to x.
gen cmd_args(const gen& args, const eval_context* ctx);

// asc(s): the list of the byte codes (0..255) of the string s; asc(s, i):
// the code of character i counted from 0 (an index outside the string is a
// bad argument value). Other lists: "asc Error: Bad Argument Value"; other
// values the node asc(x).
gen cmd_asc(const gen& args);

// makesuite(v): a list's elements as a sequence; makevector(v): as a list,
// or as a matrix when v is one. Any other x gives [x].
gen cmd_makesuite(const gen& x);
gen cmd_makevector(const gen& x);

// sort(L) with < (lists of lists in the lexicographic order), sort(L, f)
// with the comparison f, a value that is not a list (L keeps its subtype);
// sort of a node merges the like terms of a sum (sum_regroup); anything
// else is returned as it is. A comparison that answers anything but an
// integer is "Unable to sort " + answer + " Error: Bad Argument Value".
gen cmd_sort(const gen& args, const eval_context* ctx);

// The ordering sort uses: a before b when f applied to (a, b) gives a
// non-zero integer. With lexicographic set, two lists are compared by
// their first elements that differ (a list that begins the other comes
// first), those elements by the same ordering.
struct gen_sort_comparator {
  gen f;
  const eval_context* ctx;
  bool lexicographic = false;
  bool operator()(const gen& a, const gen& b) const;
};

// Sorts v with less. A merge sort that compares only elements of v with
// each other and never leaves the bounds of v, whatever less answers (it
// need not be a strict order); stable for a strict order.
void vecteur_sort(vecteur& v, const gen_sort_comparator& less);

// regrouper(x): sum_regroup of x, element by element for a list (its
// subtype kept).
gen cmd_regrouper(const gen& x, const eval_context* ctx);

}  // namespace zarn
