// The transformations checked by value on seeded rational data: each map
// followed by its inverse gives the object back, rotations and reflections
// keep distances, two reflections in lines through a point make the
// rotation by twice the angle between the lines, and the equation of a
// surface moved in space vanishes on its moved samples. Also the frame:
// attributes, the translation's direction and warning, the counts.
#include "geometry/seeded_values.h"
#include "geometry/transformations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "calculus/subst.h"
#include "geometry/geometry_accessors.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/numbers.h"

namespace zarn {
namespace transformations_tests {

using seeded_values::rational;
using seeded_values::complex_text;
using seeded_values::space_text;

using complex = std::complex<double>;

// Evaluates engine text with no explicit context. Building each case as text lets the same string
// serve as input and as failure trace; the tests that read the warning log pass their own context
// instead.
gen value(const std::string& s) { return eval_parsed(s); }

// A random plane object built on rational points.
std::string plane_object(std::mt19937& rng, int kind) {
  // All three affixes are drawn whatever the kind, so the kinds differ in their use of the
  // generator only by the circle's extra draw for its radius.
  const std::string A = complex_text(rng), B = complex_text(rng), C = complex_text(rng);
  switch (kind % 5) {
    case 0: return "point(" + A + ")";
    case 1: return "segment(" + A + "," + B + ")";
    case 2: return "triangle(" + A + "," + B + "," + C + ")";
    case 3: return "circle(" + A + "," + rational(rng, 1, 9) + ")";
    default: return "vector(" + A + "," + B + ")";
  }
}

// The numeric points of a geometry: a point, the vertices of a list, the
// centre and radius (as the point c + r) of a circle.
std::vector<complex> points_of(const gen& object) {
  // Works on the bare geometry, so attributes such as a colour play no part in the comparison.
  const gen G = pnt_geometry(object);
  std::vector<complex> points;
  if (gen_is_symbolic_of(G, fn_circle)) {
    gen c, r;
    EXPECT_TRUE(circle_center_radius(G, c, r, true, nullptr));
    points.push_back(complex_numeric_value(c));
    // The radius is an entry of its own after the centre, so two circles match only when both
    // numbers do.
    points.push_back(complex_numeric_value(r));
  } else if (G.type == _VECT && G.subtype != VECT_POINT) {
    // A space point is stored as a list too; excluding VECT_POINT keeps its coordinates from being
    // read as separate vertices.
    for (const gen& p : G.vect()) points.push_back(complex_numeric_value(p));
  } else {
    points.push_back(complex_numeric_value(G));
  }
  return points;
}

// Numeric comparison for results carrying cosines, sines or roots. Order counts: the same triangle
// listed from another vertex does not match.
bool same_points(const gen& a, const gen& b) {
  const std::vector<complex> p = points_of(a), q = points_of(b);
  if (p.size() != q.size()) return false;
  // The tolerance grows with the size of the point: for a modulus of 4 it is 5e-9. Writing the
  // test as a negated <= makes a NaN difference fail instead of slipping through.
  for (std::size_t k = 0; k < p.size(); ++k)
    if (!(std::abs(p[k] - q[k]) <= 1e-9 * (1 + std::abs(p[k])))) return false;
  return true;
}

// Two geometries equal exactly: their difference simplifies to zero.
bool exactly_equal(const gen& a, const gen& b) {
  // Equal texts settle the matter without calling simplify. The parentheses round the second
  // geometry make the minus sign apply to all of it: 1+i minus 2+i must read 1+i-(2+i).
  return text(a) == text(b) || gen_is_zero(value("simplify(" + text(pnt_geometry(a)) + "-(" + text(pnt_geometry(b)) + "))"));
}

// Rotations and similarities are compared numerically because their angles bring in cosines and
// sines; homotheties and reflections of rational data stay rational and are compared exactly.
TEST(Transformations, EachMapThenItsInverseGivesTheObjectBack) {
  // The fixed seed makes a failure repeatable. Adding, removing or reordering a draw changes the
  // cases that come after it.
  std::mt19937 rng(14110);
  const char* const angles[] = {"pi/2", "pi/3", "2*pi/5", "-3*pi/4", "1/2"};
  for (int round = 0; round < 25; ++round) {
    const std::string object = plane_object(rng, round);
    // The angle index and the object kind both follow round modulo 5, so each kind keeps one
    // angle: points turn by pi/2, vectors by 1/2. Changing the length of one list changes this
    // pairing.
    const std::string C = complex_text(rng), k = rational(rng, 1, 9), angle = angles[round % 5];
    const std::string line = "line(" + complex_text(rng) + "," + complex_text(rng) + ")";
    SCOPED_TRACE(object + " centre " + C + " k " + k + " angle " + angle + " mirror " + line);
    const gen O = value(object);
    // The inner call applies the map and the outer one undoes it. The angle is parenthesised
    // before negation since it may already carry a sign, as in -(-3*pi/4).
    const gen turned = value("rotation(" + C + ",-(" + angle + "),rotation(" + C + "," + angle + "," + object + "))");
    EXPECT_TRUE(same_points(turned, O)) << text(turned);
    const gen scaled = value("homothety(" + C + ",1/" + k + ",homothety(" + C + "," + k + "," + object + "))");
    EXPECT_TRUE(exactly_equal(scaled, O)) << text(scaled);
    const gen similar = value("similarity(" + C + ",1/" + k + ",-(" + angle + "),similarity(" + C + "," + k + "," +
                              angle + "," + object + "))");
    EXPECT_TRUE(same_points(similar, O)) << text(similar);
    const gen mirrored = value("reflection(" + line + ",reflection(" + line + "," + object + "))");
    EXPECT_TRUE(exactly_equal(mirrored, O)) << text(mirrored);
    // With a point as first argument the reflection is z -> 2C - z, and applying it twice gives 2C
    // - (2C - z) = z.
    const gen centred = value("reflection(" + C + ",reflection(" + C + "," + object + "))");
    EXPECT_TRUE(exactly_equal(centred, O)) << text(centred);
  }
  // Inversion: points and circles missing the centre come back exactly;
  // a circle through the centre becomes a line and comes back.
  for (int round = 0; round < 15; ++round) {
    const std::string C = complex_text(rng), k = rational(rng, -9, 9), P = complex_text(rng);
    // A zero k would collapse the plane onto the centre, and the centre itself has no inverse, so
    // neither case can make a round trip.
    if (gen_is_zero(value(k)) || gen_is_zero(value(P + "-" + C))) continue;
    const std::string R = rational(rng, 1, 9);
    SCOPED_TRACE("centre " + C + " k " + k + " P " + P + " R " + R);
    // Leaves two inversion calls open; each user appends the object and the two closing
    // parentheses.
    const std::string twice = "inversion(" + C + "," + k + ",inversion(" + C + "," + k + ",";
    const gen point = value("point(" + P + ")");
    EXPECT_TRUE(exactly_equal(value(twice + "point(" + P + ")))"), point));
    const gen away = value("circle(" + P + "," + R + ")");
    // Zero exactly when the circle passes through the centre of inversion: for P - C = 3+4i and R
    // = 5 it is 25 - 25. Such a circle becomes a line and is covered by the construction below.
    const gen distance2 = value("abs(" + P + "-" + C + ")^2-(" + R + ")^2");
    if (!gen_is_zero(distance2)) { EXPECT_TRUE(same_points(value(twice + text(away) + "))"), away)); }
    // Taking |P - C| as radius forces the circle through C. That radius can be a square root,
    // hence the numeric comparison on the way back.
    const std::string through = "circle(" + P + ",abs(" + P + "-" + C + "))";
    const gen line = value("inversion(" + C + "," + k + "," + through + ")");
    // Fatal on failure, because the return trip below feeds this image back in and means nothing
    // unless it is a line.
    ASSERT_EQ(pnt_geometry(line).subtype, VECT_LINE) << text(line);
    EXPECT_TRUE(same_points(value("inversion(" + C + "," + k + "," + text(line) + ")"), value(through)));
  }
}

TEST(Transformations, RotationsAndReflectionsKeepDistances) {
  std::mt19937 rng(14111);
  for (int round = 0; round < 20; ++round) {
    const std::string P = complex_text(rng), Q = complex_text(rng), C = complex_text(rng);
    const std::string mirror = "line(" + complex_text(rng) + "," + complex_text(rng) + ")";
    SCOPED_TRACE(P + " " + Q + " centre " + C + " mirror " + mirror);
    const gen d2 = value("distance2(" + P + "," + Q + ")");
    // Each entry is a call left open before its last argument, so one expression can apply it to
    // both points. The angle 2 has no simple cosine, so simplify must itself reduce cos^2+sin^2 to
    // 1.
    for (const std::string& map : {"rotation(" + C + ",pi/3,", "rotation(" + C + ",2,", "reflection(" + mirror + ",",
                                   "reflection(" + C + ","}) {
      const gen image = value("distance2(" + map + "point(" + P + "))," + map + "point(" + Q + ")))");
      EXPECT_TRUE(gen_is_zero(value("simplify(" + text(image) + "-" + text(d2) + ")"))) << map << " " << text(image);
    }
  }
  // In space: about a rational axis, and in a rational plane.
  for (int round = 0; round < 10; ++round) {
    const std::string P = space_text(rng), Q = space_text(rng), A = space_text(rng), B = space_text(rng);
    const std::string N = space_text(rng);
    // Equal points give no axis and a zero vector is no normal, so such draws are skipped.
    if (gen_is_zero(value(A + "-" + B)) || gen_is_zero(value(N))) continue;
    SCOPED_TRACE(P + " " + Q + " axis " + A + " " + B + " normal " + N);
    const double d2 = numeric_value(value("distance2(point(" + P + "),point(" + Q + "))"));
    // A plane is given by its normal and one of its points. Unlike the plane case above, distances
    // here are compared as floating-point numbers, with a tolerance scaled by the squared
    // distance.
    for (const std::string& map : {"rotation(line(" + A + "," + B + "),pi/5,", "reflection(hyperplan([" + N + "," + A + "]),",
                                   "reflection(line(" + A + "," + B + "),", "rotation(hyperplan([" + N + "," + A + "]),1,"}) {
      const gen image = value("distance2(" + map + "point(" + P + "))," + map + "point(" + Q + ")))");
      EXPECT_NEAR(numeric_value(image), d2, 1e-9 * (1 + d2)) << map;
    }
  }
}

TEST(Transformations, TwoReflectionsMakeTheRotationByTwiceTheirAngle) {
  std::mt19937 rng(14112);
  for (int round = 0; round < 20; ++round) {
    const std::string C = complex_text(rng), d1 = complex_text(rng), d2 = complex_text(rng), P = complex_text(rng);
    // A zero direction would leave its line undefined and its argument meaningless.
    if (gen_is_zero(value(d1)) || gen_is_zero(value(d2))) continue;
    SCOPED_TRACE("centre " + C + " directions " + d1 + " " + d2 + " P " + P);
    const std::string L1 = "line(" + C + "," + C + "+" + d1 + ")", L2 = "line(" + C + "," + C + "+" + d2 + ")";
    // L1 is applied first, so the turn runs from d1 towards d2; swapping the lines would reverse
    // its sign. With C = 0, d1 = 1 and d2 = i, z goes to conj(z), then to -z, which is the
    // rotation by 2*(pi/2 - 0) = pi.
    const gen twice = value("reflection(" + L2 + ",reflection(" + L1 + ",point(" + P + ")))");
    const gen turned = value("rotation(" + C + ",2*(arg(" + d2 + ")-arg(" + d1 + ")),point(" + P + "))");
    EXPECT_TRUE(same_points(twice, turned)) << text(twice) << " " << text(turned);
    // Exactly: the rotation of angle 2 theta multiplies by (d2/d1)^2/|d2/d1|^2.
    const gen q = value("(" + d2 + "/" + d1 + ")^2/abs(" + d2 + "/" + d1 + ")^2");
    const gen exact = value(C + "+" + text(q) + "*(" + P + "-" + C + ")");
    EXPECT_TRUE(gen_is_zero(value("simplify(" + text(pnt_geometry(twice)) + "-(" + text(exact) + "))")))
        << text(twice) << " " << text(exact);
  }
}

// The equation of a moved surface vanishes on the moved samples of the
// surface: the samples lie on the source surface, so this holds only when
// the new equation is that of the true preimage.
TEST(Transformations, MovedSurfaceEquationVanishesOnItsSamples) {
  std::mt19937 rng(14113);
  const char* const surfaces[] = {"plotfunc(x^2+y,[x,y])", "plotfunc(x*y-2*x,[x,y])", "plotfunc(x^2-y^2+3*y,[x,y])"};
  // Counts the samples really tested, so that skipped rounds or empty grids cannot let the test
  // pass without checking anything.
  int checked = 0;
  for (int round = 0; round < 12; ++round) {
    const std::string A = space_text(rng), B = space_text(rng), N = space_text(rng), k = rational(rng, 1, 5);
    if (gen_is_zero(value(A + "-" + B)) || gen_is_zero(value(N))) continue;
    const std::string maps[] = {"rotation(line(" + A + "," + B + "),pi/3,",
                                "similarity(line(" + A + "," + B + ")," + k + ",2,",
                                "reflection(hyperplan([" + N + "," + A + "]),", "rotation(hyperplan([" + N + "," + A + "]),1,",
                                "homothety(" + A + "," + k + ",", "translation(" + A + ","};
    const std::string surface = surfaces[round % 3];
    for (const std::string& map : maps) {
      SCOPED_TRACE(map + surface + ")");
      const gen G = pnt_geometry(value(map + surface + ")"));
      ASSERT_TRUE(gen_is_symbolic_of(G, fn_hypersurface)) << text(G);
      // The references taken from here on point into G, which must stay alive and unchanged until
      // the sampling loops end.
      const vecteur& parts = G.symb().argument.vect();
      ASSERT_EQ(parts.size(), 3u);
      const gen& E = parts[1];
      const gen& X = parts[2];
      // An undefined equation is what a non-affine map leaves behind, as the squaring map below
      // shows; these maps are all affine, so the equation must survive.
      ASSERT_FALSE(gen_is_undef(E));
      // The fifth entry of the parametrised part holds the sample points as rows; the loops take
      // every seventh row and column to limit the work.
      const vecteur& grid = parts[0].vect()[4].vect();
      for (std::size_t r = 0; r < grid.size(); r += 7)
        for (std::size_t c = 0; c < grid[r].vect().size(); c += 7) {
          const gen& sample = grid[r].vect()[c];
          // The sample's coordinates are passed as a list to pair with the variables in X. A point
          // on the surface makes the equation zero up to rounding.
          const double residue = numeric_value(subst(E, X, gen_from_vecteur(sample.vect()), false, nullptr));
          EXPECT_NEAR(residue, 0, 1e-7) << text(sample);
          ++checked;
        }
    }
  }
  EXPECT_GT(checked, 100);
}

// A point map that is not affine: the surface keeps its samples mapped but
// has no equation any more.
gen squaring_map(const gen&, const gen& P, const eval_context*) {
  // Works on a copy and replaces only the first coordinate, so (x,y,z) becomes (x^2,y,z). The
  // result is tagged VECT_POINT again so that it remains a space point.
  vecteur v = P.vect();
  v[0] = gen_mul(v[0], v[0]);
  return gen_from_vecteur(std::move(v), VECT_POINT);
}

TEST(Transformations, CurvesAndSurfacesUnderPointMaps) {
  const gen S = pnt_geometry(value("plotfunc(x+y,[x,y])"));
  // The leading gen(0) is the map's own parameter, which squaring_map ignores.
  const gen image = pnt_geometry(map_curve_or_surface(gen(0), S, squaring_map, nullptr));
  ASSERT_TRUE(gen_is_symbolic_of(image, fn_hypersurface));
  EXPECT_TRUE(gen_is_undef(image.symb().argument.vect()[1]));
  // The map is applied to the symbolic parametrisation as well: [x,y,x+y] becomes [x*x,y,x+y]. The
  // comparison is textual, so it also depends on the product staying unsimplified.
  EXPECT_EQ(text(image.symb().argument.vect()[0].vect()[0]), "point[x*x,y,x+y]");
  // An object that is neither curve nor surface is refused, and so, below, is a null map even with
  // a valid surface.
  EXPECT_EQ(error_text([&] { map_curve_or_surface(gen(0), value("circle(0,1)"), squaring_map, nullptr); }),
            "Bad Argument Value");
  EXPECT_EQ(error_text([&] { map_curve_or_surface(gen(0), S, nullptr, nullptr); }), "Bad Argument Value");
  // A plane curve moves with its parametrisation and samples.
  const gen curve = pnt_geometry(value("translation(1+i,plotparam(t+i*t^2,t))"));
  ASSERT_TRUE(gen_is_symbolic_of(curve, fn_curve));
  EXPECT_TRUE(gen_is_zero(value("simplify(" + text(curve.symb().argument.vect()[0].vect()[0]) + "-(1+i+t+i*t^2))")));
  const vecteur& samples = curve.symb().argument.vect()[1].vect();
  const complex first = complex_numeric_value(samples.front());
  // The expected sample is -6+36i, the curve t+i*t^2 at t = -6, moved by 1+i. It depends on where
  // the plotted parameter range starts.
  EXPECT_NEAR(std::abs(first - complex(-5, 37)), 0, 1e-9);
}

TEST(Transformations, TranslationDirectionsAndWarnings) {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  const std::string warning = "Warning: first arg of translation should not be a point\n";
  // Two-point objects translate by end minus start, here (3+i)-1 = 2+i. A point still works as its
  // affix but must log the warning.
  const struct {
    const char* v;
    const char* image;  // of the point 0
    bool warns;
  } moves[] = {
      {"2+i", "2+i", false},
      {"[2,1]", "2+i", false},
      {"vector(1,3+i)", "2+i", false},
      {"line(1,3+i)", "2+i", false},
      {"segment(1,3+i)", "2+i", false},
      {"half_line(1,3+i)", "2+i", false},
      {"point(2+i)", "2+i", true},
  };
  for (const auto& m : moves) {
    // The stream is shared by all rows; without this reset the text of one warning would be
    // counted against later rows.
    log.str("");
    const gen moved = translation_dispatch({value(m.v), gen(0)}, 2, &ctx);
    EXPECT_EQ(text(pnt_geometry(moved)), m.image) << m.v;
    EXPECT_EQ(log.str(), m.warns ? warning : "") << m.v;
  }
  EXPECT_EQ(error_text([&] { translation_dispatch({value("circle(0,2)"), gen(0)}, 2, &ctx); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { translation_dispatch({gen(1), gen(2), gen(3)}, 3, nullptr); }), "Bad Argument Type");
  // With the object left out the result is a function awaiting it, compared by text with the
  // parsed lambda.
  EXPECT_EQ(text(translation_dispatch({value("1+i")}, 1, &ctx)), text(eval_parsed("x->translation(1+i,x)", &ctx)));
  // A parameter stays; a list of objects keeps its kind.
  const gen slider = value("parameter(a,0,1,1/2)");
  EXPECT_EQ(text(translate_object(gen(1), slider, nullptr)), text(slider));
  const gen group = translation_dispatch({gen(1), value("group[point(1),point(2)]")}, 2, nullptr);
  EXPECT_EQ(group.subtype, VECT_GROUP);
}

// The result carries the command's attributes, not the object's, whatever
// the command.
TEST(Transformations, ResultsCarryTheCommandsAttributes) {
  const char* const calls[] = {"translation(1,%)", "rotation(0,pi/2,%)", "homothety(0,2,%)", "similarity(0,2,pi,%)",
                               "reflection(line(0,1),%)", "projection(line(0,1),%)", "inversion(0,1,%)"};
  for (const char* call : calls) {
    std::string source = call;
    // The object is given its own colour so that an attribute leaking from it would show in the
    // result's last entry, which must be 0 here.
    source.replace(source.find('%'), 1, "point(1+i,color=red)");
    const std::string plain = eval_text(source);
    EXPECT_EQ(plain.substr(plain.size() - 4), ",0])") << source << " " << plain;
    std::string with_colour = source;
    // Inserts before the final closing parenthesis, so green belongs to the outer command, as in
    // translation(1,point(1+i,color=red),color=green); the ending must then be 2.
    with_colour.insert(with_colour.size() - 1, ",color=green");
    const std::string coloured = eval_text(with_colour);
    EXPECT_EQ(coloured.substr(coloured.size() - 4), ",2])") << with_colour << " " << coloured;
  }
}

}  // namespace transformations_tests
}  // namespace zarn
