#include "geo3d/solids.h"

#include <cmath>
#include <utility>

#include "arith/arith.h"
#include "calculus/exp_rewrite.h"
#include "calculus/simplify.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/trig_commands.h"
#include "geo3d/polyhedra.h"
#include "geo3d/space_geometry.h"
#include "geometry/points.h"
#include "linalg/vector_ops.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "prog/command_table.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

gen normal_form(const gen& g, const eval_context* ctx) { return cmd_non_recursive_normal(g, ctx); }

gen as_vector(const vecteur& v) { return gen_from_vecteur(v); }

// g is a list of three entries.
bool is_triple(const gen& g) { return g.type == _VECT && g.vect().size() == 3; }

// Every entry of v simplifies to zero.
bool solid_vector_vanishes(const vecteur& v, const eval_context* ctx) {
  for (const gen& x : v)
    if (!gen_is_zero(simplify_core(x, ctx))) return false;
  return true;
}

// u x v, refusing directions on one line (no plane, no frame).
vecteur plane_normal_of(const gen& u, const gen& v, const eval_context* ctx) {
  if (!is_triple(u) || !is_triple(v)) raise_bad_argument_value(nullptr);
  const vecteur n = vecteur_cross_product(u.vect(), v.vect());
  if (solid_vector_vanishes(n, ctx)) raise_bad_argument_value(nullptr);
  return n;
}

gen scaled(const gen& k, const vecteur& v) { return as_vector(vecteur_scalar_mul(k, v)); }

// The data arguments of args (a list) with the display options read into
// attrs.
vecteur solid_data(const gen& args, vecteur& attrs, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  const vecteur& elements = args.vect();
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  return vecteur(elements.begin(), elements.begin() + n);
}

// The space point of a data argument (a point object or coordinates);
// anything else, a matrix or a nested list of coordinates among them, is
// the bad argument value: in the arithmetic of the frame such lists became
// polynomials whose normal forms did not end (icosahedron([[1,2],[3,4]],
// [1,0,0], [0,1,0])).
gen space_point_argument(const gen& g) {
  const gen P = pnt_geometry(g);
  if (!is_space_point(P)) raise_bad_argument_value(nullptr);
  return P;
}

// A length argument: a number or an expression, or a list of coordinates
// whose norm gen_abs takes; a nested list, a string, an interval or an
// object is refused.
gen length_argument(const gen& g) {
  if (g.type == _STRING || gen_is_graphic_object(g) || gen_is_symbolic_of(g, fn_interval))
    raise_bad_argument_value(nullptr);
  if (g.type == _VECT)
    for (const gen& c : g.vect())
      if (c.type == _VECT) raise_bad_argument_value(nullptr);
  return g;
}

gen point_of(const gen& g) { return gen_as_point(space_point_argument(g)); }

gen sqrt_of(int k, const eval_context* ctx) { return cmd_sqrt(gen(k), ctx); }

// A - b/3 + x c + y d, brought to normal form: the vertices of the
// centred solids around the axis of b.
gen ring_vertex(const gen& A, const gen& b, const gen& x, const gen& c, const gen& y, const gen& d,
                const eval_context* ctx) {
  gen P = gen_sub(A, gen_div(b, gen(3)));
  P = gen_add(P, gen_mul(x, c));
  if (!gen_is_zero(y)) P = gen_add(P, gen_mul(y, d));
  return gen_as_point(normal_form(P, ctx));
}

}  // namespace

