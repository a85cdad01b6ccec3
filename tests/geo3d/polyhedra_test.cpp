// Polyhedra: the exact convex hull against qconvex on seeded integer
// points (general position, and coplanar points where facets merge), the
// structure of hull faces (once each, convex, outward, extreme points
// only), flat and degenerate point sets, symbolic data, the pyramid and
// face forms of polyhedron, and line_segments.
#include "geo3d/polyhedra.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/simplify.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace polyhedra_tests {

using triple = std::vector<int>;
using index_face = std::vector<int>;

gen point_list(const std::vector<triple>& points) {
  vecteur v;
  for (const triple& p : points) v.push_back(ints({p[0], p[1], p[2]}));
  return list(v);
}

// The hull faces as positions in points (the first position of a repeated
// point).
std::vector<index_face> hull_indices(const std::vector<triple>& points) {
  std::map<triple, int> position;
  for (int i = static_cast<int>(points.size()) - 1; i >= 0; --i) position[points[i]] = i;
  std::vector<index_face> faces;
  for (const gen& face : convex_polyhedron_faces(point_list(points), nullptr)) {
    EXPECT_EQ(face.subtype, VECT_GROUP);
    index_face f;
    for (const gen& v : face.vect()) {
      EXPECT_EQ(v.subtype, VECT_POINT);
      f.push_back(position.at({v.vect()[0].val, v.vect()[1].val, v.vect()[2].val}));
    }
    faces.push_back(f);
  }
  return faces;
}

long long det3(const triple& a, const triple& b, const triple& c, const triple& d) {
  const long long u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]},
                  w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
  return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) + u[2] * (v[0] * w[1] - v[1] * w[0]);
}

// What a hull of a solid point set must be, checked with integer
// arithmetic: every face plane has all points on its inner side or on it,
// with the face's points on it and in convex counter-clockwise order seen
// from outside (each turn strictly positive against the outward normal);
// each edge is shared by exactly two faces in opposite directions; V - E +
// F = 2; no two faces lie in one plane.
void expect_sound_hull(const std::vector<triple>& P, const std::vector<index_face>& faces) {
  std::map<std::pair<int, int>, int> edges;
  std::set<int> vertices;
  for (const index_face& f : faces) {
    ASSERT_GE(f.size(), 3u);
    for (std::size_t k = 0; k < f.size(); ++k) {
      vertices.insert(f[k]);
      ++edges[{f[k], f[(k + 1) % f.size()]}];
      // The turn at each vertex, seen from outside (the reference point
      // is any point strictly inside: the other side of the plane).
      const triple &a = P[f[(k + f.size() - 1) % f.size()]], &b = P[f[k]], &c = P[f[(k + 1) % f.size()]];
      for (const triple& q : P) EXPECT_LE(det3(a, b, c, q), 0) << "a point outside a face";
    }
    for (std::size_t k = 3; k < f.size(); ++k) EXPECT_EQ(det3(P[f[0]], P[f[1]], P[f[2]], P[f[k]]), 0);
    // Strict turns: no three consecutive vertices on one line.
    for (std::size_t k = 0; k < f.size(); ++k) {
      const triple &a = P[f[k]], &b = P[f[(k + 1) % f.size()]], &c = P[f[(k + 2) % f.size()]];
      bool strict = false;
      for (const triple& q : P) strict = strict || det3(a, b, c, q) < 0;
      EXPECT_TRUE(strict) << "a straight angle in a face";
    }
  }
  for (const auto& e : edges) {
    EXPECT_EQ(e.second, 1);
    EXPECT_EQ(edges.count({e.first.second, e.first.first}), 1u);
  }
  // Neighbouring faces are not in one plane: the face across each edge
  // has a vertex strictly inside the plane of the face.
  std::map<std::pair<int, int>, std::size_t> face_of_edge;
  for (std::size_t i = 0; i < faces.size(); ++i)
    for (std::size_t k = 0; k < faces[i].size(); ++k)
      face_of_edge[{faces[i][k], faces[i][(k + 1) % faces[i].size()]}] = i;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const index_face& f = faces[i];
    const auto across = face_of_edge.find({f[1], f[0]});
    if (across == face_of_edge.end()) continue;
    bool below = false;
    for (int q : faces[across->second]) below = below || det3(P[f[0]], P[f[1]], P[f[2]], P[q]) < 0;
    EXPECT_TRUE(below) << "two neighbouring faces in one plane";
  }
  EXPECT_EQ(static_cast<long long>(vertices.size()) - static_cast<long long>(edges.size() / 2) +
                static_cast<long long>(faces.size()),
            2);
}

