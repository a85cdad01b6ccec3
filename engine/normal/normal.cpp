// The rational normal forms.
#include "normal/normal.h"

#include <string>
#include <utility>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/fraction_pair.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/sqrt_log_commands.h"
#include "normal/alg_ext.h"
#include "normal/commands.h"
#include "normal/radical_denest.h"
#include "normal/radicals.h"
#include "normal/variable_lists.h"
#include "poly/poly_arith.h"
#include "poly/polynome.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// n/d cancelled and collapsed: n over 1 or -1, undef for 0/0, infinity for
// n/0, 0 for 0/d, otherwise the _FRAC. A zero denominator is answered
// before the cancellation, which would divide by the gcd 0 of 0 and 0.
// The numeric leading coefficient of a constant or of a polynomial (through
// the nested polynomials of several variables).
const gen& numeric_leading_coefficient(const gen& e) {
  if (e.type == _POLYNOME && !e.poly().coord.empty()) return numeric_leading_coefficient(e.poly().coord.front().coeff);
  return e;
}

// The gcd of Gaussian integers can leave a complex constant in the
// denominator: (1+i)/2 reduces to 1/(1-i), (5+3i)x/2 to (4-i)x/(1-i).
// When the leading coefficient c of the denominator is a Gaussian integer
// with non-zero real and imaginary parts, both parts are multiplied by
// conj(c), which makes that coefficient the positive integer |c|^2.
void gaussian_denominator_made_real(gen& n, gen& d) {
  const gen& c = numeric_leading_coefficient(d);
  if (c.type != _COMPLEX || !gen_is_integer(c.pair()[0]) || !gen_is_integer(c.pair()[1]) ||
      gen_is_exactly_zero(c.pair()[0]) || gen_is_exactly_zero(c.pair()[1]))
    return;
  const gen conjugate = gen_conj_default(c);
  n = gen_mul(n, conjugate);
  d = gen_mul(d, conjugate);
}

gen reduced_fraction(const fraction& f) {
  if (gen_is_exactly_zero(f.den)) return gen_is_exactly_zero(f.num) ? symbol_undef : symbol_infinity;
  gen n = f.num, d = f.den;
  gen_simplify_pair(n, d);
  gaussian_denominator_made_real(n, d);
  if (gen_is_one(d)) return n;
  if (gen_is_minus_one(d)) return gen_neg(n);
  if (gen_is_exactly_zero(d)) return gen_is_exactly_zero(n) ? symbol_undef : symbol_infinity;
  if (gen_is_exactly_zero(n)) return gen(0);
  return gen_from_fraction(fraction(n, d));
}

// The variables of the normal form of e: the nested list of its kernels,
// the ordinary ones sorted in row 0. Radicals and rootof values are not
// variables: they become algebraic extension values over the rows of their
// arguments' variables, so that their relations (sqrt(2)^2 = 2, a rational
// denominator) are taken into account.
vecteur normal_form_variables(const gen& e) {
  vecteur rows = algvar_list(e);
  rows.front() = gen_from_vecteur(variable_list_sorted(rows.front().vect()));
  return rows;
}

// A polynomial whose leading coefficient is negative.
bool negative_leading_polynome(const gen& p) {
  return p.type == _POLYNOME && rational_form_leading_sign(p) < 0;
}

// Whether an extension value is a coefficient of a rational form part, at
// any depth of the rows.
bool holds_extension_coefficient(const gen& e) {
  switch (e.type) {
    case _EXT: return true;
    case _FRAC: return holds_extension_coefficient(e.frac().num);
    case _POLYNOME:
      for (const monomial& t : e.poly().coord)
        if (holds_extension_coefficient(t.coeff)) return true;
      return false;
    default: return false;
  }
}

// The lcm of the integer denominators of the coefficients of a rational
// form part (through the polynomials of the deeper rows).
gen coefficient_denominators_lcm(const gen& e) {
  switch (e.type) {
    case _FRAC: return gen_is_integer(e.frac().den) ? gen_abs(e.frac().den, nullptr) : gen(1);
    case _POLYNOME: {
      gen m(1);
      for (const monomial& t : e.poly().coord) m = gen_lcm(m, coefficient_denominators_lcm(t.coeff));
      return m;
    }
    default: return gen(1);
  }
}

