// Equality of values.
//
// gen_equal_ctx switches once on the type-pair key (arith/dispatch.h); the
// pairs no case names fall to four general rules: identical words, a zero
// difference between two numbers, a user type's own test, else unequal.
#include "arith/equal.h"

#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "arith/add.h"
#include "arith/dispatch.h"
#include "arith/divide.h"
#include "arith/fraction_pair.h"
#include "arith/order.h"
#include "arith/parts.h"
#include "calculus/series_vector.h"
#include "poly/poly_mul.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/payloads.h"

namespace zarn {

namespace {

void set_mpz(mpz_t out, const gen& g) {
  if (g.type == _SMALLINT_)
    mpz_set_si(out, g.val);
  else
    mpz_set(out, gen_mpz(g));
}

// The residue of v modulo m in 0..|m|-1 (v itself for m = 0), for integer
// v and m.
void modular_residue(const gen& v, const gen& m, mpz_t out) {
  mpz_t modulus;
  mpz_init(modulus);
  set_mpz(out, v);
  set_mpz(modulus, m);
  if (mpz_sgn(modulus) != 0) mpz_mod(out, out, modulus);  // mpz_mod uses |modulus|
  mpz_clear(modulus);
}

// An integer k against a modular value (v, m). A modular value stands for
// its residue class: it equals every integer of that class, whatever
// representative it stores (3 mod 5 is stored as -2 and equals -2, 3 and
// 8), just as two modular values with one modulus are equal when their
// values are congruent. A value or modulus that is not an integer (nested
// modular values, polynomial moduli) is compared by its stored value.
bool integer_equals_modular(const gen& k, const gen* mod) {
  const gen& v = mod[0];
  const gen& m = mod[1];
  if (!gen_is_plain_integer(v) || !gen_is_plain_integer(m)) return gen_equal(k, v);
  mpz_t rv, rk;
  mpz_init(rv);
  mpz_init(rk);
  modular_residue(v, m, rv);
  modular_residue(k, m, rk);
  const bool equal = mpz_cmp(rv, rk) == 0;
  mpz_clear(rv);
  mpz_clear(rk);
  return equal;
}

// Two modular values: equal moduli and congruent values.
bool modular_equal(const gen* a, const gen* b, const eval_context* ctx) {
  if (!gen_equal_ctx(a[1], b[1], ctx)) return false;
  const gen& m = a[1];
  if (!gen_is_plain_integer(a[0]) || !gen_is_plain_integer(b[0]) || !gen_is_plain_integer(m)) return gen_equal(a[0], b[0]);
  mpz_t ra, rb;
  mpz_init(ra);
  mpz_init(rb);
  modular_residue(a[0], m, ra);
  modular_residue(b[0], m, rb);
  const bool equal = mpz_cmp(ra, rb) == 0;
  mpz_clear(ra);
  mpz_clear(rb);
  return equal;
}

bool polynome_equal(const gen& a, const gen& b) {
  if (a.ref == b.ref) return true;
  const polynome& p = a.poly();
  const polynome& q = b.poly();
  if (p.dim != q.dim || p.coord.size() != q.coord.size()) return false;
  for (std::size_t i = 0; i < p.coord.size(); ++i) {
    if (p.coord[i].index.exponents() != q.coord[i].index.exponents()) return false;
    if (!gen_equal(p.coord[i].coeff, q.coord[i].coeff)) return false;
  }
  return true;
}

bool vecteur_elements_equal(const vecteur& a, const vecteur& b, const eval_context* ctx) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!gen_equal_ctx(a[i], b[i], ctx)) return false;
  return true;
}

bool vecteur_gen_equal(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.ref == b.ref) return true;
  if (a.subtype != b.subtype) return false;
  if (a.subtype == 0) {
    const vecteur& x = a.vect();
    const vecteur& y = b.vect();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (!gen_equal(x[i], y[i])) return false;
    return true;
  }
  return vecteur_equal_by_subtype(a.vect(), b.vect(), a.subtype, ctx);
}

