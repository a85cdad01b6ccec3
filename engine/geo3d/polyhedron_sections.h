// Sections of polyhedra: a polyhedron met with any object face by face, the
// pieces of each face's meeting that lie inside the face, and the chaining
// of those pieces into polylines.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The section of the polyhedron of the given faces (lists of at least three
// points of space; other faces are skipped) by other: each face's plane
// meets other through geo_intersection (points are not named meanwhile),
// face_section_pieces keeps what lies in the face, and
// section_chain_segments joins the segments.
vecteur inter_polyhedron(const vecteur& faces, const gen& other, const eval_context* ctx);
// The parts inside the face (its vertices, closed here when they are not)
// of the objects found on its plane: a two-point object gives the segments
// between its crossings with the face's edges (two in the order of the
// edges; more sorted along it and paired first with second, third with
// fourth...; an odd last one, or a single crossing, stays a point), and
// the face's edges that it runs
// along; a point is kept when it lies in the face; the face's own plane
// (the objects share the plane) gives the face as a closed polygon; other
// objects (curves) are kept as they are. A face of fewer than three
// vertices: invalid dimension.
vecteur face_section_pieces(const vecteur& face, const vecteur& objects, const eval_context* ctx);
// The geometries of the fragments that are not two-point lists, then the
// polylines (graphic objects of groups of points) into which the segments
// [A, B] chain: each segment extends the first chain that ends or starts at
// one of its points (exact equality), or starts a chain of its own. Chains
// are never joined to each other.
vecteur section_chain_segments(const vecteur& fragments, const eval_context* ctx);

}  // namespace zarn
