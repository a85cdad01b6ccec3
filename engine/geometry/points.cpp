/*
 * Builds and tests points, where a plane point is a single number x + i y and a space point is a
 * list of three coordinates. The point command splits its arguments into leading data and display
 * options, turns the data into one of these two forms and wraps it with the attributes; the polar
 * form computes an affix and goes through the same path. The random forms wrap their points
 * directly and store them in names by evaluating assignments. The remaining helpers normalise,
 * classify and compare coordinates, or pick a point out of a geometry.
 */
#include "geometry/points.h"
#include "platform/startup_code.h"

#include <cctype>
#include <string>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/parts.h"
#include "calculus/simplify.h"
#include "elementary/elementary_builders.h"
#include "elementary/exp_command.h"
#include "geo3d/space_geometry.h"
#include "geometry/construction_helpers.h"
#include "input/lexer.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

gen point_affix(const gen& x, const gen& y) { return gen_add(x, gen_mul(imaginary_unit, y)); }

// A coordinate or affix in normal form: a numeric constant as re + i im,
// each part normal, anything else (free names in it) normal as a whole.
gen normal_affix(const gen& z, const eval_context* ctx) {
  if (z.type != _SYMB && z.type != _EXT) return z;
  // The numeric value only decides which branch applies and is then dropped, so the result stays
  // exact.
  const gen approx = gen_evalf_double(z, 1, ctx);
  if (approx.type != _DOUBLE_ && approx.type != _COMPLEX) return cmd_normal(z, ctx);
  const gen re = cmd_normal(gen_re(z, ctx), ctx), im = cmd_normal(gen_im(z, ctx), ctx);
  return gen_is_zero(im) ? re : gen_add(re, gen_mul(imaginary_unit, im));
}

// normal_affix of a point, or of each coordinate of a list (subtype kept).
gen normal_coordinates(const gen& g, const eval_context* ctx) {
  if (g.type != _VECT) return normal_affix(g, ctx);
  vecteur v = g.vect();
  for (gen& e : v) e = normal_affix(e, ctx);
  return gen_from_vecteur(std::move(v), g.subtype);
}

gen coordinate_pair_to_affix(const gen& g) {
  // Only a plain list is read as coordinates; a pair of another subtype, such as a line or a
  // group, may hold two points and must come back untouched.
  if (g.type != _VECT || g.subtype != VECT_LIST || g.vect().size() != 2) return g;
  const gen& x = g.vect()[0];
  const gen& y = g.vect()[1];
  if (x.type == _VECT || y.type == _VECT) return g;
  return point_affix(x, y);
}

bool is_plane_point(const gen& g) {
  // Whatever is not excluded here counts as a plane point, including a bare name, so symbolic
  // coordinates work.
  if (g.type == _VECT || gen_is_undef(g)) return false;
  if (g.type != _SYMB) return true;
  return !(gen_is_graphic_object(g) || gen_is_symbolic_of(g, fn_hyperplan) || gen_is_symbolic_of(g, fn_hypersphere) ||
           gen_is_symbolic_of(g, fn_hypersurface));
}

bool is_space_point(const gen& g) {
  if (g.type != _VECT || g.vect().size() != 3) return false;
  for (const gen& c : g.vect())
    if (c.type == _VECT) return false;
  return true;
}

// Points coincide only if their difference simplifies to zero, in every coordinate for lists. A
// difference that cannot be reduced to zero makes them distinct.
bool points_coincide(const gen& A, const gen& B, const eval_context* ctx) {
  const gen d = gen_sub(A, B);
  if (d.type != _VECT) return gen_is_zero(simplify_core(d, ctx));
  for (const gen& c : d.vect())
    if (!gen_is_zero(simplify_core(c, ctx))) return false;
  return true;
}

vecteur geometry_default_attributes(const eval_context* ctx) {
  return vecteur{gen(eval_context_default_graphic_attributes(ctx))};
}

gen cmd_point(const gen& args, const eval_context* ctx) {
  // An existing point object comes back as it is, with its own attributes.
  if (gen_is_symbolic_of(args, fn_pnt)) return args;
  vecteur attrs = geometry_default_attributes(ctx);
  if (args.type != _VECT) {
    // A display option alone is no point.
    if (graphic_attributes_parse(vecteur{args}, attrs, ctx) == 0) raise_invalid_dimension(nullptr);
    return pnt_make_with_attributes(args, attrs, ctx);
  }
  const vecteur& elements = args.vect();
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  if (n <= 0) raise_invalid_dimension(nullptr);
  // The parse count n covers the data at the front, so slicing there leaves the display options
  // out: two coordinates followed by a colour give n = 2.
  const vecteur data(elements.begin(), elements.begin() + n);
  // A complex number among the data: each element is a plane point (or a
  // point object) of its own.
  if (gen_contains_complex(gen_from_vecteur(data))) {
    if (n == 1) return pnt_make_with_attributes(data[0], attrs, ctx);
    vecteur objects;
    objects.reserve(data.size());
    for (const gen& e : data) objects.push_back(pnt_make_with_attributes(e, attrs, ctx));
    return gen_from_vecteur(std::move(objects), VECT_SEQUENCE);
  }
  if (n == 1) {
    // A single list of two becomes an affix, so [1, 2] gives 1 + 2i; a list of another length
    // stays a list of coordinates.
    gen P = data[0];
    if (P.type == _VECT && P.vect().size() == 2)
      P = point_affix(P.vect()[0], P.vect()[1]);
    else if (P.type == _VECT)
      P = gen_as_point(P);
    return pnt_make_with_attributes(P, attrs, ctx);
  }
  if (n == 2) {
    if (data[0].type == _VECT || data[1].type == _VECT) raise_bad_argument_value(nullptr);
    // Built as the same value as point(x + i y): the affix is computed
    // exactly by the arithmetic, and the attributes are stored the same way.
    return pnt_make_with_attributes(point_affix(data[0], data[1]), attrs, ctx);
  }
  // Three data 1, 2, 3 end here as the one point [1, 2, 3].
  return pnt_make_with_attributes(gen_from_vecteur(data, VECT_POINT), attrs, ctx);
}

