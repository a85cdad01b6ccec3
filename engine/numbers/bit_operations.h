// The bitwise integer commands bitand, bitor, bitxor and hamdist. Two
// machine integers are combined as their 32-bit patterns (hamdist(-1, 0) is
// 32); a machine integer met with a big integer is widened from its 32-bit
// pattern read as unsigned (-1 stands for 4294967295, so bitand(-1, 2^40+5)
// is 5); two big integers are combined in two's complement with an infinite
// sign extension.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

extern function_ref fn_bitand, fn_bitor, fn_bitxor, fn_hamdist;

// The pairwise operations: two integers give the and, inclusive or,
// exclusive or, or the number of differing bits (for two integers of which
// one is big and the operands, as widened, have opposite signs: 4294967295,
// the count that stands for infinitely many); any other pair the node of
// the command over the sequence (a, b).
gen bitand_pair(const gen& a, const gen& b);
gen bitor_pair(const gen& a, const gen& b);
gen bitxor_pair(const gen& a, const gen& b);
gen hamdist_pair(const gen& a, const gen& b);

// The fold of op over the argument sequence from its first element, lists
// combined element by element (two lists of different lengths are an
// invalid dimension). Anything but a non-empty list is a bad argument value.
gen bit_operation_fold(const gen& args, gen (*op)(const gen&, const gen&));

// Handlers (the context is not used).
gen cmd_bitand(const gen& args, const eval_context* ctx);
gen cmd_bitor(const gen& args, const eval_context* ctx);
gen cmd_bitxor(const gen& args, const eval_context* ctx);
gen cmd_hamdist(const gen& args, const eval_context* ctx);

}  // namespace zarn
