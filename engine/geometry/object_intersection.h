// Where any two geometric values meet, in the plane or in space: lists,
// points, segments, half-lines and lines, polygons, circles, spheres,
// planes, polyhedra, parametric curves and surfaces. The results are lists
// of graphic objects (points, lines, segments, curves), empty when the
// objects do not meet, or the one unevaluated inter([G1, G2]) node when no
// rule covers the pair.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// All intersections of a with b (graphic objects or bare geometries):
// - a list against anything: the intersections of each element, in order
//   (two lists: every pair, led by the first list's elements);
// - a point (plane or space) against another object: [the point] when it
//   lies on the object (on a face of a polyhedron), [] when it does not
//   and the data are numbers; a point that the exact test cannot place,
//   two points, and a point against a surface give the unevaluated node;
// - polyhedra face by face (inter_polyhedron), polygons edge by edge;
// - two-point objects with each other, with circles and spheres, with
//   planes; two circles, two spheres; planes with planes and spheres;
// - the rest as curves and surfaces: two-point objects and circles become
//   curves, planes and spheres surfaces; surfaces meet curves and
//   surfaces, and two curves (of the plane or of space) meet by solving
//   for their parameters, keeping the points whose parameters lie in both
//   curves' ranges (a runtime error of that solving, or a common arc,
//   gives the unevaluated node).
// Two-point objects of the plane and of space together, and curve nodes
// without a parametrisation, are bad argument values; errors of the
// pairwise routines pass through.
vecteur geo_intersection(const gen& a, const gen& b, const eval_context* ctx);
// The intersections of each edge [v(k-1), v(k)] of a polygon (its first
// vertex repeated last) or polyline with other, each distinct one once;
// [] for fewer than two vertices.
vecteur polygon_edges_intersection(const vecteur& vertices, const gen& other, const eval_context* ctx);

}  // namespace zarn
