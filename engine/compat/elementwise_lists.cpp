// Stand-ins until the list-mapping helpers are built.
#include "compat/elementwise_lists.h"

#include "values/errors.h"

namespace zarn {

gen vecteur_elementwise_binary(const gen&, const gen&, const eval_context*, gen_fn2_ctx) {
  not_yet_available("pairing of lists element by element");
}

}  // namespace zarn