void solid_frame_from_args(const gen& args, gen& A, gen& B, gen& C, gen& D, vecteur& attrs, const eval_context* ctx) {
  const vecteur data = solid_data(args, attrs, ctx);
  if (data.size() <= 1) raise_invalid_dimension(nullptr);
  A = space_point_argument(data[0]);
  if (data.size() == 2) {
    const gen l = gen_abs(length_argument(data[1]), ctx);
    B = gen_add(A, as_vector(vecteur{l, gen(0), gen(0)}));
    C = gen_add(A, as_vector(vecteur{gen(0), l, gen(0)}));
  } else {
    B = space_point_argument(data[1]);
    C = space_point_argument(data[2]);
  }
  const gen u = gen_sub(B, A), v = gen_sub(C, A);
  const vecteur e = normal_form(as_vector(plane_normal_of(u, v, ctx)), ctx).vect();
  const gen L2 = normal_form(vecteur_dot(u.vect(), u.vect()), ctx);
  D = normal_form(gen_add(A, scaled(cmd_sqrt(normal_form(gen_div(L2, vecteur_dot(e, e)), ctx), ctx), e)), ctx);
  const vecteur t = normal_form(as_vector(vecteur_cross_product(e, u.vect())), ctx).vect();
  C = normal_form(gen_add(A, scaled(cmd_sqrt(normal_form(gen_div(L2, vecteur_dot(t, t)), ctx), ctx), t)), ctx);
  A = gen_as_point(A);
  B = gen_as_point(B);
  C = gen_as_point(C);
  D = gen_as_point(D);
}

gen tetrahedron_faces(const gen& A, const gen& B, const gen& C, const gen& D, const vecteur& attrs,
                      const eval_context* ctx) {
  const gen a = gen_as_point(A), b = gen_as_point(B), c = gen_as_point(C), d = gen_as_point(D);
  vecteur faces{as_vector({a, c, b}), as_vector({a, d, c}), as_vector({a, b, d}), as_vector({b, c, d})};
  return polyedre_make(faces, attrs, ctx);
}

gen parallelepiped_faces(const gen& A, const gen& B, const gen& C, const gen& D, const vecteur& attrs,
                         const eval_context* ctx) {
  const gen a = gen_as_point(A), b = gen_as_point(B), c = gen_as_point(C), d = gen_as_point(D);
  const gen u = gen_sub(b, a), v = gen_sub(c, a), w = gen_sub(d, a);
  auto corner = [&](const gen& x, const gen& y) { return gen_as_point(normal_form(gen_add(gen_add(a, x), y), ctx)); };
  const gen e = corner(u, v), f = corner(v, w), g = corner(u, w), h = corner(gen_add(u, v), w);
  vecteur faces{as_vector({a, c, e, b}), as_vector({a, d, f, c}), as_vector({a, b, g, d}),
                as_vector({b, e, h, g}), as_vector({c, f, h, e}), as_vector({d, g, h, f})};
  return polyedre_make(faces, attrs, ctx);
}

gen cmd_tetrahedron(const gen& args, const eval_context* ctx) {
  vecteur attrs = polyhedron_attributes(ctx);
  vecteur data = solid_data(args, attrs, ctx);
  if (data.size() < 2) raise_invalid_dimension(nullptr);
  const gen A = space_point_argument(data[0]);
  if (data.size() == 2) {
    const gen l = gen_abs(length_argument(data[1]), ctx);
    data[1] = gen_add(A, as_vector(vecteur{l, gen(0), gen(0)}));
    const gen half = gen_div(gen(1), gen(2));
    data.push_back(gen_add(A, scaled(l, vecteur{half, gen_div(sqrt_of(3, ctx), gen(2)), gen(0)})));
  }
  const gen B = space_point_argument(data[1]), C = space_point_argument(data[2]);
  if (data.size() >= 4) return tetrahedron_faces(A, B, C, space_point_argument(data[3]), attrs, ctx);
  // The regular tetrahedron on the edge AB: e in the plane (A, B, C)
  // orthogonal to u = B - A toward C, of length sqrt(3) |u|, puts the third
  // corner at A + u/2 + e/2; the apex lies sqrt(2/3) |u| above the centre
  // A + u/2 + e/6 of that triangle, on the side of f = u x v.
  const gen u = gen_sub(B, A), v = gen_sub(C, A);
  vecteur f = plane_normal_of(u, v, ctx);
  vecteur e = vecteur_cross_product(f, u.vect());
  const gen h = vecteur_dot(u.vect(), u.vect());
  e = vecteur_scalar_mul(cmd_sqrt(gen_div(gen_mul(gen(3), h), vecteur_dot(e, e)), ctx), e);
  const gen middle = gen_add(A, gen_div(u, gen(2)));
  const gen third = normal_form(gen_add(middle, gen_div(as_vector(e), gen(2))), ctx);
  f = vecteur_scalar_mul(cmd_sqrt(gen_div(gen_div(gen_mul(gen(2), h), gen(3)), vecteur_dot(f, f)), ctx), f);
  const gen apex = normal_form(gen_add(gen_add(middle, gen_div(as_vector(e), gen(6))), as_vector(f)), ctx);
  return tetrahedron_faces(A, B, third, apex, attrs, ctx);
}

