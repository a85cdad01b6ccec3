// The bitwise integer commands bitand, bitor, bitxor and hamdist. Integers
// of any size, immediate or big, are taken in two's complement with an
// infinite sign extension, so a result never depends on how an integer is
// stored: bitand(-1, n) is n, bitxor(-1, n) is -n-1.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

extern function_ref fn_bitand, fn_bitor, fn_bitxor, fn_hamdist;

// The pairwise operations: two integers give the and, inclusive or,
// exclusive or, or the number of differing bits (+infinity for integers of
// opposite signs, which differ in infinitely many bits); any other pair the
// node of the command over the sequence (a, b).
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
