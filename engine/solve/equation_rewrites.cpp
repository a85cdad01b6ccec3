// Rewritings that bring an equation with several kernels in the unknown
// down to one: trigonometric functions of rationally related angles are
// expanded in one common angle, a sum of logarithms is combined into one
// equation without them, and the half-angle substitution gets back the
// solutions it cannot see (the poles of its tangent).
#include <stdexcept>
#include <string>

#include "arith/arith.h"
#include "arith/gcd.h"
#include "arith/mul.h"
#include "calculus/derive.h"
#include "calculus/expand.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "integration/linearity.h"
#include "normal/normal.h"
#include "session/interrupt.h"
#include "solve/helpers.h"
#include "solve/kernel_inverse.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

constexpr int max_angle_multiple = 64;

bool is_circular(const gen& g) {
  return gen_is_symbolic_of(g, fn_sin) || gen_is_symbolic_of(g, fn_cos) || gen_is_symbolic_of(g, fn_tan);
}

bool is_rational_number(const gen& g) {
  return gen_is_integer(g) || (g.type == _FRAC && gen_is_integer(g.frac().num) && gen_is_integer(g.frac().den));
}

gen rational_numerator(const gen& g) { return g.type == _FRAC ? g.frac().num : g; }
gen rational_denominator(const gen& g) { return g.type == _FRAC ? g.frac().den : gen(1); }

// The circular kernels of e in x, in the order of lvar_depending_on.
vecteur circular_kernels(const gen& e, const gen& x) {
  vecteur out;
  for (const gen& k : lvar_depending_on(e, x, false))
    if (is_circular(k)) out.push_back(k);
  return out;
}

gen circular_of(const gen& kernel, const gen& argument) {
  if (gen_is_symbolic_of(kernel, fn_sin)) return symb_sin(argument);
  if (gen_is_symbolic_of(kernel, fn_cos)) return symb_cos(argument);
  return symb_tan(argument);
}

// The arguments of the kernels are a_k x + b_k with every a_k / a_0 a
// rational q_k: fills the offsets b_k, the multiples n_k = q_k / c of the
// common slope c a_0 (c the largest rational making every n_k an integer,
// |n_k| at most max_multiple) and returns that slope; false when the
// arguments are not of that form.
bool common_slope(const vecteur& kernels, const gen& x, int max_multiple, vecteur& multiples, vecteur& offsets,
                  gen& slope, const eval_context* ctx) {
  vecteur ratios;
  gen a0;
  for (const gen& k : kernels) {
    gen a, b;
    if (!gen_is_linear_in(k.symb().argument, x, a, b, ctx) || gen_is_exactly_zero(a) ||
        gen_contains_identifier(a, x))
      return false;
    if (ratios.empty()) a0 = a;
    const gen q = cmd_ratnormal(gen_div(a, a0));
    if (!is_rational_number(q)) return false;
    ratios.push_back(q);
    offsets.push_back(b);
  }
  gen num_gcd(0), den_lcm(1);
  for (const gen& q : ratios) {
    num_gcd = gen_gcd(num_gcd, rational_numerator(q));
    den_lcm = gen_lcm(den_lcm, rational_denominator(q));
  }
  const gen c = gen_div(gen_abs(num_gcd, ctx), den_lcm);
  for (const gen& q : ratios) {
    const gen n = cmd_ratnormal(gen_div(q, c));
    if (n.type != _SMALLINT_ || n.val > max_multiple || n.val < -max_multiple) return false;
    multiples.push_back(n);
  }
  slope = cmd_ratnormal(gen_mul(c, a0));
  return true;
}

}  // namespace

