// Euclidean division of integers and Gaussian integers.
//
// Each operation keeps its type-pair table in one switch. The machine and
// GMP divisions are only reached with a non-zero divisor: the quotient
// raises "Division by 0" first, the remainders return the dividend.
#include "arith/iquo.h"

#include <gmp.h>

#include <cstdlib>
#include <utility>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/dispatch.h"
#include "arith/equal.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "normal/modpoly.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Big integers are narrowed, so only an immediate integer can be zero; the
// GMP test covers a big zero built by hand.
bool is_integer_zero(const gen& g) {
  return g.type == _SMALLINT_ ? g.val == 0 : (g.type == _BIGINT && mpz_sgn(gen_mpz(g)) == 0);
}

bool is_integer_negative(const gen& g) { return g.type == _SMALLINT_ ? g.val < 0 : mpz_sgn(gen_mpz(g)) < 0; }

bool is_gaussian_pair(int key) {
  switch (key) {
    case dispatch_key(_SMALLINT_, _COMPLEX):
    case dispatch_key(_BIGINT, _COMPLEX):
    case dispatch_key(_COMPLEX, _COMPLEX):
      return true;
    default:
      return false;
  }
}

// Owns a GMP result of the helpers of values/numbers.h until it is handed
// to gen_from_mpz_ptr, so that an error raised in between leaks nothing.
class mpz_result {
 public:
  mpz_result() : z_(mpz_new()) {}
  ~mpz_result() {
    if (z_) {
      mpz_clear(*z_);
      std::free(z_);
    }
  }
  mpz_result(const mpz_result&) = delete;
  mpz_result& operator=(const mpz_result&) = delete;
  mpz_t* get() { return z_; }
  gen to_gen() {
    mpz_t* z = z_;
    z_ = nullptr;
    return gen_from_mpz_ptr(z);
  }

 private:
  mpz_t* z_;
};

gen gaussian_real_part(const gen& g) { return g.type == _COMPLEX ? g.pair()[0] : g; }
gen imaginary_part(const gen& g) { return g.type == _COMPLEX ? g.pair()[1] : gen(0); }

// The Gaussian quotient of two Gaussian integers: a times the conjugate of
// b, each part divided by the squared norm of b and rounded to the nearest.
// Computed on the integer parts directly; any other complex operand (with
// an approximate part) takes the general product route of the arithmetic.
gen gaussian_quotient(const gen& a, const gen& b) {
  if (!gen_is_gaussian_integer(a) || !gen_is_gaussian_integer(b)) return gen_complex_rounded_quotient(a, b);
  const gen ar = gaussian_real_part(a), ai = imaginary_part(a);
  const gen br = gaussian_real_part(b), bi = imaginary_part(b);
  const gen norm = gen_add(gen_mul(br, br), gen_mul(bi, bi));
  const gen re = gen_add(gen_mul(ar, br), gen_mul(ai, bi));
  const gen im = gen_sub(gen_mul(ai, br), gen_mul(ar, bi));
  return gen_from_complex_parts(gen_iquo_nearest(re, norm), gen_iquo_nearest(im, norm));
}

// The symmetric remainder of one part of a complex number by an integer m:
// -|m|/2 < r <= |m|/2 for an integer part; an approximate part, like any
// value the symmetric remainder does not reduce, is kept; m = 0 keeps the
// part too.
gen smod_complex_part(const gen& part, const gen& m) {
  if (is_integer_zero(m) || !gen_is_plain_integer(part)) return part;
  if (part.type == _SMALLINT_ && m.type == _SMALLINT_) return gen(int_smod(part.val, m.val));
  mpz_result r;
  gen_smod_big(part, m, r.get());
  return r.to_gen();
}

// The symmetric remainder of an integer by an integer, through the
// machine and GMP helpers; other values go to gen_smod.
gen smod_value(const gen& a, const gen& m) {
  if (gen_is_plain_integer(a) && gen_is_plain_integer(m)) return smod_complex_part(a, m);
  return gen_smod(a, m);
}

}  // namespace

