// Complex root counting and isolation in rectangles.
#include "linalg/rectangle_roots.h"

#include <cstdio>
#include <iostream>

#include "arith/arith.h"
#include "linalg/sturm_sequence.h"
#include "normal/modpoly.h"
#include "poly/poly_convert.h"
#include "poly/poly_sqff.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// Counts and isolates the complex roots of a polynomial in a rectangle from sign changes along its
// sides. Each line gets a Sturm record in a parameter t from 0 to 1, and the index contributions
// of the four sides add up to a count in half-roots. Isolation quarters the rectangle and hands
// the records on, so a line is analysed once and later evaluated on its sub-segments. When the
// real and imaginary parts on a line share a proper factor, the polynomial is split by it and both
// parts start again on the same rectangle.
const gen& rect_i() {
  static const gen i = gen_from_complex_int(0, 1);
  return i;
}

gen rect_point(const gen& x, const gen& y) { return gen_add(x, gen_mul(y, rect_i())); }

// Taking the real or imaginary part can turn leading coefficients into zeros; they are trimmed so
// that the list length gives the true degree.
vecteur rect_trim(const gen& g) {
  if (g.type != _VECT) raise_bad_argument_value(nullptr);
  return modpoly_trim_mod(g.vect(), nullptr);
}

// Records of the four sides. A record may cover a longer line than the side it serves, because
// sub-rectangles inherit those of their parent.
struct rect_records {
  vecteur bottom, right, top, left;
};

// Goes round the corners counter-clockwise, a, b, c, d. The sign of a contribution depends on this
// direction, so the order of the end points matters. A simple root inside adds 2.
int rectangle_index(const gen& x1, const gen& y1, const gen& x2, const gen& y2, const rect_records& r,
                    const eval_context* ctx) {
  const gen a = rect_point(x1, y1), b = rect_point(x2, y1), c = rect_point(x2, y2), d = rect_point(x1, y2);
  return segment_index_contribution(r.bottom, a, b, ctx) + segment_index_contribution(r.right, b, c, ctx) +
         segment_index_contribution(r.top, c, d, ctx) + segment_index_contribution(r.left, d, a, ctx);
}

// Stops at the first side whose gcd is not one and leaves that gcd in g for the caller to split
// by.
bool rectangle_side_records(const vecteur& P, const gen& x1, const gen& y1, const gen& x2, const gen& y2, gen& g,
                            vecteur& boundary, double eps, rect_records& r, const eval_context* ctx) {
  const gen a = rect_point(x1, y1), b = rect_point(x2, y1), c = rect_point(x2, y2), d = rect_point(x1, y2);
  vecteur found;
  vecteur* records[4] = {&r.bottom, &r.right, &r.top, &r.left};
  const gen starts[4] = {a, b, c, d};
  const gen ends[4] = {b, c, d, a};
  for (int k = 0; k < 4; ++k) {
    *records[k] = segment_sturm_record(P, starts[k], ends[k], found, eps, ctx);
    g = (*records[k])[4];
    if (!gen_is_one(g)) return false;
  }
  // Roots found on the sides are handed over only when all four sides succeed; otherwise the split
  // would find them again and list them twice.
  vecteur_append(boundary, found);
  return true;
}

void complex_roots_in_rectangle(const vecteur& P, const gen& x1, const gen& y1, const gen& x2, const gen& y2,
                                vecteur& boundary, vecteur& rectangles, double eps, const eval_context* ctx);

// Divides P by the gcd made monic and treats quotient and gcd separately. A common root of both
// parts on a line is a root of P whose mirror image in that line is also a root, or which lies on
// it. For (x-1)(x-i) on the real axis the parts are x^2-x and 1-x, so x-1 is split from x-i.
void rectangle_split_by_gcd(const vecteur& P, const gen& g, const gen& x1, const gen& y1, const gen& x2,
                            const gen& y2, vecteur& boundary, vecteur& rectangles, double eps,
                            const eval_context* ctx) {
  check_stack_depth();
  if (g.type != _VECT || g.vect().empty()) raise_bad_argument_value_msg("csturm" + gen_print_default(g));
  vecteur G = modpoly_operator_div_scalar(g.vect(), g.vect().front());
  vecteur S = modpoly_operator_div(P, G);
  // The centroid root is taken out of both factors before their sides are examined, and it may
  // also multiply a factor by i.
  extract_centroid_root(S, x1, y1, x2, y2, boundary, ctx);
  extract_centroid_root(G, x1, y1, x2, y2, boundary, ctx);
  complex_roots_in_rectangle(S, x1, y1, x2, y2, boundary, rectangles, eps, ctx);
  complex_roots_in_rectangle(G, x1, y1, x2, y2, boundary, rectangles, eps, ctx);
}