gen expand_multiple_angles(const gen& r, const gen& x, const eval_context* ctx) {
  const vecteur kernels = circular_kernels(r, x);
  if (kernels.size() < 2) return r;
  bool distinct = false;
  for (const gen& k : kernels) distinct = distinct || !gen_equal(k.symb().argument, kernels.front().symb().argument);
  if (!distinct) return r;
  // The common angle w: the expansion of sin(n w) has degree n, and beyond
  // a few dozen the polynomial in tan(w/2) is of no use.
  vecteur multiples, offsets;
  gen slope;
  if (!common_slope(kernels, x, max_angle_multiple, multiples, offsets, slope, ctx)) return r;
  const gen w = gen_from_identifier(identifier_from_string(" w"));
  vecteur expanded;
  for (std::size_t i = 0; i < kernels.size(); ++i)
    expanded.push_back(circular_of(kernels[i], gen_add(gen_mul(multiples[i], w), offsets[i])));
  const gen in_w = cmd_texpand(subst_vecteur(r, kernels, expanded, false, ctx), ctx);
  return subst(in_w, w, cmd_ratnormal(gen_mul(slope, x)), false, ctx);
}

gen expand_exponential_kernels(const gen& r, const gen& x, const eval_context* ctx) {
  vecteur kernels;
  for (const gen& k : lvar_depending_on(r, x, false))
    if (gen_is_symbolic_of(k, fn_exp)) kernels.push_back(k);
  if (kernels.size() < 2) return r;
  // exp(a_k x + b_k) is exp(b_k) W^n_k for W the exponential of the common
  // slope, so that the equation holds one kernel in x (exp(y)*exp(x-y) is
  // exp(x)).
  vecteur multiples, offsets;
  gen slope;
  if (!common_slope(kernels, x, max_angle_multiple, multiples, offsets, slope, ctx)) return r;
  const gen w = gen_from_identifier(identifier_from_string(" w"));
  vecteur expanded;
  for (std::size_t i = 0; i < kernels.size(); ++i) {
    const gen shift = gen_is_exactly_zero(offsets[i]) ? gen(1) : symb_exp(offsets[i]);
    expanded.push_back(gen_mul(shift, gen_pow(w, multiples[i], ctx)));
  }
  const gen in_w = cmd_normal(subst_vecteur(r, kernels, expanded, false, ctx), ctx);
  return subst(in_w, w, symb_exp(cmd_ratnormal(gen_mul(slope, x))), false, ctx);
}

vecteur half_tangent_pole_solutions(const gen& r0, const gen& x, int mode, const eval_context* ctx) {
  vecteur out;
  vecteur angles;
  for (const gen& k : circular_kernels(r0, x))
    if (vecteur_position(angles, k.symb().argument) == 0) angles.push_back(k.symb().argument);
  // tan(u/2) is infinite where u/2 = pi/2 (+ n pi).
  const auto poles_of = [&](const gen& u, int m) {
    vecteur poles;
    solve_isolate_append(gen_sub(cmd_ratnormal(gen_div(u, gen(2))), inverse_of_tan(const_plus_infinity, m, ctx)), x,
                         poles, m, ctx);
    return poles;
  };
  for (const gen& u : angles) {
    // The principal pole is checked first (r0 is periodic in u), so that
    // a family parameter n_k is made only for a pole that solves.
    bool solves = false;
    try {
      for (const gen& p : poles_of(u, mode & ~2)) solves = solves || is_numerically_zero(subst(r0, x, p, true, ctx), ctx);
      if (solves) vecteur_union_append(out, (mode & 2) ? poles_of(u, mode) : poles_of(u, mode & ~2));
    } catch (const std::runtime_error&) {
      if (interrupted_flag) throw;
    }
  }
  return out;
}

bool solve_two_exponentials(const gen& r, const gen& x, int mode, vecteur& out, const eval_context* ctx) {
  if (mode & 1) return false;
  const vecteur kernels = lvar_depending_on(r, x, false);
  if (kernels.size() != 2 || !gen_is_symbolic_of(kernels[0], fn_exp) || !gen_is_symbolic_of(kernels[1], fn_exp))
    return false;
  const vecteur names = {gen_from_identifier(identifier_from_string(" e0")),
                         gen_from_identifier(identifier_from_string(" e1"))};
  const gen s = subst_vecteur(r, kernels, names, false, ctx);
  const gen c0 = cmd_ratnormal(derive_wrt(s, names[0], ctx));
  const gen c1 = cmd_ratnormal(derive_wrt(s, names[1], ctx));
  for (const gen& c : {c0, c1})
    if (gen_is_exactly_zero(c) || gen_contains_identifier(c, x) || gen_contains_identifier(c, names[0]) ||
        gen_contains_identifier(c, names[1]))
      return false;
  if (!gen_is_exactly_zero(cmd_ratnormal(gen_sub(s, gen_add(gen_mul(c0, names[0]), gen_mul(c1, names[1]))))))
    return false;
  // exp(u0 - u1) = -c1/c0: no real solution unless that is positive.
  const gen ratio = cmd_ratnormal(gen_neg(gen_div(c1, c0)));
  if (has_numeric_value(ratio, ctx) && !(is_numerically_real(ratio, ctx) && numeric_real_value(ratio, ctx) > 0)) {
    out.clear();
    return true;
  }
  const gen gap = gen_sub(gen_sub(kernels[0].symb().argument, kernels[1].symb().argument),
                          function_ref_call(fn_ln, ratio, ctx));
  try {
    out = solve_for_identifier(gap, x, mode, ctx);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return false;
  }
  return true;
}

