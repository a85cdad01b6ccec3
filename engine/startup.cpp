#include "startup.h"

#include <gsl/gsl_errno.h>

#include "algebra/commands.h"
#include "calculus/commands.h"
#include "calculus/expand.h"
#include "compat/commands.h"
#include "compat/library_commands.h"
#include "elementary/command_table.h"
#include "export/latex_commands.h"
#include "export/mathml.h"
#include "geo3d/space_geometry.h"
#include "input/name_table.h"
#include "integration/commands.h"
#include "integration/odesolve.h"
#include "integration/residue.h"
#include "linalg/commands.h"
#include "normal/commands.h"
#include "normal/ezgcd_commands.h"
#include "normal/alg_ext.h"
#include "plot/graphic.h"
#include "session/session_archive.h"
#include "session/stack_guard.h"
#include "prog/command_table.h"
#include "prog/rpn_commands.h"
#include "prog/rpn_operators.h"
#include "solve/commands.h"
#include "solve/ode.h"
#include "stats/commands.h"
#include "values/function.h"
#include "values/gmp_memory.h"
#include "values/memory_bound.h"
#include "values/gen.h"
#include "values/identifier.h"
#include "values/operator_table.h"

namespace zarn {

void engine_startup() {
  static bool started = false;
  if (started) return;
  started = true;
  gsl_set_error_handler_off();
  // The stack guard of the thread that starts the engine (the one that
  // evaluates): a runaway recursion becomes an error from here on.
  stack_guard_set_up_thread();
  // GMP's allocation failures become an error of the input being evaluated
  // instead of ending the process.
  gmp_memory_startup();
  // Every input runs under the memory bound (ZARN_MEMORY_LIMIT, else half
  // the machine's memory): past it, its result is "Out of memory".
  memory_bound_start_from_environment();

  // 1. The scanner's tables, empty.
  name_tables_startup();
  // 2. The global constant values.
  values_startup();
  // 3. The predefined identifiers.
  identifiers_startup();
  // 4. The command files, from the elementary functions on, in the order of
  // their subsystems. The constant functions 1 and 0 come first: the
  // elementary functions use them as derivatives.
  functions_startup();
  register_elementary_commands();
  register_language_commands();
  register_rpn_commands();
  register_rpn_operators();
  register_normal_commands();
  register_ezgcd_commands();
  register_alg_ext_commands();
  register_calculus_commands();
  register_expand_commands();
  register_rewrite_commands();
  register_linalg_commands();
  register_integration_commands();
  register_residue_commands();
  register_odesolve_command();
  register_solve_commands();
  register_ode_commands();
  register_graphic_commands();
  register_space_geometry_commands();
  // The archive commands belong with the plotting start-up.
  register_archive_commands();
  register_mathml_commands();
  register_export_commands();
  register_algebra_commands();
  register_stats_commands();
  register_compat_commands();
  register_library_commands();
  // 5. The operator table of the archives, which copies references of the
  // command tables above.
  archive_operators_startup();
}

}  // namespace zarn
