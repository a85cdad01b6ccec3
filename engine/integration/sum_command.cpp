// The sum command and the summation routines behind it.
#include "integration/sum_command.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "calculus/contains.h"
#include "calculus/derive.h"
#include "calculus/limit.h"
#include "calculus/linearise.h"
#include "calculus/rewrite.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "calculus/trig_rewrite.h"
#include "prog/identifiers.h"
#include "lists/sequence_builders.h"
#include "prog/program_builders.h"
#include "elementary/commands.h"
#include "elementary/operator_commands.h"
#include "elementary/rounding_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "integration/commands.h"
#include "integration/f_of_f.h"
#include "integration/integrate_command.h"
#include "integration/sum_infinite.h"
#include "integration/sum_terms.h"
#include "normal/normal.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

gen as_sequence(const vecteur& v) { return gen_from_vecteur(v, VECT_SEQUENCE); }
gen as_list(const vecteur& v) { return gen_from_vecteur(v, VECT_LIST); }

int eval_level(const eval_context* ctx) { return eval_context_eval_level(ctx); }

// Holds the summation variable unevaluated for one scope: pushed on the
// context's quoted names, or flagged on the identifier without a context;
// undone on every exit, errors included.
class quoted_variable {
 public:
  quoted_variable(const gen& x, const eval_context* ctx) : ctx_(ctx), x_(x) {
    if (x_.type != _IDNT) return;
    if (ctx_ && ctx_->quoted_names) {
      ctx_->quoted_names->push_back(x_);
      pushed_ = true;
    } else {
      saved_ = x_.idnt().quoted;
      x_.idnt().quoted = 1;
      flagged_ = true;
    }
  }
  ~quoted_variable() {
    if (pushed_) ctx_->quoted_names->pop_back();
    if (flagged_) x_.idnt().quoted = saved_;
  }
  quoted_variable(const quoted_variable&) = delete;
  quoted_variable& operator=(const quoted_variable&) = delete;

 private:
  const eval_context* ctx_;
  gen x_;
  bool pushed_ = false;
  bool flagged_ = false;
  char saved_ = 0;
};

// a + b or a * b, a list combined with each element of the other side.
gen combine_elementwise(const gen& a, const gen& b, bool product, const eval_context* ctx) {
  if (a.type == _VECT && b.type == _VECT) {
    const vecteur& u = a.vect();
    const vecteur& v = b.vect();
    if (u.size() != v.size()) raise_invalid_dimension(ctx);
    vecteur out;
    out.reserve(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) out.push_back(combine_elementwise(u[i], v[i], product, ctx));
    return gen_from_vecteur(std::move(out), a.subtype);
  }
  if (a.type == _VECT || b.type == _VECT) {
    const gen& list = a.type == _VECT ? a : b;
    const gen& other = a.type == _VECT ? b : a;
    vecteur out;
    out.reserve(list.vect().size());
    for (const gen& g : list.vect())
      out.push_back(a.type == _VECT ? combine_elementwise(g, other, product, ctx) : combine_elementwise(other, g, product, ctx));
    return gen_from_vecteur(std::move(out), list.subtype);
  }
  return product ? gen_mul(a, b) : gen_add(a, b);
}

bool is_small_int(const gen& g) { return g.type == _SMALLINT_; }

// |b - a| < limit for two immediate integers, without overflow.
bool int_distance_below(const gen& a, const gen& b, long long limit) {
  return std::llabs(static_cast<long long>(b.val) - static_cast<long long>(a.val)) < limit;
}

gen limit_at(const gen& S, const gen& x, const gen& bound, const eval_context* ctx) {
  return gen_limit(S, x, bound, 0, ctx);
}

// The polygamma kernels Psi(u, k) of S whose argument u depends on x.
vecteur polygamma_kernels(const gen& S, const gen& x) {
  vecteur out;
  for (const gen& k : gen_collect_nodes_of_op(S, fn_Psi))
    if (gen_contains(k, x)) out.push_back(k);
  return out;
}

