// Extension values back to expressions (the extension case of r2sym_gen and
// r2sym_rows).
#include "normal/ext_expression.h"

#include <functional>

#include "arith/arith.h"
#include "arith/fraction_pair.h"
#include "calculus/subst.h"
#include "linalg/random_vectors.h"
#include "normal/alg_ext.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

using converter = std::function<gen(const gen&)>;

// The roots of a quadratic coefficient list, a negative leading number
// made positive first: the first root is then the one with the larger real
// part (or, for complex roots, the larger imaginary part), the
// distinguished root of an extension.
vecteur roots_of_quadratic(const vecteur& q, const eval_context* ctx) {
  if (q.size() != 3 || gen_is_exactly_zero(q[0])) raise_bad_argument_value_msg("No root found for pmin");
  if (q[0].type <= _FRAC && gen_fast_sign(q[0], ctx) < 0)
    return quadratic_roots(gen_neg(q[0]), gen_neg(q[1]), gen_neg(q[2]), ctx);
  return quadratic_roots(q[0], q[1], q[2], ctx);
}

// Of the two roots of the quadratic the value satisfies, the one nearer to
// its numeric value (the first when they cannot be told apart).
gen nearer_root(const vecteur& roots, const gen& number, const eval_context* ctx) {
  return nearest_candidate(roots, number, ctx) == 1 ? roots.back() : roots.front();
}

gen extension_case(const gen& e, const converter& convert, const std::function<gen(const vecteur&, const gen&, const gen&)>& pick,
                   const eval_context* ctx) {
  const gen r = ext_reduce(e.pair()[0], e.pair()[1]);
  if (r.type != _EXT) return convert(r);
  const gen q = gen_from_vecteur(min_pol(r.pair()[1]));
  vecteur v;
  // A value with parameters may be a root of a quadratic, (x-3)*x^(1/4)^2
  // whose square (x-3)^2*x is free of the root; but which root of the
  // quadratic it is changes with the parameters (here at x = 3), so no
  // root of it names the value. Such a value is written through its own
  // root, and the quadratic test (Euclid over the parameters) is skipped.
  const bool parameters = holds_polynomial(r.pair()[0]) || holds_polynomial(r.pair()[1]);
  const int k = parameters && q.vect().size() != 3 ? 0 : is_root_of_deg2(r, v);
  if (k == 2) return ckdeg2_rootof(convert(r.pair()[0]), convert(q), ctx);
  if (k == 1) {
    const gen w = convert(gen_from_vecteur(v));
    return pick(roots_of_quadratic(w.vect(), ctx), convert(r.pair()[0]), convert(q));
  }
  const vecteur& m = q.vect();
  bool pure_power = m.size() > 2 && gen_is_one(m.front());
  for (std::size_t i = 1; pure_power && i + 1 < m.size(); ++i) pure_power = gen_is_exactly_zero(m[i]);
  const gen value = convert(r.pair()[0]);
  if (pure_power && value.type == _VECT) {
    const int n = static_cast<int>(m.size()) - 1;
    const gen rho = gen_pow(convert(gen_neg(m.back())), gen_from_fraction(fraction(gen(1), gen(n))), ctx);
    // The powers of the root evaluated: (x^(1/6))^3 is sqrt(x).
    const vecteur& c = value.vect();
    gen sum(0);
    for (std::size_t i = 0; i < c.size(); ++i) {
      const int k = static_cast<int>(c.size() - 1 - i);
      if (gen_is_exactly_zero(c[i])) continue;
      sum = gen_add(sum, gen_mul(c[i], gen_pow(rho, gen(k), ctx)));
    }
    return sum;
  }
  return ext_to_expression(value, convert(q), ctx);
}

}  // namespace

int is_root_of_deg2(const gen& e, vecteur& quadratic) {
  if (e.type != _EXT || e.pair()[0].type != _VECT) raise_bad_argument_value_msg("sym2poly/is_root_of_deg2");
  if (min_pol(e.pair()[1]).size() == 3) return 2;
  quadratic.clear();
  // e^2 = s/h: over a tower the square may come over a denominator h
  // free of the extension.
  gen s, h;
  gen_split_num_den(ext_mul(e, e, nullptr), s, h);
  if (s.type != _EXT) {
    quadratic = {h, gen(0), gen_neg(s)};
    return 1;
  }
  if (s.pair()[0].type != _VECT) raise_bad_argument_value_msg("sym2poly/is_root_of_deg2");
  const vecteur& sv = s.pair()[0].vect();
  const vecteur& ev = e.pair()[0].vect();
  if (sv.size() != ev.size()) return 0;
  gen b = ev.front();
  gen t = gen_neg(sv.front());
  gen_simplify_pair(b, t);
  const gen w = gen_add(gen_mul(b, s), gen_mul(t, e));
  // w free of the extension, a fraction of an extension value included.
  if (w.type == _EXT || (w.type == _FRAC && w.frac().num.type == _EXT)) return 0;
  quadratic = {gen_mul(b, h), t, gen_neg(w)};
  return 1;
}

gen ckdeg2_rootof(const gen& value, const gen& pmin, const eval_context* ctx) {
  if (value.type != _VECT || pmin.type != _VECT) raise_bad_argument_value_msg("sym2poly/ckdeg2_rootof");
  if (pmin.vect().size() != 3) return ext_to_expression(value, pmin, ctx);
  if (value.vect().size() != 2) raise_bad_argument_value_msg("sym2poly/ckdeg2_rootof");
  const gen root = roots_of_quadratic(pmin.vect(), ctx).front();
  return gen_add(gen_mul(value.vect()[0], root), value.vect()[1]);
}

gen extension_to_expression_flat(const gen& e, const vecteur& l, const eval_context* ctx) {
  // Both roots of the quadratic are candidates: e (say -sqrt(2) written
  // over a larger field) is told apart by its numeric value.
  return extension_case(
      e, [&](const gen& g) { return r2sym_gen(g, l, ctx); },
      [&](const vecteur& roots, const gen& value, const gen& q) { return nearer_root(roots, make_EXT(value, q), ctx); },
      ctx);
}

gen extension_to_expression_rows(const gen& e, vecteur::const_iterator first, vecteur::const_iterator last,
                                 const eval_context* ctx) {
  const converter convert = [&](const gen& g) { return r2sym_rows(g, first, last, ctx); };
  // The root the value stands for is told apart numerically: the current
  // row's variables are set to 0, then to random integers, until the value
  // and the two roots approximate to numbers with distinct roots.
  const auto pick = [&](const vecteur& roots, const gen& value, const gen& q) -> gen {
    // With no row left the value is a number: told apart directly (taking
    // the first root would turn -sqrt(6) into sqrt(6)).
    if (first == last || first->type != _VECT) return nearer_root(roots, make_EXT(value, q), ctx);
    const vecteur& row = first->vect();
    vecteur h = vecteur_zeros(row.size());
    evaluation_points points;
    for (int attempt = 0; attempt < 10; ++attempt) {
      const gen o = make_EXT(subst_vecteur(value, row, h, false, ctx), subst_vecteur(q, row, h, false, ctx));
      const vecteur at{gen_eval(subst_vecteur(roots.front(), row, h, false, ctx), 1, ctx),
                       gen_eval(subst_vecteur(roots.back(), row, h, false, ctx), 1, ctx)};
      // Undecided (equal roots there, or no numeric values): the next point.
      const int k = nearest_candidate(at, o, ctx);
      if (k >= 0) return k == 1 ? roots.back() : roots.front();
      h = points.next(row.size());
    }
    return roots.front();
  };
  return extension_case(e, convert, pick, ctx);
}

}  // namespace zarn
