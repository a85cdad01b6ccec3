/*
 * Wraps the ends in a symbolic interval node, unchecked and unchanged.
 */
#include "prog/interval_command.h"

#include "prog/command_table.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_interval(const gen& ends) { return gen_symbolic(fn_interval, ends); }

}  // namespace zarn