// The limit at +infinity of an antidifference whose polygamma kernels
// Psi(u, k) occur linearly with coefficients free of x, u tending to
// +infinity: Psi(u, k) tends to 0 for k >= 1, and Psi(u) - ln(u) to 0, so
// the limit is that of S with Psi(u, k) replaced by 0 and Psi(u) by ln(u)
// (the logarithms of the terms of order 0 cancel when the sum converges).
// The plain limit when a kernel is not of that kind.
gen antidifference_limit_at_infinity(const gen& S, const gen& x, const eval_context* ctx) {
  const vecteur kernels = polygamma_kernels(S, x);
  if (kernels.empty()) return limit_at(S, x, plus_infinity, ctx);
  const gen t = gen_from_identifier(identifier_from_string(" t"));
  vecteur replacements;
  for (const gen& k : kernels) {
    const gen& arg = k.symb().argument;
    gen u = arg, order(0);
    if (arg.type == _VECT) {
      if (arg.vect().size() != 2) return limit_at(S, x, plus_infinity, ctx);
      u = arg.vect()[0];
      order = arg.vect()[1];
    }
    if (order.type != _SMALLINT_ || order.val < 0 || gen_contains(order, x))
      return limit_at(S, x, plus_infinity, ctx);
    if (!gen_is_plus_infinity(limit_at(u, x, plus_infinity, ctx))) return limit_at(S, x, plus_infinity, ctx);
    const gen slope = derive_wrt_identifier(subst(S, k, t, false, ctx), t, ctx);
    if (gen_contains(slope, x) || gen_contains(slope, t)) return limit_at(S, x, plus_infinity, ctx);
    replacements.push_back(order.val == 0 ? cmd_ln(u, ctx) : gen(0));
  }
  return limit_at(subst_vecteur(S, kernels, replacements, false, ctx), x, plus_infinity, ctx);
}

// The Gamma nodes of S whose argument depends on x: the hypergeometric
// part of an antidifference found by Gosper's algorithm.
vecteur gamma_kernels(const gen& S, const gen& x) {
  vecteur out;
  for (const gen& k : gen_collect_nodes_of_op(S, fn_Gamma))
    if (gen_contains(k, x)) out.push_back(k);
  return out;
}

// The value at x = v of an antidifference holding Gamma(u(x)) nodes, as
// the limit of S(v + d) for d -> 0: Gamma(u) at a pole u(v) = -j (j >= 0
// an integer, binomial(n,k) at k = n + 1) is (-1)^j/(j! u'(v) d), the
// rational factors are normalised before d is 0, so that k^2/k at k = 0
// and 1/Gamma(0) give 0 instead of undef. false when the limit is not
// found finite.
bool antidifference_value(const gen& S, const gen& x, const gen& v, gen& value, const eval_context* ctx) {
  const gen d = gen_from_identifier(identifier_from_string(" d"));
  vecteur from, to;
  for (const gen& k : gamma_kernels(S, x)) {
    const gen& u = k.symb().argument;
    if (u.type == _VECT) return false;
    const gen u0 = cmd_ratnormal(subst(u, x, v, false, ctx));
    if (!(gen_is_integer(u0) && !gen_is_strictly_positive(u0, ctx))) continue;
    const gen slope = cmd_ratnormal(derive_wrt(u, x, ctx));
    if (gen_contains(slope, x) || gen_is_zero(slope)) return false;
    const gen j = gen_neg(u0);
    if (j.type != _SMALLINT_ || j.val > 1000) return false;
    const gen residue = gen_div(j.val % 2 ? gen(-1) : gen(1), gen_factorial(static_cast<unsigned>(j.val)));
    from.push_back(k);
    to.push_back(gen_div(residue, gen_mul(slope, d)));
  }
  gen near = from.empty() ? S : subst_vecteur(S, from, to, false, ctx);
  near = cmd_normal(subst(near, x, gen_add(v, d), false, ctx), ctx);
  value = cmd_normal(gen_eval(subst(near, d, gen(0), false, ctx), eval_level(ctx), ctx), ctx);
  return !gen_has_inf_or_undef(value) && !gen_contains(value, d);
}

