// Space lines and surfaces: the feet of a common perpendicular lie on their
// lines and the segment between them is orthogonal to both; a line meets a
// plane in a point of both; sphere equations vanish on the sphere and on
// its parametrisation; a surface's equation is recovered by elimination;
// wrong shapes give false or the errors.
#include "geo3d/space_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace space_lines_tests {

// Inputs are built as text and go through the parser and evaluator, so the tests receive the same
// objects a typed command would give.
gen value(const std::string& s) { return eval_parsed(s); }
std::string eval(const std::string& s) { return text(value(s)); }
// The expression is printed, parsed again and simplified, and only the exact text 0 counts. A
// difference that simplify cannot reduce therefore fails even if it is mathematically zero.
bool vanishes(const gen& g) { return eval("simplify(" + text(g) + ")") == "0"; }
// The same test for a vector of exactly three coordinates, such as a cross product; a scalar 0
// does not match.
bool vanishes_list(const gen& g) { return eval("simplify(" + text(g) + ")") == "[0,0,0]"; }

// Numerators run from -9 to 9 and denominators from 1 to 4, so coordinates stay exact and the
// checks need no tolerance. The parentheses keep the sign and the division together when the text
// is spliced into a longer expression, as in (-3/4).
std::string rational(std::mt19937& rng) {
  std::uniform_int_distribution<int> num(-9, 9), den(1, 4);
  return "(" + std::to_string(num(rng)) + "/" + std::to_string(den(rng)) + ")";
}

std::string point3(std::mt19937& rng) { return "[" + rational(rng) + "," + rational(rng) + "," + rational(rng) + "]"; }

gen cross(const gen& a, const gen& b) { return value("cross(" + text(a) + "," + text(b) + ")"); }
gen dot(const gen& a, const gen& b) { return value("dot(" + text(a) + "," + text(b) + ")"); }

// P lies on the line through A and B: (P - A) x (B - A) vanishes.
bool on_line(const gen& P, const gen& A, const gen& B) { return vanishes_list(cross(gen_sub(P, A), gen_sub(B, A))); }

// Checks the defining properties of the two feet instead of stored answers, so the seed can change
// as long as no pair of lines is parallel and enough pairs are skew.
TEST(CommonPerpendicular, FeetOnBothLinesAndOrthogonal) {
  std::mt19937 rng(15103);
  int skew = 0;
  for (int round = 0; round < 10; ++round) {
    const gen A1 = value(point3(rng)), B1 = value(point3(rng)), A2 = value(point3(rng)), B2 = value(point3(rng));
    const gen l1 = value("line(" + text(A1) + "," + text(B1) + ")");
    // The first line comes from the line command, the second is a bare list with the line subtype:
    // both shapes of argument have to be accepted.
    const gen l2 = list({A2, B2}, VECT_LINE);
    SCOPED_TRACE(text(l1) + " " + text(l2));
    gen P, Q;
    vecteur n;
    // Parallel lines would return false and end the test here, so each drawn pair must have
    // independent directions.
    ASSERT_TRUE(lines3d_common_perpendicular(l1, l2, P, Q, n, nullptr));
    EXPECT_EQ(P.subtype, VECT_POINT);
    EXPECT_EQ(Q.subtype, VECT_POINT);
    EXPECT_TRUE(on_line(P, A1, B1));
    EXPECT_TRUE(on_line(Q, A2, B2));
    const gen PQ = gen_sub(Q, P);
    EXPECT_TRUE(vanishes(dot(PQ, gen_sub(B1, A1))));
    EXPECT_TRUE(vanishes(dot(PQ, gen_sub(B2, A2))));
    // n is parallel to d1 x d2, and so is PQ.
    EXPECT_TRUE(vanishes_list(cross(list(n), cross(gen_sub(B1, A1), gen_sub(B2, A2)))));
    // Lines that meet have P equal to Q, and a zero PQ passes this check and both dot products
    // trivially; the counter below records the rounds in which PQ is a real segment.
    EXPECT_TRUE(vanishes_list(cross(list(n), PQ)));
    if (!vanishes_list(PQ)) ++skew;
  }
  // At least six of the ten rounds must have distinct feet, otherwise the orthogonality checks
  // would mostly have been made on the zero vector.
  EXPECT_GT(skew, 5);
}

