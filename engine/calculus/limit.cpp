// Limits, bounded_function and their command objects.
#include "calculus/limit.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "arith/arith.h"
#include "arith/compare.h"
#include "calculus/contains.h"
#include "calculus/derive.h"
#include "calculus/exp_rewrite.h"
#include "calculus/hyp_rewrite.h"
#include "calculus/mrv.h"
#include "calculus/rewrite.h"
#include "calculus/series.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "calculus/trig_rewrite.h"
#include "compat/library_utilities.h"
#include "elementary/command_table.h"
#include "elementary/exp_command.h"
#include "elementary/sqrt_log_commands.h"
#include "export/latex.h"
#include "normal/commands.h"
#include "normal/normal.h"
#include "prog/conditional.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "elementary/rounding_commands.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

function_ref fn_limit, fn_series;

namespace {

// The function of k is at position b >= 1 of the registered asymptotic
// rewrites; 0 when it has none.
int limit_rewrite_position(const gen& k) {
  if (k.type != _SYMB) return 0;
  for (std::size_t b = 0; b < asymptotic_rewrite_functions.size(); ++b)
    if (*asymptotic_rewrite_functions[b] == k.symb().operation) return static_cast<int>(b) + 1;
  return 0;
}

bool has_discontinuous_function(const gen& h) {
  return !gen_collect_nodes_of_ops(h, std::vector<function_ref>{fn_sign, fn_floor, fn_ceil, fn_round}).empty();
}

// The value at x = a of each node of h, from the leaves up, each value
// normalised before the node above sees it: at a = pi the exponent of
// (x/pi)^(1/(x-pi)) is 1/(pi-pi), which unnormalised let 1^(...) be 1.
// finite is cleared when a node inside h has no finite value there (the
// substitution then says nothing of the limit).
gen value_by_nodes(const gen& h, const gen& x, const gen& a, bool& finite, const eval_context* ctx) {
  if (!finite || !gen_contains(h, x)) return h;
  if (identifier_is(h, x)) return a;
  gen value;
  if (h.type == _VECT) {
    vecteur v;
    for (const gen& g : h.vect()) v.push_back(value_by_nodes(g, x, a, finite, ctx));
    return gen_from_vecteur(std::move(v), h.subtype);
  }
  if (h.type != _SYMB) return subst_quoted(h, x, a, ctx);
  const gen arg = value_by_nodes(h.symb().argument, x, a, finite, ctx);
  if (!finite) return symbol_undef;
  value = cmd_ratnormal(gen_eval(gen_symbolic(h.symb().operation, arg), eval_context_eval_level(ctx), ctx));
  if (gen_has_inf_or_undef(value)) finite = false;
  return value;
}

// Whether a node of h takes the unsigned infinity at x = a, the nodes
// valued from the leaves up. An even power of that infinity evaluates to
// +infinity, which then says nothing of the direction: x^(2/3), kept as
// (x^(1/3))^2, is infinity^2 at -infinity, yet of no real sign there.
bool meets_unsigned_infinity(const gen& h, const gen& x, const gen& a, gen& value, const eval_context* ctx) {
  value = h;
  if (!gen_contains(h, x)) return false;
  if (identifier_is(h, x)) {
    value = a;
    return false;
  }
  if (h.type == _VECT) {
    vecteur v;
    for (const gen& g : h.vect()) {
      gen e;
      if (meets_unsigned_infinity(g, x, a, e, ctx)) return true;
      v.push_back(e);
    }
    value = gen_from_vecteur(std::move(v), h.subtype);
    return false;
  }
  if (h.type != _SYMB) {
    value = subst_quoted(h, x, a, ctx);
    return false;
  }
  gen arg;
  if (meets_unsigned_infinity(h.symb().argument, x, a, arg, ctx)) return true;
  value = gen_eval(gen_symbolic(h.symb().operation, arg), eval_context_eval_level(ctx), ctx);
  return gen_is_infinity_symbol(value);
}

// The value of h at x = a by substitution, evaluated (undef where it has
// none, as for 0/0, or where a node inside h has none); the unsigned
// infinity of a pole of h itself.
gen direct_substitution(const gen& h, const gen& x, const gen& a, const eval_context* ctx) {
  const gen normal = cmd_ratnormal(h);
  const gen s = subst_quoted(normal, x, a, ctx);
  const gen plain = cmd_non_recursive_normal(gen_eval(s, eval_context_eval_level(ctx), ctx), ctx);
  if (gen_is_undef(plain)) return plain;
  if (gen_is_inf(a) && (gen_is_plus_infinity(plain) || gen_is_minus_infinity(plain))) {
    gen value;
    if (meets_unsigned_infinity(normal, x, a, value, ctx)) return symbol_undef;
  }
  // At an infinity the inner nodes are infinite by nature (cosh(x) in
  // 1/cosh(x)): the evaluated substitution alone decides there.
  if (h.type == _SYMB && !gen_is_inf(a)) {
    bool finite = true;
    const gen arg = value_by_nodes(h.symb().argument, x, a, finite, ctx);
    if (!finite) return symbol_undef;
    // The top node may be a pole (1/(x-pi)): its value is then infinite.
    const gen top = cmd_ratnormal(gen_eval(gen_symbolic(h.symb().operation, arg), eval_context_eval_level(ctx), ctx));
    if (gen_is_undef(top)) return top;
    // ln(x-pi) at pi: the plain substitution kept ln(pi-pi).
    if (gen_has_inf_or_undef(top) && !gen_has_inf_or_undef(plain)) return top;
  }
  return plain;
}

// c, whose sines and cosines of a series argument oscillate, stays
// bounded: built from them and constants by sums, products, positive
// integer powers and exp, or a sine, cosine, atan or tanh of anything.
// 1/sin(x) or sin(x)^-2 is not: no "bounded function" then.
bool bounded_in_oscillations(const gen& c) {
  if (!has_oscillating_trig(c)) return true;
  if (c.type != _SYMB) return true;
  const function_ref& f = c.symb().operation;
  const gen& arg = c.symb().argument;
  if (f == fn_sin || f == fn_cos || f == fn_atan || f == fn_tanh) return true;
  if (f == fn_exp) return bounded_in_oscillations(arg);
  if (f == fn_plus || f == fn_times || f == fn_minus) {
    if (arg.type != _VECT) return bounded_in_oscillations(arg);
    for (const gen& g : arg.vect())
      if (!bounded_in_oscillations(g)) return false;
    return true;
  }
  if (f == fn_pow && is_pair(arg)) {
    const gen& n = arg.vect()[1];
    return n.type == _SMALLINT_ && n.val > 0 && bounded_in_oscillations(arg.vect()[0]);
  }
  return false;
}

// The limit of an oscillating leading coefficient: a new bounded function
// where it is bounded, otherwise none (undef, as for x*sin(x)).
gen oscillating_limit(const gen& c, const eval_context* ctx) {
  return bounded_in_oscillations(c) ? new_bounded_function(ctx) : symbol_undef;
}

gen limit_by_series(const gen& q, const gen& x, const gen& a, const eval_context* ctx) {
  series_vector s{series_term(symbol_undef, gen(0))};
  for (double order = limit_start_order; !s.empty() && series_term_is_remainder(s.front()) && order < 64.0;
       order = order * 1.5 + 1) {
    series_of_expression(q, x, a, static_cast<int>(order), 0, s, ctx);
    // Nothing but O(h^k) with k > 0 (exp(-1/x^2)/x^10, flat at 0): the
    // function tends to 0 whatever its first term.
    if (!s.empty() && series_term_is_remainder(s.front()) && gen_is_strictly_positive(s.front().exponent, ctx) &&
        !gen_is_plus_infinity(s.front().exponent))
      return gen(0);
  }
  if (!s.empty() && series_term_is_remainder(s.front())) raise_series_max_order(ctx);
  if (s.empty() || gen_is_greater_checked(s.front().exponent, gen(0), ctx)) return gen(0);
  if (gen_is_greater_checked(gen_neg(s.front().exponent), gen(0), ctx)) {
    // c*h^-k with k even keeps the sign of c on both sides: -1/x^2 tends
    // to -infinity, so exp(-1/x^2) to 0. An odd k, or a sign not known,
    // leaves the unsigned infinity.
    const gen& k = s.front().exponent;
    const gen& c = s.front().coeff;
    if (k.type == _SMALLINT_ && k.val % 2 == 0 && !gen_contains(c, x) && !has_oscillating_trig(c)) {
      if (gen_is_strictly_positive(c, ctx)) return plus_infinity;
      if (gen_is_strictly_positive(gen_neg(c), ctx)) return minus_infinity;
    }
    return symbol_infinity;
  }
  if (!gen_is_zero(s.front().exponent)) raise_invalid_series_expansion("should not occur", ctx);
  const gen c = s.front().coeff;
  if (gen_contains(c, x)) raise_invalid_series_expansion("Try unidirectional series", ctx);
  if (has_oscillating_trig(c)) return oscillating_limit(c, ctx);
  return c;
}

// Whether e is a product of at least two factors, each exp(u) or 1/exp(u);
// the sum of the signed arguments goes to exponent.
bool product_of_exponentials(const gen& e, gen& exponent) {
  if (!gen_is_symbolic_of(e, fn_times) || e.symb().argument.type != _VECT) return false;
  const vecteur& factors = e.symb().argument.vect();
  if (factors.size() < 2) return false;
  gen sum(0);
  for (const gen& f : factors) {
    if (gen_is_symbolic_of(f, fn_exp)) {
      sum = gen_add(sum, f.symb().argument);
    } else if (gen_is_symbolic_of(f, fn_inv) && gen_is_symbolic_of(f.symb().argument, fn_exp)) {
      sum = gen_sub(sum, f.symb().argument.symb().argument);
    } else {
      return false;
    }
  }
  exponent = sum;
  return true;
}

gen limit_by_mrv(gen q, const gen& x, const gen& a, int d, const eval_context* ctx) {
  if (!gen_is_inf(a)) {
    const gen inv_x = gen_inv(x, ctx);
    q = subst(q, x, d < 0 ? gen_sub(a, inv_x) : gen_add(a, inv_x), false, ctx);
    // x - pi becomes pi - 1/x - pi, whose pi - pi the evaluation keeps:
    // the arguments are normalised so that the mrv method sees -1/x (it
    // took exp(1/(x-pi)) for a constant beside pi).
    if (!gen_is_integer(a) && a.type != _FRAC) q = normal_core(q, true, ctx);
  } else if (gen_is_minus_infinity(a)) {
    q = subst(q, x, gen_neg(x), false, ctx);
  }
  gen c(0), w(0), k(0);
  series_vector s;
  mrv_leading_term(q, x, c, w, k, s, limit_start_order, ctx);
  // A leading coefficient still unknown after the last order is no
  // answer: "no limit" (undef) would be wrong.
  if (gen_is_undef(c)) raise_series_max_order(ctx);
  if (gen_is_greater_checked(k, gen(0), ctx)) return gen(0);
  if (gen_is_zero(k)) {
    if (has_oscillating_trig(c)) return oscillating_limit(c, ctx);
    // A coefficient that still holds the variable (a node the expansions
    // took for a constant) is no limit.
    if (gen_contains(c, x)) raise_series_max_order(ctx);
    return c;
  }
  gen I = subst(c, x, plus_infinity, false, ctx);
  while (gen_is_undef(I) || gen_is_zero(I) || gen_is_infinity_symbol(I)) {
    if (!gen_contains(c, x)) {
      I = c;
      break;
    }
    series_vector again;
    mrv_leading_term(c, x, c, w, k, again, limit_start_order, ctx);
    if (gen_is_undef(c)) raise_series_max_order(ctx);
    I = subst(c, x, plus_infinity, false, ctx);
  }
  const bool oscillating = has_oscillating_trig(I);
  gen sign = symbol_undef;
  try {
    sign = gen_sign(I, ctx);
  } catch (const std::runtime_error&) {
    // The sine or cosine of a series value has no numeric value: its sign
    // is undecided, not an error.
    if (!oscillating) throw;
  }
  if (gen_is_one(sign)) return plus_infinity;
  if (gen_is_minus_one(sign)) return minus_infinity;
  return oscillating ? symbol_undef : symbol_infinity;
}

}  // namespace

