// Piecewise integrands branch by branch; abs and sign through constant
// signs with the jumps at the zeros of linear arguments cancelled.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "calculus/exp_rewrite.h"
#include "calculus/limit.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/commands.h"
#include "integration/integrate_core.h"
#include "integration/linearity.h"
#include "integration/methods.h"
#include "integration/primitives.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_convert.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "normal/normal.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// The one-sided limit of F at x0, undef when the limit code cannot find
// it (a series it cannot expand, as acos beyond 1 where the integrand is
// not real on that side): the step there is then left alone, as for any
// limit that is no number.
gen one_sided_limit(const gen& F, const gen& x, const gen& x0, int direction, const eval_context* ctx) {
  try {
    return gen_limit(F, x, x0, direction, ctx);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return symbol_undef;
  }
}

// e with every integer power s^n of a sign variable (s^2 = 1) written s
// or 1: sign(x)^4 has no place in an antiderivative.
gen unit_powers_reduced(const gen& e, const vecteur& signs, const eval_context* ctx) {
  vecteur nodes, values;
  for (const gen& p : gen_collect_nodes_of_op(e, fn_pow)) {
    if (!is_pair(p.symb().argument) || vecteur_position(signs, p.symb().argument.vect()[0]) <= 0) continue;
    const gen& n = p.symb().argument.vect()[1];
    if (n.type != _SMALLINT_ || vecteur_position(nodes, p) > 0) continue;
    nodes.push_back(p);
    values.push_back(n.val % 2 == 0 ? gen(1) : p.symb().argument.vect()[0]);
  }
  return nodes.empty() ? e : subst_vecteur(e, nodes, values, false, ctx);
}

// The value of the real expression v as a double; false when it has none.
bool real_value(const gen& v, double& out, const eval_context* ctx) {
  try {
    const gen d = gen_evalf_double(gen_evalf(v, 1, ctx), 1, ctx);
    if (d.type == _SMALLINT_) {
      out = d.val;
      return true;
    }
    if (d.type != _DOUBLE_ || !std::isfinite(d.dbl)) return false;
    out = d.dbl;
    return true;
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return false;
  }
}

