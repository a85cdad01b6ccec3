// Stand-ins until the space line helpers are built.
#include "geo3d/space_lines.h"

#include "values/errors.h"

namespace zarn {

gen hypersphere_to_hypersurface(const gen&) { not_yet_available("sphere as a surface"); }

vecteur line_plane_intersection(const gen&, const gen&, const eval_context*) {
  not_yet_available("line and plane intersection");
}

}  // namespace zarn
