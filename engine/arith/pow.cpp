// Powers of values.
//
// gen_pow first handles the shapes that decide the result whatever the
// pair of tags (undef, lists, rational exponents, infinite bases, units,
// abs(x), exp(y), nested powers and equations), then switches once on the
// type-pair key of arith/dispatch.h, and ends in the general rules: special
// bases, approximate operands through exp(b ln a), negative integer bases
// split as (-1)^b (-a)^b, and product exponents whose integer part is
// computed while the root stays an unevaluated node.
//
// Integer exponents go to gen_pow_int (zero bases and negative exponents)
// and gen_pow_int_core (exact powers by tag, square-and-multiply for the
// rest).
#include "arith/pow.h"

#include <gmp.h>

#include <cmath>
#include <cstdint>

#include "arith/compare.h"
#include "arith/dispatch.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/fraction.h"
#include "arith/fraction_pair.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "normal/normal.h"
#include "poly/poly_pow.h"
#include "poly/polynome.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The exponential and the logarithm are the commands of the elementary
// functions, called through their global references: every route of this
// file that needs them passes here.
gen exp_of(const gen& x, const eval_context* ctx) { return function_ref_call(fn_exp, x, ctx); }
gen ln_of(const gen& x, const eval_context* ctx) { return function_ref_call(fn_ln, x, ctx); }

// exp(b ln a): powers of approximate values and of negative doubles (the
// logarithm of a negative double is complex).
gen exp_of_b_ln_a(const gen& a, const gen& b, const eval_context* ctx) {
  return exp_of(gen_mul_ctx(b, ln_of(a, ctx), ctx), ctx);
}

// The unevaluated node ^(a, b).
gen power_node(const gen& a, const gen& b) { return symb_pow(a, b); }

// The product node *([f1, f2]), built without evaluation.
gen product_node(const gen& f1, const gen& f2) { return gen_symbolic2(fn_times, f1, f2); }

// The fraction n/d when b is the product node n*inv(d) of two integers
// that a rational exponent becomes; b itself otherwise.
gen rational_exponent_value(const gen& b) {
  if (!gen_is_symbolic_of(b, fn_times) || b.symb().argument.type != _VECT || b.symb().argument.vect().size() != 2)
    return b;
  const gen& n = b.symb().argument.vect()[0];
  const gen& inverse = b.symb().argument.vect()[1];
  if (!gen_is_plain_integer(n) || !gen_is_symbolic_of(inverse, fn_inv) || !gen_is_plain_integer(inverse.symb().argument) ||
      gen_is_exactly_zero(inverse.symb().argument))
    return b;
  return gen_from_fraction_reduced(fraction(n, inverse.symb().argument));
}

// c*r for a number c, written with the sign in front and a fraction's
// denominator last: 3*x/2, -x/2, 2*x, x.
gen coefficient_times(const gen& c, const gen& r, const eval_context* ctx) {
  if (gen_is_one(r)) return c;
  if (gen_is_one(c)) return r;
  if (c.type != _FRAC) return gen_mul_ctx(c, r, ctx);
  const gen& n = c.frac().num;
  const gen& d = c.frac().den;
  if (gen_is_strictly_positive(gen_neg(n), ctx)) return gen_neg(coefficient_times(gen_neg(c), r, ctx));
  return gen_div(gen_is_one(n) ? r : gen_mul_ctx(n, r, ctx), d);
}

// A number factor of a product: folded into the coefficient.
bool is_number_factor(const gen& f) {
  if (f.type == _COMPLEX) return is_number_factor(f.pair()[0]) && is_number_factor(f.pair()[1]);
  return gen_is_plain_integer(f) || f.type == _FRAC || f.type == _DOUBLE_;
}

