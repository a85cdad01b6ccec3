// Dependency and linearity tests.
#include "integration/linearity.h"

#include <algorithm>
#include <cstdlib>

#include "arith/arith.h"
#include "arith/gcd.h"
#include "arith/mul.h"
#include "calculus/contains.h"
#include "calculus/derive.h"
#include "calculus/rewrite.h"
#include "elementary/command_table.h"
#include "normal/normal.h"
#include "session/stack_guard.h"
#include "values/function_ref.h"
#include "values/numbers.h"

namespace zarn {

// Decides how an expression depends on x, either by differentiating or by looking for x inside
// kernels. gen_is_constant_wrt is the base test: a list is checked element by element, and a
// symbolic node counts as constant when its derivative simplifies to zero. The integrand test adds
// a scan to it, the affine test applies it to a derivative, and the two splitters sort factors and
// terms with it. The kernel functions at the end do not differentiate; they search the entries of
// lvar_list for x.
bool gen_is_constant_wrt(const gen& e, const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (e.type == _VECT)
    return std::all_of(e.vect().begin(), e.vect().end(),
                       [&](const gen& element) { return gen_is_constant_wrt(element, x, ctx); });
  if (gen_equal(e, x)) return false;
  if (e.type == _SYMB) return gen_is_zero(derive_wrt_identifier(e, x, ctx));
  return true;
}

bool gen_is_integration_constant(const gen& e, const gen& x, const eval_context* ctx) {
  if (!gen_is_constant_wrt(e, x, ctx)) return false;
  // A step function of x has derivative zero and so passes the test above; this scan is what
  // rejects it. sign(y) with no x inside still counts as constant.
  for (const function_ref* step : {&fn_sign, &fn_floor, &fn_ceil, &fn_round})
    for (const gen& node : gen_collect_nodes_of_op(e, *step))
      if (gen_contains_identifier(node, x)) return false;
  return true;
}

// For sin(x/2)*exp(x/3) the slopes are 1/2 and 1/3, so K = gcd(1,1)/lcm(2,3) = 1/6 and the degree
// is 3 + 2 = 5.
int exponential_basis_degree(const gen& e, const gen& x, const eval_context* ctx) {
  vecteur slopes;
  vecteur multiplicities;
  const auto add = [&](const gen& node, int times) {
    gen a, b;
    if (!gen_is_linear_in(node.symb().argument, x, a, b, ctx)) return false;
    a = cmd_ratnormal(a);
    if (a.type != _SMALLINT_ && a.type != _BIGINT && a.type != _FRAC) return false;
    // A node whose slope cancels to zero adds nothing to the degree, but it does not make the
    // whole answer 0 as a non-rational slope does.
    if (gen_is_zero(a)) return true;
    slopes.push_back(gen_abs(a, ctx));
    multiplicities.push_back(gen(times));
    return true;
  };
  for (const gen& node : gen_collect_nodes_of_ops(e, {fn_sin, fn_cos, fn_tan, fn_exp})) {
    if (!gen_contains_identifier(node, x)) continue;
    if (!add(node, 1)) return 0;
  }
  // sin(x)^3 weighs three times.
  for (const gen& p : gen_collect_nodes_of_op(e, fn_pow)) {
    if (!is_pair(p.symb().argument)) continue;
    const gen& base = p.symb().argument.vect()[0];
    const gen& n = p.symb().argument.vect()[1];
    if (n.type != _SMALLINT_ || std::abs(n.val) < 2 || base.type != _SYMB || !gen_contains_identifier(base, x))
      continue;
    const function_ref& f = base.symb().operation;
    if (f != fn_sin && f != fn_cos && f != fn_tan && f != fn_exp) continue;
    // The loop above already counted the base once, so the power adds only |n| - 1: the cube adds
    // 2 to that 1.
    if (!add(base, std::abs(n.val) - 1)) return 0;
  }
  // With no slopes the numerators would stay 0 and K would be a zero divisor.
  if (slopes.empty()) return 0;
  // K = gcd of the numerators over the lcm of the denominators.
  gen numerators(0), denominators(1);
  for (const gen& s : slopes) {
    const gen num = s.type == _FRAC ? s.frac().num : s;
    const gen den = s.type == _FRAC ? s.frac().den : gen(1);
    numerators = gen_gcd(numerators, num);
    denominators = gen_lcm(denominators, den);
  }
  const gen K = gen_div(numerators, denominators);
  gen degree(0);
  for (std::size_t k = 0; k < slopes.size(); ++k)
    degree = gen_add(degree, gen_mul(multiplicities[k], gen_div(slopes[k], K)));
  if (degree.type != _SMALLINT_ || degree.val > (1 << 30)) return 1 << 30;
  return degree.val;
}

// 3*x+2 gives a = 3 and b = 2. For x^2 the derivative 2*x still holds x, so the answer is false,
// yet a has been overwritten.
bool gen_is_linear_in(const gen& e, const gen& x, gen& a, gen& b, const eval_context* ctx) {
  a = derive_wrt_identifier(e, x, ctx);
  if (!gen_is_constant_wrt(a, x, ctx)) return false;
  b = cmd_ratnormal(gen_sub(e, gen_mul(a, x)));
  return true;
}

// dependent is cleared before factors is read, so the two must not be the same list. When no
// factor is free of x, constant stays 1.
void split_constant_factors(const vecteur& factors, const gen& x, vecteur& dependent, gen& constant,
                            const eval_context* ctx) {
  dependent.clear();
  constant = gen(1);
  for (const gen& f : factors) {
    if (gen_is_constant_wrt(f, x, ctx))
      constant = gen_mul(constant, f);
    else
      dependent.push_back(f);
  }
}

void split_constant_terms(const vecteur& terms, const gen& x, vecteur& dependent, gen& constant,
                          const eval_context* ctx) {
  dependent.clear();
  constant = gen(0);
  for (const gen& t : terms) {
    if (gen_is_constant_wrt(t, x, ctx))
      constant = gen_add(constant, t);
    else
      dependent.push_back(t);
  }
}

vecteur lvar_containing(const gen& e, const gen& x) {
  vecteur kept;
  for (const gen& k : lvar_list(e))
    if (gen_contains_identifier(k, x)) kept.push_back(k);
  return lvar_list(gen_from_vecteur(kept));
}

bool gen_is_rational_in(const gen& e, const gen& x) {
  for (const gen& k : lvar_list(e))
    if (gen_contains_identifier(k, x) && !gen_equal(k, x)) return false;
  return true;
}

}  // namespace zarn
