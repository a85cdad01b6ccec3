// Stand-ins until distances are built.
#include "geometry/distances.h"

#include "values/errors.h"

namespace zarn {

vecteur lines3d_intersection(const gen&, const gen&, const gen&, const gen&, int, int, const eval_context*) {
  not_yet_available("space line intersection");
}

}  // namespace zarn
