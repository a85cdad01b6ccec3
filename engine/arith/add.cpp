// Sums and differences of values: the fast path for two immediate integers,
// the dispatchers by type pair, the in-place forms and their helpers. The
// pairs no dispatcher case handles end in gen_add_symbolic /
// gen_sub_symbolic (symbolic_sum.cpp).
#include "arith/fraction.h"
#include "arith/add.h"

#include <gmp.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "arith/dispatch.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/fraction_pair.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "arith/vector_ops.h"
#include "calculus/series.h"
#include "elementary/commands.h"
#include "normal/alg_ext.h"
#include "normal/normal.h"
#include "poly/poly_arith.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/payloads.h"
#include "values/print.h"

namespace zarn {

std::uint32_t interruption_counter = 0;

namespace {

// Being constexpr, it lets a pair of tags serve as a case label in the dispatchers below.
constexpr int key(gen_tag a, gen_tag b) { return dispatch_key(a, b); }

// The magnitude of an int as an unsigned long, -2147483648 included.
unsigned long magnitude(int v) {
  // The value is widened before it is negated: in int, -(-2147483648) would overflow, while here
  // it gives 2147483648.
  return v < 0 ? static_cast<unsigned long>(-static_cast<std::int64_t>(v)) : static_cast<unsigned long>(v);
}

// z := z + v for a machine integer v.
void mpz_add_int(mpz_ptr z, int v) {
  // The GMP calls take an unsigned operand, so the sign of v selects the operation: adding -5
  // subtracts 5.
  if (v >= 0)
    mpz_add_ui(z, z, magnitude(v));
  else
    mpz_sub_ui(z, z, magnitude(v));
}

// z := z - v for a machine integer v.
void mpz_sub_int(mpz_ptr z, int v) {
  if (v <= 0)
    mpz_add_ui(z, z, magnitude(v));
  else
    mpz_sub_ui(z, z, magnitude(v));
}

// big + v, narrowed to an immediate integer when it fits.
gen bigint_add_int(const gen& big, int v) {
  return gen_from_mpz_computed([&](mpz_ptr z) { mpz_set(z, gen_mpz(big)); mpz_add_int(z, v); });
}

// After an in-place update of an unshared big integer: fewer than 32 binary
// digits make it an immediate integer again.
void shrink_in_place(gen& a) {
  // The size in base 2 ignores the sign, so the test accepts magnitudes up to 2147483647;
  // -2147483648 needs 32 digits and stays a big integer here. The value is read out of z before
  // the assignment replaces the payload z points into.
  mpz_srcptr z = gen_mpz(a);
  if (mpz_sizeinbase(z, 2) < 32) a = gen(static_cast<int>(mpz_get_si(z)));
}

// Adds two lists according to their subtypes. The order of the tests matters: dense polynomials
// and VECT_PNT are settled first, because the geometric tests after them would send other
// geometric subtypes to the symbolic sum.
gen vecteur_plus_vecteur(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.subtype == VECT_POLY1) {
    gen left(a);  // not changed: the in-place flag is clear
    return gen_poly1_add(left, b, false);
  }
  const vecteur& av = a.vect();
  // b is added to the first element only, and the last element is carried over unchanged. The
  // emptiness test protects front() and back().
  if (a.subtype == VECT_PNT && !av.empty())
    return gen_from_vecteur(vecteur_of2(gen_add(av.front(), b), av.back()), VECT_PNT);
  // The geometric operand is passed first in both calls, so the operands are swapped when it is b.
  // VECT_POINT is exempt and is added coordinate by coordinate.
  if (vect_subtype_is_geometric(a.subtype) && a.subtype != VECT_POINT) return gen_add_symbolic(a, b, ctx);
  if (vect_subtype_is_geometric(b.subtype) && b.subtype != VECT_POINT) return gen_add_symbolic(b, a, ctx);
  // The sum of two points is a plain list, no longer a point.
  if (a.subtype == VECT_POINT && b.subtype == VECT_POINT)
    return gen_from_vecteur(vecteur_add(av, b.vect()), VECT_LIST);
  // The subtype of a wins; that of b is used only when a has subtype 0.
  return gen_from_vecteur(vecteur_add(av, b.vect()), a.subtype != 0 ? a.subtype : b.subtype);
}

// Follows the same order of tests as the sum, but operands cannot be swapped here, and the final
// result takes its subtype from a alone.
gen vecteur_minus_vecteur(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.subtype == VECT_POLY1) {
    gen left(a);
    return gen_poly1_sub(left, b, false);
  }
  const vecteur& av = a.vect();
  if (a.subtype == VECT_PNT && !av.empty())
    return gen_from_vecteur(vecteur_of2(gen_sub(av.front(), b), av.back()), VECT_PNT);
  if (vect_subtype_is_geometric(a.subtype) && a.subtype != VECT_POINT) return gen_sub_symbolic(a, b, ctx);
  if (a.subtype == VECT_POINT && b.subtype == VECT_POINT)
    return gen_from_vecteur(vecteur_sub(av, b.vect()), VECT_LIST);
  return gen_from_vecteur(vecteur_sub(av, b.vect()), a.subtype);
}

