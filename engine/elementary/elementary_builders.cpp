/*
 * Builds the unevaluated nodes of the language's operators and commands, and moves indexes between
 * their 1-based text form and the 0-based form held in a value. Builders that take one packed
 * argument hand it over untouched, while pair builders leave the packing of the two operands to
 * gen_symbolic2. On the index path symb_at_index sends each component through index_minus_one,
 * whose trailing term -1 is the mark that index_plus_one later looks for, so those two functions
 * must be changed together. Arithmetic is done only on numeric indexes, in the last fallback of
 * index_plus_one and in the negations of ceil_as_floor_form.
 */
#include "elementary/elementary_builders.h"

#include "arith/add.h"
#include "arith/neg.h"
#include "calculus/expand.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "session/context.h"
#include "values/vecteur.h"

namespace zarn {

gen symb_of(const gen& f, const gen& args) {
  // The subtype test matters: a plain list [x] is itself one argument and stays a list, and an
  // empty sequence stays as the argument of a call without operands.
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE && args.vect().size() == 1)
    return gen_symbolic2(fn_of, f, args.vect().front());
  return gen_symbolic2(fn_of, f, args);
}

namespace {

// Selects the indexes that index_minus_one computes at once; every other type gets the symbolic
// term -1 instead.
bool is_number(const gen& g) {
  return g.type == _SMALLINT_ || g.type == _BIGINT || g.type == _DOUBLE_ || g.type == _LONGFLOAT || g.type == _FRAC;
}

// The terms of a sum node whose argument is a list; +infinity (a sum node
// over the identifier infinity) is not a sum of terms.
bool is_sum_of_terms(const gen& g) { return gen_is_symbolic_of(g, fn_plus) && g.symb().argument.type == _VECT; }

}  // namespace

// Arithmetic on the index itself (k+1-1 simplified to k) did not always
// undo: unit arithmetic converts units (1_kdr - 1 became 1000*_dr - 1), a
// list less 1 is a polynomial, a string less 1 a longer string.
gen index_minus_one(const gen& index) {
  if (!index_is_shifted(index)) return index;
  // 3 is held as 2, not as the sum 3-1; index_plus_one comes back to 3 through its final gen_add.
  if (is_number(index)) return gen_sub(index, gen(1));
  // A sum of two terms or more gets one more term; anything else (a sum of
  // one term too) becomes the first of two.
  if (is_sum_of_terms(index) && index.symb().argument.vect().size() >= 2) {
    // Works on a copy, since index is const. k+1 has the terms [k, 1] and becomes [k, 1, -1],
    // under the same list subtype so that the way back restores the sum as it was.
    vecteur terms = index.symb().argument.vect();
    terms.push_back(gen(-1));
    return gen_symbolic(fn_plus, gen_from_vecteur(std::move(terms), index.symb().argument.subtype));
  }
  // Wrapping a one-term sum whole, as +[+[k], -1], lets index_plus_one return +[k]; appending to
  // it would give +[k, -1], which reads back as plain k.
  return gen_symbolic(fn_plus, gen_from_vecteur(vecteur{index, gen(-1)}));
}

gen index_plus_one(const gen& index) {
  if (!index_is_shifted(index)) return index;
  if (is_sum_of_terms(index)) {
    const vecteur& terms = index.symb().argument.vect();
    const gen& last = terms.back();
    // Only a plain small integer -1 counts as the mark, not a floating -1.0 or one with a subtype.
    // The size test keeps a sum whose single term is -1 from losing it and becoming empty.
    if (terms.size() >= 2 && last.type == _SMALLINT_ && last.subtype == 0 && last.val == -1) {
      // With two terms the first is returned bare, undoing the wrapping: k-1 gives k. Longer sums
      // stay sums, so k+1-1 gives k+1.
      if (terms.size() == 2) return terms.front();
      return gen_symbolic(fn_plus, gen_from_vecteur(vecteur(terms.begin(), terms.end() - 1), index.symb().argument.subtype));
    }
  }
  // A unit value, or an index holding one, is shown as it is, plus 1: the
  // sum would compute with its unit (1_(f(x)) became the product f(x) of
  // unit names; 1_x>y became (_x+1)>(y+1), the name _x reading back as the
  // unit 1_x).
  if (contains_operator(index, fn_unit)) return symb_plus(index, gen(1));
  return gen_add(index, gen(1));
}

