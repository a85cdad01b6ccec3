// Second entry points of a few value operations, for callers that bind to
// the names of the inline copies. Each forwards unchanged.
#include "arith/evalf.h"
#include "arith/parts.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

bool gen_is_integer_inline(const gen& g) { return gen_is_integer(g); }

gen gen_evalf_double_inline(const gen& g, int level, const eval_context* ctx) {
  return gen_evalf_double(g, level, ctx);
}

bool gen_is_real_inline(const gen& g, const eval_context* ctx) { return gen_is_real(g, ctx); }

int vecteur_size_forward(const vecteur& v) { return static_cast<int>(v.size()); }

}  // namespace zarn
