// Exact values at the multiples of pi/12.
#include "elementary/pi_twelfths.h"

#include "arith/arith.h"
#include "arith/fraction_pair.h"
#include "calculus/contains.h"
#include "elementary/argument_kinds.h"
#include "elementary/commands.h"
#include "integration/linearity.h"
#include "normal/normal.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

std::array<const gen*, 25> cos_pi_twelfths_table;
std::array<const gen*, 13> tan_pi_twelfths_table;

namespace {

bool is_exact_integer_value(const gen& g) { return (g.type == _SMALLINT_ && g.subtype == 0) || g.type == _BIGINT; }

bool is_exact_rational_value(const gen& g) {
  if (is_exact_integer_value(g)) return true;
  return g.type == _FRAC && is_exact_integer_value(g.frac().num) && is_exact_integer_value(g.frac().den);
}

// g = q * pi^k with q rational (with gaussian, a complex number with
// rational parts is a coefficient too) and k 0 or 1, for the forms listed
// at rational_multiple_of_pi.
bool rational_pi_monomial(const gen& g, gen& q, int& k, bool gaussian) {
  if (is_exact_rational_value(g) ||
      (gaussian && g.type == _COMPLEX && is_exact_rational_value(g.pair()[0]) && is_exact_rational_value(g.pair()[1]))) {
    q = g;
    k = 0;
    return true;
  }
  if (g.type == _IDNT) {
    if (g.ref != symbol_pi.ref) return false;
    q = gen(1);
    k = 1;
    return true;
  }
  if (g.type != _SYMB) return false;
  const symbolic_node& s = g.symb();
  if (s.operation == fn_minus && s.argument.type != _VECT) {
    if (!rational_pi_monomial(s.argument, q, k, gaussian)) return false;
    q = gen_neg(q);
    return true;
  }
  if (s.operation == fn_inv && s.argument.type != _VECT) {
    gen r;
    int kr = 0;
    if (!rational_pi_monomial(s.argument, r, kr, gaussian) || kr != 0 || gen_is_exactly_zero(r)) return false;
    q = gen_inv(r, nullptr);
    k = 0;
    return true;
  }
  if (s.operation == fn_times) {
    q = gen(1);
    k = 0;
    for (const gen& factor : gen_to_vecteur(s.argument)) {
      gen r;
      int kr = 0;
      if (!rational_pi_monomial(factor, r, kr, gaussian)) return false;
      q = gen_mul(q, r);
      k += kr;
      if (k > 1) return false;
    }
    return true;
  }
  if (s.operation == fn_plus) {
    // Every summand that is not zero must carry the same power of pi.
    q = gen(0);
    k = -1;
    for (const gen& term : gen_to_vecteur(s.argument)) {
      gen r;
      int kr = 0;
      if (!rational_pi_monomial(term, r, kr, gaussian)) return false;
      if (gen_is_exactly_zero(r)) continue;
      if (k >= 0 && kr != k) return false;
      k = kr;
      q = gen_add(q, r);
    }
    if (k < 0) k = 0;
    return true;
  }
  return false;
}

}  // namespace

void build_pi_twelfths_tables() {
  const gen* u = &symbol_undef;
  cos_pi_twelfths_table = {&gen_minus_one,
                           u,
                           &const_minus_sqrt3_over_2,
                           &const_minus_sqrt2_over_2,
                           &const_minus_half,
                           u,
                           &gen_zero,
                           u,
                           &const_half,
                           &const_sqrt2_over_2,
                           &const_sqrt3_over_2,
                           u,
                           &gen_one,
                           u,
                           &const_sqrt3_over_2,
                           &const_sqrt2_over_2,
                           &const_half,
                           u,
                           &gen_zero,
                           u,
                           &const_minus_half,
                           &const_minus_sqrt2_over_2,
                           &const_minus_sqrt3_over_2,
                           u,
                           &gen_minus_one};
  tan_pi_twelfths_table = {&gen_zero,
                           &const_two_minus_sqrt3,
                           &const_sqrt3_over_3,
                           &gen_one,
                           &const_sqrt3,
                           &const_two_plus_sqrt3,
                           &symbol_infinity,
                           &const_minus_two_minus_sqrt3,
                           &const_minus_sqrt3,
                           &gen_minus_one,
                           &const_minus_sqrt3_over_3,
                           &const_sqrt3_minus_two,
                           &gen_zero};
}

