// Integer roots of a polynomial in its first variable.
#include "integration/integer_roots.h"

#include "arith/arith.h"
#include "normal/modfactor.h"
#include "normal/modpoly.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_eval.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "values/construct.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// c with every variable set to 0 (c a coefficient of the dense list: a
// number or a polynome of the other variables).
gen value_at_origin(const gen& c) {
  if (c.type != _POLYNOME) return c;
  const polynome& q = c.poly();
  return polynome_peval(q, vecteur(static_cast<std::size_t>(q.dim), gen(0)), gen(0));
}

bool all_integers(const modpoly& a) {
  for (const gen& c : a)
    if (c.type != _SMALLINT_ && c.type != _BIGINT) return false;
  return true;
}

// The root of the linear factor f, kept when it is an immediate integer
// that cancels the whole coefficient list C.
void keep_linear_root(const polynome& f, const modpoly& C, vecteur& roots) {
  const vecteur c = polynome_coeffs_in_var(f, 1);
  if (c.size() != 2) return;
  const gen r = gen_neg(gen_div(c[1], c[0]));
  if (r.type != _SMALLINT_) return;
  if (!gen_is_zero(modpoly_horner(C, r))) return;
  for (const gen& known : roots)
    if (gen_equal(known, r)) return;
  roots.push_back(r);
}

}  // namespace

vecteur polynome_integer_roots(const polynome& p) {
  vecteur roots;
  if (p.dim < 1 || p.coord.empty() || polynome_first_degree(p) < 1) return roots;
  const polynome q = polynome_div(p, polynome_lgcd(p));
  const modpoly C = polynome_coeffs_in_var(q, 1);
  modpoly a;
  for (const gen& c : C) {
    const gen v = value_at_origin(c);
    if (a.empty() && gen_is_zero(v)) continue;  // the leading coefficient may vanish at 0
    a.push_back(v);
  }
  if (a.size() < 2) return roots;
  polynome A = polynome_from_coeffs_in_var(a, 1, 1);
  const polynome g = polynome_gcd(A, polynome_derivative_first_var(A));
  if (polynome_first_degree(g) > 0) A = polynome_div(A, g);
  if (all_integers(polynome_coeffs_in_var(A, 1))) {
    modular_environment env;
    polynome cofactor(1);
    polynome_vector factors;
    int prime_index = 1;
    linearfind_factors(A, &env, cofactor, factors, prime_index);
    for (const polynome& f : factors) keep_linear_root(f, C, roots);
    return roots;
  }
  // Coefficients that are not all integers (Gaussian integers, parameters
  // left by an unusual dependency): the general factorisation, each root
  // still checked against the whole coefficient list.
  polynome content(1);
  std::vector<polynome_mult> factors;
  polynome_factor(A, content, factors, false, false, false, gen(1));
  for (const polynome_mult& f : factors)
    if (polynome_first_degree(f.fact) == 1) keep_linear_root(f.fact, C, roots);
  return roots;
}

}  // namespace zarn
