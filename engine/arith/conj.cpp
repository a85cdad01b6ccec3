// The complex conjugate of any value (core of the command conj).
#include "arith/fraction.h"
#include "arith/fraction_pair.h"
#include "arith/modular.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "calculus/rewrite.h"
#include "elementary/commands.h"
#include "normal/alg_ext.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/operator_table.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

vecteur vecteur_conj(const vecteur& v, const eval_context* ctx) {
  vecteur result;
  result.reserve(v.size());
  for (const gen& e : v) result.push_back(gen_conj(e, ctx));
  return result;
}

// Conjugation goes inside the arithmetic operators, the real-analytic
// functions and the graphic objects: conj(f(x)) = f(conj(x)).
bool commutes_with_conj(const function_ref& op) {
  return function_ref_table_position(conjugate_commuting_functions.data(), op) != 0 ||
         function_ref_table_position(graphic_object_operators, op) != 0;
}

// The functions whose principal branch is cut along part of the real
// axis: conj(f(u)) = f(conj(u)) fails for u on the cut (conj(sqrt(-4)) is
// -2i, sqrt(conj(-4)) is 2i). A power with an integer exponent has no cut.
bool cut_on_real_axis(const symbolic_node& s) {
  const function_ref& op = s.operation;
  if (op == fn_pow) {
    const gen& arg = s.argument;
    if (arg.type != _VECT || arg.vect().size() != 2) return true;
    const gen& exponent = arg.vect()[1];
    return exponent.type != _SMALLINT_ && exponent.type != _BIGINT;
  }
  return op == fn_ln || op == fn_sqrt || op == fn_asin || op == fn_acos || op == fn_atanh || op == fn_acosh;
}

// The operand of a node on which the branch cut is read: the base of a
// power, the argument of the other functions.
const gen& cut_operand(const symbolic_node& s) {
  if (s.operation == fn_pow && s.argument.type == _VECT && !s.argument.vect().empty()) return s.argument.vect()[0];
  return s.argument;
}

// The operand u may be real: its imaginary part is zero, or holds a part
// left open (im(sqrt(x)) is 0 for x >= 0). A part of an identifier, with
// complex variables on, is a variable of its own and does not count.
bool may_lie_on_real_axis(const gen& u, const eval_context* ctx) {
  const gen y = gen_im(u, ctx);
  if (gen_is_zero(y)) return true;
  for (const function_ref& op : {fn_re, fn_im})
    for (const gen& n : gen_collect_nodes_of_op(y, op))
      if (n.symb().argument.type != _IDNT) return true;
  return false;
}

}  // namespace

gen gen_conj(const gen& g, const eval_context* ctx) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _STRING: return g;
    case _COMPLEX: return gen_from_complex_parts(g.pair()[0], gen_neg(g.pair()[1]));
    // Identifiers are real unless complex variables are on.
    case _IDNT: return eval_context_complex_variables(ctx) ? gen_symbolic(fn_conj, g) : g;
    case _VECT: return gen_from_vecteur(vecteur_conj(g.vect(), ctx), g.subtype);
    case _SYMB: {
      const symbolic_node& s = g.symb();
      if (commutes_with_conj(s.operation)) {
        // On a real operand the value may sit on the cut: a real value is
        // its own conjugate, anything else stays the node conj(g).
        if (!formal_real_radicals() && cut_on_real_axis(s) && may_lie_on_real_axis(cut_operand(s), ctx)) {
          if (gen_is_zero(gen_im(g, ctx))) return g;
          return gen_symbolic(fn_conj, g);
        }
        return gen_symbolic(s.operation, gen_conj(s.argument, ctx));
      }
      return gen_symbolic(fn_conj, g);
    }
    case _FRAC:
      return gen_from_fraction_reduced(fraction(gen_conj(g.frac().num, ctx), gen_conj(g.frac().den, ctx)));
    case _EXT: return make_EXT(gen_conj(g.pair()[0], ctx), g.pair()[1]);
    case _MODULAR: return gen_makemod(gen_conj(g.pair()[0], ctx), g.pair()[1]);
    case _USERTYPE: return g.user().conj();
    default: raise_bad_argument_type_msg("Conj");
  }
}

}  // namespace zarn
