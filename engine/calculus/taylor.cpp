// Series expansion of an expression through the series of its kernels and
// the Taylor hooks of the functions.
#include "calculus/taylor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/evalf.h"
#include "calculus/contains.h"
#include "calculus/derive.h"
#include "calculus/limit.h"
#include "calculus/rewrite.h"
#include "calculus/diff_commands.h"
#include "calculus/series.h"
#include "calculus/subst.h"
#include "calculus/trig_rewrite.h"
#include "elementary/command_table.h"
#include "elementary/sqrt_log_commands.h"
#include "integration/commands.h"
#include "normal/normal.h"
#include "normal/variable_lists.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/operator_table.h"
#include "values/print.h"

namespace zarn {

function_ref fn_bounded_function;

bool taylor_by_derivatives(const gen& f, const gen& x, const gen& a, int order, vecteur& coeffs,
                           const eval_context* ctx) {
  gen g = f;
  gen factorial(1);
  for (int k = 0;; ++k) {
    const gen v = subst(g, x, a, false, ctx);
    if (gen_is_undef(v)) return false;
    coeffs.push_back(cmd_ratnormal(gen_div(v, factorial)));
    if (k >= order) {
      coeffs.push_back(symbol_undef);
      return true;
    }
    factorial = gen_mul(factorial, gen(k + 1));
    g = cmd_ratnormal(derive_wrt(g, x, ctx));
  }
}

gen new_bounded_function(const eval_context* ctx) {
  const int k = eval_context_bounded_function_counter(ctx) + 1;
  eval_context_set_bounded_function_counter(k, ctx);
  return gen_symbolic(fn_bounded_function, gen(k));
}

gen taylor_default_hook(const gen& a, int order, const function_ref& f, int, gen& shift, const eval_context* ctx) {
  if (gen_is_inf(a) && (f == fn_cos || f == fn_sin)) return gen_from_vecteur(vecteur{new_bounded_function(ctx)});
  if (order < 0) return gen(0);
  shift = gen(0);
  if (gen_is_undef(a) || gen_is_inf(a))
    raise_invalid_series_expansion(
        "non tractable function " + function_name_in_language(*f.object, ctx) + " at " + gen_print(a, ctx), ctx);
  const gen t = gen_from_identifier(identifier_from_cstring(" "));
  vecteur coeffs;
  if (taylor_by_derivatives(function_ref_call(f, t, ctx), t, a, order, coeffs, ctx))
    return gen_from_vecteur(std::move(coeffs));
  return symbol_undef;
}

int kernel_size(const gen& g) { return g.type == _SYMB ? symbolic_node_count(g) : 1; }

vecteur lvar_depending_on(const gen& e, const gen& x, bool skip_x) {
  vecteur out;
  for (const gen& k : lvar_list(e)) {
    if (gen_is_symbolic_of(k, fn_pow) && is_pair(k.symb().argument) && !gen_contains(k.symb().argument.vect()[1], x)) {
      for (const gen& inner : lvar_depending_on(k.symb().argument.vect()[0], x, false))
        if (vecteur_position(out, inner) == 0) out.push_back(inner);
      continue;
    }
    if (!gen_contains(k, x)) continue;
    if (skip_x && identifier_is(k, x) && !out.empty()) continue;
    out.push_back(k);
  }
  return out;
}

void lvar_depending_on_recursive_append(const gen& e, const gen& x, vecteur& out) {
  check_stack_depth();
  for (const gen& k : lvar_list(e)) {
    if (!gen_contains(k, x) || vecteur_position(out, k) > 0) continue;
    out.push_back(k);
    if (k.type != _SYMB) continue;
    const gen& arg = k.symb().argument;
    lvar_depending_on_recursive_append(arg, x, out);
    if (k.symb().operation == fn_pow && is_pair(arg) && gen_contains(arg.vect()[1], x))
      lvar_depending_on_recursive_append(gen_symbolic(fn_ln, arg.vect()[0]), x, out);
  }
}

vecteur lvar_depending_on_recursive(const gen& e, const gen& x) {
  vecteur out;
  lvar_depending_on_recursive_append(e, x, out);
  std::sort(out.begin(), out.end(),
            [](const gen& a, const gen& b) { return kernel_size(a) < kernel_size(b); });
  return out;
}

namespace {

// The series of the identifier x at a: a + h, or a + O(h) at order 0.
series_vector identifier_series(const gen& a, int n) {
  series_vector s;
  if (!gen_is_zero(a)) s.emplace_back(a, gen(0));
  if (n != 0)
    s.emplace_back(gen(1), gen(1));
  else
    s.emplace_back(symbol_undef, gen(1));
  return s;
}

const series_vector& unknown_series() {
  static const series_vector s{series_term(symbol_undef, minus_infinity)};
  return s;
}

// Thrown inside the expansion of one expression when a hook gives nothing
// usable: the whole series is then the lone remainder of exponent
// -infinity. reason says which function could not be expanded where.
struct expansion_unknown {
  std::string reason;
  // The argument of a function is known only up to a remainder that does
  // not vanish at the point: a higher order may well know it.
  bool order_too_low = false;
};

struct expansion {
  const gen& x;
  const gen& a;
  int n;
  int direction;
  const eval_context* ctx;
  vecteur kernels;
  vecteur kernel_series;

