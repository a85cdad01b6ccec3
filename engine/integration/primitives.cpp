// Antiderivative table, antiderivative logarithm and substitution helpers.
#include "integration/primitives.h"

#include <cstdlib>
#include <utility>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "integration/linearity.h"
#include "normal/normal.h"
#include "session/context.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/operator_table.h"

namespace zarn {

namespace {

// Supplies integration with a table of elementary antiderivatives, a logarithm that suits real or
// complex settings, and helpers that substitute into expressions and tidy them. A function node is
// looked up for its table position, and the table switch turns that position into a formula in the
// argument. The substitution helpers write squared moduli as abs nodes before they evaluate in
// complex mode. The merging helpers split each term into a rational coefficient and its other
// factors, then rebuild the sum or product. Angle unit, complex mode and the choice of ln(abs(u))
// are read from the evaluation context.
gen pr_call(const function_ref& f, const gen& u, const eval_context* ctx) { return function_ref_call(f, u, ctx); }

bool degree_mode(const eval_context* ctx) { return !eval_context_angle_radian(ctx); }

// sqrt(1 - u^2), shared by the asin and acos rows.
gen sqrt_one_minus_square(const gen& u, const eval_context* ctx) {
  return pr_call(fn_sqrt, gen_sub(gen(1), gen_pow_int(u, 2)), ctx);
}

// h when g is re(h)^2 + im(h)^2, the squared modulus that the real
// evaluation of abs(h) writes for an h that may be complex (abs(asin(x)));
// zero otherwise.
gen squared_modulus_base(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_plus) || g.symb().argument.type != _VECT || g.symb().argument.vect().size() != 2)
    return gen(0);
  gen parts[2];
  for (int k = 0; k < 2; ++k) {
    const gen& t = g.symb().argument.vect()[static_cast<std::size_t>(k)];
    if (!gen_is_symbolic_of(t, fn_pow) || !is_pair(t.symb().argument) ||
        !gen_equal(t.symb().argument.vect()[1], gen(2)))
      return gen(0);
    parts[k] = t.symb().argument.vect()[0];
  }
  // The sum may come as im(h)^2 + re(h)^2, so the real part is moved to the front before the shape
  // test.
  if (gen_is_symbolic_of(parts[1], fn_re)) std::swap(parts[0], parts[1]);
  if (!gen_is_symbolic_of(parts[0], fn_re) || !gen_is_symbolic_of(parts[1], fn_im) ||
      !gen_equal(parts[0].symb().argument, parts[1].symb().argument))
    return gen(0);
  return parts[0].symb().argument;
}

// e with every power (re(h)^2 + im(h)^2)^w, w a fraction, written abs(h)^(2*w).
// Evaluated with complex_mode on, the root of the squares loses the modulus
// (sqrt(re(u)^2 + im(u)^2) becomes u): abs(asin(x)) in u = asin(x) would
// be integrated as u, wrong for u < 0. The node abs(h) keeps it.
gen moduli_as_abs(const gen& e, const eval_context* ctx) {
  vecteur nodes, values;
  for (const gen& p : gen_collect_nodes_of_op(e, fn_pow)) {
    if (!is_pair(p.symb().argument) || vecteur_position(nodes, p) > 0) continue;
    const gen& w = p.symb().argument.vect()[1];
    if (w.type != _FRAC) continue;
    const gen h = squared_modulus_base(p.symb().argument.vect()[0]);
    if (gen_is_zero(h)) continue;
    nodes.push_back(p);
    // The exponent doubles because the base is already a square: w = 1/2 gives abs(h)^1 and w =
    // 3/2 gives abs(h)^3.
    values.push_back(gen_symbolic(fn_pow, gen_from_vecteur(vecteur{gen_symbolic(fn_abs, h), gen_mul(gen(2), w)})));
  }
  // A root may also be held as a sqrt node instead of a power 1/2, which the loop above does not
  // find.
  for (const gen& r : gen_collect_nodes_of_op(e, fn_sqrt)) {
    if (vecteur_position(nodes, r) > 0) continue;
    const gen h = squared_modulus_base(r.symb().argument);
    if (gen_is_zero(h)) continue;
    nodes.push_back(r);
    values.push_back(gen_symbolic(fn_abs, h));
  }
  return nodes.empty() ? e : subst_vecteur(e, nodes, values, false, ctx);
}

}  // namespace

// An expression that is no function node gives 0, which matches no case of
// antiderivative_of_table_function. Positions are the case numbers there, so the table and that
// switch must keep the same order.
int antiderivative_table_position(const gen& e) {
  if (e.type != _SYMB) return 0;
  return function_ref_table_position(integrable_functions.data(), e.symb().operation);
}

