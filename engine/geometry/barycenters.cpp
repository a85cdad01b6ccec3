#include "geometry/barycenters.h"
#include "platform/startup_code.h"

#include "arith/add.h"
#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/simplify.h"
#include "geo3d/space_geometry.h"
#include "geometry/points.h"
#include "geometry/points_on_objects.h"
#include "linalg/commands.h"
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

vecteur barycenter_attributes(const eval_context* ctx) {
  return vecteur{gen(eval_context_default_graphic_attributes(ctx))};
}

// Sums of points of one kind: plane points, or space points with the same
// number of coordinates. A value that is no point, or a point of the other
// kind than those already added, is a bad argument value.
class point_sum {
 public:
  void add(const gen& X, const gen& weight) {
    const gen P = point_value(X);
    const std::size_t dimension = P.type == _VECT ? P.vect().size() : 0;
    const gen term = gen_mul(weight, P);
    if (!started_) {
      dimension_ = dimension;
      sum_ = term;
      started_ = true;
    } else {
      if (dimension != dimension_) raise_bad_argument_value(nullptr);
      sum_ = gen_add(sum_, term);
    }
  }
  bool empty() const { return !started_; }
  // The sum divided by d, a space point marked as one.
  gen divided_by(const gen& d) const {
    gen G = gen_div(sum_, d);
    if (G.type == _VECT) G = gen_as_point(G);
    return G;
  }

 private:
  static gen point_value(const gen& X) {
    const gen G = pnt_geometry(X);
    if (G.type == _VECT) {
      const vecteur& c = G.vect();
      if (c.size() == 2 && G.subtype == VECT_LIST) return point_affix(c[0], c[1]);
      if (G.subtype == VECT_POINT || (G.subtype == VECT_LIST && c.size() == 3)) return gen_as_point(G);
      raise_bad_argument_value(nullptr);
    }
    if (gen_is_undef(G) || gen_is_graphic_object(G) || gen_is_symbolic_of(G, fn_hyperplan) || gen_is_symbolic_of(G, fn_hypersphere) ||
        gen_is_symbolic_of(G, fn_hypersurface))
      raise_bad_argument_value(nullptr);
    return G;
  }

  gen sum_{0};
  std::size_t dimension_ = 0;
  bool started_ = false;
};

bool weight_sum_is_zero(const gen& g, const eval_context* ctx) {
  return gen_is_zero(g) || gen_is_zero(simplify_core(g, ctx));
}

}  // namespace

gen cmd_element(const gen& args, const eval_context* ctx) {
  vecteur attrs = barycenter_attributes(ctx);
  const vecteur arguments = gen_seq_to_vecteur(args);
  const int n = graphic_attributes_parse(arguments, attrs, ctx);
  if (n <= 0) raise_invalid_dimension(nullptr);
  const gen data = n == 1 ? arguments[0]
                          : gen_from_vecteur(vecteur(arguments.begin(), arguments.begin() + n), VECT_SEQUENCE);
  return element_of_object(data, attrs, ctx);
}

gen weighted_barycenter(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  const vecteur& elements = args.vect();
  vecteur attrs = barycenter_attributes(ctx);
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  point_sum S;
  gen W(0);
  for (int k = 0; k < n; ++k) {
    const gen& X = elements[k];
    if (X.type == _VECT && X.subtype != VECT_POINT) {
      if (X.vect().size() != 2) raise_bad_argument_value(nullptr);
      const gen& w = X.vect()[1];
      if (w.type == _VECT || gen_is_graphic_object(w)) raise_bad_argument_value(nullptr);
      S.add(X.vect()[0], w);
      W = gen_add(W, w);
    } else {
      S.add(X, gen(1));
      W = gen_add(W, gen(1));
    }
  }
  if (weight_sum_is_zero(W, ctx)) raise_bad_argument_value_msg("Sum of coeff is 0");
  return pnt_make_with_attributes(S.divided_by(W), attrs, ctx);
}

gen cmd_barycenter(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().empty()) raise_bad_argument_value(nullptr);
  const vecteur& v = args.vect();
  // One list of two rows is a table of points over weights, unless its
  // second row is itself a weighted point object. A sequence of two
  // weighted points is never a table: barycenter([1+i, 1], [3, 2]) weighs
  // 1+i by 1 and 3 by 2.
  if (args.subtype != VECT_SEQUENCE && v.size() == 2 && gen_is_matrix(args) && !v[1].vect().empty() &&
      !gen_is_symbolic_of(v[1].vect()[0], fn_pnt))
    return weighted_barycenter(cmd_tran(args), ctx);
  return weighted_barycenter(args, ctx);
}

gen cmd_isobarycenter(const gen& args, const eval_context* ctx) {
  if (args.type == _VECT && args.subtype != VECT_POINT) {
    vecteur attrs = barycenter_attributes(ctx);
    const vecteur& elements = args.vect();
    const int n = graphic_attributes_parse(elements, attrs, ctx);
    if (n <= 0) raise_invalid_dimension(nullptr);
    point_sum S;
    for (int k = 0; k < n; ++k) S.add(elements[k], gen(1));
    return pnt_make_with_attributes(S.divided_by(gen(n)), attrs, ctx);
  }
  if (gen_is_symbolic_of(args, fn_pnt)) {
    const gen G = pnt_geometry(args);
    // A point object, or an object that is no list of vertices (a circle,
    // a curve), as it is.
    if (G.type != _VECT || G.subtype == VECT_POINT || G.vect().size() < 2) return args;
    const vecteur& v = G.vect();
    // A closed polygon repeats its first vertex at the end; that copy is
    // not a vertex of its own. A segment or an open polygon keeps all.
    std::size_t m = v.size();
    if (v.back() == v.front()) --m;
    point_sum S;
    for (std::size_t k = 0; k < m; ++k) S.add(v[k], gen(1));
    return cmd_point(S.divided_by(gen(static_cast<int>(m))), ctx);
  }
  return cmd_point(args, ctx);
}

ZARN_STARTUP_CODE void register_barycenter_commands() {
  static const unary_function_eval isobarycenter_object(cmd_isobarycenter, "isobarycenter");
  function_ref_register(&isobarycenter_object, 0, 1);
  static const unary_function_eval barycenter_object(cmd_barycenter, "barycenter");
  function_ref_register(&barycenter_object, 0, 1);
  static const unary_function_eval element_object(cmd_element, "element");
  function_ref_register(&element_object, 0, 1);
}

}  // namespace zarn
