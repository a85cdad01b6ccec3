// Trigonometric rewriting commands, and the rule tables of all the
// rewriting commands.
#include "calculus/trig_rewrite.h"
#include "platform/startup_code.h"

#include <utility>

#include "arith/arith.h"
#include "calculus/exp_rewrite.h"
#include "calculus/hyp_rewrite.h"
#include "calculus/linearise.h"
#include "calculus/rule_tables.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/equation_sides.h"
#include "elementary/exp_command.h"
#include "elementary/operator_commands.h"
#include "elementary/parts_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/tan_atan_commands.h"
#include "elementary/trig_commands.h"
#include "normal/normal.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

// Rewrites expressions by exchanging trigonometric, exponential and related nodes for equivalent
// forms. Most rewrites hand a rule_table, which pairs operators with rule functions, to
// rewrite_by_operator_table; a rule receives the argument of a matching node and returns its
// replacement. The tables are shared mutable globals that stay empty until rule_tables_startup
// fills them, so it has to run before any rewrite that reads one. Command handlers wrap a rewrite
// in equation_apply_to_sides, and the trigtan, trigsin and trigcos commands also normalise the
// result. complex_rectangular_rewrite works differently: it walks the tree itself and calls a
// table rewrite only for exponentials.
rule_table tan2sincos_table, tan2sincos2_table, tan2cossin2_table, halftan_table, halftan_hyp2exp_table, trig2exp_table,
    sincos_tan_table, sincos_exp_table, trigtan_table, trigsin_table, trigcos_table;
rule_table exp2pow_table, powexpand_table, atrig2ln_table;
rule_table hyp2exp_table, atan2acos_table, atan2asin_table, acos2atan_table, acos2asin_table, asin2atan_table,
    asin2acos_table, factorial_to_gamma_table, gamma_to_factorial_table;

// The pointers refer to globals, so they stay valid, but the tables behind them are empty before
// rule_tables_startup. The list is kept by hand: a new table needs an entry here and a set call in
// the startup.
std::vector<const rule_table*> all_rule_tables() {
  return {&tan2sincos_table, &tan2sincos2_table, &tan2cossin2_table, &halftan_table,     &halftan_hyp2exp_table,
          &trig2exp_table,   &sincos_tan_table,  &sincos_exp_table,  &trigtan_table,     &trigsin_table,
          &trigcos_table,    &exp2pow_table,     &powexpand_table,   &atrig2ln_table,    &hyp2exp_table,
          &atan2acos_table,  &atan2asin_table,   &acos2atan_table,   &acos2asin_table,   &asin2atan_table,
          &asin2acos_table,  &factorial_to_gamma_table, &gamma_to_factorial_table};
}

gen rewrite_with_table(const gen& e, const rule_table& table, const eval_context* ctx) {
  return rewrite_by_operator_table(e, table.operators, table.rules, table.quote, ctx);
}

