// Number predicates and integer helpers.
#include "values/numbers.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "arith/fraction_pair.h"
#include "elementary/operators.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/operator_table.h"
#include "values/payloads.h"

namespace zarn {

// ---------------------------------------------------------------------------
// Tests on values

bool gen_is_zero(const gen& g) {
  // The recursion follows the nesting of the value, so the stack is checked before going down.
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_: return g.val == 0;
    case _DOUBLE_: return std::fabs(g.dbl) <= eval_context_epsilon(nullptr);  // false for NaN
    case _BIGINT: return mpz_sgn(gen_mpz(g)) == 0;
    case _LONGFLOAT: return g.lf().is_zero();
    case _COMPLEX: return gen_is_zero(g.pair()[0]) && gen_is_zero(g.pair()[1]);
    case _POLYNOME: return g.poly().coord.empty();
    // Through vecteur_is_zero an empty list counts as zero, and so does a list of nested lists of
    // zeros.
    case _VECT: return vecteur_is_zero(g.vect());
    case _FRAC: return gen_is_zero(g.frac().num);
    case _MODULAR: return gen_is_zero(g.pair()[0]);
    case _USERTYPE: return g.user().is_zero();
    default: return false;
  }
}

// Stricter than gen_is_zero: a double has to equal 0.0 with no epsilon, and a list is refused even
// when its elements are all zero.
bool gen_is_exactly_zero(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_: return g.val == 0;
    case _DOUBLE_: return g.dbl == 0.0;
    case _BIGINT: return mpz_sgn(gen_mpz(g)) == 0;
    case _LONGFLOAT: return g.lf().is_zero();
    case _COMPLEX: return gen_is_exactly_zero(g.pair()[0]) && gen_is_exactly_zero(g.pair()[1]);
    case _POLYNOME: return g.poly().coord.empty();
    case _FRAC: return gen_is_exactly_zero(g.frac().num);
    case _MODULAR: return gen_is_exactly_zero(g.pair()[0]);
    case _USERTYPE: return g.user().is_zero();
    default: return false;  // a list is never exactly zero
  }
}

bool vecteur_is_zero(const vecteur& v) {
  for (const gen& e : v)
    if (!gen_is_zero(e)) return false;
  return true;
}

bool gen_is_integer(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_:
    case _BIGINT: return true;
    // A complex value whose imaginary part is exactly zero counts by its real part. Doubles fail
    // whatever their value, so 2.0 is not an integer here.
    case _COMPLEX: return gen_is_exactly_zero(g.pair()[1]) && gen_is_integer(g.pair()[0]);
    default: return false;
  }
}

bool gen_is_gaussian_integer(const gen& g) {
  switch (g.type) {
    case _SMALLINT_:
    case _BIGINT: return true;
    case _COMPLEX: return gen_is_integer(g.pair()[0]) && gen_is_integer(g.pair()[1]);
    default: return false;
  }
}

// Relies on the numeric order of the type tags: inserting a tag before _POLYNOME makes its values
// numbers.
bool gen_is_number(const gen& g) { return g.type < _POLYNOME; }

// Both parts of a complex value have to be approximate, so 1 + 2.5*i fails here, while
// gen_holds_approx, which needs just one part, accepts it.
bool gen_is_approx(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _DOUBLE_:
    case _LONGFLOAT: return true;
    case _COMPLEX:
      return g.subtype == (COMPLEX_REAL_DOUBLE | COMPLEX_IMAG_DOUBLE) ||
             (gen_is_approx(g.pair()[0]) && gen_is_approx(g.pair()[1]));
    default: return false;
  }
}

bool gen_holds_approx(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _DOUBLE_:
    case _LONGFLOAT: return true;
    case _COMPLEX: return gen_holds_approx(g.pair()[0]) || gen_holds_approx(g.pair()[1]);
    case _VECT:
      for (const gen& e : g.vect())
        if (gen_holds_approx(e)) return true;
      return false;
    case _SYMB: return gen_holds_approx(g.symb().argument);
    case _FRAC: return gen_holds_approx(g.frac().num) || gen_holds_approx(g.frac().den);
    case _POLYNOME:
      for (const monomial& t : g.poly().coord)
        if (gen_holds_approx(t.coeff)) return true;
      return false;
    default: return false;
  }
}

