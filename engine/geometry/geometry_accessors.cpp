/*
 * Reads coordinates, affixes, centres, radii and slopes out of geometric values, and turns lines
 * and circles into parametric curves. A graphic object is first unwrapped to its geometry, whose
 * shape then decides the reading: a complex number for the plane, a list of coordinates, or a pair
 * marked VECT_VECTOR that stands for second point minus first. The coordinate and affix commands
 * apply themselves again to the elements of other lists. The subtype of a list therefore changes
 * results and must be kept when values are passed along. The radius command and circle2curve share
 * one reader for circles.
 */
#include "geometry/geometry_accessors.h"
#include "platform/startup_code.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/mul.h"
#include "arith/parts.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/parts_commands.h"
#include "elementary/trig_commands.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// x + i y.
gen complex_of(const gen& x, const gen& y) { return gen_add(x, gen_mul(imaginary_unit, y)); }

// A two-element list [x, y] of coordinates: not a vector [A, B] (read as
// its direction) and not a pair led by a graphic object (a list of
// objects, read element by element).
bool is_coordinate_pair(const gen& x) {
  // is_pair must be tested first: front() needs a list that is not empty.
  return is_pair(x) && x.subtype != VECT_VECTOR && !gen_is_graphic_object(x.vect().front());
}

bool is_vector_pair(const gen& g) { return is_pair(g) && g.subtype == VECT_VECTOR; }

// B - A of a vector [A, B].
gen vector_pair_direction(const gen& g) { return gen_sub(g.vect()[1], g.vect()[0]); }

// The geometry of x; a graphic object that holds none (a hand-made pnt
// node without its list, a curve) has no coordinates.
gen readable_geometry(const gen& x, const eval_context* ctx) {
  const gen g = pnt_geometry(x);
  if (gen_is_graphic_object(g)) raise_bad_argument_value(ctx);
  return g;
}

// Coordinate k (0 for x, 1 for y) of the geometry g.
gen coordinate_of_geometry(const gen& g, std::size_t k, const eval_context* ctx) {
  // An affix carries its coordinates as real and imaginary parts. Lists too short to index take
  // this path as well, which keeps the access at the end in range.
  if (g.type != _VECT || g.vect().size() <= 1) return k == 0 ? cmd_re(g, ctx) : cmd_im(g, ctx);
  // The vector from 1 + i to 4 + 3i is read through its direction 3 + 2i, giving 3 for x and 2 for
  // y.
  if (is_vector_pair(g)) return coordinate_of_geometry(vector_pair_direction(g), k, ctx);
  return g.vect()[k];  // k < 2 <= size
}

// self is the calling command, reapplied to the elements of a list; it must stand for the same
// coordinate k, or nested elements would answer with the other one.
gen coordinate_k(const gen& x, std::size_t k, const eval_context* ctx,
                 gen (*self)(const gen&, const eval_context*)) {
  if (is_coordinate_pair(x)) return x.vect()[k];
  // A bare list [1, 2, 3] arrives here and is read as three separate objects, not as a point of
  // space.
  if (x.type == _VECT && !is_vector_pair(x)) return apply_elementwise_ctx(x, self, ctx);
  return coordinate_of_geometry(readable_geometry(x, ctx), k, ctx);
}

// The coordinate list of a direction d: a list as it is, a plane
// direction [re(d), im(d)].
gen direction_coordinates(const gen& d, const eval_context* ctx) {
  if (d.type == _VECT) return d;
  return gen_from_vecteur(vecteur_of2(cmd_re(d, ctx), cmd_im(d, ctx)));
}

gen accessor_normal_form(const gen& e, const eval_context* ctx) { return cmd_non_recursive_normal(e, ctx); }

}  // namespace

gen cmd_abscissa(const gen& x, const eval_context* ctx) { return coordinate_k(x, 0, ctx, cmd_abscissa); }

gen cmd_ordinate(const gen& x, const eval_context* ctx) { return coordinate_k(x, 1, ctx, cmd_ordinate); }

// There is no shortcut for bare coordinates as in abscissa: every list is mapped over, so the
// third coordinate is read from the geometry of an element that is not itself a list.
gen cmd_cote(const gen& x, const eval_context* ctx) {
  if (x.type == _VECT) return apply_elementwise_ctx(x, cmd_cote, ctx);
  const gen g = pnt_geometry(x);
  // A plane point has no third coordinate, and asking for it is an error, not 0.
  if (g.type != _VECT || g.vect().size() < 3) raise_bad_argument_value_msg("3-d instruction");
  return g.vect()[2];
}

gen cmd_affix(const gen& x, const eval_context* ctx) {
  if (is_coordinate_pair(x)) return complex_of(x.vect()[0], x.vect()[1]);
  if (x.type == _VECT && !is_vector_pair(x)) return apply_elementwise_ctx(x, cmd_affix, ctx);
  const gen g = readable_geometry(x, ctx);
  // The vector from 1 to 3 + i has the affix 2 + i. In space the difference of the two points
  // stays a list, as does the geometry returned below.
  if (is_vector_pair(g)) return vector_pair_direction(g);
  return g;
}

