// The symbolic sum and difference: the rules for the pairs of values that
// the type-pair dispatch of add.cpp does not handle, ending in the building
// and flattening of `+` nodes. The order of the rules is part of the
// result: printing, canonical forms and rewriting read the shapes built
// here (which term comes first, which list subtype the argument gets).
// Nothing here sorts or merges like terms.
#include <cstddef>
#include <string>
#include <utility>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/fraction.h"
#include "arith/fraction_pair.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "geometry/transformations.h"
#include "normal/alg_ext.h"
#include "plot/geometry.h"
#include "plot/graphic.h"
#include "poly/poly_arith.h"
#include "poly/polynome.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/operator_table.h"
#include "values/payloads.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

bool is_plus_node(const gen& g) { return gen_is_symbolic_of(g, fn_plus); }

// A unit value: the node _([value, unit]).
bool is_unit_value(const gen& g) {
  return gen_is_symbolic_of(g, fn_unit) && g.symb().argument.type == _VECT && g.symb().argument.vect().size() == 2;
}

bool is_interval(const gen& g) { return gen_is_symbolic_of(g, fn_interval); }

// An interval whose argument is the two-element list [low, high].
bool is_proper_interval(const gen& g) {
  return is_interval(g) && g.symb().argument.type == _VECT && g.symb().argument.vect().size() == 2;
}

// The geometry: the first element of a graphic node's argument list.
gen graphic_geometry(const gen& g) {
  const gen& arg = g.symb().argument;
  if (arg.type == _VECT && !arg.vect().empty()) return arg.vect().front();
  return arg;
}

// 1-based position of g's operator among =, <, <=, !=, >, >=; 0 when g is
// not a relation.
int relation_kind(const gen& g) {
  if (g.type != _SYMB) return 0;
  const function_ref& op = g.symb().operation;
  for (std::size_t i = 0; i < relation_operators.size(); ++i) {
    if (relation_operators[i].is_null()) break;
    if (relation_operators[i] == op) return static_cast<int>(i + 1);
  }
  return 0;
}

enum relation : int { REL_EQUAL = 1, REL_LESS, REL_LESS_EQUAL, REL_UNEQUAL, REL_GREATER, REL_GREATER_EQUAL };

// The left side (first element) and right side (last element) of a
// relation's argument list.
void relation_sides(const gen& r, gen& left, gen& right) {
  const gen& arg = r.symb().argument;
  if (arg.type != _VECT) {
    left = right = arg;
    return;
  }
  const vecteur& v = arg.vect();
  if (v.empty()) raise_invalid_dimension(default_context);
  left = v.front();
  right = v.back();
}

gen relation_node(const function_ref& op, const gen& left, const gen& right) {
  return gen_symbolic2(op, left, right);
}

// The terms of a `+` node (a non-list argument is the only term).
vecteur node_terms(const gen& g) { return gen_to_vecteur(g.symb().argument); }

gen plus_node(vecteur&& terms, short subtype = VECT_LIST) {
  return gen_symbolic(fn_plus, gen_from_vecteur(std::move(terms), subtype));
}

gen plus_node2(const gen& a, const gen& b) { return gen_symbolic2(fn_plus, a, b); }

vecteur negated_terms(const gen& plus) { return vecteur_negate(node_terms(plus)); }

// a and b are sums of one length whose terms are opposite, term by term:
// b is the negation of a as the value arithmetic writes it, a sum of the
// negated terms (the terms may be modular: (x+1)%7 - (x+1)%7).
bool is_negated_sum(const gen& a, const gen& b) {
  if (!gen_is_symbolic_of(a, fn_plus) || !gen_is_symbolic_of(b, fn_plus)) return false;
  const gen& u = a.symb().argument;
  const gen& v = b.symb().argument;
  if (u.type != _VECT || v.type != _VECT || u.vect().size() != v.vect().size() || u.vect().size() < 2) return false;
  for (std::size_t i = 0; i < u.vect().size(); ++i)
    if (!gen_equal(v.vect()[i], gen_neg(u.vect()[i]))) return false;
  return true;
}

