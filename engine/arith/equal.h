// Equality of values (not the numeric comparison, not the total order).
//
// A value test, not an identity test: separately built values are equal when
// they denote the same thing, with the context's epsilon as the tolerance
// for two doubles. Nothing is evaluated or simplified: x + 1 and 1 + x are
// different nodes. Modular values compare by residue class: m mod n equals
// the integer k when k is congruent to m modulo n, and two modular values
// are equal when their moduli are equal and their values congruent.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

bool gen_equal_ctx(const gen& a, const gen& b, const eval_context* ctx);
// gen_equal_ctx with the default context.
bool gen_equal(const gen& a, const gen& b);
bool gen_not_equal(const gen& a, const gen& b);
// Equality of two vecteurs carrying the same nonzero subtype: element by
// element, then lines (subtype 6) as point sets and sets (subtype 2)
// regardless of order.
bool vecteur_equal_by_subtype(const vecteur& a, const vecteur& b, int subtype, const eval_context* ctx);
// g is a one of its kind (1, 1.0, [1], a fraction n/n, 1 modulo m, ...);
// a long float never is.
bool gen_is_one(const gen& g);

bool operator==(const gen& a, const gen& b);
bool operator!=(const gen& a, const gen& b);

}  // namespace zarn