// The antiderivative is taken with respect to u itself. For u = 2*x, case 1 gives -cos(2*x), whose
// derivative in x is 2*sin(2*x), so dividing by the slope of u is left to the caller. A position
// outside 1 to 11 gives 0, which is no antiderivative, so the position has to be checked first.
gen antiderivative_of_table_function(int k, const gen& u, const eval_context* ctx) {
  const bool degrees = degree_mode(ctx);
  switch (k) {
    case 1: {  // sin
      gen r = gen_neg(pr_call(fn_cos, u, ctx));
      // With u in degrees, the derivative of cos(u) carries a factor pi/180, which the factor
      // 180/pi cancels.
      return degrees ? gen_mul(r, const_degrees_per_radian) : r;
    }
    case 2: {  // cos
      gen r = pr_call(fn_sin, u, ctx);
      return degrees ? gen_mul(r, const_degrees_per_radian) : r;
    }
    case 3: {  // tan
      gen r = gen_neg(antiderivative_ln(pr_call(fn_cos, u, ctx), ctx));
      return degrees ? gen_mul(r, const_degrees_per_radian) : r;
    }
    case 4:
      return pr_call(fn_exp, u, ctx);
    case 5:
      return pr_call(fn_cosh, u, ctx);
    case 6:
      return pr_call(fn_sinh, u, ctx);
    case 7:
      // The plain logarithm is enough here, since cosh(u) is at least 1 for real u.
      return pr_call(fn_ln, pr_call(fn_cosh, u, ctx), ctx);
    case 8: {  // asin
      gen t = gen_mul(u, pr_call(fn_asin, u, ctx));
      if (degrees) t = gen_mul(t, const_radians_per_degree);
      return gen_add(t, sqrt_one_minus_square(u, ctx));
    }
    case 9: {  // acos
      gen t = gen_mul(u, pr_call(fn_acos, u, ctx));
      if (degrees) t = gen_mul(t, const_radians_per_degree);
      return gen_sub(t, sqrt_one_minus_square(u, ctx));
    }
    case 10: {  // atan
      gen t = gen_mul(u, pr_call(fn_atan, u, ctx));
      if (degrees) t = gen_mul(t, const_radians_per_degree);
      return gen_sub(t, gen_div(pr_call(fn_ln, gen_add(gen_pow_int(u, 2), gen(1)), ctx), gen(2)));
    }
    case 11:  // ln
      // By parts: the integral of u*(1/u) is the u subtracted from u*ln(u).
      return gen_sub(gen_mul(u, pr_call(fn_ln, u, ctx)), u);
    default:
      return gen(0);
  }
}

gen antiderivative_ln(const gen& u, const eval_context* ctx) {
  // ln(abs(u)) is an antiderivative of u'/u for a real u only: ln(abs(x-i))
  // is ln(x^2+1)/2, whose derivative x/(x^2+1) is not 1/(x-i).
  if (eval_context_complex_mode(ctx) || !eval_context_ln_abs_antiderivative(ctx) || gen_contains_complex(u))
    return pr_call(fn_ln, u, ctx);
  // For real u the absolute value keeps the result real on both sides of a zero: u = x-2 gives
  // ln(abs(x-2)), valid below 2 as well as above.
  return pr_call(fn_ln, gen_abs(u, ctx), ctx);
}

gen subst_eval_complex(const gen& e, const gen& vars, const gen& values, const eval_context* ctx) {
  // The moduli must be rewritten before gen_eval runs, because that evaluation in complex mode is
  // what would lose them.
  const gen kept = moduli_as_abs(e, ctx);
  setting_guard complex(eval_context_complex_mode(ctx), true);
  return gen_eval(subst(kept, vars, values, false, ctx), 1, ctx);
}

// Replaces all variables in one substitution, vars[i] by values[i], so the two lists must run in
// parallel. Unlike subst_eval_complex, it also regroups the evaluated sum.
gen subst_vecteur_eval_complex(const gen& e, const vecteur& vars, const vecteur& values, const eval_context* ctx) {
  setting_guard complex(eval_context_complex_mode(ctx), true);
  setting_guard by_parts(eval_context_abs_by_re_im(ctx), false);
  const gen replaced = subst_vecteur(moduli_as_abs(e, ctx), vars, values, false, ctx);
  return sum_regroup(gen_eval(replaced, 1, ctx), ctx);
}