TEST(CommonPerpendicular, KnownCasesAndFailures) {
  gen P, Q;
  vecteur n;
  // The directions are (1,0,0) and (0,1,0), whose cross product is (0,0,1). The second line stays
  // at x = 0 and z = 1, so it passes over the first at the origin and its own foot is [0,0,1].
  ASSERT_TRUE(lines3d_common_perpendicular(value("line([0,0,0],[1,0,0])"), value("line([0,5,1],[0,6,1])"), P, Q,
                                           n, nullptr));
  EXPECT_EQ(text(P), "point[0,0,0]");
  EXPECT_EQ(text(Q), "point[0,0,1]");
  EXPECT_EQ(text(n), "[0,0,1]");
  // Parallel lines: false, with the zero normal.
  n.clear();
  EXPECT_FALSE(lines3d_common_perpendicular(value("line([0,0,0],[1,0,0])"), value("line([0,1,0],[2,1,0])"), P, Q,
                                            n, nullptr));
  // The vector was emptied before the call, so these three zeros were written by it: (1,0,0) x
  // (2,0,0) vanishes.
  EXPECT_EQ(text(n), "[0,0,0]");
  // Plane lines, a point, and lines of two-coordinate points are not space lines.
  EXPECT_FALSE(lines3d_common_perpendicular(value("line(0,1)"), value("line(i,1+2*i)"), P, Q, n, nullptr));
  EXPECT_FALSE(lines3d_common_perpendicular(value("point(1,2,3)"), value("line([0,0,0],[1,0,0])"), P, Q, n,
                                            nullptr));
  EXPECT_FALSE(lines3d_common_perpendicular(list({ints({0, 0}), ints({1, 0})}, VECT_LINE),
                                            value("line([0,0,0],[1,0,0])"), P, Q, n, nullptr));
}

TEST(SphereEquation, VanishesOnTheSphereAndItsParametrisation) {
  const gen sphere = value("sphere([1,2,3],2)");
  const vecteur X{x(), y(), z()};
  const gen E = sphere_equation(sphere, X);
  EXPECT_TRUE(vanishes(gen_sub(E, value("(x-1)^2+(y-2)^2+(z-3)^2-4"))));
  // Equal text, not just a zero difference: the equation has to come back already in the form
  // ratnormal gives.
  EXPECT_EQ(text(E), text(value("ratnormal((x-1)^2+(y-2)^2+(z-3)^2-4)")));
  // The value is the squared distance to the centre minus the squared radius, without scaling:
  // [1,2,5] gives 4 - 4 = 0 and [1,2,6] gives 9 - 4 = 5.
  EXPECT_EQ(text(sphere_equation(sphere, ints({1, 2, 5}).vect())), "0");
  EXPECT_EQ(text(sphere_equation(sphere, ints({1, 2, 6}).vect())), "5");
  const vecteur D = sphere_parametrization(pnt_geometry(sphere), vecteur{var("p"), var("q")});
  // The entries are the point, the two parameters, their lower bounds and their upper bounds. The
  // first parameter is the latitude, over pi, and the second the longitude, over a full turn.
  ASSERT_EQ(D.size(), 4u);
  EXPECT_EQ(text(D[1]), "[p,q]");
  EXPECT_EQ(text(D[2]), "[-pi/2,0]");
  EXPECT_EQ(text(D[3]), "[pi/2,2*pi]");
  ASSERT_EQ(D[0].type, _VECT);
  EXPECT_TRUE(vanishes(sphere_equation(sphere, D[0].vect())));
  // At p = pi/2 the north pole.
  EXPECT_EQ(eval("simplify(subst(" + text(D[0]) + ",[p,q],[pi/2,1]))"), "[1,2,5]");
}

TEST(SphereEquation, Errors) {
  EXPECT_EQ(error_text([] { sphere_equation(value("circle(0,1)"), vecteur{x(), y(), z()}); }),
            "Bad Argument Value");
  EXPECT_EQ(error_text([] { sphere_equation(value("line([0,0,0],[1,0,0])"), vecteur{x(), y(), z()}); }),
            "Bad Argument Value");
  // The node is of the right kind but its centre has two coordinates, so the error is about the
  // dimension and not about the argument's kind.
  const gen flat = gen_symbolic(fn_hypersphere, list({ints({1, 2}), gen(2)}));
  EXPECT_EQ(error_text([&] { sphere_equation(flat, vecteur{x(), y(), z()}); }), "Invalid dimension");
  EXPECT_EQ(error_text([&] { sphere_parametrization(flat, vecteur{x(), y()}); }), "Invalid dimension");
}

