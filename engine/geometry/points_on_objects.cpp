/*
 * Turns an object and a parameter into a point, finds the parameter back from a point on a curve,
 * and builds lines, polylines, mirror images and pixel nodes. Arguments are first reduced to bare
 * geometry with pnt_geometry, worked on as complex affixes or coordinate lists, and mostly wrapped
 * again as graphic objects with a display word. element_of_object rests on parameter2point and
 * reads its 0 as "no point here", while line_from_parametric ends in pnt_from_points. The state
 * shared between calls is fn_pixon, which registration fills in and cmd_pixon uses.
 */
#include "geometry/points_on_objects.h"
#include "platform/startup_code.h"

#include <algorithm>
#include <cmath>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "arith/parts.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "elementary/exp_command.h"
#include "elementary/parts_commands.h"
#include "normal/normal.h"
#include "geometry/geometric_tests.h"
#include "geometry/geometry_accessors.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "prog/commands.h"
#include "session/context.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Set by register_points_on_objects_commands, which has to run before cmd_pixon builds its first
// node.
function_ref fn_pixon;

[[noreturn]] void raise_malformed_parameter() { raise_bad_argument_value_msg("plot.cc/parameter2point"); }

// A curve's parametrisation that does not have the shape [e, v, t0, t1].
[[noreturn]] void raise_bad_curve() { raise_bad_argument_type_msg("on"); }

gen affix_of(const gen& x, const gen& y) { return gen_add(x, gen_mul(imaginary_unit, y)); }

gen default_word(const eval_context* ctx) { return gen(eval_context_default_graphic_attributes(ctx)); }

// The parametrisation [e, v, t0, t1, ...] of a curve node, or null when
// the node does not hold one.
const vecteur* curve_parametrisation(const gen& curve) {
  // The pointer returned below leads into the node's own list, so it may be used only while the
  // curve value lives. Two entries are enough here, because parameter2point reads just the
  // expression and its variable.
  if (!gen_is_symbolic_of(curve, fn_curve)) return nullptr;
  const gen& arg = curve.symb().argument;
  if (arg.type != _VECT || arg.vect().empty()) return nullptr;
  const gen& P = arg.vect().front();
  if (P.type != _VECT || P.vect().size() < 2) return nullptr;
  return &P.vect();
}

// The point of the polygonal geometry G (two points or more) at t.
gen point_on_polygon(const gen& G, const gen& t, const eval_context* ctx) {
  const vecteur& v = G.vect();
  if (t.type == _VECT) {
    // [k, s]: the point at s along the side from Pk to Pk+1.
    if (t.vect().size() < 2 || t.vect()[0].type != _SMALLINT_ || t.vect()[0].val < 0) raise_malformed_parameter();
    // The cap keeps v[k + 1] inside the list. With four stored points the last side starts at
    // index 2, so [7, s] is read as [2, s].
    const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(t.vect()[0].val), v.size() - 2);
    return gen_add(v[k], gen_mul(t.vect()[1], gen_sub(v[k + 1], v[k])));
  }
  gen s = t;
  // A group is clamped at both ends, a half-line at its origin, and other subtypes not at all.
  // With points 0 and 2, t = 3/2 gives 2 on a segment but 3 on a half-line. A plain t moves along
  // the first side even when the group has more points.
  const bool segment = G.subtype == VECT_GROUP;
  if ((segment || G.subtype == VECT_HALFLINE) && gen_is_positive(gen_neg(s), ctx)) s = gen(0);
  if (segment && gen_is_greater_equal(s, gen(1), ctx)) s = gen(1);
  return gen_add(v[0], gen_mul(s, gen_sub(v[1], v[0])));
}

// One equation of a point on a curve: part(e) - part(M) with the curve's
// parameter v taken as real.
gen part_difference(gen (*part)(const gen&, const eval_context*), const gen& e, const gen& M, const gen& v,
                    const eval_context* ctx) {
  gen d = gen_sub(part(e, ctx), part(M, ctx));
  subst_as_real(d, v, ctx);
  // Normalising lets the caller recognise with gen_is_zero an equation that holds for every
  // parameter.
  return cmd_non_recursive_normal(d, ctx);
}

}  // namespace

