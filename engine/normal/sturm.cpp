// Sturm sequences of rational expressions and real root counting.
//
// An expression is a fraction of two polynomials over [x, its other
// variables]. For each of numerator and denominator the content in x is
// set apart, and the Sturm sequence of every square-free factor of odd
// multiplicity is taken (factors of even multiplicity never change sign).
// The number of sign changes of a sequence at a minus that at b is the
// number of distinct roots of its factor in (a, b]; when there is none in
// any factor, the sign of the expression on (a, b] is the product of the
// signs of the contents and of the first non-zero values at a.
#include "normal/sturm.h"
#include "platform/startup_code.h"

#include <utility>

#include "arith/arith.h"
#include "linalg/rectangle_roots.h"
#include "linalg/sturm_sequence.h"
#include "normal/commands.h"
#include "arith/fraction_pair.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_gcd.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "poly/poly_resultant.h"
#include "poly/poly_sqff.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The value of a coefficient list (highest power first) at an infinite t:
// the sign of its leading term there, as the leading coefficient or its
// opposite. Zero for the empty list.
gen value_at_infinity(const gen& p, bool plus) {
  if (p.type != _VECT) return p;
  const vecteur& c = p.vect();
  std::size_t k = 0;
  while (k < c.size() && gen_is_exactly_zero(c[k])) ++k;
  if (k == c.size()) return gen(0);
  const std::size_t degree = c.size() - 1 - k;
  return !plus && degree % 2 == 1 ? gen_neg(c[k]) : c[k];
}

// The expression of a polynome value (or a number) of the rational form
// over the variables [first, end) of l.
gen part_to_expression(const gen& p, const vecteur& l, std::size_t first, const eval_context* ctx) {
  return r2e_gen(p, vecteur(l.begin() + static_cast<long>(first), l.end()), ctx);
}

// One polynomial of the output: its coefficient list in the first variable
// of l, each coefficient an expression in the others.
gen coefficient_list_expression(const gen& p, const vecteur& l, const eval_context* ctx) {
  if (p.type != _POLYNOME) return gen_from_vecteur(vecteur_of1(p));
  const vecteur coefficients = polynome_coeffs_in_var(p.poly(), 1);
  vecteur out;
  out.reserve(coefficients.size());
  for (const gen& c : coefficients) out.push_back(part_to_expression(c, l, 1, ctx));
  return gen_from_vecteur(std::move(out));
}

gen x_identifier() { return letter_gen('x'); }

// a > b (strict) or a >= b, checked: an undecided comparison raises
// "Unable to check sign: " with the undecided answer, or, when undecided is
// given, sets it and answers false.
bool compare_checked(const gen& a, const gen& b, bool strict, bool* undecided, const eval_context* ctx) {
  if (!strict && gen_equal_ctx(a, b, ctx)) return true;
  if (undecided == nullptr) return gen_is_greater_checked(a, b, ctx);
  const gen g = gen_greater(a, b, ctx);
  if (g.type != _SMALLINT_) {
    *undecided = true;
    return false;
  }
  return g.val == 1;
}

// a > b, the infinite bounds compared by their sign.
bool bounds_exchanged(const gen& a, const gen& b, bool* undecided, const eval_context* ctx) {
  if (gen_is_minus_infinity(a) || gen_is_plus_infinity(b)) return false;
  if (gen_is_plus_infinity(a) || gen_is_minus_infinity(b)) return true;
  return compare_checked(a, b, true, undecided, ctx);
}

}  // namespace

