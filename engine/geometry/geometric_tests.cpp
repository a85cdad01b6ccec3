/*
 * Decides questions about points and directions by building an algebraic quantity that is zero
 * when the property holds and handing it to one shared zero test. Plane directions are complex
 * numbers, so their products go through re, im and conj; space directions are lists and use dot
 * products, two-by-two minors or a determinant. The point tests subtract points and pass the
 * differences to the direction tests, and the quadrilateral classifiers all read one common set of
 * three answers. The is_concyclic command unwraps and checks its elements first, then applies the
 * collinear and concyclic tests to bare points.
 */
#include "geometry/geometric_tests.h"
#include "platform/startup_code.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/mul.h"
#include "arith/parts.h"
#include "arith/vector_ops.h"
#include "calculus/simplify.h"
#include "elementary/parts_commands.h"
#include "geometry/geometry_accessors.h"
#include "linalg/determinant.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

// The recursion takes nested lists apart and stops at the first entry that does not vanish. An
// empty list vanishes.
bool geometric_vanishes(const gen& q, const eval_context* ctx) {
  if (q.type == _VECT) {
    for (const gen& e : q.vect())
      if (!geometric_vanishes(e, ctx)) return false;
    return true;
  }
  return gen_is_zero(simplify_core(q, ctx));
}

namespace {

bool both_lists(const gen& u, const gen& v) { return u.type == _VECT && v.type == _VECT; }
// Such a pair has no common coordinates: gen_geometric_dot turns it into an error, the parallel
// and perpendicular tests into false.
bool one_list(const gen& u, const gen& v) { return (u.type == _VECT) != (v.type == _VECT); }

// u = ratio v of two parallel directions.
gen direction_ratio(const gen& u, const gen& v, const eval_context* ctx) {
  // For plane directions the complex quotient is itself the ratio: u = 4 + 2i and v = 2 + i give
  // 2.
  if (!both_lists(u, v)) return gen_div(u, v);
  gen ratio;
  // The verdict is dropped because harmonic_division_test has already required the points to be
  // collinear. The ratio is infinity when v is the zero list.
  vecteurs_parallel(u.vect(), v.vect(), ratio, ctx);
  return ratio;
}

// A point of space is a three-element list.
void require_space_point(const gen& P) {
  if (!gen_is_vecteur3(P)) raise_bad_argument_value_msg("3-d instruction");
}

// The image of A + u under the inversion of centre A and power 1.
gen inverted_through(const gen& A, const gen& u, const eval_context* ctx) {
  // Dividing by the squared norm keeps the direction and inverts the length: u = [2, 0, 0] has
  // squared norm 4 and becomes [1/2, 0, 0]. A zero u has no image, so callers must exclude it.
  return gen_add(A, gen_div(u, gen_squared_norm(u, ctx)));
}

// The three tests of a quadrilateral ABCD.
struct quadrilateral_tests {
  // Same as A + C = B + D, the diagonals sharing their midpoint: for 0, 2, 3 + i, 1 + i both sums
  // are 3 + i. Four points of one line can satisfy it too.
  bool parallelogram;           // A - B + C - D vanishes
  bool perpendicular_diagonals; // (D - B).(C - A) vanishes
  bool right_angle_at_a;        // (D - A).(B - A) vanishes
};

// All three answers are computed even when the first is already false, so a caller pays for three
// simplifications.
quadrilateral_tests quadrilateral_tests_of(const gen& A, const gen& B, const gen& C, const gen& D,
                                           const eval_context* ctx) {
  quadrilateral_tests t;
  t.parallelogram = geometric_vanishes(gen_sub(gen_add(gen_sub(A, B), C), D), ctx);
  t.perpendicular_diagonals = geometric_vanishes(gen_geometric_dot(gen_sub(D, B), gen_sub(C, A), ctx), ctx);
  t.right_angle_at_a = geometric_vanishes(gen_geometric_dot(gen_sub(D, A), gen_sub(B, A), ctx), ctx);
  return t;
}

// The point of an element of is_concyclic's list: a point object stands
// for its point. Points are all plane points (affixes) or all points of
// space (three-element lists), like the first one; anything else (another
// geometry, a graphic value without one) is a bad argument value.
gen concyclic_point(const gen& element, const gen& first, const eval_context* ctx) {
  const gen P = pnt_geometry(element);
  const bool space = gen_is_vecteur3(pnt_geometry(first));
  // The first point fixes the kind for the whole list. With a plane first point no list geometry
  // is accepted, not even a pair [1, 2].
  if (gen_is_graphic_object(P) || (P.type == _VECT) != space || (space && !gen_is_vecteur3(P)))
    raise_bad_argument_value(ctx);
  // These geometries are symbolic expressions, not lists, so the check above would let them
  // through as affixes.
  for (const function_ref* f : {&fn_circle, &fn_hypersphere, &fn_hyperplan, &fn_hypersurface, &fn_bitmap})
    if (gen_is_symbolic_of(P, *f)) raise_bad_argument_value(ctx);
  return P;
}

}  // namespace

