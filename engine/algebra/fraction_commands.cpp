// Integer and fraction commands.
#include "algebra/fraction_commands.h"

#include <gmp.h>

#include <utility>

#include "algebra/factor_lists.h"
#include "algebra/integer_factors.h"
#include "algebra/polynomial_degree.h"
#include "arith/arith.h"
#include "elementary/chinese_commands.h"
#include "elementary/command_table.h"
#include "elementary/division_commands.h"
#include "normal/factor.h"
#include "normal/normal.h"
#include "prog/command_table.h"
#include "session/interrupt.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

gen fraction_pair(const gen& a, const gen& b) { return gen_from_vecteur(vecteur_of2(a, b)); }

// A big integer that fits is made immediate; other values are unchanged.
gen fraction_narrowed(const gen& g) { return g.type == _BIGINT ? gen_from_mpz_narrowed(gen_mpz(g)) : g; }

// The elements of a list argument of at least `least` (at most `most`)
// elements; anything else raises "Bad Argument Value".
const vecteur& fraction_arguments(const gen& args, std::size_t least, std::size_t most, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < least || args.vect().size() > most) raise_bad_argument_value(ctx);
  return args.vect();
}

// The squared length and the dot product of integer vectors of the plane.
void plane_dot(mpz_t out, const mpz_t a0, const mpz_t a1, const mpz_t b0, const mpz_t b1) {
  mpz_mul(out, a0, b0);
  mpz_addmul(out, a1, b1);
}

gen divisors_of_expression(const gen& e, const eval_context* ctx) {
  // The factorisation over the rationals leaves an integer whole (a unit
  // of the polynomials): its divisors are those of the integer.
  if (gen_is_plain_integer(e)) return integer_divisors(e);
  return gen_from_vecteur(
      divisors_from_factors(product_factors_list(factor_wrt_variables(e, default_variable, false, ctx))));
}

gen factors_of_expression(const gen& e, const eval_context* ctx) {
  return gen_from_vecteur(factors_list(e, default_variable, ctx));
}

}  // namespace

gen numerator_denominator(const gen& e) {
  const vecteur variables = lvar_list(e);
  gen numerator, denominator;
  gen_split_num_den(sym2r_gen(e, variables, nullptr), numerator, denominator);
  return fraction_pair(r2e_gen(numerator, variables, nullptr), r2e_gen(denominator, variables, nullptr));
}

gen cmd_fxnd(const gen& e) { return e.type == _VECT ? apply_elementwise(e, cmd_fxnd) : numerator_denominator(e); }

gen propfrac_rational(const gen& numerator, const gen& denominator) {
  const gen rest = gen_irem(numerator, denominator);
  const gen quotient = fraction_narrowed(gen_iquo(gen_sub(numerator, rest), denominator));
  const gen g = gen_gcd(rest, denominator);
  const gen proper = gen_symbolic(fn_divide, fraction_pair(gen_iquo(rest, g), gen_iquo(denominator, g)));
  return gen_symbolic(fn_plus, fraction_pair(quotient, proper));
}

gen cmd_propfrac(const gen& arg, const eval_context* ctx) {
  gen e = arg;
  vecteur variables;
  if (is_pair(arg)) {
    e = arg.vect()[0];
    variables.push_back(arg.vect()[1]);
    lvar_collect(e, variables);
  } else {
    variables = lvar_list(e);
  }
  gen numerator, denominator;
  gen_split_num_den(sym2r_gen(e, variables, ctx), numerator, denominator);
  if (variables.empty()) {
    // A float or a complex number has no integer part to take out.
    if (!gen_is_plain_integer(numerator) || !gen_is_plain_integer(denominator)) return e;
    return propfrac_rational(numerator, denominator);
  }
  const gen n = r2e_gen(numerator, variables, ctx), d = r2e_gen(denominator, variables, ctx);
  const gen qr = cmd_quorem(gen_from_vecteur({n, d, variables[0]}), ctx);
  return gen_add(qr.vect()[0], gen_div(qr.vect()[1], d));
}

gen cmd_simp2(const gen& args, const eval_context* ctx) {
  const vecteur& v = fraction_arguments(args, 2, 2, ctx);
  if (v[0].type == _VECT || v[1].type == _VECT) raise_bad_argument_value(ctx);
  const gen g = gen_gcd(v[0], v[1]);
  // gcd(0, 0) = 0 divides nothing: the pair is only normalised.
  if (gen_is_exactly_zero(g))
    return fraction_pair(cmd_non_recursive_normal(v[0], ctx), cmd_non_recursive_normal(v[1], ctx));
  return fraction_pair(cmd_non_recursive_normal(gen_div(v[0], g), ctx),
                       cmd_non_recursive_normal(gen_div(v[1], g), ctx));
}

gen polynomial_abcuv(const gen& a, const gen& b, const gen& c, const gen& x, const eval_context* ctx) {
  const gen uvd = cmd_egcd(gen_from_vecteur({a, b, x}), ctx);
  const gen qr = cmd_quorem(gen_from_vecteur({c, uvd.vect()[2], x}), ctx);
  if (!gen_is_exactly_zero(qr.vect()[1])) raise_bad_argument_value_msg("No solution in ring");
  gen u = gen_mul(uvd.vect()[0], qr.vect()[0]);
  gen v = gen_mul(uvd.vect()[1], qr.vect()[0]);
  if (polynomial_degree_in(c, x, ctx) < polynomial_degree_in(a, x, ctx) + polynomial_degree_in(b, x, ctx)) {
    u = cmd_rem(gen_from_vecteur({u, b, x}), ctx);
    v = cmd_rem(gen_from_vecteur({v, a, x}), ctx);
  }
  return fraction_pair(u, v);
}