// Polynomials, _EXT and _SPOL1 values are internal by their type alone, so the search stops at
// them; lists, complex parts, fractions and symbolic arguments are entered.
bool gen_holds_internal_form(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _POLYNOME:
    case _EXT:
    case _SPOL1: return true;
    case _COMPLEX: return gen_holds_internal_form(g.pair()[0]) || gen_holds_internal_form(g.pair()[1]);
    case _VECT:
      for (const gen& e : g.vect())
        if (gen_holds_internal_form(e)) return true;
      return false;
    case _SYMB: return gen_holds_internal_form(g.symb().argument);
    case _FRAC: return gen_holds_internal_form(g.frac().num) || gen_holds_internal_form(g.frac().den);
    default: return false;
  }
}

// Fractions, symbolic values and identifiers reach the default and fail, even a fraction of two
// integers. An empty list passes.
bool gen_is_all_numeric(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX: return true;
    case _POLYNOME: {
      const polynome& p = g.poly();
      return polynome_is_constant(p) && gen_is_all_numeric(p.coord.front().coeff);
    }
    case _VECT: return vecteur_is_all_numeric(g.vect());
    case _EXT: return gen_is_all_numeric(g.pair()[0]) && gen_is_all_numeric(g.pair()[1]);
    default: return false;
  }
}

bool vecteur_is_all_numeric(const vecteur& v) {
  for (const gen& e : v)
    if (!gen_is_all_numeric(e)) return false;
  return true;
}

bool gen_contains_complex(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _COMPLEX: return true;
    case _VECT:
      for (const gen& e : g.vect())
        if (gen_contains_complex(e)) return true;
      return false;
    case _SYMB: return gen_contains_complex(g.symb().argument);
    default: return false;
  }
}

bool gen_holds_identifier(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _IDNT: return true;
    case _SYMB: return gen_holds_identifier(g.symb().argument);
    case _VECT:
      for (const gen& x : g.vect())
        if (gen_holds_identifier(x)) return true;
      return false;
    case _FRAC: return gen_holds_identifier(g.frac().num) || gen_holds_identifier(g.frac().den);
    default: return false;
  }
}

bool gen_has_non_finite(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _DOUBLE_: return !std::isfinite(g.dbl);
    case _LONGFLOAT: {
      const real_object& r = g.lf();
      return !r.not_inf() || !r.not_nan();
    }
    case _IDNT: return gen_is_undef(g);
    case _COMPLEX:
    case _EXT: return gen_has_non_finite(g.pair()[0]) || gen_has_non_finite(g.pair()[1]);
    case _FRAC: return gen_has_non_finite(g.frac().num) || gen_has_non_finite(g.frac().den);
    case _POLYNOME:
      for (const monomial& t : g.poly().coord)
        if (gen_has_non_finite(t.coeff)) return true;
      return false;
    case _VECT:
      for (const gen& e : g.vect())
        if (gen_has_non_finite(e)) return true;
      return false;
    case _SYMB: return gen_has_non_finite(g.symb().argument);
    default: return false;
  }
}

// Answers by type without looking inside: a symbolic value counts whatever its operation. Types
// not listed, lists among them, raise an error.
bool has_denominator(const gen& g) {
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX:
    case _POLYNOME:
    case _IDNT:
    case _EXT:
    case _MODULAR:
    case _USERTYPE: return false;
    case _SYMB:
    case _FRAC: return true;
    default: raise_bad_argument_type_msg("has_denominator");
  }
}

bool gen_is_perfect_square(const gen& g) {
  if (g.type == _BIGINT) return mpz_perfect_square_p(gen_mpz(g)) != 0;
  if (g.type != _SMALLINT_) return false;
  mpz_t z;
  mpz_init_set_si(z, g.val);
  const bool r = mpz_perfect_square_p(z) != 0;
  mpz_clear(z);
  return r;
}

bool gen_is_plain_summand(const gen& g) {
  // Identifiers are compared by payload address, so this recognises the shared undef and infinity
  // symbols themselves, not their names.
  if (g.type == _IDNT) return g.ref != symbol_undef.ref && g.ref != symbol_infinity.ref;
  if (g.type != _SYMB || gen_is_inf(g)) return false;
  const function_ref& op = g.symb().operation;
  return op == fn_times || op == fn_pow || op == fn_minus;
}

int gen_size(const gen& g) { return g.type == _SYMB ? symbolic_node_count(g) : 1; }

