#include <gtest/gtest.h>
#include <gmp.h>

#include <string>
#include <vector>

#include "arith/fraction.h"
#include "elementary/command_table.h"
#include "poly/fraction.h"
#include "poly/polynome.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/payloads.h"

namespace zarn {
namespace {

// Always a _BIGINT, whatever the size.
gen big(long n) {
  mpz_t z;
  mpz_init_set_si(z, n);
  gen g = gen_from_mpz(z);
  mpz_clear(z);
  return g;
}

gen complex(const gen& re, const gen& im) { return gen(_COMPLEX, 0, new ref_gen_pair(re, im)); }

gen constant_polynome(const gen& c) {
  polynome p(1);
  p.coord.emplace_back(c, index_m(index_t{0}));
  return gen(_POLYNOME, 0, new ref_polynome(std::move(p)));
}

gen linear_polynome() {
  polynome p(1);
  p.coord.emplace_back(gen(-1), index_m(index_t{1}));
  return gen(_POLYNOME, 0, new ref_polynome(std::move(p)));
}

// A user value that answers the minus-one test itself.
struct minus_one_user : gen_user {
  bool answer;
  explicit minus_one_user(bool a) : answer(a) {}
  gen_user* clone() const override { return new minus_one_user(answer); }
  bool is_minus_one() const override { return answer; }
};

gen user(bool answer) { return gen_from_gen_user(minus_one_user(answer)); }

TEST(FractionTest, MinusOneByTag) {
  struct Case {
    const char* what;
    gen value;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"-1", gen(-1), true},
      {"1", gen(1), false},
      {"-1.0", gen(-1.0), true},
      {"-1.0000001", gen(-1.0000001), false},
      {"big -1", big(-1), true},
      {"big 1", big(1), false},
      {"long float -1", gen_from_real_object(real_object(-1.0)), false},
      // The imaginary part is zero within the default epsilon.
      {"-1.0+1e-11*i", complex(gen(-1.0), gen(1e-11)), true},
      {"-1+i", complex(gen(-1), gen(1)), false},
      {"constant polynome -1", constant_polynome(gen(-1)), true},
      {"polynome -x", linear_polynome(), false},
      {"[-1]", gen_from_vecteur(vecteur_of1(gen(-1))), true},
      {"[-1,0]", gen_from_vecteur(vecteur_of2(gen(-1), gen(0))), false},
      {"-(1)", gen_symbolic(fn_minus, gen(1)), true},
      {"-(x)", gen_symbolic(fn_minus, letter_gen('x')), false},
      {"3/(-3)", gen_from_fraction(fraction(gen(3), gen(-3))), true},
      {"3/3", gen_from_fraction(fraction(gen(3), gen(3))), false},
      // Modulo 2, minus one is stored as one and still counts.
      {"1 % 2", gen_from_modular_pair(gen(1), gen(2)), true},
      {"-1 % 5", gen_from_modular_pair(gen(-1), gen(5)), true},
      {"4 % 5 (unreduced)", gen_from_modular_pair(gen(4), gen(5)), false},
      {"user yes", user(true), true},
      {"user no", user(false), false},
      {"identifier x", letter_gen('x'), false},
      {"string", gen_from_string("-1"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(gen_is_minus_one(c.value), c.expected) << c.what;
}

}  // namespace
}  // namespace zarn
