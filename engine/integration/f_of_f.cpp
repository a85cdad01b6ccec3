// Function-of-a-function rewriting and linear distribution.
#include "integration/f_of_f.h"

#include <algorithm>

#include "arith/arith.h"
#include "calculus/rewrite.h"
#include "elementary/command_table.h"
#include "integration/linearity.h"
#include "integration/primitives.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/numbers.h"

namespace zarn {

namespace {

bool rewrite_in_terms_of(const gen& fu, const gen& u, gen& F, const gen& x, const eval_context* ctx);

gen product_of(const vecteur& v) {
  gen p(1);
  for (const gen& f : v) p = gen_mul(p, f);
  return p;
}

gen sum_of(const vecteur& v) {
  gen s(0);
  for (const gen& t : v) s = gen_add(s, t);
  return s;
}

// 1 sin, 2 cos, 3 tan, 0 otherwise.
int trig_position(const gen& g) {
  const int k = antiderivative_table_position(g);
  return k >= 1 && k <= 3 ? k : 0;
}

// An even power base^(2h) of sin, cos or tan written through u, another of
// the three with the same argument.
bool pythagorean(const gen& base, int h, const gen& u, gen& F, const gen& X) {
  const int b = trig_position(base), v = trig_position(u);
  if (b == 0 || v == 0 || !gen_equal(base.symb().argument, u.symb().argument)) return false;
  const gen X2 = gen_pow_int(X, 2);
  gen inner;
  if (b == 2 && v == 1)
    inner = gen_sub(gen(1), X2);
  else if (b == 2 && v == 3)
    return F = gen_pow_int(gen_add(X2, gen(1)), -h), true;
  else if (b == 3 && v == 1)
    inner = gen_sub(gen_inv(gen_sub(gen(1), X2), nullptr), gen(1));
  else if (b == 3 && v == 2)
    inner = gen_sub(gen_inv(X2, nullptr), gen(1));
  else if (b == 1 && v == 2)
    inner = gen_sub(gen(1), X2);
  else if (b == 1 && v == 3)
    inner = gen_sub(gen(1), gen_inv(gen_add(X2, gen(1)), nullptr));
  else
    return false;
  F = gen_pow_int(inner, h);
  return true;
}

bool rewrite_in_terms_of(const gen& fu, const gen& u, gen& F, const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (fu.type == _VECT) {
    vecteur out;
    for (const gen& element : fu.vect()) {
      gen G;
      if (!is_rewritable_as_f_of_f(element, u, G, x, ctx)) return false;
      out.push_back(G);
    }
    F = gen_from_vecteur(std::move(out));
    return true;
  }
  if (fu.type == _IDNT) {
    if (gen_equal(fu, x)) return false;
    F = fu;
    return true;
  }
  if (fu.type != _SYMB) {
    F = fu;
    return true;
  }
  if (gen_equal(fu, u)) {
    F = x;
    return true;
  }
  const symbolic_node& s = fu.symb();
  gen G;
  // exp(k*v) for u = exp(v), k a non-zero integer: X^k (exp(2*x) in
  // sqrt(1+exp(2*x)) with u = exp(x)).
  if (s.operation == fn_exp && gen_is_symbolic_of(u, fn_exp)) {
    const gen k = cmd_ratnormal(gen_div(s.argument, u.symb().argument));
    if (k.type == _SMALLINT_ && k.val != 0) {
      F = k.val > 0 ? gen_pow_int(x, k.val) : gen_inv(gen_pow_int(x, -k.val), ctx);
      return true;
    }
  }
  // A sum that holds every term of the sum u: X plus the other terms (u
  // without its constant term, as the caller strips it, is no subexpression
  // of fu but a part of its terms).
  if (s.operation == fn_plus && s.argument.type == _VECT && gen_is_symbolic_of(u, fn_plus) &&
      u.symb().argument.type == _VECT) {
    vecteur rest = s.argument.vect();
    bool all_found = true;
    for (const gen& t : u.symb().argument.vect()) {
      auto it = std::find_if(rest.begin(), rest.end(), [&](const gen& r) { return gen_equal(r, t); });
      if (it == rest.end()) {
        all_found = false;
        break;
      }
      rest.erase(it);
    }
    if (all_found && !rest.empty() && is_rewritable_as_f_of_f(gen_from_vecteur(rest), u, G, x, ctx)) {
      gen total = x;
      for (const gen& t : G.vect()) total = gen_add(total, t);
      F = total;
      return true;
    }
  }
  if (rewrite_in_terms_of(s.argument, u, G, x, ctx)) {
    F = gen_symbolic(s.operation, G);
    return true;
  }
  if (s.operation == fn_pow && is_pair(s.argument) && s.argument.vect()[1].type == _SMALLINT_ && u.type == _SYMB) {
    const gen& base = s.argument.vect()[0];
    const int m = s.argument.vect()[1].val;
    const symbolic_node& us = u.symb();
    if (us.operation == fn_pow && is_pair(us.argument) && us.argument.vect()[1].type == _SMALLINT_ &&
        gen_equal(us.argument.vect()[0], base)) {
      const int k = us.argument.vect()[1].val;
      if (k == 0 || m % k != 0) return false;
      F = gen_pow_int(x, m / k);
      return true;
    }
    if (m % 2 != 0 || base.type != _SYMB) return false;
    return pythagorean(base, m / 2, u, F, x);
  }
  return false;
}

// The factors of a product with the negations and products among them
// opened: -2*asin(x)*x/sqrt(1-x^2) reads as the factors -(2*asin(x)), x
// and 1/sqrt(1-x^2), whose first hides the constant -2 and asin(x) from
// the methods that look at single factors (integration by parts).
vecteur flattened_factors(const vecteur& factors) {
  vecteur out;
  for (const gen& f : factors) {
    if (gen_is_symbolic_of(f, fn_minus) && f.symb().argument.type != _VECT) {
      out.push_back(gen(-1));
      const vecteur inner = flattened_factors(vecteur{f.symb().argument});
      out.insert(out.end(), inner.begin(), inner.end());
    } else if (gen_is_symbolic_of(f, fn_times) && f.symb().argument.type == _VECT) {
      const vecteur inner = flattened_factors(f.symb().argument.vect());
      out.insert(out.end(), inner.begin(), inner.end());
    } else {
      out.push_back(f);
    }
  }
  return out;
}

// The powers v^e in fu with n*e an integer k, each with X^k (X standing
// for v^(1/n)) beside it in values.
void add_base_powers(const gen& fu, const gen& v, const gen& n, vecteur& vars, vecteur& values, const gen& X) {
  for (const gen& p : gen_collect_nodes_of_op(fu, fn_pow)) {
    if (!is_pair(p.symb().argument) || !gen_equal(p.symb().argument.vect()[0], v)) continue;
    const gen k = cmd_ratnormal(gen_mul(n, p.symb().argument.vect()[1]));
    if (k.type != _SMALLINT_ || vecteur_position(vars, p) > 0) continue;
    vars.push_back(p);
    values.push_back(gen_pow_int(X, k.val));
  }
}

// v = (a x + b)/(c x + d) with c not zero and a d - b c not zero: x as a
// function of X = v^(1/n), (d X^n - b)/(a - c X^n), in inverse.
bool homographic_inverse(const gen& v, const gen& x, int n, gen& inverse, const eval_context* ctx) {
  vecteur lv{x};
  lvar_collect(v, lv);
  gen num, den;
  gen_split_num_den(sym2r_gen(v, lv, ctx), num, den);
  const gen N = r2e_gen(num, lv, ctx), D = r2e_gen(den, lv, ctx);
  gen a, b, c, d;
  if (gen_is_constant_wrt(D, x, ctx) || !gen_is_linear_in(N, x, a, b, ctx) || !gen_is_linear_in(D, x, c, d, ctx))
    return false;
  if (gen_is_zero(cmd_ratnormal(gen_sub(gen_mul(a, d), gen_mul(b, c))))) return false;
  const gen Xn = gen_pow_int(x, n);
  inverse = gen_div(gen_sub(gen_mul(d, Xn), b), gen_sub(a, gen_mul(c, Xn)));
  return true;
}

}  // namespace

bool is_rewritable_as_f_of_f(const gen& fu, const gen& u, gen& F, const gen& x, const eval_context* ctx) {
  check_stack_depth();
  gen a, b;
  if (gen_is_linear_in(u, x, a, b, ctx)) {
    F = subst_eval_complex(fu, x, gen_div(gen_sub(x, b), a), ctx);
    return false;
  }
  if (u.type != _SYMB) return rewrite_in_terms_of(fu, u, F, x, ctx);
  const symbolic_node& s = u.symb();
  if (s.operation == fn_minus) {
    gen G;
    if (!is_rewritable_as_f_of_f(fu, s.argument, G, x, ctx)) return false;
    F = subst_eval_complex(G, x, gen_neg(x), ctx);
    return true;
  }
  if (s.operation == fn_pow && is_pair(s.argument)) {
    const gen n = gen_inv(s.argument.vect()[1], ctx);
    gen a2, b2;
    if (n.type == _SMALLINT_ && n.val >= 2 && !gen_is_linear_in(s.argument.vect()[0], x, a2, b2, ctx)) {
      // A root of a homographic function, u = ((a x + b)/(c x + d))^(1/n):
      // x = (d X^n - b)/(a - c X^n), and the powers of the base with n*e
      // an integer become powers of X, as below.
      const gen& v = s.argument.vect()[0];
      gen X;
      if (homographic_inverse(v, x, n.val, X, ctx)) {
        vecteur vars{u}, values{x};
        add_base_powers(fu, v, n, vars, values, x);
        vars.push_back(x);
        values.push_back(X);
        // The substituted x is a quotient: the integrand in X is brought
        // to one fraction, as a product the later methods can read.
        F = cmd_ratnormal(subst_vecteur_eval_complex(fu, vars, values, ctx));
        return true;
      }
    }
    if (n.type == _SMALLINT_ && gen_is_linear_in(s.argument.vect()[0], x, a2, b2, ctx)) {
      // u itself and the powers v^e of its base v with n*e an integer
      // become powers of X at once, simultaneously with x: substituting x
      // alone left (X^3-a+a)^(1/3), which the evaluation at level 1 does
      // not bring back to X, and the integrand was no rational function.
      // ((a*x+b)^(1/n))^(n*e) is (a*x+b)^e for principal roots.
      const gen& v = s.argument.vect()[0];
      vecteur vars{u}, values{x};
      add_base_powers(fu, v, n, vars, values, x);
      vars.push_back(x);
      values.push_back(gen_div(gen_sub(gen_pow_int(x, n.val), b2), a2));
      F = subst_vecteur_eval_complex(fu, vars, values, ctx);
      return true;
    }
  }
  if (s.operation == fn_times || s.operation == fn_plus) {
    if (s.argument.type != _VECT) return is_rewritable_as_f_of_f(fu, s.argument, F, x, ctx);
    vecteur dependent;
    gen c;
    if (s.operation == fn_times) {
      split_constant_factors(s.argument.vect(), x, dependent, c, ctx);
      if (dependent.empty()) raise_bad_argument_value_msg("in is_rewritable_as_f_of_f");
      if (gen_is_one(c)) return rewrite_in_terms_of(fu, u, F, x, ctx);
      gen G;
      if (!is_rewritable_as_f_of_f(fu, product_of(dependent), G, x, ctx)) return false;
      F = subst_eval_complex(G, x, gen_div(x, c), ctx);
      return true;
    }
    split_constant_terms(s.argument.vect(), x, dependent, c, ctx);
    if (dependent.empty()) raise_bad_argument_value_msg("in is_rewritable_as_f_of_f 2");
    if (gen_is_zero(c)) return rewrite_in_terms_of(fu, u, F, x, ctx);
    gen G;
    if (!is_rewritable_as_f_of_f(fu, sum_of(dependent), G, x, ctx)) return false;
    F = subst_eval_complex(G, x, gen_sub(x, c), ctx);
    return true;
  }
  return rewrite_in_terms_of(fu, u, F, x, ctx);
}

gen linear_apply(const gen& e, const gen& x, gen& remains, const eval_context* ctx, linear_operation op) {
  check_stack_depth();
  if (gen_equal(e, x) || gen_is_integration_constant(e, x, ctx)) return op(e, x, remains, ctx);
  if (e.type != _SYMB) raise_bad_argument_value_msg("in linear_apply");
  const symbolic_node& s = e.symb();
  if (s.operation == fn_minus) {
    const gen r = linear_apply(s.argument, x, remains, ctx, op);
    remains = gen_neg(remains);
    return gen_neg(r);
  }
  if (s.operation == fn_plus) {
    if (s.argument.type != _VECT) return linear_apply(s.argument, x, remains, ctx, op);
    gen total(0);
    for (const gen& t : s.argument.vect()) {
      gen R(0);
      total = gen_add(total, linear_apply(t, x, R, ctx, op));
      remains = gen_add(remains, R);
    }
    return total;
  }
  if (s.operation == fn_times) {
    if (s.argument.type != _VECT) return linear_apply(s.argument, x, remains, ctx, op);
    // The constant factors, without the step functions of x (sign(x-1) in
    // x*sign(x-1)), which only look constant to the derivative.
    vecteur dependent;
    gen c(1);
    for (const gen& f : flattened_factors(s.argument.vect())) {
      if (gen_is_integration_constant(f, x, ctx))
        c = gen_mul(c, f);
      else
        dependent.push_back(f);
    }
    if (dependent.empty()) raise_bad_argument_value_msg("in linear_apply 2");
    const gen r = dependent.size() == 1 ? linear_apply(dependent.front(), x, remains, ctx, op)
                                        : op(gen_symbolic(fn_times, gen_from_vecteur(dependent)), x, remains, ctx);
    remains = gen_mul(c, remains);
    return gen_mul(c, r);
  }
  return op(e, x, remains, ctx);
}

}  // namespace zarn
