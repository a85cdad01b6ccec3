#include "geo3d/planes_spheres.h"

#include <vector>

#include "arith/arith.h"
#include "calculus/exp_rewrite.h"
#include "calculus/simplify.h"
#include "elementary/commands.h"
#include "geo3d/space_geometry.h"
#include "geometry/lines.h"
#include "geometry/linear_equations.h"
#include "arith/vector_ops.h"
#include "geometry/geometric_tests.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

bool vanishes(const gen& g, const eval_context* ctx) { return gen_is_zero(simplify_core(g, ctx)); }

vecteur default_attributes(const eval_context* ctx) {
  return vecteur{gen(eval_context_default_graphic_attributes(ctx))};
}

bool is_point3(const gen& g) { return g.type == _VECT && g.vect().size() == 3; }

// The plane through three random points, or undef when they are collinear.
gen random_plane_attempt(const gen& points, const eval_context* ctx) {
  const vecteur& p = points.vect();
  if (points_collinear(p[0], p[1], p[2], ctx)) return symbol_undef;
  return cmd_plane(points, ctx);
}

}  // namespace

gen cmd_plane(const gen& args, const eval_context* ctx) {
  if (args.type == _SMALLINT_ || (args.type == _VECT && args.vect().empty())) {
    // Collinear draws fix no plane: draw again.
    for (;;) {
      const gen plane = with_random_points(3, 3, random_plane_attempt, ctx);
      if (!gen_is_undef(plane)) return plane;
    }
  }
  if (args.type == _SYMB) return line_or_plane_from_equations(vecteur{args}, true, ctx);
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(nullptr);
  const vecteur& elements = args.vect();
  vecteur attrs = default_attributes(ctx);
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  if (n > 0 && gen_is_symbolic_of(elements[0], fn_equal)) return line_or_plane_from_equations(elements, true, ctx);
  if (n < 2 || n > 3) raise_bad_argument_value(nullptr);
  vecteur D(elements.begin(), elements.begin() + n);
  D[0] = pnt_geometry(D[0]);
  D[1] = pnt_geometry(D[1]);
  if (n == 2) {
    if (D[1].type != _VECT || D[1].vect().size() < 2)
      return pnt_make_with_attributes(gen_symbolic(fn_hyperplan, gen_from_vecteur(D, VECT_SEQUENCE)), attrs, ctx);
    // A point and a line: the line's two ends are the other two points.
    const gen line = D[1];
    D[1] = line.vect().front();
    D.push_back(line.vect().back());
  }
  D[2] = pnt_geometry(D[2]);
  for (const gen& p : D)
    if (!is_point3(p)) raise_bad_argument_value(nullptr);
  const vecteur normal = vecteur_cross_product(gen_sub(D[1], D[0]).vect(), gen_sub(D[2], D[0]).vect());
  // Collinear points fix no plane: a zero normal would be a plane that
  // every later test reads wrongly.
  if (vanishes(normal[0], ctx) && vanishes(normal[1], ctx) && vanishes(normal[2], ctx))
    raise_bad_argument_value(nullptr);
  return pnt_make_with_attributes(
      gen_symbolic(fn_hyperplan, gen_from_vecteur(vecteur{gen_from_vecteur(normal), D[0]}, VECT_SEQUENCE)), attrs,
      ctx);
}

gen cmd_sphere(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(nullptr);
  require_radian_mode(ctx);
  const vecteur& elements = args.vect();
  vecteur attrs = default_attributes(ctx);
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  if (n < 2) raise_bad_argument_value(nullptr);
  vecteur D(elements.begin(), elements.begin() + n);
  D[0] = pnt_geometry(D[0]);
  if (D[0].type != _VECT) D[0] = gen_from_vecteur(vecteur{D[0], gen(0), gen(0)}, VECT_POINT);
  D[1] = pnt_geometry(D[1]);
  if (D[1].type == _VECT) {
    gen h = D[1];
    if (D[1].subtype == VECT_POINT) {
      // The other end of a diameter from the centre given.
      h = gen_div(gen_sub(D[1], D[0]), gen(2));
      if (h.type != _VECT) raise_bad_argument_value(nullptr);
      D[0] = gen_div(gen_add(D[0], D[1]), gen(2));
    }
    D[1] = vecteur_l2_norm(h.vect(), ctx);
  }
  return pnt_make_with_attributes(gen_symbolic(fn_hypersphere, gen_from_vecteur(D, VECT_SEQUENCE)), attrs, ctx);
}

bool points_cospheric5(const gen& A, const gen& B, const gen& C, const gen& D, const gen& E,
                       const eval_context* ctx) {
  const gen b = gen_sub(B, A), c = gen_sub(C, A), d = gen_sub(D, A), e = gen_sub(E, A);
  if (gen_is_zero(b) || gen_is_zero(c) || gen_is_zero(d) || gen_is_zero(e)) return true;
  auto image = [&](const gen& w) { return gen_add(A, gen_div(w, gen_squared_norm(w, ctx))); };
  return points_coplanar4(image(b), image(c), image(d), image(e), ctx);
}

gen cmd_is_cospheric(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  const vecteur& v = args.vect();
  if (v.empty()) return gen(1);
  // A, then B (the first point that is not A), C off the line AB, D off the
  // circle ABC: the sphere through them is the one the others must lie on.
  // Only repetitions of A are skipped while B is sought; once B is set, a
  // point on the line AB, a repetition of A or of B included, lies on no
  // sphere with them.
  std::vector<gen> kept{pnt_geometry(v.front())};
  for (std::size_t k = 1; k < v.size(); ++k) {
    const gen X = pnt_geometry(v[k]);
    if (kept.size() == 1) {
      if (!vanishes(gen_sub(kept[0], X), ctx)) kept.push_back(X);
      continue;
    }
    if (points_collinear(kept[0], kept[1], X, ctx)) return gen(0);
    if (kept.size() == 2) {
      kept.push_back(X);
      continue;
    }
    // On the circle through A, B and C: on every sphere through it.
    if (points_concyclic4(kept[0], kept[1], kept[2], X, ctx)) continue;
    if (kept.size() == 3) {
      // Four points of one plane that are not on one circle lie on no
      // sphere; plane points all lie in one plane.
      if (!is_point3(X) || !is_point3(kept[0]) || points_coplanar4(kept[0], kept[1], kept[2], X, ctx))
        return gen(0);
      kept.push_back(X);
      continue;
    }
    if (!points_cospheric5(kept[0], kept[1], kept[2], kept[3], X, ctx)) return gen(0);
  }
  return gen(1);
}

}  // namespace zarn
