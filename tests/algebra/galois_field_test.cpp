// Finite fields GF(p^m): the choice of the primitive polynomial, the
// element arithmetic against a schoolbook reference, the order of the
// generator, and gcds and factorisations of polynomials over the field.
// Random inputs come from the platform's 15-bit generator with fixed
// seeds.
#include "algebra/galois_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/arith.h"
#include "normal/modpoly.h"
#include "platform/crt_rand.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "poly/poly_factor.h"
#include "poly/poly_gcd.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "poly/polynome.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

struct field_size {
  int p, m;
};
// A field of characteristic 2, one of an odd small characteristic and one
// whose characteristic lies above the trial-division bound of 10000.
const field_size test_fields[] = {{2, 8}, {3, 5}, {10007, 2}};

gen make_field(int p, int m) { return cmd_GF(gen_from_vecteur(vecteur{gen(p), gen(m)}, VECT_SEQUENCE)); }

const galois_field& field_of(const gen& g) {
  const galois_field* f = galois_field_of(g);
  if (!f) throw std::runtime_error("not a field element: " + text(g));
  return *f;
}

long long field_order(const field_size& f) {
  long long n = 1;
  for (int k = 0; k < f.m; ++k) n *= f.p;
  return n;
}

// 0 .. n - 1 from two 15-bit draws.
int draw(unsigned long& state, long long n) {
  const long long r = static_cast<long long>(crt_rand_next(state)) * 32768 + crt_rand_next(state);
  return static_cast<int>(r % n);
}

gen random_element(const gen& field, const field_size& f, unsigned long& state) {
  return field_of(field).makegen(draw(state, field_order(f)));
}

// The coefficients of an element, lowest degree first, as machine integers.
std::vector<long long> low_first(const gen& element) {
  const vecteur& a = field_of(element).a.vect();
  std::vector<long long> out;
  for (auto it = a.rbegin(); it != a.rend(); ++it) out.push_back(it->val);
  return out;
}

// The schoolbook product of two elements modulo p and the monic P,
// symmetric residues, lowest degree first without high zeros.
std::vector<long long> reference_product(const gen& u, const gen& v, const galois_field& F) {
  const long long p = F.p.val;
  const std::vector<long long> a = low_first(u), b = low_first(v);
  std::vector<long long> c(a.size() + b.size() + 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] = (c[i + j] + a[i] * b[j]) % p;
  std::vector<long long> P;
  for (auto it = F.P.vect().rbegin(); it != F.P.vect().rend(); ++it) P.push_back(it->val);
  const std::size_t m = P.size() - 1;
  for (std::size_t k = c.size(); k-- > m;) {
    const long long t = c[k];
    for (std::size_t j = 0; j <= m; ++j) c[k - m + j] = ((c[k - m + j] - t * P[j]) % p + p) % p;
  }
  c.resize(m);
  for (long long& x : c) {
    x = ((x % p) + p) % p;
    if (x > p / 2) x -= p;
  }
  while (!c.empty() && c.back() == 0) c.pop_back();
  return c;
}

// The prime divisors of n by trial division.
std::vector<long long> prime_divisors(long long n) {
  std::vector<long long> out;
  for (long long d = 2; d * d <= n; ++d)
    if (n % d == 0) {
      out.push_back(d);
      while (n % d == 0) n /= d;
    }
  if (n > 1) out.push_back(n);
  return out;
}

TEST(GaloisFieldPolynomial, FirstPrimitivePolynomialInTheCandidateOrder) {
  struct row {
    int p, m;
    std::string P;
  };
  const row rows[] = {
      {2, 3, "[1,1,0,1]"},     // X^3+X^2+1, the sixth candidate
      {2, 4, "[1,1,0,0,1]"},   // X^4+X^3+1
      {3, 3, "[1,-1,0,1]"},    // X^3+2X^2+1
      {3, 2, "[1,1,-1]"},      // X^2+1 is irreducible, X of order 4: X^2+X+2
      {10007, 2, "[1,-2,5]"},  // X^2+1 again not primitive
  };
  for (const row& r : rows) EXPECT_EQ(text(gen_from_vecteur(find_primitive_polynomial(r.p, r.m))), r.P) << r.p;
}

