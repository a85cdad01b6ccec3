/*
 * Works on carriers: an object is taken as A + t (B - A), and its kind only limits the range of t.
 * Two plane lines are crossed, and a line is cut with a circle or sphere, on the whole carrier
 * first; the points outside the range are then dropped by filter_points_by_line_kind. Plane
 * objects on one shared carrier are instead reduced to two ranges of t, whose overlap is turned
 * back into a line, half-line, segment or point. The line_inter command leaves the search to
 * cmd_inter and only puts its own display attributes on the first result.
 */
#include "geometry/intersections.h"
#include "platform/startup_code.h"

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/parts.h"
#include "calculus/simplify.h"
#include "elementary/sqrt_log_commands.h"
#include "geo3d/space_geometry.h"
#include "geometry/geometric_tests.h"
#include "geometry/geometry_accessors.h"
#include "geometry/parametric_equations.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "prog/function_table.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

gen point_ratnormal(const gen& P) {
  if (P.type != _VECT) return cmd_ratnormal(P);
  vecteur coordinates;
  for (const gen& x : P.vect()) coordinates.push_back(cmd_ratnormal(x));
  // The subtype of P is carried over, so the result stays the same kind of list as the input.
  return gen_from_vecteur(coordinates, P.subtype);
}

namespace {

// Simplifies first, since an exact difference can be zero without being written as 0. False means
// only that no zero was found, so an undecided expression counts as nonzero.
bool meet_vanishes(const gen& g, const eval_context* ctx) { return gen_is_zero(simplify_core(g, ctx)); }

// The parameter t of P along A + t (B - A).
gen meet_parameter(const gen& A, const gen& B, const gen& P, const eval_context* ctx) {
  // The dot product with B - A gives the parameter of the projection of P, so P is expected on the
  // carrier already; A and B must differ, or the division is by zero. With A = 0, B = 2 and P = 3,
  // t = 6/4 = 3/2.
  const gen u = gen_sub(B, A);
  return gen_div(gen_geometric_dot(gen_sub(P, A), u, ctx), gen_geometric_dot(u, u, ctx));
}

// An extent of parameters along a carrier; an absent end is infinite.
struct meet_extent {
  // lo and hi hold a value only when their flag is set.
  bool has_lo = false, has_hi = false;
  gen lo, hi;
};

// The extent that the object through P (parameter p) and Q (parameter q)
// of the given kind covers along the carrier.
meet_extent meet_kind_extent(const gen& p, const gen& q, int kind, const eval_context* ctx) {
  meet_extent e;
  // A full line returns before p and q are compared, so its parameters need not be comparable.
  if (kind == VECT_LINE) return e;
  const bool increasing = gen_is_greater_checked(q, p, ctx);
  if (kind == VECT_HALFLINE) {
    // A half-line starts at P and runs towards Q: it has only a lower end when q is greater than
    // p, and only an upper end otherwise.
    if (increasing) {
      e.has_lo = true;
      e.lo = p;
    } else {
      e.has_hi = true;
      e.hi = p;
    }
    return e;
  }
  e.has_lo = e.has_hi = true;
  e.lo = increasing ? p : q;
  e.hi = increasing ? q : p;
  return e;
}

// The common part of two objects on the carrier through A and B.
vecteur meet_common_part(const gen& A, const gen& B, const gen& C, const gen& D, int kind1, int kind2,
                    const eval_context* ctx) {
  // A and B have the parameters 0 and 1 by definition; C and D are measured on the same scale.
  // Segments from 0 to 2 and from 1 to 5 give the ranges [0, 1] and [1/2, 5/2].
  const meet_extent first = meet_kind_extent(gen(0), gen(1), kind1, ctx);
  const meet_extent second =
      meet_kind_extent(cmd_ratnormal(meet_parameter(A, B, C, ctx)), cmd_ratnormal(meet_parameter(A, B, D, ctx)), kind2, ctx);
  meet_extent both;
  both.has_lo = first.has_lo || second.has_lo;
  // The larger lower end wins, and an absent one gives way to the other; the upper ends mirror
  // this with the smaller. For the ranges above this leaves [1/2, 1], the segment from 1 to 2.
  both.lo = !first.has_lo ? second.lo : !second.has_lo || gen_is_greater_checked(first.lo, second.lo, ctx) ? first.lo : second.lo;
  both.has_hi = first.has_hi || second.has_hi;
  both.hi = !first.has_hi ? second.hi : !second.has_hi || gen_is_greater_checked(second.hi, first.hi, ctx) ? first.hi : second.hi;
  if (!both.has_lo && !both.has_hi) return {pnt_make_session_default(gen_from_vecteur(vecteur{A, B}, VECT_LINE), ctx)};
  const gen u = gen_sub(B, A);
  const auto at = [&](const gen& t) { return cmd_non_recursive_normal(gen_add(A, gen_mul(t, u)), ctx); };
  if (both.has_lo && both.has_hi) {
    // Crossed ends mean no overlap; equal ends, as for [0, 1] and [1, 2], leave a single point
    // rather than a segment of length zero.
    if (gen_is_greater_checked(both.lo, both.hi, ctx)) return {};
    if (meet_vanishes(gen_sub(both.hi, both.lo), ctx)) return {pnt_make_session_default(at(both.lo), ctx)};
    return {pnt_make_session_default(gen_from_vecteur(vecteur{at(both.lo), at(both.hi)}, VECT_GROUP), ctx)};
  }
  // The second point only fixes the direction: one unit of t upwards from a lower end, or
  // downwards from an upper end.
  const gen half = both.has_lo ? gen_from_vecteur(vecteur{at(both.lo), at(gen_add(both.lo, gen(1)))}, VECT_HALFLINE)
                               : gen_from_vecteur(vecteur{at(both.hi), at(gen_sub(both.hi, gen(1)))}, VECT_HALFLINE);
  return {pnt_make_session_default(half, ctx)};
}

}  // namespace

