// split and sum_riemann.
#include "algebra/riemann_sums.h"

#include "algebra/factor_lists.h"
#include "algebra/fraction_commands.h"
#include "arith/arith.h"
#include "arith/eval.h"
#include "normal/commands.h"
#include "calculus/contains.h"
#include "calculus/derive.h"
#include "calculus/limit.h"
#include "calculus/subst.h"
#include "calculus/expand.h"
#include "elementary/command_table.h"
#include "elementary/exp_command.h"
#include "integration/integrate_command.h"
#include "normal/factor.h"
#include "normal/normal.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

const char* const not_a_riemann_sum = "ce n'est probablement pas une somme de riemann";

// The pair [e, [u, v]] of split and sum_riemann; u and v identifiers.
void riemann_operands(const gen& args, gen& e, gen& u, gen& v) {
  if (!is_pair(args) || args.vect()[1].type != _VECT) raise_bad_argument_type(nullptr);
  const vecteur& vars = args.vect()[1].vect();
  if (vars.size() != 2 || vars[0].type != _IDNT || vars[1].type != _IDNT) raise_bad_argument_value(nullptr);
  e = args.vect()[0];
  u = vars[0];
  v = vars[1];
}

// F^m, G^m: a negative multiplicity divides (x/(x+1), not x*(x+1)^-1).
gen riemann_times_power(const gen& product, const gen& f, const gen& m, const eval_context* ctx) {
  if (m.type == _SMALLINT_ && m.val < 0) return gen_div_ctx(product, gen_pow(f, gen(-m.val), ctx), ctx);
  return gen_mul_ctx(product, gen_pow(f, m, ctx), ctx);
}

// The terms of a sum (the value itself for anything else).
vecteur sum_terms(const gen& u) {
  if (gen_is_symbolic_of(u, fn_plus) && u.symb().argument.type == _VECT) return u.symb().argument.vect();
  return vecteur{u};
}

// An exponential whose argument is a sum of terms each free of x or of y,
// exp(x+y+1) or 2^(x+y), is the product of the exponentials of the two
// groups: fx free of y, gy free of x (the constant terms with gy). False
// for any other f.
bool split_exponential(const gen& f, const gen& x, const gen& y, gen& fx, gen& gy, const eval_context* ctx) {
  gen base, exponent;
  if (gen_is_symbolic_of(f, fn_exp)) {
    exponent = f.symb().argument;
  } else if (gen_is_symbolic_of(f, fn_pow) && is_pair(f.symb().argument) &&
             !gen_contains_identifier(f.symb().argument.vect()[0], x) &&
             !gen_contains_identifier(f.symb().argument.vect()[0], y)) {
    base = f.symb().argument.vect()[0];
    exponent = f.symb().argument.vect()[1];
  } else {
    return false;
  }
  gen in_x(0), in_y(0);
  for (const gen& t : sum_terms(cmd_expand(exponent, ctx))) {
    if (!gen_contains_identifier(t, x))
      in_y = gen_add(in_y, t);
    else if (!gen_contains_identifier(t, y))
      in_x = gen_add(in_x, t);
    else
      return false;
  }
  const bool natural = gen_is_symbolic_of(f, fn_exp);
  fx = natural ? cmd_exp(in_x, ctx) : gen_pow(base, in_x, ctx);
  gy = natural ? cmd_exp(in_y, ctx) : gen_pow(base, in_y, ctx);
  return true;
}

// [F, G] with e = F*G, F free of y, G free of x (the factors free of both,
// the constants, in G); false when a factor of e holds both. "Free" means
// that the variable does not occur: a zero derivative alone would take
// floor(x) for a constant.
bool split_in_two(const gen& e, const gen& x, const gen& y, gen& F, gen& G, const eval_context* ctx) {
  // The flat factor list in both variables, whatever the syntax mode.
  const vecteur factors = product_factors_list(factor_wrt_variables(e, gen_from_vecteur({x, y}), false, ctx));
  F = gen(1);
  G = gen(1);
  gen fx, gy;
  for (std::size_t i = 0; i + 1 < factors.size(); i += 2) {
    const gen& f = factors[i];
    if (!gen_contains_identifier(f, x))
      G = riemann_times_power(G, f, factors[i + 1], ctx);
    else if (!gen_contains_identifier(f, y))
      F = riemann_times_power(F, f, factors[i + 1], ctx);
    else if (split_exponential(f, x, y, fx, gy, ctx)) {
      F = riemann_times_power(F, fx, factors[i + 1], ctx);
      G = riemann_times_power(G, gy, factors[i + 1], ctx);
    } else
      return false;
  }
  return true;
}

