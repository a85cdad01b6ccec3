// Command objects of the algebra commands.
#include "algebra/commands.h"

#include "algebra/galois_field.h"
#include "algebra/quaternion.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_isom, fn_mkisom;
function_ref fn_GF, fn_quaternion;

namespace {

// Stand-ins: each handler comes with the code that specifies it and then
// replaces its stand-in here.
gen cmd_isom(const gen&, const eval_context*) { not_yet_available("isom"); }
gen cmd_mkisom(const gen&, const eval_context*) { not_yet_available("mkisom"); }

}  // namespace

void register_algebra_commands() {
  register_integer_commands();
  static const unary_function_eval isom_object(cmd_isom, "isom");
  fn_isom = function_ref_from_static(&isom_object);
  static const unary_function_eval mkisom_object(cmd_mkisom, "mkisom");
  fn_mkisom = function_ref_from_static(&mkisom_object);

  // The user number types: finite-field elements and quaternions.
  static const unary_function_unary GF_object(cmd_GF, "GF");
  fn_GF = function_ref_register(&GF_object, 0, 1);
  static const unary_function_unary quaternion_object(cmd_quaternion, "quaternion");
  fn_quaternion = function_ref_register(&quaternion_object, 0, 1);
}

}  // namespace zarn
