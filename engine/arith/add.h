// Sums and differences of values.
//
// gen_add / gen_sub and the operators + and - take the default context; the
// _ctx forms pass the caller's context on to the dispatcher. Two immediate
// integers are added inline in 64 bits; every other pair goes through the
// type-pair dispatcher (arith/dispatch.h), then the general rules of its
// default branch, and ends in the symbolic sum or difference, which can
// combine any two values (an unevaluated `+` node at worst). A difference is
// never a node of its own: it is a `+` node whose last term is a negation.
//
// Operands are never modified, except the left operand of the in-place
// forms, which reuse its payload only when nobody else holds it.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct polynome;
struct fraction;
class real_object;

gen gen_add(const gen& a, const gen& b);
gen gen_sub(const gen& a, const gen& b);
gen gen_add_ctx(const gen& a, const gen& b, const eval_context* ctx);
gen gen_sub_ctx(const gen& a, const gen& b, const eval_context* ctx);

// The dispatchers, for a key (arith/dispatch.h) other than 0.
gen gen_add_dispatch(const gen& a, const gen& b, int key, const eval_context* ctx);
gen gen_sub_dispatch(const gen& a, const gen& b, int key, const eval_context* ctx);

// a becomes a + b (a - b); returns a copy of the new a. An unshared big
// integer or dense coefficient list is updated in its own storage.
gen gen_add_inplace(gen& a, const gen& b, const eval_context* ctx);
gen gen_sub_inplace(gen& a, const gen& b, const eval_context* ctx);
gen gen_add_inplace_default_ctx(gen& a, const gen& b);
gen gen_sub_inplace_default_ctx(gen& a, const gen& b);

gen operator+(const gen& a, const gen& b);
gen operator-(const gen& a, const gen& b);
gen& operator+=(gen& a, const gen& b);
gen& operator-=(gen& a, const gen& b);

// The rules for pairs the dispatch does not handle: units, approximate
// numbers meeting exact ones, graphic objects, lists plus scalars, undef
// and infinities, cancellation, strings, fractions, extensions, relations,
// intervals, then the building and flattening of `+` nodes.
gen gen_add_symbolic(const gen& a, const gen& b, const eval_context* ctx);
gen gen_sub_symbolic(const gen& a, const gen& b, const eval_context* ctx);

// Polynomials. addpoly/subpoly take two _POLYNOME values (else "addpoly" /
// "subpoly" Error: Bad Argument Type) and do not collapse their result.
gen addpoly(const gen& a, const gen& b);
gen subpoly(const gen& a, const gen& b);
// p + c, p - c, c - p: only the constant monomial (kept last) changes.
polynome polynome_add_scalar(const polynome& p, const gen& c);
polynome polynome_sub_scalar(const polynome& p, const gen& c);
polynome scalar_sub_polynome(const gen& c, const polynome& p);

// A long float plus or minus any value: numbers are converted at r's
// precision and give a long float; a long float operand gives the virtual
// operation; anything else the symbolic sum or difference.
gen real_object_add_gen(const real_object& r, const gen& x);
gen real_object_sub_gen(const real_object& r, const gen& x);

// f + g as a fraction record (unsimplified when a denominator is one).
fraction fraction_add(const fraction& f, const fraction& g);

// The difference of two _MODULAR values given by their (value, modulus)
// parts; different moduli raise "Mod are different Error: Bad Argument Value".
gen modular_sub(const gen* a, const gen* b);

// last - first of a non-empty list; a non-list difference d is returned as
// the plain list [re(d), im(d)].
// The _VECT subtypes of geometric objects: group, line, 9, vector,
// polyhedron and point.
inline bool vect_subtype_is_geometric(short s) {
  return s == VECT_GROUP || s == VECT_LINE || s == 9 || s == VECT_VECTOR || s == VECT_POLYEDRE || s == VECT_POINT;
}

gen vecteur_endpoints_difference(const vecteur& v);
// [x0, x1 + x0, ..., xk + x(k-1), 1]; the empty list gives [1]. On a row
// of Pascal's triangle it gives the next row.
vecteur vecteur_adjacent_sums(const vecteur& v);
// [C(|n|,0), ..., C(|n|,|n|)].
vecteur binomial_row(int n);

}  // namespace zarn