// The real zeros of odd multiplicity of the numerator of K, a rational
// function of x with numeric coefficients, in increasing order: rational
// ones and the roots of quadratic factors. False when K is of another kind
// or has a factor of degree 3 or more, whose real roots are not written.
bool odd_real_zeros(const gen& K, const gen& x, vecteur& zeros, const eval_context* ctx) {
  const vecteur l{x};
  for (const gen& v : lvar_list(K))
    if (!gen_equal(v, x)) return false;
  const fraction f = sym2r_fraction(K, l, ctx);
  if (f.num.type != _POLYNOME) return false;
  polynome content;
  std::vector<polynome_mult> factors;
  if (!polynome_factor(f.num.poly(), content, factors, false, false, false, gen(1))) return false;
  std::vector<std::pair<double, gen>> found;
  for (const polynome_mult& factor : factors) {
    const int degree = polynome_first_degree(factor.fact);
    if (degree <= 0 || factor.mult % 2 == 0) continue;
    const vecteur c = polynome_coeffs_in_var(factor.fact, 0);
    for (const gen& coefficient : c)
      if (!gen_is_rational_number(coefficient)) return false;
    vecteur roots;
    if (degree == 1) {
      roots.push_back(gen_neg(gen_div(c[1], c[0])));
    } else if (degree == 2) {
      const gen delta = gen_sub(gen_mul(c[1], c[1]), gen_mul(gen(4), gen_mul(c[0], c[2])));
      if (!gen_is_strictly_positive(delta, ctx)) continue;
      const gen root = function_ref_call(fn_sqrt, delta, ctx);
      for (int sign = -1; sign <= 1; sign += 2)
        roots.push_back(gen_div(gen_add(gen_neg(c[1]), gen_mul(gen(sign), root)), gen_mul(gen(2), c[0])));
    } else {
      return false;
    }
    for (const gen& r : roots) {
      double d;
      if (!real_value(r, d, ctx)) return false;
      found.emplace_back(d, r);
    }
  }
  std::sort(found.begin(), found.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
  zeros.clear();
  for (const auto& z : found) zeros.push_back(z.second);
  return true;
}

// K = p*cos(v) + q*sin(v) with p, q real numbers (not both zero) and v = a*x
// + b, a != 0 a real number: the zeros, where tan(v) = -p/q, come with the
// spacing pi/|a|; the first, z0, and the spacing. sin(x/2+pi/4) is
// written that way by its evaluation.
bool combined_periodic_zeros(const gen& K, const gen& x, gen& z0, gen& period, const eval_context* ctx) {
  gen v;
  for (const gen& k : lvar_list(K)) {
    if (!gen_contains_identifier(k, x)) continue;
    if (!(gen_is_symbolic_of(k, fn_cos) || gen_is_symbolic_of(k, fn_sin))) return false;
    if (gen_is_zero(v))
      v = k.symb().argument;
    else if (!gen_equal(v, k.symb().argument))
      return false;
  }
  if (gen_is_zero(v)) return false;
  gen a, b;
  double slope;
  if (!gen_is_linear_in(v, x, a, b, ctx) || !real_value(a, slope, ctx) || slope == 0 ||
      !gen_is_constant_wrt(b, x, ctx))
    return false;
  const gen c = gen_from_identifier(identifier_from_string(" c")), s = gen_from_identifier(identifier_from_string(" s"));
  const gen L = subst_vecteur(K, vecteur{function_ref_call(fn_cos, v, ctx), function_ref_call(fn_sin, v, ctx)},
                              vecteur{c, s}, false, ctx);
  gen p, rest, q, constant;
  if (!gen_is_linear_in(L, c, p, rest, ctx) || !gen_is_linear_in(rest, s, q, constant, ctx) ||
      !gen_is_zero(cmd_ratnormal(constant)) || gen_contains_identifier(p, s) || gen_contains_identifier(p, x))
    return false;
  double pv, qv;
  if (!real_value(p, pv, ctx) || !real_value(q, qv, ctx) || (pv == 0 && qv == 0)) return false;
  const gen v0 = qv == 0 ? gen_div(symbol_pi, gen(2)) : function_ref_call(fn_atan, cmd_ratnormal(gen_neg(gen_div(p, q))), ctx);
  z0 = cmd_ratnormal(gen_div(gen_sub(v0, b), a));
  period = gen_div(symbol_pi, gen_abs(a, ctx));
  return true;
}

// K = c*sin(a*x+b) or c*cos(a*x+b), c and a != 0 real numbers: the first
// zero z0 = (u0-b)/a (u0 = 0 or pi/2) and the spacing pi/|a| of the zeros.
bool periodic_zeros(const gen& K, const gen& x, gen& z0, gen& period, const eval_context* ctx) {
  if (combined_periodic_zeros(K, x, z0, period, ctx)) return true;
  gen trig = K;
  if (gen_is_symbolic_of(trig, fn_minus) && trig.symb().argument.type != _VECT) trig = trig.symb().argument;
  if (gen_is_symbolic_of(trig, fn_times) && trig.symb().argument.type == _VECT) {
    vecteur dependent;
    gen c;
    split_constant_factors(trig.symb().argument.vect(), x, dependent, c, ctx);
    double value;
    if (dependent.size() != 1 || !real_value(c, value, ctx) || value == 0) return false;
    trig = dependent.front();
  }
  const bool sine = gen_is_symbolic_of(trig, fn_sin);
  if (!sine && !gen_is_symbolic_of(trig, fn_cos)) return false;
  gen a, b;
  double slope;
  if (!gen_is_linear_in(trig.symb().argument, x, a, b, ctx) || !real_value(a, slope, ctx) || slope == 0 ||
      !gen_is_constant_wrt(b, x, ctx))
    return false;
  const gen u0 = sine ? gen(0) : gen_div(symbol_pi, gen(2));
  z0 = cmd_ratnormal(gen_div(gen_sub(u0, b), a));
  period = gen_div(symbol_pi, gen_abs(a, ctx));
  return true;
}

// The jump F(z-) - F(z+) of F at z, s the sign variable of K taking on
// each side the sign K has there (at z - d and z + d); undef when a side
// has no finite limit.
gen jump_at(const gen& F, const gen& x, const gen& K, const gen& z, const gen& d, const gen& s, const vecteur& signs,
            const vecteur& sign_exprs, const eval_context* ctx, int* sign_step = nullptr) {
  gen sides[2];
  int sign_of[2] = {0, 0};
  for (int side = 0; side < 2; ++side) {
    const gen at = side == 0 ? gen_sub(z, d) : gen_add(z, d);
    double k;
    if (!real_value(subst(K, x, at, false, ctx), k, ctx) || k == 0) return symbol_undef;
    sign_of[side] = k > 0 ? 1 : -1;
    if (sign_step) *sign_step = (sign_of[1] - sign_of[0]) / 2;
    vecteur values = sign_exprs;
    values[static_cast<std::size_t>(vecteur_position(signs, s) - 1)] = gen(k > 0 ? 1 : -1);
    sides[side] = one_sided_limit(subst_vecteur(F, signs, values, false, ctx), x, z, side == 0 ? -1 : 1, ctx);
    if (gen_is_undef(sides[side]) || gen_has_inf_or_undef(sides[side])) return symbol_undef;
  }
  return cmd_ratnormal(gen_sub(sides[0], sides[1]));
}

// The correction that makes F continuous at the sign changes of the
// non-linear argument K of the sign variable s: D/2*sign(x - z) for each
// real zero z with the jump D there; for a sine or cosine whose jumps are
// D_k = alpha + beta*e_k at its zeros z0 + k*period, e_k = +1 or -1 as K
// rises or falls there, alpha*floor((x - z0)/period) + beta/2*sign(K)
// (sign(K) jumps by 2*e_k). A zero where F has no finite limit is a
// singularity of the integrand and needs none. False when the zeros are
// not found or the jumps of a sine are of another kind.
bool nonlinear_steps(const gen& F, const gen& x, const gen& K, const gen& s, const gen& sign_expr,
                     const vecteur& signs, const vecteur& sign_exprs, gen& steps, const eval_context* ctx) {
  steps = gen(0);
  vecteur zeros;
  if (odd_real_zeros(K, x, zeros, ctx)) {
    for (std::size_t j = 0; j < zeros.size(); ++j) {
      // Half the distance to the nearer neighbouring zero, where K has the
      // sign of that side.
      gen d(1);
      if (j > 0) d = gen_div(gen_sub(zeros[j], zeros[j - 1]), gen(2));
      if (j + 1 < zeros.size()) {
        const gen next = gen_div(gen_sub(zeros[j + 1], zeros[j]), gen(2));
        double a, b;
        if (j == 0 || (real_value(next, a, ctx) && real_value(d, b, ctx) && a < b)) d = next;
      }
      const gen D = jump_at(F, x, K, zeros[j], d, s, signs, sign_exprs, ctx);
      if (gen_is_undef(D) || gen_is_zero(D)) continue;
      steps = gen_add(steps, gen_mul(gen_div(D, gen(2)), function_ref_call(fn_sign, gen_sub(x, zeros[j]), ctx)));
    }
    return true;
  }
  gen z0, period;
  if (!periodic_zeros(K, x, z0, period, ctx)) return false;
  const gen half = gen_div(period, gen(2));
  int e0 = 0;
  const gen D0 = jump_at(F, x, K, z0, half, s, signs, sign_exprs, ctx, &e0);
  const gen D1 = jump_at(F, x, K, gen_add(z0, period), half, s, signs, sign_exprs, ctx);
  const gen Dm = jump_at(F, x, K, gen_sub(z0, period), half, s, signs, sign_exprs, ctx);
  const gen D2 = jump_at(F, x, K, gen_add(z0, gen_mul(gen(2), period)), half, s, signs, sign_exprs, ctx);
  // Poles of the integrand at every zero (1/abs(sin(x))): nothing to join.
  if (gen_is_undef(D0) && gen_is_undef(D1) && gen_is_undef(Dm) && gen_is_undef(D2)) return true;
  if (gen_is_undef(D0) || gen_is_undef(D1) || gen_is_undef(Dm) || gen_is_undef(D2) || e0 == 0) return false;
  // D_k = alpha + gamma*k + beta*e_k with e_k = e0*(-1)^k; the fourth jump
  // checks the form.
  const gen mean = gen_div(gen_add(D1, Dm), gen(2));
  const gen alpha = cmd_ratnormal(gen_div(gen_add(D0, mean), gen(2)));
  const gen beta = cmd_ratnormal(gen_div(gen_div(gen_sub(D0, mean), gen(2)), gen(e0)));
  const gen gamma = cmd_ratnormal(gen_div(gen_sub(D1, Dm), gen(2)));
  const gen predicted = gen_add(gen_add(alpha, gen_mul(gen(2), gamma)), gen_mul(beta, gen(e0)));
  if (!gen_is_zero(cmd_ratnormal(gen_sub(D2, predicted)))) return false;
  // C(n) - C(n-1) = alpha + gamma*n at the zero z0 + n*period.
  const gen n = function_ref_call(fn_floor, gen_div(gen_sub(x, z0), period), ctx);
  if (!gen_is_zero(alpha)) steps = gen_mul(alpha, n);
  if (!gen_is_zero(gamma))
    steps = gen_add(steps, gen_mul(gen_div(gamma, gen(2)), gen_mul(n, gen_add(n, gen(1)))));
  if (!gen_is_zero(beta)) steps = gen_add(steps, gen_mul(gen_div(beta, gen(2)), sign_expr));
  return true;
}

// R = a*(1 + c*t) with t = cos(u) or sin(u), c = 1 or -1 and a > 0 a number:
// the half-angle function T with R = 2*a*T^2 in root (cos(u/2) for
// 1+cos(u), sin(u/2) for 1-cos(u), sin(u/2 + pi/4) for 1+sin(u),
// sin(u/2 - pi/4) for 1-sin(u)) and 2*a in twice_a.
bool half_angle_square(const gen& R, const gen& x, gen& root, gen& twice_a, const eval_context* ctx) {
  const vecteur kernels = lvar_list(R);
  gen t;
  for (const gen& k : kernels) {
    if (!gen_contains_identifier(k, x)) continue;
    if (!gen_is_zero(t) || !(gen_is_symbolic_of(k, fn_cos) || gen_is_symbolic_of(k, fn_sin))) return false;
    t = k;
  }
  if (gen_is_zero(t)) return false;
  gen slope, intercept;
  if (!gen_is_linear_in(t.symb().argument, x, slope, intercept, ctx) || gen_is_zero(slope)) return false;
  const gen y = gen_from_identifier(identifier_from_string(" y"));
  gen b, a;
  if (!gen_is_linear_in(subst(R, t, y, false, ctx), y, b, a, ctx)) return false;
  a = cmd_ratnormal(a);
  b = cmd_ratnormal(b);
  double av, bv;
  if (!real_value(a, av, ctx) || !real_value(b, bv, ctx) || !(av > 0) ||
      !gen_is_zero(cmd_ratnormal(gen_sub(gen_mul(a, a), gen_mul(b, b)))))
    return false;
  const gen half = gen_div(t.symb().argument, gen(2));
  const gen quarter = gen_div(symbol_pi, gen(4));
  if (gen_is_symbolic_of(t, fn_cos))
    root = function_ref_call(bv > 0 ? fn_cos : fn_sin, half, ctx);
  else
    root = function_ref_call(fn_sin, bv > 0 ? gen_add(half, quarter) : gen_sub(half, quarter), ctx);
  twice_a = gen_mul(gen(2), a);
  return true;
}

}  // namespace