// y*q for a fraction q, a negation and the number factors of a product y
// folded into q: (2*x)*(1/2) is x, x*(-1/2) is -x/2 and (6*x)*(1/4) is
// 3*x/2, where the product of a node and a number would keep 2*x/2 and
// x/-2.
gen times_rational(const gen& y, const gen& q, const eval_context* ctx) {
  if (gen_is_symbolic_of(y, fn_minus)) return times_rational(y.symb().argument, gen_neg(q), ctx);
  if (!gen_is_symbolic_of(y, fn_times) || y.symb().argument.type != _VECT) return coefficient_times(q, y, ctx);
  gen c = q;
  vecteur rest;
  for (const gen& f : y.symb().argument.vect()) {
    if (is_number_factor(f))
      c = gen_mul(c, f);
    else if (gen_is_symbolic_of(f, fn_inv) && gen_is_plain_integer(f.symb().argument) &&
             !gen_is_exactly_zero(f.symb().argument))
      c = gen_div(c, f.symb().argument);
    else
      rest.push_back(f);
  }
  const gen r = rest.empty() ? gen(1) : rest.size() == 1 ? rest.front() : gen_symbolic(fn_times, gen_from_vecteur(rest));
  return coefficient_times(c, r, ctx);
}

// The first and second element of the argument list of a two-argument node.
bool node_pair(const gen& node, gen& first, gen& second) {
  const gen& arg = node.symb().argument;
  if (arg.type != _VECT || arg.vect().size() != 2) return false;
  first = arg.vect()[0];
  second = arg.vect()[1];
  return true;
}

// A real number that is its own numeric value: no approximation is needed
// to know its sign.
bool is_real_number(const gen& g) {
  return g.type == _SMALLINT_ || g.type == _DOUBLE_ || g.type == _BIGINT || g.type == _LONGFLOAT;
}

// The numeric value of g (g itself for a real number), false when g has
// none.
bool numeric_value(const gen& g, gen& out, const eval_context* ctx) {
  if (is_real_number(g)) {
    out = g;
    return true;
  }
  return gen_try_evalf(g, out, 1, ctx);
}

double bigint_to_double(const gen& g) { return mpz_get_d(gen_mpz(g)); }

// Exact integer powers larger than the size bound of the integers
// (values/bigint.h) are refused.
constexpr std::uint64_t max_integer_power_bits = max_integer_bits;

// The number of significant bits of m (0 for 0).
std::uint64_t bit_length(unsigned m) {
  std::uint64_t bits = 0;
  for (; m != 0; m >>= 1) ++bits;
  return bits;
}

// Raises "Pow Error: Bad Argument Value" when base^n, base having `bits`
// significant bits, could exceed max_integer_power_bits (base^n has at most
// bits * n bits). Bases 0, 1 and -1 (at most one bit) never grow.
void check_integer_power_size(std::uint64_t bits, unsigned n) {
  if (bits > 1 && bits * n > max_integer_power_bits) raise_bad_argument_value_msg("Pow");
}

// base^n in machine words by repeated squaring, when it is at most
// INT64_MAX; false when it is larger (a square that overflows means that
// the power would too, since a bit of n is still to come).
bool uint_power_int64(std::uint64_t base, unsigned n, std::uint64_t& result) {
  std::uint64_t r = 1;
  for (;;) {
    if ((n & 1u) && __builtin_mul_overflow(r, base, &r)) return false;
    n >>= 1;
    if (n == 0) break;
    if (__builtin_mul_overflow(base, base, &base)) return false;
  }
  if (r > static_cast<std::uint64_t>(INT64_MAX)) return false;
  result = r;
  return true;
}

// a^b for an infinite base (infinity, +infinity or -infinity).
gen infinite_base_pow(const gen& a, const gen& b, const eval_context* ctx) {
  if (gen_is_zero(b)) return symbol_undef;
  gen value;
  const bool numeric = numeric_value(b, value, ctx);
  if (numeric) {
    if (gen_is_strictly_positive(gen_neg(value), ctx)) return gen(0);
    if (gen_equal(a, plus_infinity) && gen_is_strictly_positive(value, ctx)) return plus_infinity;
  }
  if (b.type != _SMALLINT_) {
    if (numeric && gen_is_strictly_positive(value, ctx)) return symbol_infinity;
    return symbol_undef;
  }
  if (b.val % 2 != 0) return a;
  return plus_infinity;
}