gen cmd_centered_tetrahedron(const gen& args, const eval_context* ctx) {
  vecteur attrs = polyhedron_attributes(ctx);
  gen A, B, C, D;
  solid_frame_from_args(args, A, B, C, D, attrs, ctx);
  const gen b = normal_form(gen_sub(B, A), ctx), c = normal_form(gen_sub(C, A), ctx),
            d = normal_form(gen_sub(D, A), ctx);
  const gen r2 = gen_div(sqrt_of(2, ctx), gen(3)), r6 = gen_div(sqrt_of(6, ctx), gen(3));
  const gen V1 = ring_vertex(A, b, gen_neg(r2), c, gen_neg(r6), d, ctx);
  const gen V2 = ring_vertex(A, b, gen_neg(r2), c, r6, d, ctx);
  const gen V3 = ring_vertex(A, b, gen_mul(gen(2), r2), c, gen(0), d, ctx);
  return tetrahedron_faces(B, V1, V2, V3, attrs, ctx);
}

gen cmd_cube(const gen& args, const eval_context* ctx) {
  vecteur attrs = polyhedron_attributes(ctx);
  gen A, B, C, D;
  solid_frame_from_args(args, A, B, C, D, attrs, ctx);
  return parallelepiped_faces(A, B, C, D, attrs, ctx);
}

gen cmd_centered_cube(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() <= 2) raise_bad_argument_value(nullptr);
  vecteur attrs = polyhedron_attributes(ctx);
  gen A, B, C, D;
  solid_frame_from_args(args, A, B, C, D, attrs, ctx);
  // Two neighbours of B: seen from the centre at the angle whose cosine is
  // 1/3 from B, one in the plane (A, B, C), one off it.
  const gen b = gen_sub(B, A), c = gen_sub(C, A), d = gen_sub(D, A);
  const gen r2 = gen_div(sqrt_of(2, ctx), gen(3)), r6 = gen_div(sqrt_of(6, ctx), gen(3));
  const gen H1 = normal_form(gen_add(gen_add(A, gen_div(b, gen(3))), gen_mul(gen_mul(gen(2), r2), c)), ctx);
  const gen E1 = normal_form(gen_add(gen_sub(gen_add(A, gen_div(b, gen(3))), gen_mul(r2, c)), gen_mul(r6, d)), ctx);
  gen P, Q, R, S;
  solid_frame_from_args(gen_from_vecteur(vecteur{B, E1, H1}, VECT_SEQUENCE), P, Q, R, S, attrs, ctx);
  return parallelepiped_faces(P, Q, R, S, attrs, ctx);
}

gen cmd_parallelepiped(const gen& args, const eval_context* ctx) {
  vecteur attrs = polyhedron_attributes(ctx);
  const vecteur data = solid_data(args, attrs, ctx);
  if (data.size() != 4) raise_invalid_dimension(nullptr);
  return parallelepiped_faces(point_of(data[0]), point_of(data[1]), point_of(data[2]), point_of(data[3]), attrs, ctx);
}

gen cmd_octahedron(const gen& args, const eval_context* ctx) {
  vecteur attrs = polyhedron_attributes(ctx);
  gen A, B, C, D;
  solid_frame_from_args(args, A, B, C, D, attrs, ctx);
  const gen B2 = gen_as_point(gen_sub(gen_add(A, A), B)), C2 = gen_as_point(gen_sub(gen_add(A, A), C)),
            D2 = gen_as_point(gen_sub(gen_add(A, A), D));
  // The face of the three vertices B or B2, C or C2, D or D2 is outward in
  // the order B, C, D when it takes an even number of the opposite
  // vertices, in the order B, D, C otherwise.
  vecteur faces{as_vector({B, C, D}),  as_vector({B, D2, C}),  as_vector({B, D, C2}),  as_vector({B, C2, D2}),
                as_vector({B2, D, C}), as_vector({B2, C, D2}), as_vector({B2, C2, D}), as_vector({B2, D2, C2})};
  return polyedre_make(faces, attrs, ctx);
}

