/*
 * Builds point objects from affixes, records or random coordinates, computes a central symmetry in
 * space, and reads graphic objects and assignments back apart. The look-ups share one unwrapping
 * step that yields the geometry of a pnt node or null, and they answer -1 or 0 when nothing fits.
 * Nothing here keeps state between calls; display defaults come from the context.
 */
#include "geometry/construction_helpers.h"

#include <ostream>

#include "arith/add.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "arith/numeric_constant.h"
#include "elementary/commands.h"
#include "geo3d/space_geometry.h"
#include "plot/geometry.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// The geometry of a graphic object pnt([geometry, ...]) with its argument
// list; null for any other value.
const gen* pnt_object_geometry(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_pnt)) return nullptr;
  const gen& arg = g.symb().argument;
  if (arg.type != _VECT || arg.vect().empty()) return nullptr;
  // The pointer refers into g's own argument list, so it must not outlive g.
  return &arg.vect().front();
}

// A geometry that is a point: a point in space, an affix, or a symbolic
// affix (a node of none of the geometry commands).
bool geometry_is_point(const gen& g) {
  // The subtype alone separates a point in space from a list of vertices, whatever the length.
  if (g.type == _VECT) return g.subtype == VECT_POINT;
  if (g.type != _SYMB) return true;
  for (const function_ref* f : {&fn_circle, &fn_curve, &fn_hyperplan, &fn_hypersphere, &fn_hypersurface, &fn_bitmap})
    if (g.symb().operation == *f) return false;
  return !gen_is_graphic_object(g);
}

}  // namespace

gen point_make_from_coordinates(const gen& g, const vecteur& attrs, const eval_context* ctx) {
  const int level = eval_context_eval_level(ctx);
  const gen v = gen_evalf(g, level, ctx);
  const gen attribute_list = gen_from_vecteur(attrs, VECT_LIST);
  // The approximation v only selects this case; what gets stored is G, the evaluated g.
  if (gen_is_real_number(v) || v.type == _COMPLEX) {
    const gen G = gen_eval(g, level, ctx);
    if (attrs.size() >= 2) return pnt_make_with_legend(G, attrs[0], attrs[1], ctx);
    return pnt_make(G, attribute_list, ctx);
  }
  if (g.type != _VECT) return pnt_make(g, attribute_list, ctx);
  const vecteur& parts = g.vect();
  // Past this check parts[1] exists. A pair of numbers is not read as coordinates: [1, 2] becomes
  // the geometry 1 with legend 2.
  if (parts.size() != 2 && parts.size() != 3) raise_bad_argument_value_msg("pointon");
  // A complete record [geometry, attributes, legend], as the pnt command
  // would take it; no echo to the interactive front end.
  if (parts.size() == 3 || parts[1].type == _STRING) return gen_symbolic(fn_pnt, g);
  // Only the display word is taken from attrs; a legend in attrs[1] gives way to parts[1].
  const gen word = attrs.empty() ? gen(eval_context_default_graphic_attributes(ctx)) : attrs[0];
  return pnt_make_with_legend(parts[0], word, parts[1], ctx);
}

gen point_reflection_3d(const gen& B, const gen& C) {
  gen image = gen_sub(gen_mul(gen(2), B), C);
  // Without this subtype geometry_is_point would reject the image. For example B = [1, 1, 1] and C
  // = [0, 2, 3] give [2, 0, -1].
  if (image.type == _VECT) image.subtype = VECT_POINT;
  return image;
}

gen random_geometry_point(bool space) {
  if (space) return gen_as_point(gen_from_vecteur(random_point3d(), VECT_LIST));
  return random_point();
}

gen random_point_object(bool space, const vecteur& attrs, const eval_context* ctx) {
  return pnt_make_with_attributes(random_geometry_point(space), attrs, ctx);
}

gen pnt_first_three_vertices(const gen& g) {
  const gen* geometry = pnt_object_geometry(g);
  // A segment, with two vertices, also ends here, so v[2] below exists.
  if (!geometry || geometry->type != _VECT || geometry->vect().size() <= 2) return gen(0);
  const vecteur& v = geometry->vect();
  return gen_from_vecteur(vecteur{v[0], v[1], v[2]}, VECT_LIST);
}

int list_first_point_object(const vecteur& L) {
  for (std::size_t k = 0; k < L.size(); ++k) {
    const gen* geometry = pnt_object_geometry(L[k]);
    if (geometry && geometry_is_point(*geometry)) return static_cast<int>(k);
  }
  return -1;
}

int list_first_circle_object(const vecteur& L) {
  for (std::size_t k = 0; k < L.size(); ++k) {
    const gen* geometry = pnt_object_geometry(L[k]);
    if (geometry && gen_is_symbolic_of(*geometry, fn_circle)) return static_cast<int>(k);
  }
  return -1;
}

gen sto_target(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_sto)) return g;
  const gen& arg = g.symb().argument;
  // back() needs a non-empty list; a malformed sto node is returned whole.
  if (arg.type != _VECT || arg.vect().empty()) return g;
  return arg.vect().back();
}

}  // namespace zarn
