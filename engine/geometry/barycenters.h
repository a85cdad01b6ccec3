// Points built from other values: the point of an object at a parameter
// (element), weighted means of points (barycenter) and plain means of
// points or of a polygon's vertices (isobarycenter). Plane points
// (complex numbers) and space points (VECT_POINT) alike.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// element(object(, t)(, options)): the point object on the object at the
// parameter t (1/2 when not given) that remembers the object and t;
// element(a..b(, ...)) the unevaluated slider parameter(a..b(, ...)). No
// data: "Invalid dimension"; an object without points is a bad argument
// value.
gen cmd_element(const gen& args, const eval_context* ctx);

// barycenter([P1, w1], [P2, w2], ...(, options)): the point
// (w1 P1 + w2 P2 + ...)/(w1 + w2 + ...); a plain point counts with weight 1.
// One list [[P1, P2, ...], [w1, w2, ...]] (a table whose second row does
// not start with a point object) gives the same point. Weights that sum to
// zero raise "Sum of coeff is 0 Error: Bad Argument Value"; no list, an
// empty one, an entry that is a list of other than two elements or a value
// that is no point (a circle, a segment, points of the plane and of space
// mixed) a bad argument value.
gen cmd_barycenter(const gen& args, const eval_context* ctx);

// The weighted mean of the entries [P, w] and points P of args (a list or
// sequence, display options last): the body of barycenter.
gen weighted_barycenter(const gen& args, const eval_context* ctx);

// isobarycenter(P1, P2, ...(, options)) or isobarycenter([P1, P2, ...]):
// the point (P1 + P2 + ...)/n. One polygon, segment or polygonal line: the
// mean of its vertices, the last one left out when it repeats the first
// (a closed polygon). A point object alone is given back as it is; one
// point value becomes a point object. No data: "Invalid dimension".
gen cmd_isobarycenter(const gen& args, const eval_context* ctx);

// Registers element, barycenter and isobarycenter.
void register_barycenter_commands();

}  // namespace zarn
