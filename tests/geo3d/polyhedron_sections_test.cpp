// Sections of polyhedra: a cube cut half-way gives one closed polyline of
// its four side midpoints; a face crossed more than twice keeps the pieces
// inside it; the segments chain into polylines, points stay apart; a
// segment against a polyhedron gives the same points whichever comes
// first, each on a face.
#include "geo3d/polyhedron_sections.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "geometry/object_intersection.h"
#include "geometry/parametric_equations.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace polyhedron_sections_tests {

gen value(const std::string& s) { return eval_parsed(s); }
gen point(int x, int y, int z) { return gen_from_vecteur(vecteur{gen(x), gen(y), gen(z)}, VECT_POINT); }
gen face(const vecteur& vertices) { return gen_from_vecteur(vertices, VECT_GROUP); }

// The faces of the unit cube [0, 1]^3.
vecteur unit_cube_faces() {
  return {face({point(0, 0, 0), point(1, 0, 0), point(1, 1, 0), point(0, 1, 0)}),
          face({point(0, 0, 1), point(1, 0, 1), point(1, 1, 1), point(0, 1, 1)}),
          face({point(0, 0, 0), point(0, 1, 0), point(0, 1, 1), point(0, 0, 1)}),
          face({point(0, 0, 0), point(1, 0, 0), point(1, 0, 1), point(0, 0, 1)}),
          face({point(1, 0, 0), point(1, 1, 0), point(1, 1, 1), point(1, 0, 1)}),
          face({point(0, 1, 0), point(1, 1, 0), point(1, 1, 1), point(0, 1, 1)})};
}

gen polyhedron(const vecteur& faces) { return pnt_make_default(gen_from_vecteur(faces, VECT_POLYEDRE), nullptr); }

std::string geometries(const vecteur& found) {
  vecteur g;
  for (const gen& object : found) g.push_back(pnt_geometry(object));
  return text(gen_from_vecteur(g));
}

TEST(InterPolyhedron, CubeCutHalfWayIsOneClosedPolyline) {
  const gen cube = polyhedron(unit_cube_faces());
  const gen cut = value("plane(z=1/2)");
  const vecteur found = geo_intersection(cube, cut, nullptr);
  ASSERT_EQ(found.size(), 1u) << geometries(found);
  const gen polyline = pnt_geometry(found[0]);
  ASSERT_EQ(polyline.type, _VECT);
  const vecteur& P = polyline.vect();
  ASSERT_EQ(P.size(), 5u) << text(polyline);
  EXPECT_EQ(text(P.front()), text(P.back()));
  std::set<std::string> corners;
  for (std::size_t k = 0; k + 1 < P.size(); ++k) corners.insert(text(P[k]));
  EXPECT_EQ(corners, (std::set<std::string>{"point[0,0,1/2]", "point[1,0,1/2]", "point[1,1,1/2]", "point[0,1,1/2]"}));
  // The plane first gives the same section.
  EXPECT_EQ(geometries(geo_intersection(cut, cube, nullptr)), geometries(found));
  // A plane holding a face: that face, and the edges of the four faces
  // around it chained into its outline.
  const vecteur bottom = geo_intersection(cube, value("plane(z=0)"), nullptr);
  ASSERT_FALSE(bottom.empty());
  EXPECT_EQ(text(pnt_geometry(bottom[0])), "group[point[0,0,0],point[1,0,0],point[1,1,0],point[0,1,0],point[0,0,0]]");
  // A plane that misses the cube.
  EXPECT_TRUE(geo_intersection(cube, value("plane(z=2)"), nullptr).empty());
}

TEST(InterPolyhedron, SegmentEitherOrderOnTheFaces) {
  const gen cube = polyhedron(unit_cube_faces());
  const gen segment = value("segment([1/2,1/3,-1],[1/2,1/3,2])");
  const vecteur found = geo_intersection(segment, cube, nullptr);
  EXPECT_EQ(geometries(found), "[point[1/2,1/3,0],point[1/2,1/3,1]]");
  EXPECT_EQ(geometries(geo_intersection(cube, segment, nullptr)), geometries(found));
  // The carrier of a face is crossed outside the face: no point there.
  EXPECT_TRUE(geo_intersection(cube, value("segment([2,2,-1],[2,2,2])"), nullptr).empty());
  // A point: itself when it lies on a face, else nothing.
  EXPECT_EQ(geometries(geo_intersection(value("point(1/2,1,1/3)"), cube, nullptr)), "[point[1/2,1,1/3]]");
  EXPECT_EQ(geometries(geo_intersection(cube, value("point(1,1,1)"), nullptr)), "[point[1,1,1]]");
  EXPECT_EQ(geometries(geo_intersection(cube, value("point(1/2,1/2,1/2)"), nullptr)), "[]");
  EXPECT_EQ(geometries(geo_intersection(cube, value("point(2,1/2,1/2)"), nullptr)), "[]");
}