// Zero, or zero modulo m's modulus when m is a modular value (built
// without reduction).
gen zero_like(const gen& m) {
  if (m.type == _MODULAR) return gen_from_modular_pair(gen_zero, m.pair()[1]);
  return gen_zero;
}

// A plain value from the base-unit form (command mksa) of a unit expression.
gen unitless(const gen& g, const eval_context* ctx) {
  gen m = function_ref_call(fn_mksa, g, ctx);
  if (gen_is_symbolic_of(m, fn_unit)) raise_bad_argument_value_msg("Incompatible units");
  return m;
}

gen unit_value(const gen& value, const gen& unit) { return gen_symbolic2(fn_unit, value, unit); }

// A numeric value of g different from g itself, when there is one.
bool numeric_value_differs(const gen& g, gen& value, const eval_context* ctx) {
  return gen_try_evalf(g, value, 1, ctx) && gen_not_equal(value, g);
}

// a's terms, b's terms or the plain operands, flattened into one `+` node.
gen flatten_sum(const gen& a, const gen& b) {
  const bool a_plus = is_plus_node(a);
  const bool b_plus = is_plus_node(b);
  if (a.type == _SYMB && b.type == _SYMB) {
    if (a_plus && b_plus) return plus_node(vecteur_concat(node_terms(a), node_terms(b)));
    if (a_plus) return gen_from_symbolic_node(symbolic_node_append_argument(a.symb(), b));
    if (b_plus) return gen_from_symbolic_node(symbolic_node_append_argument(b.symb(), a));
    return plus_node2(a, b);
  }
  if (a.type == _SYMB) {
    if (a_plus) {
      const gen& arg = a.symb().argument;
      // (... + (-1)) + 1: the -1 is dropped instead of adding a 1.
      if (gen_equal(b, gen_one) && arg.type == _VECT && arg.vect().size() > 1 &&
          gen_equal(arg.vect().back(), gen_minus_one)) {
        const vecteur& v = arg.vect();
        if (v.size() == 2) return v.front();
        return plus_node(vecteur(v.begin(), v.end() - 1), arg.subtype);
      }
      return gen_from_symbolic_node(symbolic_node_append_argument(a.symb(), b));
    }
    return plus_node2(a, b);
  }
  if (b.type == _SYMB) {
    if (b_plus) return gen_from_symbolic_node(symbolic_node_prepend_argument(a, fn_plus, b.symb().argument));
    return plus_node2(a, b);
  }
  if (a.type == _IDNT || b.type == _IDNT) return plus_node2(a, b);
  if (a.type == _MODULAR) return gen_add(a, gen_makemod(b, a.pair()[1]));
  if (b.type == _MODULAR) return gen_add(gen_makemod(a, b.pair()[1]), b);
  return plus_node2(a, b);
}

// a - b as a `+` node whose last terms are negations.
gen flatten_difference(const gen& a, const gen& b) {
  const bool a_plus = is_plus_node(a);
  const bool b_plus = is_plus_node(b);
  if (a.type == _SYMB && b.type == _SYMB) {
    if (a_plus && b_plus) return plus_node(vecteur_concat(node_terms(a), negated_terms(b)));
    if (a_plus) return gen_from_symbolic_node(symbolic_node_append_argument(a.symb(), gen_neg(b)));
    if (b_plus) {
      vecteur terms = negated_terms(b);
      terms.push_back(a);
      return plus_node(std::move(terms));
    }
    return plus_node2(a, gen_neg(b));
  }
  if (a.type == _SYMB) {
    if (a_plus) return gen_from_symbolic_node(symbolic_node_append_argument(a.symb(), gen_neg(b)));
    return plus_node2(a, gen_neg(b));
  }
  if (b.type == _SYMB) {
    if (b_plus) {
      vecteur terms = negated_terms(b);
      terms.push_back(a);
      return plus_node(std::move(terms));
    }
    return plus_node2(a, gen_neg(b));
  }
  if (a.type == _IDNT || b.type == _IDNT) return plus_node2(a, gen_neg(b));
  if (a.type == _MODULAR) return gen_sub(a, gen_makemod(b, a.pair()[1]));
  if (b.type == _MODULAR) return gen_sub(gen_makemod(a, b.pair()[1]), b);
  return plus_node2(a, gen_neg(b));
}