// A complex number with a long-float part.
bool has_long_float_part(const gen& g) {
  return g.type == _COMPLEX && (g.pair()[0].type == _LONGFLOAT || g.pair()[1].type == _LONGFLOAT);
}

// An exact fraction (a complex one too) as a long float complex at the
// precision of the complex long float model: the symbolic sum made the
// fraction a double, and the sum with it a double.
gen fraction_like(const gen& f, const gen& model) {
  long bits = 0;
  // The larger precision of the two parts is used; a part that is not a long float does not count.
  // Callers check has_long_float_part first, so at least one part sets bits.
  for (const gen& part : {model.pair()[0], model.pair()[1]})
    if (part.type == _LONGFLOAT) bits = std::max(bits, part.lf().precision());
  const gen& num = f.frac().num;
  if (num.type != _COMPLEX) return gen_to_long_float(f, static_cast<int>(bits));
  const gen& den = f.frac().den;
  // Each part of the numerator is divided by the denominator while still exact and rounded only
  // afterwards: (1+2i)/3 becomes the long floats of 1/3 and 2/3.
  return gen_from_complex_parts(gen_to_long_float(gen_div(num.pair()[0], den), static_cast<int>(bits)),
                                gen_to_long_float(gen_div(num.pair()[1], den), static_cast<int>(bits)));
}

// The default branch of the sum: single tags, then the symbolic sum.
gen add_general(const gen& a, const gen& b, const eval_context* ctx) {
  // The fraction is converted and the sum restarted, so that the dispatcher's numeric cases can
  // take the pair. This comes before the tests on single tags, which would otherwise let the pair
  // fall through to the symbolic sum.
  if (a.type == _FRAC && has_long_float_part(b)) return gen_add_ctx(fraction_like(a, b), b, ctx);
  if (b.type == _FRAC && has_long_float_part(a)) return gen_add_ctx(a, fraction_like(b, a), ctx);
  // A string on either side turns the sum into concatenation, the other operand being printed with
  // ctx: "n=" + 3 gives "n=3" and 3 + "n" gives "3n". Coming before the user type and long float
  // tests, it applies to those operands too.
  if (a.type == _STRING) return gen_from_string(a.str() + gen_print(b, ctx));
  if (b.type == _STRING) return gen_from_string(gen_print(a, ctx) + b.str());
  if (a.type == _USERTYPE) return a.user().add(b);
  // The user type is taken to add commutatively.
  if (b.type == _USERTYPE) return b.user().add(a);
  if (a.type == _LONGFLOAT) return real_object_add_gen(a.lf(), b);
  if (b.type == _LONGFLOAT) return real_object_add_gen(b.lf(), a);
  return gen_add_symbolic(a, b, ctx);
}