// a^b where the operator of the symbolic node a has a rule of its own.
// Returns false when a falls through to the type-pair dispatch.
bool symbolic_base_pow(const gen& a, const gen& b, const eval_context* ctx, gen& result) {
  const symbolic_node& node = a.symb();
  gen x, c;
  // A unit quantity v_u: (v^b)_(u^b).
  if (node.operation == fn_unit && node_pair(a, x, c)) {
    result = gen_symbolic2(fn_unit, gen_pow(x, b, ctx), gen_pow(c, b, ctx));
    return true;
  }
  // |x|^n is x^n for even n when x is real: known real, not only free of
  // i (ln(x) and sqrt(x) are complex for x < 0).
  if (node.operation == fn_abs && b.type == _SMALLINT_ && !eval_context_complex_mode(ctx) &&
      !gen_contains_complex(a) && gen_is_real(node.argument, ctx)) {
    const gen& inner = node.argument;
    if (b.val % 2 == 0)
      result = gen_pow_int(inner, b.val);
    else
      result = gen_mul_ctx(a, gen_pow_int(inner, b.val - 1), ctx);
    return true;
  }
  if (node.operation == fn_exp) {
    // exp(y)^b = exp(y b). For an integer b that is kept only when exp
    // simplifies; otherwise exp(y)^n stays the node ^(exp(y), n).
    // A rational exponent arrives as the product node n*inv(d): y is
    // multiplied by the fraction n/d, so that numbers fold (exp(2000)^(1/2)
    // is exp(1000) and exp(2*x)^(1/2) is exp(x), never exp(2000*1/2)).
    const gen q = rational_exponent_value(b);
    gen f = exp_of(q.type == _FRAC ? times_rational(node.argument, q, ctx) : gen_mul_ctx(node.argument, b, ctx), ctx);
    if (b.type != _SMALLINT_ || !gen_is_symbolic_of(f, fn_exp)) {
      result = f;
      return true;
    }
  } else if (node.operation == fn_pow && !gen_contains_complex(a) && node_pair(a, x, c)) {
    // (x^c)^b = x^(c b), with |x| when an even power is raised to an odd
    // one: (x^2)^(1/2) is |x| for a real x.
    gen e = gen_mul_ctx(c, b, ctx);
    if (e.type > _IDNT) e = cmd_non_recursive_normal(e, ctx);
    const bool even_c = c.type == _SMALLINT_ && c.val % 2 == 0 && !eval_context_complex_mode(ctx);
    // Likewise (x^2)^(1/4) is |x|^(1/2) and (x^6)^(1/4) is |x|^(3/2): where
    // x^c is a real number it is not negative, and its power is |x|^e,
    // while x^e would be imaginary for x < 0. Only an even integer e keeps
    // x (x^e = |x|^e for a real x).
    if (even_c && !(gen_is_plain_integer(e) && gen_is_zero(gen_irem(e, gen(2)))))
      result = gen_pow(gen_abs(x, ctx), e, ctx);
    else
      result = gen_pow(x, e, ctx);
    return true;
  } else if (node.operation == fn_equal && node_pair(a, x, c)) {
    result = gen_symbolic2(fn_equal, gen_pow(x, b, ctx), gen_pow(c, b, ctx));
    return true;
  }
  // (-u)^n = (-1)^n u^n for an integer n: -sqrt(3) squared is 3.
  if (node.operation == fn_minus && node.argument.type != _VECT && b.type == _SMALLINT_) {
    const gen p = gen_pow(node.argument, b, ctx);
    result = b.val % 2 != 0 ? gen_neg(p) : p;
    return true;
  }
  if (b.type == _SMALLINT_) {
    if (b.val == 0)
      result = gen(1);
    else if (b.val == 1)
      result = a;
    else
      result = power_node(a, b);
    return true;
  }
  return false;
}

