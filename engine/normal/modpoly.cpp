// Stand-ins until the dense polynomial arithmetic is built.
#include "normal/modpoly.h"

#include "values/errors.h"

namespace zarn {

void modpoly_mul_into(const modpoly&, const modpoly&, modular_environment*, modpoly&) {
  not_yet_available("dense polynomial product");
}
void modpoly_add_into(const modpoly&, const modpoly&, modular_environment*, modpoly&) {
  not_yet_available("dense polynomial sum");
}
void modpoly_sub_into(const modpoly&, const modpoly&, modular_environment*, modpoly&) {
  not_yet_available("dense polynomial difference");
}
void modpoly_add_range(modpoly::const_iterator, modpoly::const_iterator, modpoly::const_iterator,
                       modpoly::const_iterator, modular_environment*, modpoly&) {
  not_yet_available("dense polynomial sum");
}
void modpoly_sub_range(modpoly::const_iterator, modpoly::const_iterator, modpoly::const_iterator,
                       modpoly::const_iterator, modular_environment*, modpoly&) {
  not_yet_available("dense polynomial difference");
}
modpoly modpoly_trim_mod(const modpoly&, modular_environment*) {
  not_yet_available("dense polynomial trimming");
}
modpoly modpoly_gcd(const modpoly&, const modpoly&, modular_environment*) {
  not_yet_available("dense polynomial gcd");
}
modpoly modpoly_operator_rem(const modpoly&, const modpoly&) {
  not_yet_available("dense polynomial remainder");
}
void modpoly_egcd(const modpoly&, const modpoly&, modular_environment*, modpoly&, modpoly&, modpoly&) {
  not_yet_available("dense polynomial extended gcd");
}
modpoly modpoly_operator_div_scalar(const modpoly&, const gen&) { not_yet_available("dense polynomial quotient"); }
modpoly modpoly_operator_div(const modpoly&, const modpoly&) { not_yet_available("dense polynomial quotient"); }

}  // namespace zarn
