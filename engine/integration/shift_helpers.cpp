// Marked inverses, reciprocals of exponentials and polynomial shifts.
#include "integration/shift_helpers.h"

#include "arith/arith.h"
#include "elementary/commands.h"
#include "poly/poly_convert.h"
#include "prog/commands.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/numbers.h"

namespace zarn {

// Builds reciprocals in chosen forms and shifts polynomials by a constant. An exponential is
// inverted by negating its argument, while marked inverses are wrapped in fn_nop. The shift test
// derives its candidate from two coefficients and confirms it with a full Taylor shift.
gen integration_reciprocal(const gen& x, const eval_context* ctx) {
  if (gen_is_symbolic_of(x, fn_exp)) return function_ref_call(fn_exp, gen_neg(x.symb().argument), ctx);
  return symb_inv(x);
}

gen marked_inverse(const gen& x) { return gen_symbolic(fn_nop, gen_symbolic(fn_inv, x)); }

gen marked_power(const gen& args) {
  if (is_pair(args)) {
    const gen& b = args.vect()[0];
    const gen& n = args.vect()[1];
    // (x, -3) becomes the marked inverse of x^3; exponentials and other exponents stay plain
    // powers.
    if (n.type == _SMALLINT_ && n.val < 0 && !gen_is_symbolic_of(b, fn_exp))
      return marked_inverse(gen_symbolic(fn_pow, gen_from_vecteur(vecteur{b, gen(-n.val)})));
  }
  return gen_symbolic(fn_pow, args);
}

polynome polynome_shift_first_var(const polynome& p, const gen& a) {
  const vecteur shifted = modpoly_taylor_shift(polynome_coeffs_in_var(p, 0), a, nullptr);
  return polynome_from_coeffs_in_var(shifted, 0, p.dim);
}

bool modpoly_is_integer_shift(const modpoly& p, const modpoly& q, int& d) {
  if (p.size() != q.size() || p.empty() || gen_not_equal(p[0], q[0])) return false;
  // A constant is unchanged by every shift, so no d could be determined.
  if (p.size() <= 1) raise_bad_argument_value(nullptr);
  // p(x) = q(x + d): the next coefficients give p1 = q1 + k d p0.
  const gen s = gen_div(gen_sub(p[1], q[1]), p[0]);
  if (s.type != _SMALLINT_) return false;
  const int k = static_cast<int>(p.size()) - 1;
  // With p = x^2 + 6*x + 9 and q = x^2, s = 6 and k = 2 give d = 3; an s not divisible by k rules
  // out an integer shift.
  if (s.val % k != 0) return false;
  d = s.val / k;
  // Two coefficients only suggest d, so the rest must be compared; d is already written even if
  // this fails.
  const modpoly shifted = modpoly_taylor_shift(q, gen(d), nullptr);
  if (shifted.size() != p.size()) return false;
  for (std::size_t i = 0; i < p.size(); ++i)
    if (gen_not_equal(shifted[i], p[i])) return false;
  return true;
}

void make_denominator_real(gen& num, gen& den, const eval_context* ctx) {
  // A real den is left alone. Otherwise both parts are multiplied by its conjugate: 1/(1+2i)
  // becomes (1-2i)/5.
  if (gen_is_zero(function_ref_call(fn_im, den, ctx))) return;
  const gen c = function_ref_call(fn_conj, den, ctx);
  num = gen_mul(num, c);
  den = gen_mul(den, c);
}

}  // namespace zarn
