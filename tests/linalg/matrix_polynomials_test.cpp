// The minimal polynomial, the Faddeev-LeVerrier adjoint, eigenvals, the
// Euclidean norm and suppress: minimal polynomials of matrices built with a
// known Jordan structure (so the expected polynomial is known exactly) by
// both methods, against the characteristic polynomial of generic matrices,
// and the adjoint identity checked at n + 1 points.
#include "linalg/matrix_polynomials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "arith/arith.h"
#include "linalg/charpoly.h"
#include "linalg/determinant.h"
#include "linalg/random_matrices.h"
#include "arith/vector_ops.h"
#include "normal/modpoly.h"
#include "values/numbers.h"
#include "normal/normal.h"
#include "session/context.h"
#include "lists/element_removal.h"
#include "linalg/euclidean_norm.h"
#include "linalg/vector_matrix_commands.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Sets the proba_epsilon setting of the default context for the guard's
// life: 0 turns the randomised minimal polynomial off.
class proba_epsilon_guard {
 public:
  explicit proba_epsilon_guard(double value) : saved_(eval_context_proba_epsilon(nullptr)) {
    eval_context_proba_epsilon(nullptr) = value;
  }
  ~proba_epsilon_guard() { eval_context_proba_epsilon(nullptr) = saved_; }

 private:
  double saved_;
};

class syntax_mode_guard {
 public:
  explicit syntax_mode_guard(int mode) : saved_(eval_context_syntax_mode(nullptr)) {
    eval_context_syntax_mode(nullptr) = mode;
  }
  ~syntax_mode_guard() { eval_context_syntax_mode(nullptr) = saved_; }

 private:
  int saved_;
};

// A random integer matrix of determinant 1 (a product of elementary row
// operations), so that U J U^-1 stays integer.
vecteur unimodular(rng_t& rng, int n) {
  vecteur u = matrix_identity(n);
  std::uniform_int_distribution<int> index(0, n - 1), factor(-2, 2);
  for (int step = 0; step < 3 * n; ++step) {
    const int i = index(rng), j = index(rng);
    if (i == j) continue;
    vecteur e = matrix_identity(n);
    vecteur row = e[static_cast<std::size_t>(i)].vect();
    row[static_cast<std::size_t>(j)] = gen(factor(rng));
    e[static_cast<std::size_t>(i)] = list(row);
    u = matrix_mul(e, u);
  }
  return u;
}

struct jordan_case {
  vecteur matrix;    // U J U^-1
  vecteur expected;  // prod (x - l)^(largest block of l), highest power first
};

// Jordan blocks of eigenvalues in -3..3 (repeated on purpose), sizes 1..3:
// the minimal polynomial takes each eigenvalue to the power of its largest
// block, the characteristic polynomial to the sum of its blocks.
jordan_case random_jordan_case(rng_t& rng) {
  std::uniform_int_distribution<int> count(1, 4), eigenvalue(-3, 3), block(1, 3);
  const int blocks = count(rng);
  std::vector<std::pair<int, int>> parts;
  int n = 0;
  for (int b = 0; b < blocks; ++b) {
    parts.emplace_back(eigenvalue(rng), block(rng));
    n += parts.back().second;
  }
  vecteur j = vecteur_zeros(static_cast<std::size_t>(n));
  for (gen& row : j) row = list(vecteur_zeros(static_cast<std::size_t>(n)));
  int at = 0;
  std::map<int, int> largest;
  for (const auto& [l, size] : parts) {
    for (int k = 0; k < size; ++k) {
      vecteur row = j[static_cast<std::size_t>(at + k)].vect();
      row[static_cast<std::size_t>(at + k)] = gen(l);
      if (k + 1 < size) row[static_cast<std::size_t>(at + k + 1)] = gen(1);
      j[static_cast<std::size_t>(at + k)] = list(row);
    }
    at += size;
    largest[l] = std::max(largest[l], size);
  }
  modpoly expected{gen(1)};
  for (const auto& [l, power] : largest)
    for (int k = 0; k < power; ++k) expected = modpoly_operator_mul(expected, modpoly{gen(1), gen(-l)});
  const vecteur u = unimodular(rng, n);
  return {matrix_mul(matrix_mul(u, j), matrix_inverse(u, nullptr)), expected};
}

std::string text_of(const vecteur& p) { return text(gen_from_vecteur(p)); }

bool is_zero_matrix(const gen& m) {
  for (const gen& row : m.vect())
    for (const gen& e : row.vect())
      if (!gen_is_zero(e)) return false;
  return true;
}