// A strict comparison, so it can serve as a sort order. Anything not symbolic has size 1, a long
// list included.
bool gen_size_less(const gen& a, const gen& b) { return gen_size(a) < gen_size(b); }

// ---------------------------------------------------------------------------
// Conversions

int gen_to_int(const gen& g) {
  switch (g.type) {
    case _SMALLINT_: return g.val;
    case _BIGINT: {
      // The result of mpz_get_si with a 32-bit long, whatever the width of
      // long here: the low 31 bits of the magnitude with the sign, computed
      // as GMP does (positive: low & 0x7FFFFFFF; negative:
      // -1 - ((low - 1) & 0x7FFFFFFF)).
      mpz_srcptr z = gen_mpz(g);
      const int sign = mpz_sgn(z);
      if (sign == 0) return 0;
      const std::uint64_t low = static_cast<std::uint64_t>(mpz_getlimbn(z, 0));
      if (sign > 0) return static_cast<int>(low & 0x7FFFFFFFu);
      // For -2147483648 the low part minus 1 is 0x7FFFFFFF, giving -1 - 2147483647, so the
      // smallest int survives the conversion.
      return -1 - static_cast<int>((low - 1) & 0x7FFFFFFFu);
    }
    case _COMPLEX: return gen_to_int(g.pair()[0]);
    default: raise_bad_argument_type_msg("To_int");
  }
}

namespace {

// Builds the value from its base-16 digits, the highest first: 300 is 18 * 16 + 12, where 18 is 1
// * 16 + 2. Each step stays below 2^32, which a double holds exactly.
double unsigned_to_double_exact(unsigned n) {
  static const double digits[16] = {0.0, 1.0, 2.0,  3.0,  4.0,  5.0,  6.0,  7.0,
                                    8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0};
  if (n <= 15) return digits[n];
  return unsigned_to_double_exact(n / 16) * 16.0 + digits[n % 16];
}

}  // namespace

double int_to_double_exact(int n) {
  // The magnitude is taken unsigned so that -2147483648 converts too.
  if (n < 0) return -unsigned_to_double_exact(0u - static_cast<unsigned>(n));
  return unsigned_to_double_exact(static_cast<unsigned>(n));
}

// ---------------------------------------------------------------------------
// Machine-integer helpers

int int_abs(int a) {
  // -2147483648 has no positive counterpart and is returned unchanged.
  return a < 0 ? static_cast<int>(0u - static_cast<unsigned>(a)) : a;
}

int int_min(int a, int b) { return a < b ? a : b; }

int int_max(int a, int b) { return a > b ? a : b; }

// The signs are dropped first: 12 and -18 go through (12, 18), (18, 12), (12, 6), (6, 0) and give
// 6.
int int_gcd(int a, int b) {
  // Euclid on the magnitudes: the same result as with truncating
  // remainders, without the overflow of -2147483648 % -1.
  unsigned x = static_cast<unsigned>(int_abs(a));
  unsigned y = static_cast<unsigned>(int_abs(b));
  while (y) {
    const unsigned r = x % y;
    x = y;
    y = r;
  }
  return static_cast<int>(x);
}

// The representative r of a modulo |b| with -|b|/2 < r <= |b|/2. Modulo 4, 7 gives 3 - 4 = -1, and
// both 2 and -2 give 2. A zero modulus returns a unchanged.
int int_smod(int a, int b) {
  if (b == 0) return a;
  const std::int64_t m = b < 0 ? -static_cast<std::int64_t>(b) : b;
  const std::int64_t r = a % m;
  if (m < 2 * r) return static_cast<int>(r - m);
  if (-m < 2 * r) return static_cast<int>(r);
  return static_cast<int>(r + m);
}

// Square and multiply on halved exponents: for 3^5 mod 7 the calls with n = 1, 2 and 5 give 3, 9 %
// 7 = 2 and 3 * 4 % 7 = 5. Remainders truncate, so a negative base can give a negative result.
int int_powmod(int a, unsigned n, int m) {
  if (n == 0) return 1;
  if (m == 0) raise_bad_argument_value_msg("Division by 0");
  const std::int64_t d = int_powmod(a, n / 2, m);
  // Both factors are at most 2^31 in magnitude, so the products fit in 64 bits.
  const std::int64_t e = (d * d) % m;
  if (n % 2) return static_cast<int>((static_cast<std::int64_t>(a) * e) % m);
  return static_cast<int>(e);
}