bool series_equal(const gen& a, const gen& b) {
  const series_vector& s = a.spol1();
  const series_vector& t = b.spol1();
  if (s.size() != t.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (!gen_equal(s[i].coeff, t[i].coeff) || !gen_equal(s[i].exponent, t[i].exponent)) return false;
  return true;
}

// The general rules for the pairs the switch does not name.
bool equal_general(const gen& a, const gen& b) {
  // The same immediate value with the same subtype, or the same payload.
  if (gen_is_same_object(a, b)) return true;
  // Two real numbers of different kinds: a zero difference within epsilon.
  if (a.type <= _LONGFLOAT && b.type <= _LONGFLOAT) return gen_is_zero(gen_sub(a, b));
  if (a.type == _USERTYPE) return a.user().equal(b);
  if (b.type == _USERTYPE) return b.user().equal(a);
  return false;
}

}  // namespace

bool gen_equal_ctx(const gen& a, const gen& b, const eval_context* ctx) {
  check_stack_depth();
  switch (dispatch_key(a, b)) {
    case dispatch_key(_SMALLINT_, _SMALLINT_):
      return a.val == b.val;
    case dispatch_key(_SMALLINT_, _DOUBLE_):
      return static_cast<double>(a.val) == b.dbl;
    case dispatch_key(_DOUBLE_, _SMALLINT_):
      return a.dbl == static_cast<double>(b.val);
    case dispatch_key(_DOUBLE_, _DOUBLE_):
      if (a.dbl == b.dbl) return true;
      if (std::isnan(a.dbl) && std::isnan(b.dbl)) return true;
      return std::fabs(a.dbl - b.dbl) < eval_context_epsilon(ctx);
    case dispatch_key(_SMALLINT_, _BIGINT):
      return mpz_cmp_si(gen_mpz(b), a.val) == 0;
    case dispatch_key(_BIGINT, _SMALLINT_):
      return mpz_cmp_si(gen_mpz(a), b.val) == 0;
    case dispatch_key(_BIGINT, _BIGINT):
      return mpz_cmp(gen_mpz(a), gen_mpz(b)) == 0;
    case dispatch_key(_SMALLINT_, _COMPLEX):
    case dispatch_key(_BIGINT, _COMPLEX):
      return gen_equal_ctx(a, b.pair()[0], ctx) && gen_is_zero(b.pair()[1]);
    case dispatch_key(_COMPLEX, _SMALLINT_):
    case dispatch_key(_COMPLEX, _BIGINT):
      return gen_equal_ctx(a.pair()[0], b, ctx) && gen_is_zero(a.pair()[1]);
    case dispatch_key(_COMPLEX, _COMPLEX):
      return gen_equal_ctx(a.pair()[0], b.pair()[0], ctx) && gen_equal_ctx(a.pair()[1], b.pair()[1], ctx);
    case dispatch_key(_SMALLINT_, _MODULAR):
    case dispatch_key(_BIGINT, _MODULAR):
      return integer_equals_modular(a, b.pair());
    case dispatch_key(_MODULAR, _SMALLINT_):
    case dispatch_key(_MODULAR, _BIGINT):
      return integer_equals_modular(b, a.pair());
    case dispatch_key(_MODULAR, _MODULAR):
      return modular_equal(a.pair(), b.pair(), ctx);
    case dispatch_key(_POLYNOME, _POLYNOME):
      return polynome_equal(a, b);
    case dispatch_key(_IDNT, _IDNT):
      return a.ref == b.ref || a.idnt().name == b.idnt().name;
    case dispatch_key(_VECT, _VECT):
      return vecteur_gen_equal(a, b, ctx);
    case dispatch_key(_SYMB, _SYMB):
      if (a.ref == b.ref) return true;
      return a.symb().operation == b.symb().operation && gen_equal(a.symb().argument, b.symb().argument);
    case dispatch_key(_SPOL1, _SPOL1):
      return series_equal(a, b);
    case dispatch_key(_FRAC, _FRAC):
      // No cross-multiplication: 2/4 and 1/2 are different values.
      return gen_equal(a.frac().num, b.frac().num) && gen_equal(a.frac().den, b.frac().den);
    case dispatch_key(_EXT, _EXT):
      return gen_equal(a.pair()[0], b.pair()[0]) && gen_equal(a.pair()[1], b.pair()[1]);
    case dispatch_key(_STRING, _STRING):
      return a.ref == b.ref || a.str() == b.str();
    case dispatch_key(_FUNCTION, _FUNCTION):
      return a.ref == b.ref || a.func() == b.func();
    default:
      return equal_general(a, b);
  }
}

