// Where any two objects meet: on seeded rational data every point found
// lies on both objects and the same points come whichever object comes
// first; lists, points, polygons and curves follow their own rules, and a
// pair without a rule gives the unevaluated inter node.
#include "geometry/object_intersection.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "geometry/parametric_equations.h"
#include "plot/graphic.h"
#include "prog/command_table.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace object_intersection_tests {

gen value(const std::string& s) { return eval_parsed(s); }

std::string rational(std::mt19937& rng, int lo = -4, int hi = 4) {
  std::uniform_int_distribution<int> num(lo, hi), den(1, 3);
  return "(" + std::to_string(num(rng)) + "/" + std::to_string(den(rng)) + ")";
}

std::string plane_point(std::mt19937& rng) { return "(" + rational(rng) + "+" + rational(rng) + "*i)"; }
std::string space_point(std::mt19937& rng) {
  return "[" + rational(rng) + "," + rational(rng) + "," + rational(rng) + "]";
}

bool equal_points(const gen& a, const gen& b) {
  const gen d = value("simplify(" + text(gen_sub(a, b)) + ")");
  return text(d) == "0" || text(d) == "[0,0,0]";
}

// The points among the objects found (the ends of a common segment
// included), as geometries.
vecteur found_points(const vecteur& found) {
  vecteur points;
  for (const gen& object : found) {
    const gen g = pnt_geometry(object);
    if (g.type == _VECT && g.vect().size() == 2 && g.subtype != VECT_POINT) {
      points.push_back(g.vect()[0]);
      points.push_back(g.vect()[1]);
    } else if (g.type != _SYMB || !gen_is_symbolic_of(g, fn_curve)) {
      points.push_back(g);
    }
  }
  return points;
}

// Each point of one list equals a point of the other.
bool same_points(const vecteur& a, const vecteur& b) {
  const auto covered = [](const vecteur& x, const vecteur& y) {
    for (const gen& p : x) {
      bool found = false;
      for (const gen& q : y) found = found || equal_points(p, q);
      if (!found) return false;
    }
    return true;
  };
  return covered(a, b) && covered(b, a);
}

// Every pair of the objects, in both orders: the points lie on both.
int check_pairs(const std::vector<std::string>& objects) {
  int points = 0;
  for (std::size_t i = 0; i < objects.size(); ++i)
    for (std::size_t j = i + 1; j < objects.size(); ++j) {
      SCOPED_TRACE(objects[i] + " with " + objects[j]);
      const gen a = value(objects[i]), b = value(objects[j]);
      const vecteur ab = found_points(geo_intersection(a, b, nullptr));
      const vecteur ba = found_points(geo_intersection(b, a, nullptr));
      // is_element's test; a point object is met only in itself.
      const auto on = [](const gen& P, const gen& object) {
        const gen g = pnt_geometry(object);
        if (g.type == _VECT && g.subtype == VECT_POINT) return equal_points(P, g);
        return point_on_object(P, object, nullptr) == 1;
      };
      for (const gen& P : ab) {
        EXPECT_TRUE(on(P, a)) << text(P);
        EXPECT_TRUE(on(P, b)) << text(P);
      }
      EXPECT_TRUE(same_points(ab, ba)) << text(gen_from_vecteur(ab)) << " / " << text(gen_from_vecteur(ba));
      points += static_cast<int>(ab.size());
    }
  return points;
}

TEST(GeoIntersection, PlaneObjectsAtRandomMeetOnBoth) {
  std::mt19937 rng(1150);
  int points = 0;
  for (int round = 0; round < 3; ++round) {
    std::vector<std::string> objects;
    for (const char* kind : {"line", "half_line", "segment"})
      objects.push_back(std::string(kind) + "(" + plane_point(rng) + "," + plane_point(rng) + ")");
    objects.push_back("triangle(" + plane_point(rng) + "," + plane_point(rng) + "," + plane_point(rng) + ")");
    objects.push_back("circle(" + plane_point(rng) + "," + rational(rng, 1, 6) + ")");
    objects.push_back("circle(" + plane_point(rng) + "," + rational(rng, 1, 6) + ")");
    points += check_pairs(objects);
  }
  // The seeds give meetings to check, not only misses.
  EXPECT_GE(points, 20);
}

