// quorem, quo and rem: the dense division of coefficient lists, on lists
// directly, on polynomial values through their coefficients in the first
// variable, and on expressions through their rational forms over a main
// variable.
#include "elementary/division_commands.h"

#include "arith/divide.h"
#include "arith/mul.h"
#include "elementary/modular_commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "poly/polynome.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// A polynomial part of positive degree in the main variable.
bool depends_on_main_variable(const gen& g) {
  return g.type == _POLYNOME && g.poly().dim > 0 && polynome_first_degree(g.poly()) > 0;
}

gen quotient_remainder_pair(const gen& q, const gen& r) { return gen_from_vecteur(vecteur_of2(q, r)); }

}  // namespace

gen quorem_dense(const gen& a, const gen& b) {
  const modular_environment plain;
  modpoly q, r;
  // Lists with leading zeros are taken without them: a divisor of zeros
  // only is then empty and refused like the empty list.
  DivRem(modpoly_trim_mod(a.vect(), nullptr), modpoly_trim_mod(b.vect(), nullptr), &plain, q, r, true);
  return quotient_remainder_pair(gen_from_vecteur(std::move(q), VECT_POLY1), gen_from_vecteur(std::move(r), VECT_POLY1));
}

gen cmd_quorem(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  const gen& a = v.front();
  if (a.type == _VECT && v.back().type == _VECT) return quorem_dense(a, v.back());
  const gen& b = v[1];
  if (a.type == _POLYNOME && b.type == _POLYNOME) {
    const int dim = a.poly().dim;
    if (b.poly().dim != dim) raise_invalid_dimension(ctx);
    modpoly q, r;
    DivRem(polynome_coeffs_in_var(a.poly(), 1), polynome_coeffs_in_var(b.poly(), 1), nullptr, q, r, true);
    return quotient_remainder_pair(gen_from_polynome(polynome_from_coeffs_in_var(q, 1, dim)),
                                   gen_from_polynome(polynome_from_coeffs_in_var(r, 1, dim)));
  }
  // Expressions: over the main variable, then the other variables of the
  // arguments.
  eval_context* c = const_cast<eval_context*>(ctx);
  vecteur l = vecteur_of1(v.size() == 3 ? strip_modulus_remultiply(v[2]) : default_variable);
  lvar_collect(args, l);
  gen an, ad, bn, bd;
  gen_split_num_den(sym2r_gen(a, l, c), an, ad);
  gen_split_num_den(sym2r_gen(b, l, c), bn, bd);
  if (depends_on_main_variable(ad) || depends_on_main_variable(bd)) raise_bad_argument_value(ctx);
  const gen u = r2e_gen(ad, l, c);
  const gen b_denominator = r2e_gen(bd, l, c);
  if (an.type == _POLYNOME && bn.type == _POLYNOME) {
    modpoly qc, rc;
    DivRem(polynome_coeffs_in_var(an.poly(), 1), polynome_coeffs_in_var(bn.poly(), 1), nullptr, qc, rc, true);
    const vecteur rest(l.begin() + 1, l.end());
    auto expression = [&](modpoly coefficients) {
      for (gen& x : coefficients) x = r2e_gen(x, rest, c);
      return modpoly_to_expression(coefficients, l.front());
    };
    return quotient_remainder_pair(gen_div(gen_mul(expression(qc), b_denominator), u), gen_div(expression(rc), u));
  }
  gen w = gen_div(an, bn), remainder(0);
  if (an.type != _POLYNOME && depends_on_main_variable(bn)) {
    w = gen(0);
    remainder = an;
  }
  return quotient_remainder_pair(gen_div(r2e_gen(gen_mul(w, bd), l, c), u), gen_div(r2e_gen(remainder, l, c), u));
}

gen cmd_quo(const gen& args, const eval_context* ctx) { return cmd_quorem(args, ctx).vect()[0]; }

gen cmd_rem(const gen& args, const eval_context* ctx) { return cmd_quorem(args, ctx).vect()[1]; }

}  // namespace zarn