// The sum of two relations, of a relation and a value, or of a value and a
// relation; false when neither operand is a relation.
bool relation_sum(const gen& a, const gen& b, gen& result) {
  const int d = relation_kind(a);
  const int c = relation_kind(b);
  if (d == 0 && c == 0) return false;
  gen la, ra, lb, rb;
  if (d != 0) relation_sides(a, la, ra);
  if (c != 0) relation_sides(b, lb, rb);
  if (d != 0 && (c == d || (d == REL_EQUAL && c != 0))) {
    result = d == REL_UNEQUAL ? symbol_undef
                              : relation_node(b.symb().operation, gen_add(la, lb), gen_add(ra, rb));
    return true;
  }
  if (d != 0 && c == 0) {
    result = relation_node(a.symb().operation, gen_add(la, b), gen_add(ra, b));
    return true;
  }
  if ((d == REL_GREATER && c == REL_GREATER_EQUAL) || (d == REL_GREATER_EQUAL && c == REL_GREATER)) {
    result = relation_node(fn_greater, gen_add(la, lb), gen_add(ra, rb));
    return true;
  }
  if (d == 0) {
    result = relation_node(b.symb().operation, gen_add(lb, a), gen_add(rb, a));
    return true;
  }
  if (c == REL_EQUAL) {
    result = relation_node(a.symb().operation, gen_add(lb, la), gen_add(rb, ra));
    return true;
  }
  // Two inequalities that neither add side by side nor reduce to one of
  // the cases above ("<" with ">", "<" with "<=", "!=" with "<", ...):
  // exchanging the operands would come back here forever.
  raise_bad_argument_value_msg("Sum of relations of different kinds");
}

// The list a plus the non-list (or geometric list) b.
gen vecteur_plus_scalar(const gen& a, const gen& b, const eval_context* ctx) {
  const vecteur& v = a.vect();
  if (gen_is_zero(b)) return a;
  if (v.empty()) return b;
  if (a.subtype == VECT_VECTOR && v.size() == 2) {
    const gen& A = v[0];
    const gen& B = v[1];
    if (b.type == _VECT && b.vect().size() == 2) {
      const gen& C = b.vect()[0];
      const gen& D = b.vect()[1];
      // Chasles: AB + CD with A = D is the vector from C to D + B - A.
      if (b.subtype == VECT_VECTOR && gen_equal(A, D))
        return cmd_vector(gen_from_vecteur(vecteur_of2(C, gen_sub(gen_add(D, B), A)), VECT_SEQUENCE), ctx);
      return cmd_vector(gen_from_vecteur(vecteur_of2(A, gen_sub(gen_add(B, D), C)), VECT_SEQUENCE), ctx);
    }
    return cmd_point(gen_sub(gen_add(b, B), A), ctx);
  }
  if (b.type == _VECT && b.subtype == VECT_VECTOR && b.vect().size() == 2)
    return gen_add(a, vecteur_endpoints_difference(b.vect()));
  const short s = a.subtype;
  if (vect_subtype_is_geometric(s)) {
    vecteur out;
    out.reserve(v.size());
    for (const gen& e : v) out.push_back(gen_add(e, b));
    return gen_from_vecteur(std::move(out), s);
  }
  if (s == VECT_PNT) {
    vecteur out(v);
    out.front() = gen_add(out.front(), b);
    return gen_from_vecteur(std::move(out), VECT_PNT);
  }
  if (s != VECT_POLY1 && gen_is_matrix(a) && v.front().vect().size() == v.size()) {
    // A square matrix: b times the identity is added.
    vecteur rows(v);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      vecteur row = rows[i].vect();
      row[i] = gen_add(row[i], b);
      rows[i] = gen_from_vecteur(std::move(row), rows[i].subtype);
    }
    return gen_from_vecteur(std::move(rows), VECT_LIST);
  }
  // A list of coefficients, highest power first: b adds to the constant.
  vecteur out(v);
  out.back() = gen_add(out.back(), b);
  if (out.size() == 1 && gen_is_exactly_zero(out.front())) return gen_zero;
  return gen_from_vecteur(std::move(out), VECT_POLY1);
}

}  // namespace

