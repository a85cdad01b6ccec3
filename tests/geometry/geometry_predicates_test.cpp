// Geometry predicates and measures checked two ways: the cross ratio
// against Moebius maps, concyclic points against the determinant of rows
// [|z|^2, x, y, 1], parallel and perpendicular lines against cross and dot
// products, the shoelace area against the fan from another vertex and a
// rendered picture; then wrong-shaped values through every command.
#include "geometry/geometry_predicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "export/latex_commands.h"
#include "export/svg.h"
#include "geometry/geometric_tests.h"
#include "geometry/points_on_objects.h"
#include "plot/graphic.h"
#include "plot/plot_window_guard.h"
#include "plot/rendered_svg.h"
#include "png_image.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace geometry_predicates_tests {

gen value(const std::string& s) { return eval_parsed(s); }

gen object(const gen& geometry, int word = 0) {
  return gen_symbolic(fn_pnt, gen_from_vecteur(vecteur_of2(geometry, gen(word)), VECT_PNT));
}

// The two exact values are equal: their difference simplifies to 0.
bool equal_values(const gen& a, const gen& b) {
  return text(value("simplify((" + text(a) + ")-(" + text(b) + "))")) == "0";
}

std::string affix_text(int x, int y) { return "(" + std::to_string(x) + ")+(" + std::to_string(y) + ")*i"; }

TEST(GeometryPredicates, CrossRatioIsKeptByMoebiusMaps) {
  std::mt19937 rng(2026);
  std::uniform_int_distribution<int> small(-6, 6), den(1, 4);
  const auto rational_complex = [&] {
    return value("(" + std::to_string(small(rng)) + ")/" + std::to_string(den(rng)) + "+(" +
                 std::to_string(small(rng)) + ")/" + std::to_string(den(rng)) + "*i");
  };
  int checked = 0;
  for (int round = 0; round < 40; ++round) {
    vecteur z;
    for (int k = 0; k < 4; ++k) z.push_back(rational_complex());
    const gen a = rational_complex(), b = rational_complex(), c = rational_complex(), d = rational_complex();
    if (text(value("simplify(" + text(a) + "*" + text(d) + "-" + text(b) + "*" + text(c) + ")")) == "0") continue;
    bool usable = true;
    vecteur w;
    for (const gen& p : z) {
      const gen den_value = value("simplify(" + text(c) + "*(" + text(p) + ")+" + text(d) + ")");
      usable = usable && text(den_value) != "0";
      if (!usable) break;
      w.push_back(value("normal((" + text(a) + "*(" + text(p) + ")+" + text(b) + ")/(" + text(den_value) + "))"));
    }
    for (std::size_t i = 0; usable && i < 4; ++i)
      for (std::size_t j = i + 1; j < 4; ++j) usable = usable && !equal_values(z[i], z[j]);
    if (!usable) continue;
    const gen before = cmd_cross_ratio(seq(z), nullptr);
    const gen after = cmd_cross_ratio(seq(w), nullptr);
    EXPECT_TRUE(equal_values(before, after)) << text(z) << " -> " << text(w) << ": " << text(before) << " vs "
                                             << text(after);
    ++checked;
  }
  EXPECT_GT(checked, 25);
}

