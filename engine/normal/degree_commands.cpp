#include "normal/degree_commands.h"

#include "arith/arith.h"
#include "calculus/derive.h"
#include "elementary/commands.h"
#include "normal/commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "poly/poly_first_var.h"
#include "poly/poly_sqff.h"
#include "poly/polynome.h"
#include "session/stack_guard.h"
#include "stats/commands.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// args read as a coefficient list: a dense polynomial, or a plain list that
// is not the pair (expression, identifier). A sequence is always an
// argument list.
bool reads_as_coefficient_list(const gen& args) {
  if (args.type != _VECT) return false;
  if (args.subtype == VECT_POLY1) return true;
  if (args.subtype == VECT_SEQUENCE) return false;
  const vecteur& a = args.vect();
  return !(a.size() == 2 && a[1].type == _IDNT);
}

// The expression and the main variable of (P, x) or of P alone (x is then
// the identifier x). An argument sequence of another shape is a bad
// argument: the second argument must be an identifier (an assigned
// variable arrives as its value).
void expression_and_variable(const gen& args, gen& p, gen& x, const eval_context* ctx) {
  if (args.type != _VECT) {
    p = args;
    x = default_variable;
    return;
  }
  const vecteur& a = args.vect();
  if (a.size() != 2) raise_bad_argument_value(ctx);
  if (a[1].type != _IDNT) raise_bad_argument_type(ctx);
  p = a[0];
  x = a[1];
}

// The rational form of p over [x, the other variables of p (and of extra)].
struct main_variable_form {
  vecteur vars;
  gen num;
  gen den;
};

main_variable_form rational_form_in(const gen& p, const gen& x, const gen* extra, const eval_context* ctx) {
  main_variable_form f;
  f.vars.push_back(x);
  lvar_collect(p, f.vars);
  if (extra) lvar_collect(*extra, f.vars);
  const fraction r = sym2r_fraction(p, f.vars, ctx);
  f.num = r.num;
  f.den = r.den;
  return f;
}

// A rational-form part over a list whose first variable is the main one.
bool depends_on_main_variable(const gen& part) {
  return part.type == _POLYNOME && polynome_degree_in_var(part.poly(), 0) > 0;
}

// The zero polynomial's ldegree.
gen minus_infinity_value() { return minus_infinity; }

// The number of leading entries of v that are zero.
std::size_t leading_zero_count(const vecteur& v) {
  std::size_t k = 0;
  while (k < v.size() && gen_is_zero(v[k])) ++k;
  return k;
}

// The last entry of v that is not zero, scanning from the end; 0 when
// there is none.
gen trailing_coefficient(const vecteur& v) {
  for (std::size_t k = v.size(); k-- > 0;)
    if (!gen_is_zero(v[k])) return v[k];
  return gen(0);
}

// The numerator and denominator of e2r(p, v), the denominator required free
// of the variable: a coefficient list of one entry is that entry.
void e2r_parts(const gen& p, const gen& v, gen& num, gen& den, const eval_context* ctx) {
  const gen r = cmd_e2r(gen_from_vecteur(vecteur{p, v}, VECT_SEQUENCE), ctx);
  gen_split_num_den(r, num, den);
  if (den.type == _VECT) {
    if (den.vect().size() != 1) raise_bad_argument_value(ctx);
    den = den.vect().front();
  }
  if (den.type == _POLYNOME && !polynome_is_constant(den.poly())) raise_bad_argument_value(ctx);
}

// The order code of an lcoeff order option: the integers 2 (tdeg) and 4
// (revlex), or those names given as identifiers; anything else keeps the
// lexicographic order.
gen order_option(const gen& o) {
  if (o.type == _IDNT) {
    if (o.idnt().name == "tdeg") return gen(2);
    if (o.idnt().name == "revlex") return gen(4);
    return gen(0);
  }
  return o.type == _SMALLINT_ ? o : gen(0);
}

// A list of identifiers (the variables of lcoeff's variable-list form).
bool is_identifier_list(const gen& v) {
  if (v.type != _VECT) return false;
  for (const gen& x : v.vect())
    if (x.type != _IDNT) return false;
  return true;
}

