// Stand-in until the user-defined operators are built.
#include "compat/user_operator.h"

#include "values/errors.h"

namespace zarn {

gen cmd_user_operator(const gen&, const eval_context*) { not_yet_available("user_operator"); }

}  // namespace zarn