gen sub_general(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.type == _FRAC && has_long_float_part(b)) return gen_sub_ctx(fraction_like(a, b), b, ctx);
  if (b.type == _FRAC && has_long_float_part(a)) return gen_sub_ctx(a, fraction_like(b, a), ctx);
  if (a.type == _USERTYPE) return a.user().sub(b);
  // Without a reversed subtraction on the user type, a - b is computed as (-b) + a, which again
  // relies on addition being commutative.
  if (b.type == _USERTYPE) return gen_add(b.user().neg(), a);
  if (a.type == _LONGFLOAT) return real_object_sub_gen(a.lf(), b);
  if (b.type == _LONGFLOAT) return real_object_add_gen(b.lf().neg(), a);
  if (a.type == _STRING) return a;  // a string minus anything is the string
  return gen_sub_symbolic(a, b, ctx);
}

gen add_identifiers(const gen& a, const gen& b) {
  // undef and the unsigned infinity follow the rules of the symbolic sum,
  // so that every road to the same pair gives the same answer: undef
  // absorbs everything, and infinity + infinity is undef (the two
  // directions are unknown).
  if (gen_is_undef(a) || gen_is_undef(b)) return symbol_undef;
  // Tested after undef, so undef + infinity is undef. A single infinity absorbs the other
  // identifier, whatever its name.
  const bool a_inf = gen_is_infinity_symbol(a);
  const bool b_inf = gen_is_infinity_symbol(b);
  if (a_inf && b_inf) return symbol_undef;
  if (a_inf) return a;
  if (b_inf) return b;
  // Two ordinary names simply become a sum node; equal names are not singled out, so x + x is not
  // turned into 2*x at this point.
  return gen_symbolic2(fn_plus, a, b);
}

}  // namespace

// ---------------------------------------------------------------------------
// Entry points

gen gen_add_ctx(const gen& a, const gen& b, const eval_context* ctx) {
  // Adding in 64 bits cannot overflow: 2147483647 + 1 reaches gen_from_int64 as 2147483648. This
  // path also skips the stack check and the interruption poll of the dispatcher.
  if (a.type == _SMALLINT_ && b.type == _SMALLINT_)
    return gen_from_int64(static_cast<std::int64_t>(a.val) + b.val);
  return gen_add_dispatch(a, b, dispatch_key(a, b), ctx);
}

gen gen_sub_ctx(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.type == _SMALLINT_ && b.type == _SMALLINT_)
    return gen_from_int64(static_cast<std::int64_t>(a.val) - b.val);
  return gen_sub_dispatch(a, b, dispatch_key(a, b), ctx);
}

// The forms without a context use default_context. The context reaches the printing of operands
// joined to strings and the symbolic sums, so code that holds its own context should call the _ctx
// forms.
gen gen_add(const gen& a, const gen& b) { return gen_add_ctx(a, b, default_context); }
gen gen_sub(const gen& a, const gen& b) { return gen_sub_ctx(a, b, default_context); }

gen operator+(const gen& a, const gen& b) { return gen_add_ctx(a, b, default_context); }
gen operator-(const gen& a, const gen& b) { return gen_sub_ctx(a, b, default_context); }

gen& operator+=(gen& a, const gen& b) {
  gen_add_inplace(a, b, default_context);
  return a;
}

gen& operator-=(gen& a, const gen& b) {
  gen_sub_inplace(a, b, default_context);
  return a;
}

// The result is a second gen holding the value of a. While a caller keeps it, a payload they share
// has more than one holder, and the next in-place update of a takes the copying path.
gen gen_add_inplace_default_ctx(gen& a, const gen& b) { return gen_add_inplace(a, b, default_context); }
gen gen_sub_inplace_default_ctx(gen& a, const gen& b) { return gen_sub_inplace(a, b, default_context); }

// ---------------------------------------------------------------------------
// Dispatchers

