// Builders and checks shared by the polynomial tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/pow.h"
#include "poly/poly_arith.h"
#include "poly/poly_mul.h"
#include "poly/polynome.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/numbers.h"

namespace zarn {

// A polynome of dim variables from (coefficient, exponents) terms, sorted
// in plex order unless asked to keep the order given.
inline polynome make_poly(int dim, std::initializer_list<std::pair<gen, index_t>> terms, bool sort = true) {
  // The terms are added as given: repeated exponents are not merged and zero coefficients are not
  // dropped, so the caller must avoid both if the result has to be well formed.
  polynome p(dim);
  for (const auto& t : terms) p.coord.emplace_back(t.first, index_m(t.second));
  if (sort) polynome_sort(p);
  return p;
}

// Each term prints as %%%{coefficient,[exponents]%%%}, joined by +; the expected strings in the
// tests use this form.
inline std::string ptext(const polynome& p) { return polynome_to_string(p); }

// The invariants every operation keeps: exponent vectors of dim entries,
// sorted strictly by the polynome's own order (so no two are equal), no
// zero coefficient.
inline ::testing::AssertionResult well_formed(const polynome& p) {
  // The checks run in this order for each term: length first, then zero, then its place after the
  // term before it.
  for (std::size_t k = 0; k < p.coord.size(); ++k) {
    if (p.coord[k].index.size() != static_cast<std::size_t>(p.dim))
      return ::testing::AssertionFailure() << "term " << k << " has the wrong length in " << ptext(p);
    if (gen_is_zero(p.coord[k].coeff)) return ::testing::AssertionFailure() << "zero term " << k << " in " << ptext(p);
    // The first term has no predecessor. The order has to hold strictly, so two equal neighbours
    // fail as well.
    if (k && !p.monomial_order(p.coord[k - 1], p.coord[k]))
      return ::testing::AssertionFailure() << "terms " << k - 1 << " and " << k << " out of order in " << ptext(p);
  }
  return ::testing::AssertionSuccess();
}

// The same terms (exponents and structurally equal coefficients), in order.
inline ::testing::AssertionResult same_poly(const polynome& a, const polynome& b) {
  // Comparing the sizes first keeps the loop within both lists. The monomial order stored in the
  // polynomes is not compared, only the sequence of terms.
  if (a.dim == b.dim && a.coord.size() == b.coord.size()) {
    bool equal = true;
    for (std::size_t k = 0; k < a.coord.size() && equal; ++k)
      equal = a.coord[k].index.exponents() == b.coord[k].index.exponents() && same(a.coord[k].coeff, b.coord[k].coeff);
    if (equal) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ptext(a) << "\n  differs from\n" << ptext(b);
}

// Kinds of random coefficients.
enum class coeff_kind { small, word, big, mixed_int, doubles, rationals };

inline gen random_coeff(std::mt19937& rng, coeff_kind kind) {
  std::uniform_int_distribution<int> small(-9, 9);
  switch (kind) {
    case coeff_kind::small: {
      // No kind may return 0, as it would break the invariant of no zero terms. A drawn 0 becomes
      // 1 here, and other fixed values below.
      int c = small(rng);
      return gen(c ? c : 1);
    }
    case coeff_kind::word: {
      std::uniform_int_distribution<long long> d(-(1LL << 40), 1LL << 40);
      long long c = d(rng);
      return gen_from_int64(c ? c : 7);
    }
    case coeff_kind::big: {
      std::uniform_int_distribution<long long> d(1, 1LL << 62);
      // Both factors are at least 1, so the product cannot be 0 and needs no replacement; the sign
      // is drawn separately.
      gen c = gen_from_int64(d(rng));
      c = gen_mul(c, gen_from_int64(d(rng)));  // about 2^120
      return small(rng) < 0 ? gen_neg(c) : c;
    }
    case coeff_kind::mixed_int: {
      switch (rng() % 3) {
        case 0: return random_coeff(rng, coeff_kind::small);
        case 1: return random_coeff(rng, coeff_kind::word);
        default: return random_coeff(rng, coeff_kind::big);
      }
    }
    case coeff_kind::doubles: {
      std::uniform_real_distribution<double> d(-4.0, 4.0);
      double c = d(rng);
      return gen(c == 0.0 ? 0.5 : c);
    }
    case coeff_kind::rationals: {
      // Numerators run from -9 to 9 and denominators from 1 to 5, so some draws have integral
      // values, such as 4/2.
      int n = small(rng), d = 1 + static_cast<int>(rng() % 5);
      return gen_div(gen(n ? n : 1), gen(d));
    }
  }
  return gen(1);
}

// A random polynome with up to `terms` terms of degree below maxdeg in each
// variable (plex sorted, no zero, no repeated exponents).
inline polynome random_poly(std::mt19937& rng, int dim, int terms, int maxdeg, coeff_kind kind) {
  // Keyed by exponent vector, so a vector drawn twice keeps the later coefficient and the result
  // has fewer terms than asked for.
  std::map<index_t, gen> chosen;
  // maxdeg must be at least 1, or the range would be empty; a maxdeg of 3 gives exponents 0 to 2.
  std::uniform_int_distribution<int> e(0, maxdeg - 1);
  for (int k = 0; k < terms; ++k) {
    index_t v(static_cast<std::size_t>(dim));
    for (int& x : v) x = e(rng);
    chosen[v] = random_coeff(rng, kind);
  }
  polynome p(dim);
  for (const auto& t : chosen) p.coord.emplace_back(t.second, index_m(t.first));
  // The map runs through its keys in ascending order, while plex order puts the largest exponents
  // first.
  polynome_sort(p);
  return p;
}

// A polynome of dim variables from a text with integer coefficients, the
// variables x, y, z, t, u (numbers 1 to 5), + - * ^ and parentheses:
// poly_of("(x+1)^2*y-3", 2).
class poly_text_reader {
 public:
  // The reader keeps the pointer and moves it through the text, so the text must end with a null
  // character and outlive the reader. Each level calls the one that binds tighter: sum, product,
  // power, atom, and atom returns to sum for parentheses.
  poly_text_reader(const char* text, int dim) : s_(text), dim_(dim) {}
  polynome read() {
    polynome p = sum();
    skip();
    // Whatever the grammar does not take ends up here. In "2x" the x is left over, because a
    // product needs its *.
    if (*s_) ADD_FAILURE() << "unread text: " << s_;
    return p;
  }

 private:
  void skip() {
    while (*s_ == ' ') ++s_;
  }
  polynome sum() {
    skip();
    bool negative = false;
    // A leading sign applies to the whole first product, so -x^2*y is read as -(x^2*y). Signs are
    // taken only here and between products, not after * or ^.
    if (*s_ == '-' || *s_ == '+') negative = *s_++ == '-';
    polynome p = product();
    if (negative) p = polynome_neg(p);
    for (skip(); *s_ == '+' || *s_ == '-'; skip()) {
      const char op = *s_++;
      const polynome q = product();
      // Adding to p from the left makes x-y-z mean (x-y)-z.
      p = op == '+' ? polynome_add(p, q) : polynome_sub(p, q);
    }
    return p;
  }
  polynome product() {
    polynome p = power();
    for (skip(); *s_ == '*'; skip()) {
      ++s_;
      p = polynome_mul(p, power());
    }
    return p;
  }
  polynome power() {
    polynome p = atom();
    skip();
    if (*s_ == '^') {
      ++s_;
      skip();
      int n = 0;
      while (*s_ >= '0' && *s_ <= '9') n = 10 * n + (*s_++ - '0');
      // Starting from 1 gives the constant 1 for exponent 0. The power is built with polynome_mul
      // and not with polynome_pow, so expected values do not depend on the power code being
      // tested.
      polynome r = polynome_from_constant(gen(1), dim_);
      for (int k = 0; k < n; ++k) r = polynome_mul(r, p);
      return r;
    }
    return p;
  }
  polynome atom() {
    skip();
    if (*s_ == '(') {
      ++s_;
      polynome p = sum();
      skip();
      if (*s_ == ')') ++s_;
      return p;
    }
    if (*s_ >= '0' && *s_ <= '9') {
      // The digits are gathered as text, so a literal is not limited to the range of an int.
      std::string digits;
      while (*s_ >= '0' && *s_ <= '9') digits += *s_++;
      return polynome_from_constant(integer(digits.c_str()), dim_);
    }
    static const std::string names = "xyztu";
    // The position in names is the variable's number less one. With dim 2, z is found at position
    // 2 and refused, though it is a known name.
    const std::size_t v = names.find(*s_);
    if (v == std::string::npos || static_cast<int>(v) >= dim_) {
      ADD_FAILURE() << "unknown variable at: " << s_;
      ++s_;
      return polynome(dim_);
    }
    ++s_;
    polynome p(dim_);
    p.coord.push_back(monomial_variable(gen(1), static_cast<int>(v) + 1, dim_));
    return p;
  }
  const char* s_;
  int dim_;
};

inline polynome poly_of(const char* text, int dim) { return poly_text_reader(text, dim).read(); }

// Equal up to sign.
inline ::testing::AssertionResult same_up_to_sign(const polynome& a, const polynome& b) {
  // Unlike same_poly, this relies on polynome_equal and tries both signs of b.
  if (polynome_equal(a, b) || polynome_equal(a, polynome_neg(b))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ptext(a) << "\n  is not +-\n" << ptext(b);
}

}  // namespace zarn