int int_invmod(int a, int n) {
  // Nothing is invertible modulo 0.
  if (n == 0) raise_bad_argument_value_msg("Not invertible");
  // These are their own inverses, 1 - n being congruent to 1. The comparison is in 64 bits because
  // 1 - n overflows an int for the smallest n.
  if (a == 1 || a == -1 || static_cast<std::int64_t>(a) == 1 - static_cast<std::int64_t>(n)) return a;
  // Extended Euclid; 64-bit terms keep -2147483648 / -1 defined.
  long long r0 = a, r1 = n;
  long long u0 = 1, u1 = 0;
  // Each r stays congruent to its u times a modulo n. For a = 3, n = 7 the remainders run 3, 7, 3,
  // 1, 0 and the 1 comes with u = -2; indeed 3 * -2 = -6 is 1 modulo 7. The result may be
  // negative, as here.
  while (r1 != 0) {
    const std::lldiv_t qr = std::div(r0, r1);
    r0 = r1;
    r1 = qr.rem;
    const long long u = u0 - qr.quot * u1;
    u0 = u1;
    u1 = u;
  }
  if (r0 == 1) return static_cast<int>(u0);
  // Truncating division of negative operands can end on -1, whose coefficient then needs its sign
  // flipped.
  if (r0 == -1) return static_cast<int>(-u0);
  raise_bad_argument_value_msg("Not invertible");
}

int int64_invmod(std::int64_t a, int n) {
  if (n == 0) raise_bad_argument_value_msg("Not invertible");
  // a % -1 would overflow for the smallest a; the remainder is 0 anyway.
  const std::int64_t r = (n == 1 || n == -1) ? 0 : a % n;
  // The remainder is smaller than |n| in magnitude, so narrowing it to int loses nothing.
  return int_invmod(static_cast<int>(r), n);
}

// ---------------------------------------------------------------------------
// GMP helpers

namespace {

// A GMP copy of an immediate or big integer. Copies rather than borrows, so
// that a result written into one of the operands cannot change the other.
class mpz_operand {
 public:
  mpz_t z;
  // A wrong type raises before z is initialised, and the destructor does not run for an object
  // whose constructor threw. A null message selects the generic type error.
  mpz_operand(const gen& g, const char* message) {
    if (g.type == _SMALLINT_) {
      mpz_init_set_si(z, g.val);
    } else if (g.type == _BIGINT) {
      mpz_init_set(z, gen_mpz(g));
    } else if (message) {
      raise_bad_argument_type_msg(message);
    } else {
      raise_bad_argument_type(nullptr);
    }
  }
  ~mpz_operand() { mpz_clear(z); }
  mpz_operand(const mpz_operand&) = delete;
  mpz_operand& operator=(const mpz_operand&) = delete;
};

// GMP aborts the whole process on a division by zero: refuse it first.
void check_divisor(const mpz_t b) {
  if (mpz_sgn(b) == 0) raise_bad_argument_value_msg("Division by 0");
}

}  // namespace

void gen_smod_big(const gen& a, const gen& b, mpz_t* out) {
  mpz_operand x(a, nullptr), y(b, nullptr);
  // Tested before q and r are initialised, since they are plain mpz_t that no destructor would
  // clear on an error.
  check_divisor(y.z);
  mpz_t q, r;
  mpz_init(q);
  mpz_init(r);
  mpz_mod(q, x.z, y.z);
  if (mpz_sgn(y.z) > 0)
    mpz_sub(r, q, y.z);
  else
    mpz_add(r, q, y.z);
  mpz_neg(r, r);  // -r
  // Here q is the remainder from 0 to |b| - 1 and r is |b| - q, so the representative nearer to
  // zero wins and a tie stays positive: 7 modulo 4 has q = 3, r = 1 and gives -1.
  if (mpz_cmp(q, r) <= 0) {
    mpz_set(*out, q);
  } else {
    mpz_neg(*out, r);
  }
  mpz_clear(q);
  mpz_clear(r);
}

// Truncates towards zero: -7 by 2 gives -3, and gen_irem_big gives the matching remainder -1.
void gen_iquo_big(const gen& a, const gen& b, mpz_t* out) {
  mpz_operand x(a, nullptr), y(b, nullptr);
  check_divisor(y.z);
  mpz_tdiv_q(*out, x.z, y.z);
}

