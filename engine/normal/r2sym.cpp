// Rational form to expression: the r2sym conversions.
//
// A polynomial becomes the sum of its terms in its own order, each the
// product of its coefficient and the powers of the list's variables; a
// negative leading coefficient is taken out as a negation, so that a sum
// starts with a positive term, and a denominator with a negative leading
// coefficient gives its sign to the numerator.
#include <algorithm>
#include <utility>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "normal/ext_expression.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "poly/poly_arith.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The leading coefficient of p is known to be negative.
bool polynome_lcoeff_is_negative(const polynome& p) {
  return !p.coord.empty() && rational_form_leading_sign(p.coord.front().coeff) < 0;
}

// The sum node of the terms (one term alone), reversed under the
// increasing-power setting.
gen sum_of_terms(vecteur terms, const eval_context* ctx) {
  if (terms.size() == 1) return terms.front();
  if (eval_context_increasing_power(ctx)) std::reverse(terms.begin(), terms.end());
  return gen_symbolic(fn_plus, gen_from_vecteur(std::move(terms)));
}

// The quotient of two converted parts. A negative integer numerator keeps
// its sign in front of the quotient (-1/(x-1)); value division would move
// it into a sum denominator (1/(-x+1)).
gen quotient_of_parts(const gen& num, const gen& den) {
  if (gen_is_plain_integer(num) && gen_fast_sign(num, nullptr) < 0 && den.type == _SYMB)
    return gen_neg(gen_div(gen_neg(num), den));
  return gen_div(num, den);
}

}  // namespace

gen product_of_factors(vecteur factors, bool negate) {
  gen p;
  if (factors.empty())
    p = gen(1);
  else if (factors.size() == 1)
    p = std::move(factors.front());
  else
    p = gen_symbolic(fn_times, gen_from_vecteur(std::move(factors)));
  return negate ? gen_neg(p) : p;
}

gen r2sym(const gen& c, const index_m& i, const vecteur& l) {
  if (gen_is_undef(c)) return c;
  if (l.size() != i.size()) raise_bad_argument_value_msg("sym2poly/r2sym(const gen & e,const index_m & i,const vecteur & l)");
  vecteur factors;
  factors.reserve(i.size() + 1);
  bool negate = false;
  if (c.type == _MODULAR || (!gen_is_one(c) && !gen_is_minus_one(c)))
    factors.push_back(c);
  else if (gen_is_minus_one(c))
    negate = true;
  for (std::size_t j = 0; j < i.size(); ++j)
    if (i[j] != 0) factors.push_back(gen_pow_int(l[j], i[j]));
  if (factors.empty()) return c;
  return product_of_factors(std::move(factors), negate);
}

gen r2sym_polynome_terms(const polynome& p, const vecteur& l, const eval_context* ctx) {
  vecteur terms;
  terms.reserve(p.coord.size());
  for (const monomial& m : p.coord) terms.push_back(r2sym(m.coeff, m.index, l));
  return sum_of_terms(std::move(terms), ctx);
}

gen r2sym_polynome(const polynome& p, const vecteur& l, const eval_context* ctx) {
  if (p.coord.empty()) return gen(0);
  if (p.dim == 0) return polynome_constant_coeff(p);
  if (polynome_lcoeff_is_negative(p)) return gen_neg(r2sym_polynome_terms(polynome_neg(p), l, ctx));
  return r2sym_polynome_terms(p, l, ctx);
}

gen r2sym_fraction(const fraction& f, const vecteur& l, const eval_context* ctx) {
  if (f.den.type == _POLYNOME && polynome_lcoeff_is_negative(f.den.poly()))
    return quotient_of_parts(r2sym_gen(gen_neg(f.num), l, ctx), r2sym_gen(gen_neg(f.den), l, ctx));
  return quotient_of_parts(r2sym_gen(f.num, l, ctx), r2sym_gen(f.den, l, ctx));
}

gen r2sym_rows(const gen& r, vecteur::const_iterator first, vecteur::const_iterator last, const eval_context* ctx) {
  check_stack_depth();
  switch (r.type) {
    case _POLYNOME: {
      const polynome& p = r.poly();
      // A polynome of no variable is a constant in a wrapper: past the
      // last row it is unwrapped too, else it reached the user in its
      // internal form (as a denominator of inv's entries over sqrt(3),
      // sqrt(5)).
      if (first == last && p.dim != 0) return r;
      if (p.coord.empty()) return gen(0);
      if (first == last) return r2sym_rows(p.coord.front().coeff, first, last, ctx);
      if (p.dim == 0) return r2sym_rows(p.coord.front().coeff, first + 1, last, ctx);
      if (rational_form_leading_sign(r) < 0)
        return gen_neg(r2sym_rows(gen_neg(r), first, last, ctx));
      const vecteur& row = first->vect();
      vecteur terms;
      terms.reserve(p.coord.size());
      for (const monomial& m : p.coord) terms.push_back(r2sym(r2sym_rows(m.coeff, first + 1, last, ctx), m.index, row));
      return sum_of_terms(std::move(terms), ctx);
    }
    case _VECT: {
      vecteur out;
      out.reserve(r.vect().size());
      for (const gen& element : r.vect()) out.push_back(r2sym_rows(element, first, last, ctx));
      return gen_from_vecteur(std::move(out));
    }
    case _FRAC: {
      const gen num = r2sym_rows(r.frac().num, first, last, ctx);
      const gen den = r2sym_rows(r.frac().den, first, last, ctx);
      return r.frac().num.type == _EXT ? ratnormal_extension_quotient(num, den) : gen_div(num, den);
    }
    case _EXT: return extension_to_expression_rows(r, first, last, ctx);
    case _MODULAR:
      return gen_from_modular_pair(r2sym_rows(r.pair()[0], first, last, ctx), r2sym_rows(r.pair()[1], first, last, ctx));
    default: return r;
  }
}

gen r2sym_gen(const gen& r, const vecteur& l, const eval_context* ctx) {
  check_stack_depth();
  if (r.type == _VECT) {
    vecteur out;
    out.reserve(r.vect().size());
    for (const gen& element : r.vect()) out.push_back(r2sym_gen(element, l, ctx));
    return gen_from_vecteur(std::move(out), r.subtype);
  }
  if (!l.empty() && l.front().type == _VECT) return r2sym_rows(r, l.begin(), l.end(), ctx);
  switch (r.type) {
    case _FRAC: return r2sym_fraction(r.frac(), l, ctx);
    case _MODULAR: return gen_from_modular_pair(r2sym_gen(r.pair()[0], l, ctx), r2sym_gen(r.pair()[1], l, ctx));
    case _EXT: return extension_to_expression_flat(r, l, ctx);
    case _POLYNOME: return r2sym_polynome(r.poly(), l, ctx);
    default: return r;
  }
}

gen r2e_gen(const gen& r, const vecteur& l, const eval_context* ctx) { return r2sym_gen(r, l, ctx); }

gen orthopoly_coeffs_to_gen(const gen& c, const gen& x, const eval_context* ctx) {
  if (c.type == _FRAC)
    return gen_from_fraction_reduced(
        fraction(orthopoly_coeffs_to_gen(c.frac().num, x, ctx), orthopoly_coeffs_to_gen(c.frac().den, x, ctx)));
  if (c.type == _VECT) return modpoly_to_expression(c.vect(), x);
  return c;
}

}  // namespace zarn