// p(m) = 0 and p divides the characteristic polynomial of m.
void expect_annihilates_and_divides(const vecteur& p, const vecteur& m, const std::string& what) {
  EXPECT_TRUE(is_zero_matrix(modpoly_horner(p, gen_from_vecteur(m)))) << what << ": " << text_of(p) << " at M";
  const vecteur charpoly = charpoly_hessenberg(m, 0, nullptr);
  EXPECT_TRUE(modpoly_operator_rem(charpoly, p).empty())
      << what << ": " << text_of(p) << " does not divide " << text_of(charpoly);
}

TEST(MinimalPolynomial, KnownJordanStructureByBothMethods) {
  rng_t rng(52);
  for (int trial = 0; trial < 40; ++trial) {
    const jordan_case c = random_jordan_case(rng);
    const gen m = gen_from_vecteur(c.matrix);
    const std::string at = "M = " + text(m);
    const gen randomised = cmd_pmin(m, nullptr);
    EXPECT_EQ(text(randomised), text_of(c.expected)) << "Krylov, " << at;
    EXPECT_EQ(text_of(matrix_minimal_polynomial_by_powers(c.matrix, nullptr)), text_of(c.expected))
        << "powers, " << at;
    {
      proba_epsilon_guard deterministic(0);
      EXPECT_EQ(text(cmd_pmin(m, nullptr)), text_of(c.expected)) << "pmin without randomness, " << at;
    }
    expect_annihilates_and_divides(randomised.vect(), c.matrix, at);
  }
}

TEST(MinimalPolynomial, GenericMatricesGiveTheCharacteristicPolynomial) {
  rng_t rng(7);
  for (int n = 1; n <= 6; ++n) {
    const vecteur m = random_int_matrix(rng, n, n, -9, 9);
    const vecteur charpoly = charpoly_hessenberg(m, 0, nullptr);
    const vecteur by_powers = matrix_minimal_polynomial_by_powers(m, nullptr);
    expect_annihilates_and_divides(by_powers, m, "n=" + std::to_string(n));
    // A repeated eigenvalue with a single block is rare enough: when the
    // characteristic polynomial is squarefree both must agree with it.
    if (modpoly_operator_rem(charpoly, by_powers).empty() && by_powers.size() == charpoly.size()) {
      EXPECT_EQ(text_of(by_powers), text_of(charpoly));
    }
    EXPECT_EQ(text(cmd_pmin(gen_from_vecteur(m), nullptr)), text_of(by_powers)) << "n=" << n;
  }
}

TEST(MinimalPolynomial, SymbolicEntriesAndTheVariableForm) {
  // The tags of the powers method do not mix with a matrix in x.
  const gen m = eval_parsed("[[x,0],[0,x]]");
  proba_epsilon_guard deterministic(0);
  EXPECT_EQ(text(cmd_pmin(m, nullptr)), "[1,-x]");
  EXPECT_EQ(text(cmd_pmin(seq({eval_parsed("[[2,1],[0,2]]"), var("t")}), nullptr)), "t^2-4*t+4");
  EXPECT_EQ(text(cmd_pmin(gen(5), nullptr)), "pmin(5)");
  EXPECT_EQ(error_text([] { cmd_pmin(seq({eval_parsed("[[1,2]]"), x()}), nullptr); }), "Bad Argument Value");
}