gen gen_add_dispatch(const gen& a, const gen& b, int k, const eval_context* ctx) {
  // k must be the dispatch_key of a and b as they are now: the cases read the payload for those
  // tags without testing them again. The stack check is needed because complex parts and list
  // elements come back through gen_add_ctx.
  check_stack_depth();
  interruption_poll();
  switch (k) {
    // Callers normally take the inline path for two immediates.
    case key(_SMALLINT_, _SMALLINT_): return gen_from_int64(static_cast<std::int64_t>(a.val) + b.val);
    case key(_SMALLINT_, _DOUBLE_): return gen(static_cast<double>(a.val) + b.dbl);
    case key(_DOUBLE_, _SMALLINT_): return gen(a.dbl + static_cast<double>(b.val));
    case key(_DOUBLE_, _DOUBLE_): return gen(a.dbl + b.dbl);
    // A double makes the result a double, even against an exact integer; mpz_get_d drops the
    // digits that do not fit.
    case key(_DOUBLE_, _BIGINT): return gen(a.dbl + mpz_get_d(gen_mpz(b)));
    case key(_BIGINT, _DOUBLE_): return gen(mpz_get_d(gen_mpz(a)) + b.dbl);
    case key(_SMALLINT_, _BIGINT): return bigint_add_int(b, a.val);
    case key(_BIGINT, _SMALLINT_): return bigint_add_int(a, b.val);
    case key(_BIGINT, _BIGINT): {
      return gen_from_mpz_computed([&](mpz_ptr z) { mpz_add(z, gen_mpz(a), gen_mpz(b)); });
    }
    // When a double meets a long float the result is only a double: the long float gives up its
    // extra precision, since the double has none to match it.
    case key(_DOUBLE_, _LONGFLOAT): return gen(a.dbl + b.lf().to_double());
    case key(_LONGFLOAT, _DOUBLE_): return gen(a.lf().to_double() + b.dbl);
    case key(_LONGFLOAT, _LONGFLOAT): return gen_from_real_object(a.lf().add(b.lf()));
    case key(_SMALLINT_, _COMPLEX):
    case key(_DOUBLE_, _COMPLEX):
    case key(_BIGINT, _COMPLEX):
    case key(_LONGFLOAT, _COMPLEX):
      // A real operand touches the real part only: 5 + (2+3i) gives 7+3i, the imaginary part being
      // passed on as it is.
      return gen_from_complex_parts(gen_add_ctx(a, b.pair()[0], ctx), b.pair()[1]);
    case key(_COMPLEX, _SMALLINT_):
    case key(_COMPLEX, _DOUBLE_):
    case key(_COMPLEX, _BIGINT):
    case key(_COMPLEX, _LONGFLOAT):
      return gen_from_complex_parts(gen_add_ctx(a.pair()[0], b, ctx), a.pair()[1]);
    case key(_COMPLEX, _COMPLEX):
      return gen_from_complex_parts(gen_add_ctx(a.pair()[0], b.pair()[0], ctx),
                                    gen_add_ctx(a.pair()[1], b.pair()[1], ctx));
    case key(_SMALLINT_, _POLYNOME):
    case key(_DOUBLE_, _POLYNOME):
    case key(_BIGINT, _POLYNOME):
    case key(_LONGFLOAT, _POLYNOME):
    case key(_COMPLEX, _POLYNOME):
    case key(_MODULAR, _POLYNOME):
    // Addition commutes, so the scalar on the left shares the helper used for a scalar on the
    // right.
    case key(_USERTYPE, _POLYNOME): return gen_from_polynome(polynome_add_scalar(b.poly(), a));
    case key(_POLYNOME, _SMALLINT_):
    case key(_POLYNOME, _DOUBLE_):
    case key(_POLYNOME, _BIGINT):
    case key(_POLYNOME, _LONGFLOAT):
    case key(_POLYNOME, _COMPLEX):
    case key(_POLYNOME, _MODULAR):
    case key(_POLYNOME, _USERTYPE): return gen_from_polynome(polynome_add_scalar(a.poly(), b));
    case key(_POLYNOME, _POLYNOME): return addpoly(a, b);
    case key(_IDNT, _IDNT): return add_identifiers(a, b);
    case key(_VECT, _VECT): return vecteur_plus_vecteur(a, b, ctx);
    case key(_SPOL1, _SPOL1): return gen_from_spol1(series_add(a.spol1(), b.spol1(), ctx));
    case key(_FRAC, _FRAC): return gen_from_fraction_reduced(fraction_add(a.frac(), b.frac()));
    case key(_EXT, _EXT): return ext_add(a, b, ctx);
    case key(_STRING, _STRING): return gen_from_string(a.str() + b.str());
    case key(_MODULAR, _MODULAR): return modular_add(a.pair(), b.pair());
    // Mixed pairs such as an integer with a long float, a fraction or an identifier have no case
    // of their own and are sorted out by add_general.
    default: return add_general(a, b, ctx);
  }
}

