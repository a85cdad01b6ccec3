// Stand-ins until the plane geometry is built.
#include "plot/geometry.h"

#include "values/errors.h"

namespace zarn {

gen graphic_translate(const gen&, const gen&, const eval_context*) {
  not_yet_available("translation of graphic objects");
}

gen translate_object(const gen&, const gen&, const eval_context*) { not_yet_available("translation"); }

}  // namespace zarn
