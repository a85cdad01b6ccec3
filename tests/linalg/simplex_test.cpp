// The simplex method checked against vertex enumeration on seeded random
// programmes (half of them with negative right-hand sides, which need the
// first phase): the optimum is the best vertex of the feasible polytope,
// the solution is feasible and attains it, an unbounded answer comes only
// when a far box around the polytope lets the objective grow, and an
// infeasible one only when there is no vertex at all.
#include "linalg/simplex.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "arith/arith.h"
#include "normal/random_polynomials.h"
#include "value_builders.h"
#include "values/identifier.h"

namespace zarn {
namespace simplex_test {

using stats_test::draw;

struct programme {
  std::vector<std::vector<int>> A;
  std::vector<int> b, c;
};

programme random_programme(std::mt19937& g, bool with_negative_b) {
  programme lp;
  const int p = draw(g, 1, 4), q = draw(g, 1, 3);
  lp.A.assign(p, std::vector<int>(q));
  for (auto& row : lp.A)
    for (int& a : row) a = draw(g, -3, 5);
  // Zeros give degenerate pivots, negative entries an infeasible start.
  for (int i = 0; i < p; ++i) lp.b.push_back(draw(g, with_negative_b ? -4 : 0, 9));
  for (int j = 0; j < q; ++j) lp.c.push_back(draw(g, -4, 6));
  // Now and then an equation: the first row also as >=. The first phase
  // then often ends with its artificial column basic at level 0.
  if (with_negative_b && draw(g, 0, 2) == 0) {
    std::vector<int> negated = lp.A[0];
    for (int& a : negated) a = -a;
    lp.A.push_back(negated);
    lp.b.push_back(-lp.b[0]);
  }
  return lp;
}

gen int_list(const std::vector<int>& v) {
  vecteur out;
  for (int a : v) out.push_back(gen(a));
  return list(out);
}

// The solution of the square system M x = r by exact Gauss-Jordan
// elimination, or nothing when M is singular.
std::optional<vecteur> solve_square(std::vector<vecteur> M, vecteur r) {
  const std::size_t n = M.size();
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    while (pivot < n && gen_is_exactly_zero(M[pivot][col])) ++pivot;
    if (pivot == n) return std::nullopt;
    std::swap(M[pivot], M[col]);
    std::swap(r[pivot], r[col]);
    for (std::size_t k = 0; k < n; ++k) {
      if (k == col || gen_is_exactly_zero(M[k][col])) continue;
      const gen f = gen_div(M[k][col], M[col][col]);
      for (std::size_t j = 0; j < n; ++j) M[k][j] = gen_sub(M[k][j], gen_mul(f, M[col][j]));
      r[k] = gen_sub(r[k], gen_mul(f, r[col]));
    }
  }
  for (std::size_t k = 0; k < n; ++k) r[k] = gen_div(r[k], M[k][k]);
  return r;
}

// The largest c.x over the vertices of {A x <= b, x >= 0, x <= box}: each
// choice of q constraints taken as equations gives a candidate point.
// Nothing when no point is feasible (the box holds every vertex of the
// polytope, so it is empty only when the polytope is).
std::optional<gen> best_vertex_value(const programme& lp, int box) {
  const std::size_t p = lp.A.size(), q = lp.c.size();
  // All constraints as rows (a, rhs) of a.x <= rhs.
  std::vector<vecteur> rows;
  vecteur rhs;
  for (std::size_t i = 0; i < p; ++i) {
    vecteur row;
    for (int a : lp.A[i]) row.push_back(gen(a));
    rows.push_back(row);
    rhs.push_back(gen(lp.b[i]));
  }
  for (std::size_t j = 0; j < q; ++j) {
    vecteur lower(q, gen(0)), upper(q, gen(0));
    lower[j] = gen(-1);
    upper[j] = gen(1);
    rows.push_back(lower);
    rhs.push_back(gen(0));
    rows.push_back(upper);
    rhs.push_back(gen(box));
  }
  gen best;
  bool found = false;
  const std::size_t total = rows.size();
  for (unsigned mask = 0; mask < (1u << total); ++mask) {
    if (static_cast<std::size_t>(__builtin_popcount(mask)) != q) continue;
    std::vector<vecteur> M;
    vecteur r;
    for (std::size_t k = 0; k < total; ++k)
      if (mask & (1u << k)) {
        M.push_back(rows[k]);
        r.push_back(rhs[k]);
      }
    const std::optional<vecteur> x = solve_square(M, r);
    if (!x) continue;
    bool feasible = true;
    for (std::size_t k = 0; k < total && feasible; ++k) {
      gen lhs(0);
      for (std::size_t j = 0; j < q; ++j) lhs = gen_add(lhs, gen_mul(rows[k][j], (*x)[j]));
      feasible = !gen_is_greater(lhs, rhs[k], nullptr);
    }
    if (!feasible) continue;
    gen value(0);
    for (std::size_t j = 0; j < q; ++j) value = gen_add(value, gen_mul(gen(lp.c[j]), (*x)[j]));
    if (!found || gen_is_greater(value, best, nullptr)) best = value;
    found = true;
  }
  if (!found) return std::nullopt;
  return best;
}

std::string describe(const programme& lp) {
  std::string s = "A=[";
  for (const auto& row : lp.A) s += text(int_list(row)) + ",";
  return s + "] b=" + text(int_list(lp.b)) + " c=" + text(int_list(lp.c));
}

TEST(SimplexReduce, MatchesTheBestVertexOfRandomProgrammes) {
  std::mt19937 g(112);
  int unbounded = 0, bounded = 0, infeasible = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const programme lp = random_programme(g, trial % 2 == 1);
    vecteur rows;
    for (const auto& row : lp.A) rows.push_back(int_list(row));
    const gen result = cmd_simplex_reduce(seq({list(rows), int_list(lp.b), int_list(lp.c)}), nullptr);
    ASSERT_EQ(result.type, _VECT) << describe(lp) << " gives " << text(result);
    const vecteur& r = result.vect();
    ASSERT_EQ(r.size(), 3u);
    const std::size_t p = lp.A.size(), q = lp.c.size();
    // The vertices of a box far beyond every vertex of the polytope: the
    // same best value when the programme is bounded, a larger one when not.
    const std::optional<gen> near = best_vertex_value(lp, 1000000), far = best_vertex_value(lp, 2000000);
    ASSERT_EQ(near.has_value(), far.has_value());
    if (!near) {
      ++infeasible;
      EXPECT_TRUE(gen_is_minus_infinity(r[0])) << describe(lp) << " gives " << text(result);
      EXPECT_TRUE(r[1].vect().empty());
      continue;
    }
    const gen near_best = *near;
    if (!gen_is_exactly_zero(gen_sub(near_best, *far))) {
      ++unbounded;
      EXPECT_TRUE(gen_is_plus_infinity(r[0])) << describe(lp) << " gives " << text(result);
      EXPECT_TRUE(r[1].vect().empty());
      continue;
    }
    ++bounded;
    EXPECT_TRUE(gen_is_exactly_zero(gen_sub(r[0], near_best)))
        << describe(lp) << " gives " << text(r[0]) << ", best vertex " << text(near_best);
    // The solution: q variables and p slacks, all >= 0, A x + s = b, and
    // c.x is the optimum.
    const vecteur& x = r[1].vect();
    ASSERT_EQ(x.size(), p + q) << describe(lp);
    for (const gen& v : x) EXPECT_TRUE(gen_is_positive(v, nullptr)) << describe(lp) << ": " << text(r[1]);
    for (std::size_t i = 0; i < p; ++i) {
      gen lhs = x[q + i];
      for (std::size_t j = 0; j < q; ++j) lhs = gen_add(lhs, gen_mul(gen(lp.A[i][j]), x[j]));
      EXPECT_TRUE(gen_is_exactly_zero(gen_sub(lhs, gen(lp.b[i])))) << describe(lp) << ": " << text(r[1]);
    }
    gen value(0);
    for (std::size_t j = 0; j < q; ++j) value = gen_add(value, gen_mul(gen(lp.c[j]), x[j]));
    EXPECT_TRUE(gen_is_exactly_zero(gen_sub(value, r[0]))) << describe(lp) << ": " << text(r[1]);
    // The final objective row certifies optimality: no negative entry.
    const vecteur& last = r[2].vect().back().vect();
    for (std::size_t k = 0; k + 1 < last.size(); ++k) EXPECT_TRUE(gen_is_positive(last[k], nullptr)) << describe(lp);
  }
  // Both kinds must really have been drawn.
  EXPECT_GT(unbounded, 20);
  EXPECT_GT(bounded, 100);
  EXPECT_GT(infeasible, 10);
}

