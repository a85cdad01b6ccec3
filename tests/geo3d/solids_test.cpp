// The solids: for each, V - E + F = 2 with every edge shared by two faces
// listed in opposite directions, plane faces (exactly for exact solids),
// faces counter-clockwise seen from outside, the volume from the faces by
// the divergence theorem against the solid's formula, equal edges and
// vertices on the circumsphere for the regular ones; then exact vertices,
// degenerate data and wrong argument counts.
#include "geo3d/solids.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/simplify.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace solids_tests {

using point = std::array<double, 3>;

point numeric_point(const gen& p) {
  EXPECT_EQ(p.subtype, VECT_POINT);
  EXPECT_EQ(p.vect().size(), 3u);
  return {numeric_value(p.vect()[0]), numeric_value(p.vect()[1]), numeric_value(p.vect()[2])};
}

point minus(const point& a, const point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double det(const point& u, const point& v, const point& w) {
  return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) + u[2] * (v[0] * w[1] - v[1] * w[0]);
}
double dist(const point& a, const point& b) {
  const point d = minus(a, b);
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

struct solid {
  std::vector<point> vertices;
  std::vector<std::vector<int>> faces;  // positions in vertices
  std::vector<gen> exact;               // the vertices as values
};

// The faces of a polyhedron object, its vertices told apart by their
// coordinates.
solid faces_of(const gen& object) {
  solid s;
  const gen geometry = pnt_geometry(object);
  EXPECT_EQ(geometry.subtype, VECT_POLYEDRE);
  for (const gen& face : geometry.vect()) {
    EXPECT_EQ(face.subtype, VECT_GROUP);
    std::vector<int> f;
    for (const gen& v : face.vect()) {
      const point p = numeric_point(v);
      int at = -1;
      for (std::size_t k = 0; k < s.vertices.size() && at < 0; ++k)
        if (dist(p, s.vertices[k]) < 1e-9) at = static_cast<int>(k);
      if (at < 0) {
        at = static_cast<int>(s.vertices.size());
        s.vertices.push_back(p);
        s.exact.push_back(v);
      }
      f.push_back(at);
    }
    s.faces.push_back(f);
  }
  return s;
}

struct row {
  const char* input;
  std::size_t V, F;
  double volume;
  double edge;  // every edge of this length; 0 for no such check
  bool exact;   // the faces are exactly plane
};

void check_solid(const row& r) {
  SCOPED_TRACE(r.input);
  const solid s = faces_of(eval_parsed(r.input));
  ASSERT_EQ(s.vertices.size(), r.V);
  ASSERT_EQ(s.faces.size(), r.F);
  // Each edge once in each direction: a closed surface with one
  // orientation.
  std::map<std::pair<int, int>, int> edges;
  for (const auto& f : s.faces)
    for (std::size_t k = 0; k < f.size(); ++k) ++edges[{f[k], f[(k + 1) % f.size()]}];
  for (const auto& e : edges) {
    EXPECT_EQ(e.second, 1);
    EXPECT_EQ(edges.count({e.first.second, e.first.first}), 1u);
    if (r.edge > 0) { EXPECT_NEAR(dist(s.vertices[e.first.first], s.vertices[e.first.second]), r.edge, 1e-9); }
  }
  EXPECT_EQ(static_cast<int>(r.V) - static_cast<int>(edges.size() / 2) + static_cast<int>(r.F), 2);
  point c{0, 0, 0};
  for (const point& p : s.vertices)
    for (int k = 0; k < 3; ++k) c[k] += p[k] / static_cast<double>(s.vertices.size());
  double volume = 0;
  for (const auto& f : s.faces) {
    // Plane: every vertex in the plane of the first three.
    for (std::size_t k = 3; k < f.size(); ++k) {
      if (r.exact) {
        const gen &A = s.exact[f[0]], &B = s.exact[f[1]], &C = s.exact[f[2]], &D = s.exact[f[k]];
        const vecteur n = vecteur_cross_product(gen_sub(B, A).vect(), gen_sub(C, A).vect());
        EXPECT_TRUE(gen_is_zero(simplify_core(vecteur_dot(n, gen_sub(D, A).vect()), nullptr)))
            << text(A) << text(B) << text(C) << text(D);
      } else {
        EXPECT_NEAR(det(minus(s.vertices[f[1]], s.vertices[f[0]]), minus(s.vertices[f[2]], s.vertices[f[0]]),
                        minus(s.vertices[f[k]], s.vertices[f[0]])),
                    0, 1e-9);
      }
    }
    // Divergence theorem: the volume is the sum over the faces of the
    // cones from the origin, fanned from the face's first vertex; each
    // cone from the centre is positive when the face is seen
    // counter-clockwise from outside.
    for (std::size_t k = 1; k + 1 < f.size(); ++k) {
      const point &a = s.vertices[f[0]], &b = s.vertices[f[k]], &d = s.vertices[f[k + 1]];
      volume += det(a, b, d) / 6;
      EXPECT_GT(det(minus(a, c), minus(b, c), minus(d, c)), 0) << "a face seen clockwise from outside";
    }
  }
  EXPECT_NEAR(volume, r.volume, 1e-9 * std::max(1.0, r.volume));
}

const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), r5 = std::sqrt(5.0);

