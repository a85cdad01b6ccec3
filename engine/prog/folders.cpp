/*
 * Holds the current folder and searches pair lists front to back, so the first of duplicate keys
 * wins.
 */
#include "prog/folders.h"

#include "arith/arith.h"

namespace zarn {

gen current_folder;

gen pair_list_lookup(const vecteur& pairs, const gen& key) {
  for (const gen& entry : pairs) {
    if (entry.type != _VECT) continue;
    const vecteur& kv = entry.vect();
    if (kv.size() == 2 && gen_equal(kv[0], key)) return kv[1];
  }
  return key;
}

}  // namespace zarn