int sturm_sign_changes_impl(const vecteur& sequence, const gen& t, int& sign, bool* undecided, const eval_context* ctx) {
  const bool plus_infinity = gen_is_plus_infinity(t);
  const bool infinite = plus_infinity || gen_is_minus_infinity(t);
  vecteur values;
  values.reserve(sequence.size());
  for (const gen& p : sequence) {
    if (infinite)
      values.push_back(value_at_infinity(p, plus_infinity));
    else
      values.push_back(p.type == _VECT ? horner_gen(p, t) : p);
  }
  const gen normal = non_recursive_normal_core(gen_from_vecteur(std::move(values)), true, ctx);
  const vecteur evaluated = normal.type == _VECT ? normal.vect() : vecteur_of1(normal);
  int changes = 0;
  int previous = 0;
  for (const gen& v : evaluated) {
    if (gen_is_exactly_zero(v) || (v.type == _DOUBLE_ && v.dbl == 0.0)) continue;
    const int s = compare_checked(v, gen(0), true, undecided, ctx) ? 1 : -1;
    if (undecided != nullptr && *undecided) return 0;
    if (previous == 0)
      sign *= s;
    else if (s != previous)
      ++changes;
    previous = s;
  }
  return changes;
}

vecteur sturm_sequences_of(const gen& p) {
  if (p.type != _POLYNOME) return vecteur_of1(p);
  const polynome& q = p.poly();
  const int dim = q.dim;
  polynome content = polynome_lgcd(q);
  polynome primitive(dim), rest(dim);
  polynome_divrem_recursive(q, content, primitive, rest, true, false);
  const std::vector<polynome_mult> factors = polynome_squarefree_factors(primitive);
  // The decomposition may leave out a constant factor: it joins the
  // content, so that content * product of the factors is p again.
  polynome product = polynome_from_constant(gen(1), dim);
  for (const polynome_mult& f : factors) product = polynome_mul(product, polynome_pow(f.fact, f.mult));
  if (!primitive.coord.empty() && !product.coord.empty()) {
    const gen leftover = gen_div(primitive.coord.front().coeff, product.coord.front().coeff);
    if (!gen_is_one(leftover)) content = polynome_mul_gen(content, leftover);
  }
  vecteur out;
  out.push_back(gen_from_polynome(content));
  for (const polynome_mult& f : factors) {
    if (f.mult % 2 == 0) continue;
    polynome ignored(dim);
    out.push_back(gen_from_vecteur(polynome_sturm_sequence(f.fact, ignored)));
  }
  return out;
}

vecteur sturmseq_core(const gen& e, const gen& x, const eval_context* ctx) {
  if (e.type == _VECT) raise_bad_argument_value(ctx);
  vecteur l;
  if (!gen_is_exactly_zero(x)) l.push_back(x);
  lvar_collect(e, l);
  const gen r = sym2r_gen(e, l, ctx);
  gen num, den;
  gen_split_num_den(r, num, den);
  vecteur structure = vecteur_concat(sturm_sequences_of(num), sturm_sequences_of(den));
  for (gen& element : structure) {
    if (element.type == _VECT) {
      vecteur sequence;
      for (const gen& p : element.vect()) sequence.push_back(coefficient_list_expression(p, l, ctx));
      element = gen_from_vecteur(std::move(sequence));
    } else if (element.type == _POLYNOME) {
      const vecteur coefficients = polynome_coeffs_in_var(element.poly(), 1);
      element = coefficients.empty() ? gen(0) : part_to_expression(coefficients.back(), l, 1, ctx);
    }
  }
  return structure;
}

int sturmab_count_impl(const gen& e, const gen& x, const gen& a, const gen& b, bool* undecided,
                       const eval_context* ctx) {
  check_stack_depth();
  if (e.type == _VECT) raise_bad_argument_value(ctx);
  if (bounds_exchanged(a, b, undecided, ctx)) return sturmab_count_impl(e, x, b, a, undecided, ctx);
  if (undecided != nullptr && *undecided) return 0;
  int sign = 1;
  int total = 0;
  for (const gen& element : sturmseq_core(e, x, ctx)) {
    if (element.type == _VECT) {
      int ignored = 1;
      total += sturm_sign_changes_impl(element.vect(), a, sign, undecided, ctx) -
               sturm_sign_changes_impl(element.vect(), b, ignored, undecided, ctx);
    } else if (!compare_checked(element, gen(0), false, undecided, ctx)) {
      sign = -sign;
    }
    if (undecided != nullptr && *undecided) return 0;
  }
  if (total != 0) return total;
  return (sign - 1) / 2;
}