TEST(GaloisFieldPolynomial, IrreduciblePrimitiveTestTellsTheThreeCases) {
  struct row {
    std::vector<int> P;
    int p;
    int result;
    std::string Q;
  };
  const row rows[] = {
      {{1, 1, 0, 1}, 2, 1, "[1,1,0,1]"},
      {{1, 0, 0, 1}, 2, 0, ""},                // X^3+1 = (X+1)(X^2+X+1)
      {{1, 1, 1, 1, 1}, 2, 2, "[1,0,0,1,1]"},  // X of order 5; X^4+X+1
      {{1, 0, 1}, 3, 2, "[1,1,-1]"},
      {{2, 0, 2}, 3, 2, "[1,1,-1]"},  // made monic first
      {{1, 0, 1}, 5, 0, ""},          // 2^2 = -1 modulo 5
      {{1, 1, 0}, 7, 0, ""},          // X divides it
  };
  for (const row& r : rows) {
    vecteur P, Q;
    for (int c : r.P) P.push_back(gen(c));
    EXPECT_EQ(irreducible_primitive_test(P, gen(r.p), Q), r.result) << text(P);
    if (r.result) { EXPECT_EQ(text(Q), r.Q) << text(P); }
  }
  vecteur Q;
  EXPECT_EQ(error_text([&] { irreducible_primitive_test(vecteur{gen(1), gen(1)}, gen(2), Q); }),
            "irreducibility: degree too short[1,1] Error: Bad Argument Value");
  vecteur big(41, gen(0));
  big.front() = gen(1);
  big.back() = gen(1);
  EXPECT_EQ(error_text([&] { irreducible_primitive_test(big, gen(2), Q); }),
            "Characteristic or degree too large p^m=1099511627776 Error: Bad Argument Value");
}

TEST(GaloisFieldArithmetic, RandomElementsSatisfyTheFieldLaws) {
  for (const field_size& f : test_fields) {
    const gen F = make_field(f.p, f.m);
    const galois_field& field = field_of(F);
    unsigned long state = 20240601 + f.p;
    for (int trial = 0; trial < 150; ++trial) {
      const gen a = random_element(F, f, state), b = random_element(F, f, state), c = random_element(F, f, state);
      const gen ab = gen_mul(a, b);
      if (!gen_is_zero(a) && !gen_is_zero(b)) {
        ASSERT_EQ(low_first(ab), reference_product(a, b, field)) << text(a) << " * " << text(b);
      }
      ASSERT_TRUE(gen_equal(gen_mul(a, gen_add(b, c)), gen_add(ab, gen_mul(a, c)))) << text(a);
      ASSERT_TRUE(gen_equal(gen_sub(gen_add(a, b), b), a)) << text(a);
      ASSERT_TRUE(gen_is_zero(gen_add(a, gen_neg(a)))) << text(a);
      if (!gen_is_zero(a)) {
        const gen inverse = gen_inv(a, nullptr);
        ASSERT_TRUE(gen_is_one(gen_mul(a, inverse))) << text(a) << " " << text(inverse);
        ASSERT_TRUE(gen_equal(gen_div(ab, a), b)) << text(a);
      }
    }
    // A multiple of p times an element is the integer 0; the inverse of
    // zero is the field itself.
    const gen a = field.makegen(f.p + 1);
    EXPECT_EQ(text(gen_mul(a, gen(f.p))), "0");
    EXPECT_TRUE(field_of(field_of(gen_sub(a, a)).inv()).is_field_object());
  }
}