// Minimising the negated objective row runs the mirrored iterations: the
// same solution, the opposite value in the corner.
TEST(SimplexTableauSolve, MinimisingTheNegatedRowMirrorsMaximising) {
  std::mt19937 g(113);
  for (int trial = 0; trial < 40; ++trial) {
    const programme lp = random_programme(g, trial % 2 == 1);
    const std::size_t p = lp.A.size();
    vecteur tableau, mirrored;
    for (std::size_t i = 0; i < p; ++i) {
      vecteur row;
      for (int a : lp.A[i]) row.push_back(gen(a));
      for (std::size_t k = 0; k < p; ++k) row.push_back(gen(k == i ? 1 : 0));
      row.push_back(gen(lp.b[i]));
      tableau.push_back(list(row));
      mirrored.push_back(list(row));
    }
    vecteur last, negated;
    for (int c : lp.c) {
      last.push_back(gen(-c));
      negated.push_back(gen(c));
    }
    for (std::size_t k = 0; k <= p; ++k) {
      last.push_back(gen(0));
      negated.push_back(gen(0));
    }
    tableau.push_back(list(last));
    mirrored.push_back(list(negated));
    vecteur t1, t2, s1, s2;
    gen o1, o2;
    const simplex_status a = simplex_tableau_solve(tableau, t1, s1, o1, true, false, nullptr);
    const simplex_status b = simplex_tableau_solve(mirrored, t2, s2, o2, false, false, nullptr);
    ASSERT_EQ(a, b) << describe(lp);
    if (a == simplex_status::unbounded || a == simplex_status::infeasible) {
      EXPECT_TRUE(gen_is_minus_infinity(a == simplex_status::unbounded ? o2 : o1)) << describe(lp);
      continue;
    }
    ASSERT_EQ(a, simplex_status::optimal) << describe(lp);
    EXPECT_TRUE(gen_is_exactly_zero(gen_add(o1, o2))) << describe(lp) << ": " << text(o1) << " " << text(o2);
    EXPECT_EQ(text(list(s1)), text(list(s2))) << describe(lp);
  }
}

