/*
 * Replaces each inner list by its length, so [[1, 2], []] gives [2, 0]; one element that is no
 * list fails the call.
 */
#include "lists/list_sizes.h"

#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_sizes(const gen& g) {
  if (g.type != _VECT) raise_bad_argument_type(nullptr);
  vecteur sizes;
  sizes.reserve(g.vect().size());
  for (const gen& e : g.vect()) {
    if (e.type != _VECT) raise_bad_argument_value(nullptr);
    sizes.push_back(gen(static_cast<int>(e.vect().size())));
  }
  return gen_from_vecteur(std::move(sizes));
}

}  // namespace zarn