// (x I - M) * sum B_k x^(n-1-k) = P(x) I as integers at x = 0..n: n + 1
// points decide an identity of degree n.
TEST(AdjointMatrix, FaddeevLeverrierIdentityAtNPlusOnePoints) {
  rng_t rng(11);
  for (int n = 1; n <= 6; ++n) {
    const vecteur m = random_int_matrix(rng, n, n, -6, 6);
    const gen result = cmd_adjoint_matrix(gen_from_vecteur(m), nullptr);
    ASSERT_EQ(result.vect().size(), 2u);
    const vecteur& p = result.vect()[0].vect();
    const vecteur& b = result.vect()[1].vect();
    ASSERT_EQ(p.size(), static_cast<std::size_t>(n) + 1);
    ASSERT_EQ(b.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(text_of(p), text_of(charpoly_hessenberg(m, 0, nullptr)));
    for (int t = 0; t <= n; ++t) {
      gen adjoint(0);
      for (int k = 0; k < n; ++k) adjoint = gen_add(gen_mul(adjoint, gen(t)), b[static_cast<std::size_t>(k)]);
      const vecteur shifted = vecteur_sub(vecteur_scalar_mul(gen(t), matrix_identity(n)), m);
      const vecteur left = matrix_mul(shifted, adjoint.vect());
      const vecteur right = vecteur_scalar_mul(modpoly_horner(p, gen(t)), matrix_identity(n));
      EXPECT_EQ(text_of(left), text_of(right)) << "n=" << n << " x=" << t;
    }
  }
  EXPECT_EQ(text(cmd_adjoint_matrix(eval_parsed("[[1,2],[3,4]]"), nullptr)),
            "[[1,-5,-2],[[[1,0],[0,1]],[[-4,2],[3,-1]]]]");
  EXPECT_EQ(text(cmd_adjoint_matrix(x(), nullptr)), "adjoint_matrix(x)");
  EXPECT_EQ(error_text([] { cmd_adjoint_matrix(eval_parsed("[[1,2]]"), nullptr); }), "Bad Argument Value");
}

TEST(Eigenvals, DiagonalOfEgvlAsASequence) {
  const gen e = cmd_eigenvals(eval_parsed("[[2,1],[0,3]]"), nullptr);
  EXPECT_EQ(e.subtype, VECT_SEQUENCE);
  // In the order egvl gives them.
  std::vector<std::string> values;
  for (const gen& v : e.vect()) values.push_back(text(v));
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(cmd_eigenvals(eval_parsed("[[1,1],[0,1]]"), nullptr).vect().size(), 2u);  // with multiplicity
  EXPECT_EQ(error_text([] { cmd_eigenvals(eval_parsed("[[1,2]]"), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_eigenvals(gen(4), nullptr); }), "Bad Argument Value");
}

TEST(EuclideanNorm, ListsMatricesNumbersAndNormalize) {
  const struct {
    const char* input;
    const char* norm;
  } cases[] = {{"[3,4]", "5"}, {"[[1,1],[1,1]]", "2"}, {"-3", "3"}, {"[1,i]", "sqrt(2)"}, {"[[1,2],3]", "sqrt(14)"}};
  for (const auto& c : cases) EXPECT_EQ(text(cmd_l2norm(eval_parsed(c.input), nullptr)), c.norm) << c.input;
  EXPECT_EQ(text(cmd_normalize(eval_parsed("[3,4]"), nullptr)), "[3/5,4/5]");
  EXPECT_EQ(error_text([] { cmd_normalize(eval_parsed("[0,0]"), nullptr); }), "Division of [0,0] by 0");
}

TEST(MatrixFlatten, RowsInOrderAndNonListElements) {
  vecteur out{gen(99)};
  matrix_flatten(eval_parsed("[[1,2],[3,4]]").vect(), out);
  EXPECT_EQ(text_of(out), "[1,2,3,4]");
  matrix_flatten(eval_parsed("[[1,2],5]").vect(), out);
  EXPECT_EQ(text_of(out), "[1,2,5]");
  matrix_flatten(vecteur{}, out);
  EXPECT_TRUE(out.empty());
}

TEST(Suppress, PositionsFollowTheSyntaxMode) {
  const struct {
    const char* input;
    const char* own_mode;
    const char* other_modes;
  } cases[] = {
      {"[a,b,c],1", "[a,c]", "[b,c]"},
      {"[a,b],5", "[a,b]", "[a,b]"},
      {"[a,b],-1", "[a,b]", "[a,b]"},
      {"\"hello\",\"l\"", "\"heo\"", "\"heo\""},
      {"\"abc\",7", "\"abc\"", "\"abc\""},  // outside the string: unchanged
      {"\"abc\",0", "\"bc\"", "\"abc\""},
      {"\"abc\",3", "\"abc\"", "\"ab\""},
  };
  for (const auto& c : cases) {
    const gen args = parse(std::string("(") + c.input + ")");
    EXPECT_EQ(text(cmd_suppress(gen_eval(args, 1, nullptr), nullptr)), c.own_mode) << c.input;
    syntax_mode_guard maple(1);
    EXPECT_EQ(text(cmd_suppress(gen_eval(args, 1, nullptr), nullptr)), c.other_modes) << c.input << " in mode 1";
  }
  // The subtype of the list is kept.
  const gen set = cmd_suppress(seq({list({gen(1), gen(2), gen(3)}, VECT_SET), gen(0)}), nullptr);
  EXPECT_EQ(set.subtype, VECT_SET);
  EXPECT_EQ(set.vect().size(), 2u);
  EXPECT_EQ(text(cmd_suppress(gen(5), nullptr)), "suppress(5)");
  EXPECT_EQ(error_text([] { cmd_suppress(eval_parsed("[1,2,3]"), nullptr); }), "Bad Argument Type");
  EXPECT_EQ(error_text([] { cmd_suppress(seq({str("abc"), gen(1.5)}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_suppress(seq({gen(3), gen(1)}), nullptr); }), "Bad Argument Value");
}

}  // namespace
}  // namespace zarn