// e as the sum of c_k * L^k over powers k of one sum L, the c_k integers
// (the form in which an extension value is written through the closed form
// of its primitive element): the coefficients by power, each power once.
// False for another shape.
bool powers_of_one_sum(const gen& e, gen& base, std::vector<gen>& coefficients) {
  auto power_of = [&](const gen& t, int& k) {
    if (t.type == _SYMB && t.symb().operation == fn_pow && is_pair(t.symb().argument)) {
      const gen& b = t.symb().argument.vect()[0];
      const gen& x = t.symb().argument.vect()[1];
      if (x.type != _SMALLINT_ || x.val < 2 || !gen_is_symbolic_of(b, fn_plus)) return false;
      if (gen_is_exactly_zero(base)) base = b;
      if (!gen_equal(b, base)) return false;
      k = x.val;
      return true;
    }
    if (gen_is_exactly_zero(base) || !gen_equal(t, base)) return false;
    k = 1;
    return true;
  };
  auto term = [&](const gen& t, auto&& self) -> bool {
    int k = 0;
    gen c(1);
    if (gen_is_integer(t)) {
      c = t;
    } else if (gen_is_symbolic_of(t, fn_minus)) {
      std::vector<gen> saved = coefficients;
      if (!self(t.symb().argument, self)) return false;
      // The one term just added changes sign.
      for (std::size_t i = 0; i < coefficients.size(); ++i)
        if (i >= saved.size() || !gen_equal(coefficients[i], saved[i])) coefficients[i] = gen_neg(coefficients[i]);
      return true;
    } else if (gen_is_symbolic_of(t, fn_times) && t.symb().argument.type == _VECT &&
               t.symb().argument.vect().size() == 2) {
      const vecteur& f = t.symb().argument.vect();
      const int i = gen_is_integer(f[0]) ? 0 : gen_is_integer(f[1]) ? 1 : -1;
      if (i < 0 || !power_of(f[static_cast<std::size_t>(1 - i)], k)) return false;
      c = f[static_cast<std::size_t>(i)];
    } else if (!power_of(t, k)) {
      return false;
    }
    if (gen_is_exactly_zero(c)) return false;
    if (coefficients.size() <= static_cast<std::size_t>(k)) coefficients.resize(static_cast<std::size_t>(k) + 1, gen(0));
    if (!gen_is_exactly_zero(coefficients[static_cast<std::size_t>(k)])) return false;
    coefficients[static_cast<std::size_t>(k)] = c;
    return true;
  };
  base = gen(0);
  coefficients.clear();
  if (gen_is_symbolic_of(e, fn_plus) && e.symb().argument.type == _VECT) {
    const vecteur& terms = e.symb().argument.vect();
    if (terms.empty() || !term(terms.front(), term)) return false;
    for (std::size_t i = 1; i < terms.size(); ++i)
      if (!term(terms[i], term)) return false;
  } else if (!term(e, term)) {
    return false;
  }
  return !gen_is_exactly_zero(base) && coefficients.size() >= 2;
}

// The rational form of the sum L over the variables l when it is linear in
// them, without a constant term: its number of terms, and whether every
// coefficient is 1 or -1. False otherwise.
bool linear_form_of(const gen& L, const vecteur& l, std::size_t& terms, bool& unit_coefficients,
                    const eval_context* ctx) {
  gen n, d;
  gen_split_num_den(sym2r_gen(L, l, ctx), n, d);
  if (n.type != _POLYNOME || !gen_is_integer(d)) return false;
  unit_coefficients = gen_is_one(d) || gen_is_minus_one(d);
  for (const monomial& t : n.poly().coord) {
    int degree = 0;
    for (int x : t.index) degree += x;
    if (degree != 1 || !gen_is_integer(t.coeff)) return false;
    unit_coefficients = unit_coefficients && (gen_is_one(t.coeff) || gen_is_minus_one(t.coeff));
  }
  terms = n.poly().coord.size();
  return terms >= 2;
}

// Accumulates into g the gcd of the parts of an integer or Gaussian
// integer; false for another number.
bool accumulate_integer_parts(const gen& c, gen& g) {
  if (gen_is_integer(c)) {
    g = gen_gcd(g, c);
    return true;
  }
  if (c.type != _COMPLEX || !gen_is_integer(c.pair()[0]) || !gen_is_integer(c.pair()[1])) return false;
  g = gen_gcd(gen_gcd(g, c.pair()[0]), c.pair()[1]);
  return true;
}

