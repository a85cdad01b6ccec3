// Square root and logarithms.
#include "elementary/sqrt_log_commands.h"

#include <gmp.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <string>

#include "numbers/integer_factors.h"
#include "arith/arith.h"
#include "elementary/elementary_builders.h"
#include "elementary/commands.h"
#include "elementary/equation_sides.h"
#include "elementary/logic_commands.h"
#include "elementary/parts_commands.h"
#include "values/bigint.h"
#include "arith/vector_ops.h"
#include "arith/fraction_pair.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

constexpr double double_pi = 3.141592653589793;
constexpr double double_ln10 = 2.302585092994046;

bool is_square_matrix(const gen& x) { return x.type == _VECT && vecteur_is_square_matrix(x.vect()); }

// i * (pi/2) and its negation, the logarithms of i and -i.
gen i_half_pi() { return gen_mul(imaginary_unit, const_half_pi); }

}  // namespace

void integer_square_split(const gen& n, gen& rest, gen& root, bool& positive) {
  positive = gen_is_positive_checked(n, nullptr);
  rest = gen(1);
  root = gen(1);
  // Every prime divides 0: it has no square split beyond 0 = 1^2 * 0.
  if (gen_is_exactly_zero(n)) {
    rest = gen(0);
    return;
  }
  gen m = positive ? n : gen_neg(n);
  // Trial division by the primes below 10000; the cofactor left over comes
  // last with multiplicity 1 and goes whole into rest, unless it is a
  // perfect square (the square of a large denominator, as the
  // discriminants of the quadratics that name algebraic numbers have).
  const vecteur factors = small_prime_factors(m, true);
  for (std::size_t i = 0; i + 1 < factors.size(); i += 2) {
    const gen& p = factors[i];
    const int e = factors[i + 1].val;
    if (e == 1 && gen_is_perfect_square(p)) {
      root = gen_mul(root, isqrt(p));
      continue;
    }
    if (e % 2 == 1) rest = gen_mul(rest, p);
    for (int k = 0; k < e / 2; ++k) root = gen_mul(root, p);
  }
}

gen cmd_sqrt(const gen& x, const eval_context* ctx) {
  check_stack_depth();
  switch (x.type) {
    case _DOUBLE_:
      // A NaN takes the negative branch as well.
      if (!(x.dbl >= 0)) return gen_from_complex_double(0.0, std::sqrt(-x.dbl));
      return gen(std::sqrt(x.dbl));
    case _LONGFLOAT:
      // A negative long float has the imaginary root i*sqrt(-x), at the
      // same precision, as a negative double has; a NaN stays NaN.
      if (mpfr_sgn(x.lf().number) < 0) return gen_mul(imaginary_unit, gen_from_real_object(x.lf().neg().sqrt()));
      return gen_from_real_object(x.lf().sqrt());
    case _COMPLEX: {
      if (x.subtype != 0) return gen_from_std_complex(std::sqrt(gen_to_complex_double(x)));
      const gen a = cmd_re(x, ctx);
      const gen b = cmd_im(x, ctx);
      if (gen_is_zero(b)) return cmd_sqrt(a, ctx);
      const gen r = cmd_sqrt(gen_add(gen_mul(a, a), gen_mul(b, b)), ctx);
      const gen g = cmd_sqrt(gen_div(gen_add(a, r), gen(2)), ctx);
      return gen_add(g, gen_mul(imaginary_unit, gen_div(b, gen_mul(gen(2), g))));
    }
    case _VECT:
      return apply_elementwise_ctx(x, cmd_sqrt, ctx);
    default:
      break;
  }
  if (gen_is_undef(x) || gen_is_infinity_symbol(x) || gen_is_plus_infinity(x)) return x;
  if (x.type == _SMALLINT_ || x.type == _BIGINT) {
    if (gen_is_perfect_square(x)) return isqrt(x);
    gen rest, root;
    bool positive = true;
    integer_square_split(x, rest, root, positive);
    const gen factor = positive ? root : gen_mul(imaginary_unit, root);
    return gen_mul(factor, gen_pow(rest, const_half, ctx));
  }
  if (x.type == _FRAC) {
    const fraction& f = x.frac();
    const gen n = gen_mul(f.num, f.den);
    if ((n.type == _SMALLINT_ || n.type == _BIGINT) && (f.den.type == _SMALLINT_ || f.den.type == _BIGINT)) {
      // sqrt(p/q) = sqrt(p*q)/|q| with the square part of p*q taken out and
      // its root divided by q at once: sqrt(5/4) is sqrt(5)/2, not
      // 2*sqrt(5)/4.
      if (gen_is_perfect_square(n)) return gen_div(isqrt(n), gen_abs(f.den, ctx));
      gen rest, root;
      bool positive = true;
      integer_square_split(n, rest, root, positive);
      // root/|q| in lowest terms, a/b: the result is a*sqrt(rest)/b.
      const gen c = gen_div(root, gen_abs(f.den, ctx));
      const gen a = c.type == _FRAC ? c.frac().num : c;
      const gen b = c.type == _FRAC ? c.frac().den : gen(1);
      const gen top = gen_mul(positive ? a : gen_mul(imaginary_unit, a), gen_pow(rest, const_half, ctx));
      return gen_is_one(b) ? top : gen_div(top, b);
    }
    return gen_div(cmd_sqrt(n, ctx), gen_abs(f.den, ctx));
  }
  // sqrt(1/y) = 1/sqrt(y) off the negative reals only: sqrt(1/(-2)) is
  // i/sqrt(2), 1/sqrt(-2) is -i/sqrt(2).
  if (gen_is_symbolic_of(x, fn_inv) && gen_is_positive(x.symb().argument, ctx))
    return gen_inv(cmd_sqrt(x.symb().argument, ctx), ctx);
  return gen_pow(x, const_half, ctx);
}