gen gen_sub_dispatch(const gen& a, const gen& b, int k, const eval_context* ctx) {
  check_stack_depth();
  interruption_poll();
  switch (k) {
    case key(_SMALLINT_, _SMALLINT_): return gen_from_int64(static_cast<std::int64_t>(a.val) - b.val);
    case key(_SMALLINT_, _DOUBLE_): return gen(static_cast<double>(a.val) - b.dbl);
    case key(_DOUBLE_, _SMALLINT_): return gen(a.dbl - static_cast<double>(b.val));
    case key(_DOUBLE_, _DOUBLE_): return gen(a.dbl - b.dbl);
    case key(_DOUBLE_, _BIGINT): return gen(a.dbl - mpz_get_d(gen_mpz(b)));
    case key(_BIGINT, _DOUBLE_): return gen(mpz_get_d(gen_mpz(a)) - b.dbl);
    case key(_SMALLINT_, _BIGINT): {
      // a - b = -(b - a)
      return gen_from_mpz_computed([&](mpz_ptr z) {
        // The big operand goes into z first because the helper can only subtract a machine integer
        // from z: 3 - 10^20 is computed as 10^20 - 3, then negated.
        mpz_set(z, gen_mpz(b));
        mpz_sub_int(z, a.val);
        mpz_neg(z, z);
      });
    }
    case key(_BIGINT, _SMALLINT_): {
      return gen_from_mpz_computed([&](mpz_ptr z) { mpz_set(z, gen_mpz(a)); mpz_sub_int(z, b.val); });
    }
    case key(_BIGINT, _BIGINT): {
      return gen_from_mpz_computed([&](mpz_ptr z) { mpz_sub(z, gen_mpz(a), gen_mpz(b)); });
    }
    case key(_DOUBLE_, _LONGFLOAT): return gen(a.dbl - b.lf().to_double());
    case key(_LONGFLOAT, _DOUBLE_): return gen(a.lf().to_double() - b.dbl);
    case key(_LONGFLOAT, _LONGFLOAT): return gen_from_real_object(a.lf().sub(b.lf()));
    case key(_SMALLINT_, _COMPLEX):
    case key(_DOUBLE_, _COMPLEX):
    case key(_BIGINT, _COMPLEX):
    case key(_LONGFLOAT, _COMPLEX):
      // Unlike in the sum, the imaginary part changes sign: 5 - (2+3i) gives 3-3i.
      return gen_from_complex_parts(gen_sub_ctx(a, b.pair()[0], ctx), gen_neg(b.pair()[1]));
    case key(_COMPLEX, _SMALLINT_):
    case key(_COMPLEX, _DOUBLE_):
    case key(_COMPLEX, _BIGINT):
    case key(_COMPLEX, _LONGFLOAT):
      return gen_from_complex_parts(gen_sub_ctx(a.pair()[0], b, ctx), a.pair()[1]);
    case key(_COMPLEX, _COMPLEX):
      return gen_from_complex_parts(gen_sub_ctx(a.pair()[0], b.pair()[0], ctx),
                                    gen_sub_ctx(a.pair()[1], b.pair()[1], ctx));
    case key(_SMALLINT_, _POLYNOME):
    case key(_DOUBLE_, _POLYNOME):
    case key(_BIGINT, _POLYNOME):
    case key(_COMPLEX, _POLYNOME):
    case key(_MODULAR, _POLYNOME): return gen_from_polynome(scalar_sub_polynome(a, b.poly()));
    case key(_POLYNOME, _SMALLINT_):
    case key(_POLYNOME, _DOUBLE_):
    case key(_POLYNOME, _BIGINT):
    case key(_POLYNOME, _LONGFLOAT):
    case key(_POLYNOME, _COMPLEX):
    case key(_POLYNOME, _MODULAR):
    case key(_POLYNOME, _USERTYPE): return gen_from_polynome(polynome_sub_scalar(a.poly(), b));
    case key(_POLYNOME, _POLYNOME): return subpoly(a, b);
    // Two identifiers have no case here, unlike in the sum; they pass through sub_general to
    // gen_sub_symbolic.
    case key(_VECT, _VECT): return vecteur_minus_vecteur(a, b, ctx);
    case key(_SPOL1, _SPOL1): return gen_from_spol1(series_sub(a.spol1(), b.spol1(), ctx));
    case key(_FRAC, _FRAC): return gen_from_fraction_reduced(fraction_sub(a.frac(), b.frac()));
    case key(_EXT, _EXT): return ext_sub(a, b, ctx);
    case key(_MODULAR, _MODULAR): return modular_sub(a.pair(), b.pair());
    default: return sub_general(a, b, ctx);
  }
}