gen parameter2point(const vecteur& args, const eval_context* ctx) {
  // The parameter is read from the back and the object from the front, so entries between them are
  // ignored.
  if (args.size() < 2) raise_malformed_parameter();
  const gen& object = args[0];
  const gen& t = args.back();
  const gen G = pnt_geometry(object);
  gen word = default_word(ctx);
  if (gen_is_symbolic_of(object, fn_pnt)) {
    const gen& parts = object.symb().argument;
    if (parts.type == _VECT && parts.vect().size() > 1) word = parts.vect()[1];
  }
  // A space point is also a list, but its entries are coordinates rather than vertices, so it must
  // not reach point_on_polygon.
  if (G.type == _VECT && G.subtype != VECT_POINT && G.vect().size() >= 2)
    return pnt_make(point_on_polygon(G, t, ctx), word, ctx);
  if (gen_is_symbolic_of(G, fn_circle)) {
    gen centre, radius;
    if (!circle_center_radius(G, centre, radius, false, ctx)) return gen(0);
    // The radius vector points at the angle 0, the diameter's second point.
    const gen r = cmd_non_recursive_normal(radius, ctx);
    // With centre 1 and radius vector 2, t = pi/2 gives 1 + 2i.
    return pnt_make(gen_add(centre, gen_mul(r, cmd_exp(gen_mul(imaginary_unit, t), ctx))), word, ctx);
  }
  if (const vecteur* P = curve_parametrisation(G)) return subst((*P)[0], (*P)[1], t, false, ctx);
  return gen(0);
}

// Normalises the accepted argument layouts to s = [object, parameter], asks parameter2point for
// the point, then rebuilds the point object so that its attributes also hold s.
gen element_of_object(const gen& args, const vecteur& attrs, const eval_context* ctx) {
  if (gen_is_symbolic_of(args, fn_interval)) return gen_symbolic(fn_parameter, args);
  if (args.type == _VECT && args.vect().size() >= 2 && gen_is_symbolic_of(args.vect()[0], fn_interval)) {
    const gen& range = args.vect()[0].symb().argument;
    if (!is_pair(range)) raise_bad_argument_value(ctx);
    // The interval is opened into its two bounds and the other arguments follow: (0..5, 1) becomes
    // parameter(0, 5, 1).
    vecteur slider{range.vect()[0], range.vect()[1]};
    slider.insert(slider.end(), args.vect().begin() + 1, args.vect().end());
    return gen_symbolic(fn_parameter, gen_from_vecteur(std::move(slider), VECT_SEQUENCE));
  }
  vecteur s;
  if (args.type == _VECT) {
    if (args.vect().empty()) raise_bad_argument_value(ctx);
    s = args.vect();
    // One level of list around the object is removed. The explicit copy matters because the
    // element lives inside the list that it replaces.
    if (s[0].type == _VECT && !s[0].vect().empty()) s[0] = gen(s[0].vect().front());
    // When the first entry is still not a graphic object, s is rebuilt from that entry alone and
    // the later arguments are dropped. [[[object, t]]] thus ends as [object, t].
    if (!gen_is_graphic_object(s[0])) {
      const gen first = s[0];
      s = first.type == _VECT && !first.vect().empty() ? first.vect() : vecteur{first};
    }
  } else {
    s = vecteur{args};
  }
  // The same default means the midpoint on a segment but the angle of 1/2 radian on a circle.
  if (s.size() == 1) s.push_back(const_half);
  const gen P = parameter2point(s, ctx);
  // Only a curve gives a bare point; 0 from anything else means that the
  // object has no point at that parameter.
  if (!gen_is_symbolic_of(P, fn_pnt) && !curve_parametrisation(pnt_geometry(s[0]))) raise_bad_argument_value(ctx);
  const gen G = pnt_geometry(P);
  const gen word = attrs.empty() ? default_word(ctx) : attrs[0];
  // s is moved away here, so the check above that reads s[0] has to come first.
  vecteur parts{G, gen_from_vecteur(vecteur_of2(word, gen_from_vecteur(std::move(s), VECT_LIST)))};
  if (attrs.size() > 1) parts.push_back(attrs[1]);
  return gen_symbolic(fn_pnt, gen_from_vecteur(std::move(parts), VECT_PNT));
}