gen sqrt_derivative(const gen& x, const eval_context* ctx) {
  return gen_inv(gen_mul(gen(2), cmd_sqrt(x, ctx)), ctx);
}

gen sqrt_noabs(const gen& x, const eval_context* ctx) {
  // A fresh identifier, not one of the user's, released on return.
  const gen unknown = gen_from_identifier(identifier_from_string(" x"));
  const vecteur roots = solve_for_identifier(gen_sub(gen_mul(unknown, unknown), x), unknown, 1, ctx);
  if (roots.empty()) raise_bad_argument_value_msg("sqrt_noabs of " + gen_print(x, ctx));
  return roots.back();
}

gen cmd_ln(const gen& x, const eval_context* ctx) {
  check_stack_depth();
  switch (x.type) {
    case _DOUBLE_: {
      const double d = x.dbl;
      if (d == 0) return const_minus_infinity;
      if (!(d > 0)) return gen_from_complex_double(std::log(-d), double_pi);
      return gen(std::log(d));
    }
    case _LONGFLOAT: {
      if (gen_is_positive(x, ctx)) return gen_from_real_object(x.lf().log());
      // ln(-x) + i*pi, both parts long floats at the precision of x (the
      // exact pi would stay a symbol in the approximation).
      mpfr_t pi;
      mpfr_init2(pi, mpfr_get_prec(x.lf().number));
      mpfr_const_pi(pi, MPFR_RNDN);
      const gen imaginary = gen_from_real_object(real_object(pi));
      mpfr_clear(pi);
      return gen_from_complex_parts(gen_from_real_object(x.lf().neg().log()), imaginary);
    }
    case _COMPLEX: {
      if (x.subtype != 0) return gen_from_std_complex(std::log(gen_to_complex_double(x)));
      const gen& re = x.pair()[0];
      const gen& im = x.pair()[1];
      if (re.type == _LONGFLOAT)
        return gen_add(cmd_ln(gen_abs(x, ctx), ctx), gen_mul(imaginary_unit, cmd_arg(x, ctx)));
      if (gen_is_zero(re)) {
        if (gen_is_one(im)) return i_half_pi();
        if (gen_is_minus_one(im)) return gen_neg(i_half_pi());
      }
      break;
    }
    default:
      break;
  }
  if (is_square_matrix(x))
    return gen_from_vecteur_ptr(new vecteur(matrix_function_apply(x.vect(), fn_ln, ctx)), 0);
  if (x.type == _VECT) return apply_elementwise_ctx(x, cmd_ln, ctx);
  if (gen_is_zero(x)) return const_minus_infinity;
  if (gen_is_one(x)) return gen(0);
  if (gen_is_minus_one(x)) return gen_mul(imaginary_unit, symbol_pi);
  if (gen_is_undef(x) || gen_is_infinity_symbol(x) || gen_is_plus_infinity(x)) return x;
  if (gen_is_equation(x)) return equation_apply_to_sides(x, cmd_ln, ctx);
  if (x.type == _SYMB) {
    const symbolic_node& s = x.symb();
    // ln(1/y) = -ln(y) off the negative reals only (ln(-1/2) is ln(1/2)+i*pi,
    // -ln(-2) is -ln(2)-i*pi).
    if (s.operation == fn_inv && s.argument.type != _VECT && gen_is_positive(s.argument, ctx))
      return gen_neg(cmd_ln(s.argument, ctx));
    if (s.operation == fn_exp && gen_is_real(s.argument, ctx)) return s.argument;
    if (s.operation == fn_pow && s.argument.type == _VECT && s.argument.vect().size() == 2 &&
        gen_is_positive(s.argument.vect()[0], ctx))
      return gen_mul(s.argument.vect()[1], cmd_ln(s.argument.vect()[0], ctx));
  }
  return symb_ln(x);
}