// The fn_ objects are copied into the tables as this runs, so they must already be set up. Running
// it again simply assigns the same contents.
ZARN_STARTUP_CODE void rule_tables_startup() {
  // ops and rules are parallel lists: the rule at position i serves the operator at position i, so
  // they need equal length and the same order. In halftan_table, fn_cos in second place goes with
  // cos_halftan_form.
  auto set = [](rule_table& t, std::vector<function_ref> ops, std::vector<node_converter> rules, bool quote) {
    t.operators = std::move(ops);
    t.rules = std::move(rules);
    t.quote = quote;
  };
  set(tan2sincos_table, {fn_tan}, {tan_as_sin_over_cos}, false);
  set(tan2sincos2_table, {fn_tan}, {tan_as_sin2_cos2}, false);
  set(tan2cossin2_table, {fn_tan}, {tan_as_cos2_sin2}, false);
  set(halftan_table, {fn_sin, fn_cos, fn_tan}, {sin_halftan_form, cos_halftan_form, tan_halftan_form}, false);
  set(halftan_hyp2exp_table, {fn_sin, fn_cos, fn_tan, fn_sinh, fn_cosh, fn_tanh},
      {sin_halftan_form, cos_halftan_form, tan_halftan_form, sinh_exp_form, cosh_exp_form, tanh_exp_form}, false);
  set(trig2exp_table, {fn_sin, fn_cos, fn_tan}, {sin_exp_form, cos_exp_form, tan_exp_form}, false);
  set(sincos_tan_table, {fn_tan}, {tan_as_sin_over_cos}, true);
  set(sincos_exp_table, {fn_exp}, {exp_as_cos_sin}, false);
  set(trigtan_table, {fn_pow}, {power_trigtan_rule}, false);
  set(trigsin_table, {fn_pow}, {power_trigsin_rule}, false);
  set(trigcos_table, {fn_pow}, {power_trigcos_rule}, false);
  set(exp2pow_table, {fn_exp}, {exp2pow_node}, false);
  set(powexpand_table, {fn_pow}, {powexpand_node}, false);
  set(atrig2ln_table, {fn_asin, fn_acos, fn_atan}, {asin_ln_form, acos_ln_form, atan_ln_form}, false);
  set(hyp2exp_table, {fn_sinh, fn_cosh, fn_tanh}, {sinh_exp_form, cosh_exp_form, tanh_exp_form}, false);
  set(atan2acos_table, {fn_atan}, {atan_as_acos}, false);
  set(atan2asin_table, {fn_atan}, {atan_as_asin}, false);
  set(acos2atan_table, {fn_acos}, {acos_as_atan}, false);
  set(acos2asin_table, {fn_acos}, {acos_as_asin}, false);
  set(asin2atan_table, {fn_asin}, {asin_as_atan}, false);
  set(asin2acos_table, {fn_asin}, {asin_as_acos}, false);
  set(factorial_to_gamma_table, {fn_factorial}, {factorial_as_gamma}, false);
  set(gamma_to_factorial_table, {fn_Gamma}, {gamma_as_factorial}, false);
}

// ---------------------------------------------------------------------------
// Rules.

namespace {

gen square(const gen& g) { return gen_pow_int(g, 2); }

// tan(u/2) with the half angle reduced: 2*x gives tan(x), not tan(2*x/2),
// so that the solver sees one kernel where the angles agree.
gen half_tangent(const gen& u) { return symb_tan(cmd_ratnormal(gen_div(u, gen(2)))); }

}  // namespace

// The context is unused: the identity holds in any angle unit.
gen tan_as_sin_over_cos(const gen& u, const eval_context*) { return gen_div(symb_sin(u), symb_cos(u)); }

// Holds where cos(u) is not 0, since the tangent has a pole there.
gen sin_as_tan_times_cos(const gen& u, const eval_context* ctx) { return gen_mul(cmd_tan(u, ctx), cmd_cos(u, ctx)); }

// Holds where tan(u) is defined and not 0; at u = 0 the quotient reads 0/0 although cos(0) is 1.
gen cos_as_sin_over_tan(const gen& u, const eval_context* ctx) { return gen_div(cmd_sin(u, ctx), cmd_tan(u, ctx)); }

// tan(u) = sin(2u)/(1 + cos(2u)); u = pi/4 gives 1/(1 + 0) = 1. At u = 0 the denominator is 2, so
// the form stays defined there, unlike tan_as_cos2_sin2.
gen tan_as_sin2_cos2(const gen& u, const eval_context*) {
  // Normalising the doubled angle cancels factors: u = x/2 gives w = x, not 2*(x/2).
  const gen w = cmd_ratnormal(gen_mul(gen(2), u));
  return gen_div(symb_sin(w), gen_add(gen(1), symb_cos(w)));
}

// tan(u) = (1 - cos(2u))/sin(2u); u = pi/4 gives (1 - 0)/1 = 1. At u = 0 it reads 0/0.
gen tan_as_cos2_sin2(const gen& u, const eval_context*) {
  const gen w = cmd_ratnormal(gen_mul(gen(2), u));
  return gen_div(gen_sub(gen(1), symb_cos(w)), symb_sin(w));
}

