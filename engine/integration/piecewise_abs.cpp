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
#include "elementary/command_table.h"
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
#include "prog/command_table.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// The outermost nodes of op in e that depend on x.
vecteur nodes_depending_on(const gen& e, const function_ref& op, const gen& x) {
  vecteur out;
  for (const gen& node : gen_collect_nodes_of_op(e, op))
    if (!lvar_depending_on(node, x, false).empty()) out.push_back(node);
  return out;
}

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

// K = c*sin(a*x+b) or c*cos(a*x+b), c and a != 0 real numbers: the first
// zero z0 = (u0-b)/a (u0 = 0 or pi/2) and the spacing pi/|a| of the zeros.
bool periodic_zeros(const gen& K, const gen& x, gen& z0, gen& period, const eval_context* ctx) {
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
            const vecteur& sign_exprs, const eval_context* ctx) {
  gen sides[2];
  for (int side = 0; side < 2; ++side) {
    const gen at = side == 0 ? gen_sub(z, d) : gen_add(z, d);
    double k;
    if (!real_value(subst(K, x, at, false, ctx), k, ctx) || k == 0) return symbol_undef;
    vecteur values = sign_exprs;
    values[static_cast<std::size_t>(vecteur_position(signs, s) - 1)] = gen(k > 0 ? 1 : -1);
    sides[side] = one_sided_limit(subst_vecteur(F, signs, values, false, ctx), x, z, side == 0 ? -1 : 1, ctx);
    if (gen_is_undef(sides[side]) || gen_has_inf_or_undef(sides[side])) return symbol_undef;
  }
  return cmd_ratnormal(gen_sub(sides[0], sides[1]));
}

// The correction that makes F continuous at the sign changes of the
// non-linear argument K of the sign variable s: D/2*sign(x - z) for each
// real zero z with the jump D there, or D*floor((x - z0)/period) for a
// sine or cosine whose jumps are all D. A zero where F has no finite limit
// is a singularity of the integrand and needs none. False when the zeros
// are not found or the jumps of a sine differ.
bool nonlinear_steps(const gen& F, const gen& x, const gen& K, const gen& s, const vecteur& signs,
                     const vecteur& sign_exprs, gen& steps, const eval_context* ctx) {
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
  const gen D = jump_at(F, x, K, z0, half, s, signs, sign_exprs, ctx);
  if (gen_is_undef(D)) return false;
  for (int k = -1; k <= 1; k += 2) {
    const gen Dk = jump_at(F, x, K, gen_add(z0, gen_mul(gen(k), period)), half, s, signs, sign_exprs, ctx);
    if (gen_is_undef(Dk) || !gen_is_zero(cmd_ratnormal(gen_sub(Dk, D)))) return false;
  }
  if (gen_is_zero(D)) return true;
  steps = gen_mul(D, function_ref_call(fn_floor, gen_div(gen_sub(x, z0), period), ctx));
  return true;
}

}  // namespace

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
  // The branch values (odd positions and a trailing otherwise value) are
  // integrated; the conditions stay.
  vecteur L = arg.vect(), M = arg.vect();
  const std::size_t n = L.size();
  bool rest = false;
  for (std::size_t k = 1; k < n; k += 2) {
    M[k] = gen(0);
    L[k] = integrate_core(L[k], x, M[k], ctx);
    rest = rest || !gen_is_zero(M[k]);
  }
  if (n % 2 == 1) {
    M[n - 1] = gen(0);
    L[n - 1] = integrate_core(L[n - 1], x, M[n - 1], ctx);
    rest = rest || !gen_is_zero(M[n - 1]);
  }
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
      integrate_core(subst_vecteur_eval_complex(e, replaced, replacements, ctx), x, remains, ctx), signs, ctx);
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
      if (!nonlinear_steps(F, x, arguments[k], signs[k], signs, sign_exprs, steps, ctx)) {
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
  return true;
}

}  // namespace zarn