gen cmd_coordinates(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT) {
    const gen g = readable_geometry(x, ctx);
    if (is_vector_pair(g)) return direction_coordinates(vector_pair_direction(g), ctx);
    // The point mark is replaced so that the result is an ordinary list; a list with another
    // subtype is returned as it is.
    if (g.type == _VECT) return g.subtype == VECT_POINT ? gen_with_subtype(g, VECT_LIST) : g;
    return direction_coordinates(g, ctx);
  }
  if (x.subtype == VECT_POINT) return gen_with_subtype(x, VECT_LIST);
  if (is_vector_pair(x)) {
    const vecteur& v = x.vect();
    // Each end is unwrapped on its own, since a vector written as a list may hold point objects.
    // Ends 1 and 4 + 2i give [3, 2].
    return direction_coordinates(gen_sub(readable_geometry(v[1], ctx), readable_geometry(v[0], ctx)), ctx);
  }
  // An unmarked pair also lands here, unlike in abscissa: [1, 2] is read as two affixes and gives
  // [[1, 0], [2, 0]].
  return apply_elementwise_ctx(x, cmd_coordinates, ctx);
}

gen cmd_rectangular_coordinates(const gen& x, const eval_context* ctx) {
  // A graphic object already has rectangular coordinates; any other argument must be a pair [r,
  // theta]. In radians, [2, pi/2] gives [0, 2].
  if (gen_is_graphic_object(x)) return cmd_coordinates(x, ctx);
  if (!is_pair(x)) raise_bad_argument_value(ctx);
  const gen& r = x.vect()[0];
  const gen& theta = x.vect()[1];
  return gen_from_vecteur(vecteur_of2(gen_mul(r, cmd_cos(theta, ctx)), gen_mul(r, cmd_sin(theta, ctx))));
}

gen cmd_polar_coordinates(const gen& x, const eval_context* ctx) {
  const gen p = gen_is_graphic_object(x) ? cmd_coordinates(x, ctx) : x;
  if (!is_pair(p)) raise_bad_argument_value(ctx);
  gen a = p.vect()[0];
  gen b = p.vect()[1];
  // Two lists are taken as two points, replaced by their difference: [[4, 5], [1, 1]] becomes [3,
  // 4], of modulus 5. The order is first minus second, the reverse of vector_pair_direction, which
  // matters for the argument but not for the modulus.
  if (a.type == _VECT && b.type == _VECT) {
    const gen d = gen_sub(a, b);
    if (!is_pair(d)) raise_bad_argument_value(ctx);
    a = d.vect()[0];
    b = d.vect()[1];
  }
  const gen z = complex_of(a, b);
  return gen_from_vecteur(vecteur_of2(gen_abs(z, ctx), cmd_arg(z, ctx)));
}

// On false, centre and radius are left untouched. A sphere with too short a list raises an error,
// whereas a circle without a usable diameter just gives false. absolute has no effect on a sphere,
// whose radius is returned as stored.
bool circle_center_radius(const gen& g, gen& centre, gen& radius, bool absolute, const eval_context* ctx) {
  const gen a = pnt_geometry(g);
  if (gen_is_symbolic_of(a, fn_hypersphere)) {
    // The sphere command keeps [centre, radius, ...]: what follows the
    // radius does not change it.
    const gen& L = a.symb().argument;
    if (L.type != _VECT || L.vect().size() < 2) raise_bad_argument_value(ctx);
    centre = L.vect()[0];
    radius = L.vect()[1];
    return true;
  }
  if (!gen_is_symbolic_of(a, fn_circle)) return false;
  const gen& C = a.symb().argument;
  if (C.type != _VECT || C.vect().empty()) return false;
  // The first entry of the circle's argument is its diameter. Ends 1 and 5 give the centre 3 and
  // the radius 2.
  const gen D = pnt_geometry(C.vect().front());
  if (D.type != _VECT || D.vect().empty()) return false;
  const gen A = pnt_geometry(D.vect().front());
  const gen B = pnt_geometry(D.vect().back());
  centre = accessor_normal_form(gen_div(gen_add(A, B), gen(2)), ctx);
  // From the centre to B: the angle 0 of the circle is the diameter's
  // second point.
  const gen r = accessor_normal_form(gen_div(gen_sub(B, A), gen(2)), ctx);
  // Unless absolute is set, the radius is the complex number from the centre to B: for the
  // diameter from 0 to 2i it is i, while its absolute value is 1. circle2curve needs the complex
  // form to know where the angle starts.
  radius = absolute ? gen_abs(r, ctx) : r;
  return true;
}

gen cmd_radius(const gen& x, const eval_context* ctx) {
  gen centre, radius;
  if (circle_center_radius(pnt_geometry(x), centre, radius, true, ctx)) return radius;
  // Whatever is neither a circle nor a sphere has radius 0, without an error.
  return gen(0);
}