gen gen_geometric_dot(const gen& a, const gen& b, const eval_context* ctx) {
  const gen u = pnt_geometry(a);
  const gen v = pnt_geometry(b);
  if (both_lists(u, v)) return gen_dot_product(u, v);
  // A graphic value that holds no geometry has no direction.
  if (one_list(u, v) || gen_is_graphic_object(u) || gen_is_graphic_object(v)) raise_bad_argument_value(ctx);
  // This is re(u conj(v)) written out: u = 1 + 2i and v = 3 + i give 3 + 2 = 5.
  return gen_add(gen_mul(cmd_re(u, ctx), cmd_re(v, ctx)), gen_mul(cmd_im(u, ctx), cmd_im(v, ctx)));
}

// With A = 0, B = 4 and C = 1 + 3i the quotient is 4/16 = 1/4, so the foot is the point 1. A value
// below 0 or above 1 puts the foot outside the segment AB. A and B must differ, or the denominator
// is zero.
gen line_projection_parameter(const gen& A, const gen& B, const gen& C, const eval_context* ctx) {
  const gen AB = gen_sub(B, A);
  return gen_div(gen_geometric_dot(gen_sub(A, C), gen_sub(A, B), ctx), gen_geometric_dot(AB, AB, ctx));
}

bool directions_perpendicular(const gen& u, const gen& v, const eval_context* ctx) {
  if (both_lists(u, v)) return geometric_vanishes(vecteur_dot(u.vect(), v.vect()), ctx);
  if (one_list(u, v)) return false;
  // For u = 1 + i and v = 1 - i the product u conj(v) is 2i, whose real part is zero. A zero
  // direction is therefore perpendicular to every plane direction.
  return geometric_vanishes(cmd_re(gen_mul(u, cmd_conj(v, ctx)), ctx), ctx);
}

// ratio is written before the other entries are compared, so it means something only when the
// result is true.
bool vecteurs_parallel(const vecteur& u, const vecteur& v, gen& ratio, const eval_context* ctx) {
  if (u.size() != v.size()) raise_bad_argument_value(ctx);
  std::size_t i = 0;
  while (i < v.size() && gen_is_zero(v[i])) ++i;
  if (i == v.size()) {
    ratio = symbol_infinity;
    return true;
  }
  ratio = gen_div(u[i], v[i]);
  // Minors through column i are enough: once they all vanish, dividing by v[i] gives u = ratio v.
  // For u = [2, 4, 6] and v = [1, 2, 3], i is 0, ratio is 2, and the checks are 4*1 - 2*2 and 6*1
  // - 2*3, both zero.
  for (std::size_t j = 0; j < v.size(); ++j) {
    if (j == i) continue;
    if (!geometric_vanishes(gen_sub(gen_mul(u[j], v[i]), gen_mul(u[i], v[j])), ctx)) return false;
  }
  return true;
}

