// The total order of values and the term-list helpers built on it.
//
// The order is computed as a three-way comparison (order_compare) so that
// lists compare in one pass. Its layers, each deciding only when the layer
// above found the values equivalent:
//
//   1. Zero values of the tags up to _POLYNOME (gen_is_zero, so a double
//      within epsilon of 0 too) come after every other value and are all
//      equivalent to each other.
//   2. Different type tags: the smaller tag first.
//   3. The same tag:
//      integers (immediate, big)  increasing absolute value, then the
//                                 positive of two opposite values first;
//      doubles, long floats       decreasing absolute value, then the
//                                 positive first; NaN after every other
//                                 number of its kind, all NaNs equivalent;
//      complex numbers            decreasing modulus, then decreasing real
//                                 part, then decreasing imaginary part, all
//                                 compared exactly (numbers with a symbolic,
//                                 infinite or NaN part come after, by their
//                                 printed forms);
//      polynomials                fewer monomials first, then the leading
//                                 coefficients, then dimension, exponents
//                                 and coefficients monomial by monomial;
//      identifiers, strings       byte order of the names and texts;
//      lists                      shorter first, then element by element;
//      symbolic nodes             the operator (below), then the argument;
//      extensions                 the minimal polynomial, then the value;
//      modular values             equal moduli required ("Bad Argument
//                                 Value" otherwise), then the values;
//      every other tag            the printed forms (default context) in
//                                 byte order.
//   Operators are ordered by name in byte order ("^" keeps that rank even
//   when printpow renames it), and different objects of the same name by
//   their addresses, which are fixed for a run.
//
// This is a strict weak order: every layer is a comparison of keys, never a
// test with a tolerance. Value equality (gen_equal) is deliberately not one
// of the layers: it identifies doubles within epsilon, sets in any order and
// modular values by residue, and an order that treated such pairs as
// equivalent while ordering their neighbours would not be transitive (1.0,
// 1.0 + 6e-11 and 1.0 + 1.2e-10 would make a cycle). Values that are equal
// in the exact sense (same number, same name, same structure) are
// equivalent, so "a equals b gives false" still holds for them.
#include "arith/order.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/fraction_pair.h"
#include "arith/mul.h"
#include "elementary/commands.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

int order_compare(const gen& a, const gen& b);

template <typename T>
int three_way(const T& x, const T& y) {
  return (y < x) - (x < y);
}

// Opposite values of equal magnitude: the positive one first.
int positive_first(int sign_a, int sign_b) { return three_way(sign_b, sign_a); }

int compare_smallint(int a, int b) {
  const std::int64_t x = std::llabs(static_cast<std::int64_t>(a));
  const std::int64_t y = std::llabs(static_cast<std::int64_t>(b));
  if (x != y) return three_way(x, y);
  return positive_first(a, b);
}

int compare_bigint(const gen& a, const gen& b) {
  const int c = mpz_cmpabs(gen_mpz(a), gen_mpz(b));
  if (c != 0) return c > 0 ? 1 : -1;
  return positive_first(mpz_sgn(gen_mpz(a)), mpz_sgn(gen_mpz(b)));
}

int compare_double(double a, double b) {
  const bool nan_a = std::isnan(a), nan_b = std::isnan(b);
  if (nan_a || nan_b) return three_way(nan_a, nan_b);
  const double x = std::fabs(a), y = std::fabs(b);
  if (x != y) return three_way(y, x);  // decreasing absolute value
  return positive_first((a > 0) - (a < 0), (b > 0) - (b < 0));
}

int compare_longfloat(const real_object& a, const real_object& b) {
  const bool nan_a = mpfr_nan_p(a.number) != 0, nan_b = mpfr_nan_p(b.number) != 0;
  if (nan_a || nan_b) return three_way(nan_a, nan_b);
  const int c = mpfr_cmpabs(a.number, b.number);
  if (c != 0) return c > 0 ? -1 : 1;  // decreasing absolute value
  return positive_first(mpfr_sgn(a.number), mpfr_sgn(b.number));
}