// Reads the coefficients of a*x^2 + b*x + c from the derivative 2*a*x + b. For 3*x^2+5*x+7 the
// derivative 6*x+5 gives a2 = 6 and b = 5, hence a = 3, and the remainder is c = 7. An expression
// linear in x also succeeds, with a = 0, so a caller that divides by a must test it.
bool quadratic_coefficients(const gen& e, const gen& x, gen& a, gen& b, gen& c, const eval_context* ctx) {
  const gen d = derive_wrt_identifier(e, x, ctx);
  gen a2;
  if (!gen_is_linear_in(d, x, a2, b, ctx)) return false;
  a = cmd_ratnormal(gen_div(a2, gen(2)));
  c = cmd_ratnormal(gen_sub(gen_sub(e, gen_mul(gen_mul(a, x), x)), gen_mul(b, x)));
  return true;
}

namespace {

bool is_rational_number(const gen& g) { return g.type == _SMALLINT_ || g.type == _BIGINT || g.type == _FRAC; }

// A power of a rational number (or of its inverse) with an immediate
// integer exponent, as the regrouping of a sum leaves (1/2)^2 of
// 1/2*x^2/2: true with its value.
bool rational_power_value(const gen& g, gen& value) {
  if (!gen_is_symbolic_of(g, fn_pow) || !is_pair(g.symb().argument)) return false;
  gen base = g.symb().argument.vect()[0];
  const gen& n = g.symb().argument.vect()[1];
  if (gen_is_symbolic_of(base, fn_inv) && is_rational_number(base.symb().argument))
    base = gen_inv(base.symb().argument, nullptr);
  // A zero base is refused because a negative exponent would divide by it. Exponents beyond 64 in
  // size are left as powers, which bounds the size of the numbers produced.
  if (!is_rational_number(base) || gen_is_zero(base) || n.type != _SMALLINT_ || std::abs(n.val) > 64) return false;
  value = gen_pow_int(base, n.val);
  return true;
}

}  // namespace

// Works from the leaves up, so inner products are already merged when their parent is handled.
// Only product nodes are rewritten: 1/2*x*4 becomes 2*x.
gen merge_numeric_factors(const gen& e) {
  if (e.type == _VECT) {
    vecteur out;
    for (const gen& element : e.vect()) out.push_back(merge_numeric_factors(element));
    return gen_from_vecteur(std::move(out), e.subtype);
  }
  if (e.type != _SYMB) return e;
  const symbolic_node& s = e.symb();
  const gen arg = merge_numeric_factors(s.argument);
  if (s.operation != fn_times || arg.type != _VECT) return gen_symbolic(s.operation, arg);
  gen coefficient(1), power;
  int numbers = 0;
  vecteur rest;
  for (const gen& f : arg.vect()) {
    if (is_rational_number(f)) {
      coefficient = gen_mul(coefficient, f);
      ++numbers;
    } else if (rational_power_value(f, power)) {
      coefficient = gen_mul(coefficient, power);
      // Counting a power twice makes a lone one pass the test below, so (1/2)^2*x becomes 1/4*x.
      numbers += 2;
    } else if (gen_is_symbolic_of(f, fn_inv) && is_rational_number(f.symb().argument) &&
               !gen_is_zero(f.symb().argument)) {
      coefficient = gen_div(coefficient, f.symb().argument);
      ++numbers;
    } else if (gen_is_symbolic_of(f, fn_minus) && f.symb().argument.type != _VECT) {
      coefficient = gen_neg(coefficient);
      rest.push_back(f.symb().argument);
      ++numbers;
    } else {
      rest.push_back(f);
    }
  }
  // A product with a single numeric factor is already in merged form and keeps its writing, except
  // that a factor 1 is dropped: 1*x goes on and becomes x.
  if (numbers <= 1 && !(numbers == 1 && gen_is_one(coefficient))) return gen_symbolic(s.operation, arg);
  if (gen_is_zero(coefficient)) return gen(0);
  if (rest.empty()) return coefficient;
  const gen product = rest.size() == 1 ? rest.front() : gen_symbolic(fn_times, gen_from_vecteur(rest));
  if (gen_is_one(coefficient)) return product;
  if (gen_is_minus_one(coefficient)) return gen_symbolic(fn_minus, product);
  vecteur factors{coefficient};
  factors.insert(factors.end(), rest.begin(), rest.end());
  return gen_symbolic(fn_times, gen_from_vecteur(std::move(factors)));
}

