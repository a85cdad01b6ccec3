// Exact solving: the solve command, one equation for one identifier, the
// isolation of the unknown through the functions that hold it, polynomial
// roots, inequations and singular points, radical equations and polynomial
// systems.
//
// Mode word of every routine: bit 0 complex solutions are wanted, bit 1 all
// solutions of periodic equations (families with parameters n_k). A
// solution list for one unknown holds values (the unknown itself: every
// value solves; relations for an inequation); for several unknowns one list
// of values per solution.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Handler of solve and resoudre (arguments unevaluated).
gen cmd_solve(const gen& args, const eval_context* ctx);
// The arguments evaluated with the unknowns kept symbolic and relations
// (and in complex mode re, im, conj) kept unevaluated; at least two.
vecteur solve_prepare_args(const gen& args, bool complex, const eval_context* ctx);
// Solutions of eqs (differences or relations, or a list of them) for an
// identifier, a list of unknowns or a sub-expression.
vecteur solve_equations(const gen& eqs, const gen& unknowns, int mode, const eval_context* ctx);
// Sorted, equal neighbours dropped.
vecteur sort_unique_solutions(const vecteur& sols, const eval_context* ctx);

// One expression (= 0), equation or inequation in the identifier x.
vecteur solve_for_identifier(const gen& e, const gen& x, int mode, const eval_context* ctx);
// Appends the residues 0..p-1 that solve e (p at most 65536; a larger prime
// goes through the factorisation modulo p).
void solve_modular(const gen& e, const gen& x, const gen& p, vecteur& solutions, const eval_context* ctx);
// Denominator factors of a product dropped (they never vanish).
void remove_denominator_factors(gen& e, const gen& x, const eval_context* ctx);

// Appends the zeros of a factored expression, factor by factor.
void solve_factored(const gen& f, const gen& x, vecteur& solutions, int mode, const eval_context* ctx);
// Appends the zeros of one factor: a polynomial in x, or x isolated
// through the one function application that holds it.
void solve_isolate_append(const gen& e, const gen& x, vecteur& solutions, int mode, const eval_context* ctx);
// The values (or conditions) of x at which piecewise(branches) equals y.
vecteur solve_piecewise(const gen& branches, const gen& y, const gen& x, int mode, const eval_context* ctx);
// Appends the elements of w that v lacks, in order.
void vecteur_union_append(vecteur& v, const vecteur& w);

// Appends the roots of e, a polynomial in x with coefficients in other
// kernels.
void solve_polynomial_append(const gen& e, const gen& x, vecteur& solutions, int mode, const eval_context* ctx);
// The two roots of a*X^2 + b*X + c, the one with +sqrt first, complex
// roots included; discriminant, when given, receives the discriminant whose
// square root they hold (0 for a double root found numerically).
vecteur quadratic_roots(const gen& a, const gen& b, const gen& c, const eval_context* ctx,
                        gen* discriminant = nullptr);
// The three roots of the cubic p[0] X^3 + p[1] X^2 + p[2] X + p[3] by
// Cardano's formulas, complex roots included (for symbolic coefficients,
// where no sign can be decided).
vecteur cubic_roots(const vecteur& p, const eval_context* ctx);
// p(X) = q((X - s)^k) with k >= 2 for a dense p of degree 3 or more.
bool poly_shift_decompose(const vecteur& p, vecteur& q, gen& s, int& k);

// One inequation in the real unknown x; code -2 <, -1 <=, 2 >, 1 >=. The
// conditions on x of the segments where it holds, in increasing order.
vecteur solve_inequation(const gen& relation, const gen& x, int code, const eval_context* ctx);
// Points where e is not defined (denominators, ln and power bases, poles
// of tan); mode 0 sorted and unique.
vecteur singular_points(const gen& e, const gen& x, int mode, const eval_context* ctx);