// Expects records whose gcd is one for the four sides. A rectangle with index 0 is dropped;
// otherwise it is quartered until both sides are shorter than eps. With sides of 1 and eps 0.3 it
// stops after two halvings, at 0.25.
void rectangle_isolate(const vecteur& P, const gen& x1, const gen& y1, const gen& x2, const gen& y2,
                       const rect_records& r, vecteur& boundary, vecteur& rectangles, double eps,
                       const eval_context* ctx) {
  check_stack_depth();
  const int m = rectangle_index(x1, y1, x2, y2, r, ctx);
  if (debug_infolevel != 0 && m != 0)
    std::cerr << gen_print_default(x1) << "," << gen_print_default(y1) << ".." << gen_print_default(x2) << ","
              << gen_print_default(y2) << ":" << m / 2 << '\n';
  if (m == 0) return;
  // Written as a negation so that NaN is rejected along with zero and negative values; without a
  // positive eps the halving would have no end.
  if (!(eps > 0)) {
    char text[64];
    std::snprintf(text, sizeof text, "%.14g", eps);
    raise_bad_argument_value_msg(std::string("Bad precision ") + text);
  }
  const gen e(eps);
  if (gen_is_greater(e, gen_sub(x2, x1), ctx) && gen_is_greater(e, gen_sub(y2, y1), ctx)) {
    const vecteur corners{rect_point(x1, y1), rect_point(x2, y2)};
    // The index counts half-roots, so m = 2 is stored as one root.
    rectangles.push_back(gen_from_vecteur(vecteur{gen_from_vecteur(corners), gen_div(gen(m), gen(2))}));
    return;
  }
  const gen xm = gen_div(gen_add(x1, x2), gen(2)), ym = gen_div(gen_add(y1, y2), gen(2));
  // H runs left to right at mid-height and V bottom to top at mid-width, both across the whole
  // rectangle, so each serves all four quarters. Roots lying on these lines may go straight to
  // boundary.
  const vecteur H = segment_sturm_record(P, rect_point(x1, ym), rect_point(x2, ym), boundary, eps, ctx);
  vecteur V;
  gen g = H[4];
  if (gen_is_one(g)) {
    V = segment_sturm_record(P, rect_point(xm, y1), rect_point(xm, y2), boundary, eps, ctx);
    g = V[4];
  }
  if (!gen_is_one(g)) {
    rectangle_split_by_gcd(P, g, x1, y1, x2, y2, boundary, rectangles, eps, ctx);
    return;
  }
  // The initialisers follow the field order bottom, right, top, left. Each quarter takes two outer
  // records from its parent and the two new cutting lines.
  rectangle_isolate(P, x1, y1, xm, ym, rect_records{r.bottom, V, H, r.left}, boundary, rectangles, eps, ctx);
  rectangle_isolate(P, xm, y1, x2, ym, rect_records{r.bottom, r.right, H, V}, boundary, rectangles, eps, ctx);
  rectangle_isolate(P, xm, ym, x2, y2, rect_records{H, r.right, r.top, V}, boundary, rectangles, eps, ctx);
  rectangle_isolate(P, x1, ym, xm, y2, rect_records{H, V, r.top, r.left}, boundary, rectangles, eps, ctx);
}

void complex_roots_in_rectangle(const vecteur& P, const gen& x1, const gen& y1, const gen& x2, const gen& y2,
                                vecteur& boundary, vecteur& rectangles, double eps, const eval_context* ctx) {
  if (P.size() < 2) return;
  rect_records r;
  gen g(0);
  if (rectangle_side_records(P, x1, y1, x2, y2, g, boundary, eps, r, ctx))
    rectangle_isolate(P, x1, y1, x2, y2, r, boundary, rectangles, eps, ctx);
  else
    rectangle_split_by_gcd(P, g, x1, y1, x2, y2, boundary, rectangles, eps, ctx);
}

// Where z lies relative to the closed rectangle, in half-roots per unit of
// multiplicity: 2 inside, 1 on a side, 1/2 at a corner, 0 outside.
gen rectangle_weight(const gen& z, const gen& x1, const gen& y1, const gen& x2, const gen& y2,
                     const eval_context* ctx) {
  // The bounds are inclusive, so a root on a side or corner gets past this test and is weighted
  // below.
  const gen x = gen_re(z, ctx), y = gen_im(z, ctx);
  if (!gen_is_greater_equal(x, x1, ctx) || !gen_is_greater_equal(x2, x, ctx) || !gen_is_greater_equal(y, y1, ctx) ||
      !gen_is_greater_equal(y2, y, ctx))
    return gen(0);
  const int on_vertical = (x == x1 || x == x2) ? 1 : 0;
  const int on_horizontal = (y == y1 || y == y2) ? 1 : 0;
  if (on_vertical + on_horizontal == 2) return gen_div(gen(1), gen(2));
  return gen(on_vertical + on_horizontal == 1 ? 1 : 2);
}