// The integer content of an expression: of it as a polynomial over its own
// variables (radicals included) when its coefficients are integers or
// Gaussian integers, 0 otherwise.
gen printed_integer_content(const gen& e, const eval_context* ctx) {
  const vecteur l = lvar_list(e);
  // The sum of c_k L^k with L a sum of independent variables with
  // coefficients 1 or -1: its expansion holds c_k times the k-th power of
  // each variable, whose coefficient is +-c_k, and every other coefficient
  // of degree k is a multiple of c_k. The content is that of the c_k,
  // found without the expansion.
  {
    gen base;
    std::vector<gen> c;
    std::size_t terms = 0;
    bool units = false;
    if (powers_of_one_sum(e, base, c) && linear_form_of(base, l, terms, units, ctx) && units) {
      gen g(0);
      for (const gen& x : c) g = gen_gcd(g, x);
      return gen_abs(g, ctx);
    }
  }
  const gen r = l.empty() ? e : sym2r_gen(e, l, ctx);
  gen g(0);
  if (r.type == _POLYNOME) {
    for (const monomial& t : r.poly().coord)
      if (!accumulate_integer_parts(t.coeff, g)) return gen(0);
  } else if (!accumulate_integer_parts(r, g)) {
    return gen(0);
  }
  return gen_abs(g, ctx);
}

// A rational form part divided by the integer g: an extension value over
// g, which its conversion writes through its closed form.
gen divided_by_integer(const gen& e, const gen& g) {
  switch (e.type) {
    case _POLYNOME: {
      polynome p = e.poly();
      for (monomial& t : p.coord) t.coeff = divided_by_integer(t.coeff, g);
      return gen_from_polynome_ptr(new polynome(std::move(p)));
    }
    case _EXT: return gen_from_fraction_reduced(fraction(e, g));
    default: return gen_div(e, g);
  }
}

gen modular_normal(const gen& e, const eval_context* ctx) {
  const gen& v = e.pair()[0];
  const gen& m = e.pair()[1];
  if (!lvar_list(m).empty()) {
    const gen qr = function_ref_call(fn_quorem, gen_from_vecteur(vecteur_of2(v, m)), ctx);
    if (!is_pair(qr)) return qr;
    return qr.vect()[1];
  }
  const vecteur l = lvar_list(v);
  gen n, d;
  gen_split_num_den(sym2r_gen(v, l, ctx), n, d);
  n = gen_makemod(n, m);
  if (!gen_is_one(d)) d = gen_makemod(d, m);
  return r2e_gen(gen_div(n, d), l, ctx);
}

gen symbolic_normal(const gen& e, bool distribute, const eval_context* ctx);

// The term budget that the next normal form of the whole expression is
// built within, handed from cmd_normal through normal_core to the
// symbolic_normal of that expression (0: none). Each step takes it at its
// start, so the normal forms of kernels and parts met meanwhile are built
// without it.
thread_local std::size_t pending_term_budget = 0;

std::size_t take_pending_term_budget() {
  const std::size_t budget = pending_term_budget;
  pending_term_budget = 0;
  return budget;
}

// The square roots of numbers that radicals_extract_powers could not
// denest and whose radicand involves two primes or more stand for fresh
// names during the normal form: as algebraic numbers they would make an
// extension of degree 8 or more, whose normal form grows beyond use. So do
// the radicals of complex radicands with a square factor, whose root
// depends on the branch.
bool hide_wide_nested_roots(const gen& e, bool distribute, gen& out, const eval_context* ctx) {
  vecteur nodes;
  for (const gen& p : gen_collect_nodes_of_op(e, fn_pow))
    if (is_wide_nested_square_root(p) || is_complex_radical_with_square_factor(p, ctx)) nodes.push_back(p);
  if (nodes.empty()) return false;
  vecteur names;
  for (std::size_t k = 0; k < nodes.size(); ++k)
    names.push_back(gen_from_identifier(identifier_from_string(" r" + std::to_string(k))));
  const gen hidden = subst_vecteur(e, nodes, names, true, ctx);
  out = subst_vecteur(symbolic_normal(hidden, distribute, ctx), names, nodes, false, ctx);
  return true;
}

// The normal form of e with its radicals of radicands with variables
// standing for fresh names. Roots of different radicands are independent
// in the rational form; a quotient by a combination of dependent ones
// (sqrt(x^2+x) - sqrt(x)*sqrt(x+1), zero for x > -1 only) has no inverse
// there, and the radicals are then taken as they are.
gen normal_with_hidden_radicals(const gen& e, bool distribute, const eval_context* ctx) {
  vecteur nodes;
  for (const gen& k : lvar_list(e))
    if (is_algebraic_kernel(k) && gen_holds_identifier(algebraic_argument(k))) nodes.push_back(k);
  vecteur names;
  for (std::size_t k = 0; k < nodes.size(); ++k)
    names.push_back(gen_from_identifier(identifier_from_string(" r" + std::to_string(k))));
  const gen hidden = subst_vecteur(e, nodes, names, true, ctx);
  // The radicals put back are evaluated: sqrt(x)^2 is x.
  return gen_eval(subst_vecteur(symbolic_normal(hidden, distribute, ctx), names, nodes, false, ctx), 1, ctx);
}

