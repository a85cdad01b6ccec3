// Quadratic forms checked both ways on random forms: the matrix of a form
// gives the form back, and Gauss's squares add up to the form.
#include "linalg/quadratic_forms.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "normal/normal.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

bool form_vanishes(const gen& e) { return gen_is_exactly_zero(cmd_normal(e, nullptr)); }

bool same_form_matrix(const vecteur& a, const vecteur& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < a.size(); ++j)
      if (!form_vanishes(gen_sub(a[i].vect()[j], b[i].vect()[j]))) return false;
  return true;
}

const vecteur& form_variables() {
  static const vecteur vars{x(), y(), z(), letter_gen('w')};
  return vars;
}

// A random symmetric matrix of size n: small integers, a half now and
// then, the parameter a in one entry of some; the diagonal is cleared in
// a third of the matrices (Gauss's reduction then pairs variables).
vecteur random_symmetric(std::mt19937& random, int n) {
  std::uniform_int_distribution<int> entry(-4, 4);
  const bool no_diagonal = random() % 3 == 0;
  const bool parameter = random() % 4 == 0;
  std::vector<vecteur> rows(n, vecteur(n));
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) {
      gen value = i == j && no_diagonal ? gen(0) : gen(entry(random));
      if (i != j && random() % 3 == 0) value = gen_div(value, gen(2));
      if (i == 0 && j == n - 1 && parameter) value = gen_add(value, letter_gen('a'));
      rows[i][j] = rows[j][i] = value;
    }
  vecteur out;
  for (vecteur& r : rows) out.push_back(list(r));
  return out;
}

TEST(QuadraticForms, MatrixAndFormAreInverseAndGaussAddsUpToTheForm) {
  std::mt19937 random(120);
  for (int round = 0; round < 40; ++round) {
    const int n = 1 + round % 4;
    const vecteur vars(form_variables().begin(), form_variables().begin() + n);
    const vecteur A = random_symmetric(random, n);
    const gen q = quadratic_form_from_matrix(A, vars, nullptr);
    const std::string shown = text(q) + " over " + text(vars);
    const vecteur back = quadratic_form_matrix_strict(q, vars, nullptr);
    EXPECT_TRUE(same_form_matrix(back, A)) << shown << ": " << text(back);
    EXPECT_TRUE(form_vanishes(gen_sub(quadratic_form_from_matrix(back, vars, nullptr), q))) << shown;
    const vecteur terms = gauss_reduce(q, vars, nullptr);
    gen sum(0);
    for (const gen& t : terms) sum = gen_add(sum, t);
    EXPECT_TRUE(form_vanishes(gen_sub(sum, q))) << shown << ": " << text(terms);
    EXPECT_TRUE(form_vanishes(gen_sub(cmd_gauss(seq({q, list(vars)}), nullptr), q))) << shown;
    // One square (or pair of squares) per variable eliminated, at most n.
    EXPECT_LE(terms.size(), vars.size()) << shown << ": " << text(terms);
  }
}

TEST(QuadraticForms, StatusTellsWhatKeepsAFormFromBeingQuadratic) {
  const struct {
    const char* q;
    int status;
  } cases[] = {{"x^2+3*x*y-y^2", form_is_quadratic}, {"x*y", form_is_quadratic}, {"a*x^2", form_is_quadratic},
               {"x^2+1", form_has_constant},        {"x^3+1", form_has_constant}, {"x^2+y", form_has_linear},
               {"x^3", form_above_degree_2},        {"x^2*y", form_above_degree_2},
               {"(x+y)^2-x^2-2*x*y-y^2", form_is_quadratic}};
  for (const auto& c : cases) {
    int status = -1;
    quadratic_form_matrix(eval_parsed(c.q), vecteur{x(), y()}, status, nullptr);
    EXPECT_EQ(status, c.status) << c.q;
  }
  EXPECT_EQ(text(list(quadratic_form_matrix_strict(eval_parsed("a*x^2+b*x*y"), vecteur{x(), y()}, nullptr))),
            "[[a,1/2*b],[1/2*b,0]]");
}

TEST(QuadraticForms, GaussPairsVariablesWhenTheDiagonalIsZero) {
  const struct {
    const char* q;
    const char* vars;
    const char* terms;
  } cases[] = {{"x*y", "[x,y]", "[(1/2*x+1/2*y)^2,-((-1/2*x+1/2*y)^2)]"},
               {"x*z", "[x,y,z]", "[(1/2*x+1/2*z)^2,-((-1/2*x+1/2*z)^2),0]"},
               {"y*z+x^2", "[x,y,z]", "[x^2,(1/2*y+1/2*z)^2,-((-1/2*y+1/2*z)^2)]"},
               {"3*x^2", "[x]", "[3*x^2]"},
               {"0", "[x,y]", "[0,0]"},
               {"x^2+1", "[x]", "[x^2+1]"}};
  for (const auto& c : cases)
    EXPECT_EQ(text(gauss_reduce(eval_parsed(c.q), eval_parsed(c.vars).vect(), nullptr)), c.terms) << c.q;
}

TEST(QuadraticForms, ArgumentsAndErrors) {
  const gen q = eval_parsed("x^2+1");
  EXPECT_EQ(error_text([&] { cmd_q2a(seq({q, eval_parsed("[x,y]")}), nullptr); }),
            "q is not quadratic Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_a2q(seq({eval_parsed("[[1,2]]"), eval_parsed("[x,y]")}), nullptr); }),
            "Invalid dimension Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_a2q(seq({eval_parsed("[[1,2],[3,4]]"), eval_parsed("[x]")}), nullptr); }),
            "Invalid dimension Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_gauss(list({q, list({x()}), gen(1)}), nullptr); }), "Invalid dimension");
  // Not a list of variables (nor a matrix for a2q): the node stays.
  EXPECT_EQ(text(cmd_gauss(seq({q, x()}), nullptr)), "gauss(x^2+1,x)");
  EXPECT_EQ(text(cmd_q2a(q, nullptr)), "q2a(x^2+1)");
  EXPECT_EQ(text(cmd_a2q(seq({q, list({x()})}), nullptr)), "a2q(x^2+1,[x])");
  // a2q takes the matrix as it is, not symmetrised.
  EXPECT_EQ(text(cmd_a2q(seq({eval_parsed("[[1,2],[0,1]]"), eval_parsed("[x,y]")}), nullptr)), "x^2+2*x*y+y^2");
}

}  // namespace
}  // namespace zarn
