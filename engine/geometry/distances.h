// Distances between geometric objects, perimeters, the parameter of the
// nearest point of an object, and where two space lines meet.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Where the space object through A1, B1 of kind kind1 meets the one through
// A2, B2 of kind kind2 (kinds as for filter_points_by_line_kind): the
// common point as a point object when the feet of the common perpendicular
// coincide and lie on both objects, else [] (parallel lines included).
vecteur lines3d_intersection(const gen& A1, const gen& B1, const gen& A2, const gen& B2, int kind1, int kind2,
                             const eval_context* ctx);

}  // namespace zarn