double cube_of(double a) { return a * a * a; }

TEST(Solids, FacesEdgesAndVolumes) {
  const double ico_edge = 2 * 4 / std::sqrt(10 + 2 * r5), dodeca_edge = 2 * 4 / (r3 * (1 + r5));
  const double tetra_edge = 2 * std::sqrt(8.0 / 3);
  const row rows[] = {
      {"cube([0,0,0],2)", 8, 6, 8, 2, true},
      {"cube([0,0,0],-2)", 8, 6, 8, 2, true},
      {"cube([1,2,3],[2,4,5],[0,0,7])", 8, 6, 27, 3, true},
      {"cube([1,1,1],[2,2,1],[1,5,0],color=red)", 8, 6, cube_of(r2), r2, true},
      {"centered_cube([1,2,3],[1,2,5],[4,2,3])", 8, 6, cube_of(4 / r3), 4 / r3, true},
      {"tetrahedron([0,0,0],[2,0,0],[5,7,0])", 4, 4, cube_of(2) / (6 * r2), 2, true},
      {"pyramid([0,0,0],[2,0,0],[5,7,0])", 4, 4, cube_of(2) / (6 * r2), 2, true},
      {"tetrahedron([1,1,1],-3)", 4, 4, cube_of(3) / (6 * r2), 3, true},
      {"tetrahedron([1,0,2],[0,3,1],[2,2,2])", 4, 4, cube_of(std::sqrt(11.0)) / (6 * r2), std::sqrt(11.0), true},
      {"tetrahedron([0,0,0],[1,0,0],[0,1,0],[0,0,1])", 4, 4, 1.0 / 6, 0, true},
      {"centered_tetrahedron([1,2,3],[1,2,5],[4,2,3])", 4, 4, cube_of(tetra_edge) / (6 * r2), tetra_edge, true},
      {"centered_tetrahedron([0,0,0],1)", 4, 4, cube_of(std::sqrt(8.0 / 3)) / (6 * r2), std::sqrt(8.0 / 3), true},
      {"octahedron([0,0,0],1)", 6, 8, r2 / 3 * cube_of(r2), r2, true},
      {"octahedron([1,2,3],[1,2,5],[4,2,3])", 6, 8, r2 / 3 * cube_of(2 * r2), 2 * r2, true},
      {"parallelepiped([0,0,0],[2,1,0],[0,1,3],[1,-1,1])", 8, 6, 11, 0, true},
      {"parallelepiped([1,1,1],[2,1,1],[1,2,1],[1,1,2])", 8, 6, 1, 1, true},
      {"prism([[0,0,0],[2,0,0],[0,3,0]],[1,1,4])", 6, 5, 12, 0, true},
      {"prism(triangle([0,0,0],[2,0,0],[0,3,0]),[1,1,4])", 6, 5, 12, 0, true},
      {"prism(polygon([0,0,1],[2,0,1],[3,2,1],[1,3,1],[-1,2,1]),[0,0,3])", 10, 7, 16, 0, true},
      {"polyhedron(polygon([0,0,0],[2,0,0],[2,2,0],[0,2,0]),[1,1,3])", 5, 5, 4, 0, true},
      {"polyhedron([0,0,0],[1,0,0],[0,1,0],[1,1,0],[0,0,1],[1,0,1],[0,1,1],[1,1,1],[1/2,1/2,1/2])", 8, 6, 1, 1, true},
      {"icosahedron([1,2,3],[1,2,5],[4,2,3])", 12, 20, 5 * (3 + r5) / 12 * cube_of(ico_edge), ico_edge, true},
      {"icosahedron([0,0,0],[0,0,1],[1,0,0])", 12, 20, 5 * (3 + r5) / 12 * cube_of(ico_edge / 2), ico_edge / 2, true},
      {"dodecahedron([1,2,3],[1,2,5],[4,2,3])", 20, 12, (15 + 7 * r5) / 4 * cube_of(dodeca_edge), dodeca_edge, false},
      {"dodecahedron([0,1,0],[1,2,-1],[1,-1,2])", 20, 12, (15 + 7 * r5) / 4 * cube_of(dodeca_edge * r3 / 2),
       dodeca_edge * r3 / 2, false},
  };
  for (const row& r : rows) check_solid(r);
}