// An exact rational copy of a finite real number (integer, double, long
// float, fraction of integers); false for anything else.
bool real_to_mpq(const gen& g, mpq_t out) {
  switch (g.type) {
    case _SMALLINT_:
      mpq_set_si(out, g.val, 1);
      return true;
    case _BIGINT:
      mpq_set_z(out, gen_mpz(g));
      return true;
    case _DOUBLE_:
      if (!std::isfinite(g.dbl)) return false;
      mpq_set_d(out, g.dbl);
      return true;
    case _LONGFLOAT: {
      const mpfr_srcptr x = g.lf().number;
      if (!mpfr_number_p(x)) return false;
      if (mpfr_zero_p(x)) {
        mpq_set_ui(out, 0, 1);
        return true;
      }
      mpz_t mantissa;
      mpz_init(mantissa);
      const mpfr_exp_t e = mpfr_get_z_2exp(mantissa, x);
      mpq_set_z(out, mantissa);
      if (e >= 0)
        mpq_mul_2exp(out, out, static_cast<mp_bitcnt_t>(e));
      else
        mpq_div_2exp(out, out, static_cast<mp_bitcnt_t>(-e));
      mpz_clear(mantissa);
      return true;
    }
    case _FRAC: {
      const gen& num = g.frac().num;
      const gen& den = g.frac().den;
      const bool integers = (num.type == _SMALLINT_ || num.type == _BIGINT) &&
                            (den.type == _SMALLINT_ || den.type == _BIGINT);
      if (!integers || gen_is_zero(den)) return false;
      mpz_t n, d;
      mpz_init(n);
      mpz_init(d);
      if (num.type == _SMALLINT_) mpz_set_si(n, num.val); else mpz_set(n, gen_mpz(num));
      if (den.type == _SMALLINT_) mpz_set_si(d, den.val); else mpz_set(d, gen_mpz(den));
      mpq_set_num(out, n);
      mpq_set_den(out, d);
      mpq_canonicalize(out);
      mpz_clear(n);
      mpz_clear(d);
      return true;
    }
    default:
      return false;
  }
}

// The exact parts of a complex number and its squared modulus.
struct exact_complex {
  mpq_t re, im, norm;
  bool exact;
  explicit exact_complex(const gen& z) {
    mpq_init(re);
    mpq_init(im);
    mpq_init(norm);
    exact = real_to_mpq(z.pair()[0], re) && real_to_mpq(z.pair()[1], im);
    if (exact) {
      mpq_t t;
      mpq_init(t);
      mpq_mul(norm, re, re);
      mpq_mul(t, im, im);
      mpq_add(norm, norm, t);
      mpq_clear(t);
    }
  }
  ~exact_complex() {
    mpq_clear(re);
    mpq_clear(im);
    mpq_clear(norm);
  }
  exact_complex(const exact_complex&) = delete;
  exact_complex& operator=(const exact_complex&) = delete;
};

int sign_of(int c) { return (c > 0) - (c < 0); }

int compare_printed(const gen& a, const gen& b) {
  return sign_of(gen_print_default(a).compare(gen_print_default(b)));
}

int compare_complex(const gen& a, const gen& b) {
  const exact_complex x(a), y(b);
  if (x.exact != y.exact) return x.exact ? -1 : 1;
  if (!x.exact) return compare_printed(a, b);
  int c = mpq_cmp(x.norm, y.norm);
  if (c != 0) return c > 0 ? -1 : 1;  // decreasing modulus
  c = mpq_cmp(x.re, y.re);
  if (c != 0) return c > 0 ? -1 : 1;
  c = mpq_cmp(x.im, y.im);
  return c > 0 ? -1 : (c < 0 ? 1 : 0);
}

