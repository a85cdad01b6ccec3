// The space-geometry foundations: points, random points, plane parts and
// bases, the grid of sampled surfaces, faces and the command table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "geo3d/space_geometry.h"
#include "input/name_table.h"
#include "arith/vector_ops.h"
#include "platform/crt_rand.h"
#include "plot/graphic.h"
#include "values/numbers.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/function.h"

namespace zarn {
namespace {

TEST(SpaceGeometry, AsPointGivesListsThePointSubtypeOnly) {
  const gen four = gen_as_point(ints({1, 2, 3, 4}));
  EXPECT_EQ(four.subtype, VECT_POINT);
  EXPECT_EQ(four.vect().size(), 4u);
  EXPECT_EQ(text(gen_as_point(gen(5))), "5");
  EXPECT_EQ(gen_as_point(gen(5)).type, _SMALLINT_);
}

// Every coordinate is draw / 3276 - 5 of the seeded generator, in the
// order x, y, z: the same seed gives the same point, and the coordinates
// are those of the generator's own draws.
TEST(SpaceGeometry, RandomPointsFollowTheSeededGenerator) {
  crt_srand(2026);
  int expected[30];
  for (int& e : expected) e = crt_rand() / 3276 - 5;
  crt_srand(2026);
  for (int k = 0; k < 10; ++k) {
    const vecteur p = random_point3d();
    ASSERT_EQ(p.size(), 3u);
    for (int c = 0; c < 3; ++c) {
      ASSERT_EQ(p[c].type, _SMALLINT_);
      EXPECT_EQ(p[c].val, expected[3 * k + c]);
      EXPECT_GE(p[c].val, -5);
      EXPECT_LE(p[c].val, 5);
    }
  }
  EXPECT_EQ(crt_rand_max / 3276 - 5, 5);  // the largest draw gives 5
}

TEST(SpaceGeometry, PlaneBasisIsOrthogonalToTheNormal) {
  vecteur u, v;
  plane_basis_from_normal(ints({0, 0, 1}), u, v);
  EXPECT_EQ(text(u), "[1,0,0]");
  EXPECT_EQ(text(v), "[0,1,0]");
  plane_basis_from_normal(ints({1, 2, 3}), u, v);
  EXPECT_EQ(text(u), "[2,-1,0]");
  EXPECT_EQ(text(v), "[3,6,-5]");
  // Seeded normals: u and v orthogonal to n and to each other, v not zero.
  crt_srand(7);
  for (int k = 0; k < 20; ++k) {
    const gen n = list(random_point3d());
    if (gen_is_zero(n)) continue;
    plane_basis_from_normal(n, u, v);
    EXPECT_TRUE(gen_is_zero(vecteur_dot(n.vect(), u))) << text(n);
    EXPECT_TRUE(gen_is_zero(vecteur_dot(n.vect(), v))) << text(n);
    EXPECT_TRUE(gen_is_zero(vecteur_dot(u, v))) << text(n);
    EXPECT_FALSE(gen_is_zero(list(v))) << text(n);
  }
  EXPECT_EQ(error_text([&] { plane_basis_from_normal(ints({1, 2}), u, v); }), "Invalid dimension");
  EXPECT_EQ(error_text([&] { plane_basis_from_normal(gen(1), u, v); }), "Invalid dimension");
}

TEST(SpaceGeometry, PlanePartsOfObjectsNodesAndLists) {
  const gen node = gen_symbolic(fn_hyperplan, list({ints({0, 0, 2}), ints({0, 0, 0})}));
  EXPECT_EQ(text(hyperplan_normal(node)), "[0,0,2]");  // as stored
  const gen object = gen_symbolic(fn_pnt, list({node, gen(0)}, VECT_PNT));
  vecteur normal, point;
  hyperplan_parts(object, normal, point);
  EXPECT_EQ(text(normal), "[0,0,2]");
  EXPECT_EQ(text(point), "[0,0,0]");
  hyperplan_parts(list({ints({1, 2}), ints({3, 4, 5})}), normal, point);
  EXPECT_EQ(text(normal), "[1,2]");  // the length is the callers' to check
  for (const gen& bad : {gen(1), ints({1, 2}), list({ints({1, 2, 3})})})
    EXPECT_EQ(error_text([&] { hyperplan_normal(bad); }), "Bad Argument Value") << text(bad);
}

TEST(SpaceGeometry, SurfaceGridSizes) {
  struct row {
    int count, nu, nv, want_nu, want_nv;
  };
  for (const row& r : {row{400, 0, 0, 20, 20}, row{2, 5, 5, 1, 1}, row{0, -3, 7, 10, 7}, row{0, 4, 0, 4, 10}}) {
    int count = r.count, nu = r.nu, nv = r.nv;
    surface_grid_sizes(count, nu, nv);
    EXPECT_EQ(count, r.count);
    EXPECT_EQ(nu, r.want_nu) << r.count;
    EXPECT_EQ(nv, r.want_nv) << r.count;
  }
}

TEST(SpaceGeometry, FacesIsTheGeometry) {
  const gen faces = list({list({ints({0, 0, 0}), ints({1, 0, 0}), ints({0, 1, 0})}, VECT_GROUP)}, VECT_POLYEDRE);
  const gen object = gen_symbolic(fn_pnt, list({faces, gen(0)}, VECT_PNT));
  EXPECT_EQ(eval_text("faces(5)"), "5");
  EXPECT_EQ(cmd_faces(object, nullptr).subtype, VECT_POLYEDRE);
  EXPECT_EQ(text(cmd_faces(object, nullptr)), text(faces));
}

// The 23 names are ordinary function names, not quoted, each with its own
// handler.
TEST(SpaceGeometry, CommandTable) {
  const char* const names[] = {"plane", "sphere", "cone", "half_cone", "cylinder", "common_perpendicular",
                               "polyhedron", "prism", "parallelepiped", "pyramid", "tetrahedron",
                               "centered_tetrahedron", "cube", "centered_cube", "octahedron", "icosahedron",
                               "dodecahedron", "line_segments", "faces", "plot3d", "graphe3d", "quadric",
                               "is_cospheric"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    gen value;
    EXPECT_EQ(lexer_lookup_name(name, value, nullptr), T_UNARY_OP);
    ASSERT_EQ(value.type, _FUNCTION);
    EXPECT_EQ(value.func().quoted, 0);
    EXPECT_EQ(value.func().name(), name);
  }
  // pyramid is tetrahedron under another name.
  gen pyramid, tetrahedron;
  lexer_lookup_name("pyramid", pyramid, nullptr);
  lexer_lookup_name("tetrahedron", tetrahedron, nullptr);
  EXPECT_EQ(function_ref_eval_handler(pyramid.func()), function_ref_eval_handler(tetrahedron.func()));
  EXPECT_NE(function_ref_eval_handler(pyramid.func()), nullptr);
}

}  // namespace
}  // namespace zarn
