// One equation in one identifier: the attack is chosen in a fixed order
// (modular search, inequation, denominators, complex split, approximate
// solving, absolute values, combined logarithms, common angles and the
// half-angle rewriting, radicals, factorisation); in real mode the roots
// are then kept only where the equation is defined and real.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "arith/arith.h"
#include "arith/iquo.h"
#include "calculus/contains.h"
#include "calculus/derive.h"
#include "calculus/exp_rewrite.h"
#include "calculus/limit.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "calculus/trig_rewrite.h"
#include "elementary/commands.h"
#include "elementary/parts_commands.h"
#include "normal/factor.h"
#include "normal/normal.h"
#include "normal/variable_lists.h"
#include "prog/commands.h"
#include "prog/identifiers.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "solve/fsolve.h"
#include "solve/helpers.h"
#include "solve/settings_guard.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// The largest modulus searched residue by residue.
constexpr int modular_search_limit = 65536;

// Kernels of e that contain x, powers with a constant exponent not looked
// through.
vecteur kernels_containing(const gen& e, const gen& x) { return lvar_depending_on(e, x, false); }

int relation_code(const gen& e) {
  if (gen_is_symbolic_of(e, fn_less)) return -2;
  if (gen_is_symbolic_of(e, fn_less_equal)) return -1;
  if (gen_is_symbolic_of(e, fn_greater)) return 2;
  if (gen_is_symbolic_of(e, fn_greater_equal)) return 1;
  return 0;
}

bool is_denominator(const gen& f, const eval_context* ctx) {
  if (gen_is_symbolic_of(f, fn_inv)) return true;
  gen base, exponent;
  return power_parts(f, base, exponent) &&
         gen_is_positive_checked(gen_neg(exponent), ctx);
}

// Splits an equation in re, im or conj of the unknown into its real and
// imaginary parts over two real unknowns.
bool complex_split(const gen& e, const gen& r, const gen& x, vecteur& out, const eval_context* ctx) {
  const std::vector<function_ref> ops = {fn_conj, fn_re, fn_im};
  bool applies = false;
  for (const function_ref& op : ops) {
    for (const gen& node : gen_collect_nodes_of_op(r, op))
      if (!gen_is_exactly_zero(derive_wrt(node.symb().argument, x, ctx))) {
        applies = true;
        break;
      }
    if (applies) break;
  }
  if (!applies) return false;
  const gen sx = gen_from_identifier(identifier_from_string(" x"));
  const gen sy = gen_from_identifier(identifier_from_string(" y"));
  vecteur sols;
  {
    settings_guard guard(ctx);
    eval_context_set_complex_mode(false, ctx);
    eval_context_set_complex_variables(false, ctx);
    const gen v = subst(equation_to_difference(e), x, gen_add(sx, gen_mul(imaginary_unit, sy)), false, ctx);
    sols = solve_system({cmd_re(v, ctx), cmd_im(v, ctx)}, {sx, sy}, false, ctx);
  }
  for (gen& s : sols) {
    if (!is_pair(s)) continue;
    const gen a = s.vect()[0], b = s.vect()[1];
    if (gen_is_exactly_zero(a))
      s = gen_mul(imaginary_unit, b);
    else if (gen_is_exactly_zero(b))
      s = a;
    else
      s = gen_symbolic2(fn_plus, a, gen_mul(imaginary_unit, b));
  }
  out = sols;
  return true;
}

// Splits the first absolute value of the unknown into its two signs.
bool abs_split(const gen& r, const gen& x, int mode, vecteur& out, const eval_context* ctx) {
  for (const gen& node : gen_collect_nodes_of_op(r, fn_abs)) {
    const gen a = node.symb().argument;
    if (gen_is_exactly_zero(derive_wrt(a, x, ctx))) continue;
    out.clear();
    for (int sign : {1, -1}) {
      const gen signed_a = sign > 0 ? a : gen_neg(a);
      for (const gen& s : solve_for_identifier(subst(r, node, signed_a, false, ctx), x, mode, ctx)) {
        const gen as = subst(a, x, s, false, ctx);
        const gen check = sign > 0 ? gen_sub(cmd_abs(as, ctx), as) : gen_add(cmd_abs(as, ctx), as);
        if (gen_is_exactly_zero(cmd_ratnormal(check))) out.push_back(s);
      }
    }
    return true;
  }
  return false;
}


