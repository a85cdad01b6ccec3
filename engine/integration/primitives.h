// Small pieces that every integration method shares: the antiderivatives
// of the elementary functions of one argument, the logarithm used for
// 1/u, the substitute-then-evaluate helpers through which the methods put
// their substitutions back, the reading of a quadratic polynomial and the
// padding of a dense coefficient list.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The number of functions in the antiderivative table (integrable_functions
// of the elementary command table: sin, cos, tan, exp, sinh, cosh, tanh,
// asin, acos, atan, ln).
constexpr int antiderivative_table_size = 11;
// The 1-based position of the operator of e in the table, 0 when e is not a
// node of one of those functions.
int antiderivative_table_position(const gen& e);
// An antiderivative of f_k(u) in u for the function at 1-based position k
// (1 <= k <= 11). In degree mode the trigonometric ones carry 180/pi and the
// inverse trigonometric ones pi/180 on their u*f(u) term.
gen antiderivative_of_table_function(int k, const gen& u, const eval_context* ctx);

// The antiderivative of 1/u: ln(abs(u)) in real mode with the setting
// ln_abs_antiderivative on, ln(u) otherwise.
gen antiderivative_ln(const gen& u, const eval_context* ctx);

// vars := values in e, then evaluation at level 1, with complex_mode on
// for the duration (restored on every exit, errors included).
gen subst_eval_complex(const gen& e, const gen& vars, const gen& values, const eval_context* ctx);
// The same for a simultaneous substitution of several variables; also
// switches abs_by_re_im off and regroups the evaluated sum.
gen subst_vecteur_eval_complex(const gen& e, const vecteur& vars, const vecteur& values, const eval_context* ctx);

// e = a x^2 + b x + c with e of degree at most 2 in x; false otherwise
// (a may have been overwritten). Never raises of its own.
bool quadratic_coefficients(const gen& e, const gen& x, gen& a, gen& b, gen& c, const eval_context* ctx);

// Zeros inserted in front of the dense list v (highest power first) until
// it has n + 1 elements; a longer list is left as it is.
void pad_front_zeros(vecteur& v, int n);

// e with the numeric factors of every product merged into one
// coefficient (2*x^2/2 becomes x^2, -(a)/3 becomes -1/3*a, x^2*(1/2)^2
// becomes 1/4*x^2), inside function
// arguments too. The value arithmetic keeps such factors apart when a
// substitution puts a product into another one.
gen merge_numeric_factors(const gen& e);

// The summand t as c * rest with c rational: the rational numbers,
// inverses of rational numbers and negations among its factors (through
// nested products) make c, the other factors rest (1 when none is left).
void split_rational_coefficient(const gen& t, gen& c, gen& rest);
// c * rest written as the arithmetic prints a constant multiple: an integer
// c in front (3*exp(-2)), a fraction n/d as the numerator n in front and
// the denominator after (pi/2, 3*sqrt(pi)/4, -(2*atan(4/3)/3)).
gen rational_multiple(const gen& c, const gen& rest);
// The summands of the sum s that differ only by a rational coefficient
// merged into one (exp(-2)+2*exp(-2) is 3*exp(-2), pi/4+pi/4 is pi/2);
// summands that meet no such other summand are kept as they are written.
gen sum_merge_rational_multiples(const gen& s);

// A bound given as the unsigned infinity: +infinity, or -infinity when it is
// the lower bound of an interval whose upper bound is infinite as well.
gen integration_bound(const gen& bound, bool lower, const gen& other);

// Saves a boolean setting, sets it, and puts the saved value back when the
// scope ends, whichever way it ends.
class setting_guard {
 public:
  setting_guard(bool& setting, bool value) : setting_(setting), saved_(setting) { setting_ = value; }
  ~setting_guard() { setting_ = saved_; }
  setting_guard(const setting_guard&) = delete;
  setting_guard& operator=(const setting_guard&) = delete;

 private:
  bool& setting_;
  bool saved_;
};

}  // namespace zarn