// Gosper's antidifference holds for generic values of the parameters: its
// certificate may divide by n, or by (n - 1)*(n - 2) for
// sum((-1)^k*k^2*binomial(n,k),k,0,n), whose closed form 0 is wrong at
// n = 1 and 2. With one parameter in the bounds, the closed form D is
// compared with the explicit sums at its values 0..8 (other parameters of
// the term at fixed rational values); false on any difference.
bool closed_form_agrees_at_small_bounds(const gen& D, const gen& e, const gen& x, const gen& a, const gen& b,
                                        const eval_context* ctx) {
  const vecteur bound_names = expression_identifiers(gen_from_vecteur(vecteur{a, b}));
  if (bound_names.size() != 1) return true;
  const gen p = bound_names.front();
  vecteur others, fixed;
  for (const gen& n : expression_identifiers(gen_from_vecteur(vecteur{e, D})))
    if (!gen_equal(n, p) && !gen_equal(n, x)) {
      others.push_back(n);
      fixed.push_back(gen_div(gen(static_cast<int>(2 * others.size() + 5)), gen(static_cast<int>(others.size() + 2))));
    }
  const auto at = [&](const gen& g, int j) {
    const gen h = others.empty() ? g : subst_vecteur(g, others, fixed, false, ctx);
    return gen_eval(subst(h, p, gen(j), false, ctx), eval_level(ctx), ctx);
  };
  for (int j = 0; j <= 8; ++j) {
    const gen A = at(a, j), B = at(b, j);
    if (!is_small_int(A) || !is_small_int(B) || B.val < A.val - 1 || B.val - A.val > 200) continue;
    const gen direct = sum_over_int_range(at(e, j), x, A.val, B.val, ctx);
    const gen closed = at(D, j);
    if (gen_has_inf_or_undef(closed)) return false;
    if (gen_is_zero(cmd_normal(gen_sub(closed, direct), ctx))) continue;
    // Gamma values at fractions are compared by value.
    const gen c = gen_evalf_double(closed, 1, ctx), s = gen_evalf_double(direct, 1, ctx);
    if (c.type != _DOUBLE_ || s.type != _DOUBLE_ || !(std::abs(c.dbl - s.dbl) <= 1e-9 * (1 + std::abs(s.dbl))))
      return false;
  }
  return true;
}

}  // namespace

gen symb_sum(const gen& args) { return gen_symbolic(fn_sum, args); }

void sum_args_prepare(vecteur& v, const eval_context* ctx) {
  if (v.size() < 2) raise_bad_argument_value(ctx);
  const int level = eval_level(ctx);
  if (gen_is_symbolic_of(v[0], fn_quote)) v[0] = v[0].symb().argument;
  if (v[1].type != _IDNT) {
    if (gen_is_symbolic_of(v[1], fn_equal)) {
      const gen& arg = v[1].symb().argument;
      if (arg.type == _VECT && arg.vect().size() == 2) {
        gen left = arg.vect()[0];
        if (gen_is_symbolic_of(left, fn_quote)) left = left.symb().argument;
        v[1] = gen_symbolic(fn_equal, as_sequence(vecteur{left, gen_eval(arg.vect()[1], level, ctx)}));
      }
    } else {
      v[1] = gen_eval(v[1], level, ctx);
    }
  }
  for (std::size_t i = 2; i < v.size(); ++i) v[i] = gen_eval(v[i], level, ctx);
}

gen list_sum_or_product(const gen& args, bool product, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  if (v.empty()) return gen(product ? 1 : 0);
  std::size_t first = 0, last = v.size();
  const vecteur* taken = &v;
  if (args.subtype == VECT_SEQUENCE && v.size() >= 2 && v[0].type == _VECT && is_small_int(v[1])) {
    taken = &v[0].vect();
    first = static_cast<std::size_t>(v[1].val > 1 ? v[1].val - 1 : 0);
    last = taken->size();
    if (v.size() >= 3 && is_small_int(v[2]) && v[2].val >= 0 && static_cast<std::size_t>(v[2].val) < last)
      last = static_cast<std::size_t>(v[2].val);
  }
  gen total(product ? 1 : 0);
  for (std::size_t i = first; i < last; ++i) total = combine_elementwise(total, (*taken)[i], product, ctx);
  return total;
}

gen seq_sum_product_stepped(const gen& args, int mode, const eval_context* ctx) {
  const int level = eval_level(ctx);
  vecteur q = gen_to_vecteur(args);
  if (q.size() == 1) q = gen_to_vecteur(gen_eval(args, level, ctx));
  if (q.size() != 4 && q.size() != 5) {
    if (mode == 0) return cmd_dollar(args, ctx);
    return list_sum_or_product(as_list(q), mode == 1, ctx);
  }
  const gen start = gen_eval(q[2], level, ctx);
  const gen end = gen_eval(q[3], level, ctx);
  gen step = q.size() == 5 ? gen_eval(q[4], level, ctx) : gen(1);
  if (gen_is_zero(step)) raise_bad_argument_value(ctx);
  if (mode != 0 && (!is_small_int(start) || !is_small_int(end))) return list_sum_or_product(as_list(q), mode == 1, ctx);
  const gen& expr = q[0];
  const gen& var = q[1];
  const auto value_at = [&](const gen& h) {
    return subst_quoted(gen_eval(subst_quoted(expr, var, h, ctx), level, ctx), var, h, ctx);
  };
  if (mode == 0) {
    // The list of the terms is refused before it is built when it could
    // not fit (check_list_size); an unknown count (no numeric bounds)
    // passes.
    const gen count = gen_evalf_then_double(gen_abs(gen_div(gen_sub(end, start), step), ctx), 1, ctx);
    if (count.type == _DOUBLE_) check_list_size(std::floor(count.dbl) + 1, ctx);
  }
  vecteur values;
  gen h = start;
  if (gen_is_greater(start, end, ctx)) {
    if (gen_is_positive(step, ctx)) step = gen_neg(step);
    while (gen_is_greater_equal(h, end, ctx)) {
      check_user_interruption();
      values.push_back(value_at(h));
      h = gen_add(h, step);
    }
  } else {
    if (!gen_is_strictly_positive(step, ctx)) step = gen_neg(step);
    while (gen_is_greater_equal(end, h, ctx)) {
      check_user_interruption();
      values.push_back(value_at(h));
      h = gen_add(h, step);
    }
  }
  if (mode == 1) return cmd_multiply(as_list(values), ctx);
  if (mode == 2) return cmd_plus(as_list(values), ctx);
  return as_list(values);
}

