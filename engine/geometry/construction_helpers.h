// Helpers of the geometry constructions: the point of given coordinates,
// the central symmetry of a point in space, random points, the first
// vertices of a polygon, and look-ups over lists of graphic objects.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The point object of g, an affix (x + i y) or a hand-made record, with
// the display attributes attrs (as graphic_attributes_parse reads them).
// A numeric g (real or complex once approximated) is stored evaluated:
// with a word and a legend as pnt[G, word, legend], otherwise as
// pnt[G, attrs] with the attribute list itself. A symbolic g that is not a
// list is stored as it is, pnt[g, attrs]. A list g of three elements, or
// of two whose second is a string, is taken as a complete record
// [geometry, attributes(, legend)]: the node pnt(g) as it stands; another
// two-element list [geometry, legend] gets the word attrs[0]. Any other
// list raises "pointon Error: Bad Argument Value".
gen point_make_from_coordinates(const gen& g, const vecteur& attrs, const eval_context* ctx);

// 2 B - C, the image of C under the central symmetry of centre B, as a
// point in space (subtype VECT_POINT).
gen point_reflection_3d(const gen& B, const gen& C);

// A random point with coordinates in -5 .. 5: in space (a point
// [x, y, z]) or in the plane (x + i y).
gen random_geometry_point(bool space);
// The point object of random_geometry_point(space) with the attributes.
gen random_point_object(bool space, const vecteur& attrs, const eval_context* ctx);

// The plain list of the first three vertices of a graphic object whose
// geometry is a list of more than two points (triangle, polygon); the
// integer 0 for anything else.
gen pnt_first_three_vertices(const gen& g);

// The index in L of the first point object (its geometry a point in space,
// an affix, or a symbolic affix: not a list of another kind, nor a circle,
// curve, plane, sphere, surface or bitmap node); -1 when there is none.
int list_first_point_object(const vecteur& L);
// The index in L of the first circle object; -1 when there is none.
int list_first_circle_object(const vecteur& L);

// The name an assignment (sto(value, name)) assigns to; any other value as
// it is.
gen sto_target(const gen& g);

}  // namespace zarn