// ---------------------------------------------------------------------------
// In-place forms

namespace {

// a = a + b (a - b when subtract) in place: doubles and machine integers
// directly, an unshared big integer or dense polynomial without a new
// payload, everything else (and any shared payload, whose other holders
// keep the old value) through the plain operation.
template <bool subtract>
gen add_or_sub_inplace(gen& a, const gen& b, const eval_context* ctx) {
  const int k = dispatch_key(a, b);
  // Doubles and machine integers are stored in the gen itself, so overwriting them cannot disturb
  // another holder and no reference count is needed.
  if (k == key(_DOUBLE_, _DOUBLE_)) {
    a.dbl = subtract ? a.dbl - b.dbl : a.dbl + b.dbl;
    return a;
  }
  // The key of two machine integers is 0. x is 64 bits wide, so neither the sum nor the difference
  // can overflow before the range test.
  if (k == 0) {
    const std::int64_t x = a.val;
    const std::int64_t s = subtract ? x - b.val : x + b.val;
    // The in-place form keeps the whole 32-bit range, -2147483648 included.
    if (s >= INT32_MIN && s <= INT32_MAX)
      a.val = static_cast<int>(s);
    else
      a = gen_from_int64(s);
    return a;
  }
  interruption_poll();
  // The result is complete before it is assigned to a, so b may be the same object as a.
  const auto plain = [&] { a = subtract ? gen_sub_ctx(a, b, ctx) : gen_add_ctx(a, b, ctx); };
  // Below this point a payload may be overwritten, so a must be its only holder; otherwise other
  // gens sharing it would change value too.
  if (a.ref_count() > 1) {
    plain();
    return a;
  }
  switch (k) {
    case key(_BIGINT, _BIGINT):
      // GMP allows the result to be one of the operands. A cancellation can leave a small number
      // in big storage, for example 2^40 - (2^40 - 1) = 1, which is why the shrink must follow.
      if (subtract)
        mpz_sub(gen_mpz(a), gen_mpz(a), gen_mpz(b));
      else
        mpz_add(gen_mpz(a), gen_mpz(a), gen_mpz(b));
      shrink_in_place(a);
      break;
    case key(_BIGINT, _SMALLINT_):
      if (subtract)
        mpz_sub_int(gen_mpz(a), b.val);
      else
        mpz_add_int(gen_mpz(a), b.val);
      shrink_in_place(a);
      break;
    case key(_VECT, _VECT):
      if (a.subtype == VECT_POLY1) {
        // The flag true asks for the update to happen in a itself, so the returned value is not
        // used.
        if (subtract)
          gen_poly1_sub(a, b, true);
        else
          gen_poly1_add(a, b, true);
        // When all coefficients cancel, the empty list is replaced by the integer 0, so a may no
        // longer be a list afterwards. The type is tested again because the call above received a
        // by reference.
        if (a.type == _VECT && a.vect().empty()) a = gen(0);
        break;
      }
      // Other lists need the subtype rules of vecteur_plus_vecteur and vecteur_minus_vecteur,
      // which build a new list.
      plain();
      break;
    default: plain(); break;
  }
  return a;
}

}  // namespace

gen gen_add_inplace(gen& a, const gen& b, const eval_context* ctx) { return add_or_sub_inplace<false>(a, b, ctx); }

