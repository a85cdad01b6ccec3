// ichinrem, chinrem and egcd.
#include "elementary/chinese_commands.h"

#include <algorithm>

#include "arith/add.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "elementary/integer_commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/polynome.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// True when g holds nothing a variable list would collect: numbers,
// modular numbers of numbers and lists of those.
bool is_free_of_variables(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX:
    case _STRING:
      return true;
    case _MODULAR:
      return is_free_of_variables(g.pair()[0]) && is_free_of_variables(g.pair()[1]);
    case _VECT:
      for (const gen& e : g.vect())
        if (!is_free_of_variables(e)) return false;
      return true;
    default:
      return false;
  }
}

// A modular number as the list [value, modulus]; anything else unchanged.
gen as_congruence_list(const gen& c) {
  if (c.type != _MODULAR) return c;
  return gen_from_vecteur(vecteur_of2(c.pair()[0], c.pair()[1]));
}

// The lcm of two moduli through the lcm command: integers exactly, other
// values through the lcm of expressions.
gen moduli_lcm(const gen& m1, const gen& m2) { return cmd_lcm(gen_from_vecteur(vecteur_of2(m1, m2))); }

gen modular_value(const gen& c) { return c.type == _MODULAR ? c.pair()[0] : c; }

bool has_positive_degree(const gen& g) {
  return g.type == _POLYNOME && g.poly().dim > 0 && polynome_degree_in_var(g.poly(), 0) > 0;
}

// The dense coefficient list (highest power first) of e as a polynomial in
// the variable x.
vecteur dense_in_variable(const gen& e, const gen& x) {
  const gen r = sym2r_gen(e, vecteur_of1(x), nullptr);
  if (r.type == _FRAC) raise_bad_argument_value(nullptr);
  return gen_coeffs_in_first_var(r);
}

// The polynome in one variable of a dense coefficient list.
gen polynome_of_dense(const vecteur& v) { return gen_from_polynome(polynome_from_univariate_vecteur(v)); }

// A dense coefficient list back to an expression in x.
gen expression_of_dense(const vecteur& v, const gen& x) {
  return r2e_gen(polynome_of_dense(v), vecteur_of1(x), nullptr);
}

// The dense coefficient list of a list value, or of the first element of
// an ichinrem_pair result, which must be a list.
const vecteur& list_elements(const gen& g) {
  if (g.type != _VECT) raise_bad_argument_value(nullptr);
  return g.vect();
}

// Polynomial congruences given as lists [P, m]: coefficient by coefficient
// modulo m1 and m2, aligned at the constant term.
gen combine_polynomial_lists(const gen& A, const gen& B, const gen& x, bool modular_result) {
  if (A.vect().size() != 2 || B.vect().size() != 2) raise_bad_argument_value(nullptr);
  const vecteur a = dense_in_variable(A.vect()[0], x);
  const vecteur b = dense_in_variable(B.vect()[0], x);
  const gen m1 = A.vect()[1], m2 = B.vect()[1];
  const gen l = moduli_lcm(m1, m2);
  const vecteur& longer = a.size() >= b.size() ? a : b;
  const std::size_t excess = longer.size() - std::min(a.size(), b.size());
  vecteur combined(longer.begin(), longer.begin() + excess);
  const std::size_t a_start = a.size() - (longer.size() - excess);
  const std::size_t b_start = b.size() - (longer.size() - excess);
  for (std::size_t k = 0; k < longer.size() - excess; ++k) {
    const gen r = ichinrem_pair(gen_from_vecteur(vecteur_of2(a[a_start + k], m1)),
                                gen_from_vecteur(vecteur_of2(b[b_start + k], m2)));
    combined.push_back(list_elements(r).at(0));
  }
  const gen R = expression_of_dense(combined, x);
  if (modular_result) return gen_makemod(R, l);
  return gen_from_vecteur(vecteur_of2(R, l));
}