gen gen_iquo(const gen& a, const gen& b) {
  check_stack_depth();
  if (b.type == _SMALLINT_) {
    if (b.val == 0) raise_bad_argument_value_msg("Division by 0");
    if (b.val == 1) return a;
    if (b.val == -1) return gen_neg(a);
  }
  const int key = dispatch_key(a, b);
  switch (key) {
    case dispatch_key(_SMALLINT_, _SMALLINT_):
      // b is neither 0 nor -1 here: the machine division cannot overflow.
      return gen(a.val / b.val);
    case dispatch_key(_SMALLINT_, _BIGINT):
    case dispatch_key(_BIGINT, _SMALLINT_):
    case dispatch_key(_BIGINT, _BIGINT): {
      mpz_result q;
      gen_iquo_big(a, b, q.get());
      return q.to_gen();
    }
    case dispatch_key(_COMPLEX, _SMALLINT_):
    case dispatch_key(_COMPLEX, _BIGINT):
      return gen_from_complex_parts(gen_iquo(a.pair()[0], b), gen_iquo(a.pair()[1], b));
    default:
      break;
  }
  if (is_gaussian_pair(key)) return gaussian_quotient(a, b);
  raise_bad_argument_type_msg("iquo");
}

gen gen_irem(const gen& a, const gen& b) {
  const int key = dispatch_key(a, b);
  switch (key) {
    case dispatch_key(_SMALLINT_, _SMALLINT_):
      if (b.val == 0) return a;
      // -2147483648 % -1 overflows the machine remainder; it is 0.
      if (b.val == -1) return gen(0);
      return gen(a.val % b.val);
    case dispatch_key(_SMALLINT_, _BIGINT):
    case dispatch_key(_BIGINT, _SMALLINT_):
    case dispatch_key(_BIGINT, _BIGINT): {
      if (is_integer_zero(b)) return a;
      mpz_result r;
      gen_irem_big(a, b, r.get());
      return r.to_gen();
    }
    case dispatch_key(_COMPLEX, _SMALLINT_):
    case dispatch_key(_COMPLEX, _BIGINT):
      return gen_from_complex_parts(smod_complex_part(a.pair()[0], b), smod_complex_part(a.pair()[1], b));
    case dispatch_key(_VECT, _VECT):
      return gen_from_vecteur(modpoly_operator_rem(a.vect(), b.vect()), VECT_LIST);
    default:
      break;
  }
  if (is_gaussian_pair(key)) return gen_sub(a, gen_mul(b, gen_iquo(a, b)));
  raise_bad_argument_type_msg("%");
}

gen gen_irem_quo(const gen& a, const gen& b, gen& q) {
  const int key = dispatch_key(a, b);
  switch (key) {
    case dispatch_key(_SMALLINT_, _SMALLINT_): {
      if (b.val == 0) return a;
      const int x = a.val, y = b.val;
      // q may be a or b: both are read before q is written.
      if (y == -1) {
        q = gen_neg(a);
        return gen(0);
      }
      q = gen(x / y);
      return gen(x % y);
    }
    case dispatch_key(_SMALLINT_, _BIGINT):
    case dispatch_key(_BIGINT, _SMALLINT_):
    case dispatch_key(_BIGINT, _BIGINT): {
      if (is_integer_zero(b)) return a;
      // gen_iquorem_big copies both operands before writing q.
      mpz_result r;
      gen_iquorem_big(a, b, q, r.get());
      return r.to_gen();
    }
    default:
      break;
  }
  if (is_gaussian_pair(key)) {
    gen quotient = gen_iquo(a, b);
    gen remainder = gen_sub(a, gen_mul(b, quotient));
    q = std::move(quotient);
    return remainder;
  }
  raise_bad_argument_type_msg("irem");
}