// The points c + r((1 - s^2) + 2 s i)/(1 + s^2) of rational s lie on the
// circle of centre c and radius r; moving one of them by a small rational
// step takes it off. Both answers agree with the determinant of the rows
// [|z|^2, x, y, 1].
TEST(GeometryPredicates, ConcyclicPointsAgreeWithTheDeterminant) {
  std::mt19937 rng(77);
  std::uniform_int_distribution<int> small(-5, 5), radius(1, 6), den(1, 5);
  for (int round = 0; round < 12; ++round) {
    const int cx = small(rng), cy = small(rng), r = radius(rng);
    std::vector<std::string> points;
    while (points.size() < 4) {
      const std::string s = "(" + std::to_string(small(rng)) + "/" + std::to_string(den(rng)) + ")";
      const std::string p = "normal(" + affix_text(cx, cy) + "+" + std::to_string(r) + "*((1-" + s + "^2)+2*" + s +
                            "*i)/(1+" + s + "^2))";
      const std::string t = text(value(p));
      if (std::find(points.begin(), points.end(), t) == points.end()) points.push_back(t);
    }
    for (bool perturbed : {false, true}) {
      std::vector<std::string> q = points;
      if (perturbed) q[3] = text(value("normal(" + q[3] + "+1/" + std::to_string(7 + round) + ")"));
      std::string rows = "[";
      vecteur zs;
      for (std::size_t k = 0; k < 4; ++k) {
        const std::string z = "(" + q[k] + ")";
        rows += std::string(k ? "," : "") + "[re(" + z + ")^2+im(" + z + ")^2,re(" + z + "),im(" + z + "),1]";
        zs.push_back(value(q[k]));
      }
      rows += "]";
      const bool on_circle = text(value("simplify(det(" + rows + "))")) == "0";
      EXPECT_EQ(on_circle, !perturbed) << rows;
      EXPECT_EQ(points_concyclic4(zs[0], zs[1], zs[2], zs[3], nullptr), on_circle) << text(zs);
      EXPECT_EQ(text(cmd_is_concyclic(list(zs), nullptr)), on_circle ? "1" : "0") << text(zs);
    }
  }
}

// Segments of seeded exact directions, some made parallel or perpendicular
// on purpose: is_parallel answers whether the cross product vanishes,
// is_perpendicular whether the dot product does, in the plane and in space.
TEST(GeometryPredicates, ParallelAndPerpendicularFollowCrossAndDotProducts) {
  std::mt19937 rng(31);
  std::uniform_int_distribution<int> small(-4, 4), kind(0, 2);
  int parallel_count = 0, perpendicular_count = 0;
  for (int round = 0; round < 60; ++round) {
    int a = small(rng), b = small(rng), c = small(rng), d = small(rng);
    const int k = small(rng) == 0 ? 2 : small(rng) + 5;
    if (a == 0 && b == 0) a = 1;
    const int how = kind(rng);
    if (how == 1) c = k * a, d = k * b;
    if (how == 2) c = -k * b, d = k * a;
    const int px = small(rng), py = small(rng), qx = small(rng), qy = small(rng);
    const gen P = value(affix_text(px, py)), Q = value(affix_text(qx, qy));
    const gen first = object(list({P, value(affix_text(px + a, py + b))}, VECT_GROUP));
    const gen second = list({Q, value(affix_text(qx + c, qy + d))}, VECT_LINE);
    const bool parallel = a * d - b * c == 0, perpendicular = a * c + b * d == 0;
    parallel_count += parallel;
    perpendicular_count += perpendicular;
    EXPECT_EQ(text(cmd_is_parallel(seq({first, second}), nullptr)), parallel ? "1" : "0") << a << b << c << d;
    EXPECT_EQ(text(cmd_is_perpendicular(seq({first, second}), nullptr)), perpendicular ? "1" : "0") << a << b << c << d;
    // The same directions in space, through one point (so the lines meet):
    // [a, b, e] and [c, d, f].
    const int e = small(rng);
    const int f = how == 1 ? k * e : small(rng);
    const gen O = ints({px, py, 1});
    const gen u = ints({px + a, py + b, 1 + e}), v = ints({px + c, py + d, 1 + f});
    const bool parallel3 = a * d - b * c == 0 && b * f - e * d == 0 && a * f - e * c == 0;
    const bool perpendicular3 = a * c + b * d + e * f == 0;
    EXPECT_EQ(text(cmd_is_parallel(seq({list({O, u}), list({O, v})}), nullptr)), parallel3 ? "1" : "0");
    EXPECT_EQ(text(cmd_is_perpendicular(seq({list({O, u}), list({O, v})}), nullptr)), perpendicular3 ? "1" : "0");
  }
  EXPECT_GT(parallel_count, 5);
  EXPECT_GT(perpendicular_count, 5);
}

// Twice the signed area of a polygon by the shoelace rule, in doubles.
double shoelace(const std::vector<std::pair<int, int>>& v) {
  double s = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto& p = v[i];
    const auto& q = v[(i + 1) % v.size()];
    s += double(p.first) * q.second - double(q.first) * p.second;
  }
  return s / 2;
}

