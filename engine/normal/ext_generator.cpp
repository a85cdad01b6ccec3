// An algebraic number given with complex coefficients over a real field
// (sqrt(-3) reads as i*sqrt(3): an extension value whose value list holds
// Gaussian numbers) as the root of its own minimal polynomial, so that a
// factorisation over it works in the field the number generates and not in
// the larger field of i and the radicals it is written with.
#include "normal/alg_ext.h"

#include <cmath>

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/evalf.h"
#include "arith/parts.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/cyclotomic.h"
#include "poly/poly_convert.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "poly/poly_resultant.h"
#include "poly/polynome.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/small_records.h"

namespace zarn {

namespace {

// The constants of the rational form over one empty row unwrapped.
gen unwrap_constant(gen g) {
  while (g.type == _POLYNOME && polynome_is_constant(g.poly())) {
    const gen c = g.poly().coord.front().coeff;
    g = c;
  }
  return g;
}

bool has_imaginary_entry(const vecteur& v) {
  for (const gen& c : v)
    if (!gen_is_zero(gen_im(c, nullptr))) return true;
  return false;
}

// b = n/d with n an extension value: the value list of b (d folded in) and
// the minimal polynomial; false when b is not of that shape.
bool extension_parts(const gen& b, vecteur& value, vecteur& pmin) {
  gen n = b, d(1);
  if (b.type == _FRAC) {
    n = b.frac().num;
    d = b.frac().den;
  }
  if (n.type != _EXT || n.pair()[0].type != _VECT || n.pair()[1].type != _VECT) return false;
  if (d.type == _EXT || d.type == _POLYNOME || d.type == _VECT) return false;
  // 1/d = conj(d)/(d*conj(d)) with a rational d*conj(d).
  const gen scale = gen_div(gen_conj_default(d), gen_mul(d, gen_conj_default(d)));
  value = n.pair()[0].vect();
  for (gen& c : value) c = gen_mul(c, scale);
  pmin = n.pair()[1].vect();
  return true;
}

// A polynome in (theta, X) from a dense list in theta with rational
// entries, times X^k.
void add_dense_in_theta(polynome& out, const vecteur& v, int k, const gen& factor) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (gen_is_exactly_zero(v[i])) continue;
    index_t e{static_cast<int>(v.size() - 1 - i), k};
    out.coord.emplace_back(gen_mul(factor, v[i]), index_m(e));
  }
}

// d = square^2 * free with free a square-free integer (square rational);
// false when d is not a rational number.
bool rational_square_split(const gen& d, gen& square, gen& free) {
  gen num = d, den(1);
  if (d.type == _FRAC) {
    num = d.frac().num;
    den = d.frac().den;
  } else if (!gen_is_integer(d)) {
    return false;
  }
  // d = num/den = num*den/den^2.
  gen n = gen_mul(num, den);
  const bool negative = gen_is_strictly_positive(gen_neg(n), nullptr);
  if (negative) n = gen_neg(n);
  gen s(1), f(1);
  for (const gen_with_multiplicity& q : integer_trial_division_factors(n)) {
    const int e = q.multiplicity;
    s = gen_mul(s, gen_pow_int(q.value, e / 2));
    if (e % 2 != 0) f = gen_mul(f, q.value);
  }
  square = gen_div(s, den);
  free = negative ? gen_neg(f) : f;
  return true;
}

// The node rootof([value, pmin]), never replaced by a closed form: the
// closed form would read back as the complex number again.
gen rootof_node(const vecteur& value, const vecteur& pmin) {
  return gen_symbolic(fn_rootof, gen_from_vecteur(vecteur_of2(gen_from_vecteur(value), gen_from_vecteur(pmin))));
}

}  // namespace