// Polynomials whose coefficients are modular numbers.
gen combine_modular_polynomials(const gen& c1, const gen& c2, const gen& x) {
  const vecteur a = dense_in_variable(c1, x);
  const vecteur b = dense_in_variable(c2, x);
  if (a.empty() || b.empty()) raise_bad_argument_value_msg("Null polynomial");
  if (a.front().type != _MODULAR || b.front().type != _MODULAR) raise_bad_argument_value_msg("Expecting modular coeff");
  const gen m1 = a.front().pair()[1], m2 = b.front().pair()[1];
  const gen l = moduli_lcm(m1, m2);
  const vecteur& longer = a.size() >= b.size() ? a : b;
  const std::size_t excess = longer.size() - std::min(a.size(), b.size());
  vecteur combined;
  for (std::size_t k = 0; k < excess; ++k) combined.push_back(gen_makemod(modular_value(longer[k]), l));
  const std::size_t a_start = a.size() - (longer.size() - excess);
  const std::size_t b_start = b.size() - (longer.size() - excess);
  for (std::size_t k = 0; k < longer.size() - excess; ++k)
    combined.push_back(ichinrem_pair(gen_makemod(modular_value(a[a_start + k]), m1),
                                     gen_makemod(modular_value(b[b_start + k]), m2)));
  return expression_of_dense(combined, x);
}

// R with R = A mod P and R = B mod Q for coprime dense P and Q: from
// U P + V Q = D (D a non-zero constant), R = A + P ((B - A) U rem Q) / D.
modpoly dense_chinrem(const modpoly& A, const modpoly& B, const modpoly& P, const modpoly& Q) {
  modpoly U, V, D;
  modpoly_egcd(P, Q, nullptr, U, V, D);
  if (D.size() != 1 || gen_is_zero(D.front())) raise_bad_argument_value(nullptr);  // P and Q not coprime
  modpoly difference, scaled, product, R;
  modpoly_sub_into(B, A, nullptr, difference);
  modpoly_mul_into(difference, U, nullptr, scaled);
  const modpoly reduced = modpoly_operator_div_scalar(modpoly_operator_rem(scaled, Q), D.front());
  modpoly_mul_into(P, reduced, nullptr, product);
  modpoly_add_into(A, product, nullptr, R);
  return R;
}

gen dense_chinrem_command(const vecteur& A, const vecteur& P, const vecteur& B, const vecteur& Q) {
  modpoly M;
  modpoly_mul_into(P, Q, nullptr, M);
  const modpoly R = dense_chinrem(A, B, P, Q);
  return gen_from_vecteur(vecteur_of2(gen_from_vecteur(R, VECT_POLY1), gen_from_vecteur(M, VECT_POLY1)));
}

// The variable list of a command on expressions: with exactly three
// arguments the third, a variable or a non-empty list of variables, leads
// it (anything else is a bad argument), else x does; then come the other
// variables of the arguments.
vecteur main_variable_list(const gen& args, const eval_context* ctx) {
  const vecteur& v = args.vect();
  vecteur l;
  if (v.size() == 3) {
    const gen& named = v[2];
    if (named.type == _IDNT) {
      l.push_back(named);
    } else if (named.type == _VECT && !named.vect().empty()) {
      for (const gen& x : named.vect()) {
        if (x.type != _IDNT) raise_bad_argument_value(ctx);
        l.push_back(x);
      }
    } else {
      raise_bad_argument_value(ctx);
    }
  } else {
    l.push_back(default_variable);
  }
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v.size() != 3 || i != 2) lvar_collect(v[i], l);
  return l;
}

// The rational form of e over l split into numerator and denominator; a
// denominator of positive degree in the main variable is refused.
void numerator_denominator(const gen& e, const vecteur& l, const eval_context* ctx, gen& num, gen& den) {
  gen_split_num_den(sym2r_gen(e, l, const_cast<eval_context*>(ctx)), num, den);
  if (has_positive_degree(den)) raise_bad_argument_value(ctx);
}

// A dense list of coefficients over l' expanded as a polynomial in x.
gen dense_expression(const vecteur& v, const gen& x, const vecteur& rest, const eval_context* ctx) {
  gen sum(0);
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    const gen c = r2e_gen(v[i], rest, const_cast<eval_context*>(ctx));
    sum = gen_add(sum, gen_mul(c, gen_pow(x, gen(static_cast<int>(n - 1 - i)), ctx)));
  }
  return sum;
}

}  // namespace

vecteur gen_coeffs_in_first_var(const gen& p) {
  if (p.type != _POLYNOME) return vecteur_of1(p);
  return polynome_coeffs_in_var(p.poly(), 1);
}

