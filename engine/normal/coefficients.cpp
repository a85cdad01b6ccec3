/*
 * Answers the coefficient, content and primitive-part commands through one routine,
 * coefficient_query, to which each command passes a selector. It unpacks the arguments, turns a
 * power v^k into the selector k, and takes one of two paths: a list of variables leads to
 * query_over_variable_list and a sparse polynomial, a single variable to cmd_e2r and a dense list.
 * Both paths work on the numerator and keep the denominator apart, so each selector settles for
 * itself whether the denominator counts.
 */
#include "normal/coefficients.h"

#include "arith/arith.h"
#include "elementary/commands.h"
#include "normal/commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "numbers/integer_utilities.h"
#include "poly/poly_arith.h"
#include "poly/poly_group.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The exponents of a term given as a list of immediate integers; false
// when an entry is anything else.
bool exponent_list(const gen& g, index_t& out) {
  // On false, out may already hold the entries read before the bad one.
  if (g.type != _VECT) return false;
  for (const gen& e : g.vect()) {
    if (e.type != _SMALLINT_) return false;
    out.push_back(e.val);
  }
  return true;
}

// An empty list counts as zero.
bool is_zero_or_zero_list(const gen& g) {
  if (g.type != _VECT) return gen_is_zero(g);
  for (const gen& e : g.vect())
    if (!gen_is_zero(e)) return false;
  return true;
}

// The variable-list form: P over [u_1 .. u_m] (args[1]) with the other
// variables of P as inner variables of the coefficients.
gen query_over_variable_list(const vecteur& a, int which, const eval_context* ctx) {
  const gen& p = a[0];
  vecteur vars = a[1].vect();
  const std::size_t outer = vars.size();
  lvar_collect(p, vars);
  // The slice relies on lvar_collect adding behind the caller's variables: for a*x^2 + b over [x]
  // the inner variables are a and b.
  const vecteur inner_vars(vars.begin() + static_cast<std::ptrdiff_t>(outer), vars.end());
  const int inner = static_cast<int>(inner_vars.size());
  const fraction r = sym2r_fraction(p, vars, ctx);
  const gen den = r2e_gen(r.den, vars, ctx);
  // A selector of 0 or more comes from a trailing integer or from a power such as [x,y]^2.
  if (which >= 0) raise_bad_argument_value(ctx);
  if (r.num.type != _POLYNOME) {
    const gen value = r2e_gen(gen_div_ctx(r.num, r.den, ctx), vars, ctx);
    if (which == selector_all_coefficients) {
      // A constant has just the term whose exponents are all 0, so 5 asked for [0,0] gives 5 and
      // for [1,0] gives 0.
      if (a.size() >= 3) return is_zero_or_zero_list(a[2]) ? value : gen(0);
      return gen_from_vecteur(vecteur{value});
    }
    // A nonzero constant is its own content, so the division leaves 1 over the denominator.
    if (which == selector_primitive_part) return gen_is_zero(r.num) ? gen(0) : gen_inv(den, ctx);
    return value;
  }
  // After the split the term indices cover just the outer variables, so they can be compared with
  // the wanted exponents, and the coefficients are converted back over inner_vars alone.
  const polynome split = polynome_split_inner_vars(r.num.poly(), inner);
  if (which == selector_all_coefficients) {
    index_t wanted;
    if (a.size() >= 3 && a[2].type == _VECT) {
      if (!exponent_list(a[2], wanted) || wanted.size() != outer) return gen(0);
      const index_m exponents(wanted);
      for (const monomial& m : split.coord)
        if (index_m_equal(m.index, exponents)) return gen_div_ctx(r2e_gen(m.coeff, inner_vars, ctx), den, ctx);
      return gen(0);
    }
    vecteur out;
    out.reserve(split.coord.size());
    for (const monomial& m : split.coord) out.push_back(gen_div_ctx(r2e_gen(m.coeff, inner_vars, ctx), den, ctx));
    return gen_from_vecteur(std::move(out));
  }
  vecteur coefficients;
  coefficients.reserve(split.coord.size());
  for (const monomial& m : split.coord) coefficients.push_back(m.coeff);
  const gen content = cmd_lgcd(gen_from_vecteur(coefficients));
  if (which == selector_content) return r2e_gen(content, inner_vars, ctx);
  // The inner variables go back into the term indices because the quotient is converted over the
  // full list vars.
  const polynome primitive = polynome_merge_inner_vars(polynome_div_gen(split, content), inner);
  // A numeric denominator divides the coefficients (x/3 + 2/3); a
  // polynomial one stays below the quotient.
  if (gen_is_number(r.den))
    return r2e_gen(gen_from_polynome(polynome_div_gen(primitive, r.den)), vars, ctx);
  return gen_div_ctx(r2e_gen(gen_from_polynome(primitive), vars, ctx), den, ctx);
}

}  // namespace