  std::string unusable(const function_ref& f, const gen& point) const {
    return "no Taylor expansion of " + function_name_in_language(*f.object, ctx) + " at " + gen_print(point, ctx);
  }

  series_vector of(const gen& g) {
    series_vector s;
    in_series__SPOL1(g, x, kernels, kernel_series, n, direction, s, ctx);
    return s;
  }

  // The offset variable h = x - a.
  gen offset() const { return gen_is_zero(a) ? x : gen_sub(x, a); }

  series_vector ln_series(const gen& g) {
    series_vector s = of(g);
    if (s.empty()) raise_invalid_series_expansion("ln(0)", ctx);
    if (series_term_is_remainder(s.front())) return series_vector{series_term(symbol_undef, gen(0))};
    const gen c0 = s.front().coeff, e0 = s.front().exponent;
    s.erase(s.begin());
    if (!s.empty()) {
      series_shift(s, gen_neg(e0), s, ctx);
      series_div_scalar_into(s, c0, s, ctx);
      vecteur L{gen(0)};
      for (int j = 1; j <= n; ++j) L.push_back(gen_div(gen(j % 2 ? 1 : -1), gen(j)));
      L.push_back(symbol_undef);
      series_compose(L, s, s, ctx);
    }
    if (!(gen_is_zero(e0) && gen_is_one(c0)))
      s.insert(s.begin(), series_term(gen_add(gen_mul(e0, cmd_ln(offset(), ctx)), cmd_ln(c0, ctx)), gen(0)));
    return s;
  }

  // f(x) expanded directly by the hook of f.
  series_vector direct(const function_ref& f) {
    if (!f.object->taylor)
      raise_invalid_series_expansion("no taylor method for " + function_name_in_language(*f.object, ctx), ctx);
    gen shift(0);
    const gen R = f.object->taylor(a, n, f, direction, shift, ctx);
    if (R.type == _SPOL1) return R.spol1();
    if (R.type != _VECT) throw expansion_unknown{unusable(f, a)};
    series_vector s = series_from_dense(R.vect());
    if (!gen_is_zero(shift)) {
      series_shift(s, shift, s, ctx);
      if (gen_is_positive(shift, ctx)) s.insert(s.begin(), series_term(function_ref_call(f, a, ctx), gen(0)));
    }
    return s;
  }