// The regular solids built around a centre have their vertices on the
// sphere through B, B among them.
TEST(Solids, CentredSolidsLieOnTheirSphere) {
  for (const char* input : {"centered_cube([1,2,3],[1,2,5],[4,2,3])", "centered_tetrahedron([1,2,3],[1,2,5],[4,2,3])",
                            "octahedron([1,2,3],[1,2,5],[4,2,3])", "icosahedron([1,2,3],[1,2,5],[4,2,3])",
                            "dodecahedron([1,2,3],[1,2,5],[4,2,3])"}) {
    SCOPED_TRACE(input);
    const solid s = faces_of(eval_parsed(input));
    bool has_B = false;
    for (const point& p : s.vertices) {
      EXPECT_NEAR(dist(p, {1, 2, 3}), 2, 1e-9);
      has_B = has_B || dist(p, {1, 2, 5}) < 1e-12;
    }
    EXPECT_TRUE(has_B);
  }
}

// Exact data give exact vertices, printed in normal form; the
// dodecahedron is in doubles.
TEST(Solids, ExactVertices) {
  const std::string tetra = text(pnt_geometry(eval_parsed("tetrahedron([0,0,0],[2,0,0],[5,7,0])")));
  for (const char* vertex : {"point[0,0,0]", "point[2,0,0]", "point[1,sqrt(3),0]", "point[1,sqrt(3)/3,2*sqrt(6)/3]"})
    EXPECT_NE(tetra.find(vertex), std::string::npos) << tetra;
  // The third point only chooses the plane and the side.
  EXPECT_EQ(text(pnt_geometry(eval_parsed("tetrahedron([0,0,0],[2,0,0],[-3,1/9,0])"))), tetra);
  EXPECT_EQ(text(pnt_geometry(eval_parsed("tetrahedron([0,0,0],2)"))), tetra);
  // Symbolic coordinates stay symbolic.
  const solid s = faces_of(eval_parsed("icosahedron([1,2,3],[1,2,5],[4,2,3])"));
  EXPECT_EQ(text(s.exact[0]), "point[1,2,5]");
  bool symbolic_cosine = false;
  for (const gen& v : s.exact) {
    for (const gen& c : v.vect()) EXPECT_NE(c.type, _DOUBLE_);
    symbolic_cosine = symbolic_cosine || text(v).find("cos(2*pi/5)") != std::string::npos;
  }
  EXPECT_TRUE(symbolic_cosine);
  EXPECT_EQ(text(pnt_geometry(eval_parsed("icosahedron([1,2,3],[1,2,5],[4,2,3])")).vect()[1].vect()[0]),
            "point[1,2,1]");
  for (const gen& v : faces_of(eval_parsed("dodecahedron([1,2,3],[1,2,5],[4,2,3])")).exact)
    for (const gen& c : v.vect()) EXPECT_EQ(c.type, _DOUBLE_);
  // Symbolic points: the frame is built symbolically.
  const solid p = faces_of(eval_parsed("parallelepiped([a,0,0],[a+1,0,0],[a,1,0],[a,0,1])"));
  EXPECT_EQ(text(p.exact[0]), "point[a,0,0]");
}