gen sum_over_int_range(const gen& e, const gen& x, int lo, int hi, const eval_context* ctx) {
  // A sum from lo to hi < lo is minus the sum from hi+1 to lo-1; the range
  // from lo to lo-1 is empty (the rule would give it back unchanged).
  if (static_cast<long long>(hi) + 1 == lo) return gen(0);
  if (hi < lo) return gen_neg(sum_over_int_range(e, x, hi + 1, lo - 1, ctx));
  const int level = eval_level(ctx);
  gen total(0);
  for (long long i = lo; i <= hi; ++i) {
    check_user_interruption();
    total = gen_add(total, gen_eval(subst(e, x, gen(static_cast<int>(i)), false, ctx), level, ctx));
  }
  return total;
}

gen discrete_antiderivative(const gen& e, const gen& x, gen& remains, const eval_context* ctx) {
  if (x.type != _IDNT) raise_bad_argument_value(ctx);
  const vecteur kernels = lvar_depending_on(e, x, false);
  const vecteur trig = gen_collect_nodes_of_ops(as_list(kernels), {fn_sin, fn_cos, fn_tan});
  if (trig.empty()) return linear_apply(e, x, remains, ctx, sum_term_antidifference);
  // Trigonometric functions of x summed as complex exponentials, then
  // brought back to real and imaginary parts.
  vecteur exps;
  exps.reserve(trig.size());
  for (const gen& t : trig) exps.push_back(trig2exp_rewrite(t, ctx));
  const gen linear = cmd_lin(subst_vecteur(e, trig, exps, true, ctx), ctx);
  const gen S = linear_apply(linear, x, remains, ctx, sum_term_antidifference);
  return cmd_simplify(complex_rectangular_rewrite(S, ctx), ctx);
}