// b + 0.5 truncated toward zero, when that fits a machine integer.
bool rounded_exponent(double b, int& t) {
  const double shifted = b + 0.5;
  if (!(shifted > -2147483648.0 && shifted < 2147483648.0)) return false;
  t = static_cast<int>(shifted);
  return true;
}

// The exact d-th root of a positive integer that is a perfect d-th power,
// into root; false otherwise.
bool exact_integer_root(const gen& c, int d, gen& root) {
  if (!((c.type == _SMALLINT_ && c.val > 0) || c.type == _BIGINT)) return false;
  mpz_t z, r;
  mpz_init(z);
  mpz_init(r);
  if (c.type == _SMALLINT_)
    mpz_set_si(z, c.val);
  else
    mpz_set(z, gen_mpz(c));
  const bool exact = mpz_sgn(z) > 0 && mpz_root(r, z, static_cast<unsigned long>(d)) != 0;
  if (exact) root = gen_from_mpz_narrowed(r);
  mpz_clear(r);
  mpz_clear(z);
  return exact;
}

// The exact d-th root (d >= 2) of a positive rational number whose
// numerator and denominator are perfect d-th powers: 4^(1/2) is 2 and
// (8/27)^(1/3) is 2/3, as sqrt(4) is 2. Other bases keep their root node.
bool exact_rational_root(const gen& c, int d, gen& root) {
  if (d < 2) return false;
  if (c.type == _FRAC) {
    gen num, den;
    if (!exact_integer_root(c.frac().num, d, num) || !exact_integer_root(c.frac().den, d, den)) return false;
    root = gen_div(num, den);
    return true;
  }
  return exact_integer_root(c, d, root);
}

// a^b by the product rule: b = *(f1, ..., fk), whose integer factors N, the
// arguments D of its inv() factors and the other factors O are gathered, so
// that a^b = a^(O N / D) = (a^O)^w * (a^O)^(M/D) with N = w D + M.
gen product_exponent_pow(const gen& a, const gen& b, const eval_context* ctx) {
  gen n(1), d(1), o(1);
  for (const gen& f : gen_to_vecteur(b.symb().argument)) {
    if (f.type == _SMALLINT_)
      n = gen_mul(n, f);
    else if (gen_is_symbolic_of(f, fn_inv))
      d = gen_mul(d, f.symb().argument);
    else
      o = gen_mul(o, f);
  }
  if (n.type != _SMALLINT_) return power_node(a, b);
  // (a^O)^(1/D) is a^(O/D) only while a^O stays a positive real: with a
  // complex base or exponent the root's principal branch is another one
  // (3^(4*i/5) is not (3^(4*i))^(1/5)), so the power stays as it is.
  if (!gen_is_one(o) && (gen_contains_complex(a) || gen_contains_complex(o))) return power_node(a, b);
  if (d.type != _SMALLINT_) return power_node(power_node(a, symbolic_quotient_make(o, d)), n);
  // A zero denominator (x^(y/0), y/0 staying y*inv(0)) has no value to
  // give: the power stays the unevaluated node rather than divide by zero.
  if (d.val == 0) return power_node(a, b);
  // Immediate integers never hold -2^31, so N / D cannot overflow.
  const int m = n.val % d.val;
  const int w = n.val / d.val;
  // A base whose D-th root is exact gives the exact power (4^(3/2) is 8).
  if (d.val >= 2 && gen_fast_sign(a, ctx) != -1) {
    gen root;
    if (exact_rational_root(gen_pow(a, o, ctx), d.val, root)) return gen_pow(root, n, ctx);
  }
  gen v(1);
  if (m != 0) {
    if (gen_fast_sign(a, ctx) == -1) {
      // A negative base: a^(O/D) = exp(i pi O / D) (-a)^(O/D).
      const gen angle = gen_div(gen_mul(gen_mul(imaginary_unit, symbol_pi), o), d);
      v = gen_mul(exp_of(angle, ctx), power_node(gen_pow(gen_neg(a), o, ctx), gen_inv(d, ctx)));
    } else {
      v = power_node(gen_pow(a, o, ctx), gen_inv(d, ctx));
    }
    if (m != 1) v = power_node(v, gen(m));
  }
  switch (w) {
    case 0: return v;
    // a^1 is a: 3^(3/2) is sqrt(3)*3, not sqrt(3)*3^1.
    case 1: return gen_mul(v, gen_is_one(o) ? a : power_node(a, o));
    case -1: return gen_mul(v, gen_inv(gen_pow(a, o, ctx), ctx));
    default: return gen_mul(v, power_node(gen_pow(a, o, ctx), gen(w)));
  }
}

