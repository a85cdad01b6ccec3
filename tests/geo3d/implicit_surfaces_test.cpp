// Implicit surfaces: the marching-cubes tables checked against the corner
// numbering and the geometry of a cube, the edge interpolation, the
// splitting into factors (planes and quadrics drawn exactly), the grid
// counts and their limits, a traced sphere that must be closed and of the
// right area, and the mesh vertices against scikit-image's marching cubes
// on the same samples.
#include "geo3d/implicit_surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/child_process.h"
#include "geo3d/space_geometry.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace implicit_surfaces_tests {

gen value(const std::string& s) { return eval_parsed(s); }

using point3 = std::array<double, 3>;
using triangle = std::array<point3, 3>;

// The mask of the edges whose two corners are on different sides in case c.
int crossed_edges(int c) {
  int mask = 0;
  for (int e = 0; e < 12; ++e) {
    const int a = marching_cubes_edge_corners[e][0], b = marching_cubes_edge_corners[e][1];
    if (((c >> a) & 1) != ((c >> b) & 1)) mask |= 1 << e;
  }
  return mask;
}

TEST(MarchingCubesTables, EdgeTableFollowsFromTheCornerNumbering) {
  // The edges join corners one step apart along one axis.
  for (int e = 0; e < 12; ++e) {
    const int* p = marching_cubes_corners[marching_cubes_edge_corners[e][0]];
    const int* q = marching_cubes_corners[marching_cubes_edge_corners[e][1]];
    EXPECT_EQ(std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]), 1) << e;
  }
  for (int c = 0; c < 256; ++c) EXPECT_EQ(marching_cubes_edge_table[c], crossed_edges(c)) << c;
  const int first[16] = {0x0,   0x109, 0x203, 0x30a, 0x406, 0x50f, 0x605, 0x70c,
                         0x80c, 0x905, 0xa0f, 0xb06, 0xc0a, 0xd03, 0xe09, 0xf00};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(marching_cubes_edge_table[c], first[c]) << c;
}

// The faces of the cube an edge lies on: (axis, 0 or 1) pairs.
std::set<std::pair<int, int>> edge_faces(int e) {
  const int* p = marching_cubes_corners[marching_cubes_edge_corners[e][0]];
  const int* q = marching_cubes_corners[marching_cubes_edge_corners[e][1]];
  std::set<std::pair<int, int>> faces;
  for (int axis = 0; axis < 3; ++axis)
    if (p[axis] == q[axis]) faces.insert({axis, p[axis]});
  return faces;
}

bool on_a_common_face(int e1, int e2) {
  const auto a = edge_faces(e1), b = edge_faces(e2);
  for (const auto& f : a)
    if (b.count(f)) return true;
  return false;
}

TEST(MarchingCubesTables, EachTriangleRowCoversItsCrossedEdges) {
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    const int* row = marching_cubes_triangle_table[c];
    int n = 0;
    while (n < 16 && row[n] != -1) ++n;
    ASSERT_LT(n, 16);
    ASSERT_EQ(n % 3, 0);
    for (int k = n; k < 16; ++k) EXPECT_EQ(row[k], -1);
    int used = 0;
    std::map<std::pair<int, int>, int> directed;
    for (int t = 0; t < n; t += 3) {
      EXPECT_TRUE(row[t] != row[t + 1] && row[t + 1] != row[t + 2] && row[t] != row[t + 2]);
      for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(row[t + k] >= 0 && row[t + k] < 12);
        used |= 1 << row[t + k];
        ++directed[{row[t + k], row[t + (k + 1) % 3]}];
      }
    }
    EXPECT_EQ(used, crossed_edges(c));
    // A side on a face of the cube bounds one triangle (its neighbour is in
    // the next cell); a side across the cube is shared by two triangles,
    // which run along it in opposite directions (consistent orientation).
    for (const auto& [side, count] : directed) {
      EXPECT_EQ(count, 1);
      const int back = directed.count({side.second, side.first}) ? directed.at({side.second, side.first}) : 0;
      if (on_a_common_face(side.first, side.second))
        EXPECT_EQ(back, 0) << side.first << "-" << side.second;
      else
        EXPECT_EQ(back, 1) << side.first << "-" << side.second;
    }
  }
}