int compare_polynome(const polynome& p, const polynome& q) {
  if (p.coord.size() != q.coord.size()) return three_way(p.coord.size(), q.coord.size());
  if (p.coord.empty()) return three_way(p.dim, q.dim);
  int c = order_compare(p.coord.front().coeff, q.coord.front().coeff);
  if (c != 0) return c;
  if (p.dim != q.dim) return three_way(p.dim, q.dim);
  for (std::size_t i = 0; i < p.coord.size(); ++i) {
    const index_t& e = p.coord[i].index.exponents();
    const index_t& f = q.coord[i].index.exponents();
    if (e != f) return e < f ? -1 : 1;
    c = order_compare(p.coord[i].coeff, q.coord[i].coeff);
    if (c != 0) return c;
  }
  return 0;
}

int compare_vecteur(const vecteur& a, const vecteur& b) {
  if (a.size() != b.size()) return three_way(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int c = order_compare(a[i], b[i]);
    if (c != 0) return c;
  }
  return 0;
}

// The name an operator is ordered by. printpow renames "^" in place; its
// rank must not move during a run, or sorted containers would break.
const std::string& operator_rank_name(const function_ref& f) {
  static const std::string power_name = "^";
  if (f == fn_pow) return power_name;
  return f.name();
}

int compare_operators(const function_ref& f, const function_ref& g) {
  if (f == g) return 0;
  const int c = sign_of(operator_rank_name(f).compare(operator_rank_name(g)));
  if (c != 0) return c;
  const std::less<const void*> before;
  return before(f.object, g.object) ? -1 : 1;
}

bool is_order_zero(const gen& g) { return g.type <= _POLYNOME && gen_is_zero(g); }

int order_compare(const gen& a, const gen& b) {
  check_stack_depth();
  const bool zero_a = is_order_zero(a), zero_b = is_order_zero(b);
  if (zero_a || zero_b) return three_way(zero_a, zero_b);
  if (a.type != b.type) return three_way(a.type, b.type);
  switch (a.type) {
    case _SMALLINT_: return compare_smallint(a.val, b.val);
    case _DOUBLE_: return compare_double(a.dbl, b.dbl);
    case _BIGINT: return compare_bigint(a, b);
    case _LONGFLOAT: return compare_longfloat(a.lf(), b.lf());
    case _COMPLEX: return compare_complex(a, b);
    case _POLYNOME: return compare_polynome(a.poly(), b.poly());
    case _IDNT:
      if (a.ref == b.ref) return 0;
      return sign_of(a.idnt().name.compare(b.idnt().name));
    case _VECT:
      if (a.ref == b.ref) return 0;
      return compare_vecteur(a.vect(), b.vect());
    case _SYMB: {
      if (a.ref == b.ref) return 0;
      const int c = compare_operators(a.symb().operation, b.symb().operation);
      if (c != 0) return c;
      return order_compare(a.symb().argument, b.symb().argument);
    }
    case _EXT: {
      const int c = order_compare(a.pair()[1], b.pair()[1]);
      if (c != 0) return c;
      return order_compare(a.pair()[0], b.pair()[0]);
    }
    case _STRING:
      if (a.ref == b.ref) return 0;
      return sign_of(a.str().compare(b.str()));
    case _MODULAR:
      if (order_compare(a.pair()[1], b.pair()[1]) != 0) raise_bad_argument_value(nullptr);
      return order_compare(a.pair()[0], b.pair()[0]);
    default:
      if (a.ref == b.ref) return 0;
      return compare_printed(a, b);
  }
}

// The base of g once negations and powers are removed.
const gen& strip_negations_and_powers(const gen& g) {
  const gen* x = &g;
  for (;;) {
    if (gen_is_symbolic_of(*x, fn_minus)) {
      x = &x->symb().argument;
    } else if (gen_is_symbolic_of(*x, fn_pow) && x->symb().argument.type == _VECT &&
               !x->symb().argument.vect().empty()) {
      x = &x->symb().argument.vect().front();
    } else {
      return *x;
    }
  }
}