gen complex_algebraic_as_rootof(const gen& r, const eval_context* ctx) {
  // A number: the rows of its variable list hold only the radicals' own
  // (empty) variables.
  vecteur rows;
  algvar_collect(r, rows);
  for (const gen& row : rows)
    if (row.type != _VECT || !row.vect().empty()) return r;
  gen num, den;
  gen_split_num_den(sym2r_gen(r, vecteur{gen_from_vecteur(vecteur{})}, ctx), num, den);
  num = unwrap_constant(num);
  den = unwrap_constant(den);
  if (num.type == _POLYNOME || den.type == _POLYNOME) return r;
  vecteur value, pmin;
  if (!extension_parts(gen_div(num, den), value, pmin)) return r;
  if (!has_imaginary_entry(value) || has_imaginary_entry(pmin)) return r;
  // b = u(theta) + i*v(theta): b and u - i*v are the roots of
  // (X - u)^2 + v^2, whose resultant with the minimal polynomial of theta
  // is a multiple of the minimal polynomial of b over the rationals.
  vecteur u, v;
  for (const gen& c : value) {
    u.push_back(gen_re(c, ctx));
    v.push_back(gen_im(c, ctx));
  }
  u = modpoly_trim_mod(u, nullptr);
  v = modpoly_trim_mod(v, nullptr);
  polynome P(2);
  add_dense_in_theta(P, pmin, 0, gen(1));
  polynome_sort(P);
  // (X - u)^2 + v^2 = X^2 - 2uX + u^2 + v^2, the products reduced modulo
  // the minimal polynomial.
  const vecteur uu = modpoly_operator_rem(modpoly_operator_add(modpoly_operator_mul(u, u), modpoly_operator_mul(v, v)),
                                          pmin);
  polynome Q(2);
  add_dense_in_theta(Q, vecteur{gen(1)}, 2, gen(1));
  add_dense_in_theta(Q, u, 1, gen(-2));
  add_dense_in_theta(Q, uu, 0, gen(1));
  polynome_sort(Q);
  const polynome N = polynome_drop_first_var(polynome_resultant(P, Q));
  polynome content(1);
  std::vector<polynome_mult> factors;
  if (N.coord.empty() || !polynome_factor(N, content, factors, false, false, false, gen(1))) return r;
  const gen z = gen_evalf(r, 1, ctx);
  // The factor that vanishes at b.
  vecteur M;
  double smallest = HUGE_VAL;
  for (const polynome_mult& f : factors) {
    const vecteur c = polynome_univariate_to_vecteur(f.fact);
    const gen at = gen_evalf_double(gen_abs(modpoly_horner(gen_evalf(gen_from_vecteur(c), 1, ctx).vect(), z), ctx),
                                    1, ctx);
    if (at.type == _DOUBLE_ && at.dbl < smallest) {
      smallest = at.dbl;
      M = c;
    }
  }
  if (M.size() < 3) return r;
  if (M.size() == 3) {
    // A quadratic field is Q(sqrt(d)), d the square-free part of the
    // discriminant: with p = M[1]/M[0], b = (-p +- s*sqrt(d))/2 where s^2*d
    // is the discriminant; the sign is that of the root nearest to b.
    const gen p = gen_div(M[1], M[0]);
    const gen disc = gen_sub(gen_mul(p, p), gen_div(gen_mul(gen(4), M[2]), M[0]));
    gen square(1), free(1);
    if (!rational_square_split(disc, square, free)) return r;
    const vecteur depressed{gen(1), gen(0), gen_neg(free)};
    const gen half_s = gen_div(square, gen(2));
    const gen sqrt_d = largest_root(depressed, ctx);
    const gen plus = gen_evalf(gen_add(gen_neg(gen_div(p, gen(2))), gen_mul(half_s, sqrt_d)), 1, ctx);
    const gen minus = gen_evalf(gen_sub(gen_neg(gen_div(p, gen(2))), gen_mul(half_s, sqrt_d)), 1, ctx);
    const gen scale = nearest_candidate(vecteur_of2(plus, minus), z, ctx) == 1 ? gen_neg(half_s) : half_s;
    return rootof_node(vecteur_of2(scale, gen_neg(gen_div(p, gen(2)))), depressed);
  }
  // rootof stands for the distinguished root gamma of M: b must be gamma.
  const vecteur roots = small_degree_roots(M, ctx);
  if (roots.size() + 1 != M.size()) return r;
  const gen gamma = select_largest_root(roots, ctx);
  const int at_b = nearest_candidate(roots, z, ctx);
  if (at_b >= 0 && gen_equal(roots[static_cast<std::size_t>(at_b)], gamma))
    return rootof_node(vecteur_of2(gen(1), gen(0)), M);
  return r;
}

}  // namespace zarn