bool vecteurs_parallel_test(const vecteur& u, const vecteur& v, const eval_context* ctx) {
  gen ratio;
  return vecteurs_parallel(u, v, ratio, ctx);
}

bool directions_parallel(const gen& u, const gen& v, const eval_context* ctx) {
  if (both_lists(u, v)) return vecteurs_parallel_test(u.vect(), v.vect(), ctx);
  if (one_list(u, v)) return false;
  // For u = a + bi and v = c + di this is bc - ad: 2 + 4i and 1 + 2i give 4*1 - 2*2 = 0.
  return geometric_vanishes(cmd_im(gen_mul(u, cmd_conj(v, ctx)), ctx), ctx);
}

// Any repeated point makes the answer true, since one direction is then zero or the two are equal.
bool points_collinear(const gen& A, const gen& B, const gen& C, const eval_context* ctx) {
  return directions_parallel(gen_sub(B, A), gen_sub(C, A), ctx);
}

bool harmonic_division_test(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx) {
  // direction_ratio needs parallel directions, so this check has to come first.
  if (!points_collinear(A, B, C, ctx) || !points_collinear(A, B, D, ctx)) raise_bad_argument_value(ctx);
  const gen c = direction_ratio(gen_sub(C, A), gen_sub(C, B), ctx);
  const gen d = direction_ratio(gen_sub(D, A), gen_sub(D, B), ctx);
  // With A = 0, B = 3, C = 2 and D = 6 the ratios are 2/(-1) = -2 and 6/3 = 2, which cancel.
  return geometric_vanishes(gen_add(c, d), ctx);
}

bool points_coplanar4(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx) {
  for (const gen* P : {&A, &B, &C, &D}) require_space_point(*P);
  // The determinant is six times the signed volume of the tetrahedron ABCD, zero when it is flat.
  const vecteur rows{gen_sub(B, A), gen_sub(C, A), gen_sub(D, A)};
  return geometric_vanishes(matrix_determinant(rows, ctx), ctx);
}

bool points_concyclic4(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx) {
  if (gen_is_vecteur3(A)) {
    if (!points_coplanar4(A, B, C, D, ctx)) return false;
    const gen u = gen_sub(B, A), v = gen_sub(C, A), w = gen_sub(D, A);
    // A point equal to A cannot be inverted, and the three points left always share a circle or a
    // line.
    if (gen_is_zero(u) || gen_is_zero(v) || gen_is_zero(w)) return true;
    // The inversion sends circles and lines through A to lines. For A = [0, 0, 0], B = [1, 0, 0],
    // C = [0, 1, 0] and D = [1, 1, 0], D goes to [1/2, 1/2, 0], on the line through B and C.
    return points_collinear(inverted_through(A, u, ctx), inverted_through(A, v, ctx), inverted_through(A, w, ctx), ctx);
  }
  const gen z1 = point_to_complex(A), z2 = point_to_complex(B), z3 = point_to_complex(C), z4 = point_to_complex(D);
  // Multiplying by conjugates instead of dividing keeps the argument of the cross ratio and avoids
  // a zero denominator when points coincide. For 0, 1, 1 + i, i the product is (1 - i)(1 + i) = 2,
  // which is real.
  const gen q = gen_mul(gen_mul(gen_sub(z2, z1), gen_sub(z3, z4)),
                        gen_mul(cmd_conj(gen_sub(z3, z1), ctx), cmd_conj(gen_sub(z2, z4), ctx)));
  return geometric_vanishes(cmd_im(q, ctx), ctx);
}

// A zero side counts as a right angle, so the order of the tests decides degenerate triangles: A =
// B gives 1, and B = C with A elsewhere gives 3.
int right_angle_vertex(const gen& A, const gen& B, const gen& C, const eval_context* ctx) {
  if (geometric_vanishes(gen_geometric_dot(gen_sub(C, A), gen_sub(B, A), ctx), ctx)) return 1;
  if (geometric_vanishes(gen_geometric_dot(gen_sub(A, C), gen_sub(B, C), ctx), ctx)) return 3;
  if (geometric_vanishes(gen_geometric_dot(gen_sub(A, B), gen_sub(C, B), ctx), ctx)) return 2;
  return 0;
}