gen symb_at_index(const gen& f, const gen& index, const eval_context* ctx) {
  if (eval_context_syntax_mode(ctx) == 0) return gen_symbolic2(fn_at, f, index);
  // An index that is not a list is one component and is shifted as a whole.
  if (index.type != _VECT) return gen_symbolic2(fn_at, f, index_minus_one(index));
  vecteur shifted;
  shifted.reserve(index.vect().size());
  // f[2, k] is held as f[1, k-1]. Each component is shifted on its own, so a string key among them
  // is kept while its neighbours change.
  for (const gen& component : index.vect()) shifted.push_back(index_minus_one(component));
  return gen_symbolic2(fn_at, f, gen_from_vecteur(std::move(shifted), index.subtype));
}

gen symb_at(const gen& arg) { return gen_symbolic(fn_at, arg); }

// The flag changes only the operator; the operands keep the order value, then target.
gen symb_sto(const gen& value, const gen& target, bool array) {
  return gen_symbolic2(array ? fn_array_sto : fn_sto, value, target);
}

gen symb_plus(const gen& a, const gen& b) {
  // Only the left operand decides on flattening: when a is not a sum, a sum b stays nested as one
  // term, so a+(b+c) is +[a, +[b, c]].
  if (!is_sum_of_terms(a)) return gen_symbolic2(fn_plus, a, b);
  vecteur terms = a.symb().argument.vect();
  if (is_sum_of_terms(b)) {
    const vecteur& more = b.symb().argument.vect();
    // Joins one level of terms in order: (a+b)+(c+d) becomes +[a, b, c, d].
    terms.insert(terms.end(), more.begin(), more.end());
  } else {
    terms.push_back(b);
  }
  // The joined sum gets the plain list subtype, whatever subtype the terms of a had.
  return gen_symbolic(fn_plus, gen_from_vecteur(std::move(terms), VECT_LIST));
}

gen symb_quote(const gen& x) { return gen_symbolic(fn_quote, x); }

gen symb_less(const gen& a, const gen& b) { return gen_symbolic2(fn_less, a, b); }
gen symb_less_equal(const gen& a, const gen& b) { return gen_symbolic2(fn_less_equal, a, b); }
gen symb_greater(const gen& a, const gen& b) { return gen_symbolic2(fn_greater, a, b); }
gen symb_greater_equal(const gen& a, const gen& b) { return gen_symbolic2(fn_greater_equal, a, b); }

gen symb_eval(const gen& x) { return gen_symbolic(fn_eval, x); }
gen symb_evalf(const gen& x) { return gen_symbolic(fn_evalf, x); }
gen symb_ceil(const gen& x) { return gen_symbolic(fn_ceil, x); }
gen symb_floor(const gen& x) { return gen_symbolic(fn_floor, x); }
gen symb_of_list(const gen& x) { return gen_symbolic(fn_of, x); }
gen symb_not_equal_list(const gen& x) { return gen_symbolic(fn_unequal, x); }
gen symb_greater_equal_list(const gen& x) { return gen_symbolic(fn_greater_equal, x); }
gen symb_greater_list(const gen& x) { return gen_symbolic(fn_greater, x); }
gen symb_less_equal_list(const gen& x) { return gen_symbolic(fn_less_equal, x); }
gen symb_less_list(const gen& x) { return gen_symbolic(fn_less, x); }
gen symb_powmod(const gen& x) { return gen_symbolic(fn_powmod, x); }
gen symb_sto_list(const gen& x) { return gen_symbolic(fn_sto, x); }
gen symb_cyclotomic(const gen& x) { return gen_symbolic(fn_cyclotomic, x); }
gen symb_order_size(const gen& x) { return gen_symbolic(fn_order_size, x); }
gen symb_cosh(const gen& x) { return gen_symbolic(fn_cosh, x); }
gen symb_sinh(const gen& x) { return gen_symbolic(fn_sinh, x); }
gen symb_acos(const gen& x) { return gen_symbolic(fn_acos, x); }
gen symb_asin(const gen& x) { return gen_symbolic(fn_asin, x); }
gen symb_tan(const gen& x) { return gen_symbolic(fn_tan, x); }
gen symb_sin(const gen& x) { return gen_symbolic(fn_sin, x); }
gen symb_cos(const gen& x) { return gen_symbolic(fn_cos, x); }
gen symb_exp(const gen& x) { return gen_symbolic(fn_exp, x); }
gen symb_atan(const gen& x) { return gen_symbolic(fn_atan, x); }
gen symb_ln(const gen& x) { return gen_symbolic(fn_ln, x); }
gen symb_equal_equal_gen(const gen& x) { return gen_symbolic(fn_same, x); }
// For 5/2, floor(-5/2) is -3 and its negative 3, the ceiling.
gen ceil_as_floor_form(const gen& x) { return gen_neg(symb_floor(gen_neg(x))); }