TEST(MarchingCubesTables, PublishedRows) {
  const struct {
    int c;
    std::vector<int> row;
  } cases[] = {{0, {}},
               {1, {0, 8, 3}},
               {2, {0, 1, 9}},
               {3, {1, 8, 3, 9, 8, 1}},
               {4, {1, 2, 10}},
               {5, {0, 8, 3, 1, 2, 10}},
               {6, {9, 2, 10, 0, 2, 9}},
               {7, {2, 8, 3, 2, 10, 8, 10, 9, 8}},
               {8, {3, 11, 2}},
               {254, {0, 3, 8}},
               {255, {}}};
  for (const auto& c : cases) {
    std::vector<int> row;
    for (int k = 0; k < 16 && marching_cubes_triangle_table[c.c][k] != -1; ++k)
      row.push_back(marching_cubes_triangle_table[c.c][k]);
    EXPECT_EQ(row, c.row) << c.c;
  }
}

TEST(IsosurfaceEdgePoint, InterpolatesOrSnaps) {
  const vecteur P{gen(0.0), gen(0.0), gen(0.0)}, Q{gen(1.0), gen(0.0), gen(0.0)};
  EXPECT_EQ(text(isosurface_edge_point(0, P, Q, -1, 1)), "[0.5,0.0,0.0]");
  EXPECT_EQ(text(isosurface_edge_point(0, P, Q, -1, 3)), "[0.25,0.0,0.0]");
  EXPECT_EQ(text(isosurface_edge_point(2, P, Q, 1, 5)), "[0.25,0.0,0.0]");
  EXPECT_EQ(text(isosurface_edge_point(0, P, Q, 0.000001, 1)), text(P));
  EXPECT_EQ(text(isosurface_edge_point(0, P, Q, -1, -0.000001)), text(Q));
  EXPECT_EQ(text(isosurface_edge_point(0, P, Q, 3, 3)), text(P));
  // Integer coordinates count as their values.
  EXPECT_EQ(text(isosurface_edge_point(0, {gen(0), gen(2), gen(1)}, {gen(4), gen(2), gen(1)}, -1, 3)),
            "[1.0,2.0,1.0]");
}

// The triangles of a traced surface object, checked to be closed lists
// [A, B, C, A] of space points of three doubles.
std::vector<triangle> surface_triangles(const gen& object) {
  std::vector<triangle> out;
  const gen g = pnt_geometry(object);
  EXPECT_TRUE(gen_is_symbolic_of(g, fn_hypersurface)) << text(g);
  if (!gen_is_symbolic_of(g, fn_hypersurface)) return out;
  const gen& D = g.symb().argument.vect()[0];
  EXPECT_EQ(D.subtype, VECT_PNT);
  EXPECT_EQ(D.vect().size(), 5u);
  const gen& list = D.vect()[4];
  EXPECT_EQ(list.subtype, VECT_POLYEDRE);
  for (const gen& t : list.vect()) {
    EXPECT_EQ(t.subtype, VECT_GROUP);
    EXPECT_EQ(t.vect().size(), 4u);
    EXPECT_EQ(text(t.vect()[0]), text(t.vect()[3]));
    triangle tri;
    for (int k = 0; k < 3; ++k) {
      const gen& p = t.vect()[k];
      EXPECT_EQ(p.subtype, VECT_POINT);
      for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(p.vect()[a].type, _DOUBLE_);
        tri[k][a] = p.vect()[a].dbl;
        EXPECT_TRUE(std::isfinite(tri[k][a]));
      }
    }
    out.push_back(tri);
  }
  return out;
}

gen trace(const std::string& f, double lo, double hi, int nx, int ny, int nz) {
  return implicit_surface_trace(value(f), x(), y(), z(), lo, hi, lo, hi, lo, hi, nx, ny, nz, {gen(0)}, nullptr);
}

// How far t lies from the nearest of lo + k*step.
double off_grid(double t, double lo, double step) {
  const double k = std::round((t - lo) / step);
  return std::fabs(t - (lo + k * step));
}