TEST(HypersphereToHypersurface, ParametrisationAndEquation) {
  const gen sphere = pnt_geometry(value("sphere([1,-1,0],3)"));
  const gen surface = hypersphere_to_hypersurface(sphere);
  ASSERT_TRUE(gen_is_symbolic_of(surface, fn_hypersurface));
  // The three parts are the parametrisation record, the equation and the list of variables the
  // equation is written in.
  const vecteur& parts = surface.symb().argument.vect();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(text(parts[2]), "[x,y,z]");
  EXPECT_EQ(text(parts[0].vect()[1]), "[u,v]");
  EXPECT_TRUE(vanishes(sphere_equation(sphere, parts[0].vect()[0].vect())));
  EXPECT_EQ(text(hypersurface_equation(surface, vecteur{x(), y(), z()}, nullptr)),
            text(sphere_equation(sphere, vecteur{x(), y(), z()})));
  // At [4,-1,0] the equation gives (4-1)^2 - 9 = 0.
  EXPECT_TRUE(vanishes(hypersurface_equation(surface, ints({4, -1, 0}).vect(), nullptr)));
  // The graphic object itself is not unwrapped.
  EXPECT_EQ(error_text([] { hypersphere_to_hypersurface(value("sphere([1,-1,0],3)")); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { hypersphere_to_hypersurface(pnt_geometry(value("circle(0,1)"))); }),
            "Bad Argument Value");
}

TEST(HypersurfaceEquation, EliminationOfTheParameters) {
  const gen u = var("u"), v = var("v");
  // The equation slot holds undef, so the equation can only be found from the parametrisation F in
  // u and v.
  const auto surface = [&](const gen& F) {
    return gen_symbolic(fn_hypersurface, list({list({F, list({u, v})}), symbol_undef, list({x(), y(), z()})}));
  };
  const gen E = hypersurface_equation(surface(value("[u,v,u^2+v^2]")), vecteur{x(), y(), z()}, nullptr);
  const std::string e = text(E);
  // Elimination may return the polynomial with either sign, so both z-x^2-y^2 and its opposite are
  // accepted.
  EXPECT_TRUE(vanishes(gen_sub(E, value("z-x^2-y^2"))) || vanishes(gen_add(E, value("z-x^2-y^2")))) << e;
  // At a point of the surface and off it.
  EXPECT_TRUE(vanishes(hypersurface_equation(surface(value("[u,v,u^2+v^2]")), ints({1, 2, 5}).vect(), nullptr)));
  // With u = 1 and v = 2 the surface has z = 5, so z = 4 must not satisfy the equation.
  EXPECT_FALSE(vanishes(hypersurface_equation(surface(value("[u,v,u^2+v^2]")), ints({1, 2, 4}).vect(), nullptr)));
  // Another symbol in the coordinates: no elimination.
  EXPECT_EQ(text(hypersurface_equation(surface(value("[u,v,a*u]")), vecteur{x(), y(), z()}, nullptr)), "undef");
  // A stored equation is substituted.
  const gen stored = gen_symbolic(fn_hypersurface, list({symbol_undef, value("x^2+y-z"), list({x(), y(), z()})}));
  // Here 1^2 + 2 - 3 = 0.
  EXPECT_TRUE(vanishes(hypersurface_equation(stored, ints({1, 2, 3}).vect(), nullptr)));
  // Errors.
  const gen short_form = gen_symbolic(fn_hypersurface, list({symbol_undef, value("x")}));
  EXPECT_EQ(error_text([&] { hypersurface_equation(short_form, vecteur{x(), y(), z()}, nullptr); }),
            "Hypersurface w/o equation Error: Bad Argument Value");
  // Three parts are present, but the last is a bare x where a list of variables is required.
  const gen no_variables = gen_symbolic(fn_hypersurface, list({symbol_undef, value("x"), x()}));
  EXPECT_EQ(error_text([&] { hypersurface_equation(no_variables, vecteur{x(), y(), z()}, nullptr); }),
            "Hypersurface w/o equation Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { hypersurface_equation(value("sphere([0,0,0],1)"), vecteur{x(), y(), z()}, nullptr); }),
            "Bad Argument Value");
}

TEST(LinePlaneIntersection, PointOnBothAtRandom) {
  std::mt19937 rng(3799);
  int found = 0;
  for (int round = 0; round < 10; ++round) {
    const gen A = value(point3(rng)), B = value(point3(rng));
    const gen N = value(point3(rng)), M = value(point3(rng));
    const gen plane = gen_symbolic(fn_hyperplan, list({N, M}));
    SCOPED_TRACE(text(A) + text(B) + text(plane));
    const vecteur points = line_plane_intersection(list({A, B}, VECT_LINE), plane, nullptr);
    // A direction orthogonal to the normal means the line is parallel to the plane or inside it.
    // Both give no point, as do the degenerate draws with A = B or a zero normal.
    if (vanishes(dot(N, gen_sub(B, A)))) {
      EXPECT_TRUE(points.empty());
      continue;
    }
    ASSERT_EQ(points.size(), 1u);
    ASSERT_TRUE(gen_is_graphic_object(points[0]));
    const gen P = pnt_geometry(points[0]);
    EXPECT_TRUE(on_line(P, A, B));
    EXPECT_TRUE(vanishes(dot(N, gen_sub(P, M))));
    ++found;
    // The segment keeps it exactly when its parameter is in [0, 1].
    const std::string t = eval("dot(" + text(gen_sub(P, A)) + "," + text(gen_sub(B, A)) + ")/dot(" +
                               text(gen_sub(B, A)) + "," + text(gen_sub(B, A)) + ")");
    const bool inside = eval(t + ">=0 and " + t + "<=1") == "1";
    // The same two points under the group subtype stand for the segment, which keeps the point
    // only for t from 0 to 1.
    EXPECT_EQ(line_plane_intersection(list({A, B}, VECT_GROUP), plane, nullptr).size(), inside ? 1u : 0u) << t;
  }
  // Keeps the test from passing on parallel draws alone.
  EXPECT_GT(found, 5);
}

TEST(LinePlaneIntersection, KnownCasesAndErrors) {
  const gen plane = pnt_geometry(value("plane([0,0,1],[1,0,1],[0,1,1])"));
  const gen z5 = gen_symbolic(fn_hyperplan, list({ints({0, 0, 1}), ints({0, 0, 5})}));
  const gen A = ints({0, 0, 0}), B = ints({0, 0, 1});
  // From A at z = 0 to B at z = 1 the plane z = 5 is reached at t = 5. The line and the half-line
  // from A keep that point, while the segment drops it. Starting from B towards A it is at t = -4,
  // behind the origin of the half-line.
  const vecteur line = line_plane_intersection(list({A, B}, VECT_LINE), z5, nullptr);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(text(pnt_geometry(line[0])), "point[0,0,5]");
  EXPECT_TRUE(line_plane_intersection(list({A, B}, VECT_GROUP), z5, nullptr).empty());
  EXPECT_EQ(line_plane_intersection(list({A, B}, VECT_HALFLINE), z5, nullptr).size(), 1u);
  EXPECT_TRUE(line_plane_intersection(list({B, A}, VECT_HALFLINE), z5, nullptr).empty());
  // This plane is z = 1, reached at t = 1 exactly: the end B belongs to the segment.
  EXPECT_EQ(line_plane_intersection(list({A, B}, VECT_GROUP), plane, nullptr).size(), 1u);
  // A line lying in the plane, and a parallel one.
  EXPECT_TRUE(line_plane_intersection(list({ints({0, 0, 5}), ints({1, 2, 5})}, VECT_LINE), z5, nullptr).empty());
  EXPECT_TRUE(line_plane_intersection(list({ints({0, 0, 4}), ints({1, 2, 4})}, VECT_LINE), z5, nullptr).empty());
  EXPECT_EQ(error_text([&] { line_plane_intersection(list({A}, VECT_LINE), z5, nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { line_plane_intersection(list({A, B}, VECT_LINE), gen(1), nullptr); }),
            "Bad Argument Value");
  // Plain numbers are points of the plane, not of space, so they are refused even under the line
  // subtype.
  EXPECT_EQ(error_text([&] { line_plane_intersection(list({gen(0), gen(1)}, VECT_LINE), z5, nullptr); }),
            "Bad Argument Value");
}

}  // namespace space_lines_tests
}  // namespace zarn
