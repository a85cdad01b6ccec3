// Factorisation of sparse polynomials: the driver that removes the content,
// chooses a method by the kinds of coefficients and runs the square-free
// split; univariate splitting over the integers (linear factors, then the
// Zassenhaus factoriser of normal/modfactor.h); multivariate factorisation
// by an irreducibility test at evaluation points and by integer
// substitution; factorisation modulo a prime and over the Gaussian
// rationals by the norm method; and the small transforms they share.
#pragma once

#include <vector>

#include "poly/poly_records.h"
#include "values/gen.h"

namespace zarn {

struct modular_environment;

// --- Quadratic split and monic substitution --------------------------------

// p = a*x1^2 + b*x1 + c with a, b, c free of x1 and disc = b^2 - 4ac; false
// (outputs untouched) when the first degree of p is not 2.
bool polynome_quadratic_split(const polynome& p, polynome& a, polynome& b, polynome& c, polynome& disc);
// lc = the leading coefficient of p in x1 (dim - 1 variables); out =
// lc^(n-1) * p(x1/lc), monic in x1.
void polynome_monic_substitution(const polynome& p, polynome& out, polynome& lc);
// The primitive part in x1 of p(c*x1, x2, ...), c of dim - 1 variables; a
// copy of p when c is the constant 1.
polynome polynome_unscale_first_var(const polynome& p, const polynome& c);

// --- Square-free factorisation ---------------------------------------------

// Some coefficient holds a floating-point number.
bool polynome_has_approx(const polynome& p);
// out (cleared) = the square-free factors of p / lgcd(p); in one variable
// each is split further by polynome_factor_univariate_sqff and listed with
// the multiplicity of its square-free factor.
void polynome_squarefree_split_univariate(const polynome& p, std::vector<polynome_mult>& out, bool with_sqrt,
                                          bool complex);
// Square-free decomposition over GF(characteristic^exponent), equal
// factors merged.
std::vector<polynome_mult> polynome_squarefree_factors_mod(const polynome& p, int characteristic, int exponent);
// Yun's loop; rest receives the part whose derivative vanishes.
std::vector<polynome_mult> polynome_squarefree_yun_rest(const polynome& p, int characteristic, polynome& rest);
std::vector<polynome_mult> polynome_squarefree_mod_recursive(const polynome& p, int characteristic, int exponent);
// Merges equal factors in place: the first occurrence stays and adds up
// the multiplicities.
void polynome_mult_merge_equal(std::vector<polynome_mult>& list);

// --- Univariate factor splitting -------------------------------------------

// Appends the factors of the square-free p (dim 1, degree >= 1): deflation
// by the exponent gcd, linear factors, Zassenhaus on the monic transform of
// the rest; quadratic factors split over a square root when with_sqrt.
void polynome_factor_univariate_sqff(const polynome& p, polynome_vector& out, bool with_sqrt, bool deflate,
                                     bool complex);

// The factors of p (dim 1, approximate coefficients) from its numeric
// roots, appended to factors: monic linear factors, or real quadratics for
// conjugate pairs unless complex; nearby roots merged into one factor with
// a multiplicity.
void polynome_factor_approx(const polynome& p, std::vector<polynome_mult>& factors, bool complex);

// --- Driver ----------------------------------------------------------------

// p = content * prod fact^mult, the factors sorted by polynome_less. false
// when a method could not factor p (factors then holds what was found).
// divisor divides the content at the end of the content step (callers pass
// the denominator of the expression, 1 internally).
bool polynome_factor(const polynome& p, polynome& content, std::vector<polynome_mult>& factors, bool content_given,
                     bool with_sqrt, bool complex, const gen& divisor);
// The order of the sorted factor list: only polynomes with the same number
// of terms are compared, by their first differing exponent vector, then by
// their first differing coefficient. Not a strict weak order across term
// counts: sort with polynome_factors_sort.
bool polynome_less(const polynome& a, const polynome& b);
// A stable insertion sort by polynome_less that stays within the list
// whatever the comparisons give.
void polynome_factors_sort(std::vector<polynome_mult>& factors);
bool polynome_factor_nested(const polynome& p, int inner, polynome& content, std::vector<polynome_mult>& factors,
                            bool with_sqrt, bool complex);
bool polynome_factor_mod_coeffs(const polynome& p, polynome& content, const gen& m,
                                std::vector<polynome_mult>& factors);
// Over the coefficients of a user number type (finite-field elements):
// the factors of P by the type's polynomial_factor, its constant factor
// multiplied into content. False when the type cannot factor P.
bool polynome_factor_user_coeffs(const polynome& P, const gen& coefficient, polynome& content,
                                 std::vector<polynome_mult>& factors);
void polynome_factor_modular(const std::vector<polynome_mult>& sqff, const gen& m, modular_environment* env,
                             std::vector<polynome_mult>& factors);

// --- Extensions and Gaussian rationals -------------------------------------

bool polynome_factor_algext(const polynome& p, const gen& ext, gen& coef, polynome& content,
                            std::vector<polynome_mult>& factors, bool complex);
// The factors over Q(alpha) of a univariate p (coefficients numbers or
// values over the field of ext), for callers that take their values only:
// the arithmetic runs on value lists with inverses by modular images, and
// the coefficients come back as integer value lists over a positive
// integer, which may be written otherwise than polynome_factor_algext's.
// Anything else goes to polynome_factor_algext.
bool polynome_factor_algext_values(const polynome& p, const gen& ext, std::vector<polynome_mult>& factors);
bool polynome_factor_complex(const polynome& p, gen& coef, std::vector<polynome_mult>& factors, bool with_sqrt);
// F has the extension variable first, G its minimal polynomial in x1: the
// shift k that makes the norm square-free and the factorisation N of that
// norm. False when no shift within the bound that holds for a square-free F
// does.
bool polynome_factor_norm(const polynome& F, const polynome& G, int& k, std::vector<polynome_mult>& N,
                          bool complex);
void polynome_split_quadratic_sqrt(const polynome& p, polynome_vector& out, bool with_sqrt, bool complex);

// --- Multivariate by integer substitution ----------------------------------

// Appends factors of the square-free p to out and divides them out of p.
// 0: nothing concluded; 1: p irreducible (appended, p becomes 1);
// otherwise the number of entries of out.
int polynome_factor_substitution(polynome& p, polynome_vector& out, bool with_sqrt, bool complex);

}  // namespace zarn
