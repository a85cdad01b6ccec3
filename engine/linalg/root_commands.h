// The root isolation commands complexroot, realroot, crationalroot and
// rationalroot: exact rational (or Gaussian rational) roots first, then
// Sturm bisection on the real line or rectangle halving in the plane.
#pragma once

#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The rational roots of the linear factors of the square-free integer
// polynomial P (Gaussian rational ones when complex is set or when P has a
// non-real coefficient); P becomes the cofactor.
vecteur rational_roots_of_polynome(polynome& P, bool complex);
// Items [root, multiplicity], [[lo, hi], count] and, in complex mode,
// rectangles [[z1, z2], count] for the coefficient list P in the region
// (x1 = x2 and y1 = y2: a square holding every root).
vecteur isolate_roots(const vecteur& P, gen x1, gen y1, gen x2, gen y2, bool complex, double eps,
                      const eval_context* ctx);
gen root_isolation_command(const gen& arg, bool complex, const eval_context* ctx);
vecteur rational_roots_command(const gen& arg, bool complex, const eval_context* ctx);

gen cmd_complexroot(const gen& arg, const eval_context* ctx);
gen cmd_realroot(const gen& arg, const eval_context* ctx);
gen cmd_crationalroot(const gen& arg, const eval_context* ctx);
gen cmd_rationalroot(const gen& arg, const eval_context* ctx);

// Registers complexroot, realroot, crationalroot and rationalroot.
void register_root_commands();

}  // namespace zarn
