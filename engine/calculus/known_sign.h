// Sign tests that answer "not known" while the sign of a general
// expression cannot be decided by this build (its service not built yet),
// instead of failing: the rewrites and expansions then take their other
// route, as for any sign they cannot decide.
#pragma once

#include "arith/compare.h"
#include "values/errors.h"
#include "values/gen.h"

namespace zarn {

inline bool strictly_positive_if_known(const gen& g, const eval_context* ctx) {
  try {
    return gen_is_strictly_positive(g, ctx);
  } catch (const not_available_error&) {
    return false;
  }
}

inline bool positive_if_known(const gen& g, const eval_context* ctx) {
  try {
    return gen_is_positive(g, ctx);
  } catch (const not_available_error&) {
    return false;
  }
}

}  // namespace zarn
