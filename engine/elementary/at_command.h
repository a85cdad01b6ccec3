// The `at` command: the evaluation of the indexing nodes that v[i] builds.
#pragma once

#include "values/gen.h"

namespace zarn {

// args is the pair [container, index], both unevaluated: each is evaluated
// at the context's level, a table gives the value stored under the index
// (or the node at[container, index] when the key is missing), any other
// container is indexed. A value that is not a list gives the node at(args);
// a list of another length raises "Bad Argument Value".
gen cmd_at(const gen& args, const eval_context* ctx);

}  // namespace zarn