  // sum(c(k)*x^(p*k + q), k, lo, +infinity) at x = 0, p a positive and q
  // any integer: the terms up to the order are the series, the rest the
  // remainder, provided the power series converges somewhere (its ratio
  // c(k+1)/c(k) has a finite limit). False for any other sum, which is
  // then no expansion.
  bool power_sum_series(const vecteur& args, series_vector& s) {
    if (args.size() != 4 || !gen_is_zero(a) || args[1].type != _IDNT || identifier_is(args[1], x)) return false;
    const gen &term = args[0], &k = args[1], &lo = args[2];
    if (!gen_is_integer(lo) || !gen_is_plus_infinity(args[3]) || gen_contains(lo, x)) return false;
    // x d/dx ln(term) is the exponent p*k + q when term is c(k)*x^(p*k + q).
    const gen e = cmd_ratnormal(gen_div(gen_mul(x, derive_wrt(term, x, ctx)), term));
    if (gen_contains(e, x)) return false;
    const gen p = cmd_ratnormal(derive_wrt(e, k, ctx));
    const gen q = cmd_ratnormal(subst(e, k, gen(0), false, ctx));
    if (!gen_is_integer(p) || !gen_is_integer(q) || !gen_is_strictly_positive(p, ctx) ||
        !gen_is_zero(cmd_ratnormal(gen_sub(e, gen_add(gen_mul(p, k), q)))))
      return false;
    const gen c = subst(term, x, gen(1), false, ctx);
    if (gen_contains(c, x)) return false;
    gen ratio;
    try {
      ratio = gen_limit(cmd_ratnormal(gen_div(subst(c, k, gen_add(k, gen(1)), false, ctx), c)), k, plus_infinity, 1, ctx);
    } catch (const std::runtime_error& error) {
      if (std::string(error.what()) == "Stopped by Ctrl-C") throw;
      return false;
    }
    if (gen_has_inf_or_undef(ratio) || gen_contains(ratio, k) || !gen_collect_nodes_of_op(ratio, fn_bounded_function).empty())
      return false;
    s.clear();
    gen j = lo;
    for (gen exponent = gen_add(gen_mul(p, j), q); !gen_is_greater(exponent, gen(n), ctx);
         j = gen_add(j, gen(1)), exponent = gen_add(gen_mul(p, j), q)) {
      const gen coefficient = cmd_ratnormal(gen_eval(subst(c, k, j, false, ctx), 1, ctx));
      if (!gen_is_zero(coefficient)) s.emplace_back(coefficient, exponent);
    }
    s.emplace_back(symbol_undef, gen_add(gen_mul(p, j), q));
    return true;
  }

  // surd(u, m) for an odd m at a point where u(a) = c is not zero:
  // surd(c, m)*(u/c)^(1/m), the real root of c times a binomial series in
  // a base near 1. False for any other argument (an even m is a plain
  // power node and never gets here).
  bool surd_series(const vecteur& args, series_vector& s) {
    if (args.size() != 2 || args[1].type != _SMALLINT_ || args[1].val % 2 == 0) return false;
    const series_vector u = of(args[0]);
    if (u.empty() || series_term_is_remainder(u.front()) || !gen_is_exactly_zero(u.front().exponent)) return false;
    const gen& c = u.front().coeff;
    if (!gen_is_strictly_positive(c, ctx) && !gen_is_strictly_positive(gen_neg(c), ctx)) return false;
    series_vector root;
    series_power(series_div_scalar(u, c, ctx), gen_inv(args[1], ctx), n, direction, root, ctx);
    s = scalar_mul_series(cmd_surd(gen_from_vecteur(vecteur{c, args[1]}), ctx), root);
    return true;
  }