TEST(GeoIntersection, SpaceObjectsAtRandomMeetOnBoth) {
  std::mt19937 rng(1151);
  int points = 0;
  for (int round = 0; round < 3; ++round) {
    std::vector<std::string> objects;
    // Lines through a common point meet; random ones mostly do not.
    const std::string common = space_point(rng);
    for (const char* kind : {"line", "half_line", "segment"})
      objects.push_back(std::string(kind) + "(" + common + "+" + space_point(rng) + "," + common + "-" +
                        space_point(rng) + ")");
    objects.push_back("line(" + space_point(rng) + "," + space_point(rng) + ")");
    objects.push_back("plane(" + space_point(rng) + "," + space_point(rng) + "," + space_point(rng) + ")");
    objects.push_back("sphere(" + space_point(rng) + "," + rational(rng, 2, 8) + ")");
    objects.push_back("triangle(" + space_point(rng) + "," + space_point(rng) + "," + space_point(rng) + ")");
    objects.push_back("point(" + common + ")");
    points += check_pairs(objects);
  }
  EXPECT_GE(points, 15);
}

// The dispatcher's own rules, printed as the geometries found.
TEST(GeoIntersection, Forms) {
  struct row {
    const char *a, *b, *expected;
  };
  const row rows[] = {
      // Lists: every element of the first against the second, in order.
      {"[line(0,1),circle(0,1)]", "[line(-i,1-i),line(1,1+i)]", "[1,-i,-i,1,1]"},
      {"[]", "circle(0,1)", "[]"},
      {"circle(0,1)", "[]", "[]"},
      // Points: on the object, off it, symbolic, two points.
      {"point(i)", "circle(0,1)", "[i]"},
      {"circle(0,1)", "point(1+i)", "[]"},
      {"point(a)", "circle(0,1)", "[inter(a,circle(pnt[group[-1,1],0,2*pi]))]"},
      {"point(1)", "point(1)", "[inter(1,1)]"},
      {"point(1,2,3)", "plane(z=3)", "[point[1,2,3]]"},
      {"point([1,2,3])", "line([0,0,0],[1,2,3])", "[point[1,2,3]]"},
      // A polygon edge by edge; a vertex found by two edges once; the ends
      // of a side along which a segment runs belong to that side.
      {"segment(-1-i,3+3*i)", "polygon(0,2,2+2*i,2*i)", "[0,2+2*i]"},
      {"polygon(0,2,2+2*i,2*i)", "segment(-1,3)", "[group[0,2]]"},
      {"polygon(0,2,2+2*i,2*i)", "polygon(1+i,3+i,3+3*i,1+3*i)", "[2+i,1+2*i]"},
      // A segment keeps its ends; a curve's range is the range it is drawn
      // over, not an end of it (1+i lies at t = 1, -1+i at t = -1).
      {"segment(1/2+i/2,2+2*i)", "plotparam(t+i*t^2,t=-1..1/2)", "[1+i]"},
      {"segment(0,2+2*i)", "plotparam(t+i*t^2,t=-1..1/2)", "[0,1+i]"},
      {"plotparam(t+i*t^2,t=0..2)", "plotparam(t+i*(2-t^2),t)", "[1+i,-1+i]"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.a) + " with " + r.b);
    vecteur geometries;
    for (const gen& g : geo_intersection(value(r.a), value(r.b), nullptr)) geometries.push_back(pnt_geometry(g));
    EXPECT_EQ(text(gen_from_vecteur(geometries)), r.expected);
  }
}

// A curve whose meeting the solver cannot find gives the unevaluated
// node, not an error; the other pairwise errors pass through.
TEST(GeoIntersection, ErrorsOfTheCurveSolvingGiveTheNode) {
  const vecteur found = geo_intersection(value("plotparam(t+i*floor(t),t)"), value("line(i/2,1+i/2)"), nullptr);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(gen_is_symbolic_of(found[0], fn_inter)) << text(found[0]);
  EXPECT_THROW(geo_intersection(value("segment(0,2)"), value("segment([0,0,0],[1,1,1])"), nullptr), std::runtime_error);
  EXPECT_THROW(geo_intersection(value("plane(z=a)"), value("sphere([0,0,0],1)"), nullptr), std::runtime_error);
}

TEST(PolygonEdgesIntersection, ClosingEdgeOnlyWhenClosed) {
  const vecteur closed{gen(0), gen(2), value("2+2*i"), value("2*i"), gen(0)};
  const vecteur open(closed.begin(), closed.end() - 1);
  const gen crossing = value("line(-1+i,1+i)");
  EXPECT_EQ(found_points(polygon_edges_intersection(closed, crossing, nullptr)).size(), 2u);
  const vecteur one = found_points(polygon_edges_intersection(open, crossing, nullptr));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(text(one[0]), "2+i");
  EXPECT_TRUE(polygon_edges_intersection(vecteur{gen(0)}, crossing, nullptr).empty());
}

}  // namespace object_intersection_tests
}  // namespace zarn
