#include "startup.h"
#include "platform/startup_code.h"

#include <gsl/gsl_errno.h>

#include <algorithm>

#include "algebra/commands.h"
#include "calculus/commands.h"
#include "calculus/expand.h"
#include "calculator/commands.h"
#include "aliases/library_commands.h"
#include "elementary/commands.h"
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
#include "prog/commands.h"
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

namespace {

std::vector<command_group>& groups() {
  static std::vector<command_group> g;
  return g;
}

// Runs one registration entry point and records the names it added to the
// scanner's name table.
void record_group(const char* group, void (*registration)()) {
  const std::vector<std::string>& order = builtin_registration_order();
  const std::size_t first = order.size();
  registration();
  command_group g{group, std::vector<std::string>(order.begin() + static_cast<long>(first), order.end())};
  std::sort(g.names.begin(), g.names.end());
  groups().push_back(std::move(g));
}

}  // namespace

const std::vector<command_group>& command_groups() { return groups(); }

ZARN_STARTUP_CODE void engine_startup() {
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
  record_group("elementary", register_elementary_commands);
  record_group("language", register_language_commands);
  record_group("rpn", register_rpn_commands);
  record_group("rpn_operators", register_rpn_operators);
  record_group("normal", register_normal_commands);
  record_group("ezgcd", register_ezgcd_commands);
  record_group("alg_ext", register_alg_ext_commands);
  record_group("calculus", register_calculus_commands);
  record_group("expand", register_expand_commands);
  record_group("rewrite", register_rewrite_commands);
  record_group("linalg", register_linalg_commands);
  record_group("integration", register_integration_commands);
  record_group("residue", register_residue_commands);
  record_group("odesolve", register_odesolve_command);
  record_group("solve", register_solve_commands);
  record_group("ode", register_ode_commands);
  record_group("graphic", register_graphic_commands);
  record_group("space_geometry", register_space_geometry_commands);
  // The archive commands belong with the plotting start-up.
  record_group("archive", register_archive_commands);
  record_group("mathml", register_mathml_commands);
  record_group("export", register_export_commands);
  record_group("algebra", register_algebra_commands);
  record_group("stats", register_stats_commands);
  record_group("compat", register_compat_commands);
  record_group("library", register_library_commands);
  // 5. The operator table of the archives, which copies references of the
  // command tables above.
  archive_operators_startup();
}

}  // namespace zarn
