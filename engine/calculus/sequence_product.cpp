// seq, product and mul.
#include "calculus/sequence_product.h"

#include <cmath>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "calculator/commands.h"
#include "calculus/range_product.h"
#include "elementary/commands.h"
#include "elementary/rounding_commands.h"
#include "integration/integrate_command.h"
#include "integration/sum_command.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "calculus/argument_readers.h"
#include "prog/program_builders.h"
#include "prog/commands.h"
#include "poly/poly_convert.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

gen product_args(const vecteur& v) { return gen_from_vecteur(v, VECT_SEQUENCE); }
gen product_list(const vecteur& v) { return gen_from_vecteur(v, VECT_LIST); }

bool product_small_int(const gen& g) { return g.type == _SMALLINT_; }

gen unevaluated_product(const vecteur& items) { return gen_symbolic(fn_product, product_args(items)); }

// A bound or step with a finite real value: the list can be walked.
bool seq_walkable(const gen& g, const eval_context* ctx) {
  const gen d = gen_evalf_double(g, 1, ctx);
  return d.type == _SMALLINT_ || (d.type == _DOUBLE_ && std::isfinite(d.dbl));
}

gen product_of_sequence(vecteur u, const eval_context* ctx);

// The product of expr for k = lo .. hi with bounds that are not both
// immediate integers: a closed form when expr is rational in k, else the
// unevaluated node.
gen product_over_symbolic_bounds(const vecteur& items, const eval_context* ctx) {
  const gen& index = items[1];
  if (index.type != _IDNT) {
    // An index that is not a name (an indexed name, say) stands aside for
    // a private name while the product is computed.
    const gen x = gen_from_identifier(identifier_anonymous());
    const gen e = subst_quoted(items[0], index, x, ctx);
    const gen r = product_over_symbolic_bounds(vecteur{e, x, items[2], items[3]}, ctx);
    return subst_quoted(r, x, index, ctx);
  }
  const vecteur w = eval_with_quoted_vars(items, vecteur{index}, ctx);
  const gen& lo = w[2];
  const gen& hi = w[3];
  // A bound is a number or an expression: a list, an interval or a string
  // there went into the product of the rational function as if it were
  // one (product(x, x, 1 .. 2, 3) gave 6/factorial(0 .. 1)).
  for (const gen& bound : {lo, hi})
    if (bound.type == _VECT || bound.type == _STRING || gen_is_symbolic_of(bound, fn_interval))
      raise_bad_argument_value(nullptr);
  // The factors run from lo in steps of 1 while they do not pass hi:
  // numeric bounds a distance apart that is not an integer end at
  // lo + floor(hi - lo). The closed form at hi gave product(k,k,1/2,3) =
  // 6/sqrt(pi), not 15/8.
  const gen distance = gen_sub(hi, lo);
  if ((distance.type == _FRAC && gen_is_strictly_positive(distance, ctx)) ||
      (distance.type == _DOUBLE_ && std::isfinite(distance.dbl) && distance.dbl > 0 &&
       distance.dbl != std::floor(distance.dbl)))
    return product_of_sequence(vecteur{items[0], index, lo, gen_add(lo, cmd_floor(distance, ctx))}, ctx);
  // Integer bounds too large for a loop: the closed form would evaluate
  // factorials of them.
  if (gen_is_integer(lo) && gen_is_integer(hi)) return unevaluated_product(w);
  vecteur vars{index};
  lvar_collect(w[0], vars);
  // Rational in k: no other variable depends on k.
  for (std::size_t i = 1; i < vars.size(); ++i)
    if (!gen_is_exactly_zero(derive_wrt(vars[i], index, ctx))) return unevaluated_product(w);
  if (gen_contains_identifier(lo, index) || gen_contains_identifier(hi, index)) return unevaluated_product(w);
  const int dim = static_cast<int>(vars.size());
  gen num, den;
  gen_split_num_den(sym2r_gen(w[0], vars, ctx), num, den);
  if (num.type == _EXT || den.type == _EXT) return unevaluated_product(w);
  gen result;
  if (!rational_range_product(polynome_from_gen(num, dim), polynome_from_gen(den, dim), vars, lo, hi, result, ctx))
    return unevaluated_product(w);
  return result;
}

gen product_of_sequence(vecteur u, const eval_context* ctx) {
  imaginary_unit_as_variable(u, 1);
  sum_args_prepare(u, ctx);
  int n = static_cast<int>(u.size());
  range_args_normalise(u, n, ctx);
  // An integer in the index place: the product of the values, as sum does.
  if (product_small_int(u[1])) {
    u[0] = gen_eval(u[0], eval_context_eval_level(ctx), ctx);
    return list_sum_or_product(product_list(u), true, ctx);
  }
  if (n == 4 || n == 5) {
    // A step without a finite real value walks no range.
    if (n == 5 && !seq_walkable(u[4], ctx)) return unevaluated_product(u);
    const gen& a = u[2];
    const gen& b = u[3];
    if (!product_small_int(a) || !product_small_int(b)) {
      if (n == 4) return product_over_symbolic_bounds(u, ctx);
      // A stepped product needs integer bounds.
      return unevaluated_product(u);
    }
    if (n == 4 && b.val < a.val) {
      if (static_cast<long long>(b.val) + 1 == a.val) return gen(1);
      return gen_inv(product_of_sequence(vecteur{u[0], u[1], gen(b.val + 1), gen(a.val - 1)}, ctx), ctx);
    }
  }
  return seq_sum_product_stepped(product_args(u), 1, ctx);
}

}  // namespace

gen cmd_seq(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.subtype != VECT_SEQUENCE || args.vect().empty())
    return seq_sum_product_stepped(args, 0, ctx);
  vecteur items = args.vect();
  imaginary_unit_as_variable(items, 1);
  if (items.size() == 1)
    items[0] = gen_eval(items[0], eval_context_eval_level(ctx), ctx);
  else if (gen_is_symbolic_of(items[0], fn_quote))
    items[0] = items[0].symb().argument;
  if (items.size() == 4 || items.size() == 5) {
    // Bounds or a step without a finite real value (n, +infinity) give no
    // list to walk: the call stays as it is.
    const int level = eval_context_eval_level(ctx);
    for (std::size_t i = 2; i < items.size(); ++i) {
      items[i] = gen_eval(items[i], level, ctx);
      if (!seq_walkable(items[i], ctx)) return gen_symbolic(fn_seq, args);
    }
  }
  return seq_sum_product_stepped(product_args(items), 0, ctx);
}

gen cmd_product(const gen& args, const eval_context* ctx) {
  const int level = eval_context_eval_level(ctx);
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE) return product_of_sequence(args.vect(), ctx);
  if (args.type == _VECT) return list_sum_or_product(gen_eval(args, level, ctx), true, ctx);
  const gen value = gen_eval(args, level, ctx);
  if (value.type == _VECT) return cmd_product(value, ctx);
  return seq_sum_product_stepped(args, 1, ctx);
}

}  // namespace zarn