gen symbolic_normal(const gen& e, bool distribute, const eval_context* ctx) {
  const std::size_t budget = take_pending_term_budget();
  const gen extracted = radicals_extract_powers(e, ctx);
  gen without_wide_roots;
  if (hide_wide_nested_roots(extracted, distribute, without_wide_roots, ctx)) return without_wide_roots;
  const vecteur l = normal_form_variables(extracted);
  gen n, d;
  try {
    gen_split_num_den(sym2r_gen(extracted, l, ctx), n, d);
  } catch (const tower_zero_divisor&) {
    return normal_with_hidden_radicals(extracted, distribute, ctx);
  }
  // A purely imaginary leading coefficient of the denominator is made real,
  // so is a Gaussian one.
  gaussian_denominator_made_real(n, d);
  if (lcoeff_is_positive_imaginary(d)) {
    const gen minus_i = gen_neg(imaginary_unit);
    n = gen_mul(minus_i, n);
    d = gen_mul(minus_i, d);
  }
  if (lcoeff_is_positive_imaginary(gen_neg(d))) {
    n = gen_mul(imaginary_unit, n);
    d = gen_mul(imaginary_unit, d);
  }
  // Algebraic coefficients over a common denominator (an extension value
  // divided by an integer) come back the same from another pass: the
  // integer denominators are cleared from both parts instead.
  if (holds_extension_coefficient(n) || holds_extension_coefficient(d)) {
    const gen m = gen_lcm(coefficient_denominators_lcm(n), coefficient_denominators_lcm(d));
    if (!gen_is_one(m)) {
      n = gen_mul(n, m);
      d = gen_mul(d, m);
    }
    // Written with the radicals of their closed forms, both parts may
    // share an integer that the values over a primitive element hide
    // (sqrt(3)*5^(1/6) is a polynomial in sqrt(3) + 5^(1/6) over 713322):
    // it is cancelled.
    const gen cn = printed_integer_content(r2sym_gen(n, l, ctx), ctx);
    const gen cd = gen_is_zero(cn) ? gen(0) : printed_integer_content(r2sym_gen(d, l, ctx), ctx);
    const gen g = gen_is_zero(cd) ? gen(1) : gen_gcd(cn, cd);
    if (gen_is_integer(g) && !gen_is_one(g)) {
      n = divided_by_integer(n, g);
      d = divided_by_integer(d, g);
    }
  } else if (has_fraction_coefficient(n) || has_fraction_coefficient(d)) {
    return non_recursive_normal_core(r2sym_fraction(fraction(n, d), l, ctx), distribute, ctx);
  }
  // The written form is the normal form: the budget holds for it.
  const normal_term_budget written(budget);
  if (distribute) {
    // A numeric denominator, also a residue modulo p (which the gcd
    // cancellation leaves as a constant polynomial), is divided into the
    // coefficients.
    if (d.type == _POLYNOME && polynome_is_constant(d.poly()) && d.poly().coord.front().coeff.type == _MODULAR)
      d = d.poly().coord.front().coeff;
    if (n.type == _POLYNOME && (gen_is_number(d) || d.type == _MODULAR))
      return r2sym_gen(gen_from_polynome_ptr(new polynome(polynome_div_gen(n.poly(), d))), l, ctx);
    return r2sym_fraction(fraction(n, d), l, ctx);
  }
  if (negative_leading_polynome(d)) {
    n = gen_neg(n);
    d = gen_neg(d);
  }
  if (negative_leading_polynome(n)) return gen_symbolic(fn_minus, r2sym_fraction(fraction(gen_neg(n), d), l, ctx));
  return r2sym_fraction(fraction(n, d), l, ctx);
}

// The argument of a power kernel's exponent as a rational number when it
// is one: numerator and denominator expressions.
void exponent_num_den(const gen& x, gen& n, gen& d, const eval_context* ctx) {
  const vecteur c = lvar_list(x);
  gen num, den;
  gen_split_num_den(sym2r_gen(x, c, ctx), num, den);
  n = r2sym_gen(num, c, ctx);
  d = r2sym_gen(den, c, ctx);
}

