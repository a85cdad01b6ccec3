// Signed remainder sequences kept as a recurrence, sign-variation counts
// along them, real root isolation by bisection, and the polynomial
// substitutions the rectangle counts need.
//
// A sequence is S0, S1 and three lists Q, U, W of one length r with
// S(i+2) = (Q_i S(i+1) - U_i S(i)) / W_i, each division exact: the value of
// every member at a point follows from the values of S0 and S1 there.
// Polynomials are dense coefficient lists, highest degree first.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// A and B are cleared of denominators and made primitive (in place); Q, U
// and W are refilled. Returns the primitive gcd of A and B as a list value,
// or the integer 1 when they are coprime. Started from (P', P) the sequence
// read from index 1 counts the distinct real roots of P: V(d) - V(c) of
// them lie in (c, d].
gen sturm_remainder_sequence(vecteur& A, vecteur& B, vecteur& Q, vecteur& U, vecteur& W, const eval_context* ctx);
// The number of sign changes of the sequence at t, from index start,
// zero values skipped.
int sturm_sign_changes(const vecteur& S0, const vecteur& S1, const vecteur& Q, const vecteur& U, const vecteur& W,
                       const gen& t, int start, const eval_context* ctx);
// The number of roots for the parameter t in (c, d]; when eps is not 0 the
// items [[a + lo*b, a + hi*b], n] of intervals narrower than eps (after the
// map t -> a + t*b) are appended to out.
int sturm_isolate_real_roots(const vecteur& S0, const vecteur& S1, const vecteur& Q, const vecteur& U,
                             const vecteur& W, const gen& a, const gen& b, const gen& c, const gen& d, vecteur& out,
                             double eps, const eval_context* ctx);
// P(x) replaced by P(a x).
void poly_scale_variable(vecteur& P, const gen& a);
// G((x - c) / s).
vecteur poly_from_segment_parameter(const vecteur& G, const gen& s, const gen& c);
// P(a x + b).
vecteur poly_affine_substitute(const vecteur& P, const gen& a, const gen& b);
// The real and imaginary parts of z1 and z2, each pair in increasing order;
// an undecidable order raises "Unable to check sign: ".
void rectangle_corners(const gen& z1, const gen& z2, gen& x1, gen& y1, gen& x2, gen& y2, const eval_context* ctx);

}  // namespace zarn
