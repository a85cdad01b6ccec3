// Value builders and a structural comparison shared by the arithmetic tests.
#pragma once

#include <gmp.h>
#include <mpfr.h>

#include <cstdlib>
#include <string>

#include "poly/fraction.h"
#include "poly/polynome.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/longfloat.h"
#include "values/vecteur.h"

namespace zarn {

// Always a _BIGINT, whatever the size.
inline gen big(const char* text) {
  mpz_t z;
  mpz_init_set_str(z, text, 10);
  gen g = gen_from_mpz(z);
  mpz_clear(z);
  return g;
}

// The integer of a decimal text, narrowed to an immediate when it fits.
inline gen integer(const char* digits) {
  mpz_t z;
  mpz_init_set_str(z, digits, 10);
  gen g = gen_from_mpz_narrowed(z);
  mpz_clear(z);
  return g;
}

inline gen gauss(int re, int im) { return gen_from_complex_int(re, im); }

// The decimal digits of a big integer.
inline std::string big_text(const gen& g) {
  char* s = mpz_get_str(nullptr, 10, gen_mpz(g));
  std::string r(s);
  std::free(s);
  return r;
}

inline gen long_float(double d) { return gen_from_real_object(real_object(d)); }

inline gen modular(const gen& value, const gen& modulus) { return gen_from_modular_pair(value, modulus); }

// Structural equality: same tags, subtypes and contents (doubles bit for
// bit, big integers kept apart from immediates), independent of the
// equality of values.
inline bool same(const gen& a, const gen& b) {
  if (a.type != b.type || a.subtype != b.subtype) return false;
  switch (a.type) {
    case _SMALLINT_: return a.val == b.val;
    case _DOUBLE_: return a.bits == b.bits;
    case _BIGINT: return mpz_cmp(gen_mpz(a), gen_mpz(b)) == 0;
    case _LONGFLOAT: return mpfr_equal_p(a.lf().number, b.lf().number) != 0;
    case _IDNT: return a.ref == b.ref;
    case _STRING: return a.str() == b.str();
    case _COMPLEX:
    case _MODULAR: return same(a.pair()[0], b.pair()[0]) && same(a.pair()[1], b.pair()[1]);
    case _FRAC: return same(a.frac().num, b.frac().num) && same(a.frac().den, b.frac().den);
    case _POLYNOME: {
      const polynome& p = a.poly();
      const polynome& q = b.poly();
      if (p.dim != q.dim || p.coord.size() != q.coord.size()) return false;
      for (std::size_t i = 0; i < p.coord.size(); ++i)
        if (p.coord[i].index.exponents() != q.coord[i].index.exponents() || !same(p.coord[i].value, q.coord[i].value))
          return false;
      return true;
    }
    case _VECT: {
      const vecteur& u = a.vect();
      const vecteur& v = b.vect();
      if (u.size() != v.size()) return false;
      for (std::size_t i = 0; i < u.size(); ++i)
        if (!same(u[i], v[i])) return false;
      return true;
    }
    case _SYMB: return a.symb().operation == b.symb().operation && same(a.symb().argument, b.symb().argument);
    default: return a.ref == b.ref;
  }
}

}  // namespace zarn
