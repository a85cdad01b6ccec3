// Complex roots of a polynomial in an axis-parallel rectangle, counted by
// the argument principle in Cauchy-index form and isolated by halving.
//
// Along each side the polynomial restricted to the side's line splits into
// real and imaginary parts R(t), I(t); the Sturm recurrence of (I, R) gives
// the side's index contribution, and the four contributions add up to twice
// the number of roots inside. A common factor of R and I means roots on the
// line: the polynomial is split by it and both parts are searched again.
// Where the polynomial is a constant times a real polynomial on the line
// ("real-kind"), the roots on the segment are isolated on the spot.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The record [A, B, R, I, gcd, Q, U, W, count] of the line through A and B
// (t = 0 at A, 1 at B), valid for any sub-segment of that line.
vecteur segment_sturm_record(const vecteur& P, const gen& A, const gen& B, vecteur& found, double eps,
                             const eval_context* ctx);
// The index contribution of the sub-segment from A to B of rec's line.
int segment_index_contribution(const vecteur& rec, const gen& A, const gen& B, const eval_context* ctx);
// Removes the root at the mean of the roots when it is one (odd degree
// only) and lists it as [c, multiplicity] in found when it lies in the
// closed rectangle.
void extract_centroid_root(vecteur& P, const gen& x1, const gen& y1, const gen& x2, const gen& y2, vecteur& found,
                           const eval_context* ctx);
// Items of roots on real-kind sides and dividing lines, then rectangles
// [[x1 + i y1, x2 + i y2], count] narrower than eps, appended to acc.
bool complex_roots_append(const vecteur& P, const gen& x1, const gen& y1, const gen& x2, const gen& y2,
                          vecteur& acc, double eps, const eval_context* ctx);
// The number of roots of P (a polynome value or a coefficient list) in the
// rectangle of corners z1 and z2, in half-roots (a root inside counts 2, on
// a side 1, at a corner 1/2: the root taken out by the centroid step is
// weighted the same way), or -1 when a boundary gcd cannot be used.
gen complex_root_count_in_rectangle(const gen& P, const gen& z1, const gen& z2, const eval_context* ctx);

}  // namespace zarn