vecteur filter_points_by_line_kind(const gen& A, const gen& B, int kind, const vecteur& points,
                                   const eval_context* ctx) {
  if (kind == VECT_LINE) return points;
  vecteur kept;
  for (const gen& candidate : points) {
    const gen t = meet_parameter(A, B, pnt_geometry(candidate), ctx);
    // Only a strict excess drops a candidate, so the ends t = 0 and t = 1 stay.
    if (gen_is_strictly_positive(gen_neg(t), ctx)) continue;
    if (kind != VECT_HALFLINE && gen_is_strictly_positive(gen_sub(t, gen(1)), ctx)) continue;
    kept.push_back(candidate);
  }
  return kept;
}

vecteur line_line_intersection(const gen& A, const gen& B, const gen& C, const gen& D, int kind1, int kind2,
                               const eval_context* ctx) {
  const gen u = gen_sub(B, A), v = gen_sub(D, C), w = gen_sub(C, A);
  // An object reduced to one point meets the other there or nowhere.
  if (meet_vanishes(u, ctx)) {
    // Both objects are points here, so they meet only if A and C coincide.
    if (meet_vanishes(v, ctx)) return meet_vanishes(w, ctx) ? vecteur{pnt_make_session_default(A, ctx)} : vecteur{};
    return point_on_object(A, gen_from_vecteur(vecteur{C, D}, static_cast<short>(kind2)), ctx)
               ? vecteur{pnt_make_session_default(A, ctx)}
               : vecteur{};
  }
  if (meet_vanishes(v, ctx))
    return point_on_object(C, gen_from_vecteur(vecteur{A, B}, static_cast<short>(kind1)), ctx)
               ? vecteur{pnt_make_session_default(C, ctx)}
               : vecteur{};
  // The cross product of u and v, zero when the carriers are parallel. Crossing A + t u = C + s v
  // with v removes s and leaves t = numerator / denominator.
  const gen denominator =
      gen_sub(gen_mul(gen_im(v, ctx), gen_re(u, ctx)), gen_mul(gen_re(v, ctx), gen_im(u, ctx)));
  if (meet_vanishes(denominator, ctx)) {
    // The imaginary part of w conj(u) is the cross product of u and w; unless it vanishes, C lies
    // off the line AB and the parallels are distinct.
    if (!meet_vanishes(gen_im(gen_mul(w, gen_conj(u, ctx)), ctx), ctx)) return {};
    return meet_common_part(A, B, C, D, kind1, kind2, ctx);
  }
  const gen numerator = gen_sub(gen_mul(gen_im(v, ctx), gen_re(w, ctx)), gen_mul(gen_re(v, ctx), gen_im(w, ctx)));
  // For A = 0, B = 2, C = 1 - i, D = 1 + i: u = 2, v = 2i, w = 1 - i, so t = 2/4 = 1/2 and the
  // point is 1.
  const gen t = gen_div(numerator, denominator);
  const vecteur candidates{pnt_make_session_default(cmd_non_recursive_normal(gen_add(A, gen_mul(t, u)), ctx), ctx)};
  // The crossing of the carriers counts only if it lies within both objects, hence one filter for
  // each.
  return filter_points_by_line_kind(C, D, kind2, filter_points_by_line_kind(A, B, kind1, candidates, ctx), ctx);
}