gen cmd_prism(const gen& args, const eval_context* ctx) {
  vecteur attrs = polyhedron_attributes(ctx);
  const vecteur data = solid_data(args, attrs, ctx);
  if (data.size() != 2) raise_invalid_dimension(nullptr);
  const gen base = pnt_geometry(data[0]);
  if (base.type != _VECT) raise_bad_argument_value(nullptr);
  // A closed base repeats its first vertex (polygon(A, B, C, A) even
  // twice), and a vertex may be given twice in a row: the prism has one
  // side face per edge, none between two copies of a vertex.
  vecteur V;
  for (const gen& v : base.vect())
    if (V.empty() || !gen_equal(V.back(), v)) V.push_back(v);
  while (V.size() > 1 && gen_equal(V.front(), V.back())) V.pop_back();
  const std::size_t m = V.size();
  if (m < 3) raise_bad_argument_value(nullptr);
  for (gen& v : V) v = point_of(v);
  const gen t = gen_sub(point_of(data[1]), V[0]);
  vecteur top(m);
  for (std::size_t i = 0; i < m; ++i) top[i] = gen_as_point(gen_add(V[i], t));
  vecteur faces;
  for (std::size_t i = 0; i < m; ++i) {
    const std::size_t j = (i + 1) % m;
    faces.push_back(as_vector({V[i], V[j], top[j], top[i]}));
  }
  // The base is seen from the other side than the top: listed backwards.
  vecteur bottom{V[0]};
  for (std::size_t i = m - 1; i > 0; --i) bottom.push_back(V[i]);
  faces.push_back(as_vector(bottom));
  faces.push_back(as_vector(top));
  return polyedre_make(faces, attrs, ctx);
}

void face_push3(vecteur& faces, const gen* vertices, int i, int j, int k) {
  faces.push_back(as_vector({vertices[i], vertices[j], vertices[k]}));
}

void face_push5(vecteur& faces, const gen* vertices, int i, int j, int k, int l, int m) {
  faces.push_back(as_vector({vertices[i], vertices[j], vertices[k], vertices[l], vertices[m]}));
}

namespace {

// The three data points of the icosahedron and dodecahedron commands
// (point objects stand for their points), the options read into attrs.
vecteur five_fold_data(const gen& args, vecteur& attrs, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  require_radian_mode(ctx);
  vecteur data = solid_data(args, attrs, ctx);
  if (data.size() != 3) raise_invalid_dimension(nullptr);
  for (gen& p : data) p = space_point_argument(p);
  return data;
}

}  // namespace

gen cmd_icosahedron(const gen& args, const eval_context* ctx) {
  vecteur attrs = polyhedron_attributes(ctx);
  const vecteur data = five_fold_data(args, attrs, ctx);
  const gen &A = data[0], &B = data[1], &C = data[2];
  const gen d = gen_sub(B, A), e0 = gen_sub(C, A);
  // e orthogonal to d in the plane (A, B, C) toward C and f along d x e,
  // both of the length of d.
  vecteur f = plane_normal_of(d, e0, ctx);
  const gen ff = vecteur_dot(f, f);
  const vecteur e = vecteur_scalar_div(vecteur_cross_product(f, d.vect()), cmd_sqrt(ff, ctx));
  f = vecteur_scalar_mul(cmd_sqrt(gen_div(vecteur_dot(d.vect(), d.vect()), ff), ctx), f);
  gen v[12];
  v[0] = gen_as_point(B);
  v[11] = gen_as_point(gen_sub(B, gen_mul(gen(2), d)));
  const gen inverse_root5 = gen_div(gen(1), sqrt_of(5, ctx));
  for (int i = 0; i < 5; ++i) {
    // The exact cosine and sine, whatever the caller's settings.
    gen c, s;
    {
      eval_context plain;
      const gen theta = gen_div(gen_mul(gen(2 * i), symbol_pi), gen(5));
      c = cmd_cos(theta, &plain);
      s = cmd_sin(theta, &plain);
    }
    const gen p = gen_mul(inverse_root5, gen_add(d, gen_mul(gen(2), gen_add(scaled(c, e), scaled(s, f)))));
    v[1 + i] = gen_as_point(normal_form(gen_add(A, p), ctx));
    v[10 - i] = gen_as_point(normal_form(gen_sub(A, p), ctx));
  }
  // Each triangle counter-clockwise seen from outside.
  vecteur faces;
  static const int triangles[20][3] = {{0, 1, 2},  {11, 9, 10}, {0, 2, 3},  {11, 8, 9}, {0, 3, 4},
                                       {11, 7, 8}, {0, 4, 5},   {11, 6, 7}, {0, 5, 1},  {11, 10, 6},
                                       {1, 8, 7},  {1, 7, 2},   {2, 7, 6},  {2, 6, 3},  {3, 6, 10},
                                       {3, 10, 4}, {4, 10, 9},  {4, 9, 5},  {5, 9, 8},  {5, 8, 1}};
  for (const auto& t : triangles) face_push3(faces, v, t[0], t[1], t[2]);
  return polyedre_make(faces, attrs, ctx);
}

