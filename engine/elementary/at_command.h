// The `at` command: the evaluation of the indexing nodes that v[i] builds.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// args is the pair [container, index], both unevaluated: each is evaluated
// at the context's level, a table gives the value stored under the index
// (or the node at[container, index] when the key is missing), any other
// container is indexed. A value that is not a list gives the node at(args);
// a list of another length raises "Bad Argument Value".
gen cmd_at(const gen& args, const eval_context* ctx);

// Whether c is a name whose text followed by [ is one token of the
// scanner, the opening of a typed list (rpn_func[1] reads as the program
// << 1 >>, curve[1] as a point): indexed, it is grouped.
bool name_opens_typed_list(const gen& c, const eval_context* ctx);

// The printers of at-nodes: at([c, i]) prints as c[i], c in parentheses
// when it is a fraction, a symbolic node, a complex number, a sequence, a
// program or a name that opens a typed list.
// In the syntax modes other than 0 users count from 1, so the index (every
// component of a list index) is shown increased by 1. Any other argument
// prints as name(argument). texprint_at writes the parts in LaTeX.
std::string print_at_core(const gen& args, const std::string& name, bool tex, const eval_context* ctx);
std::string print_at(const gen& args, const std::string& name, const eval_context* ctx);
std::string texprint_at(const gen& args, const std::string& name, const eval_context* ctx);

}  // namespace zarn
