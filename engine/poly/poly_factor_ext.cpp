// Factorisation over the Gaussian rationals by the norm method (Trager):
// the polynomial is written with i as an extra first variable, its norm
// (the resultant with y^2 + 1 after a shift x -> x - k*y that makes the
// norm square-free) is factored over the rationals, and each factor of the
// norm, shifted back, gives a factor by a gcd with the input. The quadratic
// split over a square root needs extension values.
#include "poly/poly_factor.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/evalf.h"
#include "arith/compare.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/pow.h"
#include "normal/modpoly.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_group.h"
#include "poly/poly_modular.h"
#include "poly/poly_mul.h"
#include "poly/poly_resultant.h"
#include "poly/poly_sqff.h"
#include "poly/polynome.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// p(x1 + a, x2, ...) for a number a, through the coefficient list in x1.
polynome polynome_shift_first_var(const polynome& p, const gen& a) {
  const vecteur shifted = modpoly_taylor_shift(polynome_coeffs_in_var(p, 1), a, nullptr);
  return polynome_from_coeffs_in_var(shifted, 1, p.dim);
}

}  // namespace

bool polynome_factor_algext(const polynome&, const gen&, gen&, polynome&, std::vector<polynome_mult>&, bool) {
  not_yet_available("factorisation over algebraic extensions");
}

void polynome_split_quadratic_sqrt(const polynome& p, polynome_vector& out, bool with_sqrt, bool complex) {
  if (with_sqrt && p.dim <= 1 && polynome_first_degree(p) == 2) {
    polynome a, b, c, disc;
    polynome_quadratic_split(p, a, b, c, disc);
    // D = 4AC - B^2, the discriminant with its sign changed.
    const gen D = gen_neg(gen_from_polynome(disc));
    gen g;
    if (!complex && gen_try_evalf(D, g, 1, nullptr) && gen_is_greater_equal(g, gen(0), nullptr)) {
      out.push_back(p);
      return;
    }
    // The two linear factors have coefficients in Q(sqrt(B^2 - 4AC)).
    not_yet_available("algebraic extensions");
  }
  out.push_back(p);
}

bool polynome_factor_norm(const polynome& F, const polynome& G, int& k, std::vector<polynome_mult>& N,
                          bool complex) {
  for (k = 0;; ++k) {
    check_user_interruption();
    polynome Fk = F;
    if (k > 0) {
      // F(x1, x2 - k*x1, ...): the coefficient list in x2 shifted by the
      // polynome -k*x1 of the other variables.
      index_t e(static_cast<std::size_t>(F.dim - 1), 0);
      e[0] = 1;
      polynome shift(F.dim - 1);
      shift.coord.emplace_back(gen(-k), index_m(e));
      const vecteur shifted = modpoly_taylor_shift(polynome_coeffs_in_var(F, 2), gen_from_polynome(shift), nullptr);
      Fk = polynome_from_coeffs_in_var(shifted, 2, F.dim);
    }
    const polynome R = polynome_drop_first_var(polynome_resultant(Fk, G));
    const polynome g = polynome_gcd(R, polynome_derivative_first_var(R));
    if (polynome_first_degree(g) > 0) continue;
    polynome S(F.dim);
    return polynome_factor(R, S, N, true, false, complex, gen(1));
  }
}

bool polynome_factor_complex(const polynome& p, gen& coef, std::vector<polynome_mult>& factors, bool with_sqrt) {
  coef = polynome_lcoeff(p);
  if (polynome_has_approx(p)) not_yet_available("factorisation with approximate coefficients");
  for (const polynome_mult& s : polynome_squarefree_factors(p)) {
    const int k = s.mult;
    const int d = polynome_first_degree(s.fact);
    if (d == 0) continue;
    if (d == 1) {
      factors.push_back(s);
      coef = gen_div(coef, gen_pow_int(polynome_lcoeff(s.fact), k));
      continue;
    }
    const polynome E = polynome_add(polynome_prepend_var(polynome_re(s.fact), 0),
                                    polynome_prepend_var(polynome_im(s.fact), 1));
    polynome G(E.dim);
    index_t y2(static_cast<std::size_t>(E.dim), 0), y0(static_cast<std::size_t>(E.dim), 0);
    y2[0] = 2;
    G.coord.emplace_back(gen(1), index_m(y2));
    G.coord.emplace_back(gen(1), index_m(y0));
    int shift = 0;
    std::vector<polynome_mult> N;
    if (!polynome_factor_norm(E, G, shift, N, false)) return false;
    for (const polynome_mult& h : N) {
      const polynome back = shift ? polynome_shift_first_var(h.fact, gen_from_complex_int(0, shift)) : h.fact;
      const polynome g = polynome_gcd(back, p);
      if (polynome_first_degree(g) == 0) continue;
      coef = gen_div(coef, gen_pow_int(polynome_lcoeff(g), k));
      polynome_vector R;
      polynome_split_quadratic_sqrt(g, R, with_sqrt, true);
      for (const polynome& r : R) factors.emplace_back(r, k);
    }
  }
  return true;
}

}  // namespace zarn