bool solve_combined_logarithms(const gen& r, const gen& x, int mode, vecteur& out, const eval_context* ctx) {
  const vecteur kernels = lvar_depending_on(r, x, false);
  if (kernels.size() < 2) return false;
  for (const gen& k : kernels)
    if (!gen_is_symbolic_of(k, fn_ln)) return false;
  // r = sum of c_k ln(u_k) + R with rational c_k and R free of x.
  vecteur names, zeros;
  for (std::size_t i = 0; i < kernels.size(); ++i) {
    names.push_back(gen_from_identifier(identifier_from_string(" l" + std::to_string(i))));
    zeros.push_back(gen(0));
  }
  // The coefficients need only be rational multiples of the first one:
  // log10(x) + log10(x - 3) = 1 is divided by 1/ln(10).
  const gen s0 = subst_vecteur(r, kernels, names, false, ctx);
  const gen c0 = cmd_ratnormal(derive_wrt(s0, names.front(), ctx));
  if (gen_is_exactly_zero(c0) || gen_contains_identifier(c0, x)) return false;
  const gen s = gen_div(s0, c0);
  const gen R = cmd_ratnormal(subst_vecteur(s, names, zeros, false, ctx));
  if (gen_contains_identifier(R, x)) return false;
  vecteur c;
  gen linear = R;
  gen common(1);
  for (const gen& n : names) {
    const gen ck = cmd_ratnormal(derive_wrt(s, n, ctx));
    if (!is_rational_number(ck) || gen_is_exactly_zero(ck)) return false;
    c.push_back(ck);
    linear = gen_add(linear, gen_mul(ck, n));
    common = gen_lcm(common, rational_denominator(ck));
  }
  if (!gen_is_exactly_zero(cmd_ratnormal(gen_sub(s, linear)))) return false;
  // prod u_k^(L c_k) = exp(-L R), the negative powers on the other side.
  gen p(1), q(1);
  for (std::size_t i = 0; i < kernels.size(); ++i) {
    const gen power = cmd_ratnormal(gen_mul(common, c[i]));
    const gen& u = kernels[i].symb().argument;
    if (gen_is_strictly_positive(power, ctx))
      p = gen_mul(p, gen_pow(u, power, ctx));
    else
      q = gen_mul(q, gen_pow(u, gen_neg(power), ctx));
  }
  const gen rhs = kernel_inverse_table[1](gen_neg(gen_mul(common, R)), mode, ctx);
  vecteur candidates;
  try {
    candidates = solve_for_identifier(gen_sub(p, gen_mul(rhs, q)), x, mode, ctx);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return false;
  }
  // Off the principal branches (a negative argument in complex mode) the
  // logarithms do not add up: every candidate is checked in r itself, which
  // needs numbers (parameters leave the equation to the general methods).
  vecteur kept;
  for (const gen& z : candidates) {
    if (!has_numeric_value(z, ctx)) return false;
    if (!(mode & 1) && outside_domain_at(r, x, z, ctx)) continue;
    // A root found numerically holds to its own precision only.
    const double tolerance = gen_has_approx(z) ? 1e-8 : 1e-25;
    if (is_numerically_zero(subst(r, x, z, true, ctx), ctx, tolerance)) kept.push_back(z);
  }
  out = kept;
  return true;
}

}  // namespace zarn