gen sum_definite(const gen& e, const gen& x, const gen& a, const gen& b, const eval_context* ctx) {
  // The terms run from a in steps of 1 while they do not pass b: numeric
  // bounds a distance apart that is not an integer end at a + floor(b - a).
  // The antidifference taken at b + 1 gave sum(k,k,1,7/2) = 63/8, not 6.
  const gen distance = gen_sub(b, a);
  if (distance.type == _FRAC || (distance.type == _DOUBLE_ && std::isfinite(distance.dbl) &&
                                 distance.dbl != std::floor(distance.dbl)))
    return sum_definite(e, x, a, gen_add(a, cmd_floor(distance, ctx)), ctx);
  if (is_small_int(a) && is_small_int(b) && int_distance_below(a, b, 100)) return sum_over_int_range(e, x, a.val, b.val, ctx);
  if (gen_is_inf(a) || gen_is_inf(b)) {
    gen result;
    if (sum_infinite(e, x, a, b, result, ctx)) return result;
  }
  gen r(0);
  const gen S = discrete_antiderivative(e, x, r, ctx);
  // The polygamma functions of an antidifference have no limit at
  // -infinity (their poles are the negative integers): the range is
  // reflected to the positive side, where they tend to 0 or to ln.
  if (gen_is_minus_infinity(a) && x.type == _IDNT && gen_is_zero(r) && !polygamma_kernels(S, x).empty()) {
    const gen reflected = subst_quoted(e, x, gen_neg(x), ctx);
    if (gen_is_plus_infinity(b))
      return gen_add(sum_definite(reflected, x, gen(1), plus_infinity, ctx), sum_definite(e, x, gen(0), b, ctx));
    if (!gen_is_inf(b)) return sum_definite(reflected, x, gen_neg(b), plus_infinity, ctx);
  }
  // An antidifference with Gamma factors (binomial sums) is taken at
  // finite bounds as a limit: the plain substitution meets poles of Gamma
  // and 0/0.
  if (x.type == _IDNT && gen_is_zero(r) && !gen_is_inf(a) && !gen_is_inf(b) && !gamma_kernels(S, x).empty()) {
    gen upper, lower;
    if (!antidifference_value(S, x, gen_add(b, gen(1)), upper, ctx) || !antidifference_value(S, x, a, lower, ctx))
      return symb_sum(as_sequence(vecteur{e, x, a, b}));
    const gen D = cmd_normal(gen_sub(upper, lower), ctx);
    if (!closed_form_agrees_at_small_bounds(D, e, x, a, b, ctx)) return symb_sum(as_sequence(vecteur{e, x, a, b}));
    return D;
  }
  const gen upper = gen_is_plus_infinity(b) && x.type == _IDNT ? antidifference_limit_at_infinity(S, x, ctx)
                    : gen_is_inf(b)                             ? limit_at(S, x, b, ctx)
                                                                : subst(S, x, gen_add(b, gen(1)), false, ctx);
  const gen lower = gen_is_inf(a) ? limit_at(S, x, a, ctx) : subst(S, x, a, false, ctx);
  const gen D = gen_sub(upper, lower);
  // A sum to infinity is a number: the values of the antidifference at the
  // bounds (rational multiples of pi^2, zeta values...) collected.
  if (gen_is_zero(r) && (gen_is_inf(a) || gen_is_inf(b)) && !gen_contains(D, x)) return cmd_normal(D, ctx);
  if (gen_is_zero(r)) return D;
  if (!is_small_int(a) || !is_small_int(b) || !int_distance_below(a, b, eval_context_sum_max_terms(ctx)))
    return symb_sum(as_sequence(vecteur{e, x, a, b}));
  return gen_add(D, sum_over_int_range(r, x, a.val, b.val, ctx));
}

gen cmd_sum(const gen& args, const eval_context* ctx) {
  const int level = eval_level(ctx);
  if (args.type != _VECT || args.subtype != VECT_SEQUENCE || args.vect().size() < 2)
    return list_sum_or_product(gen_eval(args, level, ctx), false, ctx);
  vecteur u = args.vect();
  imaginary_unit_as_variable(u, 1);
  sum_args_prepare(u, ctx);
  int n = static_cast<int>(u.size());
  range_args_normalise(u, n, ctx);
  if (is_small_int(u[1])) {
    u[0] = gen_eval(u[0], level, ctx);
    return list_sum_or_product(as_list(u), false, ctx);
  }
  if (n == 5) return seq_sum_product_stepped(as_sequence(u), 2, ctx);
  if (n == 4) {
    const gen& a = u[2];
    const gen& b = u[3];
    const gen gap = gen_sub(gen_sub(a, b), gen(1));
    if (gen_is_zero(gap)) return gen(0);
    if (gen_is_positive(gap, ctx))
      return gen_neg(cmd_sum(as_sequence(vecteur{u[0], u[1], gen_add(b, gen(1)), gen_sub(a, gen(1))}), ctx));
    if (gen_is_strictly_positive(gen_neg(a), ctx) && gen_is_positive(gen_neg(b), ctx))
      return cmd_sum(as_sequence(vecteur{subst_quoted(u[0], u[1], gen_neg(u[1]), ctx), u[1], gen_neg(b), gen_neg(a)}),
                     ctx);
    if (is_small_int(a) && is_small_int(b) && int_distance_below(a, b, eval_context_sum_max_terms(ctx)))
      return seq_sum_product_stepped(as_sequence(vecteur{u[0], u[1], a, b}), 2, ctx);
  }
  gen e = u[0];
  const gen& x = u[1];
  if (x.type == _IDNT) {
    quoted_variable held(x, ctx);
    e = gen_eval(e, level, ctx);
  }
  if (n == 2) {
    gen r(0);
    const gen S = discrete_antiderivative(e, x, r, ctx);
    if (gen_is_zero(r)) return S;
    return gen_add(S, symb_sum(as_list(vecteur{r, x})));
  }
  if (n == 3 || x.type != _IDNT) return list_sum_or_product(gen_eval(as_list(u), level, ctx), false, ctx);
  return sum_definite(e, x, u[2], u[3], ctx);
}

}  // namespace zarn