  // The series of f(list) for the functions of several arguments; true
  // when the kernel is done, otherwise s is the series of the argument the
  // hook expands in.
  bool list_argument(const function_ref& f, const vecteur& args, series_vector& s) {
    if (f == fn_integrate) {
      if (args.size() != 4) raise_invalid_series_expansion("Integral must be definite", ctx);
      const gen& t = args[1];
      if (gen_contains(t, x))
        raise_invalid_series_expansion("Integration variable must be != from series expansion variable", ctx);
      series_vector u = of(args[0]);
      series_integrate_coefficients(u, t, ctx);
      gen R;
      gen G = series_to_gen(u, offset(), R, false, ctx);
      G = gen_sub(subst(G, t, args[3], false, ctx), subst(G, t, args[2], false, ctx));
      series_vector main;
      series_of_expression(G, x, a, n, direction, main, ctx);
      series_vector rest;
      series_of_expression(gen_mul(R, gen_sub(args[3], args[2])), x, a, n, direction, rest, ctx);
      if (rest.empty()) raise_invalid_series_expansion("Can not expand remainder of integrand", ctx);
      rest.erase(rest.begin() + 1, rest.end());
      rest.front().coeff = symbol_undef;
      s = series_add(rest, main, ctx);
      return true;
    }
    if (f == fn_sum && power_sum_series(args, s)) return true;
    if (f == fn_surd && surd_series(args, s)) return true;
    if (f == fn_Psi || f == fn_Eta || f == fn_Zeta) {
      if (args.empty()) raise_bad_argument_value(ctx);
      s = of(args[0]);
      return false;
    }
    std::vector<series_vector> each;
    for (const gen& g : args) each.push_back(of(g));
    if (each.empty()) raise_bad_argument_value(ctx);
    if (f == fn_max) {
      s = series_greater(each.front(), each.back(), direction, ctx) ? each.front() : each.back();
      return true;
    }
    if (f == fn_min) {
      s = series_greater(each.front(), each.back(), direction, ctx) ? each.back() : each.front();
      return true;
    }
    raise_invalid_series_expansion(" multiargs not implemented", ctx);
  }

  series_vector kernel(const gen& k) {
    if (identifier_is(k, x)) return identifier_series(a, n);
    if (k.type != _SYMB) raise_bad_argument_type(ctx);
    const function_ref& f = k.symb().operation;
    const gen& arg = k.symb().argument;
    if (f == fn_pow && is_pair(arg)) {
      const gen& base = arg.vect()[0];
      const gen& exponent = arg.vect()[1];
      if (!gen_contains(exponent, x)) {
        series_vector s;
        series_power(of(base), exponent, n, direction, s, ctx);
        return s;
      }
      // a^b = exp(b ln(a)); the node ln(a) is one of the kernels.
      return function_kernel(fn_exp, gen_mul(exponent, gen_symbolic(fn_ln, base)));
    }
    if (f == fn_ln) return ln_series(arg);
    if (identifier_is(arg, x) && f != fn_abs) return direct(f);
    return function_kernel(f, arg);
  }

