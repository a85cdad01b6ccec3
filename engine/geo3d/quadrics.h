// Quadrics: the surface of an equation of degree one or two in x, y, z,
// drawn exactly (a plane, or the components of the metric reduction of the
// quadric), and the quadric through nine points of space.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// The geometry of equation = 0 (an equation a = b is a - b = 0; only the
// numerator counts) when it has degree one or two in the identifiers x, y
// and z: for degree one the plane hyperplan([N, P]), N the normal with the
// gcd of its coefficients taken out and P the point of the plane on the
// first axis whose coefficient is not zero; for degree two the components
// of the quadric reduction: parametric surfaces hypersurface([D, s, [x, y,
// z]]) (s the numerator), planes, axis lines [p, q] and, for a quadric
// reduced to one point, that space point; one component alone, else the
// plain list of them. approximate approximates the quadratic form before
// reducing it. Returns false, leaving result unchanged, for degree zero or
// above two (or an expression that is not a polynomial in x, y, z).
bool quadric_geometry(const gen& equation, const gen& x, const gen& y, const gen& z, gen& result, bool approximate,
                      const eval_context* ctx);

// quadric(equation) or quadric(P1, ..., P9), optionally followed by the
// function exact (reduce without approximation), then display options.
// - one equation of degree one or two in x, y, z: its surface objects;
//   any other equation, and two to five data arguments: the implicit plot
//   of the arguments as given;
// - nine space points: the quadric through them, written in the internal
//   variables " x", " y", " z"; a point that is not three coordinates is a
//   bad argument value.
// No data argument, or 6, 7, 8 or more than 9 of them: "Invalid dimension".
gen cmd_quadric(const gen& args, const eval_context* ctx);

}  // namespace zarn