bool gen_equal(const gen& a, const gen& b) { return gen_equal_ctx(a, b, default_context); }

bool gen_not_equal(const gen& a, const gen& b) { return !gen_equal(a, b); }

int vecteur_position(const vecteur& v, const gen& e) {
  if (e.type == _IDNT) {
    // Two identifiers are equal when they are the same record or have the
    // same name, as gen_equal has it, compared here without its dispatch.
    const std::string& name = e.idnt().name;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const gen& x = v[i];
      if (x.type == _IDNT ? x.ref == e.ref || x.idnt().name == name : x.type == _USERTYPE && gen_equal(x, e))
        return static_cast<int>(i) + 1;
    }
    return 0;
  }
  if (e.type == _SYMB) {
    // A node equals only a node (the same record at once) or a user type
    // that says so: lists of variables are searched for every factor of
    // every term.
    for (std::size_t i = 0; i < v.size(); ++i) {
      const gen& x = v[i];
      if (x.type == e.type ? x.ref == e.ref || gen_equal(x, e) : x.type == _USERTYPE && gen_equal(x, e))
        return static_cast<int>(i) + 1;
    }
    return 0;
  }
  for (std::size_t i = 0; i < v.size(); ++i)
    if (gen_equal(v[i], e)) return static_cast<int>(i) + 1;
  return 0;
}

bool vecteur_equal_by_subtype(const vecteur& a, const vecteur& b, int subtype, const eval_context* ctx) {
  if (a.size() != b.size()) return false;
  if (vecteur_elements_equal(a, b, ctx)) return true;
  if (subtype == VECT_LINE && a.size() == 2) {
    // Plane points are complex numbers: C and D lie on the line AB exactly
    // when (C - A) / (B - A) and (D - A) / (B - A) are real.
    const gen& A = a[0];
    const gen& B = a[1];
    if (gen_equal_ctx(A, B, ctx)) return false;
    const gen direction = gen_sub(B, A);
    for (const gen& point : b) {
      const gen ratio = gen_div(gen_sub(point, A), direction);
      if (!gen_is_zero(gen_im(ratio, ctx))) return false;
    }
    return true;
  }
  if (subtype == VECT_SET) {
    vecteur x = a;
    vecteur y = b;
    std::sort(x.begin(), x.end(), gen_order_less);
    std::sort(y.begin(), y.end(), gen_order_less);
    return vecteur_elements_equal(x, y, ctx);
  }
  return false;
}

bool gen_is_one(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_: return g.val == 1;
    case _DOUBLE_: return g.dbl == 1.0;
    case _BIGINT: return mpz_cmp_si(gen_mpz(g), 1) == 0;
    case _COMPLEX: return gen_is_one(g.pair()[0]) && gen_is_zero(g.pair()[1]);
    case _POLYNOME: return polynome_is_one(g.poly());
    case _VECT: return g.vect().size() == 1 && gen_is_one(g.vect().front());
    case _FRAC: return gen_equal(g.frac().num, g.frac().den);
    case _MODULAR:
      // By residue, like the equality: an unreduced 6 modulo 5 is one too.
      // Modulo 1 (or -1) the only class is that of 0: it counts as zero,
      // not as one.
      if (gen_is_plain_integer(g.pair()[0]) && gen_is_plain_integer(g.pair()[1])) {
        const gen& m = g.pair()[1];
        if (m.type == _SMALLINT_ && (m.val == 1 || m.val == -1)) return false;
        return integer_equals_modular(gen(1), g.pair());
      }
      return gen_is_one(g.pair()[0]);
    case _USERTYPE: return g.user().is_one();
    default: return false;  // a long float included
  }
}

bool operator==(const gen& a, const gen& b) { return gen_equal(a, b); }

bool operator!=(const gen& a, const gen& b) { return !gen_equal(a, b); }

}  // namespace zarn