// Solves the equation of one coordinate, then keeps a solution that also satisfies the other
// coordinate and lies in the range. Solutions are tried in the solver's order, so the result need
// not be the smallest parameter.
bool curve_parameter_of_point(const gen& curve, const gen& point, gen& t, const eval_context* ctx) {
  gen C = pnt_geometry(curve);
  if (gen_is_symbolic_of(C, fn_curve)) {
    const gen& arg = C.symb().argument;
    if (arg.type != _VECT || arg.vect().empty()) raise_bad_curve();
    C = arg.vect().front();
  }
  if (!is_list_of(C, 4)) raise_bad_curve();
  const gen& e = C.vect()[0];
  const gen& v = C.vect()[1];
  const gen& t0 = C.vect()[2];
  const gen& t1 = C.vect()[3];
  const gen M = pnt_geometry(point);
  // A plane curve and a plane point only.
  if (v.type != _IDNT || e.type == _VECT || M.type == _VECT || gen_is_graphic_object(M)) raise_bad_curve();
  // For e = cos(t) + i sin(t) and M = i, the two differences are cos(t) and sin(t) - 1.
  const gen re_difference = part_difference(cmd_re, e, M, v, ctx);
  const gen im_difference = part_difference(cmd_im, e, M, v, ctx);
  if (gen_is_zero(re_difference) && gen_is_zero(im_difference)) {
    // A curve that stays at the point M: any parameter, the first one.
    t = t0;
    return true;
  }
  // The parameter solves one coordinate's equation; when that one holds
  // for every parameter (a vertical or horizontal curve) the other.
  const bool by_re = !gen_is_zero(re_difference);
  // For e = 2 + i t and M = 2 + 3i the real difference is identically zero, so t - 3 is solved
  // instead.
  const gen equation = by_re ? re_difference : im_difference;
  const auto other_part = by_re ? cmd_im : cmd_re;
  const vecteur solutions = solve_equations(equation, v, 0, ctx);
  for (const gen& s : solutions) {
    const gen at_s = subst(e, v, s, false, ctx);
    // A solution matches one coordinate only. On the unit circle with M = -i, cos(t) = 0 also
    // admits pi/2, which this test rejects because its sine is 1.
    if (!gen_is_zero(cmd_non_recursive_normal(gen_sub(other_part(at_s, ctx), other_part(M, ctx)), ctx))) continue;
    if (gen_is_greater_equal_checked(s, t0, ctx) && gen_is_greater_equal_checked(t1, s, ctx)) {
      t = s;
      return true;
    }
  }
  // The solver gives the principal solutions of a trigonometric equation
  // (-pi/2 for the bottom of a circle run from 0 to 2 pi): a solution moved
  // by whole turns into the range is taken when the curve passes through M
  // there, both coordinates checked.
  const gen low = gen_evalf_double(t0, 1, ctx), high = gen_evalf_double(t1, 1, ctx);
  // Counting turns needs finite numeric bounds; with an infinite or symbolic bound the search ends
  // here.
  if (low.type != _DOUBLE_ || high.type != _DOUBLE_ || !std::isfinite(low.dbl) || !std::isfinite(high.dbl))
    return false;
  constexpr double turn = 2 * M_PI;
  constexpr int max_turns = 8;
  for (const gen& s : solutions) {
    const gen approximate = gen_evalf_double(s, 1, ctx);
    if (approximate.type != _DOUBLE_ || !std::isfinite(approximate.dbl)) continue;
    // The smallest number of turns that reaches the range. From -pi/2 with range 0 to 2 pi it is
    // ceil(0.25) = 1, giving 3 pi/2. The small tolerance keeps a shift that lands exactly on a
    // bound from being lost to rounding.
    const double first = std::ceil((low.dbl - approximate.dbl) / turn - 1e-9);
    // At most eight turns either way are tried, so a parameter farther from the solver's solution
    // is not found.
    for (int k = static_cast<int>(std::max(-1.0 * max_turns, first)); k <= max_turns; ++k) {
      // The unshifted solution was already tested in the first loop.
      if (k == 0) continue;
      if (approximate.dbl + k * turn > high.dbl + 1e-9) break;
      const gen shifted = cmd_non_recursive_normal(gen_add(s, gen_mul(gen(k), const_two_pi)), ctx);
      const gen at_shifted = subst(e, v, shifted, false, ctx);
      // The curve need not have period 2 pi, as with t exp(i t), so the moved parameter is
      // substituted again.
      if (!gen_is_zero(cmd_non_recursive_normal(gen_sub(at_shifted, M), ctx))) continue;
      // The floating-point bounds above were widened by the tolerance; this comparison on the
      // unrounded values decides.
      if (gen_is_greater_equal_checked(shifted, t0, ctx) && gen_is_greater_equal_checked(t1, shifted, ctx)) {
        t = shifted;
        return true;
      }
    }
  }
  return false;
}

