// Negation of values, by the type tag; symbolic nodes by their operator.
#include "arith/fraction.h"
#include "arith/neg.h"

#include <gmp.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "arith/equal.h"
#include "arith/modular.h"
#include "calculus/series.h"
#include "elementary/commands.h"
#include "arith/vector_ops.h"
#include "normal/alg_ext.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "arith/fraction_pair.h"
#include "poly/poly_mul.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/operator_table.h"
#include "values/payloads.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

gen negate_double(const gen& g) {
  // Flip the sign bit only: 0.0 gives -0.0 and a NaN keeps its payload.
  gen r = g;
  r.bits ^= std::uint64_t(1) << 63;
  return r;
}

gen negate_bigint(const gen& g) {
  // -(-2147483648) keeps 32 binary digits and stays big.
  return gen_from_mpz_computed([&g](mpz_ptr r) { mpz_neg(r, gen_mpz(g)); });
}

gen negate_vecteur(const gen& g) {
  const vecteur& v = g.vect();
  // A vector object [A, B] runs the other way: [B, A], not [-A, -B].
  if (g.subtype == VECT_VECTOR && v.size() == 2) return gen_from_vecteur(vecteur_of2(v[1], v[0]), VECT_VECTOR);
  // A graphic record: the geometry is negated, the attributes stay.
  if (g.subtype == VECT_PNT) {
    vecteur w = v;
    if (!w.empty()) w.front() = gen_neg(w.front());
    return gen_from_vecteur(std::move(w), VECT_PNT);
  }
  return gen_from_vecteur(vecteur_negate(v), g.subtype);
}

// The two sides of a node of one of the operators ops over a two-element
// list.
bool relation_sides(const gen& g, std::initializer_list<const function_ref*> ops, gen& left, gen& right) {
  const symbolic_node& s = g.symb();
  bool found = false;
  for (const function_ref* op : ops)
    if (s.operation == *op) found = true;
  if (!found) return false;
  if (s.argument.type != _VECT || s.argument.vect().size() != 2) return false;
  left = s.argument.vect()[0];
  right = s.argument.vect()[1];
  return true;
}

gen negate_symbolic(const gen& g) {
  if (gen_equal(g, plus_infinity)) return minus_infinity;
  if (gen_equal(g, minus_infinity)) return plus_infinity;
  const symbolic_node& s = g.symb();
  if (s.operation == fn_minus) return s.argument;
  gen left, right;
  if (binary_node_sides(g, fn_unit, left, right)) return gen_symbolic2(s.operation, gen_neg(left), right);
  if (s.operation == fn_plus && s.argument.type == _VECT)
    return gen_symbolic(fn_plus, gen_from_vecteur(vecteur_negate(s.argument.vect()), VECT_LIST));
  if (binary_node_sides(g, fn_interval, left, right))
    return gen_symbolic(s.operation, gen_from_vecteur(vecteur_of2(gen_neg(right), gen_neg(left)), VECT_SEQUENCE));
  if (gen_is_graphic_object(g))
    return symbolic_plot_makevecteur(s.operation, gen_neg(s.argument), false, default_context);
  // Equalities keep their sides; inequalities exchange them, so that
  // -(a < b) is -b < -a.
  if (relation_sides(g, {&fn_equal, &fn_unequal, &fn_same}, left, right))
    return gen_symbolic2(s.operation, gen_neg(left), gen_neg(right));
  if (relation_sides(g, {&fn_less, &fn_less_equal, &fn_greater, &fn_greater_equal}, left, right))
    return gen_symbolic2(s.operation, gen_neg(right), gen_neg(left));
  return symb_neg(g);
}

}  // namespace

gen gen_neg(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_:
      return gen_from_int64(-static_cast<std::int64_t>(g.val));
    case _DOUBLE_:
      return negate_double(g);
    case _BIGINT:
      return negate_bigint(g);
    case _LONGFLOAT:
      return gen_from_real_object(g.lf().neg());
    case _COMPLEX:
      return gen_from_complex_parts(gen_neg(g.pair()[0]), gen_neg(g.pair()[1]));
    case _POLYNOME:
      return gen_from_polynome(polynome_neg(g.poly()));
    case _IDNT:
      if (gen_is_undef(g) || gen_is_infinity_symbol(g)) return g;
      return symb_neg(g);
    case _VECT:
      return negate_vecteur(g);
    case _SYMB:
      return negate_symbolic(g);
    case _SPOL1:
      return gen_from_spol1(series_neg(g.spol1()));
    case _FRAC:
      return gen_from_fraction_reduced(fraction(gen_neg(g.frac().num), g.frac().den));
    case _EXT:
      return make_EXT(gen_neg(g.pair()[0]), g.pair()[1]);
    case _STRING:
      return gen_from_string("-" + g.str());
    case _MODULAR:
      return gen_makemod(gen_neg(g.pair()[0]), g.pair()[1]);
    case _USERTYPE:
      return g.user().neg();
    default:
      return symb_neg(g);
  }
}

gen operator-(const gen& g) { return gen_neg(g); }

}  // namespace zarn