bool has_oscillating_trig(const gen& e) {
  for (const gen& node : gen_collect_nodes_of_ops(e, std::vector<function_ref>{fn_sin, fn_cos, fn_tan}))
    if (node.symb().argument.type == _SPOL1) return true;
  return false;
}

int limit_direction_from_gen(const gen& v, const eval_context* ctx) {
  if (gen_is_one(v)) return 1;
  if (gen_is_minus_one(v)) return -1;
  if (gen_is_zero(v)) return 0;
  raise_bad_argument_value(ctx);
}

gen ln_expand_node(const gen& f, const eval_context* ctx) {
  if (gen_is_symbolic_of(f, fn_exp)) return f.symb().argument;
  if (gen_is_symbolic_of(f, fn_times) && f.symb().argument.type == _VECT) {
    vecteur terms;
    for (const gen& g : f.symb().argument.vect()) terms.push_back(ln_expand_node(g, ctx));
    return gen_symbolic(fn_plus, gen_from_vecteur(std::move(terms)));
  }
  if (gen_is_symbolic_of(f, fn_inv)) return gen_neg(ln_expand_node(f.symb().argument, ctx));
  if (gen_is_symbolic_of(f, fn_pow) && is_pair(f.symb().argument))
    return gen_mul(f.symb().argument.vect()[1], ln_expand_node(f.symb().argument.vect()[0], ctx));
  return cmd_ln(f, ctx);
}