gen cmd_slope(const gen& x, const eval_context* ctx) {
  const gen g = pnt_geometry(x);
  // A point given by two coordinates is not a two-point object.
  if (!is_pair(g) || g.subtype == VECT_POINT) raise_bad_argument_value(ctx);
  // The order of the points does not matter, since both parts of d change sign together: 1 and 3 +
  // 4i give d = -2 - 4i and the slope 2.
  const gen d = gen_sub(g.vect()[0], g.vect()[1]);
  // Points given as lists differ by a list, which has no real and imaginary parts to divide.
  if (d.type == _VECT) raise_bad_argument_type_msg("2-d instruction");
  return accessor_normal_form(gen_div(cmd_im(d, ctx), cmd_re(d, ctx)), ctx);
}

// An empty string, an empty list and any value that is neither string nor list come back
// unchanged, so nothing here fails. "abc" gives "a".
gen cmd_head(const gen& x) {
  if (x.type == _STRING) return x.str().empty() ? x : gen_from_string(x.str().substr(0, 1));
  if (x.type == _VECT && !x.vect().empty()) return x.vect().front();
  return x;
}

// An affix passes through and [1, 2] becomes 1 + 2i. A list of another length, such as a point of
// space, is an error, raised with a null context because none is passed in.
gen point_to_complex(const gen& g) {
  if (g.type != _VECT) return g;
  if (g.vect().size() != 2) raise_bad_argument_value(nullptr);
  return complex_of(g.vect()[0], g.vect()[1]);
}

bool geometry_is_two_point(const gen& g) { return is_pair(pnt_geometry(g)); }

bool gen_is_vecteur3(const gen& g) { return is_list_of(g, 3); }

gen line2curve(const gen& g) {
  if (!is_pair(g)) raise_bad_argument_value_msg("line2curve");
  // A name no input can write, fresh at each call: the parameter never
  // meets a user's variable nor another curve's.
  const gen t = gen_from_identifier(identifier_from_string(" t"));
  // Only a pair marked VECT_LINE gets the unbounded interval; any other pair is traced from A to B
  // over [0, 1].
  const bool whole_line = g.subtype == VECT_LINE;
  const gen low = whole_line ? const_minus_infinity : gen(0);
  const gen high = whole_line ? const_plus_infinity : gen(1);
  const gen& A = g.vect()[0];
  const gen& B = g.vect()[1];
  // The weights t and 1 - t give A at t = 0 and B at t = 1: A = 1 and B = 3 yield 1 + 2t.
  const gen point = cmd_ratnormal(gen_add(gen_mul(t, B), gen_mul(gen_sub(gen(1), t), A)));
  return curve_make(gen_from_vecteur(vecteur{point, t, low, high}, VECT_PNT), g);
}

gen circle2curve(const gen& g, const eval_context* ctx) {
  gen c(0), r(0);
  // absolute is false here, so r keeps its direction; an absolute value would start every circle
  // at its rightmost point.
  if (!circle_center_radius(g, c, r, false, ctx)) raise_bad_argument_value_msg("circle2curve");
  const gen& t = letter_gen('t');
  // At t = 0 this is c + r, the diameter's second point, and at t = pi it is c - r, the first.
  const gen point = gen_add(c, gen_mul(r, symb_exp(gen_mul(imaginary_unit, t))));
  // The record has the layout used by line2curve: expression, parameter, lower end, upper end.
  // Here the interval is one full turn.
  return curve_make(gen_from_vecteur(vecteur{point, t, gen(0), const_two_pi}, VECT_PNT), g);
}

ZARN_STARTUP_CODE void register_geometry_accessor_commands() {
  // The command objects are static because their addresses are passed on and must stay valid after
  // this function returns.
  static const unary_function_eval slope_object(cmd_slope, "slope");
  function_ref_register(&slope_object, 0, 1);
  static const unary_function_eval affix_object(cmd_affix, "affix");
  function_ref_register(&affix_object, 0, 1);
  static const unary_function_eval abscissa_object(cmd_abscissa, "abscissa");
  function_ref_register(&abscissa_object, 0, 1);
  static const unary_function_eval ordinate_object(cmd_ordinate, "ordinate");
  function_ref_register(&ordinate_object, 0, 1);
  static const unary_function_eval cote_object(cmd_cote, "cote");
  function_ref_register(&cote_object, 0, 1);
  static const unary_function_eval coordinates_object(cmd_coordinates, "coordinates");
  function_ref_register(&coordinates_object, 0, 1);
  static const unary_function_eval polar_coordinates_object(cmd_polar_coordinates, "polar_coordinates");
  function_ref_register(&polar_coordinates_object, 0, 1);
  static const unary_function_eval rectangular_coordinates_object(cmd_rectangular_coordinates,
                                                                   "rectangular_coordinates");
  function_ref_register(&rectangular_coordinates_object, 0, 1);
  static const unary_function_eval radius_object(cmd_radius, "radius");
  function_ref_register(&radius_object, 0, 1);
  // cmd_head takes no evaluation context, hence the different wrapper type from the other
  // commands.
  static const unary_function_unary head_object(cmd_head, "head");
  function_ref_register(&head_object, 0, 1);
}

}  // namespace zarn