// With t = tan(u/2), sin(u) = 2t/(t^2 + 1); u = pi/2 has t = 1 and gives 2/2 = 1.
gen sin_halftan_form(const gen& u, const eval_context*) {
  const gen t = half_tangent(u);
  return gen_div(gen_mul(gen(2), t), gen_add(square(t), gen(1)));
}

// Shares the denominator t^2 + 1 with the sine form, so a sum of both has a common denominator; u
// = pi/2 has t = 1 and gives 0.
gen cos_halftan_form(const gen& u, const eval_context*) {
  const gen t = half_tangent(u);
  return gen_div(gen_sub(gen(1), square(t)), gen_add(square(t), gen(1)));
}

// The quotient of the two forms above, with t^2 + 1 cancelled. At u = pi/2, t = 1 makes the
// denominator 0, which is the tangent's own pole.
gen tan_halftan_form(const gen& u, const eval_context*) {
  const gen t = half_tangent(u);
  return gen_div(gen_mul(gen(2), t), gen_sub(gen(1), square(t)));
}

namespace {

// The exponential needs radians whatever the angle unit of the context, hence the conversion: 180
// in degrees gives exp(i*pi).
gen exp_of_i_times(const gen& u, const eval_context* ctx) {
  return cmd_exp(gen_mul(imaginary_unit, angle_to_radian(u, ctx)), ctx);
}

}  // namespace

// (E - 1/E)/(2i), where 1/E stands for exp(-i*u), so both terms come from one exponential. For u =
// pi/2, E = i and the result is 2i/(2i) = 1.
gen sin_exp_form(const gen& u, const eval_context* ctx) {
  const gen E = exp_of_i_times(u, ctx);
  return gen_div(gen_sub(E, gen_inv(E, ctx)), gen_mul(gen(2), imaginary_unit));
}

gen cos_exp_form(const gen& u, const eval_context* ctx) {
  const gen E = exp_of_i_times(u, ctx);
  return gen_div(gen_add(E, gen_inv(E, ctx)), gen(2));
}

// The sine form over the cosine form, both multiplied by E so that only E^2 remains. For u = pi/4,
// E^2 = i and (i - 1)/(i*(i + 1)) = 1.
gen tan_exp_form(const gen& u, const eval_context* ctx) {
  const gen E2 = square(exp_of_i_times(u, ctx));
  return gen_div(gen_sub(E2, gen(1)), gen_mul(imaginary_unit, gen_add(E2, gen(1))));
}

// exp(a + i*theta) = exp(a)*(cos(theta) + i*sin(theta)); u = 1 + i*pi gives exp(1)*(-1).
gen exp_as_cos_sin(const gen& u, const eval_context* ctx) {
  const gen a = cmd_re(u, ctx);
  // The imaginary part is in radians, while cmd_cos and cmd_sin work in the context's angle unit,
  // so it is converted first.
  const gen theta = radian_to_angle(cmd_im(u, ctx), ctx);
  return gen_mul(cmd_exp(a, ctx), gen_add(cmd_cos(theta, ctx), gen_mul(imaginary_unit, cmd_sin(theta, ctx))));
}