// Returns the count in half-roots, or -1 when a side gives no usable factor. The corners are
// passed unchanged to the recursive calls, which work on the two factors.
gen complex_root_count_list(const vecteur& p, const gen& z1, const gen& z2, const eval_context* ctx) {
  check_stack_depth();
  vecteur q = p;
  gen x1, y1, x2, y2;
  rectangle_corners(z1, z2, x1, y1, x2, y2, ctx);
  vecteur found;
  extract_centroid_root(q, x1, y1, x2, y2, found, ctx);
  gen base(0);
  // The extracted root no longer belongs to q, so its share is added by hand on the scale of the
  // index: a double root inside gives 2 * 2 = 4.
  for (const gen& item : found) base = gen_add(base, gen_mul(item.vect()[1], rectangle_weight(item.vect()[0], x1, y1, x2, y2, ctx)));
  if (q.size() < 2) return base;
  rect_records r;
  gen g(0);
  vecteur ignored;
  // The precision is 0 and the located roots are discarded, because the count is read from the
  // records alone.
  if (rectangle_side_records(q, x1, y1, x2, y2, g, ignored, 0, r, ctx))
    return gen_add(base, gen(rectangle_index(x1, y1, x2, y2, r, ctx)));
  if (g.type != _VECT || g.vect().empty()) return gen(-1);
  const vecteur G = modpoly_operator_div_scalar(g.vect(), g.vect().front());
  const vecteur S = modpoly_operator_div(q, G);
  const gen a = complex_root_count_list(S, z1, z2, ctx);
  const gen b = complex_root_count_list(G, z1, z2, ctx);
  if (a == gen(-1) || b == gen(-1)) return gen(-1);
  return gen_add(gen_add(a, b), base);
}

}  // namespace

// Substitutes x = A + (B - A) t and builds the Sturm sequence of the imaginary and real parts in
// t. For P = x^2 + 1 from 0 to 2i this gives 1 - 4 t^2, real throughout, with the root t = 1/2,
// that is x = i.
vecteur segment_sturm_record(const vecteur& P, const gen& A, const gen& B, vecteur& found, double eps,
                             const eval_context* ctx) {
  const gen BA = gen_sub(B, A);
  vecteur S = modpoly_taylor_shift(P, A, nullptr);
  poly_scale_variable(S, BA);
  const gen S_gen = gen_from_vecteur(S);
  vecteur R = rect_trim(gen_re(S_gen, ctx));
  vecteur I = rect_trim(gen_im(S_gen, ctx));
  vecteur Q, U, W;
  gen g = sturm_remainder_sequence(I, R, Q, U, W, ctx);
  if (debug_infolevel != 0)
    eval_context_log_stream(ctx) << "segment " << gen_print_default(A) << ".." << gen_print_default(B)
                                  << ", im/re:" << gen_print_default(gen_from_vecteur(I)) << "|"
                                  << gen_print_default(gen_from_vecteur(R)) << ", gcd:" << gen_print_default(g) << '\n';
  int count = -1;
  // A gcd of full degree means P is a constant times a real polynomial on this line, so the two
  // parts carry no index. The gcd and its derivative take their place, and the real roots between
  // t = 0 and t = 1 are isolated directly.
  if (g.type == _VECT && g.vect().size() == P.size()) {
    R = g.vect();
    I = modpoly_derivative(R);
    g = sturm_remainder_sequence(I, R, Q, U, W, ctx);
    count = sturm_isolate_real_roots(I, R, Q, U, W, A, BA, gen(0), gen(1), found, eps, ctx);
  }
  // The gcd is still in t; callers divide P by it, so it must return to the variable of P.
  if (g.type == _VECT) g = gen_from_vecteur(poly_from_segment_parameter(g.vect(), BA, A));
  // The positions are fixed: callers read the gcd at 4, and segment_index_contribution reads the
  // end points, both polynomials, the sequence data and the count, where -1 marks an ordinary
  // segment.
  return vecteur{A,
                 B,
                 gen_from_vecteur(R),
                 gen_from_vecteur(I),
                 g,
                 gen_from_vecteur(Q),
                 gen_from_vecteur(U),
                 gen_from_vecteur(W),
                 gen(count)};
}