// Over a polynomial P for which X is not primitive the field is rebuilt
// over another polynomial, and a value given modulo P is carried over:
// GF(p,P,x,u)*GF(p,P,x,v) is GF(p,P,x,u*v) and the sums likewise, u*v
// taken modulo P by the schoolbook product (x over x^2+1 modulo 7 squares
// to -1, where read over the new polynomial it did not).
TEST(GaloisFieldArithmetic, ValuesGivenOverANonPrimitivePolynomialKeepTheirProducts) {
  struct row {
    int p;
    std::string P;
    int m;
  };
  const row rows[] = {{7, "x^2+1", 2}, {3, "x^2+1", 2}, {2, "x^4+x^3+x^2+x+1", 4}, {5, "x^2+x+2", 2}};
  for (const row& r : rows) {
    const gen P = parse(r.P);
    const auto element = [&](const gen& a) {
      return cmd_GF(gen_from_vecteur(vecteur{gen(r.p), P, x(), a}, VECT_SEQUENCE));
    };
    // The product of two polynomials modulo P (monic), over the integers:
    // the field reduces the coefficients modulo p.
    const auto product_mod_P = [&](const gen& u, const gen& v) {
      return eval_parsed("rem(expand((" + text(u) + ")*(" + text(v) + ")), " + r.P + ")");
    };
    unsigned long state = 7 + r.p;
    for (int trial = 0; trial < 20; ++trial) {
      gen u(0), v(0);
      for (int k = 0; k < r.m; ++k) {
        u = gen_add(gen_mul(u, x()), gen(draw(state, r.p)));
        v = gen_add(gen_mul(v, x()), gen(draw(state, r.p)));
      }
      const gen uv = product_mod_P(u, v);
      EXPECT_TRUE(gen_equal(gen_mul(element(u), element(v)), element(uv)))
          << r.P << ": " << text(u) << " * " << text(v) << " gives " << text(gen_mul(element(u), element(v)))
          << ", the product modulo P " << text(element(uv));
      EXPECT_TRUE(gen_equal(gen_add(element(u), element(v)), element(gen_add(u, v)))) << text(u) << " + " << text(v);
    }
  }
  const gen i7 = cmd_GF(gen_from_vecteur(vecteur{gen(7), parse("x^2+1"), x(), x()}, VECT_SEQUENCE));
  EXPECT_EQ(text(gen_mul(i7, i7)), "GF(7,x^2-2*x-2,x,-1)");
}

TEST(GaloisFieldArithmetic, GeneratorHasOrderPToTheMMinusOne) {
  // Also two fields whose first p^(m-1) candidates, all divisible by X,
  // are too many to test one by one.
  const field_size fields[] = {{2, 8}, {3, 5}, {10007, 2}, {2, 30}, {3, 19}, {46337, 2}};
  for (const field_size& f : fields) {
    const gen F = make_field(f.p, f.m);
    const gen X = field_of(F).call(x(), nullptr);
    const long long n = field_order(f) - 1;
    EXPECT_TRUE(gen_is_one(gen_pow(X, gen(static_cast<int>(n)), nullptr))) << f.p;
    for (long long q : prime_divisors(n))
      EXPECT_FALSE(gen_is_one(gen_pow(X, gen(static_cast<int>(n / q)), nullptr))) << f.p << " " << q;
  }
}

// Polynomials in one variable over the field of F.
polynome dense(const vecteur& coefficients) { return polynome_from_dense_first_var(coefficients, 1); }

polynome random_monic(const gen& F, const field_size& f, int degree, unsigned long& state) {
  vecteur v{field_of(F).makegen(1)};
  for (int k = 0; k < degree; ++k) v.push_back(random_element(F, f, state));
  return dense(v);
}

bool is_zero_polynome(const polynome& p) {
  for (const monomial& t : p.coord)
    if (!gen_is_zero(t.coeff)) return false;
  return true;
}

modular_environment field_environment(const gen& F, const field_size& f) {
  modular_environment env;
  env.modulus = gen(f.p);
  env.coeff_field = F;
  env.field_size = gen(static_cast<int>(field_order(f)));
  return env;
}

modpoly to_dense(const polynome& p) { return modularize(p, gen(0), nullptr); }