namespace {

enum class power_target { tan, sin, cos };

// Rewrites B^n by splitting n = 2q + r: the even part goes through an identity for the square of
// B, and one factor to the power r is left over. With target sin, cos(u)^5 has q = 2, r = 1 and
// becomes (1 - sin(u)^2)^2*cos(u).
gen power_trig_rule(const gen& arg, power_target target, const eval_context* ctx) {
  // The raise must not return, as the next lines index the two elements.
  if (!is_pair(arg)) raise_bad_argument_value(ctx);
  const gen& B = arg.vect()[0];
  const gen& n = arg.vect()[1];
  const gen rebuilt = gen_symbolic(fn_pow, arg);
  // Symbolic or fractional exponents, and bases that are not function nodes, keep their power as
  // it was.
  if (B.type != _SYMB || n.type != _SMALLINT_) return rebuilt;
  // Integer division truncates toward zero, so r is -1, 0 or 1 and has the sign of n: n = -3 gives
  // q = -1, r = -1. The equality n = 2q + r holds for both signs.
  const int q = n.val / 2;
  const int r = n.val - 2 * q;
  const function_ref& f = B.symb().operation;
  const gen& u = B.symb().argument;
  const gen one(1);
  switch (target) {
    case power_target::tan: {
      const gen T2 = square(symb_tan(u));
      // cos^2 = 1/(1 + tan^2), hence the negated exponent: cos(u)^4 gives (1 + tan(u)^2)^-2.
      if (f == fn_cos) return gen_mul(gen_pow_int(gen_add(one, T2), -q), gen_pow_int(B, r));
      // sin^2 = tan^2/(1 + tan^2). An odd factor is written tan*cos, so a cosine remains when r is
      // not 0.
      if (f == fn_sin)
        return gen_mul(gen_pow_int(gen_div(T2, gen_add(one, T2)), q), gen_pow_int(gen_mul(symb_tan(u), symb_cos(u)), r));
      // A base that is already the target function, or is none of the three, comes back unchanged;
      // the other cases end the same way.
      return rebuilt;
    }
    case power_target::sin: {
      const gen S = symb_sin(u);
      if (f == fn_cos) return gen_mul(gen_pow_int(gen_sub(one, square(S)), q), gen_pow_int(B, r));
      // tan^2 = sin^2/(1 - sin^2); an odd factor becomes sin/cos.
      if (f == fn_tan)
        return gen_mul(gen_pow_int(gen_div(square(S), gen_sub(one, square(S))), q), gen_pow_int(gen_div(S, symb_cos(u)), r));
      return rebuilt;
    }
    case power_target::cos: {
      const gen C = symb_cos(u);
      if (f == fn_sin) return gen_mul(gen_pow_int(gen_sub(one, square(C)), q), gen_pow_int(B, r));
      // tan^2 = 1/cos^2 - 1, so tan(u)^3 gives (1/cos(u)^2 - 1)*(sin(u)/cos(u)).
      if (f == fn_tan)
        return gen_mul(gen_pow_int(gen_sub(gen_inv(square(C), ctx), one), q), gen_pow_int(gen_div(symb_sin(u), C), r));
      return rebuilt;
    }
  }
  return rebuilt;
}

}  // namespace

// A table rule takes only the argument and the context, so these wrappers fix the target.
gen power_trigtan_rule(const gen& arg, const eval_context* ctx) { return power_trig_rule(arg, power_target::tan, ctx); }
gen power_trigsin_rule(const gen& arg, const eval_context* ctx) { return power_trig_rule(arg, power_target::sin, ctx); }
gen power_trigcos_rule(const gen& arg, const eval_context* ctx) { return power_trig_rule(arg, power_target::cos, ctx); }

// ---------------------------------------------------------------------------
// Rewrites.

gen tan2sincos_rewrite(const gen& e, const eval_context* ctx) { return rewrite_with_table(e, tan2sincos_table, ctx); }

// The operator and rule lists are given inline, as in cos2sintan_rewrite, so this rewrite has no
// entry in all_rule_tables.
gen sin2costan_rewrite(const gen& e, const eval_context* ctx) {
  return rewrite_by_operator_table(e, {fn_sin}, {sin_as_tan_times_cos}, false, ctx);
}

gen cos2sintan_rewrite(const gen& e, const eval_context* ctx) {
  return rewrite_by_operator_table(e, {fn_cos}, {cos_as_sin_over_tan}, false, ctx);
}

gen tan2sincos2_rewrite(const gen& e, const eval_context* ctx) { return rewrite_with_table(e, tan2sincos2_table, ctx); }
gen tan2cossin2_rewrite(const gen& e, const eval_context* ctx) { return rewrite_with_table(e, tan2cossin2_table, ctx); }
gen halftan_rewrite(const gen& e, const eval_context* ctx) { return rewrite_with_table(e, halftan_table, ctx); }

gen halftan_hyp2exp_rewrite(const gen& e, const eval_context* ctx) {
  return rewrite_with_table(e, halftan_hyp2exp_table, ctx);
}

gen trig2exp_rewrite(const gen& e, const eval_context* ctx) {
  if (!eval_context_angle_radian(ctx)) return e;
  return rewrite_with_table(e, trig2exp_table, ctx);
}