gen cmd_abcuv(const gen& args, const eval_context* ctx) {
  const vecteur& v = fraction_arguments(args, 3, args.type == _VECT ? args.vect().size() : 0, ctx);
  // The variable is a name: a list or a string in its place made the gcd
  // of the polynomials in it grow without end.
  if (v.size() > 3 && (v[3].type == _VECT || v[3].type == _STRING)) raise_bad_argument_value(ctx);
  return polynomial_abcuv(v[0], v[1], v[2], v.size() > 3 ? v[3] : default_variable, ctx);
}

gen integer_abcuv(const gen& a, const gen& b, const gen& c) {
  const gen g = gen_gcd(a, b);
  if (gen_is_exactly_zero(g)) {
    // a = b = 0: only c = 0 is reached, by anything.
    if (!gen_is_exactly_zero(c)) raise_bad_argument_value(nullptr);
    return fraction_pair(gen(0), gen(0));
  }
  if (!gen_is_exactly_zero(gen_irem(c, g))) raise_bad_argument_value(nullptr);
  const gen c1 = gen_iquo(c, g);
  gen u, v, d;
  gen_iegcd(gen_iquo(a, g), gen_iquo(b, g), u, v, d);
  return fraction_pair(fraction_narrowed(gen_mul(u, c1)), fraction_narrowed(gen_mul(v, c1)));
}

gen cmd_iabcuv(const gen& args) {
  const vecteur& v = fraction_arguments(args, 3, 3, nullptr);
  for (const gen& e : v)
    if (!gen_is_plain_integer(e)) raise_bad_argument_value(nullptr);
  return integer_abcuv(v[0], v[1], v[2]);
}

gen sum_of_two_squares(const gen& p) {
  if (!gen_is_plain_integer(p)) raise_bad_argument_value(nullptr);
  mpz_holder n(p);
  // 1 = 1 mod 4 has no square root of -1 to find (every power is 1 = p - 1
  // + 1): the search would never end. The remainder is signed like p.
  if (mpz_cmp_ui(n.z, 1) <= 0 || mpz_fdiv_ui(n.z, 4) != 1) raise_bad_argument_value(nullptr);
  mpz_holder e, y, minus_one, a;
  mpz_sub_ui(e.z, n.z, 1);
  mpz_sub_ui(minus_one.z, n.z, 1);
  mpz_fdiv_q_2exp(e.z, e.z, 2);
  // The first a with a^((p-1)/4) neither 1 nor p - 1: for a prime p, a
  // square root of -1.
  for (mpz_set_ui(a.z, 2);; mpz_add_ui(a.z, a.z, 1)) {
    check_user_interruption();
    mpz_powm(y.z, a.z, e.z, n.z);
    if (mpz_cmp_ui(y.z, 1) != 0 && mpz_cmp(y.z, minus_one.z) != 0) break;
    if (mpz_cmp(a.z, minus_one.z) >= 0) raise_bad_argument_value(nullptr);
  }
  // Gauss reduction of the basis U = (0, p), V = (1, y): k is the integer
  // nearest to -(U.V)/|U|^2, floor(1/2 - (U.V)/|U|^2) =
  // floor((|U|^2 - 2 U.V) / (2 |U|^2)).
  mpz_holder u0, u1, v0, v1, uu, vv, uv, k, t;
  mpz_set_ui(u0.z, 0);
  mpz_set(u1.z, n.z);
  mpz_set_ui(v0.z, 1);
  mpz_set(v1.z, y.z);
  do {
    plane_dot(uu.z, u0.z, u1.z, u0.z, u1.z);
    plane_dot(vv.z, v0.z, v1.z, v0.z, v1.z);
    if (mpz_cmp(uu.z, vv.z) >= 0) {
      mpz_swap(u0.z, v0.z);
      mpz_swap(u1.z, v1.z);
      mpz_swap(uu.z, vv.z);
    }
    plane_dot(uv.z, u0.z, u1.z, v0.z, v1.z);
    mpz_mul_2exp(t.z, uv.z, 1);
    mpz_sub(t.z, uu.z, t.z);
    mpz_mul_2exp(uu.z, uu.z, 1);
    mpz_fdiv_q(k.z, t.z, uu.z);
    mpz_addmul(v0.z, k.z, u0.z);
    mpz_addmul(v1.z, k.z, u1.z);
  } while (mpz_sgn(k.z) != 0);
  mpz_abs(u0.z, u0.z);
  mpz_abs(u1.z, u1.z);
  plane_dot(t.z, u0.z, u1.z, u0.z, u1.z);
  if (mpz_cmp(t.z, n.z) != 0) raise_bad_argument_value(nullptr);
  return fraction_pair(gen_from_mpz_narrowed(u0.z), gen_from_mpz_narrowed(u1.z));
}

gen cmd_pa2b2(const gen& p) { return sum_of_two_squares(p); }

gen cmd_factors(const gen& e, const eval_context* ctx) { return apply_elementwise_ctx(e, factors_of_expression, ctx); }

gen cmd_divis(const gen& e, const eval_context* ctx) { return apply_elementwise_ctx(e, divisors_of_expression, ctx); }

}  // namespace zarn
