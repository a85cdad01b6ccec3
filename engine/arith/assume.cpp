// Values that assumptions on identifiers resolve to.
#include "arith/assume.h"

#include <utility>

#include "arith/evalf.h"
#include "values/vecteur.h"

namespace zarn {

// Settles in place the value found for an identifier: plain values may be approximated, while for
// assumption records the length and the element types decide the outcome.
bool identifier_assumed_value_resolve(const gen& id, gen& value, bool numeric, const eval_context* ctx) {
  if (value.type != _VECT || value.subtype != VECT_ASSUME) {
    if (numeric && value.type != _IDNT) {
      gen out;
      if (gen_try_evalf(value, out, 0, ctx)) {
        value = std::move(out);
        return true;
      }
    }
    // Compares addresses, not contents: false means the caller passed one object as both id and
    // value.
    return &value != &id;
  }
  const vecteur& record = value.vect();
  if (numeric && record.size() == 2) {
    const gen last = record.back();
    if (last.type <= _COMPLEX || last.type == _FRAC) {
      value = gen_evalf(last, 1, ctx);
      return true;
    }
  }
  if (id.type == _IDNT && record.size() == 1 && record.front().type == _SMALLINT_) {
    // Read before value is overwritten, since that assignment drops value's hold on the list
    // record refers to.
    const short marker = static_cast<short>(record.front().val);
    value = id;
    value.subtype = marker;
    return true;
  }
  return false;
}

}  // namespace zarn