namespace {

// The operands of nested op nodes (sums of sums, products of products) in
// one list.
void flatten_operands(const gen& e, const function_ref& op, vecteur& out) {
  if (gen_is_symbolic_of(e, op) && e.symb().argument.type == _VECT) {
    for (const gen& g : e.symb().argument.vect()) flatten_operands(g, op, out);
    return;
  }
  out.push_back(e);
}

// The factors of t gathered into c (the rational numbers, inverses of
// rational numbers and negations, through nested products) and the list of
// the other factors.
void gather_factors(const gen& t, gen& c, vecteur& others) {
  // c is multiplied into, not set, so it must hold a value on entry. Powers of rationals are not
  // folded here and end up among the other factors.
  if (is_rational_number(t)) {
    c = gen_mul(c, t);
  } else if (gen_is_symbolic_of(t, fn_inv) && is_rational_number(t.symb().argument) &&
             !gen_is_zero(t.symb().argument)) {
    c = gen_div(c, t.symb().argument);
  } else if (gen_is_symbolic_of(t, fn_minus) && t.symb().argument.type != _VECT) {
    c = gen_neg(c);
    gather_factors(t.symb().argument, c, others);
  } else if (gen_is_symbolic_of(t, fn_times) && t.symb().argument.type == _VECT) {
    for (const gen& f : t.symb().argument.vect()) gather_factors(f, c, others);
  } else {
    others.push_back(t);
  }
}

}  // namespace

// Writes t as c*rest, with rest = 1 for a pure number. In -(3*(x*inv(4))) the negation gives c =
// -1, then 3 gives -3 and inv(4) gives -3/4, leaving rest = x.
void split_rational_coefficient(const gen& t, gen& c, gen& rest) {
  c = gen(1);
  vecteur others;
  gather_factors(t, c, others);
  if (others.empty())
    rest = gen(1);
  else
    rest = others.size() == 1 ? others.front() : gen_symbolic(fn_times, gen_from_vecteur(std::move(others)));
}

// Writes a fractional multiple as one quotient with the sign outside: c = -3/4 and rest = x give
// 3*x, then 3*x/4, then its negation. Other coefficients, or a rest of 1, go through the plain
// product.
gen rational_multiple(const gen& c, const gen& rest) {
  if (gen_is_one(rest) || c.type != _FRAC) return merge_numeric_factors(gen_mul(c, rest));
  const gen& n = c.frac().num;
  const gen& d = c.frac().den;
  const bool negative = !gen_is_positive(n, nullptr);
  const gen magnitude = negative ? gen_neg(n) : n;
  const gen numerator = gen_is_one(magnitude) ? rest : gen_mul(magnitude, rest);
  const gen quotient = gen_div(numerator, d);
  return negative ? gen_neg(quotient) : quotient;
}

// Adds up terms that differ only in their rational coefficient: x/2 + y + x/3 collects 1/2 and 1/3
// for the rest x and gives 5*x/6 + y. Groups keep the order in which they first appear.
gen sum_merge_rational_multiples(const gen& s) {
  if (!gen_is_symbolic_of(s, fn_plus) || s.symb().argument.type != _VECT) return s;
  vecteur terms;
  flatten_operands(s, fn_plus, terms);
  std::vector<gen> coefficients, rests;
  std::vector<std::size_t> first, counts;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    gen c, rest;
    split_rational_coefficient(terms[i], c, rest);
    std::size_t j = 0;
    while (j < rests.size() && !gen_equal(rests[j], rest)) ++j;
    if (j == rests.size()) {
      coefficients.push_back(c);
      rests.push_back(rest);
      first.push_back(i);
      counts.push_back(1);
    } else {
      coefficients[j] = gen_add(coefficients[j], c);
      ++counts[j];
    }
  }
  // No two terms share a rest, so the sum comes back untouched, nesting included.
  if (rests.size() == terms.size()) return s;
  // A term that stands alone is added back in its original form; only real groups are rebuilt, and
  // a group whose coefficients cancel disappears. If every group cancels, the result is 0.
  gen sum(0);
  for (std::size_t j = 0; j < rests.size(); ++j) {
    if (counts[j] == 1)
      sum = gen_add(sum, terms[first[j]]);
    else if (!gen_is_zero(coefficients[j]))
      sum = gen_add(sum, rational_multiple(coefficients[j], rests[j]));
  }
  return sum;
}

// Gives the infinity symbol a sign according to its place. As lower bound it becomes minus
// infinity only when the other bound is infinite too, so infinity..infinity covers the whole line,
// while infinity..0 starts at plus infinity.
gen integration_bound(const gen& bound, bool lower, const gen& other) {
  if (!gen_is_infinity_symbol(bound)) return bound;
  if (lower && (gen_is_infinity_symbol(other) || gen_is_inf(other))) return minus_infinity;
  return plus_infinity;
}

// Brings v to n+1 entries, the length of a coefficient list of degree n with the leading one
// first: {a, b} with n = 3 becomes {0, 0, a, b}. A longer list is not cut. The signed comparison
// also lets a negative n return early, before the unsigned subtraction.
void pad_front_zeros(vecteur& v, int n) {
  if (static_cast<int>(v.size()) >= n + 1) return;
  v.insert(v.begin(), static_cast<std::size_t>(n + 1) - v.size(), gen(0));
}

}  // namespace zarn
