// Occurrence of an identifier or a subexpression in a value.
#include "calculus/contains.h"

#include "arith/equal.h"
#include "arith/fraction_pair.h"
#include "session/stack_guard.h"
#include "values/identifier.h"
#include "values/payloads.h"
#include "values/vecteur.h"

namespace zarn {

bool gen_contains(const gen& g, const gen& x) {
  check_stack_depth();
  // Any other value than an identifier is looked for by value equality.
  if (x.type != _IDNT && gen_equal(g, x)) return true;
  switch (g.type) {
    case _IDNT: return x.type == _IDNT && (g.ref == x.ref || g.idnt().name == x.idnt().name);
    case _SYMB: return gen_contains(g.symb().argument, x);
    case _VECT:
      for (const gen& e : g.vect())
        if (gen_contains(e, x)) return true;
      return false;
    case _TABLE:
      for (const auto& kv : g.table().m)
        if (gen_contains(kv.first, x) || gen_contains(kv.second, x)) return true;
      return false;
    case _FRAC: return x.type != _IDNT && (gen_contains(g.frac().num, x) || gen_contains(g.frac().den, x));
    default: return false;
  }
}

bool identifier_is(const gen& g, const gen& x) {
  return g.type == _IDNT && x.type == _IDNT && (g.ref == x.ref || g.idnt().name == x.idnt().name);
}

}  // namespace zarn
