// Metric reduction of a conic: for an equation of degree 2 in two
// variables, a centre (the vertex for a parabola), a direct orthonormal
// basis (u, v) of eigenvectors of the quadratic part, the equation in the
// coordinates along u and v from that point, the kind of conic (a line of
// the context's log) and descriptions of its points ready to be drawn.
//
// Writing q = a x^2 + 2 b x y + c y^2 + 2 d x + 2 e y + f, the parabola
// family (a c = b^2) is reduced along the eigenvector of the eigenvalue 0,
// the central conics by the eigenvalues (a + c +- sqrt((a - c)^2 + 4 b^2))/2.
// Exact where the equation is exact; floats go through the same formulas.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// q an equation or expression, vars = [x, y]; u, v and descriptions are
// passed empty and filled. On return: (x0, y0) the centre or vertex; u and
// v = u turned by +90 degrees; nondegenerate the integer 1 when the 3 x 3
// matrix of the homogenised form is invertible, else 0; reduced the
// equation in x and y, now the coordinates along u and v from (x0, y0), so
// that q(x0 + X u + Y v) = reduced(X, Y); descriptions zero, one or two of
// a point (the complex number x0 + i y0), a line (a list [A, B] of two
// complex points, subtype line) and a parametric curve [z(t), t, tmin,
// tmax, tstep] in the predefined t. Signs that cannot be decided leave the
// descriptions empty and log nothing.
// Raises "Bad Argument Value" for other than two variables and for an
// equation without quadratic part, "q is not quadratic" above degree 2.
void conic_reduce(const gen& q, const vecteur& vars, gen& x0, gen& y0, vecteur& u, vecteur& v, gen& nondegenerate,
                  gen& reduced, vecteur& descriptions, const eval_context* ctx);

}  // namespace zarn
