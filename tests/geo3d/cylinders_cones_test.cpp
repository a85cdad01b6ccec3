// Cylinders and cones on seeded rational data: the exact parametrisation
// satisfies the stored equation (substituted and simplified to 0, a point
// moved off does not), every sampled point of the side satisfies it
// numerically, and the discs lie in the planes that close the solid, with
// the rim on the side. Then the grid counts and the refused grids.
#include "geo3d/cylinders_cones.h"
#include "geometry/seeded_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "arith/evalf.h"
#include "calculus/subst.h"
#include "plot/graphic.h"
#include "plot/plot_window_guard.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace cylinders_cones_tests {

using seeded_values::rational;

// The parts of pnt(hypersurface(group[pnt[P, [u, v], lo, hi, grid],
// equation, variables])).
struct surface_parts {
  gen P;
  vecteur lo, hi, grid;
  gen equation, variables;
};

surface_parts surface_of(const gen& object) {
  surface_parts s;
  EXPECT_TRUE(gen_is_symbolic_of(object, fn_pnt)) << text(object);
  const gen& h = object.symb().argument.vect()[0];
  EXPECT_TRUE(gen_is_symbolic_of(h, fn_hypersurface)) << text(object);
  const vecteur& parts = h.symb().argument.vect();
  const vecteur& record = parts[0].vect();
  s.P = record[0];
  s.lo = record[2].vect();
  s.hi = record[3].vect();
  s.grid = record[4].vect();
  s.equation = parts[1];
  s.variables = parts[2];
  return s;
}

std::string point3(std::mt19937& rng) { return "[" + rational(rng) + "," + rational(rng) + "," + rational(rng) + "]"; }

// A direction with random signs whose frame (the direction and the two
// unit vectors orthogonal to it) has rational lengths, so that exact
// checks simplify fast, or (general) any non-zero integer direction.
std::string direction(std::mt19937& rng, bool general) {
  std::uniform_int_distribution<int> c(-3, 3), pick(0, 5), sign(0, 1);
  if (general)
    for (;;) {
      const int a = c(rng), b = c(rng), d = c(rng);
      if (a != 0 || b != 0 || d != 0)
        return "[" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(d) + "]";
    }
  static const int rational_frames[][3] = {{3, 4, 12}, {4, 3, 12}, {0, 3, 4}, {0, 5, 12}, {12, 16, 21}, {6, 8, 0}};
  const int* d = rational_frames[pick(rng)];
  std::string out = "[";
  for (int k = 0; k < 3; ++k) out += (k ? "," : "") + std::to_string(sign(rng) ? -d[k] : d[k]);
  return out + "]";
}

// The equation simplified at X (the text of a point).
std::string equation_at(const surface_parts& s, const std::string& X) {
  return eval_text("simplify(subst(" + text(s.equation) + ",[x,y,z]," + X + "))");
}

// P at (u, v), as text.
std::string at(const surface_parts& s, const std::string& u, const std::string& v) {
  return "subst(" + text(s.P) + ",[u,v],[" + u + "," + v + "])";
}

// The equation's numeric value at a sampled point.
double residual(const surface_parts& s, const gen& point) {
  const vecteur xyz{letter_gen('x'), letter_gen('y'), letter_gen('z')};
  const gen value = gen_evalf_double(subst_vecteur(s.equation, xyz, point.vect(), false, nullptr), 1, nullptr);
  return value.type == _DOUBLE_ ? value.dbl : std::nan("");
}

// d.(X - A)/|d| and the squared distance of X from the axis through A, in
// doubles.
void axial_parts(const gen& X, const std::vector<double>& A, const std::vector<double>& d, double& along,
                 double& across2) {
  double w[3], dd = 0, dw = 0, ww = 0;
  for (int k = 0; k < 3; ++k) {
    w[k] = numeric_value(X.vect()[k]) - A[k];
    dd += d[k] * d[k];
    dw += d[k] * w[k];
    ww += w[k] * w[k];
  }
  along = dw / std::sqrt(dd);
  across2 = ww - along * along;
}

std::vector<double> doubles_of(const std::string& list) {
  std::vector<double> out;
  const gen value = eval_parsed(list);
  for (const gen& c : value.vect()) out.push_back(numeric_value(c));
  return out;
}

// Angles around the axis: exact cosines and sines, and v itself (the
// identity cos^2 + sin^2 = 1 has to be used).
const char* const angles[] = {"pi/3", "-pi/6", "v"};

