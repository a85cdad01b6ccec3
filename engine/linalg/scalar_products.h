// dotprod and gramschmidt: the dot product of two vectors, and the
// orthonormalisation of a list of vectors for the standard Hermitian
// product or for a scalar product the user gives.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

struct eval_context;

extern function_ref fn_dotprod;      // "dotprod"
extern function_ref fn_gramschmidt;  // "gramschmidt"

// dotprod(u, v): the dot product of two vectors (graphic objects stand for
// their geometry). Anything but two operands: "Bad Argument Type";
// operands that are not vectors: the dot product's error. The calculator
// names scalarProduct and dotP share this handler.
gen cmd_dotprod(const gen& args, const eval_context* ctx);
// gramschmidt(M): the rows of the matrix M orthonormalised for the product
// conj(u).v, classical Gram-Schmidt on the exact rows, each divided by the
// square root of its squared norm at the end. A row whose remaining norm
// is zero depends on the rows before it and is left out, so the result is
// an orthonormal basis of the row space.
// gramschmidt(B, f): the elements of the list B orthonormalised for the
// scalar product f(u, v) (anything that applies to two arguments). A zero
// norm there (B dependent, or f not positive) is a bad argument value.
// A value that is not a list stays the unevaluated gramschmidt(g).
gen cmd_gramschmidt(const gen& args, const eval_context* ctx);

}  // namespace zarn