gen trig_roots_as_abs(const gen& e, const gen& x, const eval_context* ctx) {
  vecteur nodes, values;
  for (const gen& p : gen_collect_nodes_of_op(e, fn_pow)) {
    if (!is_pair(p.symb().argument) || vecteur_position(nodes, p) > 0) continue;
    const gen& R = p.symb().argument.vect()[0];
    const gen& w = p.symb().argument.vect()[1];
    if (w.type != _FRAC || w.frac().num.type != _SMALLINT_ || !gen_equal(w.frac().den, gen(2)) ||
        !gen_contains_identifier(R, x))
      continue;
    gen root, twice_a;
    if (!half_angle_square(R, x, root, twice_a, ctx)) continue;
    nodes.push_back(p);
    const int k = w.frac().num.val;
    // (2a)^(k/2) as (2a)^((k-1)/2)*sqrt(2a), k odd.
    values.push_back(gen_mul(gen_mul(gen_pow_int(twice_a, (k - 1) / 2), function_ref_call(fn_sqrt, twice_a, ctx)),
                             gen_pow_int(gen_symbolic(fn_abs, root), k)));
  }
  return nodes.empty() ? e : subst_vecteur(e, nodes, values, false, ctx);
}

bool integrate_piecewise(const gen& e, const gen& x, gen& remains, gen& result, const eval_context* ctx) {
  const vecteur nodes = nodes_depending_on(e, fn_piecewise, x);
  if (nodes.empty()) return false;
  eval_context_log_stream(ctx)
      << "Warning: piecewise indefinite integration does not return a continuous antiderivative" << '\n';
  const gen& P = nodes.front();
  const gen& arg = P.symb().argument;
  if (arg.type != _VECT) {
    result = integrate_core(subst(e, P, arg, false, ctx), x, remains, ctx);
    return true;
  }
  // The integrand with each branch value in place of the node (odd
  // positions and a trailing otherwise value) is integrated; the
  // conditions stay. The node is often a factor or an argument of e
  // (piecewise(x<0,x,1)*x): its branch values alone are no integrand.
  vecteur L = arg.vect(), M = arg.vect();
  const std::size_t n = L.size();
  bool rest = false;
  const auto branch = [&](std::size_t k) {
    M[k] = gen(0);
    const gen value = gen_equal(e, P) ? L[k] : gen_eval(subst(e, P, L[k], false, ctx), 1, ctx);
    L[k] = integrate_core(value, x, M[k], ctx);
    rest = rest || !gen_is_zero(M[k]);
  };
  for (std::size_t k = 1; k < n; k += 2) branch(k);
  if (n % 2 == 1) branch(n - 1);
  if (rest) remains = gen_symbolic(fn_piecewise, gen_from_vecteur(M, VECT_SEQUENCE));
  result = gen_symbolic(fn_piecewise, gen_from_vecteur(L, VECT_SEQUENCE));
  return true;
}