// Real mode domain checks, decided numerically at 40 digits (in doubles in
// degree mode, where long floats would be read in radians). A part of e
// is outside its domain at x = s when its arguments are real numbers there
// and its value is not a real finite number (false when undecided: a
// parameter, a function without numeric values).
bool outside_domain_at(const gen& e, const gen& x, const gen& s, const eval_context* ctx);
// Drops the solutions at which a part of e is outside its domain; x itself
// and solutions holding x are kept.
void drop_solutions_outside_domain(const gen& e, const gen& x, vecteur& solutions, const eval_context* ctx);
// Drops the solutions at which a denominator of e or the argument of one
// of its logarithms is zero, when that is decided: exactly, by the rational
// normal form (parameters), or for a constant below noise at 40 digits by
// its simplified form or by long floats at rising precision. In both modes.
void drop_solutions_at_singular_points(const gen& e, const gen& x, vecteur& solutions, const eval_context* ctx);
// The same test for a system: a denominator or a logarithm's argument of
// one of eqs vanishes at unknowns = values.
bool singular_at_values(const vecteur& eqs, const vecteur& unknowns, const vecteur& values, const eval_context* ctx);
// v, a constant, is 0: by its simplified form, or (radian mode, no
// doubles in it) by long floats whose rounding error shrinks with the
// precision. False when undecided.
bool is_vanishing_constant(const gen& v, const eval_context* ctx);
// g, a closed expression without doubles, is zero by its values alone:
// below 1e-25 at 40 digits and below 1e-60 at 80 (radian mode only).
bool is_numerically_vanishing(const gen& g, const eval_context* ctx);
// g, a closed expression, is numerically zero (below tolerance at 40 digits);
// clearly not zero (above 1e-10, not finite or not real); has a numeric
// value at all.
bool is_numerically_zero(const gen& g, const eval_context* ctx, double tolerance = 1e-25);
bool is_numerically_nonzero(const gen& g, const eval_context* ctx);
bool has_numeric_value(const gen& g, const eval_context* ctx);
// g is a real finite number; its real part (NaN without a numeric value).
bool is_numerically_real(const gen& g, const eval_context* ctx);
double numeric_real_value(const gen& g, const eval_context* ctx);

// Circular functions of angles a_k x + b_k with rational ratios a_k / a_0
// expanded in one common angle (cos(2x) - sin(x) becomes 2cos(x)^2 - 1 -
// sin(x)); r unchanged otherwise.
gen expand_multiple_angles(const gen& r, const gen& x, const eval_context* ctx);
// The exponentials of r whose exponents are linear in x with rationally
// related slopes written as powers of one exponential of x (times the
// exponentials of their other parts); r itself when there are fewer than
// two such kernels or their slopes are not related.
gen expand_exponential_kernels(const gen& r, const gen& x, const eval_context* ctx);
// The zeros of r0 that the half-angle substitution tan(u/2) misses: the
// points u = pi (+ 2 n pi) of the angles u of its circular kernels where r0
// vanishes.
vecteur half_tangent_pole_solutions(const gen& r0, const gen& x, int mode, const eval_context* ctx);
// r a rational combination of logarithms of expressions in x plus a part
// free of x: solved through the product of the arguments, the candidates
// kept where r itself vanishes (and, in real mode, is defined). False when
// r has another shape, the combined equation cannot be solved or a
// candidate is not a number.
bool solve_combined_logarithms(const gen& r, const gen& x, int mode, vecteur& out, const eval_context* ctx);
// r = c0 exp(u0) + c1 exp(u1) with c0, c1 free of x, in real mode: the
// solutions of u0 - u1 = ln(-c1/c0), none when -c1/c0 is not positive.
// False when r has another shape or that equation cannot be solved.
bool solve_two_exponentials(const gen& r, const gen& x, int mode, vecteur& out, const eval_context* ctx);

// Rational powers as flat triples [base, q, node]; those whose base
// depends on x.
vecteur rational_powers(const gen& e);
vecteur rational_powers_depending_on(const gen& e, const gen& x, const eval_context* ctx);
// The real n-th roots surd(u, n) of e (n a positive integer) whose u depends
// on x, as triples base, n, node like rational_powers: in real mode their
// value c is the real solution of c^n = u (c >= 0 for an even n).
vecteur real_roots_depending_on(const gen& e, const gen& x, const eval_context* ctx);
// r = 0 with the radicals replaced by unknowns c__i and a polynomial
// system solved; candidates checked against r.
vecteur solve_radical_equation(const gen& r, const gen& x, const vecteur& triples, int mode,
                               const eval_context* ctx);

// A list of equations in a list of unknowns, through a lexicographic
// Groebner basis; a system not rational in an unknown gives a one-element
// list holding an explanatory string.
vecteur solve_system(const vecteur& eqs, const vecteur& unknowns, bool complex, const eval_context* ctx);

}  // namespace zarn
