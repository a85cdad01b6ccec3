// Value builders and a structural comparison shared by the tests.
//
// The builders make the records as they are stored: a complex number, a
// fraction or an extension is never narrowed or reduced, and nodes are
// built without evaluation, so that a test states exactly the value it
// hands to the code under test.
#pragma once

#include <gmp.h>
#include <mpfr.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "arith/fraction_pair.h"
#include "elementary/commands.h"
#include "poly/polynome.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/vecteur.h"

namespace zarn {

// The single-letter identifiers.
inline const gen& x() { return letter_gen('x'); }
inline const gen& y() { return letter_gen('y'); }
inline const gen& z() { return letter_gen('z'); }

// The identifier of a name.
inline gen var(const char* name) { return gen_from_identifier(identifier_from_string(name)); }

// A string value.
inline gen str(const std::string& s) { return gen_from_string(s); }

inline gen list(const vecteur& v, short subtype = VECT_LIST) { return gen_from_vecteur(v, subtype); }
inline gen seq(const vecteur& v) { return gen_from_vecteur(v, VECT_SEQUENCE); }

// A list of immediate integers.
inline gen ints(std::initializer_list<int> v) {
  vecteur out;
  for (int i : v) out.push_back(gen(i));
  return gen_from_vecteur(std::move(out));
}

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

// The _COMPLEX record re + i im, subtype 0: kept even when im is zero.
inline gen complex(const gen& re, const gen& im) { return gen(_COMPLEX, 0, new ref_gen_pair(re, im)); }

// The _FRAC record num/den, neither reduced nor normalised.
inline gen frac(const gen& num, const gen& den) { return gen_from_fraction(fraction(num, den)); }
inline gen ratio(int num, int den) { return frac(gen(num), gen(den)); }

// The _EXT record of a value (a coefficient list) over a minimal
// polynomial, without any reduction.
inline gen ext(const gen& value, const gen& minpoly) { return gen(_EXT, 0, new ref_gen_pair(value, minpoly)); }

// A polynome in one variable from (coefficient, exponent) terms, highest
// exponent first.
inline gen poly1(std::initializer_list<std::pair<gen, short>> terms) {
  polynome p(1);
  for (const auto& t : terms) p.coord.emplace_back(t.first, index_m(index_t{t.second}));
  return gen(_POLYNOME, 0, new ref_polynome(std::move(p)));
}

// Unevaluated nodes.
inline gen neg(const gen& g) { return gen_symbolic(fn_minus, g); }
inline gen inverse(const gen& g) { return gen_symbolic(fn_inv, g); }
inline gen sum(const vecteur& terms, short subtype = VECT_LIST) { return gen_symbolic(fn_plus, list(terms, subtype)); }
inline gen product(const vecteur& factors, short subtype = VECT_LIST) {
  return gen_symbolic(fn_times, list(factors, subtype));
}
inline gen power(const gen& base, const gen& exponent) { return gen_symbolic2(fn_pow, base, exponent); }

// The text of mpz_get_str (or mpz_get_str(nullptr, ...)), given back to
// GMP's release function: the engine's blocks are not all malloc's.
inline std::string gmp_text(char* s) {
  std::string r(s);
  void (*release)(void*, std::size_t) = nullptr;
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(s, r.size() + 1);
  return r;
}

// The decimal digits of a big integer.
inline std::string big_text(const gen& g) { return gmp_text(mpz_get_str(nullptr, 10, gen_mpz(g))); }

// A long float of d at the default precision, or rounded to bits bits.
inline gen long_float(double d) { return gen_from_real_object(real_object(d)); }
inline gen long_float(double d, long bits) {
  mpfr_t m;
  mpfr_init2(m, bits);
  mpfr_set_d(m, d, MPFR_RNDN);
  gen g = gen_from_real_object(real_object(m));
  mpfr_clear(m);
  return g;
}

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
        if (p.coord[i].index.exponents() != q.coord[i].index.exponents() || !same(p.coord[i].coeff, q.coord[i].coeff))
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
