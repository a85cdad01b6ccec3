// Stand-ins until tangents are built.
#include "geometry/tangents.h"

#include "values/errors.h"

namespace zarn {

vecteur circle_circle_intersection(const gen&, const gen&, const gen&, const gen&, bool, const eval_context*) {
  not_yet_available("circle intersection");
}

}  // namespace zarn
