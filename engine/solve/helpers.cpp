// Solving helpers.
#include "solve/helpers.h"

#include "elementary/commands.h"
#include "arith/arith.h"
#include "arith/fraction_pair.h"
#include "poly/poly_factor.h"
#include "poly/polynome.h"
#include "solve/commands.h"
#include "values/numbers.h"

namespace zarn {

bool gen_has_approx(const gen& g) {
  switch (g.type) {
    case _DOUBLE_:
    case _LONGFLOAT:
      return true;
    case _COMPLEX:
      return g.pair()[0].type == _DOUBLE_ || g.pair()[1].type == _DOUBLE_;
    case _POLYNOME:
      return polynome_has_approx(g.poly());
    case _VECT:
      return vecteur_has_approx(g.vect());
    case _SYMB:
      // A node with several operands keeps them in one list argument, so this single call reaches
      // all of them through the list case.
      return gen_has_approx(g.symb().argument);
    case _FRAC:
      return gen_has_approx(g.frac().num) || gen_has_approx(g.frac().den);
    default:
      return false;
  }
}

bool vecteur_has_approx(const vecteur& v) {
  for (const gen& x : v)
    if (gen_has_approx(x)) return true;
  return false;
}

bool find_modulus(const gen& g, gen& modulus) {
  switch (g.type) {
    case _MODULAR:
      // The modulus is the second half of the pair. When nothing is found, the caller's modulus is
      // left as it was.
      modulus = g.pair()[1];
      return true;
    case _POLYNOME:
      for (const monomial& m : g.poly().coord)
        if (find_modulus(m.coeff, modulus)) return true;
      return false;
    case _VECT:
      for (const gen& x : g.vect())
        if (find_modulus(x, modulus)) return true;
      return false;
    case _SYMB:
      return find_modulus(g.symb().argument, modulus);
    default:
      return false;
  }
}

namespace {

bool is_equality_node(const gen& e) {
  // The test for an empty list matters because both callers take front() of the operands without
  // checking again.
  return (gen_is_symbolic_of(e, fn_equal) || gen_is_symbolic_of(e, fn_same)) && e.symb().argument.type == _VECT &&
         !e.symb().argument.vect().empty();
}

}  // namespace

gen equation_to_difference(const gen& e) {
  if (!is_equality_node(e)) return e;
  const vecteur& sides = e.symb().argument.vect();
  // A node with a single operand is read as having 0 on its right side, so sides[1] is not touched
  // when it does not exist.
  return gen_sub(sides.front(), sides.size() > 1 ? sides[1] : gen(0));
}

gen equations_to_differences(const gen& e) {
  if (is_equality_node(e)) {
    const vecteur& sides = e.symb().argument.vect();
    return gen_sub(sides.front(), sides.back());
  }
  if (e.type != _VECT) return e;
  return gen_from_vecteur(equations_to_differences_list(e.vect()), e.subtype);
}

vecteur equations_to_differences_list(const vecteur& v) {
  vecteur out;
  out.reserve(v.size());
  for (const gen& x : v) out.push_back(equations_to_differences(x));
  return out;
}

// With op the conjunction, (a and b) and c becomes its operand list [a and b, c]. The first
// element comes back as [a, b] and is appended element by element, then c is pushed, giving [a, b,
// c].
gen split_by_operator_to_list(const gen& e, const function_ref& op) {
  if (e.type == _SYMB && e.symb().operation == op) return split_by_operator_to_list(e.symb().argument, op);
  if (e.type != _VECT) return e;
  vecteur out;
  for (const gen& x : e.vect()) {
    // A result that is a list is merged into out. Otherwise x does not apply op, and it is split
    // by the conjunction and pushed as one element: with op the disjunction, [a and b, c] gives
    // [[a, b], c].
    const gen r = split_by_operator_to_list(x, op);
    if (r.type == _VECT)
      vecteur_append(out, r.vect());
    else
      out.push_back(split_by_operator_to_list(x, fn_and));
  }
  return gen_from_vecteur(std::move(out));
}

gen symb_linsolve(const gen& eqs, const gen& unknowns) { return gen_symbolic2(fn_linsolve, eqs, unknowns); }

bool power_parts(const gen& f, gen& base, gen& exponent) {
  // On failure base and exponent keep their earlier values, so they may be read only after a true
  // result.
  if (!gen_is_symbolic_of(f, fn_pow) || !is_pair(f.symb().argument)) return false;
  base = f.symb().argument.vect()[0];
  exponent = f.symb().argument.vect()[1];
  return true;
}

double nan_double() {
  // The volatile read makes the division happen at run time instead of being folded into a
  // constant.
  volatile double zero = 0.0;
  return zero / zero;
}

}  // namespace zarn