bool assignable_name_text(const std::string& name) {
  // The empty test must come first because name[0] is read next. The casts matter because the
  // character tests are undefined for negative char values. So a1 passes and 1a does not.
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  // The scanner reads the name alone as a name's token: not a keyword,
  // a command, or a constant such as pi.
  return scanner_reads_as_symbol(name, nullptr);
}

bool assignable_name(const gen& g) {
  return g.type == _IDNT && !is_predefined_symbol(g) && assignable_name_text(g.idnt().name);
}

gen random_points_for_names(const gen& args, bool space, const eval_context* ctx) {
  const vecteur elements = gen_to_vecteur(args);
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  // Without names, a single random point is returned and nothing is assigned.
  if (n <= 0) return random_point_object(space, attrs, ctx);
  // Every name is checked before the first assignment.
  for (int k = 0; k < n; ++k)
    if (!assignable_name(elements[k])) raise_bad_argument_value(nullptr);
  vecteur assignments;
  assignments.reserve(n);
  for (int k = 0; k < n; ++k) {
    const gen object =
        gen_symbolic(fn_pnt, gen_from_vecteur(vecteur_of2(random_geometry_point(space), attrs[0]), VECT_PNT));
    assignments.push_back(symb_sto(object, elements[k], false));
  }
  // The assignments are built unevaluated and take effect only here, together, in the order of the
  // names.
  return gen_eval(gen_from_vecteur(std::move(assignments), VECT_LIST), eval_context_eval_level(ctx), ctx);
}

gen cmd_point2d(const gen& args, const eval_context* ctx) { return random_points_for_names(args, false, ctx); }

gen cmd_point3d(const gen& args, const eval_context* ctx) { return random_points_for_names(args, true, ctx); }

gen cmd_polar_point(const gen& args, const eval_context* ctx) {
  // Exactly two arguments are accepted, so display options raise an error here. For r = 2 and
  // theta = pi/2 the affix is 2i.
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_value(nullptr);
  const gen& r = args.vect()[0];
  const gen& theta = args.vect()[1];
  // Normalised so that r exp(i theta) shows as x + i y (2 exp(i pi/3) as
  // 1 + sqrt(3) i rather than the product).
  return cmd_point(cmd_non_recursive_normal(gen_mul(r, cmd_exp(gen_mul(imaginary_unit, theta), ctx)), ctx), ctx);
}

gen object_point(const gen& object, int index, const eval_context*) {
  const gen G = pnt_geometry(object);
  const bool circle = gen_is_symbolic_of(G, fn_circle);
  if (circle || gen_is_symbolic_of(G, fn_hypersphere)) {
    const gen& a = G.symb().argument;
    if (a.type != _VECT || a.vect().size() != 2) return symbol_undef;
    if (!circle) return a.vect()[0];
    // Index 0 gives the midpoint of the two stored elements, so 0 and 2 give 1; any other index
    // gives the first element.
    if (index == 0) return gen_div(gen_add(a.vect()[0], a.vect()[1]), gen(2));
    return a.vect()[0];
  }
  if (gen_is_symbolic_of(G, fn_curve)) raise_bad_argument_value(nullptr);
  if (gen_is_symbolic_of(G, fn_hyperplan)) {
    vecteur normal, point;
    hyperplan_parts(G, normal, point);
    return gen_from_vecteur(point, VECT_POINT);
  }
  if (G.type != _VECT || G.subtype == VECT_POINT) return G;
  const vecteur& v = G.vect();
  // A short coordinate list is itself a point, so it is returned whole and the index is ignored.
  // This must precede the indexing below, which would return a single coordinate.
  if (G.subtype == VECT_LIST && (v.size() == 2 || v.size() == 3)) return G;
  if (v.empty()) return symbol_undef;
  // The index is clamped: with three vertices, -1 gives the first and 5 the last. The empty test
  // above keeps size() - 1 from wrapping around.
  const std::size_t k = index < 0 ? 0 : static_cast<std::size_t>(index);
  return v[k < v.size() ? k : v.size() - 1];
}

// Applies the mask bitwise to each small integer, descending into nested lists and leaving other
// values alone. With mask 2, [6, [3, x]] becomes [2, [2, x]]. Every list in the result has the
// plain list subtype, whatever it had before.
gen gen_int_mask(const gen& g, int mask) {
  if (g.type == _SMALLINT_) return gen(g.val & mask);
  if (g.type != _VECT) return g;
  vecteur masked;
  masked.reserve(g.vect().size());
  for (const gen& e : g.vect()) masked.push_back(gen_int_mask(e, mask));
  return gen_from_vecteur(std::move(masked), VECT_LIST);
}

// The two random commands are registered quoted, so names arrive unevaluated; a name that already
// holds a value would otherwise be replaced by it and fail the name check. The function objects
// are static because their addresses are handed to the registration.
ZARN_STARTUP_CODE void register_point_commands() {
  static const unary_function_eval point3d_object(cmd_point3d, "point3d");
  function_ref_register(&point3d_object, 1, 1);
  static const unary_function_eval point2d_object(cmd_point2d, "point2d");
  function_ref_register(&point2d_object, 1, 1);
  static const unary_function_eval polar_point_object(cmd_polar_point, "polar_point");
  function_ref_register(&polar_point_object, 0, 1);
}

}  // namespace zarn