gen without_order_size(const gen& e) {
  check_stack_depth();
  if (gen_is_symbolic_of(e, fn_order_size)) return gen(0);
  if (e.type == _SYMB) {
    const symbolic_node& s = e.symb();
    return gen_symbolic(s.operation, without_order_size(s.argument));
  }
  if (e.type == _VECT) {
    vecteur out;
    out.reserve(e.vect().size());
    for (const gen& x : e.vect()) out.push_back(without_order_size(x));
    return gen_from_vecteur(std::move(out), e.subtype);
  }
  return e;
}

bool has_only_integer_coefficients(const polynome& p) {
  for (const monomial& m : p.coord)
    if (!gen_is_plain_integer(m.coeff)) return false;
  return true;
}

// Every integer coefficient c of p written in the symmetric base b
// (digit = c smod b, then c = (c - digit)/b), digit k becoming the
// coefficient of the k-th power of a new first variable. In base 2 the
// symmetric digits are 0 and 1, which write no negative number: a negative
// coefficient is written as the negation of its absolute value's digits.
polynome symmetric_base_expansion(const polynome& p, const gen& b) {
  polynome r(p.dim + 1);
  const bool binary = gen_equal(b, gen(2));
  for (const monomial& t : p.coord) {
    const bool negate = binary && gen_is_strictly_positive(gen_neg(t.coeff), nullptr);
    gen c = negate ? gen_neg(t.coeff) : t.coeff;
    for (int k = 0; !gen_is_zero(c); ++k) {
      const gen digit = gen_smod(c, b);
      if (!gen_is_zero(digit)) r.coord.push_back(monomial_prepend(monomial(negate ? gen_neg(digit) : digit, t.index), k));
      c = gen_iquo(gen_sub(c, digit), b);
    }
  }
  polynome_sort(r);
  return r;
}

}  // namespace

gen rational_form_to_expression(const fraction& f, const vecteur& vars, const eval_context* ctx) {
  if (f.num.type == _POLYNOME && gen_is_number(f.den) && !gen_is_one(f.den))
    return r2e_gen(gen_from_polynome(polynome_div_gen(f.num.poly(), f.den)), vars, ctx);
  return r2sym_fraction(f, vars, ctx);
}

int polynome_first_valuation(const polynome& p) {
  if (p.coord.empty()) return -1;
  return p.coord.back().index[0];
}

gen cmd_degree(const gen& args, const eval_context* ctx) {
  if (reads_as_coefficient_list(args)) {
    const vecteur& v = args.vect();
    if (v.empty()) return gen(-1);
    const std::size_t zeros = leading_zero_count(v);
    return gen(zeros >= v.size() ? 0 : static_cast<int>(v.size() - zeros - 1));
  }
  gen p, x;
  expression_and_variable(args, p, x, ctx);
  const main_variable_form f = rational_form_in(p, x, nullptr, ctx);
  if (gen_is_zero(f.num)) return gen(0);
  if (depends_on_main_variable(f.den)) raise_bad_argument_value(ctx);
  if (f.num.type != _POLYNOME) return gen(0);
  return gen(polynome_degree_in_var(f.num.poly(), 0));
}

gen cmd_ldegree(const gen& args, const eval_context* ctx) {
  if (reads_as_coefficient_list(args)) {
    const vecteur& v = args.vect();
    if (v.empty()) return minus_infinity_value();
    std::size_t trailing = 0;
    while (trailing < v.size() && gen_is_zero(v[v.size() - 1 - trailing])) ++trailing;
    // A list of zeros only counts all its entries: its length.
    return gen(static_cast<int>(trailing));
  }
  gen p, x;
  expression_and_variable(args, p, x, ctx);
  const main_variable_form f = rational_form_in(p, x, nullptr, ctx);
  if (gen_is_zero(f.num)) return minus_infinity_value();
  if (depends_on_main_variable(f.den)) raise_bad_argument_value(ctx);
  if (f.num.type != _POLYNOME) return gen(0);
  const int v = polynome_first_valuation(f.num.poly());
  return v < 0 ? minus_infinity_value() : gen(v);
}