TEST(Cylinders, RationalCylindersSatisfyTheirEquation) {
  const plot_window_guard window(-5, 5, -5, 5);
  std::mt19937 rng(15112);
  std::uniform_int_distribution<int> height(1, 4);
  for (int round = 0; round < 5; ++round) {
    // One general direction: its frame has radicals, checked at v only
    // (each exact check of it costs a fraction of a second).
    const bool general = round == 1;
    const std::string A = point3(rng), d = direction(rng, general), r = "(" + std::to_string(round + 1) + "/2)";
    const int h = height(rng);
    const std::string input = "cylinder(" + A + "," + d + "," + r + "," + std::to_string(h) + ")";
    SCOPED_TRACE(input);
    const gen result = eval_parsed(input);
    ASSERT_EQ(result.type, _VECT);
    ASSERT_EQ(result.vect().size(), 3u);
    const surface_parts side = surface_of(result.vect()[0]);
    EXPECT_EQ(text(side.variables), "[x,y,z]");
    for (const char* v : angles) {
      if (general && std::string(v) != "v") continue;
      const std::string P = at(side, rational(rng), v);
      EXPECT_EQ(equation_at(side, P), "0") << v;
      // Six fifths as far from the axis point: off the cylinder.
      if (std::string(v) != "v") { EXPECT_NE(equation_at(side, A + "+6/5*(" + P + "-" + A + ")"), "0") << v; }
    }
    // 10 steps along the axis, 20 around it; every sample on the surface.
    ASSERT_EQ(side.grid.size(), 11u);
    for (const gen& row : side.grid) {
      ASSERT_EQ(row.vect().size(), 21u);
      for (const gen& X : row.vect()) EXPECT_NEAR(residual(side, X), 0, 1e-9) << text(X);
    }
    EXPECT_EQ(text(side.hi[0]), std::to_string(h) + ".0");
    // The discs: centre and rim, in the planes through A and A + h d/|d|
    // orthogonal to the axis, the rim at the radius.
    const std::vector<double> a = doubles_of(A), dir = doubles_of(d);
    const double radius = numeric_value(eval_parsed(r));
    for (int k = 1; k <= 2; ++k) {
      const surface_parts disc = surface_of(result.vect()[k]);
      EXPECT_EQ(text(disc.equation), "undef");
      ASSERT_EQ(disc.grid.size(), 2u);
      for (std::size_t row = 0; row < 2; ++row)
        for (const gen& X : disc.grid[row].vect()) {
          double along, across2;
          axial_parts(X, a, dir, along, across2);
          EXPECT_NEAR(along, k == 1 ? 0 : h, 1e-9);
          EXPECT_NEAR(across2, row == 0 ? 0 : radius * radius, 1e-9);
          if (row == 1) { EXPECT_NEAR(residual(side, X), 0, 1e-9); }
        }
    }
  }
}

TEST(Cones, RationalConesSatisfyTheirEquation) {
  const plot_window_guard window(-5, 5, -5, 5);
  std::mt19937 rng(4283);
  const char* const half_angles[] = {"pi/3", "pi/4", "pi/6", "atan(3/4)"};
  for (int round = 0; round < 4; ++round) {
    const std::string S = point3(rng), d = direction(rng, false), alpha = half_angles[round];
    const int h = round + 1;
    surface_parts full_side;
    for (const bool full : {true, false}) {
      const std::string input =
          std::string(full ? "cone(" : "half_cone(") + S + "," + d + "," + alpha + "," + std::to_string(h) + ")";
      SCOPED_TRACE(input);
      const gen result = eval_parsed(input);
      ASSERT_EQ(result.type, _VECT);
      ASSERT_EQ(result.vect().size(), full ? 3u : 2u);
      const surface_parts side = surface_of(result.vect()[0]);
      if (full) {
        for (const char* v : angles) {
          const std::string P = at(side, "(" + std::to_string(round + 2) + "/3)", v);
          EXPECT_EQ(equation_at(side, P), "0") << v;
          // Moved along the axis (away from the apex): off the cone.
          if (std::string(v) != "v") { EXPECT_NE(equation_at(side, P + "+" + d), "0") << v; }
        }
        full_side = side;
      } else {
        // One nappe of the same cone.
        EXPECT_EQ(text(side.P), text(full_side.P));
        EXPECT_EQ(text(side.equation), text(full_side.equation));
      }
      // u runs over the generating lines up to height h: h/cos(alpha).
      const double L = h / std::cos(numeric_value(eval_parsed(alpha)));
      EXPECT_NEAR(numeric_value(side.hi[0]), L, 1e-9);
      EXPECT_NEAR(numeric_value(side.lo[0]), full ? -L : 0, 1e-9);
      ASSERT_EQ(side.grid.size(), full ? 21u : 11u);
      for (const gen& row : side.grid)
        for (const gen& X : row.vect()) EXPECT_NEAR(residual(side, X), 0, 1e-8) << text(X);
      // Discs at heights h (and -h), radius h tan(alpha), rim on the side.
      const std::vector<double> s = doubles_of(S), dir = doubles_of(d);
      const double rho = h * std::tan(numeric_value(eval_parsed(alpha)));
      for (std::size_t k = 1; k < result.vect().size(); ++k) {
        const surface_parts disc = surface_of(result.vect()[k]);
        ASSERT_EQ(disc.grid.size(), 2u);
        for (std::size_t row = 0; row < 2; ++row)
          for (const gen& X : disc.grid[row].vect()) {
            double along, across2;
            axial_parts(X, s, dir, along, across2);
            EXPECT_NEAR(along, k == 1 ? h : -h, 1e-9);
            EXPECT_NEAR(across2, row == 0 ? 0 : rho * rho, 1e-8);
            if (row == 1) { EXPECT_NEAR(residual(side, X), 0, 1e-8); }
          }
      }
    }
  }
}

