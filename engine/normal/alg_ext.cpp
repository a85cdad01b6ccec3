// Stand-ins until the algebraic extensions are built.
#include "normal/alg_ext.h"

#include "values/errors.h"

namespace zarn {

gen make_EXT(const gen&, const gen&) { not_yet_available("algebraic extensions"); }

gen ext_sum(const gen&, const gen&, const eval_context*) { not_yet_available("sum of algebraic extensions"); }

gen ext_difference(const gen&, const gen&, const eval_context*) {
  not_yet_available("difference of algebraic extensions");
}

gen ext_product(const gen&, const gen&, const eval_context*) { not_yet_available("product of algebraic extensions"); }

gen inv_EXT(const gen&) { not_yet_available("inverse of algebraic extensions"); }

gen evalf_algebraic_number(const gen&, const gen&, const eval_context*) {
  not_yet_available("approximation of algebraic numbers");
}
gen ext_reduce(const gen&, const gen&) { not_yet_available("reduction of algebraic extensions"); }
gen ext_reduce_EXT(const gen&) { not_yet_available("reduction of algebraic extensions"); }

gen rootof_from_lists(const gen&, const gen&, const eval_context*) { not_yet_available("algebraic numbers"); }

}  // namespace zarn