gen pnt_from_points(const gen& args, int subtype, const vecteur& attrs, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  vecteur points = args.vect();
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Noted before the geometry is taken out, since afterwards a graphic segment and typed
    // coordinates [x, y] are both two-entry lists. The first gives a midpoint, the second an
    // affix.
    const bool object = gen_is_graphic_object(points[i]);
    gen e = pnt_geometry(points[i]);
    gen centre, radius;
    if (circle_center_radius(e, centre, radius, false, ctx)) {
      e = centre;
    } else if (e.type == _VECT && e.vect().size() != 2) {
      e = gen_with_subtype(e, VECT_POINT);
    } else if (e.type == _VECT && object) {
      e = gen_div(gen_add(e.vect()[0], e.vect()[1]), gen(2));
    } else if (e.type == _VECT) {
      e = affix_of(e.vect()[0], e.vect()[1]);
      // points[0] has already been converted by the first pass, so the loop must run in order. [1,
      // 2], [3, 4] gives 1 + 2i and 4 + 6i.
      if (i > 0) e = gen_add(e, points[0]);
    } else if (gen_is_graphic_object(e)) {
      // A curve, or a graphic value typed without its geometry.
      raise_bad_argument_value(ctx);
    }
    points[i] = e;
  }
  return pnt_make_with_attributes(gen_from_vecteur(std::move(points), static_cast<short>(subtype)), attrs, ctx);
}

gen line_from_parametric(const vecteur& args, const vecteur& attrs, const eval_context* ctx) {
  if (args.size() < 2 || args[0].type != _VECT || args[1].type != _IDNT) raise_bad_argument_value(ctx);
  const vecteur& V = args[0].vect();
  if (V.size() != 2 && V.size() != 3) raise_bad_argument_value(ctx);
  const gen& t = args[1];
  // V is linear in t exactly when each second derivative vanishes. The first derivative is then
  // constant and serves as the direction: [1 + 2t, 3 - t] has origin 1 + 3i, direction 2 - i and
  // second point 3 + 2i.
  const gen v = derive_wrt(args[0], t, ctx);
  if (v.type != _VECT || v.vect().size() != V.size()) raise_bad_argument_value(ctx);
  for (const gen& c : v.vect())
    if (!gen_is_zero(cmd_non_recursive_normal(derive_wrt(c, t, ctx), ctx))) raise_bad_argument_value_msg("Not a line!");
  const vecteur P0 = subst_in_vecteur(V, t, gen(0), false, ctx);
  gen origin = gen_from_vecteur(P0);
  gen direction = v;
  // Plane data must become affixes before pnt_from_points, which would read a second pair [x, y]
  // as relative to the first and so add the origin twice.
  if (V.size() == 2) {
    origin = affix_of(P0[0], P0[1]);
    direction = affix_of(v.vect()[0], v.vect()[1]);
  }
  origin = cmd_non_recursive_normal(origin, ctx);
  const gen through = cmd_non_recursive_normal(gen_add(origin, direction), ctx);
  return pnt_from_points(gen_from_vecteur(vecteur_of2(origin, through)), VECT_LINE, attrs, ctx);
}

