// The EZ gcd of multivariate polynomials by Hensel lifting, and the
// evaluation helpers it shares with the sparse-polynomial gcds: the search
// for an evaluation point of the secondary variables that keeps the
// degrees in the main one.
#pragma once

#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Moves the point b (one value per secondary variable x2..xn) until F and
// G evaluated there (Fb, Gb: polynomes of dim 1 in x1, reduced modulo
// modulus when it is not 0) keep their degrees in x1. A failed point is
// replaced by a random vector of integers -100..99 (vecteur_random). With
// modulus 0 it tries until it succeeds; with a modulus m it gives up
// (false) after m + 1 tries. trace writes the points and images to the
// standard error stream.
bool Find_good_eval(const polynome& F, const polynome& G, polynome& Fb, polynome& Gb, vecteur& b, bool trace,
                    const gen& modulus);
// out = P with every secondary variable replaced by its value in b (dim 1),
// reduced modulo modulus when it is not 0. P must have dim length(b) + 1.
void polynome_eval_other_vars(polynome& out, const polynome& P, const vecteur& b, const gen& modulus);
// In place: every exponent vector cut to its first d entries or padded with
// zeros at the end; the dim becomes d.
void polynome_set_dimension(polynome& P, int d);

// Appends n zero exponents to every exponent vector of P.
void polynome_extend_index(polynome& P, int n);

// The EZ gcd (Wang's extended Zassenhaus gcd) of two polynomes of dim >= 2
// with integer coefficients, x1 the main variable x and x2 .. xn the
// secondary ones y: images at a point b of the y, the degree of their gcd
// confirmed at a second random point, then the image factorisation of one
// operand as cofactor times gcd lifted by Hensel lifting modulo the powers
// of the ideal (y - b), from b = 0 only, and the lifted gcd checked by
// division. True with D = gcd(F, G); false when the method gives no
// result (the caller uses another one). primitive: F and G are primitive
// in x (no content gcd to take). degree_limit: 0 for none; a first image
// gcd of at least that degree declines. cost: when positive, a budget the
// estimate and the lifting work are held to; 0 allows the quadratic
// lifting; negative turns both off. needed, when given, receives the
// smallest positive budget that would have let the method run as far as it
// went (0 when it stopped before the estimate). cofactors, when given,
// receives F / D and G / D when the lifting's check computed them (it is
// left empty otherwise). Fewer than two variables raise "Args must be
// multivariate polynomials Error: Bad Argument Value".
bool polynome_gcd_ez(const polynome& F, const polynome& G, polynome& D, bool primitive, int degree_limit,
                     double cost, double* needed = nullptr, std::vector<polynome>* cofactors = nullptr);
// Lifts F = qb rb modulo (y - b) (qb, rb of dim 1, coprime) to F = A B
// modulo (y - b)^(total degree of F + 1), both leading coefficients in x
// replaced by lcF (Wang's leading coefficient trick); linear lifting (one
// power of the ideal per step, corrections divided by the first images)
// when linear is set or cost is not 0, quadratic otherwise. False when the
// lifting does not close within the total degree or its work exceeds a
// positive cost. work, when given, receives the work counted against cost.
bool ez_hensel_lift(const polynome& F, const polynome& lcF, const polynome& qb, const polynome& rb, const vecteur& b,
                    polynome& A, polynome& B, bool linear, double cost, double* work = nullptr);
// The value at b of P's secondary variables (P free of x in practice: a
// leading coefficient in x).
gen polynome_eval_at_point(const polynome& P, const vecteur& b);
// P (a polynome of the secondary variables, dim length(b)) modulo
// (y - b)^k: at the zero point the terms of total degree below k.
polynome ez_reduce_coeff(const polynome& P, const vecteur& b, int k);
// ez_reduce_coeff applied to every coefficient of P in x.
polynome ez_reduce(const polynome& P, const vecteur& b, int k);
// a = b q + r, every subtracted multiple of b reduced modulo (y - b)^k.
// Unless unchecked, a coefficient quotient that is a fraction or not exact
// stops the division (false). A b without terms raises
// "ezgcd/reduce_divrem2 Error: Bad Argument Value".
bool reduce_divrem2(const polynome& a, const polynome& b, const vecteur& point, int k, polynome& q, polynome& r,
                    bool unchecked);
// reduce_divrem2 with q emptied first, q and r of a's dim, checked.
bool ez_reduce_divrem(const polynome& a, const polynome& b, const vecteur& point, int k, polynome& q, polynome& r);

}  // namespace zarn