// Seeded polygons, convex or not: the area from the first vertex equals
// the area from every other vertex and the shoelace sum; the same polygon
// laid in a plane of space has the absolute value of that area, from any
// vertex.
TEST(GeometryPredicates, ShoelaceAreaEqualsTheFanFromAnotherVertex) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> coordinate(-9, 9), count(3, 7);
  for (int round = 0; round < 15; ++round) {
    std::vector<std::pair<int, int>> v(static_cast<std::size_t>(count(rng)));
    for (auto& p : v) p = {coordinate(rng), coordinate(rng)};
    const double expected = shoelace(v);
    for (std::size_t start = 0; start < v.size(); ++start) {
      vecteur plane, space;
      for (std::size_t j = 0; j < v.size(); ++j) {
        const auto& p = v[(start + j) % v.size()];
        plane.push_back(value(affix_text(p.first, p.second)));
        // The same polygon in the plane y = 0 of space.
        space.push_back(ints({p.first, 0, p.second}));
      }
      const gen area = cmd_area(list(plane, VECT_GROUP), nullptr);
      EXPECT_NEAR(numeric_value(area), expected, 1e-12) << text(plane) << " " << text(area);
      if (start == 0) {
        plane.push_back(plane.front());
        EXPECT_EQ(text(cmd_area(object(list(plane, VECT_GROUP)), nullptr)), text(area)) << "closed";
      }
      EXPECT_NEAR(numeric_value(cmd_area(list(space), nullptr)), std::fabs(expected), 1e-9) << text(space);
    }
  }
}

// Ten times the number of vertices plus the list subtype.
gen count_vertices(const gen& g, const eval_context*) {
  return gen(static_cast<int>(g.vect().size()) * 10 + g.subtype);
}

TEST(GeometryPredicates, PolygonPredicateReceivesTheVertices) {
  static int calls;
  calls = 0;
  const auto counting = [](const gen& g, const eval_context* ctx) {
    ++calls;
    return count_vertices(g, ctx);
  };
  const gen square = object(list({gen(0), gen(1), value("1+i"), value("i"), gen(0)}, VECT_GROUP));
  EXPECT_EQ(text(polygon_predicate_apply(square, counting, nullptr)), "41");  // 4 vertices, a sequence
  EXPECT_EQ(calls, 1);
  const gen wrong[] = {
      object(list({gen(0), gen(1), value("1+i")}, VECT_GROUP)),  // open
      object(list({gen(0), gen(1)}, VECT_GROUP)),                // a segment
      list({gen(0), gen(1), gen(0)}, VECT_GROUP),                // bare, not an object
      gen_symbolic(fn_pnt, gen(5)),
      gen_symbolic(fn_pnt, list({})),
      object(list({})),
      object(gen(3)),
      gen_symbolic(fn_curve, list({gen(1)})),
      gen(7),
  };
  for (const gen& g : wrong) EXPECT_EQ(text(polygon_predicate_apply(g, counting, nullptr)), "0") << text(g);
  EXPECT_EQ(calls, 1);
}