gen sincos_rewrite(const gen& e, const eval_context* ctx) {
  if (!eval_context_angle_radian(ctx)) return e;
  // The inner call runs first and turns tangents into sin/cos with the table's quote flag true;
  // exponentials follow with quote false.
  return rewrite_with_table(rewrite_with_table(e, sincos_tan_table, ctx), sincos_exp_table, ctx);
}

// Passes true for both tables in place of their own flags, as sincos_exp_table holds false. There
// is no test of the angle mode here; exp_as_cos_sin converts the angle itself.
gen sincos_rewrite_quoted(const gen& e, const eval_context* ctx) {
  const gen t = rewrite_by_operator_table(e, sincos_tan_table.operators, sincos_tan_table.rules, true, ctx);
  return rewrite_by_operator_table(t, sincos_exp_table.operators, sincos_exp_table.rules, true, ctx);
}

gen trigtan_rewrite(const gen& e, const eval_context* ctx) {
  return rewrite_with_table(sum_regroup(e, ctx), trigtan_table, ctx);
}
gen trigsin_rewrite(const gen& e, const eval_context* ctx) {
  return rewrite_with_table(sum_regroup(e, ctx), trigsin_table, ctx);
}
gen trigcos_rewrite(const gen& e, const eval_context* ctx) {
  return rewrite_with_table(sum_regroup(e, ctx), trigcos_table, ctx);
}

// Works from the argument outward. Inverses are pushed down to the factors or removed with the
// conjugate, exponentials and logarithms are split explicitly, and any other function is put back
// around its rewritten argument.
gen complex_rectangular_rewrite(const gen& e, const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur r;
    for (const gen& g : e.vect()) r.push_back(complex_rectangular_rewrite(g, ctx));
    return gen_from_vecteur(std::move(r), e.subtype);
  }
  if (e.type != _SYMB) return e;
  const function_ref& f = e.symb().operation;
  const gen& w = e.symb().argument;
  const gen i = imaginary_unit;
  if (f == fn_inv) {
    // 1/exp(v) becomes exp(-v), which avoids dividing by a sum of cosine and sine.
    if (gen_is_symbolic_of(w, fn_exp)) return complex_rectangular_rewrite(cmd_exp(gen_neg(w.symb().argument), ctx), ctx);
    if (gen_is_symbolic_of(w, fn_times) && w.symb().argument.type == _VECT) {
      vecteur factors;
      // Inverts factor by factor, so the product is never expanded into one large denominator.
      for (const gen& g : w.symb().argument.vect()) factors.push_back(complex_rectangular_rewrite(gen_inv(g, ctx), ctx));
      return cmd_multiply(gen_from_vecteur(std::move(factors)), ctx);
    }
    if (gen_is_symbolic_of(w, fn_pow) && is_pair(w.symb().argument)) {
      const vecteur& ab = w.symb().argument.vect();
      // 1/a^b is taken as (1/a)^b: 1/(1 + i)^2 becomes ((1 - i)/2)^2 = -i/2.
      return gen_pow(complex_rectangular_rewrite(gen_inv(ab[0], ctx), ctx), ab[1], ctx);
    }
    const gen p = complex_rectangular_rewrite(w, ctx);
    const gen a = cmd_re(p, ctx), b = cmd_im(p, ctx);
    // Multiplies by the conjugate, (a - i*b)/(a^2 + b^2); 1/(1 + 2i) gives (1 - 2i)/5.
    return gen_mul(gen_sub(a, gen_mul(i, b)), gen_inv(gen_add(square(a), square(b)), ctx));
  }
  // Outside radian mode sincos_rewrite returns its input, so the exponential then stays as it is.
  if (f == fn_exp) return sincos_rewrite(e, ctx);
  gen p = complex_rectangular_rewrite(w, ctx);
  // Arguments of arithmetic nodes stay as rewritten; those of other functions are normalised,
  // which for a logarithm happens before its real and imaginary parts are tested for zero.
  if (!(f == fn_plus || f == fn_times || f == fn_inv || f == fn_pow || f == fn_minus))
    p = cmd_non_recursive_normal(p, ctx);
  if (f == fn_ln) {
    const gen a = cmd_re(p, ctx), b = cmd_im(p, ctx);
    const gen half_i_pi = gen_mul(i, const_half_pi);
    // Comes before the general case, where b/a would divide by zero. ln(2i) gives ln(4)/2 +
    // i*pi/2.
    if (gen_is_zero(a))
      return gen_add(gen_div(cmd_ln(square(b), ctx), gen(2)), gen_mul(cmd_sign(b, ctx), half_i_pi));
    if (gen_is_zero(b)) {
      // The term (1 - sign(a))*i*pi/2 is 0 for positive a and i*pi for negative a: ln(-3) gives
      // ln(9)/2 + i*pi. In real mode the plain logarithm is kept.
      if (eval_context_complex_mode(ctx))
        return gen_add(gen_div(cmd_ln(square(a), ctx), gen(2)), gen_mul(gen_sub(gen(1), cmd_sign(a, ctx)), half_i_pi));
      return cmd_ln(p, ctx);
    }
    // atan(b/a) alone is the argument only for a > 0. For a < 0 the second term adds pi with the
    // sign of b: a = -1, b = 1 gives -pi/4 + pi = 3*pi/4.
    const gen angle = gen_add(cmd_atan(gen_div(b, a), ctx),
                              gen_mul(gen_mul(cmd_sign(b, ctx), gen_sub(gen(1), cmd_sign(a, ctx))), const_half_pi));
    // Half the logarithm of a^2 + b^2 is the logarithm of the modulus, without a square root.
    return gen_add(gen_div(cmd_ln(gen_add(square(a), square(b)), ctx), gen(2)), gen_mul(i, angle));
  }
  return gen_symbolic(f, p);
}

