// Stand-ins for the dense univariate routines that the sparse polynomial
// gcds call, until the dense polynomial toolbox defines them. The callers
// take each use of a stand-in as a declined route and fall back on a
// sparse one (see poly/poly_div_mod.cpp and poly/poly_gcd_heuristic.cpp).
#include "normal/modpoly.h"

#include "values/errors.h"

namespace zarn {

bool DivRem(const modpoly&, const modpoly&, const modular_environment*, modpoly&, modpoly&, bool) {
  not_yet_available("dense polynomial division");
}

modpoly modularize(const polynome&, const gen&, modular_environment*) {
  not_yet_available("dense polynomial conversion");
}

void modpoly_gcd_euclid_mod(const modpoly&, const modpoly&, const modular_environment*, modpoly&) {
  not_yet_available("dense polynomial gcd modulo a prime");
}

bool gcd_mod_p_univariate_small(const polynome&, const polynome&, int, polynome&, polynome&, polynome&, bool) {
  not_yet_available("univariate gcd modulo a small prime");
}

bool polynome_gcd_modular_univariate(polynome&, polynome&, polynome&) {
  not_yet_available("univariate modular gcd");
}

}  // namespace zarn