vecteur line_circle_intersection(const gen& line, const gen& circle, const eval_context* ctx) {
  if (line.type != _VECT || line.vect().size() != 2) raise_bad_argument_value(ctx);
  gen C, r;
  if (!circle_center_radius(circle, C, r, true, ctx)) raise_bad_argument_value(ctx);
  const gen A = line.vect().front(), B = line.vect().back();
  // A centre given as a coordinate list marks a sphere; a plane centre is a single value.
  const bool sphere = C.type == _VECT;
  if (A.type == _VECT && !sphere) raise_bad_argument_value_msg("3-d line/2-d circle");
  if (A.type != _VECT && sphere) raise_bad_argument_value_msg("2-d line/sphere");
  if ((A.type == _VECT) != (B.type == _VECT)) raise_bad_argument_value(ctx);
  const gen AB = gen_sub(B, A);
  if (meet_vanishes(AB, ctx)) {
    // A line reduced to one point: that point when it lies on the circle.
    const gen d = gen_euclidean_norm(gen_sub(A, C), ctx);
    return meet_vanishes(gen_sub(d, r), ctx) ? vecteur{pnt_make_session_default(A, ctx)} : vecteur{};
  }
  const gen t = line_projection_parameter(A, B, C, ctx);
  const gen H = gen_add(gen_mul(t, B), gen_mul(gen_sub(gen(1), t), A));
  const gen d = gen_euclidean_norm(gen_sub(H, C), ctx);
  // Leaving here keeps r^2 - d^2 from being negative under the root below.
  if (gen_is_greater_checked(d, r, ctx)) return {};
  const gen e = gen_div(AB, gen_euclidean_norm(AB, ctx));
  const gen s = cmd_sqrt(gen_sub(gen_mul(r, r), gen_mul(d, d)), ctx);
  // Half the chord, as a vector along the line. For the circle of radius 5 about 0 and the line
  // through 3 and 3 + i: H = 3, d = 3, s = 4, and the points are 3 + 4i and 3 - 4i. A half-line
  // from 3 keeps only the first, the segment neither.
  const gen se = gen_mul(s, e);
  // On a sphere the sums are plain lists: they are points of space.
  const vecteur candidates{pnt_make_session_default(gen_as_point(point_ratnormal(gen_add(H, se))), ctx),
                           pnt_make_session_default(gen_as_point(point_ratnormal(gen_sub(H, se))), ctx)};
  return filter_points_by_line_kind(A, B, line.subtype, candidates, ctx);
}

gen cmd_line_inter(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_type(nullptr);
  // Starts from the session default, which stays in force when the call gives no attribute.
  vecteur attributes{gen(eval_context_default_graphic_attributes(ctx))};
  const vecteur& arguments = args.vect();
  if (graphic_attributes_parse(arguments, attributes, ctx) != 2) raise_invalid_dimension(nullptr);
  // Only the two objects are passed on; the attributes are applied to the result afterwards.
  const gen found = cmd_inter(gen_from_vecteur(vecteur{arguments[0], arguments[1]}, VECT_SEQUENCE), ctx);
  if (found.type != _VECT || found.vect().empty()) return symbol_undef;
  const gen& first = found.vect().front();
  // Without an argument list there are no entries to restyle, so the result goes back as it is.
  if (!gen_is_graphic_object(first) || first.symb().argument.type != _VECT) return first;
  // The first object again, with the attribute (and legend) of this call.
  const gen& old = first.symb().argument;
  vecteur entries = old.vect();
  // The geometry in entry 0 is untouched. The legend is replaced only where the object already has
  // a third entry and the call supplied one.
  if (entries.size() > 1) entries[1] = attributes[0];
  if (entries.size() > 2 && attributes.size() > 1) entries[2] = attributes[1];
  return gen_symbolic(fn_pnt, gen_from_vecteur(entries, old.subtype));
}

ZARN_STARTUP_CODE void register_intersection_commands() {
  // Static, because the table is handed the object's address, which must outlive this call. Both
  // names share one implementation.
  static const unary_function_eval line_inter_object(cmd_line_inter, "line_inter");
  function_ref_register(&line_inter_object, 0, 1);
  static const unary_function_eval single_inter_object(cmd_line_inter, "single_inter");
  function_ref_register(&single_inter_object, 0, 1);
}

}  // namespace zarn