namespace {

gen limit_ln_expand_factored(const gen& g, const eval_context* ctx) {
  return ln_expand_node(cmd_factor(g, ctx), ctx);
}

}  // namespace

gen limit_ln_expand(const gen& e, const eval_context* ctx) {
  return rewrite_by_operator_table(e, std::vector<function_ref>{fn_ln}, std::vector<node_converter>{limit_ln_expand_factored},
                                   false, ctx);
}

namespace {

// The sign (1 or -1) of u just beside the point a on the side direction,
// where u tends to 0; 0 when it is not found. At a finite point the first
// derivative of u whose limit there is not zero decides: u^(k) keeps its
// sign beside a, and so does u (x - a)^-k by the mean value theorem.
gen sign_near_zero(const gen& u, const gen& x, const gen& a, int direction, const eval_context* ctx) {
  constexpr int max_derivative_order = 8;
  if (gen_is_plus_infinity(a) || gen_is_minus_infinity(a)) {
    // Beside an infinity: the sign of the leading coefficient of u in the
    // mrv variable, which is positive.
    const gen q = gen_is_minus_infinity(a) ? subst(u, x, gen_neg(x), false, ctx) : u;
    gen c(0), w(0), k(0);
    series_vector s;
    try {
      mrv_leading_term(q, x, c, w, k, s, limit_start_order, ctx);
    } catch (const std::runtime_error& error) {
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
      return gen(0);
    }
    if (gen_is_undef(c) || gen_contains(c, x) || gen_has_inf_or_undef(c) || gen_is_zero(c)) return gen(0);
    const gen g = gen_sign(c, ctx);
    return gen_is_one(g) || gen_is_minus_one(g) ? g : gen(0);
  }
  if (direction == 0 || gen_is_inf(a)) return gen(0);
  gen d = u;
  for (int k = 1; k <= max_derivative_order; ++k) {
    d = derive_wrt(d, x, ctx);
    gen l;
    try {
      l = gen_limit(d, x, a, direction, ctx);
    } catch (const std::runtime_error& error) {
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
      return gen(0);
    }
    if (gen_is_zero(l)) continue;
    int sign;
    if (gen_is_plus_infinity(l))
      sign = 1;
    else if (gen_is_minus_infinity(l))
      sign = -1;
    else if (!gen_has_inf_or_undef(l) && !gen_contains(l, x)) {
      const gen g = gen_sign(l, ctx);
      if (!gen_is_one(g) && !gen_is_minus_one(g)) return gen(0);
      sign = gen_is_one(g) ? 1 : -1;
    } else {
      return gen(0);
    }
    if (direction < 0 && k % 2 == 1) sign = -sign;
    return gen(sign);
  }
  return gen(0);
}

// The limit of u, or undef when it cannot be had.
gen limit_or_undef(const gen& u, const gen& x, const gen& a, int direction, const eval_context* ctx) {
  try {
    return gen_limit(u, x, a, direction, ctx);
  } catch (const std::runtime_error& error) {
    if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
    return symbol_undef;
  }
}

// floor(u) and ceil(u) are constant beside the point where u tends to a
// finite real limit L: floor(L) where L is no integer; at an integer L,
// floor(u) is L or L - 1 (ceil(u) L + 1 or L) as u - L is positive or
// negative there, on both sides alike for a two-sided limit. The series
// methods have no expansion for them ("Not expandable floor"). Nodes whose
// value beside the point is not found are left to those methods.
void resolve_integer_parts(const gen& p, const gen& x, const gen& a, int direction, vecteur& from, vecteur& to,
                           const eval_context* ctx) {
  for (const gen& node : gen_collect_nodes_of_ops(p, std::vector<function_ref>{fn_floor, fn_ceil})) {
    if (!gen_contains(node, x)) continue;
    const bool is_floor = node.symb().operation == fn_floor;
    const gen& u = node.symb().argument;
    const gen l = limit_or_undef(u, x, a, direction, ctx);
    if (gen_has_inf_or_undef(l) || gen_contains(l, x) || gen_contains_complex(l)) continue;
    // A real constant (pi, sqrt(2)); a limit holding parameters is left.
    const gen approx = gen_evalf_double(l, 1, ctx);
    if (approx.type != _DOUBLE_ || !std::isfinite(approx.dbl)) continue;
    gen value;
    bool have_value = false;
    if (!gen_is_integer(l)) {
      // floor(L) or ceil(L) = -floor(-L) of the exact constant L.
      if (!exact_floor(is_floor ? l : gen_neg(l), value, ctx)) continue;
      if (!is_floor) value = gen_neg(value);
      have_value = true;
    } else {
      const std::vector<int> sides = direction != 0 || gen_is_inf(a) ? std::vector<int>{direction} : std::vector<int>{1, -1};
      bool found = true;
      for (int side : sides) {
        const gen s = sign_near_zero(gen_sub(u, l), x, a, side, ctx);
        if (!gen_is_one(s) && !gen_is_minus_one(s)) {
          found = false;
          break;
        }
        const gen v = gen_is_one(s) ? (is_floor ? l : gen_add(l, gen(1))) : (is_floor ? gen_sub(l, gen(1)) : l);
        if (have_value && !gen_equal(value, v)) {
          found = false;
          break;
        }
        value = v;
        have_value = true;
      }
      if (!found) continue;
    }
    from.push_back(node);
    to.push_back(value);
  }
}

// sign(u) is continuous wherever u is not zero: when u tends to a non-zero
// limit L (an infinity included) the node is sign(L), 1 or -1 where the
// sign of L is known. Left in
// place, the series and mrv methods would take sign(u) for a constant and
// hand it back in the limit. A limit of u that cannot be had leaves the
// node to those methods.
gen limit_resolve_signs(const gen& p, const gen& x, const gen& a, int direction, const eval_context* ctx) {
  vecteur from, to;
  for (const gen& node : gen_collect_nodes_of_op(p, fn_sign)) {
    if (!gen_contains(node, x)) continue;
    gen l;
    try {
      l = gen_limit(node.symb().argument, x, a, direction, ctx);
    } catch (const std::runtime_error& error) {
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
      continue;
    }
    gen s;
    if (gen_is_zero(l)) {
      s = sign_near_zero(node.symb().argument, x, a, direction, ctx);
      if (gen_is_zero(s)) continue;
    } else if (gen_is_plus_infinity(l))
      s = gen(1);
    else if (gen_is_minus_infinity(l))
      s = gen(-1);
    else if (!gen_has_inf_or_undef(l) && !gen_contains(l, x) && !gen_is_zero(l))
      s = gen_sign(l, ctx);
    // An undecided sign (a limit holding parameters) stays as the node
    // sign(L): the generic value, as for every limit with parameters.
    if (!gen_is_one(s) && !gen_is_minus_one(s) && !gen_is_symbolic_of(s, fn_sign)) continue;
    from.push_back(node);
    to.push_back(s);
  }
  resolve_integer_parts(p, x, a, direction, from, to, ctx);
  if (from.empty()) return p;
  return subst_vecteur(p, from, to, false, ctx);
}

}  // namespace

