// suppress: a list without one element, a string without one character or
// without the characters of another string.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

extern function_ref fn_suppress;  // "suppress"

// suppress(s, k): the position k counts from 0 in the engine's own syntax
// mode and from 1 in the others.
// - s a list and k an integer: s without its element k, subtype kept; a
//   position outside s removes nothing.
// - s a string and k an integer: s without its character k; a position
//   outside s removes nothing either.
// - s a string and k a string: s without every character that occurs in k.
// A value that is not a list stays unevaluated; a list of another length
// than two is a bad argument type, any other pair a bad argument value.
gen cmd_suppress(const gen& args, const eval_context* ctx);

}  // namespace zarn
