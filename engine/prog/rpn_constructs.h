// The control constructs of RPN programs and their printers.
//
// The parser turns each written construct into a node:
//   IF c THEN t ELSE e END           IFTE([c, t, e])  (no ELSE: e = [NOP([])])
//   a b START body NEXT              RPN_FOR([[" j", 1], body])
//   a b FOR v body s STEP            RPN_FOR([[v, s], body])
//   WHILE c REPEAT b END             RPN_WHILE([c, b])
//   DO b UNTIL c END                 RPN_UNTIL([b, c])
//   CASE t1 THEN a1 END ... d END    RPN_CASE([[t1, a1, ..., d]])
//   -> p1 ... pk program             RPN_LOCAL([[p1, ..., pk], program])
// where clauses are lists of instructions. The stack machine (prog/
// rpn_commands.h) appends the node's arguments to the working stack and
// hands each handler the whole stack S as one list: the handler takes its
// clauses off the top of S, runs them on the rest of S (the stack) and
// returns the new stack, which replaces the working stack.
//
// A test value is true when it does not test as zero, so a symbolic test
// that does not reduce to a number counts as true. Errors are the
// "Too few arguments: " error with the details named below; an error raised
// by a clause passes through, and the loop variable and local names are
// released on every way out.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// IFTE: S of at most 2 elements is returned unchanged. Otherwise e, t and c
// are taken off; a list c runs on the stack and its result is taken off as
// the test (an empty stack then ends the construct); t or e runs; the
// result is the stack as a plain list.
gen cmd_IFTE(const gen& S, const eval_context* ctx);
// RPN_WHILE: the test clause runs before each round ("WHILE" when it
// leaves the stack empty); the test is evaluated at level 1, then
// approximated.
gen cmd_RPN_WHILE(const gen& S, const eval_context* ctx);
// RPN_UNTIL: the body, then the test clause ("UNTIL"), until the test is
// true; the test is evaluated at the context's level.
gen cmd_RPN_UNTIL(const gen& S, const eval_context* ctx);
// RPN_CASE: each test clause in turn ("CASE" when it leaves the stack
// empty); the action of the first true test runs; a final unpaired clause
// is the default and its values stay on the stack.
gen cmd_RPN_CASE(const gen& S, const eval_context* ctx);
// RPN_FOR: start and end values below the pair [v, s] and the body; v is
// bound to the start, and the body runs while v <= end (whatever the sign
// of s), v := v + s after each round.
gen cmd_RPN_FOR(const gen& S, const eval_context* ctx);
// RPN_LOCAL: the names take the values below them, the top going to the
// last name ("RPN_LOCAL" when the stack is too short); a quoted expression
// is evaluated and pushed, a program runs on the stack.
gen cmd_RPN_LOCAL(const gen& S, const eval_context* ctx);

// Printers: the constructs written back in the stack language, clauses as
// blank-separated instructions. A node of another shape prints
// "Invalid_RPN_WHILE", "Invalid_RPN_UNTIL", "Invalid_RPN_FOR",
// "Invalid_RPN_CASE", and in the generic form for IFTE and RPN_LOCAL.
std::string print_IFTE(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_RPN_WHILE(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_RPN_UNTIL(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_RPN_FOR(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_RPN_CASE(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_RPN_LOCAL(const gen& x, const std::string& name, const eval_context* ctx);

}  // namespace zarn
