// Occurrence of an identifier in a value.
#include "calculus/contains.h"

#include "session/stack_guard.h"
#include "values/payloads.h"
#include "values/vecteur.h"

namespace zarn {

bool gen_contains(const gen& g, const gen& x) {
  check_stack_depth();
  switch (g.type) {
    case _IDNT: return x.type == _IDNT && g.ref == x.ref;
    case _SYMB: return gen_contains(g.symb().argument, x);
    case _VECT:
      for (const gen& e : g.vect())
        if (gen_contains(e, x)) return true;
      return false;
    case _TABLE:
      for (const auto& kv : g.table().m)
        if (gen_contains(kv.first, x) || gen_contains(kv.second, x)) return true;
      return false;
    default: return false;
  }
}

}  // namespace zarn