// Rabin's test over GF(q): no factor of degree at most half of deg g, by
// X^(q^i) - X modulo g.
bool irreducible_over_field(const polynome& g, const gen& F, const field_size& f) {
  const modular_environment env = field_environment(F, f);
  const modpoly G = to_dense(g);
  const int d = static_cast<int>(G.size()) - 1;
  const modpoly X{field_of(F).makegen(1), gen(0)};
  modpoly T = X;
  for (int i = 1; i <= d / 2; ++i) {
    T = powmod(T, env.field_size, G, &env);
    modpoly h;
    modpoly_gcd_euclid_mod(modpoly_trim_mod(modpoly_sub(T, X, &env), &env), G, &env, h);
    if (h.size() != 1) return false;
  }
  return true;
}

TEST(GaloisFieldPolynomials, FactorsMultiplyBackAndAreIrreducible) {
  for (const field_size& f : test_fields) {
    const gen F = make_field(f.p, f.m);
    unsigned long state = 977 + f.p;
    for (int trial = 0; trial < 4; ++trial) {
      // lc * g1^e1 * g2^e2 * g3^e3 with multiplicities up to 3, which in
      // characteristic 2 and 3 go through the deflation of p-th powers.
      polynome A = polynome_from_constant(random_element(F, f, state), 1);
      if (A.coord.empty()) A = polynome_from_constant(field_of(F).makegen(1), 1);
      for (int k = 1; k <= 3; ++k)
        A = polynome_mul(A, polynome_pow(random_monic(F, f, k, state), 1 + draw(state, 3)));
      polynome content(1);
      std::vector<polynome_mult> factors;
      ASSERT_TRUE(polynome_factor(A, content, factors, false, false, false, gen(1)));
      polynome back = content;
      for (std::size_t i = 0; i < factors.size(); ++i) {
        const polynome_mult& g = factors[i];
        EXPECT_GE(polynome_first_degree(g.fact), 1);
        EXPECT_TRUE(gen_is_one(polynome_lcoeff(g.fact))) << text(gen_from_polynome(g.fact));
        EXPECT_TRUE(irreducible_over_field(g.fact, F, f)) << text(gen_from_polynome(g.fact));
        for (std::size_t j = 0; j < i; ++j)
          EXPECT_FALSE(is_zero_polynome(polynome_sub(g.fact, factors[j].fact))) << "repeated factor";
        back = polynome_mul(back, polynome_pow(g.fact, g.mult));
      }
      EXPECT_TRUE(is_zero_polynome(polynome_sub(back, A))) << f.p << " trial " << trial;
    }
  }
}

TEST(GaloisFieldPolynomials, GcdIsTheMonicCommonFactor) {
  for (const field_size& f : test_fields) {
    const gen F = make_field(f.p, f.m);
    const modular_environment env = field_environment(F, f);
    unsigned long state = 31 + f.p;
    const polynome g = random_monic(F, f, 2, state);
    const polynome A = polynome_mul(g, random_monic(F, f, 3, state));
    const polynome B = polynome_mul(polynome_mul(g, g), random_monic(F, f, 1, state));
    const polynome D = polynome_gcd(A, B);
    EXPECT_TRUE(gen_is_one(polynome_lcoeff(D))) << text(gen_from_polynome(D));
    EXPECT_TRUE(modpoly_rem(to_dense(A), to_dense(D), &env).empty());
    EXPECT_TRUE(modpoly_rem(to_dense(B), to_dense(D), &env).empty());
    EXPECT_TRUE(modpoly_rem(to_dense(D), to_dense(g), &env).empty());
  }
}

TEST(GaloisFieldCommand, SizesThatAreNotPrimePowers) {
  EXPECT_EQ(error_text([] { cmd_GF(gen(12)); }), "Not a power of a prime Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_GF(gen(0)); }), "Not a power of a prime Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_GF(gen(1)); }), "Not a power of a prime Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_GF(gen(7)); }), "Exponent must be >=2: 1 Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { make_field(6, 2); }), "Bad characteristic: 6 Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { make_field(1, 2); }), "Bad characteristic: 1 Error: Bad Argument Value");
  // 10007^2 is found a prime power although 10007 is above the bound of
  // the trial division.
  EXPECT_EQ(field_of(cmd_GF(gen(10007 * 10007))).degree(), 2);
}

}  // namespace
}  // namespace zarn
