// Algebraic extension values: an _EXT value is the pair {value, pmin} of
// coefficient lists (highest power first) standing for value taken at the
// distinguished root of the minimal polynomial pmin: the root with the
// largest real part, then the largest imaginary part. In a tower pmin is
// itself an _EXT value (the root written in a larger extension).
#pragma once

#include <stdexcept>

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

extern function_ref fn_rootof;  // "rootof"

// The only constructor: a zero value (a zero or empty coefficient list
// gives 0) and a one-element list (its element) are not wrapped; a fraction
// n/d gives the extension value {n, pmin} divided by d. No reduction.
gen make_EXT(const gen& value, const gen& pmin);

// The sum, difference and product of two extension values; over different
// minimal polynomials of numbers both are first written over a common
// extension (common_EXT), which rewrites the shared minimal polynomials in
// place. Roots of minimal polynomials with parameters stay levels of a
// tower instead: the value of the lower level is a coefficient of the
// higher one, and no minimal polynomial is rewritten.
gen ext_add(const gen& a, const gen& b, const eval_context* ctx);
gen ext_sub(const gen& a, const gen& b, const eval_context* ctx);
gen ext_mul(const gen& a, const gen& b, const eval_context* ctx);
// Whether a value holds a polynomial (a parameter of the rational form's
// deeper rows), extension values, fractions and lists looked through: a
// minimal polynomial that does has parameters, and its roots are kept as
// levels of a tower rather than brought into one primitive extension.
bool holds_polynomial(const gen& g);
// Raised by the inverse of a tower value that shares a factor with its
// minimal polynomial: roots of radicands with parameters are kept
// independent, so an element such as sqrt(x^2+x) - sqrt(x)*sqrt(x+1),
// zero for some values of x and not for others, has no inverse. The
// message is the current command's "Bad Argument Value".
struct tower_zero_divisor : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Whether an extension value over a minimal polynomial with parameters
// occurs in g (a level of such a tower).
bool holds_parametric_extension(const gen& g);
// An extension value of a tower of roots with parameters: its value or
// its minimal polynomial holds such an extension value. Its inverse and
// its gcds are taken through the tower, never by the integer Euclid.
bool is_tower_extension(const gen& e);
// The common minimal polynomial of two minimal polynomials (or of the
// minimal polynomials of two extension values), a and b rewritten in place
// over it.
gen common_EXT(gen& a, gen& b, const eval_context* ctx);

// The common minimal polynomial G of theta = r*alpha + beta, alpha the root
// of the list p1 and beta the root of the monic list p2 (irreducible over
// Q(alpha); its coefficients may be extension values over p1); root1 and
// root2 receive alpha and beta as extension values over G. When both roots
// have closed forms, r*K + L is recorded as the closed form of G's root.
gen common_minimal_polynomial(const gen& p1, const gen& p2, gen& root1, gen& root2, int& r, const eval_context* ctx);
// The dense list of length d1*d2 of a polynomial in (alpha, beta) with
// alpha = Y^d2 and beta = Y, highest first.
struct polynome;
void polynome2vecteur(const polynome& p, int d1, int d2, vecteur& out);
// The coefficients with every extension coefficient over p1 evaluated at x
// (a fraction by its denominator) and every other one approximated.
void replace_ext(vecteur& out, const vecteur& coefficients, const vecteur& p1, const gen& x, const eval_context* ctx);
// A closed form (a radical) for the distinguished root of an integer
// polynomial: the recorded one, or for a quadratic the root formula's root
// with the largest real part.
bool closed_form_of_root(const vecteur& coefficients, gen& out, const eval_context* ctx);
// closed_form_of_root, and besides for a pure power a*X^n - c of integers
// the radical (c/a)^(1/n): the closed forms from which the root of a
// common extension of radicals (2^(1/3) beside sqrt(3)) is named, so that
// its values print as radicals instead of a rootof of a primitive element.
bool radical_closed_form(const vecteur& coefficients, gen& out, const eval_context* ctx);
// In place: -(n) of an integer n becomes the number -n, through
// polynomials, lists and extension values.
void normalize_negated_integers(gen& g);
// The numeric roots of a polynomial of degree 1 or 2 with real
// coefficients by the root formula; other polynomials through the numeric
// root finder.
vecteur small_degree_roots(const vecteur& p, const eval_context* ctx);
// The roots found for a polynomial p with rational coefficients, of degree
// three or more, when they pass the test that they approximate its distinct
// roots; otherwise p's roots found again with long floats (at `bits` bits
// when above the precision of doubles) when these pass it. Other
// polynomials, or no roots found that pass: the roots as given.
vecteur verified_polynomial_roots(const vecteur& p, const vecteur& roots, int bits);