gen gen_sub_inplace(gen& a, const gen& b, const eval_context* ctx) { return add_or_sub_inplace<true>(a, b, ctx); }

// ---------------------------------------------------------------------------
// Polynomials

polynome polynome_add_scalar(const polynome& p, const gen& c) {
  if (gen_is_exactly_zero(c)) return p;
  polynome r(p);
  // The constant term, if present, is the last entry of coord. Appending one when it is missing
  // therefore keeps the order of terms: x^2 + x plus 5 gets 5 at the end.
  if (r.coord.empty() || !r.coord.back().index.is_zero()) {
    r.coord.emplace_back(c, index_m_zeros(p.dim));
    return r;
  }
  gen& constant = r.coord.back().coeff;
  constant = gen_add(constant, c);
  // No term with a zero coefficient may remain: x + 5 plus -5 drops the constant and leaves x. If
  // it was the only term, coord becomes empty, which is the zero polynomial.
  if (gen_is_exactly_zero(constant)) r.coord.pop_back();
  return r;
}

polynome polynome_sub_scalar(const polynome& p, const gen& c) {
  if (gen_is_exactly_zero(c)) return p;
  polynome r(p);
  if (r.coord.empty() || !r.coord.back().index.is_zero()) {
    // With no constant term to subtract from, the new one is 0 - c, hence the negation.
    r.coord.emplace_back(gen_neg(c), index_m_zeros(p.dim));
    return r;
  }
  gen& constant = r.coord.back().coeff;
  constant = gen_sub(constant, c);
  if (gen_is_exactly_zero(constant)) r.coord.pop_back();
  return r;
}

polynome scalar_sub_polynome(const gen& c, const polynome& p) {
  if (gen_is_exactly_zero(c)) return polynome_neg(p);
  // c - p is computed as -p + c: 5 - (x+2) becomes -x - 2 + 5 = -x + 3.
  return polynome_add_scalar(polynome_neg(p), c);
}

gen addpoly(const gen& a, const gen& b) {
  // Both tags are checked because poly() is read right after, and this function can be called
  // without going through the dispatcher.
  if (a.type != _POLYNOME || b.type != _POLYNOME) raise_bad_argument_type_msg("addpoly");
  if (a.poly().coord.empty()) return b;
  if (b.poly().coord.empty()) return a;
  // Not collapsed: a sum that cancels stays a polynome.
  return gen(_POLYNOME, 0, new ref_polynome(polynome_add(a.poly(), b.poly())));
}

gen subpoly(const gen& a, const gen& b) {
  if (a.type != _POLYNOME || b.type != _POLYNOME) raise_bad_argument_type_msg("subpoly");
  if (b.poly().coord.empty()) return a;
  // No shortcut for an empty a: the merge yields the negated b.
  return gen(_POLYNOME, 0, new ref_polynome(polynome_sub(a.poly(), b.poly())));
}

// ---------------------------------------------------------------------------
// Long floats, fractions, modular values

gen real_object_add_gen(const real_object& r, const gen& x) {
  // Exact operands are rounded to the precision of r, so 1/10 gets as many digits as r has. The
  // dispatchers settle a double against a long float themselves, as a double; only a direct call
  // reaches that case here, and it yields a long float.
  switch (x.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _FRAC: return gen_from_real_object(r.add(real_object_from_gen(x, static_cast<int>(r.precision()))));
    case _LONGFLOAT: return gen_from_real_object(r.add(x.lf()));
    default: return gen_add_symbolic(gen_from_real_object(r), x, default_context);
  }
}

// The order is fixed as r - x. For x - r, sub_general negates r and uses the addition instead.
gen real_object_sub_gen(const real_object& r, const gen& x) {
  switch (x.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _FRAC: return gen_from_real_object(r.sub(real_object_from_gen(x, static_cast<int>(r.precision()))));
    case _LONGFLOAT: return gen_from_real_object(r.sub(x.lf()));
    default: return gen_sub_symbolic(gen_from_real_object(r), x, default_context);
  }
}