// The pairs without a case in the dispatch.
gen general_pow(const gen& a, const gen& b, const eval_context* ctx) {
  if (gen_is_undef(a) || gen_is_undef(b)) return symbol_undef;
  if (gen_is_one(a) && !gen_is_inf(b)) return a;
  if (a.type == _DOUBLE_ || a.type == _LONGFLOAT || b.type == _DOUBLE_ || b.type == _LONGFLOAT)
    return exp_of_b_ln_a(a, b, ctx);
  // An approximate complex number as base or exponent of a number: the
  // power is computed (2^(0.5*i) stayed unevaluated).
  if (gen_is_number(a) && gen_is_number(b) && ((a.type == _COMPLEX && gen_is_approx(a)) ||
                                               (b.type == _COMPLEX && gen_is_approx(b))))
    return exp_of_b_ln_a(a, b, ctx);
  if (gen_is_exactly_zero(a)) {
    gen value;
    if (!numeric_value(b, value, ctx)) return symbol_undef;
    if (gen_is_positive(b, ctx)) return a;
    if (gen_is_positive(gen_neg(b), ctx)) return symbol_infinity;
    return symbol_undef;
  }
  if ((a.type == _SMALLINT_ || a.type == _BIGINT) && gen_is_positive(gen_neg(a), ctx))
    return gen_mul(gen_minus_one_pow(b), gen_pow(gen_neg(a), b, ctx));
  if (gen_is_inf(b)) return exp_of_b_ln_a(a, b, ctx);
  if (gen_is_symbolic_of(b, fn_times)) return product_exponent_pow(a, b, ctx);
  return power_node(a, b);
}

// The type-pair table, then the general rules.
gen pow_dispatch(const gen& a, const gen& b, const eval_context* ctx) {
  switch (dispatch_key(a, b)) {
    case dispatch_key(_SMALLINT_, _SMALLINT_):
    case dispatch_key(_BIGINT, _SMALLINT_):
    case dispatch_key(_LONGFLOAT, _SMALLINT_):
    case dispatch_key(_COMPLEX, _SMALLINT_):
    case dispatch_key(_IDNT, _SMALLINT_):
    case dispatch_key(_VECT, _SMALLINT_):
    case dispatch_key(_EXT, _SMALLINT_):
    case dispatch_key(_MODULAR, _SMALLINT_):
    case dispatch_key(_USERTYPE, _SMALLINT_):
      return gen_pow_int(a, b.val);
    case dispatch_key(_FRAC, _SMALLINT_):
      return gen_from_fraction_reduced(fraction_pow_int(a.frac(), b.val));
    case dispatch_key(_POLYNOME, _SMALLINT_):
      if (b.val >= 0) return gen_from_polynome(polynome_pow(a.poly(), b.val));
      return gen_from_fraction_reduced(fraction(gen(1), gen_from_polynome(polynome_pow(a.poly(), -b.val))));
    case dispatch_key(_MODULAR, _BIGINT): {
      const gen& modulus = a.pair()[1];
      return gen_makemod(gen_powmod(a.pair()[0], b, modulus), modulus);
    }
    case dispatch_key(_DOUBLE_, _DOUBLE_): {
      // Only non-negative integral exponents are recognised by the rounding
      // test; (-2.0)^(-2.0) goes through exp(b ln a).
      int t = 0;
      if (rounded_exponent(b.dbl, t) && b.dbl == static_cast<double>(t)) return gen_pow_int(a, t);
      if (a.dbl < 0) return exp_of_b_ln_a(a, b, ctx);
      return gen(std::pow(a.dbl, b.dbl));
    }
    case dispatch_key(_DOUBLE_, _SMALLINT_):
      if (a.dbl < 0) {
        // (-x)^n = (-1)^n x^n with x^n = exp(n ln x).
        const gen magnitude = exp_of_b_ln_a(gen(-a.dbl), b, ctx);
        return b.val % 2 != 0 ? gen_neg(magnitude) : magnitude;
      }
      return gen(std::pow(a.dbl, static_cast<double>(b.val)));
    case dispatch_key(_DOUBLE_, _BIGINT):
      if (a.dbl < 0) return exp_of_b_ln_a(a, b, ctx);
      return gen(std::pow(a.dbl, bigint_to_double(b)));
    // A negative integer base takes the rule of a negative double base: the
    // C power of a negative base and a non-integral exponent is NaN
    // ((-1)^0.5 gave undef).
    case dispatch_key(_SMALLINT_, _DOUBLE_):
      if (a.val < 0) return gen_pow(gen(static_cast<double>(a.val)), b, ctx);
      return gen(std::pow(static_cast<double>(a.val), b.dbl));
    case dispatch_key(_BIGINT, _DOUBLE_):
      if (mpz_sgn(gen_mpz(a)) < 0) return gen_pow(gen(bigint_to_double(a)), b, ctx);
      return gen(std::pow(bigint_to_double(a), b.dbl));
    default:
      return general_pow(a, b, ctx);
  }
}