// Evaluates a record on the part from A to B of its line. With a record from 0 to 4, the piece
// from 2 to 0 has tA = 1/2 and tB = 0; they are swapped and orient becomes -1.
int segment_index_contribution(const vecteur& rec, const gen& A, const gen& B, const eval_context* ctx) {
  if (rec.size() != 9) raise_bad_argument_value(nullptr);
  const gen& q = rec[0];
  const gen span = gen_sub(rec[1], q);
  const gen tau = gen_div(gen_sub(B, A), span);
  gen tA = gen_div(gen_sub(A, q), span);
  // Both parameters must be real, otherwise A to B does not lie on the line of the record.
  if (!gen_is_zero(gen_im(tau, ctx)) || !gen_is_zero(gen_im(tA, ctx))) raise_bad_argument_value(nullptr);
  tA = gen_re(tA, ctx);
  gen tB = gen_re(gen_add(tA, tau), ctx);
  int orient = 1;
  if (gen_is_greater(tA, tB, ctx)) {
    std::swap(tA, tB);
    orient = -1;
  }
  const int start = rec[8] == gen(-1) ? 0 : 1;
  const vecteur& S1 = rec[2].vect();
  const vecteur& S0 = rec[3].vect();
  const int vs = sturm_sign_changes(S0, S1, rec[5].vect(), rec[6].vect(), rec[7].vect(), tA, start, ctx);
  const int ve = sturm_sign_changes(S0, S1, rec[5].vect(), rec[6].vect(), rec[7].vect(), tB, start, ctx);
  // An index changes sign with the direction of travel, but a number of roots on the segment does
  // not, so orient is left out when the record holds a count.
  const int contribution = (vs - ve) * (start == 1 ? 1 : orient);
  if (debug_infolevel != 0)
    eval_context_log_stream(ctx) << "segment " << gen_print_default(A) << ".." << gen_print_default(B)
                                  << " index contribution " << contribution << '\n';
  return contribution;
}

// Tests whether the mean of the roots is itself a root and divides it out; this applies to odd
// degrees. For x^3-3x^2+4x-2 the mean is 1, the shifted polynomial is x^3+x, so k = 1, and
// x^2-2x+2 remains.
void extract_centroid_root(vecteur& P, const gen& x1, const gen& y1, const gen& x2, const gen& y2, vecteur& found,
                           const eval_context* ctx) {
  if (P.size() < 2 || P.size() % 2 != 0) return;
  const int deg = static_cast<int>(P.size()) - 1;
  const gen c0 = gen_neg(gen_div(P[1], gen_mul(gen(deg), P[0])));
  vecteur T = modpoly_taylor_shift(P, c0, nullptr);
  // After the shift the number of trailing zero coefficients is the multiplicity of the centroid
  // as a root.
  std::size_t k = 0;
  while (k < T.size() && gen_is_zero(T[T.size() - 1 - k])) ++k;
  const gen lc = k < T.size() ? T[T.size() - 1 - k] : gen(0);
  // Multiplying by i keeps the roots and gives the lowest non-zero coefficient a real part. P is
  // multiplied as well because the return below can leave it as the result.
  if (gen_is_zero(gen_re(lc, ctx))) {
    T = modpoly_operator_mul_scalar(rect_i(), T);
    P = modpoly_operator_mul_scalar(rect_i(), P);
  }
  if (k == 0 || k >= T.size()) return;
  T.resize(T.size() - k);
  // A centroid outside the closed rectangle is not recorded, but its factor is still removed,
  // which does not change the roots inside.
  if (gen_is_greater_equal(gen_re(c0, ctx), x1, nullptr) && gen_is_greater_equal(gen_im(c0, ctx), y1, nullptr) &&
      gen_is_greater_equal(x2, gen_re(c0, ctx), nullptr) && gen_is_greater_equal(y2, gen_im(c0, ctx), nullptr))
    found.push_back(gen_from_vecteur(vecteur{c0, gen(static_cast<int>(k))}));
  P = modpoly_taylor_shift(T, gen_neg(c0), nullptr);
}

// Appends the roots located as points first and the isolating rectangles after them; the result is
// always true.
bool complex_roots_append(const vecteur& P, const gen& x1, const gen& y1, const gen& x2, const gen& y2,
                          vecteur& acc, double eps, const eval_context* ctx) {
  vecteur boundary, rectangles;
  complex_roots_in_rectangle(P, x1, y1, x2, y2, boundary, rectangles, eps, ctx);
  vecteur_append(acc, boundary);
  vecteur_append(acc, rectangles);
  return true;
}

// A polynomial object is split into square-free factors whose counts are weighted by multiplicity,
// and a failure in one factor makes the whole result -1. A coefficient list is counted as it
// stands, and other types give 0.
gen complex_root_count_in_rectangle(const gen& P, const gen& z1, const gen& z2, const eval_context* ctx) {
  if (P.type == _POLYNOME) {
    gen total(0);
    for (const polynome_mult& f : polynome_squarefree_factors(P.poly())) {
      const gen r = complex_root_count_list(polynome_univariate_to_vecteur(f.fact), z1, z2, ctx);
      if (r == gen(-1)) return gen(-1);
      total = gen_add(total, gen_mul(r, gen(f.mult)));
    }
    return total;
  }
  if (P.type == _VECT) return complex_root_count_list(P.vect(), z1, z2, ctx);
  return gen(0);
}

}  // namespace zarn
