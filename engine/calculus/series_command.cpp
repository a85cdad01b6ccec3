// The series command: argument forms, expansion in an identifier, in a
// subexpression or in several variables, and the choice between the
// finite-point expansion and the mrv method.
#include <utility>

#include "arith/arith.h"
#include "calculus/contains.h"
#include "calculus/exp_rewrite.h"
#include "calculus/limit.h"
#include "calculus/limit_branch_cuts.h"
#include "calculus/mrv.h"
#include "calculus/series.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "calculus/trig_rewrite.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "prog/conditional.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

constexpr int default_series_order = 5;

bool is_equation(const gen& g) { return gen_is_symbolic_of(g, fn_equal) && is_pair(g.symb().argument); }

// The mrv expansion of s at +infinity in x, as an expression.
gen series_at_plus_infinity(const gen& s, const gen& x, int n, const eval_context* ctx) {
  gen c(0), w(0), k(0), remainder;
  series_vector S;
  mrv_leading_term(s, x, c, w, k, S, n, ctx);
  // No order of the mrv expansion found the leading term: an error, not a
  // lone remainder.
  if (!S.empty() && series_term_is_remainder(S.front()))
    raise_invalid_series_expansion("leading term not found", ctx);
  return mrv_series_to_gen(S, x, w, n, remainder, true, ctx);
}

// s with the functions whose argument comes to their branch cut in forms
// without a cut on the side (both sides of a finite point, where they must
// agree: ln(-1 + i*x) has one branch above the cut, another below, and no
// two-sided series).
gen series_beside_cuts(const gen& s, const gen& x, const gen& a, int d, const eval_context* ctx) {
  try {
    if (gen_is_inf(a) || d != 0) {
      const int side = gen_is_minus_infinity(a) ? -1 : gen_is_plus_infinity(a) ? 1 : d;
      return limit_beside_cuts(s, x, a, side, ctx, true);
    }
    const gen right = limit_beside_cuts(s, x, a, 1, ctx, true), left = limit_beside_cuts(s, x, a, -1, ctx, true);
    if (!gen_equal(right, left)) raise_invalid_series_expansion("Try unidirectional series", ctx);
    return right;
  } catch (const limit_undecided_error&) {
    raise_invalid_series_expansion("side of a branch cut not found", ctx);
  }
}

}  // namespace

gen series_at_point(const gen& e, const gen& x, const gen& a, int n, int d, const eval_context* ctx) {
  if (e.type != _IDNT && e.type != _SYMB && e.type > _COMPLEX)
    return gen_symbolic(fn_series, gen_from_vecteur(vecteur{e, x, a, gen(n)}, VECT_SEQUENCE));
  const gen prepared = limit_prepare(e, x, a, d, ctx);
  require_radian_mode(ctx);
  const gen s = series_beside_cuts(prepared, x, a, d, ctx);
  if (gen_is_plus_infinity(a)) return series_at_plus_infinity(s, x, n, ctx);
  if (gen_is_minus_infinity(a)) {
    const gen r = series_at_plus_infinity(subst(s, x, gen_neg(x), false, ctx), x, n, ctx);
    return subst(r, x, gen_neg(x), false, ctx);
  }
  if (d == 1 || d == -1) {
    const gen inv_x = gen_inv(x, ctx);
    const gen moved = subst(s, x, d == 1 ? gen_add(a, inv_x) : gen_sub(a, inv_x), false, ctx);
    const gen r = series_at_plus_infinity(moved, x, n, ctx);
    return subst(r, x, gen_inv(d == 1 ? gen_sub(x, a) : gen_sub(a, x), ctx), false, ctx);
  }
  const gen h = gen_sub(x, a);
  switch (s.type) {
    case _IDNT:
      if (identifier_is(s, x) && n == 0) return gen_add(a, gen_mul(h, symb_order_size(h)));
      return s;
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _COMPLEX: return s;
    case _SYMB: {
      series_vector S;
      series_of_expression_refined(S, s, x, a, n, d, ctx);
      gen remainder;
      return series_to_gen(S, h, remainder, true, ctx);
    }
    default: return gen_symbolic(fn_series, gen_from_vecteur(vecteur{s, x, a, gen(n)}, VECT_SEQUENCE));
  }
}