// A kernel of e with its arguments normalised: a power o^(n/d) with a
// rational exponent is split into o^q * o^(t/d), |t| < |d|.
gen normalised_kernel(const gen& k, const eval_context* ctx) {
  const symbolic_node& node = k.symb();
  if (node.operation == fn_pow && is_pair(node.argument)) {
    gen n, d;
    exponent_num_den(node.argument.vect()[1], n, d, ctx);
    const gen o = normal_core(node.argument.vect()[0], false, ctx);
    if (gen_is_zero(o) || n.type != _SMALLINT_ || d.type != _SMALLINT_) return gen_pow(o, gen_div(n, d), ctx);
    const int q = n.val / d.val;
    const int t = n.val % d.val;
    return gen_mul(gen_pow(o, gen(q), ctx), gen_pow(o, gen_div(gen(t), d), ctx));
  }
  const gen collected = coefficient_pairs_to_sum(sum_to_coefficient_pairs(node.argument, ctx));
  return function_ref_call(node.operation, normal_core(collected, false, ctx), ctx);
}

// The occurrences of the kernel k in e, inside an odd number of
// denominators (inv, or a power with a negative numeric exponent) or not.
void count_kernel_occurrences(const gen& e, const gen& k, bool in_denominator, int& numerator, int& denominator) {
  if (e.type == _VECT) {
    for (const gen& part : e.vect()) count_kernel_occurrences(part, k, in_denominator, numerator, denominator);
    return;
  }
  if (e.type != _SYMB) return;
  if (gen_equal(e, k)) {
    ++(in_denominator ? denominator : numerator);
    return;
  }
  const symbolic_node& node = e.symb();
  if (node.operation == fn_inv) {
    count_kernel_occurrences(node.argument, k, !in_denominator, numerator, denominator);
    return;
  }
  if (node.operation == fn_pow && is_pair(node.argument)) {
    const gen& exponent = node.argument.vect()[1];
    const bool negative = gen_is_number(exponent) && gen_is_strictly_positive(gen_neg(exponent), nullptr);
    count_kernel_occurrences(node.argument.vect()[0], k, in_denominator != negative, numerator, denominator);
    count_kernel_occurrences(exponent, k, in_denominator, numerator, denominator);
    return;
  }
  count_kernel_occurrences(node.argument, k, in_denominator, numerator, denominator);
}

// exp(u) with u of negative leading sign (-x, -2*x + 1).
bool is_exp_of_negative(const gen& k, const eval_context* ctx) {
  if (!gen_is_symbolic_of(k, fn_exp)) return false;
  const gen& u = k.symb().argument;
  const vecteur l = lvar_list(u);
  gen n, d;
  gen_split_num_den(sym2r_gen(u, l, ctx), n, d);
  return rational_form_leading_sign(n) * rational_form_leading_sign(d) < 0;
}

// The kernels exp(-u) of e that occur in denominators only become 1/exp(u):
// c/exp(-x) is c*exp(x), while exp(-x) alone stays as it is.
// kernels are those of e, normalised holds their normalised forms.
void exp_denominators_to_numerators(const gen& e, const vecteur& kernels, vecteur& normalised,
                                    const eval_context* ctx) {
  for (std::size_t i = 0; i < kernels.size(); ++i) {
    gen& k = normalised[i];
    if (!is_exp_of_negative(k, ctx)) continue;
    int numerator = 0, denominator = 0;
    count_kernel_occurrences(e, kernels[i], false, numerator, denominator);
    if (numerator == 0 && denominator > 0)
      k = gen_symbolic(fn_inv, function_ref_call(fn_exp, gen_neg(k.symb().argument), ctx));
  }
}

}  // namespace

gen non_recursive_normal_core(const gen& e, bool distribute, const eval_context* ctx) {
  const std::size_t budget = take_pending_term_budget();
  check_stack_depth();
  switch (e.type) {
    case _VECT: {
      vecteur out;
      out.reserve(e.vect().size());
      for (const gen& element : e.vect()) out.push_back(non_recursive_normal_core(element, distribute, ctx));
      return gen_from_vecteur(std::move(out), e.subtype);
    }
    case _FRAC: return reduced_fraction(e.frac());
    case _MODULAR: return modular_normal(e, ctx);
    case _SYMB: {
      if (e.symb().operation == fn_equal && e.symb().argument.type == _VECT && !e.symb().argument.vect().empty()) {
        const vecteur& sides = e.symb().argument.vect();
        return gen_symbolic(fn_equal, gen_from_vecteur(vecteur_of2(non_recursive_normal_core(sides.front(), distribute, ctx),
                                                                   non_recursive_normal_core(sides.back(), distribute, ctx))));
      }
      if (gen_is_inf(e)) return e;
      pending_term_budget = budget;
      return symbolic_normal(e, distribute, ctx);
    }
    default: return e;
  }
}

