// The side-by-side rule of equations.
#include "elementary/equation_sides.h"

#include "elementary/commands.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The argument of g when g is an equation whose argument is a list (any
// subtype: the grammar builds equations over sequences).
const vecteur* equation_arguments(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_equal)) return nullptr;
  const gen& arg = g.symb().argument;
  if (arg.type != _VECT) return nullptr;
  const vecteur& v = arg.vect();
  // Raised without context, like the value model's own argument checks.
  if (v.empty()) raise_bad_argument_value(nullptr);
  return &v;
}

}  // namespace

gen equation_apply_to_sides(const gen& g, gen_fn1_ctx f, const eval_context* ctx) {
  const vecteur* sides = equation_arguments(g);
  if (!sides) return f(g, ctx);
  gen lhs = f(sides->front(), ctx);
  gen rhs = f(sides->back(), ctx);
  return gen_symbolic2(fn_equal, lhs, rhs);
}

gen equation_apply_to_sides_unary(const gen& g, gen_fn1 f) {
  const vecteur* sides = equation_arguments(g);
  if (!sides) return f(g);
  gen lhs = f(sides->front());
  gen rhs = f(sides->back());
  return gen_symbolic2(fn_equal, lhs, rhs);
}

}  // namespace zarn