gen limit_prepare(const gen& e, const gen& x, const gen& a, int direction, const eval_context* ctx) {
  gen p = factorial_to_gamma_rewrite(e, ctx);
  vecteur from, to;
  for (const gen& k : lvar_depending_on_recursive(p, x)) {
    const int b = limit_rewrite_position(k);
    if (b == 0) continue;
    const gen& arg = k.symb().argument;
    if (gen_is_inf(gen_limit(arg, x, a, direction, ctx))) {
      from.push_back(k);
      to.push_back(asymptotic_rewrite_forms[static_cast<std::size_t>(b - 1)](arg));
    }
  }
  if (!from.empty()) p = limit_ln_expand(subst_vecteur(p, from, to, false, ctx), ctx);
  return limit_resolve_signs(p, x, a, direction, ctx);
}

gen limit_core(const gen& e, const gen& x, const gen& a, int direction, const eval_context* ctx) {
  check_stack_depth();
  if (e.type == _VECT) {
    vecteur r;
    for (const gen& g : e.vect()) r.push_back(limit_core(g, x, a, direction, ctx));
    return gen_from_vecteur(std::move(r), e.subtype);
  }
  // An assumption on x must not bend the limit: compute it in a fresh
  // variable.
  if (x.type == _IDNT) {
    const gen about = cmd_about(x, ctx);
    if (!identifier_is(about, x)) {
      const gen fresh = gen_from_identifier(identifier_from_string(" " + gen_print(e, ctx)));
      return limit_core(subst_quoted(e, x, fresh, ctx), fresh, a, direction, ctx);
    }
  }
  gen h = rewrite_when_by_assumption(rewrite_piecewise_as_when(e, ctx), ctx);
  const int d = gen_is_minus_infinity(a) ? -1 : gen_is_plus_infinity(a) ? 1 : direction;
  if (!has_discontinuous_function(h)) {
    const gen u = direct_substitution(h, x, a, ctx);
    if (!gen_is_undef(u) && !gen_is_infinity_symbol(u)) return u;
    // A pole: the unsigned infinity of the substitution is the two-sided
    // answer unless the function keeps one sign around the point (-1/x^2
    // tends to -infinity, so exp(-1/x^2) to 0).
    if (d == 0 && gen_is_infinity_symbol(u)) {
      gen signed_limit;
      try {
        signed_limit = limit_by_series(cmd_pow2exp(tan2sincos_rewrite(h, ctx), ctx), x, a, ctx);
      } catch (const std::runtime_error& error) {
        if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
        return u;
      }
      return gen_is_plus_infinity(signed_limit) || gen_is_minus_infinity(signed_limit) ? signed_limit : u;
    }
  } else if (d == 0 && !gen_is_inf(a)) {
    // sign, floor, ceil and round have no expansion across their jumps,
    // but each side has its own: one value on both sides is the limit
    // (x*sign(x) and x*floor(x) tend to 0 at 0). Sides that differ, or
    // that cannot be had, leave the two-sided methods to answer.
    gen right, left;
    try {
      right = limit_core(h, x, a, 1, ctx);
      left = limit_core(h, x, a, -1, ctx);
    } catch (const std::runtime_error& error) {
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
      right = symbol_undef;
    }
    if (!gen_has_inf_or_undef(right) && !gen_has_inf_or_undef(left) && gen_is_zero(cmd_ratnormal(gen_sub(right, left))))
      return right;
    if ((gen_is_plus_infinity(right) || gen_is_minus_infinity(right)) && gen_equal(right, left)) return right;
  }
  h = limit_prepare(h, x, a, d, ctx);
  require_radian_mode(ctx);
  if (gen_is_symbolic_of(h, fn_exp)) return cmd_exp(limit_core(h.symb().argument, x, a, d, ctx), ctx);
  if (gen_is_symbolic_of(h, fn_ln)) return cmd_ln(limit_core(h.symb().argument, x, a, d, ctx), ctx);
  gen q = cmd_pow2exp(tan2sincos_rewrite(h, ctx), ctx);
  // A product of exponentials and their inverses ((x+1)^x/x^x) is one
  // exponential: its limit is the exponential of the limit of the summed
  // arguments, where the divergent parts cancel (taken apart, the
  // expansions chased each divergent factor to ever higher orders).
  gen exponent;
  if (product_of_exponentials(q, exponent)) return cmd_exp(limit_core(exponent, x, a, d, ctx), ctx);
  if (gen_contains_complex(q)) q = sincos_rewrite_quoted(q, ctx);
  if (d == 0) return limit_by_series(q, x, a, ctx);
  // The mrv method has no expansion of sinh, cosh and tanh at an infinity
  // ("non tractable function"): they go as exponentials.
  if (!gen_collect_nodes_of_ops(q, std::vector<function_ref>{fn_sinh, fn_cosh, fn_tanh}).empty())
    q = hyp2exp_rewrite(q, ctx);
  return limit_by_mrv(q, x, a, d, ctx);
}