int sturm_sign_changes(const vecteur& sequence, const gen& t, int& sign, const eval_context* ctx) {
  return sturm_sign_changes_impl(sequence, t, sign, nullptr, ctx);
}

int sturmab_count(const gen& e, const gen& x, const gen& a, const gen& b, const eval_context* ctx) {
  return sturmab_count_impl(e, x, a, b, nullptr, ctx);
}

gen cmd_sturmab(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 3) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  const bool three = v.size() == 3;
  const gen& e = v[0];
  const gen x = three ? x_identifier() : v[1];
  const gen& a = three ? v[1] : v[2];
  const gen& b = three ? v[2] : v[3];
  if (gen_is_exactly_zero(gen_im(a, ctx)) && gen_is_exactly_zero(gen_im(b, ctx)))
    return gen(sturmab_count(e, x, a, b, ctx));
  // Opposite corners of a rectangle: the roots of the numerator and the
  // poles, counted in half-roots, give n/2 + i*m/2.
  gen r = cmd_e2r(gen_from_vecteur(vecteur{e, gen_from_vecteur(vecteur{x})}), ctx);
  gen num = r, den(1);
  if (r.type == _FRAC) {
    num = r.frac().num;
    den = r.frac().den;
  }
  const gen n = complex_root_count_in_rectangle(num, a, b, ctx);
  const gen m = complex_root_count_in_rectangle(den, a, b, ctx);
  return gen_add(gen_div(n, gen(2)), gen_mul(gen_div(m, gen(2)), gen_from_complex_int(0, 1)));
}

namespace {

// e over x as a dense coefficient list (a fraction gives its numerator, a
// constant the one-element list).
vecteur sturm_dense_numerator(const gen& e, const gen& x, const eval_context* ctx) {
  gen r = cmd_e2r(gen_from_vecteur(vecteur{e, x}), ctx);
  if (r.type == _FRAC) r = r.frac().num;
  if (r.type == _VECT) return r.vect();
  return vecteur{r};
}

// [p, q, gcd, quotients, multipliers, divisors] of the remainder sequence
// of p and q in x.
gen sturm_pair(const gen& p, const gen& q, const gen& x, const eval_context* ctx) {
  vecteur a = sturm_dense_numerator(p, x, ctx);
  vecteur b = sturm_dense_numerator(q, x, ctx);
  vecteur quotients, multipliers, divisors;
  const gen g = sturm_remainder_sequence(a, b, quotients, multipliers, divisors, ctx);
  return gen_from_vecteur(vecteur{gen_from_vecteur(a), gen_from_vecteur(b), g, gen_from_vecteur(quotients),
                                  gen_from_vecteur(multipliers), gen_from_vecteur(divisors)});
}

}  // namespace

gen cmd_sturm(const gen& args, const eval_context* ctx) {
  if (!is_sequence(args)) return gen_from_vecteur(sturmseq_core(args, gen(0), ctx));
  const vecteur& v = args.vect();
  switch (v.size()) {
    case 2: return gen_from_vecteur(sturmseq_core(v[0], v[1], ctx));
    case 3:
      if (v[2].type != _IDNT) raise_bad_argument_value(ctx);
      return sturm_pair(v[0], v[1], v[2], ctx);
    case 4: return cmd_sturmab(args, ctx);
    default: raise_invalid_dimension(ctx);
  }
}

gen cmd_sturmseq(const gen& args, const eval_context* ctx) { return cmd_sturm(args, ctx); }

ZARN_STARTUP_CODE void register_sturm_commands() {
  constexpr int function_name_token = 1;
  static const unary_function_eval sturmab_object(cmd_sturmab, "sturmab");
  function_ref_register(&sturmab_object, 0, function_name_token);
  static const unary_function_eval sturm_object(cmd_sturm, "sturm");
  function_ref_register(&sturm_object, 0, function_name_token);
  static const unary_function_eval sturmseq_object(cmd_sturmseq, "sturmseq");
  function_ref_register(&sturmseq_object, 0, function_name_token);
}

}  // namespace zarn