gen normal_core(const gen& e, bool distribute, const eval_context* ctx) {
  const std::size_t budget = take_pending_term_budget();
  check_stack_depth();
  if (e.type == _VECT) {
    vecteur out;
    out.reserve(e.vect().size());
    for (const gen& element : e.vect()) out.push_back(cmd_normal(element, ctx));
    return gen_from_vecteur(std::move(out), e.subtype);
  }
  if (e.type == _FRAC) return gen_from_fraction_reduced(fraction_normal(e.frac()));
  if ((e.type != _SYMB && e.type != _MODULAR) || gen_is_inf(e) || gen_is_undef(e)) return e;
  const vecteur r = lvar_list(e);
  vecteur s;
  s.reserve(r.size());
  for (const gen& k : r) s.push_back(k.type == _SYMB ? normalised_kernel(k, ctx) : k);
  exp_denominators_to_numerators(e, r, s, ctx);
  const gen substituted = subst_vecteur(e, r, s, false, ctx);
  pending_term_budget = budget;
  return non_recursive_normal_core(substituted, distribute, ctx);
}

gen cmd_non_recursive_normal(const gen& e, const eval_context* ctx) { return non_recursive_normal_core(e, true, ctx); }

namespace {

bool holds_rootof(const gen& g) {
  switch (g.type) {
    case _SYMB: return is_rootof_node(g) || holds_rootof(g.symb().argument);
    case _VECT:
      for (const gen& x : g.vect())
        if (holds_rootof(x)) return true;
      return false;
    case _FRAC:
    case _COMPLEX: return holds_rootof(g.pair()[0]) || holds_rootof(g.pair()[1]);
    default: return false;
  }
}

// e^2 with the square taken factor by factor, so that the square of a
// radical is its radicand before any extension is built: the square of
// the product in one common extension would have the same large form.
gen square_by_factors(const gen& e, const eval_context* ctx) {
  if (e.type == _SYMB) {
    const symbolic_node& node = e.symb();
    if (node.operation == fn_times && node.argument.type == _VECT) {
      gen product(1);
      for (const gen& f : node.argument.vect()) product = gen_mul_ctx(product, square_by_factors(f, ctx), ctx);
      return product;
    }
    if (node.operation == fn_inv) return gen_inv(square_by_factors(node.argument, ctx), ctx);
    if (node.operation == fn_minus) return square_by_factors(node.argument, ctx);
  }
  return gen_pow(e, gen(2), ctx);
}

// The number of nodes of g (an integer of any size is one), counted up to
// limit.
std::size_t node_count(const gen& g, std::size_t limit) {
  std::size_t n = 1;
  auto visit = [&](const gen& x, auto&& self) -> void {
    if (n > limit) return;
    switch (x.type) {
      case _SYMB:
        ++n;
        self(x.symb().argument, self);
        return;
      case _VECT:
        for (const gen& y : x.vect()) {
          ++n;
          self(y, self);
        }
        return;
      case _FRAC:
      case _COMPLEX:
        n += 2;
        self(x.pair()[0], self);
        self(x.pair()[1], self);
        return;
      default: return;
    }
  };
  visit(g, visit);
  return n;
}

// The size (in nodes) above which a normal form of the number e is no
// simpler than e.
std::size_t size_limit(const gen& e) { return 20 * node_count(e, 1000) + 400; }

// Whether the normal form r of the number e is within many times its size:
// a normal form far larger than its expression (a polynomial of high
// degree in a sum of radicals naming a primitive element, thousands of
// terms) is no simpler. The bound leaves room for the expansion of powers.
bool no_larger_than(const gen& r, const gen& e) {
  if (gen_holds_identifier(e)) return true;
  const std::size_t limit = size_limit(e);
  return node_count(r, limit) <= limit;
}

// normal_core(e, true, ctx) for a number e whose normal form is wanted
// only within size_limit(e): false, with out unset, when its written form
// would pass that size (each term is at least one node), which is found
// before it is written out.
bool normal_core_within_limit(const gen& e, gen& out, const eval_context* ctx) {
  const normal_term_budget scope(0);
  // The budget not taken (an error before normal_core's start) is dropped.
  struct pending_reset {
    ~pending_reset() { pending_term_budget = 0; }
  } reset;
  bool too_large = false;
  pending_term_budget = size_limit(e);
  try {
    out = normal_core(e, true, ctx);
  } catch (const normal_form_too_large&) {
    too_large = true;
  }
  return !too_large && !scope.exceeded();
}

// The normal form of the number e without a rootof: when normal_core
// gives one, the normal form of e^2 written so (squares of radicals are
// radicands: e^2 often lies in a small field with a closed form) and e the
// one of its two square roots nearest to e's value, levels more times
// down; false when none is found or the sign is undecided.
bool normal_form_through_squares(const gen& e, int levels, gen& out, const eval_context* ctx) {
  gen r;
  if (normal_core_within_limit(e, r, ctx) && !holds_rootof(r) && no_larger_than(r, e)) {
    out = r;
    return true;
  }
  gen square;
  if (levels == 0 || !normal_form_through_squares(square_by_factors(e, ctx), levels - 1, square, ctx)) return false;
  const gen root = cmd_sqrt(square, ctx);
  const vecteur candidates{root, gen_neg(root)};
  const int k = nearest_candidate(candidates, e, ctx);
  if (k < 0) return false;
  out = candidates[static_cast<std::size_t>(k)];
  return true;
}

}  // namespace