gen gen_limit(const gen& e, const gen& x, const gen& a, int direction, const eval_context* ctx) {
  return limit_core(e, x, a, direction, ctx);
}

gen cmd_limit(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.subtype != VECT_SEQUENCE) return gen_limit(args, default_variable, gen(0), 0, ctx);
  const vecteur& v = args.vect();
  auto var_point = [&](const gen& eq, gen& var, gen& point) {
    if (!gen_is_symbolic_of(eq, fn_equal) || !is_pair(eq.symb().argument)) return false;
    var = eq.symb().argument.vect()[0];
    point = eq.symb().argument.vect()[1];
    if (var.type != _IDNT) raise_bad_argument_value(ctx);
    return true;
  };
  switch (v.size()) {
    case 0: raise_too_few_arguments("limit", ctx);
    case 1: return gen_limit(v[0], default_variable, gen(0), 0, ctx);
    case 2:
    case 3: {
      if (v[1].type == _IDNT) return gen_limit(v[0], v[1], v.size() == 3 ? v[2] : gen(0), 0, ctx);
      gen var, point;
      if (var_point(v[1], var, point))
        return gen_limit(v[0], var, point, v.size() == 3 ? limit_direction_from_gen(v[2], ctx) : 0, ctx);
      if (v[1].type == _SYMB) raise_bad_argument_value(ctx);
      raise_bad_argument_type(ctx);
    }
    case 4:
      if (v[1].type != _IDNT) raise_bad_argument_type(ctx);
      return gen_limit(v[0], v[1], v[2], limit_direction_from_gen(v[3], ctx), ctx);
    default: raise_too_many_arguments("limit", ctx);
  }
}