void gen_iegcd(const gen& a, const gen& b, gen& u, gen& v, gen& d) {
  if (!gen_is_plain_integer(a) || !gen_is_plain_integer(b)) {
    gen_egcd_generic(a, b, u, v, d);
    return;
  }
  mpz_t x, y, g, s, t;
  mpz_init(x);
  mpz_init(y);
  if (a.type == _SMALLINT_)
    mpz_set_si(x, a.val);
  else
    mpz_set(x, gen_mpz(a));
  if (b.type == _SMALLINT_)
    mpz_set_si(y, b.val);
  else
    mpz_set(y, gen_mpz(b));
  mpz_init(g);
  mpz_init(s);
  mpz_init(t);
  mpz_gcdext(g, s, t, x, y);
  // Left as big integers, as the callers of the extended gcd expect.
  gen gu = gen_from_mpz(s), gv = gen_from_mpz(t), gd = gen_from_mpz(g);
  mpz_clear(x);
  mpz_clear(y);
  mpz_clear(g);
  mpz_clear(s);
  mpz_clear(t);
  u = std::move(gu);
  v = std::move(gv);
  d = std::move(gd);
}

void gen_egcd_generic(const gen& a, const gen& b, gen& u, gen& v, gen& d) {
  // Invariants: p = r a + (...) b and q = s a + (...) b.
  gen p = a, q = b, r = gen(1), s = gen(0);
  while (!gen_is_zero(q)) {
    const gen t = gen_iquo(p, q);
    gen next_q = gen_sub(p, gen_mul(q, t));
    p = std::move(q);
    q = std::move(next_q);
    gen next_s = gen_sub(r, gen_mul(s, t));
    r = std::move(s);
    s = std::move(next_s);
  }
  // v solves u a + v b = d; with b zero, d = a and u = 1 already, and v = 0
  // (dividing d - a u = 0 by b would be a division by zero).
  gen gv = gen_is_zero(b) ? gen(0) : gen_iquo(gen_sub(p, gen_mul(a, r)), b);
  d = std::move(p);
  u = std::move(r);
  v = std::move(gv);
}

gen gen_ichinrem2(const gen& a, const gen& b, const gen& m1, const gen& m2) {
  gen u, v, d;
  gen_iegcd(m1, m2, u, v, d);
  gen s = gen_sub(b, a);
  if (!gen_is_one(d)) {
    // s becomes (b - a) / d; with d = 0 (both moduli zero) the remainder is
    // b - a itself and s is only used when that is zero.
    gen quotient(0);
    const gen remainder = gen_irem_quo(s, d, quotient);
    if (!gen_is_zero(remainder)) raise_bad_argument_value_msg("No Integer Solution");
    s = std::move(quotient);
  }
  // Reduced modulo the product m1 m2 (not the lcm), symmetrically.
  return smod_value(gen_add(a, gen_mul(gen_mul(m1, u), s)), gen_mul(m1, m2));
}

gen gen_minus_one_pow(const gen& n) {
  switch (n.type) {
    case _SMALLINT_:
      return gen(n.val % 2 ? -1 : 1);
    case _BIGINT:
      return gen(mpz_even_p(gen_mpz(n)) ? 1 : -1);
    default:
      break;
  }
  if (gen_is_undef(n) || gen_is_inf(n)) return symbol_undef;
  if (n.type == _SYMB) {
    const symbolic_node& s = n.symb();
    if (s.operation == fn_minus) return gen_minus_one_pow(s.argument);
    if (s.operation == fn_plus) {
      if (s.argument.type != _VECT) return gen_minus_one_pow(s.argument);
      gen product(1);
      for (const gen& term : s.argument.vect()) product = gen_mul(product, gen_minus_one_pow(term));
      return product;
    }
  }
  vecteur args;
  args.reserve(2);
  args.push_back(gen(-1));
  args.push_back(n);
  return gen_symbolic(fn_pow, gen_from_vecteur(std::move(args), VECT_SEQUENCE));
}

gen gen_iquo_nearest(const gen& a, const gen& b) {
  check_stack_depth();
  // For an integer the sign test is immediate; other values ask the sign
  // test of the arithmetic whether -a is strictly positive.
  const bool negative = gen_is_plain_integer(a) ? is_integer_negative(a) : gen_is_strictly_positive(gen_neg(a), nullptr);
  if (negative) return gen_neg(gen_iquo_nearest(gen_neg(a), b));
  return gen_iquo(gen_add(a, gen_iquo(b, 2)), b);
}

}  // namespace zarn