// Hand-made graphic values and shapes that fit no command: each answers
// its unevaluated call, 0, undef or an error, never reads past an end.
TEST(GeometryPredicates, WrongShapedGraphicValues) {
  const std::vector<gen> odd = {
      gen_symbolic(fn_pnt, gen(5)),
      gen_symbolic(fn_pnt, list({})),
      object(list({})),
      object(list({gen(1)}, VECT_GROUP)),
      gen_symbolic(fn_curve, list({gen(1)})),
      gen_symbolic(fn_curve, gen(2)),
      gen_symbolic(fn_circle, gen(5)),
      gen_symbolic(fn_circle, list({})),
      gen_symbolic(fn_circle, list({list({})}, VECT_PNT)),
      gen_symbolic(fn_hypersphere, list({})),
      gen_symbolic(fn_hyperplan, gen(1)),
      list({}),
      list({list({})}),
      list({gen(1), ints({1, 2, 3})}),
      list({ints({1, 2}), ints({3, 4})}),
      list({ints({1, 2, 3}), ints({1, 2, 3, 4})}),
      gen(1),
  };
  const std::vector<std::pair<const char*, gen (*)(const gen&, const eval_context*)>> commands = {
      {"division_point", cmd_division_point}, {"is_harmonic", cmd_is_harmonic},
      {"cross_ratio", cmd_cross_ratio},       {"is_perpendicular", cmd_is_perpendicular},
      {"is_orthogonal", cmd_is_orthogonal},   {"is_parallel", cmd_is_parallel},
      {"is_collinear", cmd_is_collinear},     {"area", cmd_area},
  };
  int answered = 0;
  for (const auto& command : commands) {
    for (const gen& g : odd) {
      for (std::size_t n : {1, 2, 3, 4}) {
        vecteur args(n, g);
        if (n > 1) args[0] = gen(0);
        const gen arg = n == 1 ? g : seq(args);
        try {
          const gen r = command.second(arg, nullptr);
          const std::string t = text(r);
          const bool fits = t == "0" || t == "1" || t == "2" || t == "undef" ||
                            t.rfind(std::string(command.first) + "(", 0) == 0 || gen_is_symbolic_of(r, fn_pnt);
          EXPECT_TRUE(fits) << command.first << "(" << text(arg) << ") = " << t;
          ++answered;
        } catch (const std::runtime_error& e) {
          const std::string m = e.what();
          // Planes wait for the space geometry.
          if (!gen_is_symbolic_of(g, fn_hyperplan)) {
            EXPECT_EQ(m.find("not available"), std::string::npos) << command.first << "(" << text(arg) << "): " << m;
          }
        }
      }
    }
  }
  EXPECT_GT(answered, 20);
}

class RenderedAreas : public ::testing::Test {
 protected:
  // The red that the rendering of one filled red polygon covers, in
  // pixels. Edge pixels are red over white in the share of the pixel the
  // polygon covers, (255, g, g) with g = 255 (1 - share); grey pixels (the
  // frame, the tick labels) and the blue grid are not red at all. -1 when
  // rsvg-convert is missing. The document also passes xmllint.
  double covered(const gen& polygon) {
    rgba_image image;
    svg_pixel_map map;
    if (!render_svg_objects(list({polygon}), folder_.path(), image, map, "areas")) return -1;
    double sum = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const std::uint8_t* p = image.at(x, y);
        if (p[0] > p[1] && std::abs(int(p[1]) - int(p[2])) < 8) sum += (p[0] - p[1]) / 255.0;
      }
    return sum;
  }
  e2e::temp_folder folder_;
  secure_mode_off_guard secure_off_;
};

// A filled red polygon of the given vertices (closed here).
gen red_polygon(const std::vector<std::pair<int, int>>& v) {
  vecteur vertices;
  for (const auto& p : v) vertices.push_back(eval_parsed(affix_text(p.first, p.second)));
  vertices.push_back(vertices.front());
  return object(list(vertices, VECT_GROUP), static_cast<int>(display_filled) | 1);
}

double perimeter_of(const std::vector<std::pair<int, int>>& v) {
  double perimeter = 0;
  for (std::size_t k = 0; k < v.size(); ++k) {
    const auto& p = v[k];
    const auto& q = v[(k + 1) % v.size()];
    perimeter += std::hypot(double(q.first - p.first), double(q.second - p.second));
  }
  return perimeter;
}

