// Rational normal forms of expressions and the numerator and denominator
// arithmetic behind them.
//
// The normal form of an expression is its rational form over its variables
// (normal/rational_form.h) turned back into an expression: a quotient of
// two expanded polynomials with their gcd cancelled. Three strengths exist:
// non_recursive_normal_core treats every non-rational subexpression as an
// opaque variable, normal_core first normalises the arguments of those
// subexpressions, and cmd_ratnormal works over the sorted flat variable
// list. Radicals and rootof values are opaque variables until the
// algebraic extensions are built: exact, without algebraic simplification.
#pragma once

#include <vector>

#include "arith/fraction_pair.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_records.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The normal forms. With distribute set a polynomial over a number is
// divided through (a sum with rational coefficients); with it clear a
// single quotient is kept and a sign is moved in front.
gen non_recursive_normal_core(const gen& e, bool distribute, const eval_context* ctx);
gen normal_core(const gen& e, bool distribute, const eval_context* ctx);
// Handlers of `non_recursive_normal` and of `normal` (also `evala`), both
// with distribute set.
gen cmd_non_recursive_normal(const gen& e, const eval_context* ctx);
gen cmd_normal(const gen& e, const eval_context* ctx);
// Whether g is an exact constant made of rational or Gaussian rational
// numbers and pi by +, -, *, inverses and powers: the values that the
// exact tables of the elementary functions give (sqrt(3)/2, 1/sqrt(3)).
bool gen_is_exact_constant(const gen& g);
// The normal form of g when g is such a constant built as a node (the
// quotient sqrt(3)/2/(1/2) is sqrt(3)); any other value as it is. For the
// commands whose exact results are products and quotients of table values.
gen exact_constant_normal(const gen& g, const eval_context* ctx);
// Handler of `ratnormal`: the normal form over the sorted flat variable
// list, with the default settings.
gen cmd_ratnormal(const gen& e);
// cmd_ratnormal of numerator/denominator for the conversion of an
// extension value over an integer (the closed form of a primitive element
// expanded): while a term budget is set (normal_term_budget), an expansion
// with more terms than the budget raises normal_form_too_large instead of
// being written out.
gen ratnormal_extension_quotient(const gen& numerator, const gen& denominator);

// While one of these is alive, the normal forms being built are wanted only
// when they have at most `terms` terms: cmd_normal sets it when it would
// discard a larger form anyway (a number whose normal form in a primitive
// element of high degree, expanded in the radicals of its closed form, has
// thousands of terms, is written through its square instead). Nested
// budgets replace the outer one for their lifetime; 0 sets none.
class normal_term_budget {
 public:
  explicit normal_term_budget(std::size_t terms);
  ~normal_term_budget();
  normal_term_budget(const normal_term_budget&) = delete;
  normal_term_budget& operator=(const normal_term_budget&) = delete;
  // Whether an expansion was refused during this budget's lifetime.
  bool exceeded() const;

 private:
  std::size_t saved_terms_;
  bool saved_exceeded_;
};
// Raised when an expansion passes the term budget. Not a std::exception:
// the handlers that turn failures into fallbacks do not take it.
struct normal_form_too_large {};
// A _FRAC with a denominator other than 1, or a polynomial or list holding
// one.
bool has_fraction_coefficient(const gen& e);
// A complex number with a zero real part and a non-negative imaginary part,
// or a polynomial or extension whose leading coefficient is one.
bool lcoeff_is_positive_imaginary(const gen& e);
gen symb_normal(const gen& e);
gen symb_non_recursive_normal(const gen& e);
gen symb_factor(const gen& e);
gen symb_partfrac(const gen& e);
gen symb_resultant(const gen& e);
gen symb_r2e(const gen& a, const gen& b);
gen symb_e2r(const gen& a, const gen& b);

// Numerator and denominator arithmetic. Divides num and den in place by
// their gcd and returns the gcd; nothing is divided when either is one. Two
// unshared polynomials are divided in place.
gen simplify_num_den_by_gcd(gen& num, gen& den);
// num/den = (a_num/a_den) * (b_num/b_den), each numerator cancelled against
// the other pair's denominator only (the pairs are reduced already).
void fraction_pair_mul(const gen& a_num, const gen& a_den, const gen& b_num, const gen& b_den, gen& num, gen& den);
// num/den = a_num/a_den + b_num/b_den over the cofactors of the gcd of the
// denominators.
void fraction_pair_add(const gen& a_num, const gen& a_den, const gen& b_num, const gen& b_den, gen& num, gen& den);
// A _FRAC gives its two members, any other value (e, 1).
void gen_split_num_den(const gen& e, gen& num, gen& den);
// num/den of a value wrapped in constant polynomials: the wrapping is
// looked through and put back around both parts.
void split_nested_constant(const gen& e, gen& num, gen& den);
// An _EXT, or a polynomial with one among its coefficients.
bool contains_EXT(const gen& e);
// The square-free decomposition of p with its content: the factors with
// their multiplicities, the constant last when it is not 1, its sign in the
// first factor of odd multiplicity.
std::vector<polynome_mult> polynome_sqff_with_content(const polynome& p);
// The positive divisors of a non-zero integer, increasing.
vecteur positive_divisors(const gen& n);
// f^n for an immediate integer n; anything else raises "sym2poly/fraction
// pow Error: Bad Argument Value".
fraction fraction_pow_gen(const fraction& f, const gen& n);

// While one lives, the signs decided by root counting are strict: 1 and -1
// only when the expression cannot vanish over the assumed ranges (no root
// of even order inside, none at an end that belongs to the range). Without
// it a sign only says that the expression does not change sign there,
// which is what absolute values need.
class strict_sign_scope {
 public:
  strict_sign_scope();
  ~strict_sign_scope();
  strict_sign_scope(const strict_sign_scope&) = delete;
  strict_sign_scope& operator=(const strict_sign_scope&) = delete;

 private:
  bool saved_;
};

// The sign of e: 1, -1, or 0 when unknown. Decided from the form of e,
// and otherwise by counting the real roots of e over the ranges assumed
// for its main variable (normal/sign.h).
int sign_of_expression(const gen& e, const eval_context* ctx);
// The gcd of two expressions through their rational forms (the numerators;
// "Warning gcd of fractions " on the console when a denominator is not 1).
gen symbolic_gcd(const gen& a, const gen& b);

}  // namespace zarn
