// Command objects of linear algebra.
#include "linalg/commands.h"

#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_cell, fn_pcoeff, fn_size;

namespace {

// Stand-ins: each handler comes with the code that specifies it and then
// replaces its stand-in here.
gen cmd_cell(const gen&) { not_yet_available("cell"); }
gen cmd_pcoeff(const gen&, const eval_context*) { not_yet_available("pcoeff"); }
gen cmd_size(const gen&) { not_yet_available("size"); }

}  // namespace

void register_linalg_commands() {
  // Printer comes with the spreadsheet printers.
  static const unary_function_unary cell_object(cmd_cell, "cell");
  fn_cell = function_ref_register(&cell_object, 0, 1);
  static const unary_function_eval pcoeff_object(cmd_pcoeff, "pcoeff");
  fn_pcoeff = function_ref_register(&pcoeff_object, 0, 1);
  // Printer comes with the linear-algebra printers.
  static const unary_function_unary size_object(cmd_size, "size");
  fn_size = function_ref_register(&size_object, 0, 1);
}

}  // namespace zarn
