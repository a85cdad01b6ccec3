#include "geometry/distances.h"

#include "arith/arith.h"
#include "geo3d/space_lines.h"
#include "geometry/intersections.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

vecteur lines3d_intersection(const gen& A1, const gen& B1, const gen& A2, const gen& B2, int kind1, int kind2,
                             const eval_context* ctx) {
  gen p, q;
  vecteur n;
  if (!lines3d_common_perpendicular(gen_from_vecteur(vecteur{A1, B1}), gen_from_vecteur(vecteur{A2, B2}), p, q, n,
                                    ctx))
    return {};
  if (!gen_is_zero(cmd_non_recursive_normal(gen_sub(p, q), ctx))) return {};
  const vecteur found{pnt_make(p, gen(eval_context_default_graphic_attributes(ctx)), ctx)};
  return filter_points_by_line_kind(A2, B2, kind2, filter_points_by_line_kind(A1, B1, kind1, found, ctx), ctx);
}

}  // namespace zarn
