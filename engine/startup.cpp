#include "startup.h"

#include <gsl/gsl_errno.h>

#include "elementary/operators.h"
#include "input/name_table.h"
#include "plot/graphic.h"
#include "prog/rpn_operators.h"
#include "values/function.h"
#include "values/gen.h"
#include "values/identifier.h"

namespace zarn {

void engine_startup() {
  static bool started = false;
  if (started) return;
  started = true;
  gsl_set_error_handler_off();

  // 1. The scanner's tables, empty.
  name_tables_startup();
  // 2. The global constant values.
  values_startup();
  // 3. The predefined identifiers.
  identifiers_startup();
  // 4. The command files, from the elementary functions on.
  functions_startup();
  register_elementary_operators();
  register_rpn_operators();
  register_graphic_commands();
}

}  // namespace zarn