bool quadrilateral_is_square(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx) {
  const quadrilateral_tests t = quadrilateral_tests_of(A, B, C, D, ctx);
  return t.parallelogram && t.perpendicular_diagonals && t.right_angle_at_a;
}

// For 0, 2, 2 + i, i the diagonals give -4 + 1 = -3 and the angle at A gives 0, hence 3, a
// rectangle.
int parallelogram_kind(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx) {
  const quadrilateral_tests t = quadrilateral_tests_of(A, B, C, D, ctx);
  if (!t.parallelogram) return 0;
  if (t.perpendicular_diagonals) return t.right_angle_at_a ? 4 : 2;
  return t.right_angle_at_a ? 3 : 1;
}

// The codes differ from parallelogram_kind: a square is 2 here and 4 there.
int rhombus_kind(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx) {
  const quadrilateral_tests t = quadrilateral_tests_of(A, B, C, D, ctx);
  if (!t.parallelogram || !t.perpendicular_diagonals) return 0;
  return t.right_angle_at_a ? 2 : 1;
}

int rectangle_kind(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx) {
  const quadrilateral_tests t = quadrilateral_tests_of(A, B, C, D, ctx);
  if (!t.parallelogram || !t.right_angle_at_a) return 0;
  // In a parallelogram (D - B).(C - A) equals |D - A|^2 - |B - A|^2, so comparing sides agrees
  // with the diagonal test. Squared lengths avoid square roots.
  const gen sides = gen_sub(gen_squared_norm(gen_sub(A, B), ctx), gen_squared_norm(gen_sub(A, D), ctx));
  return geometric_vanishes(sides, ctx) ? 2 : 1;
}

void independent_points_add(vecteur& L, const gen& P, const eval_context* ctx) {
  if (L.size() == 1 && gen_is_zero(gen_sub(L[0], P))) return;
  // A repetition of either point is collinear with both, so it is left out here as well.
  if (L.size() == 2 && points_collinear(L[0], L[1], P, ctx)) return;
  L.push_back(P);
}

gen cmd_is_concyclic(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT) return gen(3);
  const vecteur& v = x.vect();
  // This answer comes before any element is checked, so a lone element of the wrong kind is not
  // refused.
  if (v.size() <= 1) return gen(1);
  // A, then B (the first point that is not A), then C: the circle through
  // them is the one the others must lie on. Only repetitions of A are
  // skipped while B is sought; once B is set, a point on the line AB, a
  // repetition of A or of B included, lies on no circle with them.
  vecteur taken{concyclic_point(v[0], v[0], ctx)};
  // For [0, 1, i, 1 + i] the first three points are taken and the last goes to points_concyclic4.
  // A 0 ends the loop early, leaving later elements unchecked.
  for (std::size_t k = 1; k < v.size(); ++k) {
    const gen P = concyclic_point(v[k], taken[0], ctx);
    if (taken.size() == 1) {
      if (!gen_is_zero(gen_sub(taken[0], P))) taken.push_back(P);
    } else if (points_collinear(taken[0], taken[1], P, ctx)) {
      return gen(0);
    } else if (taken.size() == 2) {
      taken.push_back(P);
    } else if (!points_concyclic4(taken[0], taken[1], taken[2], P, ctx)) {
      return gen(0);
    }
  }
  return gen(1);
}

ZARN_STARTUP_CODE void register_geometric_test_commands() {
  // Static, so that the address passed on stays valid after this function returns.
  static const unary_function_eval is_concyclic_object(cmd_is_concyclic, "is_concyclic");
  function_ref_register(&is_concyclic_object, 0, 1);
}

}  // namespace zarn