const gen& cos_pi_twelfths_value(int m) {
  int r = m % 24;  // -23 ... 23
  if (r > 12) r -= 24;
  if (r < -12) r += 24;
  return *cos_pi_twelfths_table[static_cast<std::size_t>(r + 12)];
}

bool pi_twelfths_index(const gen& k, int& index) {
  if (!gen_is_integer(k)) return false;
  const gen r = gen_smod(k, gen(24));
  if (r.type != _SMALLINT_) return false;
  index = r.val + 12;
  return true;
}

bool angle_pi_twelfths_index(const gen& angle, int& index, bool radian, const eval_context* ctx) {
  if (!radian) return pi_twelfths_index(gen_div(angle, gen(15)), index);
  if (!gen_contains(angle, symbol_pi)) return false;
  // A rational multiple of pi needs no normal form: its coefficient is read
  // off the expression.
  gen q;
  if (rational_multiple_of_pi(angle, q)) return pi_twelfths_index(gen_mul(q, gen(12)), index);
  // d pi + e with e free of pi and not zero: 12 d + 12 e/pi is no integer.
  gen d, e;
  if (!pi_linear_split(angle, d, e, ctx) || !gen_is_exactly_zero(e)) return false;
  return pi_twelfths_index(number_or_normal(gen_mul(d, gen(12)), ctx), index);
}

bool pi_linear_split(const gen& a, gen& d, gen& e, const eval_context* ctx) {
  if (!gen_contains(a, symbol_pi)) return false;
  // q pi needs no derivative and no normal form: d = q and e = 0, as the
  // general split gives.
  gen q;
  int k = 0;
  if (rational_pi_monomial(a, q, k, true) && k == 1) {
    if (gen_is_exactly_zero(q)) return false;
    d = q;
    e = gen(0);
    return true;
  }
  if (!gen_is_linear_in(a, symbol_pi, d, e, ctx)) return false;
  // The derivative is not simplified (pi - pi gives 1 - 1). A zero
  // coefficient (pi only where the derivative vanishes, as in floor(pi x))
  // leaves e = a: the rules would call themselves again on the same
  // argument without end.
  d = number_or_normal(d, ctx);
  return !gen_is_exactly_zero(d);
}

int small_fraction_parts(const gen& x, int& num, int& den) {
  if (x.type == _SMALLINT_) {
    num = x.val;
    den = 1;
    return 1;
  }
  if (x.type != _FRAC) return 0;
  gen n, d;
  gen_split_num_den(x, n, d);
  if (n.type != _SMALLINT_ || d.type != _SMALLINT_) return 0;
  num = n.val;
  den = d.val;
  return 1;
}

bool rational_multiple_of_pi(const gen& g, gen& q) {
  gen r;
  int k = 0;
  if (!rational_pi_monomial(g, r, k, false)) return false;
  if (k == 0 && !gen_is_exactly_zero(r)) return false;
  q = k == 0 ? gen(0) : r;
  return true;
}

gen pi_times_rational(const gen& q) {
  if (gen_is_exactly_zero(q)) return gen(0);
  if (gen_fast_sign(q, nullptr) < 0) return gen_neg(pi_times_rational(gen_neg(q)));
  gen num, den;
  gen_split_num_den(q, num, den);
  const gen numerator = gen_is_one(num) ? symbol_pi : gen_mul(num, symbol_pi);
  return gen_is_one(den) ? numerator : gen_div(numerator, den);
}

}  // namespace zarn