bool gen_is_exact_constant(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_:
    case _BIGINT:
    case _FRAC: return true;
    case _COMPLEX: return !gen_is_approx(g);
    case _IDNT: return gen_equal(g, symbol_pi);
    case _VECT: {
      if (g.vect().empty()) return false;
      for (const gen& e : g.vect())
        if (!gen_is_exact_constant(e)) return false;
      return true;
    }
    case _SYMB: {
      const function_ref& op = g.symb().operation;
      if (op != fn_plus && op != fn_times && op != fn_minus && op != fn_inv && op != fn_pow) return false;
      return gen_is_exact_constant(g.symb().argument);
    }
    default: return false;
  }
}

gen exact_constant_normal(const gen& g, const eval_context* ctx) {
  if (g.type != _SYMB || !gen_is_exact_constant(g)) return g;
  return cmd_normal(g, ctx);
}

gen cmd_normal(const gen& e, const eval_context* ctx) {
  // A number's normal form larger than its limit is discarded below: it is
  // given up as soon as its size shows.
  if (holds_rootof(e)) return normal_core(e, true, ctx);
  if (gen_holds_identifier(e)) {
    const gen r = normal_core(e, true, ctx);
    return holds_rootof(r) ? e : r;
  }
  gen r;
  if (normal_core_within_limit(e, r, ctx) && !holds_rootof(r) && no_larger_than(r, e)) return r;
  // Radicals of algebraic radicands whose common extension has no closed
  // form (sqrt(37-6*sqrt(37))*sqrt(2)*37^(1/4)) come back as a rootof of a
  // primitive element of high degree, or as a polynomial in the closed
  // form of that element much larger than the expression: exact, but no
  // simpler. A number is then written through its square; otherwise the
  // expression is kept. Neither is ever zero, so no zero is missed.
  constexpr int square_levels = 2;
  gen through_squares;
  if (normal_form_through_squares(square_by_factors(e, ctx), square_levels - 1, through_squares, ctx)) {
    const gen root = cmd_sqrt(through_squares, ctx);
    const vecteur candidates{root, gen_neg(root)};
    const int k = nearest_candidate(candidates, e, ctx);
    if (k >= 0) return candidates[static_cast<std::size_t>(k)];
  }
  return e;
}