TEST(Solids, DegenerateDataAndArgumentCounts) {
  struct error_row {
    const char* input;
    const char* error;
  };
  const error_row rows[] = {
      // A, B, C on one line (B = A included) fix no frame.
      {"cube([0,0,0],[1,1,1],[2,2,2])", "cube Bad Argument Value"},
      {"cube([0,0,0],0)", "cube Bad Argument Value"},
      {"cube([1,2,3],[1,2,3],[0,0,0])", "cube Bad Argument Value"},
      {"centered_cube([0,0,0],[0,0,1],[0,0,-5])", "centered_cube Bad Argument Value"},
      {"tetrahedron([0,0,0],[1,0,0],[2,0,0])", "tetrahedron Bad Argument Value"},
      {"tetrahedron([0,0,0],0)", "tetrahedron Bad Argument Value"},
      {"pyramid([1,1,1],[1,1,1],[0,0,0])", "pyramid Bad Argument Value"},
      {"centered_tetrahedron([0,0,0],[1,1,0],[2,2,0])", "centered_tetrahedron Bad Argument Value"},
      {"octahedron([0,0,0],[0,1,0],[0,-3,0])", "octahedron Bad Argument Value"},
      {"icosahedron([0,0,0],[0,0,1],[0,0,2])", "icosahedron Bad Argument Value"},
      {"dodecahedron([0,0,0],[0,0,1],[0,0,0])", "dodecahedron Bad Argument Value"},
      // Shapes and counts.
      {"cube([0,0,0],color=red)", "cube Invalid dimension"},
      {"cube([0,0,0])", "cube Bad Argument Value"},
      {"cube([0,0],[1,0],[0,1])", "cube Bad Argument Value"},
      {"cube(5)", "cube Bad Argument Value"},
      {"centered_cube([0,0,0],2)", "centered_cube Bad Argument Value"},
      {"tetrahedron([0,0,0],color=red)", "tetrahedron Invalid dimension"},
      {"parallelepiped([0,0,0],[1,0,0],[0,1,0])", "parallelepiped Invalid dimension"},
      {"prism([[0,0,0],[1,0,0],[0,1,0]])", "prism Invalid dimension"},
      {"prism([[0,0,0],[1,0,0]],[0,0,1])", "prism Bad Argument Value"},
      {"prism(segment([0,0,0],[1,0,0]),[0,0,1])", "prism Bad Argument Value"},
      {"prism(5,[0,0,1])", "prism Bad Argument Value"},
      {"icosahedron([0,0,0],[0,0,1])", "icosahedron Invalid dimension"},
      {"dodecahedron([0,0,0],[0,0,1],[1,0,0],[1,1,1])", "dodecahedron Invalid dimension"},
      {"icosahedron(1)", "icosahedron Bad Argument Value"},
  };
  for (const error_row& r : rows) EXPECT_EQ(error_text([&] { eval_parsed(r.input); }), r.error) << r.input;
  eval_parsed("angle_radian:=0");
  for (const char* input : {"icosahedron([1,2,3],[1,2,5],[4,2,3])", "dodecahedron([1,2,3],[1,2,5],[4,2,3])"})
    EXPECT_EQ(error_text([&] { eval_parsed(input); }),
              "This function works only in radian mode Error: Bad Argument Value")
        << input;
  eval_parsed("angle_radian:=1");
}

// A closed base gives no face between the two copies of its first vertex.
TEST(Solids, PrismOfAClosedBase) {
  const std::string open = text(pnt_geometry(eval_parsed("prism([[0,0,0],[1,0,0],[0,1,0]],[0,0,1])")));
  EXPECT_EQ(open,
            "polyedre[group[point[0,0,0],point[1,0,0],point[1,0,1],point[0,0,1]],group[point[1,0,0],point[0,1,0],"
            "point[0,1,1],point[1,0,1]],group[point[0,1,0],point[0,0,0],point[0,0,1],point[0,1,1]],group[point[0,0,"
            "0],point[0,1,0],point[1,0,0]],group[point[0,0,1],point[1,0,1],point[0,1,1]]]");
  EXPECT_EQ(text(pnt_geometry(eval_parsed("prism(triangle([0,0,0],[1,0,0],[0,1,0]),[0,0,1])"))), open);
  EXPECT_EQ(text(pnt_geometry(eval_parsed("prism([[0,0,0],[1,0,0],[0,1,0],[0,0,0]],point(0,0,1))"))), open);
}

}  // namespace solids_tests
}  // namespace zarn
