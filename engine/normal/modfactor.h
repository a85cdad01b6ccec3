// Factorisation of univariate polynomials over finite fields and over the
// integers: the Frobenius table, distinct-degree factorisation and
// Cantor-Zassenhaus equal-degree splitting modulo a prime, linear factors by
// p-adic Newton lifting of roots, Hensel lifting of a modular
// factorisation, and the recombination of lifted factors (Zassenhaus subset
// search, and a knapsack lattice reduced by LLL for many factors).
//
// The dense polynomials are modpolys (normal/modpoly.h), highest degree
// first; the modular environment says which field the coefficients live in.
#pragma once

#include <vector>

#include "normal/modpoly.h"
#include "poly/poly_records.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Trace level of the integer factoriser (0 silent). factorunivsqff sets it
// from its argument; every routine of this file reads it.
extern int factor_trace_level;
// Primes the integer factoriser tries before it chooses one.
constexpr int factor_primes_tried = 5;
// The quadratic lifter serves bounds above p^quadratic_lift_exponent.
constexpr int quadratic_lift_exponent = 25;
// Number of entries of the prime table the factorisers walk (2 .. 541).
constexpr int factor_prime_table_size = 100;
// The prime at index i < factor_prime_table_size.
int factor_small_prime(int i);

// ---------------------------------------------------------------------------
// Modulo a prime (modfactor_modp.cpp). f is monic and square-free; env is
// never null.

// table[k] = X^(k*q) mod f for k < count (count 0: deg f), q the field size.
void frobenius_table(const modpoly& f, modular_environment* env, std::vector<modpoly>& table, int count);
// out = a^q modulo the polynomial of the table, as a combination of its
// rows; with 0 < limit and deg(a)*q < limit, a(X^q) unreduced. deg a must be
// below the number of rows ("Bad Argument Value").
void frobenius_apply(const modpoly& a, const std::vector<modpoly>& table, modular_environment* env, int limit,
                     modpoly& out);
// Appends {product of the irreducible factors of degree d, d} for each d
// that occurs, by increasing d. An empty table means X^(q^d) is computed by
// powering.
void distinct_degree_factor(const modpoly& f, const std::vector<modpoly>& table, modular_environment* env,
                            std::vector<modpoly_mult>& out);
// set[s] != 0 when some product of irreducible factors has degree s
// (s < size); returns the number of irreducible factors.
int ddf_possible_degrees(const std::vector<modpoly_mult>& ddf, char* set, int size);
void degree_set_intersect(char* a, const char* b, int size);
int degree_set_count(const char* set, int size);
void degree_set_print(const char* set, int n);
// Appends the irreducible factors of f, a product of distinct irreducible
// factors all of degree d (Cantor-Zassenhaus; roots by evaluation for d = 1
// over fields below 10000 elements).
void equal_degree_split(const modpoly& f, int d, const std::vector<modpoly>& table, modular_environment* env,
                        std::vector<modpoly>& out);
void equal_degree_split_all(const std::vector<modpoly_mult>& ddf, const std::vector<modpoly>& table,
                            modular_environment* env, std::vector<modpoly>& out);
// Appends every root r of f in the field (by evaluation at every element)
// and the factor X - r.
void roots_by_search(const modpoly& f, modular_environment* env, vecteur& roots, std::vector<modpoly>& factors);

// ---------------------------------------------------------------------------
// Linear factors over the integers (modfactor_linear.cpp).

// Appends the linear factors of the square-free integer polynomial p (dim
// 1) as primitive c1*x + c0 and their roots -c0/c1; cofactor = p divided by
// them. prime_index (into the prime table) is where the prime search
// starts and is left at the prime used. Returns 4, the degree from which
// the caller hands the cofactor to factorunivsqff.
int linearfind(const polynome& p, modular_environment* env, polynome& cofactor, polynome_vector& factors,
               vecteur& roots, int& prime_index);
int linearfind_factors(const polynome& p, modular_environment* env, polynome& cofactor, polynome_vector& factors,
                       int& prime_index);
// Newton-lifts every root of f modulo env->modulus until the modulus
// exceeds 2*|lc(f)*lowest coefficient|; env->modulus is left there.
void lift_roots(const modpoly& f, modular_environment* env, vecteur& roots);
// The lowest-degree non-zero coefficient, 0 for a zero list.
gen modpoly_lowest_coeff(const modpoly& f);