// ---------------------------------------------------------------------------
// Commands.

gen cmd_tan2sincos(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, tan2sincos_rewrite, ctx); }
gen cmd_sin2costan(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, sin2costan_rewrite, ctx); }
gen cmd_cos2sintan(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, cos2sintan_rewrite, ctx); }
gen cmd_tan2sincos2(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, tan2sincos2_rewrite, ctx); }
gen cmd_tan2cossin2(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, tan2cossin2_rewrite, ctx); }
gen cmd_halftan(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, halftan_rewrite, ctx); }
gen cmd_halftan_hyp2exp(const gen& e, const eval_context* ctx) {
  return equation_apply_to_sides(e, halftan_hyp2exp_rewrite, ctx);
}
gen cmd_trig2exp(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, trig2exp_rewrite, ctx); }
gen cmd_sincos(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, sincos_rewrite, ctx); }

namespace {

// equation_apply_to_sides takes a single function, so rewriting and normalising are joined here;
// normalising comes second, to work on the powers that the rule has produced.
gen trigtan_normal(const gen& e, const eval_context* ctx) {
  return cmd_non_recursive_normal(trigtan_rewrite(e, ctx), ctx);
}
gen trigsin_normal(const gen& e, const eval_context* ctx) {
  return cmd_non_recursive_normal(trigsin_rewrite(e, ctx), ctx);
}
gen trigcos_normal(const gen& e, const eval_context* ctx) {
  return cmd_non_recursive_normal(trigcos_rewrite(e, ctx), ctx);
}

}  // namespace

gen cmd_trigtan(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, trigtan_normal, ctx); }
gen cmd_trigsin(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, trigsin_normal, ctx); }
gen cmd_trigcos(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, trigcos_normal, ctx); }

// Lists are walked recursively, nested ones included, and keep their subtype; an empty list gives
// an empty one. Unlike the commands above, an equation is not split into sides here but goes whole
// to combine_trig_pairs.
gen cmd_tcollect(const gen& e, const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur r;
    for (const gen& g : e.vect()) r.push_back(cmd_tcollect(g, ctx));
    return gen_from_vecteur(std::move(r), e.subtype);
  }
  return combine_trig_pairs(e, ctx);
}

}  // namespace zarn