bool integrate_abs_sign(const gen& e, const gen& x, gen& remains, gen& result, const eval_context* ctx) {
  const vecteur abs_nodes = nodes_depending_on(e, fn_abs, x);
  const vecteur sign_nodes = nodes_depending_on(e, fn_sign, x);
  if (abs_nodes.empty() && sign_nodes.empty()) return false;
  vecteur replaced, replacements, signs, sign_exprs, arguments;
  int counter = 0;
  const auto add = [&](const gen& node, bool is_abs) {
    const gen& K = node.symb().argument;
    const gen s = gen_from_identifier(identifier_from_string(" s" + std::to_string(counter++)));
    replaced.push_back(node);
    replacements.push_back(is_abs ? gen_mul(s, K) : s);
    signs.push_back(s);
    sign_exprs.push_back(is_abs ? gen_symbolic(fn_sign, K) : node);
    arguments.push_back(K);
  };
  for (const gen& node : abs_nodes) add(node, true);
  for (const gen& node : sign_nodes) add(node, false);
  std::ostream& log = eval_context_log_stream(ctx);
  log << "Warning, integration of abs or sign assumes constant sign by intervals (correct if the argument is "
         "real):\nCheck ";
  vecteur_print_stream(log, replaced);
  log << '\n';
  const gen F = unit_powers_reduced(
      integrate_by_linearity(subst_vecteur_eval_complex(e, replaced, replacements, ctx), x, remains, ctx), signs, ctx);
  gen C(0);
  for (std::size_t k = 0; k < signs.size(); ++k) {
    gen a, b;
    if (!gen_is_linear_in(arguments[k], x, a, b, ctx) || gen_is_zero(a)) {
      // The jumps at the sign changes of a non-linear argument: at each of
      // its real zeros (a polynomial's, found exactly), or at the evenly
      // spaced zeros of a sine or cosine, where the jumps must be alike.
      // Where they cannot be found, an antiderivative that jumps where the
      // integrand is continuous would be wrong: the integral stays.
      gen steps;
      if (!nonlinear_steps(F, x, arguments[k], signs[k], sign_exprs[k], signs, sign_exprs, steps, ctx)) {
        log << "Discontinuities at zeroes of " << gen_print(arguments[k], ctx) << " were not found" << '\n';
        remains = e;
        result = gen(0);
        return true;
      }
      C = gen_add(C, steps);
      continue;
    }
    const gen x0 = gen_neg(gen_div(b, a));
    vecteur plus_values = sign_exprs, minus_values = sign_exprs;
    plus_values[k] = gen(1);
    minus_values[k] = gen(-1);
    const gen F_plus = subst_vecteur(F, signs, plus_values, false, ctx);
    const gen F_minus = subst_vecteur(F, signs, minus_values, false, ctx);
    const gen below = one_sided_limit(F_minus, x, x0, -1, ctx);
    const gen above = one_sided_limit(F_plus, x, x0, 1, ctx);
    const gen step = gen_mul(cmd_ratnormal(gen_div(gen_sub(below, above), gen(2))), sign_exprs[k]);
    if (gen_is_undef(step) || gen_is_inf(step) || gen_has_inf_or_undef(step)) {
      log << "Unable to cancel step at " << gen_print(x0, ctx) << " of " << gen_print(F_plus, ctx) << "-"
          << gen_print(F_minus, ctx) << '\n';
      continue;
    }
    C = gen_add(C, step);
  }
  remains = subst_vecteur_eval_complex(remains, signs, sign_exprs, ctx);
  result = subst_vecteur_eval_complex(gen_add(C, F), signs, sign_exprs, ctx);
  // The integrand was integrated for signs of any value: a result that
  // divides by s^2-1, as an arctangent over sqrt(s^2-1) does, holds for
  // none of the values +1 and -1 (x/(sign(2*x-3)*sqrt(5*x^2-12*x+9)-x)
  // gave undef). The integral stays.
  if (gen_has_inf_or_undef(result) || gen_has_inf_or_undef(remains)) {
    remains = e;
    result = gen(0);
  }
  return true;
}

}  // namespace zarn
