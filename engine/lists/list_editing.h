// The calculator's list and string editors: shift and rotate (items of a
// list, characters of a string, bits of a machine integer), left and right
// (first or last items, sides of an equation), mid, inString, exp2list,
// newList, and the sorting instructions SortA and SortD.
//
// Positions follow the syntax mode: counted from 0 in the own syntax (where
// "not found" is -1), from 1 in every other mode (where it is 0).
//
// A value these commands cannot edit (an unassigned name, an expression, a
// count or position that is not a machine integer) gives the unevaluated
// call, so that it can be evaluated again once the value is known.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// shift(v [, n]) and rotate(v [, n]): n >= 0 moves the items n places
// towards the start, n < 0 moves them -n places towards the end (default
// -1); the length never changes. shift fills with undef (lists) or blanks
// (strings), rotate brings the items round. On a machine integer, shift by
// n >= 0 is an arithmetic right shift and by n < 0 a left shift, rotate the
// other way round, both in 32 bits (bits shifted out are lost).
gen cmd_shift(const gen& args);
gen cmd_rotate(const gen& args);
// The common core: shift when shift is set, rotate otherwise.
gen shift_rotate_core(const gen& args, bool shift);

// left(e) and right(e) of an application with several operands (an
// equation, an interval): its first or last operand. left(v, n) and
// right(v, n) of a string or list: its first or last n items (left with a
// negative n or one past the length: the whole string). Without a count a
// string or list comes back unchanged.
gen cmd_left(const gen& args);
gen cmd_right(const gen& args);
// right applied to every element of a list, recursively (subtypes kept),
// and to anything else itself.
gen right_elementwise(const gen& g);

// mid(v, start [, count]): the part of a string or list from start on, at
// most count items. A start before the first item starts at the first.
gen cmd_mid(const gen& args, const eval_context* ctx);

// inString(s, t [, start]): the position of the first t in s from start
// on (a start before the first character starts at the first); "Bad
// Argument Value" unless s and t are strings.
gen cmd_inString(const gen& args, const eval_context* ctx);

// exp2list(e) (quoted): the right sides of the equations joined by "or"
// in e, as a list (an "and" of equations gives a sub-list); e not an "or"
// is evaluated first, and a single equation gives its right side alone.
gen cmd_exp2list(const gen& arg, const eval_context* ctx);

// newList(n): the list of |n| zeros; "Bad Argument Value" unless n is a
// machine integer.
gen cmd_newList(const gen& n);

// SortA and SortD (quoted). A list written in place: its elements are
// evaluated and sorted as the columns of a matrix (sort_columns), and the
// result is returned. A name: its value (a list, else "Bad Argument
// Value") sorted with sort, stored back into the name.
gen cmd_SortA(const gen& arg, const eval_context* ctx);
gen cmd_SortD(const gen& arg, const eval_context* ctx);
// lists evaluated, taken as the rows of a matrix (a single row when they
// are not one), the columns reordered by their first entries: increasing
// (before when < answers 1) or decreasing (before when > answers 1), the
// total order of values deciding where the comparison does not answer an
// integer. A matrix gives the list of its rows, a single row that row.
gen sort_columns(const vecteur& lists, bool increasing, const eval_context* ctx);

}  // namespace zarn