// The grid: nstep = n gives trunc(sqrt(n)) steps per parameter, ystep and
// zstep the u and v counts; a full turn takes twice the v count. A grid
// out of the plot limits is refused, whichever surface of the result it
// belongs to.
TEST(CylindersCones, GridCounts) {
  const plot_window_guard window(-5, 5, -5, 5);
  struct row {
    const char* input;
    std::size_t rows, columns;
  };
  const row rows[] = {
      {"cylinder([0,0,0],[0,0,1],1)", 11, 21},
      {"cylinder([0,0,0],[0,0,1],1,nstep=400)", 21, 41},
      {"cylinder([0,0,0],[0,0,1],1,nstep=10)", 4, 7},
      {"cylinder([0,0,0],[0,0,1],1,ystep=2)", 6, 21},
      {"cylinder([0,0,0],[0,0,1],1,zstep=2)", 11, 11},
      {"cone([0,0,0],[1,1,0],1)", 21, 21},
      {"half_cone([0,0,0],[1,1,0],1,nstep=25)", 6, 11},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.input);
    const surface_parts s = surface_of(eval_parsed(r.input));
    ASSERT_EQ(s.grid.size(), r.rows);
    EXPECT_EQ(s.grid.front().vect().size(), r.columns);
  }
  for (const char* input :
       {"cylinder([0,0,0],[0,0,1],1,zstep=1e-4)", "cylinder([0,0,0],[0,0,1],1,nstep=0)",
        "cylinder([0,0,0],[0,0,1],1,ystep=1e-4,zstep=1e-3)", "cylinder([0,0,0],[0,0,1],1,0)",
        "cylinder([0,0,0],[0,0,1],0,1)", "cone([0,0,0],[0,0,1],0,1)", "cone([0,0,0],[0,0,1],1,0)",
        "half_cone([0,0,0],[0,0,1],1,ystep=1e-4,zstep=1e-3)"}) {
    SCOPED_TRACE(input);
    EXPECT_EQ(error_text([&] { eval_parsed(input); }), "Plot step count out of range Error: Bad Argument Value");
  }
}

// A point object as the axis point; a direction scaled by a positive
// factor gives the same equation and the same samples.
TEST(CylindersCones, AxisPointAndDirectionScale) {
  const plot_window_guard window(-5, 5, -5, 5);
  const char* const pairs[][2] = {{"cylinder(point(1,2,3),[1,2,2],3/2)", "cylinder([1,2,3],[2,4,4],3/2)"},
                                  {"cone(point(1,2,3),[0,3,4],pi/6)", "cone([1,2,3],[0,6,8],pi/6)"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair[0]);
    const surface_parts a = surface_of(eval_parsed(pair[0])), b = surface_of(eval_parsed(pair[1]));
    EXPECT_EQ(text(a.equation), text(b.equation));
    EXPECT_EQ(text(a.grid), text(b.grid));
  }
}

}  // namespace cylinders_cones_tests
}  // namespace zarn
