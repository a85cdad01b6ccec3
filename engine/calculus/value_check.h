// Numeric agreement of a rewritten expression with its input.
//
// Many rewrites of the simplifiers hold on part of the domain only: the
// logarithm of a product, the branch taken by an arctangent written through
// logarithms, a power of a power. The simplifiers ask this check before
// they hand back a result: both expressions are evaluated at a fixed set of
// real sample points, negative ones included, chosen inside the ranges that
// assumptions give the variables; a result that differs wherever the input
// has a finite value is not taken.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// False when candidate and e differ at a sample point where e has a finite
// numeric value (a difference found in double precision is confirmed at 40
// digits before it counts); true otherwise, also when no sample point could
// be compared (e holds something without a numeric value).
bool same_values_at_sample_points(const gen& e, const gen& candidate, const eval_context* ctx);

// False when e, an expression in the real variable x, takes a value off
// the real line at one of the sample points of x (inside the range assumed
// for x) where it has a finite value.
bool real_at_sample_points(const gen& e, const gen& x, const eval_context* ctx);
// The real variables of e: its identifiers that have no numeric value of
// their own (pi and the other constants are left out), in order of first
// occurrence.
vecteur sample_variables(const gen& e, const eval_context* ctx);

// candidate corrected by a piecewise constant: for e in one real variable x
// whose difference e - candidate is, on each interval between the real
// rational breakpoints of e (the poles of the arguments of its arctangents,
// the zeros of the arguments of its signs and absolute values, and the ends
// of the domains of its arcsines and arccosines), a constant rational
// multiple of pi, the result is candidate + c0 + sum of c_j*sign(x - p_j),
// which equals e wherever e is defined. Returns undef when the difference
// is not of that kind.
gen piecewise_constant_correction(const gen& e, const gen& candidate, const eval_context* ctx);

// The candidate itself when it agrees with e at the sample points, else its
// piecewise constant correction when that agrees, else e.
gen checked_rewrite(const gen& e, const gen& candidate, const eval_context* ctx);

}  // namespace zarn