void gen_irem_big(const gen& a, const gen& b, mpz_t* out) {
  mpz_operand x(a, nullptr), y(b, nullptr);
  check_divisor(y.z);
  mpz_tdiv_r(*out, x.z, y.z);
}

// The quotient goes to q and the remainder to out, both truncating. The operands are copied first,
// so q may be the same object as a or b.
void gen_iquorem_big(const gen& a, const gen& b, gen& q, mpz_t* out) {
  mpz_operand x(a, nullptr), y(b, nullptr);
  check_divisor(y.z);
  gen_int_to_bigint(q);
  // The quotient is written in place: q needs a big integer of its own.
  if (q.type != _BIGINT || q.ref_count() != 1) q = gen_from_mpz(x.z);
  mpz_tdiv_qr(gen_mpz(q), *out, x.z, y.z);
}

void gen_powmod_big(const gen& a, const gen& n, const gen& m, mpz_t* out) {
  mpz_operand x(a, nullptr), mod(m, nullptr);
  check_divisor(mod.z);
  if (n.type == _SMALLINT_ && n.val >= 0) {
    mpz_powm_ui(*out, x.z, static_cast<unsigned long>(n.val), mod.z);
    return;
  }
  mpz_operand e(n, nullptr);
  // A negative exponent needs the inverse; GMP would abort without one.
  if (mpz_sgn(e.z) < 0) {
    mpz_t inverse;
    mpz_init(inverse);
    const bool invertible = mpz_invert(inverse, x.z, mod.z) != 0;
    // Only the existence of the inverse matters, since mpz_powm inverts by itself; it is cleared
    // before the error can be raised.
    mpz_clear(inverse);
    if (!invertible) raise_bad_argument_value_msg("Not invertible");
  }
  mpz_powm(*out, x.z, e.z, mod.z);
}

// The header comes from std::malloc, not the counted operator new, so it has to end with mpz_clear
// and std::free, not delete.
mpz_t* mpz_new() {
  mpz_t* z = static_cast<mpz_t*>(std::malloc(sizeof(mpz_t)));
  if (!z) throw std::bad_alloc();
  mpz_init(*z);
  return z;
}

// ---------------------------------------------------------------------------
// Number theory

gen isqrt(const gen& g) {
  mpz_operand x(g, "isqrt");
  // GMP aborts on the square root of a negative number.
  if (mpz_sgn(x.z) < 0) raise_bad_argument_value_msg("isqrt");
  // Allocated after the type and sign checks, so their errors leave no block behind. The root is
  // rounded down: 10 gives 3.
  mpz_t* r = mpz_new();
  mpz_sqrt(*r, x.z);
  return gen_from_mpz_ptr(r);
}

int is_probab_prime_p(const gen& g) {
  mpz_operand x(g, "is_probab_prime_p");
  // GMP answers 2 for surely prime, 1 for probably prime and 0 for composite, so the result is
  // more than a truth value.
  return mpz_probab_prime_p(x.z, 25);
}

int gen_jacobi(const gen& a, const gen& b) {
  mpz_operand x(a, "jacobi"), y(b, "jacobi");
  return mpz_jacobi(x.z, y.z);
}

// For an odd prime b the Legendre symbol equals the Jacobi symbol, so the same call serves;
// whether b is prime is not tested.
int gen_legendre(const gen& a, const gen& b) {
  mpz_operand x(a, "legendre"), y(b, "legendre");
  return mpz_jacobi(x.z, y.z);
}

// A big integer gives one more than its bit length, an immediate one the bit length itself: 5
// gives 3 and 0 gives 0. A complex value takes the larger of its parts.
int gen_bindigits(const gen& g) {
  switch (g.type) {
    case _BIGINT: return static_cast<int>(mpz_sizeinbase(gen_mpz(g), 2)) + 1;
    case _COMPLEX: return int_max(gen_bindigits(g.pair()[0]), gen_bindigits(g.pair()[1]));
    case _SMALLINT_: {
      unsigned magnitude = static_cast<unsigned>(int_abs(g.val));
      int shifts = 0;
      while (magnitude) {
        magnitude >>= 1;
        ++shifts;
      }
      return shifts;
    }
    default: raise_bad_argument_type_msg("Bindigits");
  }
}

}  // namespace zarn
