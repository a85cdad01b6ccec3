// Four constructions on points: the midpoint of two points or of a
// two-point object, the centre of a circle or sphere, the arc seen under
// an angle from its two ends, and a lattice of dots over the plot window.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// midpoint(A, B) or midpoint(D), D a two-point object; display options
// after the data. A and B are taken with construction_point (index 0 and
// 1: the first end of a first segment, the second end of a second one,
// the centre of a circle). One value that is not an object stays the
// unevaluated midpoint(value); an object whose geometry is not two points:
// "milieu Error: Bad Argument Value"; more than two data, or points of
// different dimensions: bad argument value. ctx may be null.
gen cmd_midpoint(const gen& args, const eval_context* ctx);
// center(c): the centre of a circle (the middle of its diameter, in normal
// form) or of a sphere (as stored), as a point object; display options
// after it. Anything else: bad argument value.
gen cmd_center(const gen& args, const eval_context* ctx);
// arc(A, B, alpha(, C(, r))), registered quoted: the arc of circle from A
// to B, B lying alpha (the context's angle unit) counter-clockwise from A
// around the centre w = (A + B)/2 + i (B - A)/(2 tan(alpha/2)). The circle
// has the diameter [2 w - A, A] (angle 0 at A) and the angles 0 and alpha
// in radians. With C the result is group[arc, the centre stored under C];
// r also receives the radius |w - A|. Not a list of data: the unevaluated
// node; fewer than three data: "Invalid dimension"; an angle without a
// numeric value, or a multiple of a full turn, a plane point that is a
// list, a name that cannot be assigned (checked before anything is
// stored), more than five data: bad argument value.
gen cmd_arc(const gen& args, const eval_context* ctx);
// dot_paper(dx, dy, theta): point objects (shape 7, width 2, the current
// colour) on the lattice of rows dy sin(theta) apart, each row shifted
// along by j cos(theta) modulo dx, dx between the dots of a row, over the
// plot window; defaults 1, 1 and pi/2 for missing or non-numeric values.
// A zero spacing, an angle whose sine is below epsilon, a non-finite value
// or more than 100,000 dots: bad argument value. The session's default
// display attribute is changed only while the dots are built.
gen cmd_dot_paper(const gen& args, const eval_context* ctx);

// Registers midpoint, center, arc (quoted) and dot_paper.
void register_midpoint_arc_commands();

}  // namespace zarn
