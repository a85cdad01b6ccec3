// Command objects of the algebra commands.
#include "algebra/commands.h"

#include "algebra/galois_field.h"
#include "algebra/isometries.h"
#include "algebra/quadratic_forms.h"
#include "algebra/quaternion.h"
#include "algebra/reduction_support.h"
#include "values/function.h"

namespace zarn {

function_ref fn_isom, fn_mkisom;
function_ref fn_GF, fn_quaternion;
function_ref fn_q2a, fn_gauss, fn_a2q, fn_reduced_conic, fn_reduced_quadric;

void register_algebra_commands() {
  register_integer_commands();

  // Isometries. isom and mkisom are built without an entry in the name
  // table: the scanner reads them with their argument counts.
  static const unary_function_eval isom_object(cmd_isom, "isom");
  fn_isom = function_ref_from_static(&isom_object);
  static const unary_function_eval mkisom_object(cmd_mkisom, "mkisom");
  fn_mkisom = function_ref_from_static(&mkisom_object);

  // The user number types: finite-field elements and quaternions.
  static const unary_function_unary GF_object(cmd_GF, "GF");
  fn_GF = function_ref_register(&GF_object, 0, 1);
  static const unary_function_unary quaternion_object(cmd_quaternion, "quaternion");
  fn_quaternion = function_ref_register(&quaternion_object, 0, 1);

  // Quadratic forms and the reduction of conics and quadrics.
  static const unary_function_eval q2a_object(cmd_q2a, "q2a");
  fn_q2a = function_ref_register(&q2a_object, 0, 1);
  static const unary_function_eval gauss_object(cmd_gauss, "gauss");
  fn_gauss = function_ref_register(&gauss_object, 0, 1);
  static const unary_function_eval a2q_object(cmd_a2q, "a2q");
  fn_a2q = function_ref_register(&a2q_object, 0, 1);
  static const unary_function_eval reduced_conic_object(cmd_reduced_conic, "reduced_conic");
  fn_reduced_conic = function_ref_register(&reduced_conic_object, 0, 1);
  static const unary_function_eval reduced_quadric_object(cmd_reduced_quadric, "reduced_quadric");
  fn_reduced_quadric = function_ref_register(&reduced_quadric_object, 0, 1);
}

}  // namespace zarn