gen gen_add_symbolic(const gen& a, const gen& b, const eval_context* ctx) {
  check_stack_depth();
  check_user_interruption();

  // Units.
  const bool a_unit = is_unit_value(a);
  const bool b_unit = is_unit_value(b);
  if (a_unit && b_unit) {
    const vecteur& ua = a.symb().argument.vect();
    const vecteur& ub = b.symb().argument.vect();
    if (gen_equal(ua[1], ub[1])) return unit_value(gen_add(ua[0], ub[0]), ua[1]);
    const gen ratio = unitless(gen_div(ub[1], ua[1]), ctx);
    return unit_value(gen_add(ua[0], gen_mul(ratio, ub[0])), ua[1]);
  }
  if (a_unit) return gen_add(unitless(a, ctx), b);
  if (b_unit) return gen_add(a, unitless(b, ctx));

  // An approximate number meets a value that has a numeric value.
  gen value;
  if (gen_is_approx(a) && numeric_value_differs(b, value, ctx)) return gen_add(a, value);
  if (gen_is_approx(b) && numeric_value_differs(a, value, ctx)) return gen_add(value, b);

  // Graphic objects.
  const bool a_graphic = gen_is_graphic_object(a);
  const bool b_graphic = gen_is_graphic_object(b);
  if (a_graphic && b_graphic) return gen_add(graphic_geometry(a), graphic_geometry(b));
  if (a_graphic) {
    if (b.type == _VECT) return translate_object(b, a, ctx);
    return symbolic_plot_makevecteur(a.symb().operation, gen_add(a.symb().argument, b), true, ctx);
  }
  if (b_graphic) {
    if (a.type == _VECT) return translate_object(a, b, ctx);
    return symbolic_plot_makevecteur(b.symb().operation, gen_add(b.symb().argument, a), true, ctx);
  }

  // Lists plus scalars.
  if (a.type == _VECT) return vecteur_plus_scalar(a, b, ctx);
  if (b.type == _VECT) return gen_add_symbolic(b, a, ctx);

  // undef and the infinities.
  if (gen_is_undef(a) || gen_is_undef(b)) return symbol_undef;
  const bool a_inf = gen_is_inf(a);
  const bool b_inf = gen_is_inf(b);
  if (a_inf && !b_inf) return a;
  if (a_inf && b_inf) return (gen_equal(a, b) && !gen_is_infinity_symbol(a)) ? a : symbol_undef;
  if (b_inf) return b;

  // x + (-x) and (-x) + x; -x of a sum is the sum of the negated terms.
  if (gen_is_symbolic_of(b, fn_minus) && gen_equal(b.symb().argument, a)) return zero_like(a);
  if (gen_is_symbolic_of(a, fn_minus) && gen_equal(a.symb().argument, b)) return zero_like(b);
  if (is_negated_sum(a, b)) return gen(0);

  if (gen_is_exactly_zero(a)) return b;
  if (gen_is_exactly_zero(b)) return a;

  if (a.type == _STRING) return gen_from_string(a.str() + gen_print(b, default_context));
  if (b.type == _STRING) return gen_from_string(gen_print(a, default_context) + b.str());

  // Fractions.
  if (a.type == _FRAC) {
    if (b.type == _SYMB || b.type == _IDNT) return gen_add_symbolic(_FRAC2_SYMB(a), b, ctx);
    return gen_from_fraction_reduced(fraction_add_gen(a.frac(), b));
  }
  if (b.type == _FRAC) {
    if (a.type == _SYMB || a.type == _IDNT) return gen_add_symbolic(a, _FRAC2_SYMB(b), ctx);
    return gen_from_fraction_reduced(gen_add_fraction(a, b.frac()));
  }

  // Algebraic extensions.
  if (a.type == _EXT) {
    if (gen_is_all_numeric(a) && b.type == _POLYNOME) return gen_from_polynome(polynome_add_scalar(b.poly(), a));
    return make_EXT(gen_add(a.pair()[0], b), a.pair()[1]);
  }
  if (b.type == _EXT) {
    if (gen_is_all_numeric(b) && a.type == _POLYNOME) return gen_from_polynome(polynome_add_scalar(a.poly(), b));
    return make_EXT(gen_add(a, b.pair()[0]), b.pair()[1]);
  }

  gen result;
  if (relation_sum(a, b, result)) return result;

  // Intervals.
  if (is_proper_interval(a)) {
    const vecteur& ia = a.symb().argument.vect();
    vecteur bounds;
    if (is_proper_interval(b)) {
      const vecteur& ib = b.symb().argument.vect();
      bounds = vecteur_of2(gen_add(ib[0], ia[0]), gen_add(ib[1], ia[1]));
    } else {
      bounds = vecteur_of2(gen_add(b, ia[0]), gen_add(b, ia[1]));
    }
    return gen_symbolic(a.symb().operation, gen_from_vecteur(std::move(bounds), VECT_SEQUENCE));
  }
  if (is_interval(b)) {
    // Two intervals without [low, high] arguments: exchanging them again
    // would not end, so they stay an unevaluated sum.
    if (is_interval(a)) return plus_node2(a, b);
    return gen_add(b, a);
  }

  return flatten_sum(a, b);
}

