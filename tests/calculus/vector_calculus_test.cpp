// Vector calculus, split, Riemann sums and sizes: identities of the
// operators on seeded random polynomial fields (div curl = 0, curl grad =
// 0, the laplacian is the trace of the hessian), split checked by
// multiplying back, and the table of cases.
#include "calculus/vector_calculus.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/riemann_sums.h"
#include "normal/normal.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

bool field_term_vanishes(const gen& e) { return gen_is_zero(cmd_normal(e, nullptr)); }

// A random polynomial of total degree at most 3 in x, y, z with small
// integer coefficients, some zero.
gen random_polynomial(std::mt19937& rng) {
  std::uniform_int_distribution<int> coefficient(-3, 3);
  gen p(0);
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; i + j <= 3; ++j)
      for (int k = 0; i + j + k <= 3; ++k) {
        const int c = coefficient(rng);
        if (c == 0) continue;
        p = gen_add(p,
                    gen_mul(gen(c), gen_mul(gen_mul(gen_pow_int(x(), i), gen_pow_int(y(), j)), gen_pow_int(z(), k))));
      }
  return p;
}

gen xyz() { return list({x(), y(), z()}); }
gen operands(const gen& e, const gen& vars) { return seq({e, vars}); }

TEST(VectorCalculus, TableOfCases) {
  struct row {
    const char *input, *expected;
  };
  const row rows[] = {
      {"curl([x*y,y*z,z*x],[x,y,z])", "[-y,-z,-x]"},
      {"divergence([x^2,y^2],[x,y])", "2*x+2*y"},
      {"divergence([x^2,y^2,z],[x,y])", "2*x+2*y"},
      {"hessian(x^2*y,[x,y])", "[[2*y,2*x],[2*x,0]]"},
      {"laplacian(x^2+y^2+z^2,[x,y,z])", "6"},
      {"split((x+1)*(y^2+2),[x,y])", "[x+1,y^2+2]"},
      {"split(x+y,[x,y])", "[0]"},
      {"split(3*x,[x,y])", "[x,3]"},
      {"split(x*y/(x+1),[x,y])", "[x/(x+1),y]"},
      {"sum_riemann(1/(n+k),[n,k])", "ln(2)"},
      {"sum_riemann(n/(n^2+k^2),[n,k])", "1/4*pi"},
      {"sum_riemann(k/n^2,[n,k])", "1/2"},
      {"sum_riemann(exp(k/n)/n,[n,k])", "exp(1)-1"},
      {"sum_riemann(1/(n+k^2),[n,k])", "\"ce n'est probablement pas une somme de riemann\""},
      {"sizes([[1,2],[],[3]])", "[2,0,1]"},
      {"sizes([])", "[]"},
      // Errors.
      {"curl([x,y],[x,y,z])", "curl Bad Argument Value"},
      {"curl([x,y,z],[x,y])", "curl Bad Argument Value"},
      {"curl(x,[x,y,z])", "curl Bad Argument Type"},
      {"divergence(x,[x])", "divergence Bad Argument Type"},
      {"divergence([x],[x,y])", "divergence Bad Argument Value"},
      {"hessian(x^2,x)", "hessian Bad Argument Type"},
      {"laplacian(x^2)", "laplacian Bad Argument Type"},
      {"split(x,y)", "split Bad Argument Type"},
      {"split(x,[x])", "split Bad Argument Value"},
      {"sum_riemann(1/(n+k),[n])", "sum_riemann Bad Argument Value"},
      {"sum_riemann(1/(n+k),n)", "sum_riemann Bad Argument Type"},
      {"sizes(1)", "sizes Bad Argument Type"},
      {"sizes([[1],2])", "sizes Bad Argument Value"},
  };
  for (const row& r : rows) {
    std::string result;
    const std::string error = error_text([&] { result = eval_text(r.input); });
    EXPECT_EQ(error == "<no error>" ? result : error, r.expected) << r.input;
  }
}

TEST(VectorCalculus, VariablesWithValuesStaySymbols) {
  // The value lives in the context's own symbol table.
  eval_context ctx;
  const int saved_no_gui = no_gui_flag;
  no_gui_flag = 1;  // as the front ends set it: no graphical front end is told of stores
  eval_text("y:=5", &ctx);
  no_gui_flag = saved_no_gui;
  EXPECT_EQ(eval_text("curl([x*y,y*z,z*x],[x,y,z])", &ctx), "[-y,-z,-x]");
  EXPECT_EQ(eval_text("laplacian(x*y^3,[x,y])", &ctx), "6*x*y");
  EXPECT_EQ(eval_text("y", &ctx), "5");
}

TEST(VectorCalculus, IdentitiesOnRandomPolynomialFields) {
  std::mt19937 rng(2024);
  for (int trial = 0; trial < 8; ++trial) {
    const gen F = list({random_polynomial(rng), random_polynomial(rng), random_polynomial(rng)});
    const gen f = random_polynomial(rng);
    // div curl F = 0.
    const gen curl = cmd_curl(operands(F, xyz()), nullptr);
    EXPECT_TRUE(field_term_vanishes(cmd_divergence(operands(curl, xyz()), nullptr))) << text(F);
    // curl grad f = 0.
    const gen gradient = derive_wrt(f, xyz(), nullptr);
    const gen curl_of_gradient = cmd_curl(operands(gradient, xyz()), nullptr);
    for (const gen& c : curl_of_gradient.vect()) EXPECT_TRUE(field_term_vanishes(c)) << text(f);
    // The laplacian is the trace of the hessian, and the hessian of a
    // polynomial is symmetric.
    const gen H = cmd_hessian(operands(f, xyz()), nullptr);
    gen trace(0);
    for (int i = 0; i < 3; ++i) {
      trace = gen_add(trace, H.vect()[i].vect()[i]);
      for (int j = 0; j < 3; ++j)
        EXPECT_TRUE(field_term_vanishes(gen_sub(H.vect()[i].vect()[j], H.vect()[j].vect()[i])));
    }
    EXPECT_TRUE(field_term_vanishes(gen_sub(cmd_laplacian(operands(f, xyz()), nullptr), trace))) << text(f);
  }
}

TEST(VectorCalculus, SplitMultipliesBack) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> c(-4, 4);
  for (int trial = 0; trial < 10; ++trial) {
    // (x-part) * (y-part) * constant, the parts of random small degree.
    gen px = gen_add(gen_pow_int(x(), 1 + trial % 3), gen(c(rng)));
    gen py = gen_add(gen_mul(gen(1 + trial % 2), gen_pow_int(y(), 2)), gen_mul(gen(c(rng)), y()));
    const gen e = gen_mul(gen(c(rng) == 0 ? 5 : 3), gen_mul(px, py));
    const gen s = cmd_split(seq({e, list({x(), y()})}), nullptr);
    ASSERT_EQ(s.vect().size(), 2u) << text(e);
    const gen& F = s.vect()[0];
    const gen& G = s.vect()[1];
    EXPECT_TRUE(field_term_vanishes(gen_sub(gen_mul(F, G), e))) << text(e);
    EXPECT_FALSE(gen_contains_identifier(F, y())) << text(F);
    EXPECT_FALSE(gen_contains_identifier(G, x())) << text(G);
  }
}

}  // namespace
}  // namespace zarn