// Operand order is kept, which matters for quotients and remainders, and nothing is computed even
// when both operands are numbers.
gen symb_chinrem(const gen& a, const gen& b) { return gen_symbolic2(fn_chinrem, a, b); }
gen symb_ichinrem(const gen& a, const gen& b) { return gen_symbolic2(fn_ichinrem, a, b); }
gen symb_legendre_symbol(const gen& a, const gen& b) { return gen_symbolic2(fn_legendre_symbol, a, b); }
gen symb_jacobi_symbol(const gen& a, const gen& b) { return gen_symbolic2(fn_jacobi_symbol, a, b); }
gen symb_rem(const gen& a, const gen& b) { return gen_symbolic2(fn_rem, a, b); }
gen symb_quo(const gen& a, const gen& b) { return gen_symbolic2(fn_quo, a, b); }
gen symb_quorem(const gen& a, const gen& b) { return gen_symbolic2(fn_quorem, a, b); }
gen symb_iquorem(const gen& a, const gen& b) { return gen_symbolic2(fn_iquorem, a, b); }
gen symb_iquo(const gen& a, const gen& b) { return gen_symbolic2(fn_iquo, a, b); }
gen symb_irem(const gen& a, const gen& b) { return gen_symbolic2(fn_irem, a, b); }
gen symb_rdiv(const gen& a, const gen& b) { return gen_symbolic2(fn_rdiv, a, b); }
gen symb_smod(const gen& a, const gen& b) { return gen_symbolic2(fn_smod, a, b); }
gen symb_equal_equal(const gen& a, const gen& b) { return gen_symbolic2(fn_same, a, b); }
gen symb_iegcd(const gen& a, const gen& b) { return gen_symbolic2(fn_iegcd, a, b); }
gen symb_egcd(const gen& a, const gen& b) { return gen_symbolic2(fn_egcd, a, b); }
gen symb_lcm(const gen& a, const gen& b) { return gen_symbolic2(fn_lcm, a, b); }
gen symb_gcd(const gen& a, const gen& b) { return gen_symbolic2(fn_gcd, a, b); }
gen symb_max(const gen& a, const gen& b) { return gen_symbolic2(fn_max, a, b); }
gen symb_min(const gen& a, const gen& b) { return gen_symbolic2(fn_min, a, b); }
gen symb_not_equal(const gen& a, const gen& b) { return gen_symbolic2(fn_unequal, a, b); }
gen symb_multiply(const gen& a, const gen& b) { return gen_symbolic2(fn_times, a, b); }

gen symb_powmod3(const gen& a, const gen& b, const gen& c) {
  return gen_symbolic(fn_powmod, gen_from_vecteur(vecteur{a, b, c}, VECT_LIST));
}

gen symb_equal(const gen& a, const gen& b) {
  // Unlike the pair builders above, this packs a sequence, so code that reads the sides must not
  // insist on a plain list.
  return gen_symbolic(fn_equal, gen_from_vecteur(vecteur{a, b}, VECT_SEQUENCE));
}

gen symb_multiply_list(const vecteur& factors) {
  // The empty product is 1, and a single factor comes back bare, so no product node with fewer
  // than two factors is built here.
  if (factors.empty()) return gen(1);
  if (factors.size() == 1) return factors.front();
  return gen_symbolic(fn_times, gen_from_vecteur(factors, VECT_SEQUENCE));
}

}  // namespace zarn