gen gen_sub_symbolic(const gen& a, const gen& b, const eval_context* ctx) {
  check_stack_depth();
  check_user_interruption();

  if (is_unit_value(a) || is_unit_value(b)) return gen_add(a, gen_neg(b));

  gen value;
  if (gen_is_approx(a) && numeric_value_differs(b, value, ctx)) return gen_sub(a, value);
  if (gen_is_approx(b) && numeric_value_differs(a, value, ctx)) return gen_sub(value, b);

  const bool a_graphic = gen_is_graphic_object(a);
  const bool b_graphic = gen_is_graphic_object(b);
  if (a_graphic && b_graphic) return gen_sub(graphic_geometry(a), graphic_geometry(b));
  if (a_graphic) return symbolic_plot_makevecteur(a.symb().operation, gen_sub(a.symb().argument, b), true, ctx);
  if (b_graphic) return gen_add_symbolic(gen_neg(b), a, ctx);

  if (a.type == _VECT) return gen_add_symbolic(a, gen_neg(b), ctx);
  if (b.type == _VECT) return gen_add_symbolic(gen_neg(b), a, ctx);

  if (gen_is_undef(a) || gen_is_undef(b)) return symbol_undef;
  if (gen_is_inf(a)) {
    if (!gen_is_inf(b)) return a;
    if ((gen_is_plus_infinity(a) && gen_is_minus_infinity(b)) || (gen_is_minus_infinity(a) && gen_is_plus_infinity(b))) return a;
    return symbol_undef;
  }

  // Fractions.
  if (a.type == _FRAC) {
    if (b.type == _SYMB || b.type == _IDNT) return gen_sub_symbolic(_FRAC2_SYMB(a), b, ctx);
    return gen_from_fraction_reduced(fraction_sub_gen(a.frac(), b));
  }
  if (b.type == _FRAC) {
    if (a.type == _SYMB || a.type == _IDNT) return gen_sub_symbolic(a, _FRAC2_SYMB(b), ctx);
    return gen_from_fraction_reduced(gen_sub_fraction(a, b.frac()));
  }

  // Algebraic extensions.
  if (a.type == _EXT) {
    if (gen_is_all_numeric(a) && b.type == _POLYNOME) return gen_from_polynome(scalar_sub_polynome(a, b.poly()));
    return make_EXT(gen_sub(a.pair()[0], b), a.pair()[1]);
  }
  if (b.type == _EXT) {
    if (gen_is_all_numeric(b) && a.type == _POLYNOME) return gen_from_polynome(polynome_sub_scalar(a.poly(), b));
    return make_EXT(gen_sub(a, b.pair()[0]), b.pair()[1]);
  }

  if (gen_equal(a, b)) return zero_like(a);
  if (gen_is_inf(b)) return gen_neg(b);
  if (gen_is_exactly_zero(b)) return a;
  if (gen_is_exactly_zero(a)) return gen_neg(b);

  // Relations: the negation exchanges the sides of inequalities, then the
  // sum adds side by side.
  if (relation_kind(a) != 0 || relation_kind(b) != 0) return gen_add(a, gen_neg(b));

  return flatten_difference(a, b);
}

}  // namespace zarn