gen ichinrem_pair(const gen& c1, const gen& c2) {
  const gen A = as_congruence_list(c1);
  const gen B = as_congruence_list(c2);
  const bool modular_result = c1.type == _MODULAR;
  if (is_free_of_variables(A) && is_free_of_variables(B)) {
    check_2d_vecteur(A);
    check_2d_vecteur(B);
    const gen& m1 = A.vect()[1];
    const gen& m2 = B.vect()[1];
    const gen r = gen_ichinrem2(A.vect()[0], B.vect()[0], m1, m2);
    const gen l = moduli_lcm(m1, m2);
    if (modular_result) return gen_makemod(r, l);
    return gen_from_vecteur(vecteur_of2(r, l));
  }
  vecteur variables = lvar_list(A);
  lvar_collect(B, variables);
  if (variables.empty()) raise_bad_argument_value(nullptr);
  const gen x = variables.front();
  if (A.type == _VECT && B.type == _VECT) return combine_polynomial_lists(A, B, x, modular_result);
  return combine_modular_polynomials(c1, c2, x);
}

gen cmd_ichinrem(const gen& args) {
  if (args.type != _VECT) raise_bad_argument_type_msg("[a % p, b % q,...]");
  const vecteur& v = args.vect();
  if (v.size() < 2) raise_invalid_dimension(nullptr);
  gen r = ichinrem_pair(v[0], v[1]);
  for (std::size_t i = 2; i < v.size(); ++i) r = ichinrem_pair(r, v[i]);
  return r;
}

gen cmd_chinrem(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(ctx);
  const gen c1 = args.vect()[0], c2 = args.vect()[1];
  check_2d_vecteur(c1);
  check_2d_vecteur(c2);
  const gen &A = c1.vect()[0], &P = c1.vect()[1], &B = c2.vect()[0], &Q = c2.vect()[1];
  if (A.type == _VECT && P.type == _VECT && B.type == _VECT && Q.type == _VECT)
    return dense_chinrem_command(A.vect(), P.vect(), B.vect(), Q.vect());
  const vecteur l = main_variable_list(args, ctx);
  const vecteur rest(l.begin() + 1, l.end());
  // Each member in rational form over l, its coefficients in the main
  // variable divided by its denominator (a polynomial in the other
  // variables only).
  auto dense_member = [&](const gen& e) {
    gen num, den;
    numerator_denominator(e, l, ctx, num, den);
    const gen scalar = den.type == _POLYNOME ? gen_coeffs_in_first_var(den).front() : den;
    return modpoly_operator_div_scalar(gen_coeffs_in_first_var(num), scalar);
  };
  const gen combined = dense_chinrem_command(dense_member(A), dense_member(P), dense_member(B), dense_member(Q));
  const gen& x = l.front();
  return gen_from_vecteur(vecteur_of2(dense_expression(combined.vect()[0].vect(), x, rest, ctx),
                                      dense_expression(combined.vect()[1].vect(), x, rest, ctx)));
}

gen cmd_egcd(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().empty()) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  if (v.front().type == _VECT && v.back().type == _VECT) {
    modpoly U, V, D;
    modpoly_egcd(v.front().vect(), v.back().vect(), nullptr, U, V, D);
    vecteur result;
    result.push_back(gen_from_vecteur(std::move(U)));
    result.push_back(gen_from_vecteur(std::move(V)));
    result.push_back(gen_from_vecteur(std::move(D)));
    return gen_from_vecteur(std::move(result), VECT_POLY1);
  }
  // Two expressions are needed: a lone one would be read past the end.
  if (v.size() < 2) raise_bad_argument_value(ctx);
  const vecteur l = main_variable_list(args, ctx);
  gen an, ad, bn, bd;
  numerator_denominator(v[0], l, ctx, an, ad);
  numerator_denominator(v[1], l, ctx, bn, bd);
  gen u, w, d;
  if (an.type != _POLYNOME) {
    u = gen(1);
    w = gen(0);
    d = an;
  } else if (bn.type == _POLYNOME) {
    polynome pu, pv, pd;
    polynome_egcd(an.poly(), bn.poly(), pu, pv, pd);
    u = gen_from_polynome(pu);
    w = gen_from_polynome(pv);
    d = gen_from_polynome(pd);
  } else {
    u = gen(0);
    w = gen(1);
    d = bn;
  }
  eval_context* c = const_cast<eval_context*>(ctx);
  vecteur result;
  result.push_back(r2e_gen(gen_mul(u, ad), l, c));
  result.push_back(r2e_gen(gen_mul(w, bd), l, c));
  result.push_back(r2e_gen(d, l, c));
  return gen_from_vecteur(std::move(result));
}

}  // namespace zarn