TEST(ImplicitSurfaceTrace, FactorsPowersAndExactParts) {
  EXPECT_EQ(text(trace("1/(x^2+y^2+z^2+1)", -2, 2, 4, 4, 4)), "[]");
  EXPECT_EQ(text(trace("5", -2, 2, 4, 4, 4)), "[]");
  EXPECT_EQ(text(trace("(x-1)^(-2)", -2, 2, 4, 4, 4)), "[]");
  EXPECT_EQ(text(trace("z-3", -2, 2, 4, 4, 4)), "pnt(pnt[hyperplan([[0,0,1],[0,0,3]]),0])");
  EXPECT_EQ(text(trace("(x^2+y^2+z^2-1)^3", -2, 2, 4, 4, 4)), text(trace("x^2+y^2+z^2-1", -2, 2, 4, 4, 4)));
  // A sphere and a plane, exact, in the order of the factors.
  const gen both = trace("(x^2+y^2+z^2-1)*(x-2)", -2, 2, 4, 4, 4);
  ASSERT_EQ(both.type, _VECT);
  ASSERT_EQ(both.vect().size(), 2u);
  EXPECT_EQ(text(pnt_geometry(both.vect()[1])), "hyperplan([[1,0,0],[2,0,0]])");
  const gen sphere = pnt_geometry(both.vect()[0]);
  ASSERT_TRUE(gen_is_symbolic_of(sphere, fn_hypersurface));
  EXPECT_EQ(text(sphere.symb().argument.vect()[1]), "x^2+y^2+z^2-1");
  // Through the plot entry the product is factored first.
  const gen plotted = implicit_surface_plot(value("x^3-2*x^2+x*y^2+x*z^2-x-2*y^2-2*z^2+2"), x(), y(), z(), -2, 2,
                                            -2, 2, -2, 2, 16, 0, 0, 0, {gen(0)}, false, nullptr);
  ASSERT_EQ(plotted.type, _VECT);
  ASSERT_EQ(plotted.vect().size(), 2u);
  // Kept as it is, the expanded product is one cubic, triangulated.
  const gen kept = implicit_surface_plot(value("x^3-2*x^2+x*y^2+x*z^2-x-2*y^2-2*z^2+2"), x(), y(), z(), -2, 2, -2, 2,
                                         -2, 2, 16, 0, 0, 0, {gen(0)}, true, nullptr);
  EXPECT_FALSE(surface_triangles(kept).empty());
  EXPECT_EQ(error_text([] { trace("(x^2+y^2+z^2-1)^a", -2, 2, 4, 4, 4); }), "Unable to check sign: a>0");
  EXPECT_EQ(error_text([] {
              implicit_surface_plot(value("x^4+y^4+z^4-1"), gen(2), y(), z(), -2, 2, -2, 2, -2, 2, 400, 0, 0, 0,
                                    {gen(0)}, false, nullptr);
            }),
            "Variables must be free Error: Bad Argument Value");
}

TEST(ImplicitSurfaceTrace, QuarticOnAGridOfTwentyCells) {
  const gen S = trace("x^4+y^4+z^4-1", -2, 2, 20, 20, 20);
  const gen g = pnt_geometry(S);
  ASSERT_TRUE(gen_is_symbolic_of(g, fn_hypersurface));
  const vecteur& parts = g.symb().argument.vect();
  EXPECT_EQ(text(parts[1]), "x^4+y^4+z^4-1.0");
  EXPECT_EQ(text(parts[2]), "[x,y,z]");
  const vecteur& D = parts[0].vect();
  EXPECT_EQ(text(gen_from_vecteur(vecteur(D.begin(), D.begin() + 4), VECT_PNT)),
            "pnt[undef,[x,y,z],[-2.0,-2.0,-2.0],[2.0,2.0,2.0]]");
  const std::vector<triangle> triangles = surface_triangles(S);
  ASSERT_FALSE(triangles.empty());
  // Every vertex lies on an edge of a cell: two coordinates on the grid,
  // and on the surface up to the interpolation error.
  for (const triangle& t : triangles)
    for (const point3& p : t) {
      int on_grid = 0;
      for (double c : p) on_grid += off_grid(c, -2, 0.2) < 1e-9;
      EXPECT_GE(on_grid, 2);
      EXPECT_LT(std::fabs(std::pow(p[0], 4) + std::pow(p[1], 4) + std::pow(p[2], 4) - 1), 0.3);
    }
}