  series_vector function_kernel(const function_ref& f, const gen& arg) {
    series_vector s;
    gen p;  // the function of an `of` node
    if (f == fn_of && is_pair(arg)) {
      p = arg.vect()[0];
      s = of(arg.vect()[1]);
    } else if (arg.type == _VECT) {
      if (list_argument(f, arg.vect(), s)) return s;
    } else {
      s = of(arg);
    }
    // The value E of the argument at the point.
    gen E(0);
    if (!s.empty()) {
      const gen c = s.front().coeff, e = s.front().exponent;
      if (series_term_is_remainder(s.front())) {
        // An argument known only up to a remainder: its value at the point
        // is unknown unless the remainder vanishes there.
        if (!gen_is_strictly_positive(e, ctx))
          throw expansion_unknown{"unknown value of the argument of " + function_name_in_language(*f.object, ctx),
                                  true};
      } else if (gen_is_zero(e)) {
        E = c;
        if (f != fn_abs) s.erase(s.begin());
      } else if (gen_is_greater_checked(e, gen(0), ctx)) {
        E = gen(0);
      } else {
        E = symbol_infinity;
        const bool even = e.type == _SMALLINT_ && e.val % 2 == 0;
        if (even || direction != 0) {
          if (gen_is_strictly_positive(c, ctx))
            E = plus_infinity;
          else if (gen_is_strictly_positive(gen_neg(c), ctx))
            E = minus_infinity;
          if (!even && direction < 0) {
            if (e.type != _SMALLINT_)
              E = symbol_infinity;
            else if (!gen_is_infinity_symbol(E))
              E = gen_neg(E);
          }
        }
      }
    }
    int sgn = series_sign(s, direction, ctx);
    if (f == fn_of && is_pair(arg)) {
      vecteur L{gen_symbolic(fn_of, gen_from_vecteur(vecteur{p, E}, VECT_SEQUENCE))};
      gen D = p, factorial(1);
      for (int j = 1; j <= n; ++j) {
        D = cmd_function_diff(D, ctx);
        factorial = gen_mul(factorial, gen(j));
        L.push_back(gen_div(gen_symbolic(fn_of, gen_from_vecteur(vecteur{D, E}, VECT_SEQUENCE)), factorial));
      }
      L.push_back(symbol_undef);
      series_compose(L, s, s, ctx);
      return s;
    }
    if (f == fn_abs) {
      // The quick sign of the leading coefficient knows no assumptions
      // (2*a with a > 0): the full sign is asked before giving up.
      if (sgn == 0) sgn = series_sign_with_assumptions(s, direction, ctx);
      if (sgn == 0) raise_unable_to_check_sign(gen_from_spol1(s), ctx);
      if (sgn < 0) s = series_neg(s);
      return s;
    }
    if (gen_is_inf(E)) {
      if (f == fn_sin || f == fn_cos) {
        // The divergent part of the argument becomes the point, as a series.
        std::size_t cut = 0;
        while (cut < s.size() && !gen_is_greater_checked(s[cut].exponent, gen(0), ctx)) ++cut;
        E = gen_from_spol1(series_vector(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(cut)));
        s.erase(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(cut));
      } else {
        pdiv(series_vector{series_term(gen(1), gen(0))}, s, s, n, ctx);
      }
    }
    if (!f.object->taylor) raise_bad_argument_value_msg("Not expandable " + f.object->name);
    int m = 0;
    if ((f == fn_Psi || f == fn_Eta || f == fn_Zeta) && arg.type == _VECT) {
      if (arg.vect().size() != 2) raise_bad_argument_value(ctx);
      const gen& order = arg.vect()[1];
      if (order.type != _SMALLINT_) raise_bad_argument_value(ctx);
      if (order.val < 0) raise_bad_argument_value_msg("Psi: bad second argument");
      m = order.val;
    }
    gen F(0);
    const gen R = f.object->taylor(E, n + m, f, sgn, F, ctx);
    if (R.type != _VECT) throw expansion_unknown{unusable(f, E)};
    vecteur c = R.vect();
    for (int i = 0; i < m; ++i) {
      if (gen_is_zero(F)) {
        vecteur d;
        for (std::size_t l = 1; l < c.size(); ++l) d.push_back(gen_mul(gen(static_cast<int>(l)), c[l]));
        c = std::move(d);
      } else {
        for (std::size_t l = 0; l < c.size(); ++l) c[l] = gen_mul(gen_add(gen(static_cast<int>(l)), F), c[l]);
        F = gen_sub(F, gen(1));
      }
    }
    if (gen_is_zero(F)) {
      series_compose(c, s, s, ctx);
      return s;
    }
    series_vector P;
    series_power(s, F, n, direction, P, ctx);
    series_compose(c, s, s, ctx);
    pmul(s, P, s, true, gen(n), ctx);
    if (gen_is_positive(F, ctx)) s.insert(s.begin(), series_term(function_ref_call(f, E, ctx), gen(0)));
    return s;
  }
};

// Numeric sines, cosines and tangents whose exponential form is free of
// exponentials (exact values) replaced by it.
gen numeric_trig_kernels_replaced(const gen& e, const eval_context* ctx) {
  vecteur from, to;
  for (const gen& k : lvar_list(e)) {
    if (!(gen_is_symbolic_of(k, fn_cos) || gen_is_symbolic_of(k, fn_sin) || gen_is_symbolic_of(k, fn_tan))) continue;
    gen numeric;
    if (!gen_try_evalf(k, numeric, 1, ctx)) continue;
    const gen r = cmd_non_recursive_normal(trig2exp_rewrite(k, ctx), ctx);
    if (!gen_collect_nodes_of_op(r, fn_exp).empty()) continue;
    from.push_back(k);
    to.push_back(r);
  }
  if (from.empty()) return e;
  return subst_vecteur(e, from, to, false, ctx);
}

}  // namespace

namespace {

void series_of_expression_core(const gen& e_in, const gen& x, const gen& a, int n, int direction, series_vector& out,
                               bool raise_unusable, const eval_context* ctx) {
  check_stack_depth();
  if (!gen_contains(e_in, x)) {
    out = series_vector{series_term(e_in, gen(0))};
    return;
  }
  if (identifier_is(e_in, x)) {
    out = identifier_series(a, n);
    return;
  }
  if (e_in.type != _IDNT && e_in.type != _SYMB) raise_bad_argument_type(ctx);
  const gen e = numeric_trig_kernels_replaced(e_in, ctx);
  expansion ex{x, a, n, direction, ctx, lvar_depending_on_recursive(e, x), vecteur()};
  try {
    for (const gen& k : ex.kernels) ex.kernel_series.push_back(gen_from_spol1(ex.kernel(k)));
    out = ex.of(e);
  } catch (const expansion_unknown& unknown) {
    if (raise_unusable && !unknown.order_too_low) raise_invalid_series_expansion(unknown.reason, ctx);
    out = unknown_series();
  }
}

}  // namespace

void series_of_expression(const gen& e, const gen& x, const gen& a, int n, int direction, series_vector& out,
                          const eval_context* ctx) {
  series_of_expression_core(e, x, a, n, direction, out, false, ctx);
}

void series_of_expression_or_raise(const gen& e, const gen& x, const gen& a, int n, int direction,
                                   series_vector& out, const eval_context* ctx) {
  series_of_expression_core(e, x, a, n, direction, out, true, ctx);
}

gen series_expand_spol1(const gen& e, const gen& x, const gen& a, int n, int direction, const eval_context* ctx) {
  series_vector s;
  series_of_expression(e, x, a, n, direction, s, ctx);
  return gen_from_spol1(s);
}

void series_of_expression_refined(series_vector& out, const gen& e, const gen& x, const gen& a, int n,
                                  int direction, const eval_context* ctx) {
  series_of_expression_or_raise(e, x, a, n, direction, out, ctx);
  // Nothing known at this order (a divisor, or the argument of a
  // function, that was only a remainder): the expansion is asked again at
  // higher orders, as the limits do.
  const auto unknown = [&] {
    return !out.empty() && series_term_is_remainder(out.front()) && gen_is_minus_infinity(out.front().exponent);
  };
  for (int m = n; unknown() && m < 64;) {
    m = m * 3 / 2 + 1;
    series_of_expression_or_raise(e, x, a, m, direction, out, ctx);
  }
  if (unknown()) raise_invalid_series_expansion("leading term not found", ctx);
  // Cancellations cost terms: an order term at or below the order asked
  // for (sqrt(1 - cos(x)^2 - sin(x)^2 + x^4) gave O(x^(3/2)) alone, the
  // square root of a remainder) is asked again at higher orders, the first
  // time at 2n - o + 1, until the order is reached or the orders of the
  // limits are spent.
  int retries = 0;
  for (int m = n;;) {
    const gen o = series_order(out);
    if (!(o.type == _SMALLINT_ || o.type == _FRAC) || gen_is_greater(o, gen(n), ctx)) break;
    const int whole = o.type == _SMALLINT_ ? o.val : static_cast<int>(std::floor(gen_evalf_double(o, 1, ctx).dbl));
    const int next = retries == 0 ? 2 * n - whole + 1 : m * 3 / 2 + 1;
    if (next <= m || next >= 64) break;
    m = next;
    series_of_expression_or_raise(e, x, a, m, direction, out, ctx);
    ++retries;
  }
  // The terms beyond the order asked for that the later orders brought:
  // the first of them becomes the order term.
  if (retries > 1) {
    auto beyond = std::find_if(out.begin(), out.end(),
                               [&](const series_term& t) { return gen_is_greater(t.exponent, gen(n), ctx); });
    if (beyond != out.end() && !series_term_is_remainder(*beyond)) {
      const gen order = beyond->exponent;
      out.erase(beyond, out.end());
      out.emplace_back(symbol_undef, order);
    }
  }
}

}  // namespace zarn
