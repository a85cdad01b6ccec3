/*
 * Turns argument lists of vertices into closed polygons or open polygonal lines wrapped as graphic
 * objects. Arguments are first stripped to their geometry and split into leading data and trailing
 * display options; the data are then cut to the vertices wanted, closed by repeating the first one
 * if needed, and normalised to points of one kind. The command functions differ only in the vertex
 * count, the closing and the function reference used for an unevaluated call. Those references are
 * filled at registration, which therefore has to run before the commands are used.
 */
#include "geometry/polygons.h"
#include "platform/startup_code.h"

#include "geo3d/space_geometry.h"
#include "geometry/points.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

function_ref fn_triangle, fn_quadrilateral, fn_polygon, fn_open_polygon;

vecteur polygon_attributes(const eval_context* ctx) {
  return vecteur{gen(eval_context_default_graphic_attributes(ctx))};
}

// The data arguments of a polygon command (the geometry of each) and the
// display options after them in attrs.
vecteur vertex_arguments(const vecteur& elements, vecteur& attrs, const eval_context* ctx, int& n) {
  // Works on a stripped copy, so the caller's argument list keeps its graphic objects. On return n
  // counts the leading data arguments, and the elements from index n on are options already read
  // into attrs.
  vecteur L;
  L.reserve(elements.size());
  for (const gen& e : elements) L.push_back(pnt_geometry(e));
  n = graphic_attributes_parse(L, attrs, ctx);
  return L;
}

// The polygon through all the vertices of args, closed or open.
gen polygon_of_vertices(const gen& args, bool closed, const function_ref& self, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(self, args);
  vecteur attrs = polygon_attributes(ctx);
  int n = 0;
  vecteur L = vertex_arguments(args.vect(), attrs, ctx, n);
  // One plain list of vertices followed by display options:
  // polygon([A, B, C], color = red) is polygon(A, B, C, color = red).
  if (n == 1 && static_cast<std::size_t>(n) < L.size()) {
    // The original argument is examined, not L[0], because stripping has already removed any
    // graphic wrapper there and a drawn object could pass for a plain list.
    const gen& first = args.vect()[0];
    if (first.type == _VECT && first.subtype == VECT_LIST && !gen_is_graphic_object(first)) {
      const vecteur options(L.begin() + 1, L.end());
      vecteur vertices;
      for (const gen& v : first.vect()) vertices.push_back(pnt_geometry(v));
      // Nothing in the inner list may be an option.
      vecteur inner_attrs = polygon_attributes(ctx);
      // The parse must count every inner element as data. Otherwise n stays 1 and the call ends in
      // "Invalid dimension" below. The attributes read here are dropped; those of the outer call
      // remain in force.
      if (graphic_attributes_parse(vertices, inner_attrs, ctx) == static_cast<int>(vertices.size())) {
        n = static_cast<int>(vertices.size());
        L = vertices;
        L.insert(L.end(), options.begin(), options.end());
      }
    }
  }
  if (n < 2) raise_invalid_dimension(nullptr);
  L.resize(static_cast<std::size_t>(n));
  // Closing comes before normalisation, so the repeated vertex is converted in the same way as the
  // first.
  if (closed) L.push_back(L.front());
  polygon_vertices_normalize(L, ctx);
  return pnt_make_with_attributes(gen_from_vecteur(std::move(L), VECT_GROUP), attrs, ctx);
}

// The closed polygon of the first count vertices of args.
gen polygon_of_first(const gen& args, std::size_t count, const function_ref& self, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(self, args);
  vecteur attrs = polygon_attributes(ctx);
  int n = 0;
  vecteur L = vertex_arguments(args.vect(), attrs, ctx, n);
  if (n < static_cast<int>(count)) raise_invalid_dimension(nullptr);
  // Extra vertices are dropped along with the options: triangle(A, B, C, D) has n = 4, is cut to
  // [A, B, C] and closes as [A, B, C, A].
  L.resize(count);
  L.push_back(L.front());
  polygon_vertices_normalize(L, ctx);
  return pnt_make_with_attributes(gen_from_vecteur(std::move(L), VECT_GROUP), attrs, ctx);
}

}  // namespace

void polygon_vertices_normalize(vecteur& vertices, const eval_context* ctx) {
  for (gen& v : vertices) {
    // The point found may itself be a graphic object, so it is unwrapped before its type is
    // tested.
    gen P = object_point(v, 0, ctx);
    if (gen_is_symbolic_of(P, fn_pnt)) P = pnt_geometry(P);
    if (gen_is_undef(P)) raise_bad_argument_value(nullptr);
    if (P.type == _VECT) {
      const vecteur& c = P.vect();
      if (c.size() == 2)
        P = point_affix(c[0], c[1]);
      else if (c.size() == 3)
        P = gen_as_point(P);
      else if (P.subtype != VECT_POINT)
        raise_bad_argument_value(nullptr);
    }
    // A pair such as [1, 2] is now 1 + 2i and no longer a list, so the check below, which takes
    // lists for space points, can only run once each vertex is converted.
    v = P;
  }
  // Plane and space vertices do not mix, nor space points of different
  // lengths.
  for (const gen& v : vertices)
    if ((v.type == _VECT) != (vertices.front().type == _VECT) ||
        (v.type == _VECT && v.vect().size() != vertices.front().vect().size()))
      raise_bad_argument_value(nullptr);
}

gen cmd_triangle(const gen& args, const eval_context* ctx) { return polygon_of_first(args, 3, fn_triangle, ctx); }

gen cmd_quadrilateral(const gen& args, const eval_context* ctx) {
  return polygon_of_first(args, 4, fn_quadrilateral, ctx);
}

gen cmd_polygon(const gen& args, const eval_context* ctx) { return polygon_of_vertices(args, true, fn_polygon, ctx); }

gen cmd_open_polygon(const gen& args, const eval_context* ctx) {
  return polygon_of_vertices(args, false, fn_open_polygon, ctx);
}

ZARN_STARTUP_CODE void register_polygon_commands() {
  // The function objects are static because their addresses are handed to the registry.
  static const unary_function_eval triangle_object(cmd_triangle, "triangle");
  fn_triangle = function_ref_register(&triangle_object, 0, 1);
  static const unary_function_eval quadrilateral_object(cmd_quadrilateral, "quadrilateral");
  fn_quadrilateral = function_ref_register(&quadrilateral_object, 0, 1);
  static const unary_function_eval polygon_object(cmd_polygon, "polygon");
  fn_polygon = function_ref_register(&polygon_object, 0, 1);
  static const unary_function_eval open_polygon_object(cmd_open_polygon, "open_polygon");
  fn_open_polygon = function_ref_register(&open_polygon_object, 0, 1);
}

}  // namespace zarn
