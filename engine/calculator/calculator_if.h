// The If structure of calculator programs: the flat statement list of an If
// block, with the Then, ElseIf and Else markers standing in it, becomes the
// engine's nested ifte node.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

gen ti_if_structure(const vecteur& items, const eval_context* ctx);

}  // namespace zarn