fraction fraction_add(const fraction& f, const fraction& g) {
  const gen& A = f.num;
  const gen& B = f.den;
  const gen& C = g.num;
  const gen& D = g.den;
  // With a denominator of 1 no gcd is needed: 2/1 + 1/3 is (2*3 + 1)/3 = 7/3, and adding a
  // multiple of D to C brings in no new common factor with D.
  if (gen_is_one(B)) return fraction(gen_add(gen_mul(A, D), C), D);
  if (gen_is_one(D)) return fraction(gen_add(gen_mul(C, B), A), B);
  gen r(B);
  gen s(D);
  // Splits the denominators as B = g0*r and D = g0*s, r and s being reduced in place. For 1/6 +
  // 1/4, g0 = 2, r = 3 and s = 2, so the numerator is 1*2 + 1*3 = 5 over 2*3*2 = 12.
  gen g0 = simplify_num_den_by_gcd(r, s);
  gen numerator;
  if (A.type == _POLYNOME && C.type == _POLYNOME && r.type == _POLYNOME && s.type == _POLYNOME)
    numerator = foisplus(A.poly(), s.poly(), C.poly(), r.poly());
  else
    numerator = gen_add(gen_mul(A, s), gen_mul(C, r));
  // A sum that cancels, such as 1/6 + (-1/6), leaves here as 0/1 and does not keep the old
  // denominator.
  if (gen_is_exactly_zero(numerator)) return fraction(numerator, gen_one);
  // Over integer denominators a Gaussian numerator keeps an integer
  // denominator: the Gaussian gcd would move a factor 1+i into it
  // (-1/2+i/2 became i/(1-i)).
  gen den = gen_mul(gen_mul(g0, r), s);
  if (reduce_gaussian_over_integer(numerator, den)) return fraction(numerator, den);
  // With reduced operands only g0 can still share a factor with the numerator. For 1/6 + 1/10, g0
  // = 2, r = 3, s = 5 and the numerator is 8; dividing both by 2 leaves 4 over 1*3*5 = 15.
  simplify_num_den_by_gcd(numerator, g0);
  return fraction(numerator, gen_mul(gen_mul(g0, r), s));
}

gen modular_sub(const gen* a, const gen* b) {
  // Element 0 is the value and element 1 the modulus. Values with different moduli cannot be
  // combined, so the moduli are compared before any arithmetic.
  if (gen_not_equal(a[1], b[1])) raise_bad_argument_value_msg("Mod are different");
  return gen_makemod(gen_sub(a[0], b[0]), a[1]);
}

// ---------------------------------------------------------------------------
// Vector helpers

gen vecteur_endpoints_difference(const vecteur& v) {
  // front() and back() need at least one element. With exactly one, the difference is that element
  // minus itself.
  if (v.empty()) raise_invalid_dimension(default_context);
  gen d = gen_sub(v.back(), v.front());
  if (d.type == _VECT) return d;
  // A scalar difference is split into its coordinates: the endpoints 1+i and 4+3i differ by 3+2i,
  // which gives [3,2].
  return gen_from_vecteur(vecteur_of2(gen_re(d, default_context), gen_im(d, default_context)), VECT_LIST);
}

// One step of Pascal's triangle: [1,2,1] gives 1, then 2+1 and 1+2, then 1. The closing 1 is a
// constant and not the last element of v, so the result is the next row only when v is itself such
// a row. An empty v gives [1].
vecteur vecteur_adjacent_sums(const vecteur& v) {
  vecteur out;
  out.reserve(v.size() + 1);
  if (!v.empty()) {
    out.push_back(v.front());
    for (std::size_t i = 1; i < v.size(); ++i) out.push_back(gen_add(v[i], v[i - 1]));
  }
  out.push_back(gen_one);
  return out;
}

vecteur binomial_row(int n) {
  // A negative n counts as its absolute value and 0 gives [1]. For n = 4 the rows grow step by
  // step from [1] to [1,4,6,4,1], each one a new list.
  const unsigned long steps = magnitude(n);
  vecteur row{gen_one};
  for (unsigned long i = 0; i < steps; ++i) row = vecteur_adjacent_sums(row);
  return row;
}

}  // namespace zarn