bool is_two_element_list(const gen& g) { return g.type == _VECT && g.vect().size() == 2; }

}  // namespace

bool gen_order_less(const gen& a, const gen& b) { return order_compare(a, b) < 0; }

bool vecteur_order_less(const vecteur& a, const vecteur& b) { return compare_vecteur(a, b) < 0; }

bool gen_order_less_base(const gen& a, const gen& b) {
  return order_compare(strip_negations_and_powers(a), strip_negations_and_powers(b)) < 0;
}

// Two-element lists form one contiguous block of gen_order_less (tag _VECT,
// size 2); inside it the pairs are ordered by term, then coefficient, all
// decreasing, and outside it by the reverse of gen_order_less. Reordering
// inside a contiguous block keeps the order strict and weak.
bool coefficient_pair_order(const gen& a, const gen& b) {
  if (is_two_element_list(a) && is_two_element_list(b)) {
    const vecteur& x = a.vect();
    const vecteur& y = b.vect();
    const int c = order_compare(y[1], x[1]);
    if (c != 0) return c < 0;
    return order_compare(y[0], x[0]) < 0;
  }
  return order_compare(b, a) < 0;
}

vecteur coefficient_pairs_combine(const vecteur& pairs) {
  if (pairs.size() <= 1) return pairs;
  for (const gen& p : pairs)
    if (!is_two_element_list(p)) raise_bad_argument_type(nullptr);
  vecteur out;
  gen c = pairs.front().vect()[0];
  gen t = pairs.front().vect()[1];
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    const vecteur& p = pairs[i].vect();
    if (gen_equal(p[1], t)) {
      c = gen_add(c, p[0]);
    } else {
      out.push_back(gen_from_vecteur(vecteur_of2(c, t)));
      c = p[0];
      t = p[1];
    }
  }
  out.push_back(gen_from_vecteur(vecteur_of2(c, t)));
  return out;
}

gen gen_unnest_sums(const gen& g) {
  check_stack_depth();
  if (g.type == _VECT) {
    vecteur out;
    out.reserve(g.vect().size());
    for (const gen& x : g.vect()) out.push_back(gen_unnest_sums(x));
    return gen_from_vecteur(std::move(out), g.subtype);
  }
  if (g.type != _SYMB) return g;
  const symbolic_node& s = g.symb();
  if (s.operation == fn_plus) return sum_unnest(g);
  if (s.operation == fn_times && s.argument.type == _VECT && s.argument.vect().size() == 2)
    return gen_mul_symbolic(gen_unnest_sums(s.argument.vect()[0]), gen_unnest_sums(s.argument.vect()[1]),
                            default_context);
  return gen_symbolic(s.operation, gen_unnest_sums(s.argument));
}

gen sum_unnest(const gen& s) {
  if (!gen_is_symbolic_of(s, fn_plus)) return s;
  const gen& argument = s.symb().argument;
  if (argument.type != _VECT) return s;
  if (argument.vect().empty()) return gen(0);
  vecteur reversed;
  gen terms = argument;  // holds the list being walked
  for (;;) {
    const vecteur& v = terms.vect();
    if (v.empty()) break;
    for (std::size_t i = v.size() - 1; i >= 1; --i) reversed.push_back(gen_unnest_sums(v[i]));
    const gen& first = v.front();
    if (!gen_is_symbolic_of(first, fn_plus)) {
      reversed.push_back(gen_unnest_sums(first));
      break;
    }
    if (first.symb().argument.type != _VECT) {
      reversed.push_back(first);
      break;
    }
    const gen inner = first.symb().argument;
    terms = inner;
  }
  std::reverse(reversed.begin(), reversed.end());
  return gen_symbolic(fn_plus, gen_from_vecteur(std::move(reversed)));
}

}  // namespace zarn