// Pairs are absolute here, unlike those of pnt_from_points after the first. Of attrs, the display
// word alone is used.
gen polyline_from_pairs(const vecteur& pairs, const vecteur& attrs, const eval_context* ctx) {
  vecteur points;
  points.reserve(pairs.size());
  for (const gen& p : pairs) {
    if (!is_pair(p)) raise_bad_argument_value(ctx);
    points.push_back(affix_of(p.vect()[0], p.vect()[1]));
  }
  return pnt_make(gen_from_vecteur(std::move(points), VECT_GROUP), attrs.empty() ? default_word(ctx) : attrs[0], ctx);
}

gen reflect_point_in_plane(const gen& plane_data, const gen& M, const eval_context* ctx) {
  if (!is_list_of(plane_data, 3)) raise_bad_argument_value(ctx);
  const gen& n = plane_data.vect()[0];
  const gen& P0 = plane_data.vect()[1];
  // d is used as given and not recomputed, so the caller must supply n.n for this same n.
  const gen& d = plane_data.vect()[2];
  const gen point = pnt_geometry(M);
  if (n.type != _VECT || P0.type != _VECT || point.type != _VECT) raise_bad_argument_value(ctx);
  const std::size_t dimension = n.vect().size();
  if (dimension == 0 || P0.vect().size() != dimension || point.vect().size() != dimension || gen_is_zero(d))
    raise_bad_argument_value(ctx);
  // For n = [0, 0, 2], P0 = [0, 0, 1], d = 4 and M = [3, 4, 5], the dot product is 8 and the scale
  // 4, so the image is [3, 4, -3].
  const gen scale = gen_div(gen_mul(gen(2), gen_geometric_dot(n, gen_sub(point, P0), ctx)), d);
  vecteur image = gen_sub(point, gen_mul(scale, n)).vect();
  for (gen& c : image) c = cmd_non_recursive_normal(c, ctx);
  return gen_from_vecteur(std::move(image), VECT_POINT);
}

gen point_third_coord_modulus(const gen& p, const eval_context* ctx) {
  // The test is on the value's type, so a symbolic z is left alone. [1, 2, 3 + 4i] becomes [1, 2,
  // 5].
  if (p.type != _VECT || p.subtype != VECT_POINT || p.vect().size() != 3 || p.vect()[2].type != _COMPLEX) return p;
  vecteur v = p.vect();
  v[2] = gen_abs(v[2], ctx);
  return gen_from_vecteur(std::move(v), VECT_POINT);
}

gen cmd_pixon(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(ctx);
  vecteur v = args.vect();
  if (v.size() == 2) v.push_back(default_word(ctx));
  return pnt_make(gen_symbolic(fn_pixon, gen_from_vecteur(std::move(v), VECT_SEQUENCE)), gen(0), ctx);
}

gen cmd_pixoff(const gen& args, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_value(ctx);
  // The colour already fills the third place, so cmd_pixon does not append the default word.
  return cmd_pixon(gen_from_vecteur(vecteur{args.vect()[0], args.vect()[1], gen(7)}), ctx);
}

ZARN_STARTUP_CODE void register_points_on_objects_commands() {
  // The registry receives the address of this object, hence static storage. The reference for
  // pixoff is not kept, because cmd_pixoff builds pixon nodes.
  static const unary_function_eval pixon_object(cmd_pixon, "pixon");
  fn_pixon = function_ref_register(&pixon_object, 0, 1);
  static const unary_function_eval pixoff_object(cmd_pixoff, "pixoff");
  function_ref_register(&pixoff_object, 0, 1);
}

}  // namespace zarn