TEST(ImplicitSurfacePlot, CountsAndTheirLimits) {
  // A single count spreads over the three axes; three counts are kept.
  const auto vertices_on = [](int nx, int ny, int nz, double sx, double sy, double sz) {
    const gen S = implicit_surface_plot(value("x^4+y^4+z^4-1"), x(), y(), z(), -2, 2, -2, 2, -2, 2, nx, ny, nz, 0,
                                        {gen(0)}, false, nullptr);
    const std::vector<triangle> triangles = surface_triangles(S);
    EXPECT_FALSE(triangles.empty());
    for (const triangle& t : triangles)
      for (const point3& p : t)
        EXPECT_GE((off_grid(p[0], -2, sx) < 1e-9) + (off_grid(p[1], -2, sy) < 1e-9) + (off_grid(p[2], -2, sz) < 1e-9),
                  2);
  };
  vertices_on(400, 0, 0, 0.2, 0.2, 0.2);
  vertices_on(10, 5, 7, 0.4, 0.8, 4.0 / 7);
  const struct {
    int nx, ny, nz;
  } refused[] = {{100000, 0, 0}, {100, 100, 100}, {10, 10, 100001}, {0, 5, 5}, {0, 0, 0}, {-4, 4, 4}};
  for (const auto& c : refused)
    EXPECT_EQ(error_text([&] {
                implicit_surface_plot(value("x^4+y^4+z^4-1"), x(), y(), z(), -2, 2, -2, 2, -2, 2, c.nx, c.ny, c.nz, 0,
                                      {gen(0)}, false, nullptr);
              }),
              "Plot step count out of range Error: Bad Argument Value")
        << c.nx << " " << c.ny << " " << c.nz;
  // Direct calls of the tracer obey the same rule.
  EXPECT_EQ(error_text([] { trace("x^4+y^4+z^4-1", -2, 2, 200, 200, 200); }),
            "Plot step count out of range Error: Bad Argument Value");
}

TEST(ImplicitSurfaceTrace, SamplesThatAreNoNumbers) {
  // ln of a negative x is complex there: drawn where it is real.
  const std::vector<triangle> triangles = surface_triangles(trace("ln(x)+y^4+z^4", -1.5, 1.5, 12, 12, 12));
  EXPECT_FALSE(triangles.empty());
  // Samples exactly 0.0 count as non-negative: x + |x| is 0 on half of the
  // box and positive on the other, no cell changes sign.
  const gen flat = trace("x+abs(x)", -1, 1, 4, 4, 4);
  EXPECT_TRUE(gen_is_symbolic_of(pnt_geometry(flat), fn_hypersurface));
  EXPECT_TRUE(surface_triangles(flat).empty());
  // Below the level on half of the box: the plane x = 0 between them.
  const std::vector<triangle> half = surface_triangles(trace("x-abs(x)+1/10", -1, 1, 4, 4, 4));
  ASSERT_FALSE(half.empty());
  for (const triangle& t : half)
    for (const point3& p : t) EXPECT_NEAR(p[0], -0.05, 1e-12);
}

// The sphere of radius r through a function that is no quadric (the
// distance to the origin minus r): its mesh is closed (every side shared by
// exactly two triangles) and its area within 2% of 4 pi r^2.
TEST(ImplicitSurfaceTrace, SphereMeshIsClosedWithTheRightArea) {
  // No grid point is on the sphere (127.69 is not a sum of three squares
  // of integers), so no vertex snaps to a corner.
  const double r = 1.13;
  const std::vector<triangle> triangles = surface_triangles(trace("sqrt(x^2+y^2+z^2)-1.13", -1.6, 1.6, 32, 32, 32));
  ASSERT_GT(triangles.size(), 100u);
  const auto key = [](const point3& p) {
    return std::array<long long, 3>{std::llround(p[0] * 1e8), std::llround(p[1] * 1e8), std::llround(p[2] * 1e8)};
  };
  std::map<std::pair<std::array<long long, 3>, std::array<long long, 3>>, int> sides;
  double area = 0;
  for (const triangle& t : triangles) {
    const point3 &A = t[0], &B = t[1], &C = t[2];
    const double u[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]}, v[3] = {C[0] - A[0], C[1] - A[1], C[2] - A[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
    for (int k = 0; k < 3; ++k) {
      auto a = key(t[k]), b = key(t[(k + 1) % 3]);
      if (b < a) std::swap(a, b);
      ++sides[{a, b}];
    }
    for (const point3& p : t) EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), r, 0.02);
  }
  for (const auto& [side, count] : sides) EXPECT_EQ(count, 2);
  EXPECT_NEAR(area, 4 * M_PI * r * r, 0.02 * 4 * M_PI * r * r);
}