// ---------------------------------------------------------------------------
// Hensel lifting (modfactor_hensel.cpp).

// A bound on twice the coefficients of the factors of degree at most
// deg(f)/2: (isqrt(a)+1) * max|c| * 2^(deg/2+1), a = deg+1 doubled for odd
// degrees.
gen modpoly_factor_bound(const modpoly& f);
gen polynome_factor_bound(const polynome& p);
// Lifts the monic modular factors of F (their product F/lc modulo
// env->modulus) by one factor of p per step until the modulus exceeds B.
// True factors found on the way go to out; F, B and factors shrink.
void hensel_lift_linear(modular_environment* env, modpoly& F, gen& B, std::vector<modpoly>& factors,
                        polynome_vector& out);
// Lifts by squaring the modulus, the Bezout cofactors lifted along by
// Newton's iteration, until the modulus exceeds B; a factor that stops
// changing is tried as a true factor of the remaining polynomial (found
// ones go to out, F and B shrink and degrees is shifted). Returns 0 when
// every factor was found, 2 when every remaining one was tried alone
// without success, 1 otherwise.
int hensel_lift_quadratic(modular_environment* env, modpoly& F, gen& B, std::vector<modpoly>& factors,
                          polynome_vector& out, char* degrees);
// The true-factor test of the linear lifter at modulus m.
void hensel_early_factors(modpoly& F, modular_environment* env, std::vector<modpoly>& factors,
                          std::vector<modpoly>& factors_mod_p, polynome_vector& out, int& count, const gen& p,
                          const gen& m, gen& B, std::vector<modpoly>& u);

// ---------------------------------------------------------------------------
// Zassenhaus (modfactor_zassenhaus.cpp).

// The dense integer polynomial v as a polynome of one variable with its
// content removed.
polynome modpoly_to_primitive_polynome(const modpoly& v);
// Appends the irreducible factors over the integers of the square-free
// polynomial p (dim 1, integer coefficients; monic from the driver).
void factorunivsqff(const polynome& p, modular_environment* env, polynome_vector& factors, int& prime_index,
                    int trace_level, int primes);
// Appends the factors of F built from subsets of the lifted factors
// (modulo env->modulus), trying subsets of k factors first. degrees is the
// possible-degree set of F (deg F + 1 entries).
void recombine_factors(modpoly& F, std::vector<modpoly>& lifted, modular_environment* env,
                       polynome_vector& factors, char* degrees, int k);

// ---------------------------------------------------------------------------
// Lattice recombination (modfactor_lattice.cpp).

// recombine_factors and factorunivsqff try the lattice first from this many
// lifted factors (16: below it the subset search is as fast, measured on
// products of Swinnerton-Dyer polynomials and their shifts; a larger value
// leaves more to the subset search).
extern int lattice_recombination_factors;
// The same task as recombine_factors by a knapsack lattice on the power
// sums of the lifted factors' roots, reduced by LLL. True when it decided:
// the irreducible factors are appended in the order and form the subset
// search gives them. False when the traces that the modulus allows do not
// decide (nothing appended, F and lifted unchanged): more precision or the
// subset search is needed.
bool recombine_factors_lattice(modpoly& F, std::vector<modpoly>& lifted, modular_environment* env,
                               polynome_vector& factors, char* degrees, int k);
// The factors of F (integer coefficients, square-free, with the monic
// factorisation factors_mod_p modulo env->modulus, a prime, B the bound of
// the subset search) by the lattice alone: copies of the factors are lifted
// to low precisions first (where a knapsack of one part proves F
// irreducible), then to B, then beyond, until the knapsack gives a
// partition whose parts are true factors. True when it decided: the
// factors are appended in the order and form of the subset search (F
// irreducible: F made primitive). False when a true factor turns up during
// a lifting or nothing decided: nothing appended. env is left changed.
bool factor_by_lattice(const modpoly& F, const std::vector<modpoly>& factors_mod_p, modular_environment* env,
                       const gen& B, const char* degrees, polynome_vector& factors);

}  // namespace zarn
