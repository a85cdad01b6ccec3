// Removing and listing variables: purge (also DelVar) and VARS.
//
// A variable's value lives in one of three places: the symbol table of the
// top-level evaluation context, the identifier itself when there is no
// context, or the list of the current folder. Every removal first passes
// the store gate (reserved words, variables locked by another context).
#pragma once

#include "prog/commands.h"  // cmd_purge
#include "values/gen.h"

namespace zarn {

// purge (quoted: the argument arrives unevaluated):
// - in RPN mode, the stack: its top is removed as a variable and the rest
//   of the stack is returned ("Too few arguments" for an empty stack);
// - a list: each element is removed, the results keep the list's subtype;
// - an identifier with a top-level context: its table entry is erased and
//   its value returned, or the string "No such variable <x>";
// - an identifier with a child context (inside a program): the symbolic-type
//   assumption is stored into it;
// - an identifier without a context: the current folder's entry, else the
//   identifier's value, is removed and returned; a non-empty folder is a
//   Bad Argument Value ("Non-empty folder"); an unassigned identifier gives
//   the string "<x> not assigned";
// - anything else: the node purge(A).
gen cmd_purge(const gen& args, const eval_context* ctx);

// VARS: the identifiers that hold a value, as a plain list: with a context
// the names of the top-level symbol table (sorted by name); without one the
// assigned identifiers of the scanner's identifier table, then for VARS(1)
// the names held in the current folder. Without a context and with
// variables kept as files the result is undef.
gen cmd_VARS(const gen& args, const eval_context* ctx);

}  // namespace zarn