gen cmd_dodecahedron(const gen& args, const eval_context* ctx) {
  vecteur attrs = polyhedron_attributes(ctx);
  vecteur data = five_fold_data(args, attrs, ctx);
  for (gen& p : data) p = gen_evalf(p, 1, ctx);
  const gen &A = data[0], &B = data[1], &C = data[2];
  const gen u = gen_sub(B, A), v = gen_sub(C, A);
  const double phi = (1 + std::sqrt(5.0)) / 2;
  const gen k(6 + 3 * phi);
  // g orthogonal to the plane (A, B, C) with |g|^2 = |u|^2 / (6 + 3 phi),
  // h in it orthogonal to u toward C with |h| = |u|.
  vecteur g = plane_normal_of(u, v, ctx);
  vecteur h = vecteur_cross_product(g, u.vect());
  const gen uu = vecteur_dot(u.vect(), u.vect());
  g = vecteur_scalar_mul(cmd_sqrt(gen_div(uu, gen_mul(vecteur_dot(g, g), k)), ctx), g);
  h = vecteur_scalar_mul(cmd_sqrt(gen_div(uu, vecteur_dot(h, h)), ctx), h);
  const gen G = as_vector(g), H = as_vector(h);
  // L and g span the plane of the face around B, V is its axis.
  const gen L = gen_div(gen_sub(gen_mul(gen(2), u), gen_mul(gen(phi + 1), H)), k);
  const gen V = gen_div(gen_add(gen_mul(gen(phi + 1), u), gen_mul(gen(2), H)), k);
  gen w[20];
  {
    eval_context plain;
    for (int i = 0; i < 5; ++i) {
      const gen theta = gen_div(gen_mul(gen(2 * i), symbol_pi), gen(5));
      const gen c = cmd_cos(theta, &plain), s = cmd_sin(theta, &plain);
      const gen ring = gen_add(gen_mul(c, L), gen_mul(s, G));
      const gen p = gen_evalf(gen_add(gen_mul(gen(2), ring), gen_mul(gen(phi + 1), V)), 1, ctx);
      const gen q = gen_evalf(gen_add(gen_mul(gen(2 * phi), ring), gen_mul(gen(phi - 1), V)), 1, ctx);
      w[i] = gen_as_point(gen_add(A, p));
      w[15 + i] = gen_as_point(gen_sub(A, p));
      w[5 + i] = gen_as_point(gen_add(A, q));
      w[10 + i] = gen_as_point(gen_sub(A, q));
    }
  }
  // Each pentagon counter-clockwise seen from outside.
  vecteur faces;
  face_push5(faces, w, 0, 4, 3, 2, 1);
  face_push5(faces, w, 15, 16, 17, 18, 19);
  for (int k5 = 0; k5 < 5; ++k5) {
    const int a = (k5 + 1) % 5, m = (k5 + 3) % 5;
    face_push5(faces, w, a, a + 5, m + 10, k5 + 5, k5);
    face_push5(faces, w, a + 15, k5 + 15, k5 + 10, m + 5, a + 10);
  }
  return polyedre_make(faces, attrs, ctx);
}

}  // namespace zarn