gen gen_log(const gen& x, const eval_context* ctx) { return cmd_ln(x, ctx); }

namespace {

// Whether the positive integer g is 10^k, k >= 0, into k.
bool integer_power_of_ten(const gen& g, int& k) {
  if (!((g.type == _SMALLINT_ && g.val > 0) || g.type == _BIGINT)) return false;
  std::string digits;
  if (g.type == _SMALLINT_) {
    digits = std::to_string(g.val);
  } else {
    char* text = mpz_get_str(nullptr, 10, gen_mpz(g));
    digits = text;
    void (*release)(void*, std::size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(text, std::strlen(text) + 1);
  }
  if (digits.empty() || digits[0] != '1') return false;
  for (std::size_t i = 1; i < digits.size(); ++i)
    if (digits[i] != '0') return false;
  k = static_cast<int>(digits.size()) - 1;
  return true;
}

// Whether the exact rational x is 10^k, k of either sign, into k.
bool exact_power_of_ten(const gen& x, int& k) {
  if (x.type == _FRAC) {
    int d = 0;
    if (!gen_is_one(x.frac().num) || !integer_power_of_ten(x.frac().den, d)) return false;
    k = -d;
    return true;
  }
  return integer_power_of_ten(x, k);
}

}  // namespace

gen cmd_log10(const gen& x, const eval_context* ctx) {
  if (x.type == _DOUBLE_ && x.dbl > 0) return gen(std::log10(x.dbl));
  if (x.type == _DOUBLE_ || (x.type == _COMPLEX && x.subtype != 0))
    return gen_from_std_complex(std::log(gen_to_complex_double(x)) / double_ln10);
  if (x.type == _LONGFLOAT) {
    // ln 10 at the long float's own precision: the exact ln(10) would be
    // approximated as a double in the quotient.
    mpfr_t ten;
    mpfr_init2(ten, static_cast<mpfr_prec_t>(x.lf().precision()));
    mpfr_set_ui(ten, 10, MPFR_RNDN);
    const real_object ln10 = real_object(ten).log();
    mpfr_clear(ten);
    return gen_div(cmd_ln(x, ctx), gen_from_real_object(ln10));
  }
  // An exact power of ten has its exponent as logarithm: log10(100) is 2,
  // log10(1/1000) is -3 (the quotient ln(100)/ln(10) is not reduced).
  int exponent = 0;
  if (exact_power_of_ten(x, exponent)) return gen(exponent);
  return gen_div(cmd_ln(x, ctx), cmd_ln(gen(10), ctx));
}

gen ln_derivative(const gen& x, const eval_context* ctx) { return gen_inv(x, ctx); }

gen log10_derivative(const gen& x, const eval_context* ctx) {
  return gen_inv(gen_mul(x, cmd_ln(gen(10), ctx)), ctx);
}

gen cmd_alog10(const gen& x, const eval_context* ctx) {
  // The matrix function is taken with the default settings.
  if (is_square_matrix(x))
    return gen_from_vecteur_ptr(new vecteur(matrix_function_apply(x.vect(), fn_alog10, nullptr)), 0);
  if (x.type == _VECT) return apply_elementwise_ctx(x, cmd_alog10, ctx);
  if (gen_is_equation(x)) return equation_apply_to_sides(x, cmd_alog10, ctx);
  return gen_pow(gen(10), x, ctx);
}

}  // namespace zarn