gen series_with_rewrites(const gen& e, const gen& x, const gen& a, int n, int d, const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur r;
    for (const gen& g : e.vect()) r.push_back(series_with_rewrites(g, x, a, n, d, ctx));
    return gen_from_vecteur(std::move(r));
  }
  return series_at_point(cmd_pow2exp(tan2sincos_rewrite(e, ctx), ctx), x, a, n, d, ctx);
}

gen series_dispatch(const gen& e, const gen& v, const gen& t, int n, int d, const eval_context* ctx) {
  gen var = v, point = t;
  int order = n, direction = d;
  if (is_equation(v)) {
    var = v.symb().argument.vect()[0];
    point = v.symb().argument.vect()[1];
    if (t.type != _SMALLINT_) raise_bad_argument_value(ctx);
    // x itself asked at order 0: only its value at the point is known.
    if (t.val == 0 && identifier_is(e, var)) return series_at_point(e, var, point, 0, 0, ctx);
    if (t.val != 0) {
      order = t.val < 0 ? -t.val : t.val;
      // A fourth argument reaches here in the order slot: 1 or -1 asks for
      // a one-sided expansion; the default order (5) is no direction.
      direction = d != 0 ? d : (n == 1 || n == -1) ? n : 0;
    } else {
      order = n;
      direction = 0;
    }
  }
  if (var.type == _VECT && point.type == _VECT) {
    const gen h = gen_from_identifier(identifier_from_cstring(" h"));
    vecteur moved;
    const vecteur& vars = var.vect();
    const vecteur& points = point.vect();
    if (vars.size() != points.size()) raise_invalid_dimension(ctx);
    for (std::size_t i = 0; i < vars.size(); ++i)
      moved.push_back(gen_add(points[i], gen_mul(h, gen_sub(vars[i], points[i]))));
    series_vector S = series_expand_spol1(subst_vecteur(e, vars, moved, false, ctx), h, gen(0), order, direction, ctx).spol1();
    if (!S.empty() && series_term_is_remainder(S.back())) S.pop_back();
    // The homogeneous parts up to the total degree asked for: the
    // composition may have computed some beyond it.
    while (!S.empty() && gen_is_greater(S.back().exponent, gen(order), ctx)) S.pop_back();
    gen remainder;
    return series_to_gen(S, gen(1), remainder, false, ctx);
  }
  if (var.type == _IDNT) return series_with_rewrites(e, var, point, order, direction, ctx);
  const gen fresh = gen_from_identifier(identifier_from_cstring("x"));
  const gen r = series_with_rewrites(subst(e, var, fresh, false, ctx), fresh, point, order, direction, ctx);
  return subst(r, fresh, var, false, ctx);
}

gen series_with_order_gen(const gen& e, const gen& v, const gen& t, const gen& order, const eval_context* ctx) {
  if (order.type != _SMALLINT_) raise_bad_argument_value(ctx);
  return series_dispatch(e, v, t, order.val, 0, ctx);
}

gen cmd_series(const gen& args, const eval_context* ctx) {
  // A sequence holds the arguments; a list is an expression (a list of
  // expressions, expanded one by one).
  if (args.type != _VECT || args.subtype != VECT_SEQUENCE) return series_dispatch(args, default_variable, gen(0), default_series_order, 0, ctx);
  vecteur v = args.vect();
  if (!v.empty()) v[0] = rewrite_when_by_assumption(rewrite_piecewise_as_when(v[0], ctx), ctx);
  switch (v.size()) {
    case 0: raise_too_few_arguments("series", ctx);
    case 1: return series_dispatch(v[0], default_variable, gen(0), default_series_order, 0, ctx);
    case 2: return series_with_order_gen(v[0], v[1], gen(0), gen(default_series_order), ctx);
    case 3:
      if ((v[1].type == _VECT && v[2].type == _VECT) || v[1].type == _IDNT || is_equation(v[1]) ||
          gen_is_symbolic_of(v[1], fn_at))
        return series_with_order_gen(v[0], v[1], v[2], gen(default_series_order), ctx);
      return series_with_order_gen(v[0], gen_make_equation(default_variable, v[1]), v[2], gen(default_series_order),
                                   ctx);
    case 4: return series_with_order_gen(v[0], v[1], v[2], v[3], ctx);
    case 5:
      if (v[3].type != _SMALLINT_ || v[4].type != _SMALLINT_) raise_too_many_arguments("series", ctx);
      return series_dispatch(v[0], v[1], v[2], v[3].val, v[4].val, ctx);
    default: raise_too_many_arguments("series", ctx);
  }
}

}  // namespace zarn
