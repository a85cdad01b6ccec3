#include "linalg/norms.h"

#include "arith/add.h"
#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "elementary/parts_commands.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The two arguments of a call f(a, b). A single list [a, b] is one
// argument, not two: dot([1, 2]) is not the product of 1 and 2.
bool is_argument_pair(const gen& args) { return is_pair(args) && args.subtype == VECT_SEQUENCE; }

// A graphic object gives its geometry, a geometric vector [A, B] its
// direction B - A; anything else is kept.
gen norm_operand(const gen& g) {
  const gen geometry = pnt_geometry(g);
  if (geometry.type == _VECT && geometry.subtype == VECT_VECTOR) return vecteur_endpoints_difference(geometry.vect());
  return geometry;
}

// The norm of Linfnorm: the absolute value of a real number, |re| + |im|
// for a complex number (not its modulus), the largest modulus of a list's
// elements. Fractions and long floats, which Linfnorm leaves out, are real
// numbers like the others.
gen maximum_norm(const gen& g, const eval_context* ctx) {
  switch (g.type) {
    case _LONGFLOAT:
    case _FRAC:
      return gen_abs(g, ctx);
    default:
      return Linfnorm(g, ctx);
  }
}

}  // namespace

gen cmd_maxnorm(const gen& g, const eval_context* ctx) { return maximum_norm(norm_operand(g), ctx); }

gen cmd_l1norm(const gen& g, const eval_context* ctx) {
  const gen v = norm_operand(g);
  if (v.type != _VECT) return maximum_norm(v, ctx);
  gen sum(0);
  for (const gen& e : v.vect()) sum = gen_add(sum, maximum_norm(e, ctx));
  return sum;
}

gen cmd_dot(const gen& args, const eval_context* ctx) {
  if (!is_argument_pair(args)) raise_bad_argument_value(nullptr);
  const gen a = pnt_geometry(args.vect()[0]);
  const gen b = pnt_geometry(args.vect()[1]);
  const bool a_list = a.type == _VECT, b_list = b.type == _VECT;
  if (a_list != b_list) raise_bad_argument_value(nullptr);
  if (a_list) {
    // A product over the shorter list would drop coordinates silently.
    if (a.subtype != VECT_VECTOR && b.subtype != VECT_VECTOR && a.vect().size() != b.vect().size())
      raise_invalid_dimension(nullptr);
    return gen_dot_product(a, b);
  }
  return gen_add(gen_mul(cmd_re(a, ctx), cmd_re(b, ctx)), gen_mul(cmd_im(a, ctx), cmd_im(b, ctx)));
}

gen cmd_compare(const gen& args) {
  if (!is_argument_pair(args)) raise_bad_argument_value(nullptr);
  return gen(gen_order_less(args.vect()[0], args.vect()[1]) ? 1 : 0);
}

gen cmd_nrows(const gen& g) {
  if (!gen_is_matrix(g)) raise_bad_argument_value(nullptr);
  return gen(static_cast<int>(g.vect().size()));
}

gen cmd_ncols(const gen& g) {
  if (!gen_is_matrix(g)) raise_bad_argument_value(nullptr);
  return gen(static_cast<int>(g.vect().front().vect().size()));
}

gen cmd_interval2center(const gen& g) {
  if (g.type == _VECT) return apply_elementwise(g, cmd_interval2center);
  if (!gen_is_symbolic_of(g, fn_interval)) return g;
  const gen& ends = g.symb().argument;
  if (!is_pair(ends)) raise_bad_argument_value(nullptr);
  return gen_div(gen_add(ends.vect()[0], ends.vect()[1]), gen(2));
}

}  // namespace zarn