gen cmd_lcoeff(const gen& args, const eval_context* ctx) {
  gen p = args, v = default_variable, order(0);
  if (args.type == _VECT) {
    const vecteur& a = args.vect();
    if (a.empty()) return args;
    const bool arguments = args.subtype != VECT_POLY1 && a.size() >= 2 && a.size() <= 3 &&
                           (a[1].type == _IDNT || is_identifier_list(a[1]));
    if (!arguments) {
      if (args.subtype == VECT_SEQUENCE) raise_bad_argument_type(ctx);
      const std::size_t zeros = leading_zero_count(a);
      return zeros < a.size() ? a[zeros] : gen(0);
    }
    p = a[0];
    v = a[1];
    if (a.size() == 3) order = order_option(a[2]);
  }
  gen num, den;
  e2r_parts(p, v, num, den, ctx);
  if (num.type == _VECT) {
    const vecteur& c = num.vect();
    const std::size_t zeros = leading_zero_count(c);
    return zeros < c.size() ? gen_div_ctx(c[zeros], den, ctx) : gen(0);
  }
  const vecteur vars = v.type == _VECT ? v.vect() : vecteur{v};
  if (num.type == _POLYNOME) {
    polynome q = num.poly();
    polynome_change_order(q, order);
    q.coord.resize(1);
    return gen_div_ctx(r2e_gen(gen_from_polynome(q), vars, ctx), r2e_gen(den, vars, ctx), ctx);
  }
  return r2e_gen(gen_div_ctx(num, den, ctx), vars, ctx);
}

gen cmd_tcoeff(const gen& args, const eval_context* ctx) {
  if (reads_as_coefficient_list(args)) return trailing_coefficient(args.vect());
  gen p, x;
  expression_and_variable(args, p, x, ctx);
  gen num, den;
  e2r_parts(p, x, num, den, ctx);
  if (num.type == _VECT) return gen_div_ctx(trailing_coefficient(num.vect()), den, ctx);
  return gen_div_ctx(num, den, ctx);
}

gen cmd_truncate(const gen& args, const eval_context* ctx) {
  gen p = args;
  vecteur given{default_variable};
  int n = 5;
  if (args.type == _VECT) {
    const vecteur& a = args.vect();
    if (a.empty()) raise_bad_argument_value(ctx);
    p = a[0];
    gen order = gen(5);
    if (a.size() == 3) {
      given = a[1].type == _VECT ? a[1].vect() : vecteur{a[1]};
      order = a[2];
    } else if (a.size() == 2) {
      order = a[1];
    } else {
      raise_bad_argument_value(ctx);
    }
    if (order.type != _SMALLINT_) raise_bad_argument_value(ctx);
    n = order.val;
  }
  p = without_order_size(p);
  vecteur vars = given;
  const std::size_t k = given.size();
  lvar_collect(p, vars);
  const fraction r = sym2r_fraction(p, vars, ctx);
  if (depends_on_main_variable(r.den)) raise_bad_argument_value(ctx);
  gen num = r.num;
  if (num.type == _POLYNOME) {
    const polynome& q = num.poly();
    polynome kept = polynome_ctor_dim_like(q.dim, q);
    for (const monomial& m : q.coord) {
      long total = 0;
      for (std::size_t j = 0; j < k && j < m.index.size(); ++j) total += m.index[j];
      if (total <= n) kept.coord.push_back(m);
    }
    num = gen_from_polynome(kept);
  }
  return rational_form_to_expression(fraction(num, r.den), vars, ctx);
}

gen cmd_ptayl(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_ptayl, args);
  const vecteur& a = args.vect();
  if (a.size() < 2) raise_bad_argument_value(ctx);
  const gen& p = a[0];
  const gen& shift = a[1];
  if (shift.type == _VECT) raise_bad_argument_type(ctx);
  if (p.type == _VECT) {
    vecteur shifted = modpoly_taylor_shift(p.vect(), shift, nullptr);
    for (gen& c : shifted)
      if (!gen_is_number(c)) c = normal_core(c, true, ctx);
    return gen_from_vecteur(std::move(shifted), VECT_LIST);
  }
  const gen x = a.size() == 2 ? default_variable : a.back();
  if (x.type != _IDNT) raise_bad_argument_type(ctx);
  if (!gen_is_zero(normal_core(derive_wrt(shift, x, ctx), true, ctx))) raise_bad_argument_value(ctx);
  const main_variable_form f = rational_form_in(p, x, &shift, ctx);
  if (depends_on_main_variable(f.den)) raise_bad_argument_value(ctx);
  if (f.num.type != _POLYNOME) return p;
  // The coefficients in x, each an expression in the other variables, are
  // shifted by synthetic division by x - shift; the sum of the shifted
  // coefficients times the powers of x is then brought back to its normal
  // form over the same variables.
  const vecteur others(f.vars.begin() + 1, f.vars.end());
  vecteur coeffs;
  for (const gen& c : polynome_coeffs_in_var(f.num.poly(), 1)) coeffs.push_back(r2e_gen(c, others, ctx));
  const vecteur shifted = modpoly_taylor_shift(coeffs, shift, nullptr);
  const gen q = modpoly_to_expression(shifted, x);
  const fraction back = sym2r_fraction(q, f.vars, ctx);
  const gen den = r2e_gen(f.den, f.vars, ctx);
  const gen shifted_num = rational_form_to_expression(back, f.vars, ctx);
  return gen_is_one(den) ? shifted_num : gen_div_ctx(shifted_num, den, ctx);
}