// Powers of integers past this many binary digits are computed by steps
// that poll the interruption request: one call of GMP's power function on
// a result of hundreds of megabytes runs for many seconds and cannot be
// stopped.
constexpr double polled_power_bits = double(1 << 24);

// base^n into r, base nonzero, by squarings with a poll after each; the
// factors of 2 of base become one shift at the end. Every intermediate
// integer is held by a value, so an interruption or a refused allocation
// releases it.
void integer_power_polled(mpz_ptr r, mpz_srcptr base, unsigned long n) {
  const mp_bitcnt_t twos = mpz_scan1(base, 0);
  gen odd = gen_from_mpz_computed([&](mpz_ptr z) { mpz_tdiv_q_2exp(z, base, twos); });
  gen_int_to_bigint(odd);
  mpz_srcptr o = gen_mpz(odd);
  mpz_set(r, o);
  int top = 0;
  while ((n >> top) > 1) ++top;
  for (int bit = top - 1; bit >= 0; --bit) {
    check_user_interruption();
    mpz_mul(r, r, r);
    if ((n >> bit) & 1u) mpz_mul(r, r, o);
  }
  check_user_interruption();
  mpz_mul_2exp(r, r, static_cast<mp_bitcnt_t>(twos) * n);
}

// base^n into r: GMP's power function, or the polled steps for a large
// result.
void integer_power(mpz_ptr r, mpz_srcptr base, unsigned long n) {
  if (n < 2 || mpz_sgn(base) == 0 || static_cast<double>(mpz_sizeinbase(base, 2)) * n < polled_power_bits) {
    mpz_pow_ui(r, base, n);
    return;
  }
  integer_power_polled(r, base, n);
}

}  // namespace

gen gen_pow(const gen& a, const gen& b, const eval_context* ctx) {
  check_stack_depth();
  interruption_poll();
  // Immediate integers, a nonzero base and an exponent from 0 up: what the
  // dispatch below reaches through gen_pow_int.
  if (a.type == _SMALLINT_ && b.type == _SMALLINT_ && a.val != 0 && b.val >= 0)
    return gen_pow_int_core(a, static_cast<unsigned>(b.val));
  if (gen_is_undef(a)) return a;
  if (a.type == _VECT && a.subtype != VECT_POLY1 && !gen_is_matrix(a)) {
    if (b.type == _VECT) return apply_elementwise_pair_ctx(a, b, ctx, gen_pow);
    return apply_elementwise_first_ctx(a, b, ctx, gen_pow);
  }
  if (b.type == _VECT) return apply_elementwise_second_ctx(a, b, ctx, gen_pow);
  if (b.type == _FRAC) {
    // n/d becomes the product exponent n * inv(d), handled by the product
    // rule of the general rules.
    const fraction& f = b.frac();
    return gen_pow(a, product_node(f.num, symb_inv(f.den)), ctx);
  }
  if (gen_is_inf(a)) return infinite_base_pow(a, b, ctx);
  if (a.type == _SYMB) {
    gen result;
    if (symbolic_base_pow(a, b, ctx, result)) return result;
  }
  return pow_dispatch(a, b, ctx);
}