// A python3 that has scikit-image, or "".
std::string skimage_python() {
  for (const std::string& python : {program_on_path("python3"), std::string("/usr/bin/python3")})
    if (!python.empty() && ::access(python.c_str(), X_OK) == 0 &&
        std::system(("'" + python + "' -c 'import skimage.measure' >/dev/null 2>&1").c_str()) == 0)
      return python;
  return "";
}

std::vector<point3> read_points(const std::string& text) {
  std::vector<point3> points;
  std::istringstream in(text);
  point3 p;
  while (in >> p[0] >> p[1] >> p[2]) points.push_back(p);
  return points;
}

// Every point of a lies within tol of a point of b.
bool covered(const std::vector<point3>& a, const std::vector<point3>& b, double tol, std::string& missing) {
  std::vector<point3> sorted = b;
  std::sort(sorted.begin(), sorted.end());
  for (const point3& p : a) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), point3{p[0] - tol, -1e300, -1e300});
    bool found = false;
    for (; it != sorted.end() && (*it)[0] <= p[0] + tol && !found; ++it)
      found = std::fabs((*it)[1] - p[1]) <= tol && std::fabs((*it)[2] - p[2]) <= tol;
    if (!found) {
      missing = std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
      return false;
    }
  }
  return true;
}

// The vertices of the traced mesh are those of scikit-image's marching
// cubes on the same grid of samples of the same function.
TEST(ImplicitSurfaceTrace, VerticesAgreeWithScikitImage) {
  const std::string python = skimage_python();
  if (python.empty()) GTEST_SKIP() << "python3 with scikit-image is not installed";
  const struct {
    const char* f;    // for the engine
    const char* py;   // the same with numpy arrays X, Y, Z
    double lo, hi;
    int n;
  } cases[] = {
      {"x^4+y^4+z^4-1.3", "X**4+Y**4+Z**4-1.3", -2, 2, 20},
      {"x^4-5*x^2+y^4-5*y^2+z^4-5*z^2+11.8", "X**4-5*X**2+Y**4-5*Y**2+Z**4-5*Z**2+11.8", -3, 3, 24},
      {"sin(2*x)*cos(y)+sin(2*y)*cos(z)+sin(2*z)*cos(x)-0.1",
       "np.sin(2*X)*np.cos(Y)+np.sin(2*Y)*np.cos(Z)+np.sin(2*Z)*np.cos(X)-0.1", -2.5, 2.5, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f);
    const double step = (c.hi - c.lo) / c.n;
    std::ostringstream program;
    program.precision(17);
    program << "import numpy as np\nfrom skimage import measure\n"
            << "lo, step, n = " << c.lo << ", " << step << ", " << c.n << "\n"
            << "t = lo + step*np.arange(n+1)\n"
            << "X, Y, Z = np.meshgrid(t, t, t, indexing='ij')\n"
            << "V = " << c.py << "\n"
            << "verts, faces, normals, values = measure.marching_cubes(V, 0.0, spacing=(step, step, step))\n"
            << "for p in verts + lo: print('%.17g %.17g %.17g' % tuple(p))\n";
    e2e::temp_folder folder;
    e2e::write_file(folder.slash() + "mc.py", program.str());
    ASSERT_EQ(e2e::run_program({python, folder.slash() + "mc.py"}, {}, folder.slash() + "out.txt", 600000), 0)
        << e2e::read_file(folder.slash() + "out.txt");
    const std::vector<point3> theirs = read_points(e2e::read_file(folder.slash() + "out.txt"));
    std::vector<point3> ours;
    for (const triangle& t : surface_triangles(trace(c.f, c.lo, c.hi, c.n, c.n, c.n)))
      for (const point3& p : t) ours.push_back(p);
    ASSERT_FALSE(theirs.empty());
    ASSERT_FALSE(ours.empty());
    std::string missing;
    // scikit-image stores its vertices in single precision.
    EXPECT_TRUE(covered(ours, theirs, 1e-4, missing)) << "not in scikit-image's mesh: " << missing;
    EXPECT_TRUE(covered(theirs, ours, 1e-4, missing)) << "not in the traced mesh: " << missing;
  }
}

}  // namespace implicit_surfaces_tests
}  // namespace zarn