gen cmd_reorder(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_reorder, args);
  const vecteur& a = args.vect();
  if (a.size() < 2) raise_too_few_arguments("", ctx);
  if (a[1].type != _VECT) raise_bad_argument_value(ctx);
  vecteur vars = a[1].vect();
  lvar_collect(a[0], vars);
  return r2e_gen(sym2r_gen(a[0], vars, ctx), vars, ctx);
}

gen sqrfree_product(const gen& r, const vecteur& vars, const eval_context* ctx) {
  if (r.type != _POLYNOME) return r2e_gen(r, vars, ctx);
  const polynome& p = r.poly();
  const std::vector<polynome_mult> factors = polynome_sqff_with_content(p);
  // Over several variables the decomposition may leave out a factor free
  // of every variable (-1 from the leading coefficient): it is the exact
  // quotient of p by the product of the factors, and comes first.
  polynome expanded = polynome_from_constant(gen(1), p.dim);
  for (const polynome_mult& f : factors) expanded = polynome_mul(expanded, polynome_pow(f.fact, f.mult));
  const polynome rest = polynome_div(p, expanded);
  gen product = polynome_is_one(rest) ? gen(1) : r2e_gen(gen_from_polynome(rest), vars, ctx);
  for (const polynome_mult& f : factors) {
    const gen factor = r2e_gen(gen_from_polynome(f.fact), vars, ctx);
    product = gen_mul_ctx(product, f.mult == 1 ? factor : symb_pow(factor, gen(f.mult)), ctx);
  }
  return product;
}

gen cmd_sqrfree(const gen& e, const eval_context* ctx) {
  check_stack_depth();
  if (e.type == _VECT) {
    vecteur out;
    out.reserve(e.vect().size());
    for (const gen& x : e.vect()) out.push_back(cmd_sqrfree(x, ctx));
    return gen_from_vecteur(std::move(out), e.subtype);
  }
  if (e.type != _SYMB) return e;
  const vecteur rows = algvar_list(e);
  const fraction r = sym2r_fraction(e, rows, ctx);
  return gen_div_ctx(sqrfree_product(r.num, rows, ctx), sqrfree_product(r.den, rows, ctx), ctx);
}

gen cmd_genpoly(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 3 || !gen_is_plain_integer(args.vect()[1]))
    raise_bad_argument_type(ctx);
  const vecteur& a = args.vect();
  const gen& x = a[2];
  if (x.type != _IDNT) raise_bad_argument_type(ctx);
  const gen b = gen_abs(a[1], ctx);
  if (gen_is_zero(b) || gen_is_one(b)) raise_bad_argument_value(ctx);
  const vecteur vars = lvar_list(a[0]);
  // x names the base: it cannot also be a variable of P.
  for (const gen& v : vars)
    if (gen_equal(v, x)) raise_bad_argument_value(ctx);
  const fraction r = sym2r_fraction(a[0], vars, ctx);
  const int dim = static_cast<int>(vars.size());
  const auto expand = [&](const gen& part) {
    const polynome q = part.type == _POLYNOME ? part.poly() : polynome_from_constant(part, dim);
    // Only integer coefficients have digits in base b.
    if (!has_only_integer_coefficients(q)) raise_bad_argument_value(ctx);
    return gen_from_polynome(symmetric_base_expansion(q, b));
  };
  vecteur with_x{x};
  vecteur_append(with_x, vars);
  return gen_div_ctx(r2e_gen(expand(r.num), with_x, ctx), r2e_gen(expand(r.den), with_x, ctx), ctx);
}

}  // namespace zarn