// Seeded filled triangles and trapezoids in red (the grid is blue),
// rendered: the pixels they cover are k (area + b perimeter), k the
// pixels of a unit square and b the width the outline (drawn in the fill
// colour) adds outside, both measured on two squares of sides 2 and 4,
// within 1%.
TEST_F(RenderedAreas, FilledPolygonCoversItsArea) {
  const plot_window_guard window(-5, 5, -5, 5);
  const double small_square = covered(red_polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  if (small_square < 0) GTEST_SKIP() << "rsvg-convert is not installed";
  const double large_square = covered(red_polygon({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}));
  // small = k (4 + 8 b), large = k (16 + 16 b).
  const double k = (large_square - 2 * small_square) / 8, b = (small_square / k - 4) / 8;
  // About 61.5 pixels a unit for an 800-pixel-wide page; the outline is
  // 0.04 units wide, of which at most the whole width lies outside.
  EXPECT_NEAR(std::sqrt(k), 61.5, 2.0);
  EXPECT_GE(b, 0.0);
  EXPECT_LE(b, 0.04);
  std::mt19937 rng(19);
  std::uniform_int_distribution<int> coordinate(-4, 4);
  int measured = 0;
  for (int round = 0; round < 6; ++round) {
    std::vector<std::pair<int, int>> v;
    if (round % 2 == 0) {
      for (int j = 0; j < 3; ++j) v.push_back({coordinate(rng), coordinate(rng)});
    } else {
      // Inside the window: its lower and upper sides a - h and a + h.
      const int h = 1 + std::abs(coordinate(rng) % 3), a = std::max(h - 4, std::min(4 - h, coordinate(rng)));
      v = {{-4, a - h}, {4, a - h}, {2, a + h}, {-2, a + h}};
    }
    vecteur vertices;
    for (const auto& p : v) vertices.push_back(value(affix_text(p.first, p.second)));
    const double area = std::fabs(numeric_value(cmd_area(list(vertices), nullptr)));
    if (area < 4) continue;
    const gen polygon = red_polygon(v);
    const double expected = k * (area + b * perimeter_of(v));
    EXPECT_NEAR(covered(polygon), expected, 0.01 * expected) << text(polygon) << " area " << area;
    ++measured;
  }
  EXPECT_GE(measured, 3);
}

// The objects of the predicate cases (a point of division, polygons,
// filled or not, a segment) and of the point builders as an SVG document pass xmllint and render;
// through graph2tex they compile with latex.
TEST_F(RenderedAreas, DocumentsOfThePredicateObjectsAreRead) {
  const plot_window_guard window(-5, 5, -5, 5);
  vecteur all{cmd_division_point(seq({gen(0), gen(2), gen(-1)}), nullptr),
              object(list({gen(0), gen(1), value("i"), gen(0)}, VECT_GROUP)),
              object(list({value("-3-3*i"), value("-1-3*i"), value("-2-i"), value("-3-3*i")}, VECT_GROUP),
                     static_cast<int>(display_filled) | 1),
              object(list({value("2+2*i"), value("4+3*i")}, VECT_GROUP)),
              // The point builders' objects: a pixel, a point taken on a
              // segment, a line through a parametrisation, a polyline.
              cmd_pixon(seq({gen(1), gen(-2), gen(1)}), nullptr),
              element_of_object(seq({object(list({gen(-4), value("-4+4*i")}, VECT_GROUP)), ratio(1, 3)}), {}, nullptr),
              line_from_parametric({value("[1+2*t,3-t]"), var("t")}, {}, nullptr),
              polyline_from_pairs({ints({0, -4}), ints({2, -3}), ints({4, -4})}, {}, nullptr)};
  rgba_image image;
  svg_pixel_map map;
  std::string svg_text_of_all;
  render_svg_objects(gen_from_vecteur(all), folder_.path(), image, map, "all", 400, &svg_text_of_all);
  EXPECT_NE(svg_text_of_all.find("<polygon"), std::string::npos);
  const std::string name = folder_.path() + "/areas.tex";
  ASSERT_EQ(text(graph2tex_write(list({str(name), gen(0.5), gen(-5.0), gen(5.0), gen(-5.0), gen(5.0)}), all, nullptr)),
            "1");
  const std::string document = e2e::read_file(name);
  EXPECT_NE(document.find("\\pspolygon"), std::string::npos) << document;
  const std::string latex = program_on_path("latex");
  if (latex.empty()) GTEST_SKIP() << "latex is not installed";
  const int code = e2e::run_program({latex, "-halt-on-error", "-interaction=nonstopmode", "areas.tex"}, {},
                                    folder_.path() + "/console.txt", 120000, folder_.path());
  EXPECT_EQ(code, 0) << e2e::read_file(folder_.path() + "/console.txt");
}

}  // namespace geometry_predicates_tests
}  // namespace zarn