// A candidate s of an equation in tan is no solution when r does not tend
// to 0 there: at a pole of the tangent the limit is infinite. A limit that
// stays symbolic (tan(pi/8) has no closed form here) is decided by its
// value; one that cannot be decided keeps the candidate.
bool limit_rules_out(const gen& r, const gen& x, const gen& s, const eval_context* ctx) {
  gen l;
  try {
    l = cmd_normal(gen_limit(r, x, s, 0, ctx), ctx);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    // No limit (limits work in radians only): the value at s decides. A
    // zero at a pole of the tangent that this rules out wrongly is found
    // again in the equation before the half-angle substitution.
    try {
      l = cmd_normal(gen_eval(subst(r, x, s, false, ctx), 1, ctx), ctx);
    } catch (const std::runtime_error&) {
      if (interrupted_flag) throw;
      return false;
    }
  }
  if (gen_is_zero(l)) return false;
  if (gen_is_inf(l) || gen_is_undef(l)) return true;
  return is_numerically_nonzero(l, ctx);
}

vecteur solve_exact_steps(gen r, const gen& x, int mode, const eval_context* ctx);

}  // namespace

void remove_denominator_factors(gen& e, const gen& x, const eval_context* ctx) {
  if (e.type != _SYMB) return;
  if (is_denominator(e, ctx)) {
    const vecteur k = kernels_containing(e, x);
    if (!(k.size() == 1 && gen_is_symbolic_of(k.front(), fn_tan))) e = gen(1);
    return;
  }
  if (gen_is_symbolic_of(e, fn_times) && e.symb().argument.type == _VECT) {
    vecteur factors = e.symb().argument.vect();
    for (gen& f : factors) remove_denominator_factors(f, x, ctx);
    e = gen_symbolic(fn_times, gen_from_vecteur(std::move(factors), e.symb().argument.subtype));
  }
}

namespace {

// The roots modulo the prime p of e, a polynomial in x with modular
// coefficients, from the linear factors of its factorisation modulo p, as
// integers 0..p-1 in increasing order.
void solve_modular_by_factors(const gen& e, const gen& x, const gen& p, vecteur& solutions,
                              const eval_context* ctx) {
  const gen f = factor_expression_flag(e, false, ctx);
  const vecteur factors =
      gen_is_symbolic_of(f, fn_times) && f.symb().argument.type == _VECT ? f.symb().argument.vect() : vecteur_of1(f);
  vecteur roots;
  for (gen factor : factors) {
    check_user_interruption();
    gen base, exponent;
    if (power_parts(factor, base, exponent)) factor = base;
    if (gen_is_symbolic_of(factor, fn_minus) && factor.symb().argument.type != _VECT) factor = factor.symb().argument;
    if (!gen_contains(factor, x)) continue;
    const gen a = derive_wrt(factor, x, ctx);
    if (gen_contains(a, x)) continue;  // degree 2 or more: irreducible, no root
    const gen root = gen_eval(gen_div(gen_neg(subst(factor, x, gen(0), false, ctx)), a), 1, ctx);
    gen value = root.type == _MODULAR ? root.pair()[0] : root;
    if (!gen_is_plain_integer(value)) continue;
    value = gen_irem(value, p);
    if (gen_is_greater(gen(0), value, ctx)) value = gen_add(value, p);
    if (vecteur_position(roots, value) == 0) roots.push_back(value);
  }
  std::sort(roots.begin(), roots.end(), [ctx](const gen& u, const gen& v) { return gen_is_greater(v, u, ctx); });
  vecteur_append(solutions, roots);
}

}  // namespace

void solve_modular(const gen& e, const gen& x, const gen& p, vecteur& solutions, const eval_context* ctx) {
  if (p.type != _SMALLINT_ || p.val > modular_search_limit || p.val <= 0) {
    // A larger prime modulus: the same roots through the factorisation
    // modulo p instead of a search through every residue.
    if (gen_is_plain_integer(p) && gen_is_greater(p, gen(1), ctx) && is_probab_prime_p(p)) {
      solve_modular_by_factors(e, x, p, solutions, ctx);
      return;
    }
    raise_invalid_dimension_msg("Modular equation with modulo too large");
  }
  const int level = eval_context_eval_level(ctx);
  for (int i = 0; i < p.val; ++i) {
    check_user_interruption();
    const gen v = gen_eval(subst(e, x, gen(i), false, ctx), level, ctx);
    if (gen_is_zero(v)) solutions.push_back(gen(i));
  }
}

