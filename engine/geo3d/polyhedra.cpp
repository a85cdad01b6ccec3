#include "geo3d/polyhedra.h"

#include "plot/graphic.h"
#include "values/construct.h"
#include "values/errors.h"

namespace zarn {

gen polyedre_make(vecteur& faces, const vecteur& attrs, const eval_context* ctx) {
  for (gen& face : faces) {
    if (face.type != _VECT) raise_bad_argument_value_msg("Each element must be a face (vector of 3/4 points)");
    if (face.vect().size() < 3) raise_bad_argument_value_msg("at least 3 points by face");
    vecteur vertices = face.vect();
    for (gen& v : vertices) {
      v = pnt_geometry(v);
      if (v.type == _VECT) v = gen_with_subtype(v, VECT_POINT);
    }
    face = gen_from_vecteur(std::move(vertices), VECT_GROUP);
  }
  return pnt_make_with_attributes(gen_from_vecteur(faces, VECT_POLYEDRE), attrs, ctx);
}

vecteur convex_polyhedron_faces(const gen&, const eval_context*) { not_yet_available("convex hull in space"); }

gen cmd_polyhedron(const gen&, const eval_context*) { not_yet_available("polyhedron"); }

gen cmd_line_segments(const gen&, const eval_context*) { not_yet_available("line_segments"); }

}  // namespace zarn
