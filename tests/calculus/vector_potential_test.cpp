// vpotential: the curl of the potential is the field, for fields made
// divergence-free on purpose (seeded random curls of polynomial fields,
// fields whose components do not depend on their own variable, and
// non-polynomial ones); and the argument errors.
#include "calculus/vector_potential.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "calculus/vector_calculus.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

gen space() { return list({x(), y(), z()}); }

gen random_space_polynomial(std::mt19937& rng) {
  std::uniform_int_distribution<int> coefficient(-2, 2);
  gen p(0);
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; i + j <= 2; ++j)
      for (int k = 0; i + j + k <= 2; ++k) {
        const int c = coefficient(rng);
        if (c != 0)
          p = gen_add(p,
                      gen_mul(gen(c), gen_mul(gen_mul(gen_pow_int(x(), i), gen_pow_int(y(), j)), gen_pow_int(z(), k))));
      }
  return p;
}

// p with the variable v replaced by 0.
gen free_of(const gen& p, const gen& v) { return subst(p, v, gen(0), false, nullptr); }

// curl(vpotential(V)) - V simplifies to 0, component by component.
void expect_curl_gives_back(const gen& V) {
  const gen A = cmd_vpotential(seq({V, space()}), nullptr);
  ASSERT_EQ(A.type, _VECT) << text(V);
  ASSERT_EQ(A.vect().size(), 3u);
  EXPECT_TRUE(gen_is_zero(A.vect()[0]));
  const gen curl = cmd_curl(seq({A, space()}), nullptr);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(gen_is_zero(simplify_core(gen_sub(curl.vect()[i], V.vect()[i]), nullptr)))
        << text(V) << " -> " << text(A);
}

TEST(VectorPotential, CurlOfThePotentialIsTheField) {
  std::mt19937 rng(3277);
  for (int trial = 0; trial < 6; ++trial) {
    // A curl is divergence-free.
    const gen W = list({random_space_polynomial(rng), random_space_polynomial(rng), random_space_polynomial(rng)});
    expect_curl_gives_back(cmd_curl(seq({W, space()}), nullptr));
    // So is a field whose i-th component is free of the i-th variable.
    expect_curl_gives_back(list({free_of(random_space_polynomial(rng), x()), free_of(random_space_polynomial(rng), y()),
                                 free_of(random_space_polynomial(rng), z())}));
  }
  for (const char* field :
       {"[1,0,0]", "[0,0,1]", "[x,0,-z]", "[y*z,x*z,x*y]", "[sin(y),cos(z),exp(x)]", "[y/(1+z^2),exp(x*z),-x*y]"})
    expect_curl_gives_back(eval_parsed(field));
}

TEST(VectorPotential, CasesAndErrors) {
  struct row {
    const char *input, *expected;
  };
  const row rows[] = {
      {"vpotential([1,0,0],[x,y,z])", "[0,0,y]"},
      {"vpotential([0,0,1],[x,y,z])", "[0,x,0]"},
      {"vpotential([x,0,-z],[x,y,z])", "[0,-x*z,0]"},
      {"vpotential([x,y,z],[x,y,z])", "Not a vector potential Error: Bad Argument Value"},
      {"vpotential([1,2],[x,y])", "vpotential Invalid dimension"},
      {"vpotential(1,[x,y,z])", "vpotential Bad Argument Value"},
      {"vpotential(x)", "vpotential(x)"},
  };
  for (const row& r : rows) {
    std::string result;
    const std::string error = error_text([&] { result = eval_text(r.input); });
    EXPECT_EQ(error == "<no error>" ? result : error, r.expected) << r.input;
  }
}

}  // namespace
}  // namespace zarn
