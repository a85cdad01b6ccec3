// pade: the truncated series of f and the modulus are brought to dense
// polynomials in x (coefficients polynomials in the other variables), and
// the extended Euclidean algorithm on (modulus, series) is stopped at the
// first remainder R of degree below p; its cofactor V satisfies
// R = U*modulus + V*series, so R/V is the approximant whenever V is
// invertible modulo the modulus.
#include "normal/pade_approximant.h"

#include <ostream>

#include "aliases/library_commands.h"
#include "arith/add.h"
#include "arith/fraction_pair.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "calculus/contains.h"
#include "calculus/limit.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "normal/degree_commands.h"
#include "normal/modpoly.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_convert.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

void collect_order_terms(const gen& e, vecteur& found) {
  check_stack_depth();
  if (e.type == _VECT) {
    for (const gen& element : e.vect()) collect_order_terms(element, found);
    return;
  }
  if (e.type != _SYMB) return;
  if (gen_is_symbolic_of(e, fn_order_size)) {
    vecteur_add_unique(e, found);
    return;
  }
  collect_order_terms(e.symb().argument, found);
}

// s with every remainder term order_size(...) replaced by 0 at once.
gen without_order_terms(const gen& s, const eval_context* ctx) {
  vecteur terms;
  collect_order_terms(s, terms);
  if (terms.empty()) return s;
  return subst_vecteur(s, terms, vecteur(terms.size(), gen(0)), false, ctx);
}

// The dense coefficients in the main variable of the numerator of e over
// l, and e's denominator; false when the numerator is a constant.
bool numerator_coefficients(const gen& e, const vecteur& l, vecteur& coefficients, gen& denominator,
                            int& dim, const eval_context* ctx) {
  const fraction f = sym2r_fraction(e, l, ctx);
  if (f.num.type != _POLYNOME) return false;
  coefficients = polynome_coeffs_in_var(f.num.poly(), 1);
  denominator = f.den;
  dim = f.num.poly().dim;
  return true;
}

}  // namespace

gen cmd_pade(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 4) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  const gen& f = v[0];
  const gen& x = v[1];
  const gen& N = v[2];
  const gen& p = v[3];
  if (x.type != _IDNT || p.type != _SMALLINT_) raise_bad_argument_value(ctx);
  // The modulus b and the number m of series terms kept (orders 0 .. m-1).
  gen b;
  long m;
  if (N.type == _SMALLINT_) {
    // x^0 = 1 would be a modulus of degree 0.
    if (N.val < 0) raise_invalid_dimension(ctx);
    m = static_cast<long>(N.val) + 1;
    b = gen_pow(x, gen(N.val + 1), ctx);
  } else {
    const gen d = cmd_degree(gen_from_vecteur(vecteur_of2(N, x), VECT_SEQUENCE), ctx);
    if (d.type != _SMALLINT_) raise_bad_argument_value(ctx);
    if (d.val < 1) raise_invalid_dimension(ctx);
    m = d.val;
    b = N;
  }
  // A numerator of degree below p < 1 would be 0.
  if (p.val < 1 || p.val > m) raise_invalid_dimension(ctx);
  const gen series =
      cmd_series(gen_from_vecteur(vecteur{f, x, gen(0), gen(static_cast<int>(m - 1))}, VECT_SEQUENCE), ctx);
  const gen s = without_order_terms(series, ctx);
  vecteur l = vecteur_of1(x);
  lvar_collect(s, l);
  lvar_collect(b, l);
  // The other variables are parameters: a series that holds x in another
  // form (sqrt(x), x*ln(x) for x^x) is no power series in x, and neither
  // is a modulus that does.
  for (std::size_t i = 1; i < l.size(); ++i)
    if (gen_contains(l[i], x)) raise_bad_argument_value(ctx);
  vecteur S, B;
  gen s_den, b_den;
  int dim = 0, b_dim = 0;
  if (!numerator_coefficients(s, l, S, s_den, dim, ctx) || !numerator_coefficients(b, l, B, b_den, b_dim, ctx))
    raise_bad_argument_value(ctx);
  // The series command may give terms beyond the order asked for
  // (series(x*exp(x), x, 0, 5) ends with x^6/120): the truncation is to
  // degree m - 1. A denominator in x (a pole at 0) shifts the degrees: the
  // numerator is then kept whole.
  const bool denominator_in_x =
      s_den.type == _POLYNOME && polynome_coeffs_in_var(s_den.poly(), 1).size() > 1;
  if (!denominator_in_x && static_cast<long>(S.size()) > m) {
    S.erase(S.begin(), S.begin() + (static_cast<long>(S.size()) - m));
    S = modpoly_trim_mod(S, nullptr);
    // A constant truncation is refused as a constant f is.
    if (S.size() < 2) raise_bad_argument_value(ctx);
  }
  const long db = static_cast<long>(B.size()) - 1;
  if (db < 1 || p.val > db || static_cast<long>(S.size()) > db) raise_invalid_dimension(ctx);
  modpoly R, V;
  const bool coprime = modpoly_pade_euclid(B, S, p.val, R, V, nullptr, false);
  // R = U*B + V*S holds exactly, so R/V agrees with S modulo B exactly when
  // V is invertible modulo B (for B = x^(N+1): V(0) != 0). Coprime R and V
  // imply it. A common factor of R and V divides U*B, and U and V are
  // coprime, so it divides B: V is then not invertible and no quotient with
  // a numerator of degree below p agrees with S (atan(x) to x^5 with p = 3,
  // or x^2 with p = 1, where R = 0). The gcd with B says so directly.
  if (!coprime && modpoly_gcd(V, B, nullptr).size() >= 2) {
    eval_context_log_stream(ctx) << "Solution may be wrong since a and b are not prime together: "
                                 << gen_print(gen_from_vecteur(R), ctx) << "," << gen_print(gen_from_vecteur(V), ctx)
                                 << '\n';
    return gen_symbolic(fn_pade, args);
  }
  const gen numerator = gen_from_polynome(polynome_from_coeffs_in_var(R, 1, dim));
  const gen denominator = gen_mul(s_den, gen_from_polynome(polynome_from_coeffs_in_var(V, 1, dim)));
  return r2sym_fraction(fraction_normal(fraction(numerator, denominator)), l, ctx);
}

}  // namespace zarn
