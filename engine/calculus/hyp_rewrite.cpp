// Hyperbolic, inverse-trigonometric, factorial and conjugate rewriting.
#include "calculus/hyp_rewrite.h"

#include <utility>

#include "arith/arith.h"
#include "calculus/rule_tables.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/equation_sides.h"
#include "elementary/exp_command.h"
#include "elementary/inverse_trig_commands.h"
#include "elementary/operator_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/subst_commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

// The part selector `numer`: the function value of that command, or its
// name while the command is not registered.
bool names_numer(const gen& g) {
  // Matches on the name alone in both forms; a value of another type is not the selector and
  // yields false.
  if (g.type == _FUNCTION) return g.func().name() == "numer";
  return g.type == _IDNT && g.idnt().name == "numer";
}

// sinh(u) = (E - 1/E)/2 with E = exp(u), computed once and used twice. With E = 2 this gives (2 -
// 1/2)/2 = 3/4.
gen sinh_exp_form(const gen& u, const eval_context* ctx) {
  const gen E = cmd_exp(u, ctx);
  return gen_div(gen_sub(E, gen_inv(E, ctx)), gen(2));
}

gen cosh_exp_form(const gen& u, const eval_context* ctx) {
  const gen E = cmd_exp(u, ctx);
  return gen_div(gen_add(E, gen_inv(E, ctx)), gen(2));
}

// Numerator and denominator of (E - 1/E)/(E + 1/E) are multiplied by E, so only E^2 appears and no
// reciprocal is needed. With E = 2 the result is (4 - 1)/(4 + 1) = 3/5, which agrees with
// sinh/cosh = (3/4)/(5/4).
gen tanh_exp_form(const gen& u, const eval_context* ctx) {
  const gen E2 = gen_pow_int(cmd_exp(u, ctx), 2);
  return gen_div(gen_sub(E2, gen(1)), gen_add(E2, gen(1)));
}

// The reciprocal of exp(a) becomes exp(-a), which keeps a single exponential instead of a
// quotient; any other u gets the ordinary inverse.
gen inv_exp_form(const gen& u, const eval_context* ctx) {
  if (gen_is_symbolic_of(u, fn_exp)) return symb_exp(gen_neg(u.symb().argument));
  return gen_inv(u, ctx);
}

namespace {

// The right angle of the context's unit.
gen right_angle(const eval_context* ctx) { return eval_context_angle_radian(ctx) ? const_half_pi : gen(90); }

}  // namespace

// In a right triangle with legs u and 1 the hypotenuse is sqrt(1 + u^2), so the angle whose
// tangent is u has the sine u/sqrt(1 + u^2). The sign of u carries over to the result.
gen atan_as_asin(const gen& u, const eval_context* ctx) {
  return symb_asin(gen_div(u, cmd_sqrt(gen_add(gen(1), gen_pow_int(u, 2)), ctx)));
}

// The cosine belonging to the sine u is sqrt(1 - u^2), and the tangent is their quotient: u = 3/5
// gives (3/5)/(4/5) = 3/4.
gen asin_as_atan(const gen& u, const eval_context* ctx) {
  return symb_atan(gen_div(u, cmd_sqrt(gen_sub(gen(1), gen_pow_int(u, 2)), ctx)));
}

// The complement must be taken in the angle unit of the context, since the inverse function is
// subtracted from it: in degrees acos(1/2) = 90 - 30 = 60. The next two functions rely on the same
// identity.
gen acos_as_atan(const gen& u, const eval_context* ctx) { return gen_sub(right_angle(ctx), asin_as_atan(u, ctx)); }
gen acos_as_asin(const gen& u, const eval_context* ctx) { return gen_sub(right_angle(ctx), cmd_asin(u, ctx)); }
gen asin_as_acos(const gen& u, const eval_context* ctx) { return gen_sub(right_angle(ctx), cmd_acos(u, ctx)); }
// Goes through asin first and then lets the asin to acos command replace that node, so the result
// follows whatever form atan_as_asin gives.
gen atan_as_acos(const gen& u, const eval_context* ctx) { return cmd_asin2acos(atan_as_asin(u, ctx), ctx); }
// The shift by one is undone by gamma_as_factorial: 4! becomes Gamma(5), and Gamma(5) becomes 4!
// again.
gen factorial_as_gamma(const gen& u, const eval_context*) { return gen_symbolic(fn_Gamma, gen_add(u, gen(1))); }
gen gamma_as_factorial(const gen& u, const eval_context*) { return gen_symbolic(fn_factorial, gen_sub(u, gen(1))); }