gen riemann_call_arguments(const vecteur& v) { return gen_from_vecteur(v, VECT_SEQUENCE); }

// Whether f is one of the positive variables or a power of one.
bool is_positive_variable_power(const gen& f, const gen& n, const gen& t) {
  const gen& b = gen_is_symbolic_of(f, fn_pow) && is_pair(f.symb().argument) ? f.symb().argument.vect()[0] : f;
  return identifier_is(b, n) || identifier_is(b, t);
}

// e with every power b^r of a non-integer exponent split as
// (powers of n and t in b)^r * (rest of b)^r: n (the number of terms) and
// t (in (0, 1]) are positive, and for a positive c, (c*d)^r = c^r*d^r
// whatever d is. sqrt(n*t) becomes sqrt(n)*sqrt(t), which the split into
// an n-part and a t-part needs.
gen split_powers_of_positive_variables(const gen& e, const gen& n, const gen& t, const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur v;
    for (const gen& g : e.vect()) v.push_back(split_powers_of_positive_variables(g, n, t, ctx));
    return gen_from_vecteur(std::move(v), e.subtype);
  }
  if (e.type != _SYMB) return e;
  const gen arg = split_powers_of_positive_variables(e.symb().argument, n, t, ctx);
  gen base, exponent;
  if (gen_is_symbolic_of(e, fn_sqrt)) {
    base = arg;
    exponent = gen_inv(gen(2), ctx);
  } else if (gen_is_symbolic_of(e, fn_pow) && is_pair(arg) && !gen_is_integer(arg.vect()[1])) {
    base = arg.vect()[0];
    exponent = arg.vect()[1];
  } else {
    return gen_eval(gen_symbolic(e.symb().operation, arg), 1, ctx);
  }
  const gen factored = cmd_factor(base, ctx);
  const vecteur factors = gen_is_symbolic_of(factored, fn_times) && factored.symb().argument.type == _VECT
                              ? factored.symb().argument.vect()
                              : vecteur{factored};
  gen pulled(1), rest(1);
  for (const gen& f : factors) {
    if (is_positive_variable_power(f, n, t))
      pulled = gen_mul(pulled, gen_pow(f, exponent, ctx));
    else
      rest = gen_mul(rest, f);
  }
  if (gen_is_one(pulled)) return gen_eval(gen_symbolic(e.symb().operation, arg), 1, ctx);
  return gen_mul(pulled, gen_pow(rest, exponent, ctx));
}

}  // namespace

gen cmd_split(const gen& args, const eval_context* ctx) {
  gen e, x, y, F, G;
  riemann_operands(args, e, x, y);
  if (!split_in_two(e, x, y, F, G, ctx)) return gen_from_vecteur({gen(0)});
  return gen_from_vecteur({F, G});
}

gen cmd_sum_riemann(const gen& args, const eval_context* ctx) {
  gen e, n, k;
  riemann_operands(args, e, n, k);
  // t stands for k/n. Identifiers compare by name: this one starts with a
  // blank, which no input can write, and is not one of the short names
  // (" x", " t" ...) that integration and limits make for themselves.
  const gen t = gen_from_identifier(identifier_from_string(" riemann_x"));
  const gen scaled = cmd_normal(
      split_powers_of_positive_variables(cmd_normal(gen_mul(subst(e, k, gen_mul(t, n), false, ctx), n), ctx), n, t, ctx),
      ctx);
  const gen parts = cmd_fxnd(scaled);
  if (!is_pair(parts)) return gen_from_string(not_a_riemann_sum);
  gen Gn, In, Gd, Id;
  if (!split_in_two(parts.vect()[0], n, t, Gn, In, ctx) || !split_in_two(parts.vect()[1], n, t, Gd, Id, ctx))
    return gen_from_string(not_a_riemann_sum);
  const gen G = gen_div(Gn, Gd);
  const gen I = gen_div(In, Id);
  // The integral in k itself (gone from the terms, and free of n): an
  // integral that stays unevaluated reads in the user's own variable.
  const gen N = cmd_integrate(riemann_call_arguments({subst(I, t, k, false, ctx), k, gen(0), gen(1)}), ctx);
  const gen R = cmd_limit(riemann_call_arguments({G, n, plus_infinity}), ctx);
  if ((gen_is_inf(N) && gen_is_zero(R)) || (gen_is_zero(N) && gen_is_inf(R))) return gen_from_string(not_a_riemann_sum);
  return cmd_normal(gen_mul(N, cmd_series(riemann_call_arguments({G, n, plus_infinity}), ctx)), ctx);
}

}  // namespace zarn