// qconvex's extreme points (Fx) and faces as vertex sets (Fv) of the same
// points, read from its output; false when it did not run.
bool qconvex_hull(const std::vector<triple>& P, std::set<int>& extreme, std::set<std::set<int>>& faces) {
  char name[] = "/tmp/zarn_hull_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return false;
  close(fd);
  {
    std::ofstream out(name);
    out << "3\n" << P.size() << "\n";
    for (const triple& p : P) out << p[0] << " " << p[1] << " " << p[2] << "\n";
  }
  const std::string output = std::string(name) + ".out";
  const std::string command = "qconvex Fx Fv TI " + std::string(name) + " TO " + output;
  const bool ran = std::system(command.c_str()) == 0;
  std::ifstream in(output);
  int count = 0;
  if (ran && in >> count) {
    for (int k = 0; k < count; ++k) {
      int i;
      in >> i;
      extreme.insert(i);
    }
    in >> count;
    for (int k = 0; k < count; ++k) {
      int m, i;
      in >> m;
      std::set<int> face;
      for (int j = 0; j < m; ++j) {
        in >> i;
        face.insert(i);
      }
      faces.insert(face);
    }
  }
  std::remove(name);
  std::remove(output.c_str());
  return ran && !faces.empty();
}

// The hull of P agrees with qconvex's: the same extreme points and the
// same faces as vertex sets, and is sound.
void expect_hull_as_qconvex(const std::vector<triple>& P) {
  std::set<int> extreme;
  std::set<std::set<int>> qfaces;
  ASSERT_TRUE(qconvex_hull(P, extreme, qfaces));
  const std::vector<index_face> faces = hull_indices(P);
  std::set<int> vertices;
  std::set<std::set<int>> face_sets;
  for (const index_face& f : faces) {
    vertices.insert(f.begin(), f.end());
    face_sets.insert(std::set<int>(f.begin(), f.end()));
  }
  EXPECT_EQ(face_sets.size(), faces.size()) << "a face given twice";
  EXPECT_EQ(vertices, extreme);
  EXPECT_EQ(face_sets, qfaces);
  expect_sound_hull(P, faces);
}

std::vector<triple> random_points(std::mt19937& rng, int count, int range) {
  std::uniform_int_distribution<int> c(-range, range);
  std::vector<triple> P;
  for (int k = 0; k < count; ++k) P.push_back({c(rng), c(rng), c(rng)});
  return P;
}

class HullOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    if (program_on_path("qconvex").empty()) GTEST_SKIP() << "qconvex is not installed";
  }
};

TEST_F(HullOracle, SeededPointsInGeneralPosition) {
  std::mt19937 rng(110);
  for (int count : {4, 5, 12, 40, 150}) {
    SCOPED_TRACE(count);
    expect_hull_as_qconvex(random_points(rng, count, 1000000));
  }
}

// Many extreme points: seeded integer points near a sphere.
TEST_F(HullOracle, AThousandPointsNearASphere) {
  std::mt19937 rng(1000);
  std::normal_distribution<double> g(0.0, 1.0);
  std::vector<triple> P;
  while (P.size() < 1000) {
    const double x = g(rng), y = g(rng), z = g(rng), r = std::sqrt(x * x + y * y + z * z);
    P.push_back({static_cast<int>(std::lround(100000 * x / r)), static_cast<int>(std::lround(100000 * y / r)),
                 static_cast<int>(std::lround(100000 * z / r))});
  }
  expect_hull_as_qconvex(P);
}

TEST_F(HullOracle, AThousandPointsInABox) {
  std::mt19937 rng(1001);
  expect_hull_as_qconvex(random_points(rng, 1000, 1000));
}