// The inverse of an algebraic-extension value (or of a fraction of one); a
// value that is not a coefficient list raises "inv_EXT Error: Bad Argument
// Type", a value sharing a factor with its minimal polynomial the current
// command's "Bad Argument Value".
gen inv_EXT(const gen& x);
// The reduction of a value modulo a minimal polynomial (a list, a rational
// root, or a tower), and of an extension value whose value list is not
// shorter than its minimal polynomial.
gen ext_reduce(const gen& value, const gen& pmin);
gen ext_reduce_EXT(const gen& e);
// A root written over a larger extension, as the minimal-polynomial field
// of a tower: an extension value over an integer denominator, v/q, becomes
// the extension value whose value is the fraction (v's list)/q, which
// ext_reduce evaluates by the homogeneous Horner scheme (a fraction is no
// minimal polynomial); anything else comes back unchanged.
gen ext_tower_root(const gen& root);

// The numeric value of the number value taken at the distinguished root of
// pmin.
gen evalf_algebraic_number(const gen& value, const gen& pmin, const eval_context* ctx);
// The distinguished root among numeric roots (undef for none), and of the
// numeric roots of a coefficient list.
gen select_largest_root(const vecteur& roots, const eval_context* ctx);
gen largest_root(const vecteur& coefficients, const eval_context* ctx);
// The position of the candidate nearest to the number z, the numbers
// approximated in a wide exponent range (gen_try_evalf_decision: exp(800)
// is no infinity there); -1 when a distance has no finite value or the
// nearest two are equally near.
int nearest_candidate(const vecteur& candidates, const gen& z, const eval_context* ctx);
// The minimal polynomial of a coefficient list (itself) or of an extension
// value with a list minimal polynomial; anything else raises
// "alg_ext/min_pol Error: Bad Argument Value".
vecteur min_pol(const gen& g);

// A number r written with complex coefficients over a real extension
// (i*sqrt(3), (1+i*sqrt(2))/3) as rootof([value, M]) over its own minimal
// polynomial M, value expressing r in the distinguished root of M; r itself
// when it is not such a number or no such form is found.
gen complex_algebraic_as_rootof(const gen& r, const eval_context* ctx);

// The number as an expression: through the closed form of the root of pmin
// when one is recorded, else the node rootof([value, pmin]). A value that
// is not a list comes back unchanged.
gen ext_to_expression(const gen& value, const gen& pmin, const eval_context* ctx);
gen rootof_from_lists(const gen& value, const gen& pmin, const eval_context* ctx);
// The coefficient list evaluated at a closed-form root (Horner, each step
// in rational normal form; a long rootof root gives the plain sum).
gen horner_closed_form(const vecteur& coefficients, const gen& root, const eval_context* ctx);
// The table of closed forms of distinguished roots, by minimal polynomial.
void closed_form_record(const gen& pmin, const gen& closed_form);
bool closed_form_lookup(const gen& pmin, gen& closed_form);

// Handler of rootof: [value list, minimal polynomial list] stays an
// unevaluated node unless a floating-point number occurs in it (then its
// numeric value).
gen cmd_rootof(const gen& argument, const eval_context* ctx);
gen rootof_evalf(const gen& argument, const eval_context* ctx);
// The numeric value of rootof(argument) for an argument of two lists of
// rational numbers, taken from the exact lists (their approximations would
// lose the digits the value's cancellation needs); false for any other
// argument.
bool rootof_exact_evalf(const gen& argument, gen& out, const eval_context* ctx);
function_ref rootof_partial_derivative(int index);

// Registers rootof, then sturmab, sturm and sturmseq.
void register_alg_ext_commands();

}  // namespace zarn
