// Taylor expansions and series of expressions: stand-ins until the series
// code is built.
#include "calculus/taylor.h"

#include "values/errors.h"

namespace zarn {

bool taylor_by_derivatives(const gen&, const gen&, const gen&, int, vecteur&, const eval_context*) {
  not_yet_available("series expansion");
}

gen series_expand_spol1(const gen&, const gen&, const gen&, int, int, const eval_context*) {
  not_yet_available("series expansion");
}

}  // namespace zarn