gen cmd_bounded_function(const gen& args, const eval_context*) { return gen_symbolic(fn_bounded_function, args); }

std::string latex_limit(const gen& args, const std::string&, const eval_context* ctx) {
  std::string out = "\\lim ";
  if (args.type != _VECT) return out + gen_to_latex(args, ctx);
  const vecteur& v = args.vect();
  if (v.empty() || v.size() > 3) return out;
  if (v.size() == 1) return out + gen_to_latex(v[0], ctx);
  out += "_{" + gen_to_latex(v[1], ctx);
  if (v.size() == 2) return out + "}" + gen_to_latex(v[0], ctx);
  const char* mark = gen_is_one(v[2]) ? "^+}" : gen_is_minus_one(v[2]) ? "^-}" : "}";
  return out + mark + gen_to_latex(v[0], ctx);
}

void register_limit_commands() {
  constexpr int function_name_token = 1;
  static const unary_function_eval limit_object(cmd_limit, "limit", nullptr, latex_limit, 0);
  fn_limit = function_ref_register(&limit_object, 0, function_name_token);
  static const unary_function_eval series_object(cmd_series, "series");
  fn_series = function_ref_register(&series_object, 0, function_name_token);
  static const unary_function_eval bounded_function_object(cmd_bounded_function, "bounded_function");
  fn_bounded_function = function_ref_register(&bounded_function_object, 0, function_name_token);
}

}  // namespace zarn