namespace {

// The term budget in force (0: none), and whether an expansion passed it.
thread_local std::size_t term_budget = 0;
thread_local bool term_budget_exceeded = false;

std::size_t term_count(const gen& g) {
  if (g.type == _POLYNOME) return g.poly().coord.size();
  return gen_is_zero(g) ? 0 : 1;
}

gen ratnormal_with_budget(const gen& e, std::size_t budget) {
  check_stack_depth();
  if (e.type == _VECT) {
    vecteur out;
    out.reserve(e.vect().size());
    for (const gen& element : e.vect()) out.push_back(ratnormal_with_budget(element, budget));
    return gen_from_vecteur(std::move(out), e.subtype);
  }
  if (e.type == _FRAC) return reduced_fraction(e.frac());
  if ((e.type != _SYMB && e.type != _MODULAR) || gen_is_inf(e) || gen_is_undef(e)) return e;
  const vecteur l = variable_list_sorted(lvar_list(e));
  gen n, d;
  gen_split_num_den(sym2r_gen(e, l, nullptr), n, d);
  // Every monomial of the numerator becomes a term of the written form:
  // a numerator over the budget gives a form over the budget.
  if (budget > 0 && term_count(n) > budget) {
    term_budget_exceeded = true;
    throw normal_form_too_large{};
  }
  const fraction f = fraction_normal(fraction(n, d));
  n = f.num;
  d = f.den;
  gaussian_denominator_made_real(n, d);
  return r2sym_fraction(fraction(n, d), l, nullptr);
}

}  // namespace

normal_term_budget::normal_term_budget(std::size_t terms)
    : saved_terms_(term_budget), saved_exceeded_(term_budget_exceeded) {
  term_budget = terms;
  term_budget_exceeded = false;
}

normal_term_budget::~normal_term_budget() {
  term_budget = saved_terms_;
  term_budget_exceeded = saved_exceeded_ || term_budget_exceeded;
}

bool normal_term_budget::exceeded() const { return term_budget_exceeded; }

gen ratnormal_extension_quotient(const gen& numerator, const gen& denominator) {
  if (term_budget > 0) {
    // The sum of c_k L^k with L linear in m variables: the degree-n part of
    // its expansion (n the highest power) is c_n times that of L^n, with
    // all C(n+m-1, m-1) monomials, which the lower powers cannot cancel.
    gen base;
    std::vector<gen> c;
    std::size_t m = 0;
    bool units = false;
    if (powers_of_one_sum(numerator, base, c) &&
        linear_form_of(base, variable_list_sorted(lvar_list(numerator)), m, units, nullptr)) {
      const std::size_t n = c.size() - 1;
      // C(n+m-1, m-1), stopped once past the budget.
      double count = 1;
      for (std::size_t i = 1; i < m && count <= static_cast<double>(term_budget); ++i)
        count = count * static_cast<double>(n + i) / static_cast<double>(i);
      if (count > static_cast<double>(term_budget)) {
        term_budget_exceeded = true;
        throw normal_form_too_large{};
      }
    }
  }
  return ratnormal_with_budget(gen_div(numerator, denominator), term_budget);
}

gen cmd_ratnormal(const gen& e) { return ratnormal_with_budget(e, 0); }

bool has_fraction_coefficient(const gen& e) {
  check_stack_depth();
  switch (e.type) {
    case _FRAC: return gen_is_one(e.frac().den) ? has_fraction_coefficient(e.frac().num) : true;
    case _POLYNOME:
      for (const monomial& m : e.poly().coord)
        if (has_fraction_coefficient(m.coeff)) return true;
      return false;
    case _VECT:
      for (const gen& element : e.vect())
        if (has_fraction_coefficient(element)) return true;
      return false;
    default: return false;
  }
}

bool lcoeff_is_positive_imaginary(const gen& e) {
  check_stack_depth();
  switch (e.type) {
    case _COMPLEX: return gen_is_zero(e.pair()[0]) && gen_is_positive(e.pair()[1], nullptr);
    case _POLYNOME: return !e.poly().coord.empty() && lcoeff_is_positive_imaginary(e.poly().coord.front().coeff);
    case _EXT: {
      const gen& value = e.pair()[0];
      return value.type == _VECT && !value.vect().empty() && lcoeff_is_positive_imaginary(value.vect().front());
    }
    default: return false;
  }
}

gen symb_normal(const gen& e) { return gen_symbolic(fn_normal, e); }
gen symb_non_recursive_normal(const gen& e) { return gen_symbolic(fn_non_recursive_normal, e); }
gen symb_factor(const gen& e) { return gen_symbolic(fn_factor, e); }
gen symb_partfrac(const gen& e) { return gen_symbolic(fn_partfrac, e); }
gen symb_resultant(const gen& e) { return gen_symbolic(fn_resultant, e); }
gen symb_r2e(const gen& a, const gen& b) {
  return gen_symbolic(fn_r2e, gen_from_vecteur(vecteur_of2(a, b), VECT_SEQUENCE));
}
gen symb_e2r(const gen& a, const gen& b) { return gen_symbolic(fn_e2r, gen_from_vecteur(vecteur_of2(a, b))); }

}  // namespace zarn
