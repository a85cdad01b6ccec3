// Isometries checked both ways on random data: the elements isom reads off
// a matrix that mkisom built are those it was built from (up to the
// scaling and orientation of the axis), and mkisom of them gives the same
// matrix back.
#include "geometry/isometries.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "normal/normal.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {
namespace {

bool isometry_vanishes(const gen& e) { return gen_is_zero(cmd_normal(e, nullptr)); }

gen isometry_mkisom(const gen& data, int s) { return cmd_mkisom(seq({data, gen(s)}), nullptr); }

// An angle k pi / m in (-pi, pi] with a cosine acos reads back exactly.
gen isometry_random_angle(std::mt19937& random, bool allow_zero_and_pi) {
  static const int denominators[] = {2, 3, 4, 6};
  for (;;) {
    const int m = denominators[std::uniform_int_distribution<int>(0, 3)(random)];
    const int k = std::uniform_int_distribution<int>(-m + 1, m)(random);
    if (!allow_zero_and_pi && (k == 0 || k == m)) continue;
    return gen_div(gen_mul(gen(k), symbol_pi), gen(m));
  }
}

// An axis of integer length (so that no product of two radicals comes in),
// its coordinates permuted and signed at random.
gen isometry_random_axis(std::mt19937& random) {
  static const int axes[][3] = {{1, 0, 0}, {1, 2, 2}, {2, 3, 6}, {1, 4, 8}, {4, 4, 7}, {2, 6, 9}, {0, 3, 4}};
  const int* a = axes[std::uniform_int_distribution<int>(0, 6)(random)];
  int p[3] = {0, 1, 2};
  std::shuffle(p, p + 3, random);
  vecteur v;
  for (int i = 0; i < 3; ++i) v.push_back(gen(a[p[i]] * (random() % 2 ? 1 : -1)));
  return list(v);
}

bool isometry_parallel(const gen& a, const gen& b) {
  const vecteur c = a.vect().size() == 2
                        ? vecteur{gen_sub(gen_mul(a.vect()[0], b.vect()[1]), gen_mul(a.vect()[1], b.vect()[0]))}
                        : vecteur_cross_product(a.vect(), b.vect());
  return isometry_vanishes(gen_from_vecteur(c)) && !isometry_vanishes(a);
}

bool isometry_same_matrix(const gen& a, const gen& b) { return isometry_vanishes(gen_sub(a, b)); }

TEST(Isometries, PlaneRotationsGiveTheirAngleBack) {
  std::mt19937 random(53);
  for (int round = 0; round < 20; ++round) {
    const gen t = isometry_random_angle(random, true);
    const gen M = isometry_mkisom(t, 1);
    const gen e = cmd_isom(M, nullptr);
    ASSERT_TRUE(is_pair(e)) << text(t) << " gives " << text(e);
    EXPECT_TRUE(isometry_vanishes(gen_sub(e.vect()[0], t))) << text(t) << " gives " << text(e);
    EXPECT_EQ(e.vect()[1], gen(1)) << text(e);
    EXPECT_TRUE(isometry_same_matrix(isometry_mkisom(e.vect()[0], 1), M)) << text(e);
  }
}

TEST(Isometries, PlaneReflectionsGiveTheirNormalBack) {
  std::mt19937 random(54);
  std::uniform_int_distribution<int> coordinate(-6, 6);
  for (int round = 0; round < 20; ++round) {
    const gen v = ints({coordinate(random), coordinate(random)});
    if (isometry_vanishes(v)) continue;
    const gen M = isometry_mkisom(v, -1);
    const gen e = cmd_isom(M, nullptr);
    ASSERT_TRUE(is_pair(e)) << text(v) << " gives " << text(e);
    EXPECT_TRUE(isometry_parallel(e.vect()[0], v)) << text(v) << " gives " << text(e);
    EXPECT_EQ(e.vect()[1], gen(-1));
    EXPECT_TRUE(isometry_same_matrix(isometry_mkisom(e.vect()[0], -1), M)) << text(e);
  }
}

// [u, t, s] and [-u, -t, s] are the same isometry: the angle is compared
// on the orientation of the axis found.
TEST(Isometries, SpaceRotationsAndRotoreflectionsGiveAxisAngleAndSignBack) {
  std::mt19937 random(55);
  for (int round = 0; round < 24; ++round) {
    const gen u = isometry_random_axis(random);
    const gen t = isometry_random_angle(random, false);
    const int s = round % 2 ? 1 : -1;
    const gen M = isometry_mkisom(list({u, t}), s);
    const gen e = cmd_isom(M, nullptr);
    const std::string data = text(u) + ", " + text(t) + ", " + std::to_string(s);
    ASSERT_TRUE(is_list_of(e, 3)) << data << " gives " << text(e);
    const gen& axis = e.vect()[0];
    EXPECT_TRUE(isometry_parallel(axis, u)) << data << " gives " << text(e);
    const bool same_side = gen_is_strictly_positive(vecteur_dot(axis.vect(), u.vect()), nullptr);
    EXPECT_TRUE(isometry_vanishes(same_side ? gen_sub(e.vect()[1], t) : gen_add(e.vect()[1], t)))
        << data << " gives " << text(e);
    EXPECT_EQ(e.vect()[2], gen(s));
    EXPECT_TRUE(isometry_same_matrix(isometry_mkisom(list({axis, e.vect()[1]}), s), M)) << text(e);
  }
}

TEST(Isometries, HalfTurnsAndReflectionsInSpace) {
  std::mt19937 random(56);
  for (int round = 0; round < 8; ++round) {
    const gen u = isometry_random_axis(random);
    // The half turn: an axis and pi.
    gen e = cmd_isom(isometry_mkisom(list({u, symbol_pi}), 1), nullptr);
    ASSERT_TRUE(is_list_of(e, 3)) << text(e);
    EXPECT_TRUE(isometry_parallel(e.vect()[0], u)) << text(e);
    EXPECT_EQ(e.vect()[1], symbol_pi);
    // Followed by the reflection across its axis: minus the identity.
    EXPECT_EQ(text(cmd_isom(isometry_mkisom(list({u, symbol_pi}), -1), nullptr)), "[pi,-1]");
    // The reflection in the plane orthogonal to u, built from u alone and
    // from the axis with a zero angle.
    for (const gen& M : {isometry_mkisom(u, -1), isometry_mkisom(list({u, gen(0)}), -1)}) {
      e = cmd_isom(M, nullptr);
      ASSERT_TRUE(is_pair(e)) << text(M) << " gives " << text(e);
      EXPECT_TRUE(isometry_parallel(e.vect()[0], u)) << text(e);
      EXPECT_EQ(e.vect()[1], gen(-1));
      EXPECT_TRUE(isometry_same_matrix(isometry_mkisom(e.vect()[0], -1), M)) << text(e);
    }
  }
}

TEST(Isometries, MatricesThatAreNotOrthogonalGiveZero) {
  std::mt19937 random(57);
  std::uniform_int_distribution<int> entry(-3, 3);
  for (int round = 0; round < 20; ++round) {
    const int n = 2 + round % 2;
    vecteur rows;
    for (int i = 0; i < n; ++i) {
      vecteur row;
      for (int j = 0; j < n; ++j) row.push_back(gen(entry(random)));
      rows.push_back(list(row));
    }
    const gen M = list(rows);
    // Integer orthogonal matrices are signed permutations: rows of length 1.
    bool orthogonal = true;
    for (const gen& r : rows) orthogonal = orthogonal && vecteur_dot(r.vect(), r.vect()) == gen(1);
    if (orthogonal) continue;
    EXPECT_EQ(text(cmd_isom(M, nullptr)), "[0]") << text(M);
  }
  // Not square: M^T M is not the identity of the number of rows.
  EXPECT_EQ(text(cmd_isom(eval_parsed("[[1,0,0],[0,1,0]]"), nullptr)), "[0]");
}

TEST(Isometries, UndecidedAndInvalidArguments) {
  // Orthogonality (or the side of the angle) that depends on a parameter.
  for (const char* m : {"[[a,0],[0,1]]", "[[cos(a),-sin(a)],[sin(a),cos(a)]]"}) {
    const gen M = eval_parsed(m);
    EXPECT_EQ(cmd_isom(M, nullptr), symb_isom(M)) << m;
  }
  EXPECT_EQ(cmd_isom(gen(5), nullptr), symb_isom(gen(5)));
  EXPECT_EQ(cmd_mkisom(gen(5), nullptr), symb_mkisom(gen(5)));
  EXPECT_EQ(text(cmd_mkisom(seq({x(), y()}), nullptr)), "mkisom(x,y)");
  EXPECT_EQ(error_text([] { cmd_mkisom(ints({1, 2, 3}), nullptr); }), "Invalid dimension");
  // An axis that is not a space vector, an empty or zero vector.
  EXPECT_EQ(error_text([] { isometry_mkisom(list({ints({1, 2}), gen(1)}), 1); }), "Invalid dimension");
  EXPECT_EQ(error_text([] { isometry_mkisom(ints({0, 0, 0}), -1); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { isometry_mkisom(list({}), 1); }), "Bad Argument Value");
  eval_context degrees;
  eval_context_angle_radian(&degrees) = false;
  const std::string radians = "This function works only in radian mode Error: Bad Argument Value";
  EXPECT_EQ(error_text([&] { cmd_isom(eval_parsed("[[0,-1],[1,0]]"), &degrees); }), radians);
  EXPECT_EQ(error_text([&] { cmd_mkisom(seq({gen(1), gen(1)}), &degrees); }), radians);
}

}  // namespace
}  // namespace zarn
