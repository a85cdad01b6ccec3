// The convex hull of finitely many points of the plane (convexhull), by
// the Graham scan with exact orientation tests. Points are complex numbers
// x + i*y.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// re(b - a)*im(c - a) - im(b - a)*re(c - a): positive when a, b, c turn
// counter-clockwise, 0 when they are collinear, negative when clockwise.
gen point_orientation(const gen& a, const gen& b, const gen& c, const eval_context* ctx);

// Handler of convexhull: the argument is a list of points (complex
// numbers, pairs [x, y], point objects) or of lists of such points (one
// level is flattened). Returns the hull vertices counter-clockwise from
// the lowest point (the leftmost among the lowest), each once, without
// the points inside the hull or on its edges; coincident points give the
// one-element list of that point. The result keeps the subtype of the
// argument list (a sequence gives a plain list). A non-list argument or
// an element that is no point: "Bad Argument Value". Coordinates whose
// order cannot be decided give the unevaluated node.
gen cmd_convexhull(const gen& args, const eval_context* ctx);

}  // namespace zarn