gen gen_pow_int(const gen& g, int n) {
  if (gen_equal(g, gen_zero)) {
    if (n > 0) return g;
    if (n == 0) return symbol_undef;
    if (n % 2 != 0) return symbol_infinity;
    return plus_infinity;
  }
  // 0u - n is the magnitude of n even for -2^31.
  if (n < 0) return gen_inv(gen_pow_int_core(g, 0u - static_cast<unsigned>(n)), default_context);
  return gen_pow_int_core(g, static_cast<unsigned>(n));
}

gen gen_pow_int_core(const gen& g, unsigned n) {
  check_stack_depth();
  interruption_poll();
  switch (g.type) {
    case _SMALLINT_: {
      const unsigned magnitude = g.val < 0 ? 0u - static_cast<unsigned>(g.val) : static_cast<unsigned>(g.val);
      check_integer_power_size(bit_length(magnitude), n);
      // Powers that fit in 64 bits need no GMP integer: computed in machine
      // words and narrowed as GMP's result would be (immediate below 2^31).
      std::uint64_t word = 0;
      gen p;
      if (uint_power_int64(magnitude, n, word)) {
        p = gen_from_int64(static_cast<std::int64_t>(word));
      } else if (static_cast<double>(bit_length(magnitude)) * n < polled_power_bits) {
        p = gen_uint_power(magnitude, n);
      } else {
        gen base = gen_from_int64(magnitude);
        gen_int_to_bigint(base);
        p = gen_from_mpz_computed([&](mpz_ptr z) { integer_power(z, gen_mpz(base), n); });
      }
      return g.val < 0 && (n & 1u) ? gen_neg(p) : p;
    }
    case _DOUBLE_:
      return gen(std::pow(g.dbl, static_cast<double>(n)));
    case _BIGINT: {
      check_integer_power_size(mpz_sizeinbase(gen_mpz(g), 2), n);
      return gen_from_mpz_computed([&](mpz_ptr z) { integer_power(z, gen_mpz(g), n); });
    }
    case _POLYNOME:
      return gen_from_polynome(polynome_pow(g.poly(), static_cast<int>(n)));
    case _IDNT:
      if (gen_is_undef(g)) return g;
      if (n == 0) return gen(1);
      if (n == 1) return g;
      return power_node(g, gen_from_int64(n));
    case _SYMB: {
      if (n == 0) return gen(1);
      if (n == 1) return g;
      gen x, c;
      if (g.symb().operation == fn_pow && node_pair(g, x, c))
        return gen_pow(x, gen_mul(gen_from_int64(n), c), default_context);
      return power_node(g, gen_from_int64(n));
    }
    case _FRAC:
      return gen_from_fraction_reduced(fraction_pow_int(g.frac(), static_cast<int>(n)));
    case _LONGFLOAT:
    case _COMPLEX:
    case _VECT:
    case _EXT:
    case _MODULAR:
    case _USERTYPE: {
      if (n == 0) {
        if (gen_is_matrix(g)) return gen_from_vecteur(matrix_identity(static_cast<int>(g.vect().size())));
        return gen(1);
      }
      gen result;
      gen_pow_by_squaring(g, n, result);
      return result;
    }
    default:
      // Series, strings, function values, rootof values and the tags above
      // _USERTYPE have no powers.
      raise_bad_argument_type_msg("Pow");
  }
}

}  // namespace zarn