// A U-shaped face crossed four times by a line: the two pieces inside it,
// whatever the order of the edges.
TEST(FaceSectionPieces, FaceCrossedFourTimes) {
  const vecteur u_face{point(1, 1, 0), point(1, 2, 0), point(0, 2, 0), point(0, 0, 0),
                       point(3, 0, 0), point(3, 2, 0), point(2, 2, 0), point(2, 1, 0)};
  const gen line = value("line([5,3/2,0],[4,3/2,0])");
  const vecteur pieces = face_section_pieces(u_face, vecteur{line}, nullptr);
  ASSERT_EQ(pieces.size(), 2u) << geometries(pieces);
  std::set<std::set<std::string>> segments;
  for (const gen& p : pieces) {
    const gen g = pnt_geometry(p);
    ASSERT_EQ(g.vect().size(), 2u);
    segments.insert({text(g.vect()[0]), text(g.vect()[1])});
  }
  EXPECT_EQ(segments, (std::set<std::set<std::string>>{{"point[3,3/2,0]", "point[2,3/2,0]"},
                                                       {"point[1,3/2,0]", "point[0,3/2,0]"}}));
}

TEST(FaceSectionPieces, PointsLinesAndTheFacesPlane) {
  const vecteur triangle{point(0, 0, 0), point(2, 0, 0), point(0, 2, 0)};
  // A line through one vertex only: that point.
  EXPECT_EQ(geometries(face_section_pieces(triangle, vecteur{value("line([2,0,0],[3,1,0])")}, nullptr)),
            "[point[2,0,0]]");
  // A line across: the segment in the order of the edges.
  EXPECT_EQ(geometries(face_section_pieces(triangle, vecteur{value("line([1,-1,0],[1,3,0])")}, nullptr)),
            "[group[point[1,0,0],point[1,1,0]]]");
  // Points of the face's plane: kept inside the face, dropped outside.
  EXPECT_EQ(
      geometries(face_section_pieces(triangle, vecteur{value("point(1/2,1/2,0)"), value("point(3,3,0)")}, nullptr)),
      "[point[1/2,1/2,0]]");
  // The face's own plane: the closed face.
  EXPECT_EQ(geometries(face_section_pieces(triangle, vecteur{value("plane(z=0)")}, nullptr)),
            "[group[point[0,0,0],point[2,0,0],point[0,2,0],point[0,0,0]]]");
  EXPECT_THROW(face_section_pieces(vecteur{point(0, 0, 0), point(1, 0, 0)}, vecteur{}, nullptr), std::runtime_error);
}

TEST(SectionChainSegments, ChainsAndLoosePieces) {
  const auto segment = [](const gen& a, const gen& b) { return pnt_make_default(face({a, b}), nullptr); };
  const gen a = point(0, 0, 0), b = point(1, 0, 0), c = point(1, 1, 0), d = point(0, 1, 0), e = point(5, 5, 5),
            f = point(6, 5, 5);
  // Extended at either end, reversed as needed; a loose point first.
  EXPECT_EQ(geometries(section_chain_segments(
                {segment(a, b), pnt_make_default(e, nullptr), segment(c, b), segment(d, a), segment(c, d)}, nullptr)),
            "[point[5,5,5],group[point[0,1,0],point[0,0,0],point[1,0,0],point[1,1,0],point[0,1,0]]]");
  // A segment that joins no chain starts one of its own; chains are not
  // joined afterwards.
  EXPECT_EQ(geometries(section_chain_segments({segment(a, b), segment(e, f), segment(b, e)}, nullptr)),
            "[group[point[0,0,0],point[1,0,0],point[5,5,5]],group[point[5,5,5],point[6,5,5]]]");
  EXPECT_TRUE(section_chain_segments({}, nullptr).empty());
}

}  // namespace polyhedron_sections_tests
}  // namespace zarn
