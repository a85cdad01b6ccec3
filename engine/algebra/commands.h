// Algebra commands that the scanner names: ifactors and maple_ifactors
// (chosen by the syntax mode, with the integer commands), isom and mkisom;
// and the quadratic forms with the reductions of conics and quadrics.
// ifactors, isom and mkisom are not entered in the name table: the
// scanner's own rules give them. Also the commands of the user number
// types, GF (algebra/galois_field.h) and quaternion (algebra/quaternion.h).
#pragma once

#include "numbers/factorisation_commands.h"
#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_isom;    // "isom"
extern function_ref fn_mkisom;  // "mkisom"
extern function_ref fn_GF;          // "GF"
extern function_ref fn_quaternion;  // "quaternion"

// Quadratic forms (linalg/quadratic_forms.h) and the reductions
// (geometry/reduction_support.h).
extern function_ref fn_q2a, fn_gauss, fn_a2q, fn_reduced_conic, fn_reduced_quadric;

// Builds and registers the integer commands and the commands above.
void register_algebra_commands();

}  // namespace zarn
