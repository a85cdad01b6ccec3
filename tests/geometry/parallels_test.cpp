// Parallels and perpendiculars on seeded rational points, each checked a
// second way: parallels by the parallelism test of directions, the
// perpendiculars by a zero dot product, feet and intersection points by
// lying on their line or plane, bisectors by equal distances.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/simplify.h"
#include "geo3d/space_geometry.h"
#include "geometry/geometric_tests.h"
#include "geometry/parallels.h"
#include "geometry/points.h"
#include "input/name_table.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/numbers.h"

namespace zarn {
namespace {

bool vanishes(const gen& g) {
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (!vanishes(e)) return false;
    return true;
  }
  return gen_is_zero(simplify_core(g, nullptr));
}

gen wrapped(const gen& geometry) { return gen_symbolic(fn_pnt, list({geometry, gen(0)}, VECT_PNT)); }

// Seeded rational points of the plane (x + i y) and of space.
struct random_points {
  std::mt19937 rng{57};
  gen rational() {
    std::uniform_int_distribution<int> num(-9, 9), den(1, 5);
    return gen_div(gen(num(rng)), gen(den(rng)));
  }
  gen plane() { return gen_add(rational(), gen_mul(imaginary_unit, rational())); }
  gen space() { return list({rational(), rational(), rational()}, VECT_POINT); }
};

// The answer of the plotting predicate command name (is_parallel,
// is_perpendicular) on two objects.
gen predicate(const char* name, const gen& a, const gen& b) {
  gen command;
  lexer_lookup_name(name, command, nullptr);
  return function_ref_call(command.func(), seq({a, b}), nullptr);
}

gen two_point(const gen& A, const gen& B, short kind) { return wrapped(list({A, B}, kind)); }

gen line_direction(const gen& line) {
  const gen g = pnt_geometry(line);
  return gen_sub(g.vect()[1], g.vect()[0]);
}

TEST(Parallels, ParallelLinesSegmentsAndDirections) {
  random_points r;
  int checked = 0;
  for (int k = 0; k < 25; ++k) {
    const bool space = k % 2 == 1;
    const gen A = space ? r.space() : r.plane(), B = space ? r.space() : r.plane(), C = space ? r.space() : r.plane();
    if (vanishes(gen_sub(B, C))) continue;
    for (short kind : {short(VECT_LINE), short(VECT_GROUP), short(VECT_HALFLINE), short(VECT_VECTOR)}) {
      const gen p = cmd_parallel(seq({wrapped(A), two_point(B, C, kind)}), nullptr);
      const gen g = pnt_geometry(p);
      ASSERT_TRUE(g.type == _VECT && g.vect().size() == 2) << text(p);
      // A vector gives the line of its direction; other kinds keep theirs.
      EXPECT_EQ(g.subtype, kind == VECT_VECTOR ? short(VECT_LINE) : kind);
      EXPECT_TRUE(vanishes(gen_sub(g.vect()[0], A))) << text(p);
      EXPECT_TRUE(directions_parallel(line_direction(p), gen_sub(C, B), nullptr)) << text(p);
      if (kind == VECT_LINE) { EXPECT_EQ(text(predicate("is_parallel", p, two_point(B, C, kind))), "1") << text(p); }
      // Same length and sense as the given object: A + (C - B).
      EXPECT_TRUE(vanishes(gen_sub(g.vect()[1], gen_add(A, gen_sub(C, B))))) << text(p);
    }
    // A direction given as a value.
    const gen d = gen_sub(C, B);
    const gen through = cmd_parallel(seq({wrapped(A), space ? gen_from_vecteur(d.vect()) : d}), nullptr);
    EXPECT_TRUE(directions_parallel(line_direction(through), d, nullptr));
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

TEST(Parallels, ParallelPlanes) {
  random_points r;
  for (int k = 0; k < 10; ++k) {
    const gen A = r.space(), P1 = r.space(), Q1 = r.space(), P2 = r.space(), Q2 = r.space();
    const gen n = gen_cross_product(gen_sub(P1, Q1), gen_sub(P2, Q2));
    if (vanishes(n)) continue;
    const gen plane =
        cmd_parallel(seq({wrapped(A), two_point(P1, Q1, VECT_LINE), two_point(P2, Q2, VECT_LINE)}), nullptr);
    vecteur normal, point;
    hyperplan_parts(plane, normal, point);
    EXPECT_TRUE(vanishes(gen_sub(gen_from_vecteur(point), A)));
    // The normal is orthogonal to both lines.
    EXPECT_TRUE(vanishes(gen_dot_product(gen_from_vecteur(normal), gen_sub(P1, Q1))));
    EXPECT_TRUE(vanishes(gen_dot_product(gen_from_vecteur(normal), gen_sub(P2, Q2))));
    // The plane through another point parallel to it keeps the normal.
    const gen again = cmd_parallel(seq({wrapped(P1), plane}), nullptr);
    EXPECT_EQ(text(hyperplan_normal(again)), text(normal));
  }
}

TEST(Parallels, PerpendicularsInThePlane) {
  random_points r;
  for (int k = 0; k < 25; ++k) {
    const gen A = r.plane(), B = r.plane(), C = r.plane();
    if (vanishes(gen_sub(B, C))) continue;
    const gen line = two_point(B, C, VECT_LINE);
    for (const gen& p : {cmd_perpendicular(seq({wrapped(A), line}), nullptr),
                         cmd_orthogonal(seq({wrapped(A), line}), nullptr),
                         cmd_perpendicular(seq({wrapped(A), wrapped(B), wrapped(C)}), nullptr)}) {
      const gen g = pnt_geometry(p);
      EXPECT_EQ(g.subtype, VECT_LINE);
      EXPECT_TRUE(vanishes(gen_sub(g.vect()[0], A))) << text(p);
      EXPECT_TRUE(vanishes(gen_geometric_dot(line_direction(p), gen_sub(C, B), nullptr))) << text(p);
      EXPECT_TRUE(directions_perpendicular(line_direction(p), gen_sub(C, B), nullptr)) << text(p);
      EXPECT_EQ(text(predicate("is_perpendicular", p, line)), "1") << text(p);
    }
  }
}

TEST(Parallels, PerpendicularsInSpace) {
  random_points r;
  int feet = 0, inside_lines = 0;
  for (int k = 0; k < 20; ++k) {
    const gen A = r.space(), B = r.space(), C = r.space();
    const gen BC = gen_sub(C, B);
    if (vanishes(BC) || points_collinear(A, B, C, nullptr)) continue;
    const gen line = two_point(B, C, VECT_LINE);
    // The foot H: on the line, AH orthogonal to it.
    const gen p = cmd_perpendicular(seq({wrapped(A), line}), nullptr);
    const gen g = pnt_geometry(p);
    ASSERT_EQ(g.vect().size(), 2u);
    const gen H = g.vect()[1];
    ++feet;
    EXPECT_TRUE(vanishes(gen_dot_product(gen_sub(H, A), BC))) << text(p);
    EXPECT_TRUE(points_collinear(B, C, H, nullptr)) << text(p);
    // The orthogonal plane through A has the normal BC.
    const gen plane = cmd_orthogonal(seq({wrapped(A), line}), nullptr);
    EXPECT_TRUE(directions_parallel(gen_from_vecteur(hyperplan_normal(plane)), BC, nullptr));
    // The line through A perpendicular to that plane, either order.
    for (const gen& args : {seq({wrapped(A), plane}), seq({plane, wrapped(A)})}) {
      const gen q = cmd_perpendicular(args, nullptr);
      EXPECT_TRUE(directions_parallel(line_direction(q), BC, nullptr));
      EXPECT_TRUE(vanishes(gen_sub(pnt_geometry(q).vect()[0], A)));
    }
    // A point pair and a plane: the line in the plane through the point
    // where EF meets it, orthogonal to EF.
    const gen E = r.space(), F = r.space();
    const gen EF = gen_sub(F, E);
    if (vanishes(gen_dot_product(EF, BC)) || directions_parallel(EF, BC, nullptr)) continue;
    const gen inside = cmd_perpendicular(seq({list({E, F}), plane}), nullptr);
    const gen ig = pnt_geometry(inside);
    for (const gen& P : ig.vect()) EXPECT_TRUE(vanishes(gen_dot_product(gen_sub(P, A), BC))) << text(inside);
    EXPECT_TRUE(vanishes(gen_dot_product(line_direction(inside), EF))) << text(inside);
    EXPECT_TRUE(points_collinear(E, F, ig.vect()[0], nullptr)) << text(inside);
    ++inside_lines;
  }
  EXPECT_GT(feet, 15);
  EXPECT_GT(inside_lines, 10);
}

TEST(Parallels, PerpendicularBisectors) {
  random_points r;
  for (int k = 0; k < 20; ++k) {
    const bool space = k % 2 == 1;
    const gen A = space ? r.space() : r.plane(), B = space ? r.space() : r.plane();
    if (vanishes(gen_sub(A, B))) continue;
    const gen m = cmd_perpen_bisector(seq({wrapped(A), wrapped(B)}), nullptr);
    if (space) {
      vecteur normal, point;
      hyperplan_parts(m, normal, point);
      EXPECT_TRUE(directions_parallel(gen_from_vecteur(normal), gen_sub(B, A), nullptr));
      const gen M = gen_from_vecteur(point);
      EXPECT_TRUE(vanishes(gen_sub(gen_dot_product(gen_sub(M, A), gen_sub(M, A)),
                                          gen_dot_product(gen_sub(M, B), gen_sub(M, B)))));
      continue;
    }
    // Both points of the bisector are as far from A as from B.
    for (const gen& P : pnt_geometry(m).vect())
      EXPECT_TRUE(vanishes(gen_sub(gen_abs(gen_sub(P, A), nullptr), gen_abs(gen_sub(P, B), nullptr))))
          << text(m);
    EXPECT_EQ(text(cmd_perpen_bisector(two_point(A, B, VECT_GROUP), nullptr)), text(m));
  }
  EXPECT_EQ(text(pnt_geometry(cmd_perpen_bisector(seq({gen(0), gen(2)}), nullptr))), "line[1+2*i,1-2*i]");
}

TEST(Parallels, Errors) {
  const gen A = wrapped(gen(1)), B = wrapped(gen(2));
  const gen S = wrapped(list({gen(1), gen(2), gen(3)}, VECT_POINT));
  EXPECT_EQ(text(cmd_parallel(x(), nullptr)), "parallel(x)");
  EXPECT_EQ(error_text([&] { cmd_parallel(seq({A}), nullptr); }), "Bad Argument Type");
  EXPECT_EQ(error_text([&] { cmd_parallel(seq({A, B}), nullptr); }), "Bad Argument Value");
  // A plane point with a space direction, a point pair with a point.
  EXPECT_EQ(error_text([&] { cmd_parallel(seq({A, ints({1, 2, 3})}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_parallel(seq({list({ints({1, 2, 3}), ints({0, 0, 1})}), S}), nullptr); }),
            "Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_perpendicular(A, nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_perpendicular(seq({A, parse("color=red")}), nullptr); }), "Invalid dimension");
  EXPECT_EQ(error_text([&] { cmd_perpendicular(seq({A, B}), nullptr); }),
            "3 points expected Error: Bad Argument Value");
  // In space a point of the line has no perpendicular from it.
  const gen L = two_point(list({gen(0), gen(0), gen(0)}, VECT_POINT), list({gen(2), gen(4), gen(6)}, VECT_POINT),
                          VECT_LINE);
  EXPECT_EQ(error_text([&] { cmd_perpendicular(seq({S, L}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_perpen_bisector(wrapped(gen(3)), nullptr); }), "midpoint Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_perpen_bisector(seq({A, A}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(text(cmd_perpen_bisector(x(), nullptr)), "perpen_bisector(x)");
}

}  // namespace
}  // namespace zarn
