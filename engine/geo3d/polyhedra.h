// Polyhedra: solids made of plane faces, the object every solid command
// ends with, the command polyhedron (a pyramid over a polygon, the convex
// hull of points, or faces given as they are), the exact convex hull of
// points of space, and line_segments, the edges of the faces as segments.
//
// The geometry of a polyhedron is a list of subtype VECT_POLYEDRE of its
// faces; a face is a list of subtype VECT_GROUP of at least three vertices
// in their order around it, not closed (the first vertex is not repeated
// at the end); a vertex that is a list has the subtype VECT_POINT.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The polyhedron object of faces with the display attributes attrs (as
// graphic_attributes_parse fills them). Each face is normalised in place:
// its vertices replaced by their geometry (a list becomes a VECT_POINT),
// the face itself a VECT_GROUP. A face that is not a list raises "Each
// element must be a face (vector of 3/4 points)", one of fewer than three
// vertices "at least 3 points by face", both with the bad-argument-value
// suffix. Faces of more than four vertices are accepted.
gen polyedre_make(vecteur& faces, const vecteur& attrs, const eval_context* ctx);
// The attribute list a solid's command starts from before reading its
// options: the session's default display attribute.
vecteur polyhedron_attributes(const eval_context* ctx);

// The faces of the convex hull of points (a list of points or point
// objects of three coordinates): each face once, its extreme points only
// (points inside a face or on an edge are no vertices), in order around it
// and counter-clockwise seen from outside; coplanar hull facets form one
// face (the corners of a cube give six squares). Each face starts at its
// vertex of lowest position in points, and the faces are sorted by their
// positions. Repeated points count once. Points of one plane give their
// convex polygon as the one face, counter-clockwise seen from the side of
// (P1 - P0) x (P2 - P0) for the first three points P0, P1, P2 that are not
// collinear; points of one line give no face. The arithmetic is exact on
// exact data: a side test whose sign the engine cannot decide (symbolic
// coordinates) raises "Unable to check sign: ". About n^2 side tests at
// worst for n points (an incremental hull that keeps, for each facet, the
// points outside it), far fewer on points in general position. Fewer
// than three points: bad argument value; a point that is not a list of
// three coordinates: invalid dimension.
vecteur convex_polyhedron_faces(const gen& points, const eval_context* ctx);

// polyhedron(data(, display options)):
// - (polygon, apex): the pyramid: one triangle [V(i), V(i+1), apex] on each
//   edge of the base (taken as closed), then the base backwards from V(0)
//   without a closing vertex, so that each edge is run once in each
//   direction (all faces counter-clockwise seen from outside when the base
//   is counter-clockwise seen from the apex);
// - points (as a sequence or as one list): their convex hull;
// - faces (as a sequence or as one list): the faces as given.
// A non-list: bad argument value; no data: invalid dimension; a base that
// is not a list: bad argument value, of fewer than three vertices:
// invalid dimension.
gen cmd_polyhedron(const gen& args, const eval_context* ctx);

// line_segments(polyhedron or list of faces): the segment objects of the
// edges of each face, face after face, each face's chain closed (an edge
// of two faces gives two segments), as a plain list. A face that is not a
// matrix (a list of lists of one length): bad argument value. The points
// are not named meanwhile (auto_name_points is off and restored after).
gen cmd_line_segments(const gen& args, const eval_context* ctx);

}  // namespace zarn
