/*
 * Folds a tree of numeric arithmetic from the leaves up into one number. Leaves are accepted by
 * type tag alone; operator nodes recurse on their operands and combine the results with the gen
 * arithmetic functions. One operand that fails makes every enclosing call return false.
 */
#include "arith/numeric_constant.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "prog/rpn_operators.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

bool gen_is_real_number(const gen& g) {
  return g.type == _SMALLINT_ || g.type == _BIGINT || g.type == _FRAC || g.type == _DOUBLE_ || g.type == _LONGFLOAT;
}

bool numeric_constant_value(const gen& g, gen& value) {
  if (gen_is_real_number(g)) {
    value = g;
    return true;
  }
  if (g.type != _SYMB) return false;
  const function_ref& op = g.symb().operation;
  const gen& arg = g.symb().argument;
  gen a, b;
  if (op == fn_rpn_divide) {
    // The divisor is tested after folding, so 1/(2-2) is refused too.
    if (!is_pair(arg) || !numeric_constant_value(arg.vect()[0], a) || !numeric_constant_value(arg.vect()[1], b) ||
        gen_is_zero(b))
      return false;
    value = gen_div(a, b);
    return true;
  }
  if (op == fn_minus || op == fn_rpn_minus) {
    // A pair is a difference; a lone argument is negated.
    if (is_pair(arg)) {
      if (!numeric_constant_value(arg.vect()[0], a) || !numeric_constant_value(arg.vect()[1], b)) return false;
      value = gen_sub(a, b);
      return true;
    }
    if (!numeric_constant_value(arg, a)) return false;
    value = gen_neg(a);
    return true;
  }
  if (op == fn_inv) {
    if (!numeric_constant_value(arg, a) || gen_is_zero(a)) return false;
    value = gen_inv(a, nullptr);
    return true;
  }
  if (op != fn_plus && op != fn_times) return false;
  // Start from the neutral element. On false, value may hold a partial result: 2 + x leaves 2.
  value = gen(op == fn_plus ? 0 : 1);
  for (const gen& term : gen_to_vecteur(arg)) {
    if (!numeric_constant_value(term, a)) return false;
    value = op == fn_plus ? gen_add(value, a) : gen_mul(value, a);
  }
  return true;
}

}  // namespace zarn
