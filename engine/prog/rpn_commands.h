// The commands of the RPN stack mode: the mode switches, the stack words,
// the RPN control constructs and the variable commands. None of them is
// entered in the scanner's name table (the scanner's own rules give them);
// purge and rpn_prog receive their argument unevaluated. The binary - and /
// of this mode are in prog/rpn_operators.h.
#pragma once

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

// Builds and registers the commands above, in their fixed order.
void register_rpn_commands();

// Runs the RPN program `instructions` on the given stack and returns the
// final stack.
vecteur rpn_eval_program(const vecteur& instructions, const vecteur& stack, eval_context* ctx);

}  // namespace zarn
