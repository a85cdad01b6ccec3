// The commands of the RPN stack mode: the mode switches, the stack words,
// the RPN control constructs and the variable commands, and the stack
// machine that runs RPN programs. None of the commands is entered in the
// scanner's name table (the scanner's own rules give them); purge and
// rpn_prog receive their argument unevaluated. The binary - and / of this
// mode are in prog/rpn_operators.h, the six control constructs in
// prog/rpn_constructs.h.
//
// A stack is a vecteur whose last element is the top (level 1); level 2 is
// the element below it, and so on. Inside a running RPN program the stack
// is a working list of the run; at top level in RPN mode it is the
// session's output history.
#pragma once

#include <string>

#include "values/function_ref.h"
#include "values/vecteur.h"

namespace zarn {

extern function_ref fn_rpn;
extern function_ref fn_alg;
extern function_ref fn_ROLL;
extern function_ref fn_ROLLD;
extern function_ref fn_SWAP;
extern function_ref fn_DUP;
extern function_ref fn_OVER;
extern function_ref fn_PICK;
extern function_ref fn_DROP;
extern function_ref fn_NOP;
extern function_ref fn_IFTE;
extern function_ref fn_RPN_LOCAL;
extern function_ref fn_RPN_FOR;
extern function_ref fn_RPN_WHILE;
extern function_ref fn_RPN_CASE;
extern function_ref fn_RCL;
extern function_ref fn_VARS;
extern function_ref fn_purge;
extern function_ref fn_RPN_UNTIL;
extern function_ref fn_rpn_prog;
extern function_ref fn_EVAL;

// Builds and registers the commands above, in their fixed order.
void register_rpn_commands();

// The stack machine: runs the instructions of program in order on stack
// (changed in place) and returns a copy of the final stack.
// - A function value of count n (its subtype): n = 1 replaces the top by
//   f(top); n >= 2 takes the top n values off, oldest first, as one plain
//   list and pushes f(list); n = 0 gives f the whole stack as a plain list
//   and a list result becomes the stack (any other result the one-element
//   stack), except for eval and EVAL, which run the value on top (the
//   program of an rpn_prog node) on the stack. Fewer than n values on the stack raise
//   "Too few arguments: ".
// - A construct node (IFTE, RPN_FOR, RPN_WHILE, RPN_UNTIL, RPN_CASE,
//   RPN_LOCAL): its argument joins the stack and the construct gets the
//   whole stack; its result becomes the stack.
// - A list (a nested program among them) is pushed unevaluated.
// - Anything else is evaluated at level 1 and pushed; a stack value
//   replaces the stack.
// Errors raised by an instruction pass through; the stack is then left as
// it was when the error was raised.
vecteur rpn_eval(const vecteur& program, vecteur& stack, const eval_context* ctx);
// Runs a value on the stack: the elements of a list (any subtype), any
// other value as the one-instruction program [v].
vecteur rpn_eval_value(const gen& v, vecteur& stack, const eval_context* ctx);

// The stack words. Each takes the stack as a list (top last) and returns
// the new stack with the same subtype; the list given is never changed, so
// a list that a variable or a history entry holds keeps its elements. An
// argument that is not a list gives the unevaluated node of the word.
// PICK, ROLL and ROLLD take their count n off the top (an integer, or a
// double truncated toward zero; a top of another kind is taken off and
// nothing else happens) and do nothing more when n is out of range.
gen cmd_DROP(const gen& x);   // removes the top
gen cmd_DUP(const gen& x);    // pushes a copy of the top
gen cmd_SWAP(const gen& x);   // exchanges levels 1 and 2
gen cmd_OVER(const gen& x);   // pushes a copy of level 2
gen cmd_PICK(const gen& x);   // pushes a copy of level n
gen cmd_ROLL(const gen& x);   // moves level n to the top
gen cmd_ROLLD(const gen& x);  // moves the top to level n

// rpn() and alg(): switch RPN mode on and off; the result is the node
// itself, printed as the bare command name.
gen cmd_rpn(const gen& x);
gen cmd_alg(const gen& x);
// NOP(x): x.
gen cmd_NOP(const gen& x);
// EVAL, the stack word: takes the value on top of the stack x off and runs
// it on the rest (the program of an rpn_prog node, the instructions of a
// list, any other value as the one-instruction program); the result is the
// new stack, with x's subtype. A value that is not a list is the one-value
// stack holding it; an empty stack raises "Too few arguments: EVAL".
gen cmd_EVAL(const gen& x, const eval_context* ctx);
// RCL(x): the value of the identifier x (evaluated once); anything else the
// node RCL(x).
gen cmd_RCL(const gen& x, const eval_context* ctx);
// rpn_prog(P), quoted: in RPN mode P runs on a copy of the output history
// (the histories are not changed, a log line tells the stack and the
// program) and the final stack is the result; otherwise the node itself.
gen cmd_rpn_prog(const gen& x, const eval_context* ctx);

// Printers (argument, command name, context): the command name alone; an
// RPN program between "<< " and " >>" with blank-separated instructions.
std::string print_bare_name(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_rpn_prog(const gen& x, const std::string& name, const eval_context* ctx);

}  // namespace zarn