// Coplanar points: the facets of one plane make one face, points inside a
// face or on an edge are no vertices, repeated points count once.
TEST_F(HullOracle, CoplanarPointsMergeIntoFaces) {
  std::vector<triple> cube{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  for (triple& p : cube)
    for (int& c : p) c *= 6;
  expect_hull_as_qconvex(cube);
  std::mt19937 rng(111);
  std::uniform_int_distribution<int> c(0, 6), side(0, 5);
  std::vector<triple> on_faces = cube;
  for (int k = 0; k < 60; ++k) {
    // A point of a face of the cube, shuffled among the corners.
    triple p{c(rng), c(rng), c(rng)};
    const int s = side(rng);
    p[s % 3] = s < 3 ? 0 : 6;
    // Repeated points are left out: qconvex may take either copy.
    if (std::find(on_faces.begin(), on_faces.end(), p) == on_faces.end())
      on_faces.insert(on_faces.begin() + static_cast<std::ptrdiff_t>(rng() % on_faces.size()), p);
  }
  expect_hull_as_qconvex(on_faces);
  // The lattice of a box: every point on a plane, a line or repeated.
  std::vector<triple> lattice;
  for (int x = 0; x <= 3; ++x)
    for (int y = 0; y <= 2; ++y)
      for (int z = 0; z <= 4; ++z) lattice.push_back({z, x, y});
  lattice.push_back({1, 1, 1});
  expect_hull_as_qconvex(lattice);
  // A pyramid over a square with points on its edges, a prism over a
  // hexagon.
  expect_hull_as_qconvex({{0, 0, 0},
                          {4, 0, 0},
                          {4, 4, 0},
                          {0, 4, 0},
                          {2, 2, 5},
                          {2, 0, 0},
                          {1, 1, 0},
                          {3, 3, 0},
                          {1, 1, 2},
                          {3, 1, 2},
                          {2, 2, 1}});
  std::vector<triple> prism;
  for (int z : {0, 7})
    for (const triple& p : std::vector<triple>{{2, 0}, {1, 2}, {-1, 2}, {-2, 0}, {-1, -2}, {1, -2}})
      prism.push_back({p[0], p[1], z});
  expect_hull_as_qconvex(prism);
}

TEST(Hull, FacesOfTheCubeInOrder) {
  const std::vector<triple> cube{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  // Six squares, each once, from its lowest position, counter-clockwise
  // seen from outside: the bottom [0, 2, 3, 1] runs clockwise seen from
  // above.
  const std::vector<index_face> want{{0, 1, 5, 4}, {0, 2, 3, 1}, {0, 4, 6, 2},
                                     {1, 3, 7, 5}, {2, 6, 7, 3}, {4, 5, 7, 6}};
  EXPECT_EQ(hull_indices(cube), want);
  const std::vector<triple> tetrahedron{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  EXPECT_EQ(hull_indices(tetrahedron), (std::vector<index_face>{{0, 1, 3}, {0, 2, 1}, {0, 3, 2}, {1, 2, 3}}));
}

TEST(Hull, FlatAndDegeneratePointSets) {
  struct row {
    std::vector<triple> points;
    std::vector<index_face> faces;
  };
  const row rows[] = {
      // Three points: their triangle, in the given order.
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}},
      {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 1, 2}}},
      // Points of one plane: the convex polygon, counter-clockwise seen
      // from the side of (P1 - P0) x (P2 - P0), inner and edge points
      // dropped.
      {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 1, 0}, {0, 2, 0}, {1, 0, 0}}, {{0, 1, 2, 4}}},
      {{{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {1, 1, 0}, {2, 0, 0}}, {{0, 1, 2, 4}}},
      {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, -1}}, {{0, 4, 1, 2}}},
      // Points of one line, or one point: no face.
      {{{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {2, 2, 2}}, {}},
      {{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(text(point_list(r.points)));
    EXPECT_EQ(hull_indices(r.points), r.faces);
  }
}

// Exact data with square roots: the regular octahedron's vertices and its
// centre give eight triangles; a point just outside a face is a vertex.
TEST(Hull, ExactRadicalCoordinates) {
  const gen r = eval_parsed("sqrt(2)");
  vecteur P;
  for (int k = 0; k < 3; ++k)
    for (int s : {1, -1}) {
      vecteur p{gen(0), gen(0), gen(0)};
      p[k] = gen_mul(gen(s), r);
      P.push_back(list(p));
    }
  P.push_back(ints({0, 0, 0}));
  EXPECT_EQ(convex_polyhedron_faces(list(P), nullptr).size(), 8u);
  // The centre of a face pushed out by a tiny exact amount.
  P.push_back(eval_parsed("[sqrt(2)/3+1/10^12, sqrt(2)/3, sqrt(2)/3]"));
  const vecteur faces = convex_polyhedron_faces(list(P), nullptr);
  EXPECT_EQ(faces.size(), 10u);
  std::size_t with_new = 0;
  for (const gen& f : faces)
    for (const gen& v : f.vect()) with_new += text(list(v.vect())) == text(P.back()) ? 1 : 0;
  EXPECT_EQ(with_new, 3u);
}

TEST(Hull, Errors) {
  EXPECT_EQ(error_text([] {
              convex_polyhedron_faces(list({ints({0, 0, 0}), ints({1, 0, 0})}), nullptr);
            }),
            "Bad Argument Value");
  EXPECT_EQ(error_text([] {
              convex_polyhedron_faces(list({ints({0, 0, 0}), ints({1, 0, 0}), ints({0, 1})}), nullptr);
            }),
            "Invalid dimension");
  // A side that depends on a free name.
  for (const char* input :
       {"polyhedron([0,0,0],[1,0,0],[0,1,0],[0,0,1],[a,a,a])", "polyhedron([0,0,0],[1,0,0],[0,1,0],[0,0,a])"})
    EXPECT_EQ(error_text([&] { eval_parsed(input); }).rfind("polyhedron Unable to check sign: ", 0), 0u) << input;
}

// polyhedron of a polygon and an apex, of points, and of faces.
TEST(Polyhedron, CommandForms) {
  struct row {
    const char* input;
    const char* faces;
  };
  const row rows[] = {
      {"polyhedron(triangle([0,0,0],[1,0,0],[0,1,0]),[0,0,1])",
       "polyedre[group[point[0,0,0],point[1,0,0],point[0,0,1]],group[point[1,0,0],point[0,1,0],point[0,0,1]],"
       "group[point[0,1,0],point[0,0,0],point[0,0,1]],group[point[0,0,0],point[0,1,0],point[1,0,0]]]"},
      {"polyhedron([[0,0,0],[1,0,0],[0,1,0]],[0,0,1])",
       "polyedre[group[point[0,0,0],point[1,0,0],point[0,0,1]],group[point[1,0,0],point[0,1,0],point[0,0,1]],"
       "group[point[0,1,0],point[0,0,0],point[0,0,1]],group[point[0,0,0],point[0,1,0],point[1,0,0]]]"},
      // Points, as a sequence or as one list, with options after them.
      {"polyhedron([0,0,0],[1,0,0],[0,1,0],[0,0,1],color=red)",
       "polyedre[group[point[0,0,0],point[1,0,0],point[0,0,1]],group[point[0,0,0],point[0,1,0],point[1,0,0]],"
       "group[point[0,0,0],point[0,0,1],point[0,1,0]],group[point[1,0,0],point[0,1,0],point[0,0,1]]]"},
      {"polyhedron([[0,0,0],[1,0,0],[0,1,0],[0,0,1]])",
       "polyedre[group[point[0,0,0],point[1,0,0],point[0,0,1]],group[point[0,0,0],point[0,1,0],point[1,0,0]],"
       "group[point[0,0,0],point[0,0,1],point[0,1,0]],group[point[1,0,0],point[0,1,0],point[0,0,1]]]"},
      // Faces as given, of any number of vertices.
      {"polyhedron([[0,0,0],[1,0,0],[1,1,0],[0,1,0]],[[0,0,0],[1,0,0],[0,0,1]],[[0,0,0],[0,0,1],[0,1,0]])",
       "polyedre[group[point[0,0,0],point[1,0,0],point[1,1,0],point[0,1,0]],group[point[0,0,0],point[1,0,0],"
       "point[0,0,1]],group[point[0,0,0],point[0,0,1],point[0,1,0]]]"},
      // With two data the first is a base and the second an apex.
      {"polyhedron([[0,0,0],[1,0,0],[0,1,0]],[[0,0,0],[1,0,0],[0,0,1]])",
       "polyedre[group[point[0,0,0],point[1,0,0],point[[0,0,0],[1,0,0],[0,0,1]]],group[point[1,0,0],point[0,1,0],"
       "point[[0,0,0],[1,0,0],[0,0,1]]],group[point[0,1,0],point[0,0,0],point[[0,0,0],[1,0,0],[0,0,1]]],"
       "group[point[0,0,0],point[0,1,0],point[1,0,0]]]"},
      {"polyhedron([1,2,3],[4,5,6])", "polyhedron Bad Argument Value"},
      {"polyhedron([0,0,0],[1,1,1],[2,2,2])", "polyedre[]"},
      {"polyhedron(5)", "polyhedron Bad Argument Value"},
      {"polyhedron(color=red,legend=\"P\")", "polyhedron Invalid dimension"},
      {"polyhedron(5,[0,0,1])", "polyhedron Bad Argument Value"},
      {"polyhedron([[0,0,0]],[0,0,1])", "polyhedron Invalid dimension"},
      {"polyhedron([[0,0,0],[1,0,0]],[[0,0,0],[1,0,0],[0,0,1]])", "polyhedron Invalid dimension"},
      {"polyhedron([[0,0,0],[1,0,0],[0,1,0]],[[0,0,0],[1,0,0]],[[0,0,0],[0,0,1],[0,1,0]])",
       "at least 3 points by face Error: Bad Argument Value"},
      {"polyhedron([[0,0,0],[1,0,0],[0,1,0]],7,[[0,0,0],[0,0,1],[0,1,0]])",
       "Each element must be a face (vector of 3/4 points) Error: Bad Argument Value"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.input);
    const std::string got = error_text([&] {
      const gen result = eval_parsed(r.input);
      throw std::runtime_error(text(pnt_geometry(result)));
    });
    EXPECT_EQ(got, r.faces);
  }
}

TEST(LineSegments, EdgesOfEachFace) {
  const gen cube = eval_parsed("polyhedron([0,0,0],[1,0,0],[0,1,0],[1,1,0],[0,0,1],[1,0,1],[0,1,1],[1,1,1])");
  const gen segments = cmd_line_segments(cube, nullptr);
  ASSERT_EQ(segments.vect().size(), 24u);
  // Each face's chain closed: the first segment of a face starts where its
  // last one ends; each is a segment object of two cube corners at
  // distance 1.
  for (std::size_t k = 0; k < 24; ++k) {
    const gen s = pnt_geometry(segments.vect()[k]);
    ASSERT_EQ(s.subtype, VECT_GROUP);
    EXPECT_EQ(text(gen_squared_norm(gen_sub(s.vect()[1], s.vect()[0]), nullptr)), "1");
    const gen next = pnt_geometry(segments.vect()[k % 4 == 3 ? k - 3 : k + 1]);
    EXPECT_TRUE(gen_equal(s.vect()[1], next.vect()[0]));
  }
  EXPECT_EQ(eval_parsed("line_segments(polyhedron([0,0,0],[1,0,0],[0,1,0],[0,0,1]))").vect().size(), 12u);
  // A list of faces, one face of five vertices.
  EXPECT_EQ(eval_parsed("line_segments([[[0,0,0],[1,0,0],[2,1,0],[1,2,0],[0,1,0]]])").vect().size(), 5u);
  EXPECT_EQ(error_text([] { eval_parsed("line_segments(point(1,2,3))"); }), "line_segments Bad Argument Value");
  // The points are not named meanwhile, and the setting comes back.
  EXPECT_TRUE(eval_context_auto_name_points(nullptr));
}

}  // namespace polyhedra_tests
}  // namespace zarn