TEST(SimplexTableauSolve, RefusesTooFewColumnsAndTellsEachKindOfStart) {
  vecteur t, s;
  gen o;
  EXPECT_EQ(error_text([&] { simplex_tableau_solve(eval_parsed("[[1,2],[3,4]]").vect(), t, s, o, true, false, nullptr); }),
            "Invalid dimension");
  struct row {
    const char* tableau;
    simplex_status expected;
  };
  const row rows[] = {{"[[1,1,1,-2],[-1,-1,0,0]]", simplex_status::infeasible},
                      {"[[-1,1,1,-2],[-1,-1,0,0]]", simplex_status::unbounded},  // infeasible start
                      {"[[2,3,0,4],[-1,-1,0,0]]", simplex_status::undecided},    // no unit column
                      {"[[1,1,1,b],[-1,-1,0,0]]", simplex_status::undecided},    // sign of b unknown
                      {"[[1,1,1,4],[-1,-a,0,0]]", simplex_status::undecided},    // sign of -a unknown
                      {"[[1,1,1,4],[-1,-1,0,0]]", simplex_status::optimal},
                      {"[[1,-1,1,4],[0,-1,0,0]]", simplex_status::unbounded}};
  for (const row& r : rows)
    EXPECT_EQ(simplex_tableau_solve(eval_parsed(r.tableau).vect(), t, s, o, true, false, nullptr), r.expected)
        << r.tableau;
}

}  // namespace simplex_test
}  // namespace zarn
