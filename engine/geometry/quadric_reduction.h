// Metric reduction of a quadric: for an expression of degree 2 in three
// variables, an orthonormal basis (u, v, w) of eigenvectors of the
// quadratic part (orthonormalised inside each eigenspace), a centre (a
// vertex, a point of the axis), the equation in the coordinates along u, v,
// w from that point, the kind of quadric (a line of the context's log) and
// descriptions of the surface ready to be drawn.
//
// With q(X) = X^T A X + 2 b.X + c, the basis comes from the eigenvectors
// of A, ordered so that the zero eigenvalues come last and, when all three
// are non-zero, the first two have the same sign.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The columns of P, eigenvectors of a symmetric matrix for the eigenvalues
// of the same positions, made an orthonormal basis: the vectors of one
// eigenspace (a repeated eigenvalue, whose vectors the eigenvector routine
// need not make orthogonal) by Gram-Schmidt among themselves, then each
// divided by its length. Vectors of distinct eigenvalues are orthogonal
// already. The result lists the basis vectors.
vecteur orthonormal_eigenbasis(const vecteur& P, const vecteur& eigenvalues, const eval_context* ctx);

// q an expression (not an equation), vars = [x, y, z]; the vecteur outputs
// are passed empty. On return x, y, z are the variables, u, v, w the basis
// (B = the matrix of columns u, v, w), eigenvalues the eigenvalue of each
// of them, reduced the equation in x, y, z along u, v, w from centre, so
// that q(centre + B [X, Y, Z]) = reduced(X, Y, Z), and descriptions holds
// what draws the surface:
//   [P(u, v), u = umin .. umax, v = vmin .. vmax, ustep = su, vstep = sv]
//       a parametric surface, P a list of three coordinates;
//   hyperplan(n, p)  the plane through p orthogonal to n;
//   [p, p + w]       the axis of a cylinder reduced to a line;
//   p                the centre, a point.
// With all eigenvalues 0 only the basis and the eigenvalues are set (reduced
// is left as it was, centre empty).
// approximate replaces the coefficients by their approximations first.
// Raises "Invalid dimension" for other than three variables, "q is not
// quadratic" above degree 2, the eigenvector routine's "Not diagonalizable"
// error, "Can't check sign ..." when the eigenvalue signs are not numbers,
// "Unable to check sign: " when the sign of q at the centre is needed and
// undecided.
void quadric_reduce(const gen& q, const vecteur& vars, gen& x, gen& y, gen& z, vecteur& u, vecteur& v, vecteur& w,
                    vecteur& eigenvalues, gen& reduced, vecteur& descriptions, vecteur& centre, bool approximate,
                    const eval_context* ctx);

}  // namespace zarn