gen hyp2exp_rewrite(const gen& e, const eval_context* ctx) { return rewrite_with_table(e, hyp2exp_table, ctx); }

gen hyp2exp_inv_rewrite(const gen& e, const eval_context* ctx) {
  // The two lists are parallel: each operator is handled by the function at the same position, so
  // an entry must be added or moved in both. Listing fn_inv here is what brings reciprocals of
  // exponentials to inv_exp_form.
  return rewrite_by_operator_table(e, {fn_sinh, fn_cosh, fn_tanh, fn_inv},
                                   {sinh_exp_form, cosh_exp_form, tanh_exp_form, inv_exp_form}, false, ctx);
}

gen atan2acos_rewrite(const gen& e, const eval_context* ctx) { return rewrite_with_table(e, atan2acos_table, ctx); }
gen atan2asin_rewrite(const gen& e, const eval_context* ctx) { return rewrite_with_table(e, atan2asin_table, ctx); }
gen acos2atan_rewrite(const gen& e, const eval_context* ctx) { return rewrite_with_table(e, acos2atan_table, ctx); }
gen acos2asin_rewrite(const gen& e, const eval_context* ctx) { return rewrite_with_table(e, acos2asin_table, ctx); }
gen asin2atan_rewrite(const gen& e, const eval_context* ctx) { return rewrite_with_table(e, asin2atan_table, ctx); }
gen asin2acos_rewrite(const gen& e, const eval_context* ctx) { return rewrite_with_table(e, asin2acos_table, ctx); }

gen factorial_to_gamma_rewrite(const gen& e, const eval_context* ctx) {
  return rewrite_with_table(e, factorial_to_gamma_table, ctx);
}

gen gamma_to_factorial_rewrite(const gen& e, const eval_context* ctx) {
  return rewrite_with_table(e, gamma_to_factorial_table, ctx);
}

// The commands from here on hand their rewrite to equation_apply_to_sides, so that an equation is
// treated side by side; the rewrites themselves need no case for it.
gen cmd_hyp2exp(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, hyp2exp_rewrite, ctx); }
gen cmd_atan2acos(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, atan2acos_rewrite, ctx); }
gen cmd_atan2asin(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, atan2asin_rewrite, ctx); }
gen cmd_acos2atan(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, acos2atan_rewrite, ctx); }
gen cmd_acos2asin(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, acos2asin_rewrite, ctx); }
gen cmd_asin2atan(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, asin2atan_rewrite, ctx); }
gen cmd_asin2acos(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, asin2acos_rewrite, ctx); }

gen cmd_mult_c_conjugate(const gen& a, const eval_context* ctx) {
  gen q = a;
  bool numerator = false;
  // A pair is read as [expression, selector]. A second entry other than numer leaves the flag
  // false, which gives the same choice as passing the expression alone.
  if (is_pair(a)) {
    q = a.vect()[0];
    const gen& part = a.vect()[1];
    numerator = names_numer(part);
  }
  vecteur num, den;
  gen_num_den_factors(q, num, den);
  gen n = cmd_multiply(gen_from_vecteur(num), ctx);
  gen d = cmd_multiply(gen_from_vecteur(den), ctx);
  // Builds the product as a node rather than multiplying it, so the conjugate stays visible as a
  // factor.
  auto times = [](const gen& x, const gen& y) {
    return gen_symbolic(fn_times, gen_from_vecteur(vecteur{x, y}, VECT_SEQUENCE));
  };
  // The denominator comes first unless numer was asked for: 1/(1+i) takes c = 1-i and becomes
  // (1*(1-i))/((1+i)*(1-i)). With a real denominator, as in (1+i)/2, the numerator is tried
  // instead. When numer is given and the numerator is real, no conjugate is applied, even if the
  // denominator is complex.
  if (!numerator && !gen_is_zero(gen_im(d, ctx))) {
    const gen c = gen_conj(d, ctx);
    n = times(n, c);
    d = times(d, c);
  } else if (!gen_is_zero(gen_im(n, ctx))) {
    // The conjugate is taken before n is overwritten, and the same c goes into both parts so that
    // the value of the quotient is kept.
    const gen c = gen_conj(n, ctx);
    n = times(n, c);
    d = times(d, c);
  }
  return gen_div(n, d);
}

}  // namespace zarn