gen coefficient_query(const gen& args, int which, const eval_context* ctx) {
  vecteur a;
  // Only a sequence is an argument list; a plain list is one operand P, read in the default
  // variable.
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE)
    a = args.vect();
  else
    a = vecteur{args, default_variable};
  if (a.empty()) raise_bad_argument_value(ctx);
  if (a.size() == 2 && gen_is_symbolic_of(a[1], fn_pow)) {
    const gen& power = a[1].symb().argument;
    if (is_pair(power) && power.vect()[1].type == _SMALLINT_) {
      // Only a coefficient has a power of the variable as selector.
      if (which != selector_all_coefficients) raise_bad_argument_type(ctx);
      which = power.vect()[1].val;
      a[1] = power.vect()[0];
    }
  }
  if (a.size() >= 2 && a[1].type == _VECT) return query_over_variable_list(a, which, ctx);
  if (a.size() > 2) raise_bad_argument_value(ctx);
  const gen v = a.size() == 2 ? a[1] : default_variable;
  const gen r = cmd_e2r(gen_from_vecteur(vecteur{a[0], v}, VECT_SEQUENCE), ctx);
  gen c, d;
  gen_split_num_den(r, c, d);
  if (d.type == _VECT) {
    // A denominator that depends on the variable: not a polynomial.
    if (d.vect().size() != 1) raise_bad_argument_value(ctx);
    d = d.vect().front();
  }
  if (c.type != _VECT) {
    if (which == selector_primitive_part) return gen(1);
    if (which == selector_all_coefficients) return gen_from_vecteur(vecteur{gen_div_ctx(c, d, ctx)});
    if (which == 0 || which == selector_content) return c;
    return gen(0);
  }
  const vecteur& coefficients = c.vect();
  if (which == selector_primitive_part) {
    const gen content = cmd_lgcd(c);
    // The zero polynomial is its own primitive part.
    if (gen_is_zero(content)) return gen(0);
    // The list [2,4,0] has content 2 and becomes [1,2,0], that is v^2 + 2*v.
    return modpoly_to_expression(modpoly_operator_div_scalar(coefficients, content), v);
  }
  if (which == selector_all_coefficients) {
    vecteur out;
    out.reserve(coefficients.size());
    for (const gen& k : coefficients) out.push_back(gen_div_ctx(k, d, ctx));
    return gen_from_vecteur(std::move(out));
  }
  if (which == selector_content) return gen_div_ctx(cmd_lgcd(gen_from_vecteur(coefficients)), d, ctx);
  const std::size_t n = static_cast<std::size_t>(which);
  if (n >= coefficients.size()) return gen(0);
  // With the highest power first, v^n stands n places before the last entry: in [1,0,5] exponent 2
  // is at index 3-2-1 = 0 and gives 1. The check above keeps the index from wrapping below 0.
  return gen_div_ctx(coefficients[coefficients.size() - n - 1], d, ctx);
}

gen cmd_coeff(const gen& args, const eval_context* ctx) {
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE && !args.vect().empty() &&
      args.vect().back().type == _SMALLINT_) {
    const vecteur& a = args.vect();
    vecteur rest(a.begin(), a.end() - 1);
    const int k = a.back().val;
    // A lone operand is passed bare, so coeff(P, 2) reads P in the default variable; several must
    // stay a sequence to be taken apart again.
    const gen query = rest.size() == 1 ? rest.front() : gen_from_vecteur(std::move(rest), VECT_SEQUENCE);
    // A negative n counts by its absolute value: coeff(P, x, -2) asks for x^2. Passed on
    // unchanged, -2 would select the primitive part.
    return coefficient_query(query, k < 0 ? -k : k, ctx);
  }
  if (eval_context_syntax_mode(ctx) == 1 && args.type == _VECT && args.vect().size() == 2 &&
      args.vect()[1].type == _IDNT)
    return coefficient_query(args, 1, ctx);
  return coefficient_query(args, selector_all_coefficients, ctx);
}

gen cmd_content(const gen& args, const eval_context* ctx) { return coefficient_query(args, selector_content, ctx); }

gen cmd_primpart(const gen& args, const eval_context* ctx) {
  return coefficient_query(args, selector_primitive_part, ctx);
}

}  // namespace zarn