vecteur solve_for_identifier(const gen& e, const gen& x, int mode, const eval_context* ctx) {
  gen r = e;
  gen modulus;
  if (find_modulus(r, modulus)) {
    vecteur out;
    solve_modular(r, x, modulus, out, ctx);
    return out;
  }
  if (const int code = relation_code(e)) return solve_inequation(e, x, code, ctx);
  r = equation_to_difference(r);
  remove_denominator_factors(r, x, ctx);
  if (mode & 1) {
    vecteur out;
    if (complex_split(e, r, x, out, ctx)) return out;
  }
  if (eval_context_approx_mode(ctx) || gen_has_approx(e)) {
    const vecteur ids = expression_identifiers(e);
    if (ids.size() == 1 && gen_equal(ids.front(), x)) {
      const gen s = cmd_fsolve(gen_from_vecteur(vecteur_of2(e, x), VECT_SEQUENCE), ctx);
      return s.type == _VECT ? s.vect() : vecteur_of1(s);
    }
  }
  vecteur out = solve_exact_steps(r, x, mode, ctx);
  // Squaring, combined logarithms and cleared denominators may bring in
  // candidates where the equation itself is not defined or not real.
  if (!(mode & 1)) drop_solutions_outside_domain(e, x, out, ctx);
  drop_solutions_at_singular_points(e, x, out, ctx);
  return out;
}

namespace {

vecteur solve_exact_steps(gen r, const gen& x, int mode, const eval_context* ctx) {
  if (!(mode & 1)) {
    vecteur out;
    if (abs_split(r, x, mode, out, ctx)) return out;
  }
  // The zeros the half-angle substitution misses are looked for in the
  // equation before it.
  gen before_half_angles;
  bool half_angles = false;
  if (kernels_containing(r, x).size() > 1) {
    vecteur out;
    if (solve_combined_logarithms(r, x, mode, out, ctx)) return out;
    if (solve_two_exponentials(r, x, mode, out, ctx)) return out;
    r = expand_multiple_angles(r, x, ctx);
    r = expand_exponential_kernels(r, x, ctx);
    const gen rewritten = halftan_hyp2exp_rewrite(r, ctx);
    if (!gen_equal(rewritten, r)) {
      before_half_angles = r;
      half_angles = true;
    }
    r = rewritten;
  }
  vecteur triples = rational_powers_depending_on(r, x, ctx);
  // Real roots surd(u, n) take part in real mode only: there c is their
  // one real value with c^n = u, while a complex c^n = u has n of them.
  if (!(mode & 1)) vecteur_append(triples, real_roots_depending_on(r, x, ctx));
  if (!triples.empty()) return solve_radical_equation(r, x, triples, mode, ctx);
  if (kernels_containing(r, x).size() > 1) {
    const gen f = factor_expression_flag(function_ref_call(fn_simplifier, r, ctx), false, ctx);
    bool single = true;
    if (gen_is_symbolic_of(f, fn_times) && f.symb().argument.type == _VECT) {
      for (const gen& factor : f.symb().argument.vect())
        if (kernels_containing(factor, x).size() > 1) single = false;
    } else {
      single = kernels_containing(f, x).size() <= 1;
    }
    if (single) r = f;
  }
  r = pow_to_exp_depending_on(r, x, ctx);
  {
    settings_guard guard(ctx);
    if ((mode & 1) && !eval_context_complex_mode(ctx)) eval_context_set_complex_mode(true, ctx);
    r = factor_expression_flag(r, false, ctx);
  }
  const vecteur d = kernels_containing(r, x);
  if (d.empty()) return gen_is_zero(r) ? vecteur_of1(x) : vecteur();
  // A constant factor that is 0 in another form (exp(1)^2 - exp(2)) makes
  // the equation hold everywhere, not only where the other factors vanish.
  if (gen_is_symbolic_of(r, fn_times) && r.symb().argument.type == _VECT)
    for (const gen& factor : r.symb().argument.vect())
      if (!gen_contains_identifier(factor, x) && expression_identifiers(factor).empty() &&
          has_numeric_value(factor, ctx) && is_numerically_zero(factor, ctx, 1e-20) &&
          is_vanishing_constant(factor, ctx))
        return vecteur_of1(x);
  vecteur f;
  solve_factored(r, x, f, mode, ctx);
  if (!(mode & 2)) {
    bool has_tan = false;
    for (const gen& k : d) has_tan = has_tan || gen_is_symbolic_of(k, fn_tan);
    if (has_tan) {
      vecteur kept;
      for (const gen& s : f)
        if (!limit_rules_out(r, x, s, ctx)) kept.push_back(s);
      f = kept;
    }
  }
  if (half_angles)
    vecteur_union_append(f, half_tangent_pole_solutions(before_half_angles, x, mode, ctx));
  return f;
}

}  // namespace

}  // namespace zarn
