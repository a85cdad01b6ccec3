// Dense univariate polynomials (`modpoly`) and the modular environment.
//
// A modpoly is a vecteur of coefficients, highest degree first: [c_n, ...,
// c_1, c_0]. The empty vector is zero; in normal form the first coefficient
// is not zero. Coefficients are any values (integers, rationals, Gaussian
// integers, expressions, finite-field elements, nested coefficient lists
// for a further variable). Two modpolys combined coefficient by coefficient
// are aligned at their constant terms.
//
// Every operation takes a `const modular_environment*` that may be null.
// Null, or an environment whose `modular` flag is false, means the
// coefficients' own arithmetic; a modular environment means every
// coefficient produced is brought to its symmetric representative modulo
// `modulus`. Operations never keep the pointer beyond the call.
//
// Into forms write an output passed by reference (which may be an operand
// only where the comment says so); returning forms of addition,
// subtraction, scalar multiplication and multiplication poll the user
// interruption on entry.
//
// The files: modpoly_env.cpp (environment and small helpers),
// modpoly_add.cpp (coefficient-wise arithmetic), modpoly_divrem.cpp
// (division, Euclidean gcd modulo p), modpoly_mul.cpp (product dispatcher
// and list products) beside modpoly_mul_schoolbook.cpp and
// modpoly_mul_karatsuba.cpp, modpoly_fft.cpp (transform, transform product,
// coefficient-wise Chinese remaindering), modpoly_horner.cpp (evaluation),
// modpoly_intmod.cpp (machine-integer kernels modulo a small prime),
// modpoly_toolbox.cpp (powers, reduction modulo p, derivatives, shifts),
// modpoly_gcd.cpp (gcd, Bezout, Chinese remaindering, Pade),
// modpoly_gcd_modular.cpp (multi-prime gcd of integer polynomials),
// cyclotomic_order.cpp (recognition of cyclotomic polynomials).
#pragma once

#include <cstdint>
#include <vector>

#include "values/vecteur.h"

namespace zarn {

struct polynome;
struct fraction;
struct eval_context;

using modpoly = vecteur;

// ---------------------------------------------------------------------------
// The modular environment

struct modular_environment {
  gen modulus;        // m (default 13)
  bool modular;       // reduce every coefficient produced modulo m
  bool complex;       // Gaussian integers modulo m: a field of m^2 elements
  gen field_size;     // number of elements of the coefficient field
  gen coeff_field;    // an element of a non-prime finite field, or 0
  // State of the generator behind modular_environment_random. Each
  // environment starts from the same state, so a computation that draws
  // from it (the equal-degree splitting of a factorisation) gives the same
  // result whatever was computed before.
  mutable unsigned long random_state;
  // modular_environment_ctor: modulus 13, not modular, not complex, field
  // size and field element 0. The members are released in reverse order
  // (coeff_field, field_size, modulus).
  modular_environment()
      : modulus(13), modular(false), complex(false), field_size(0), coeff_field(0), random_state(1) {}
};

// When modular, or when field_size is 0: field_size = modulus (squared when
// complex). True when field_size is then an immediate integer.
bool modular_environment_set_field_size(modular_environment& env);
// out = 1/c in the coefficient field: a user type by its own inverse,
// anything else by gen_invmod(c, modulus).
void modular_environment_inverse(gen& out, const gen& c, const modular_environment* env);
// A pseudo-random element of the coefficient field, from one 15-bit draw of
// the environment's own generator (the linear congruence of crt_rand)
// scaled by 32768. Without an environment, the draw of a fresh one.
void modular_environment_random(gen& out, const modular_environment* env);
// out = X^field_size; "Field too large Error: Invalid dimension" when the
// field size is not an immediate integer.
void modpoly_x_pow_field_size(modpoly& out, modular_environment& env);
bool modpoly_is_one(const modpoly& p);
// The gcd of all entries, stopping at 1; 1 for an empty vector.
gen vecteur_lgcd(const vecteur& v);
// out = the largest absolute value of the entries (0 for none).
void vecteur_maxnorm(gen& out, const vecteur& v, const eval_context* ctx);
// A copy of a without leading zeros; modular: every coefficient reduced
// first.
modpoly modpoly_trim_mod(const modpoly& a, const modular_environment* env);
// A copy of the last entry (the constant term of a non-empty modpoly).
gen vecteur_back(const vecteur& v);

// ---------------------------------------------------------------------------
// Coefficient-wise arithmetic

// out = a + b, a - b on coefficient ranges aligned at their ends. A range
// that starts at out's first entry is out itself (worked in place where
// that is safe, from a temporary copy otherwise); a range may not overlap
// out elsewhere.
void modpoly_add_range(modpoly::const_iterator a_begin, modpoly::const_iterator a_end,
                       modpoly::const_iterator b_begin, modpoly::const_iterator b_end,
                       const modular_environment* env, modpoly& out);
void modpoly_sub_range(modpoly::const_iterator a_begin, modpoly::const_iterator a_end,
                       modpoly::const_iterator b_begin, modpoly::const_iterator b_end,
                       const modular_environment* env, modpoly& out);
// out may be a or b.
void modpoly_add_into(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& out);
void modpoly_sub_into(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& out);
void modpoly_add_into_noenv(const modpoly& a, const modpoly& b, modpoly& out);
void modpoly_sub_into_noenv(const modpoly& a, const modpoly& b, modpoly& out);
modpoly modpoly_add(const modpoly& a, const modpoly& b, const modular_environment* env);
modpoly modpoly_sub(const modpoly& a, const modpoly& b, const modular_environment* env);
modpoly modpoly_operator_add(const modpoly& a, const modpoly& b);
modpoly modpoly_operator_sub(const modpoly& a, const modpoly& b);

// out may be a; a distinct out must be empty.
void modpoly_neg_into(const modpoly& a, modpoly& out);
modpoly modpoly_operator_neg(const modpoly& a);
// out may be a. c zero gives the empty list.
void modpoly_mul_scalar_into(const modpoly& a, const gen& c, modpoly& out);
void modpoly_mul_scalar_mod_into(const modpoly& a, const gen& c, const modular_environment* env, modpoly& out);
// Exact division by c (rationals where it does not divide); modular: the
// product by the inverse of c. out may be a; a distinct out must be empty.
void modpoly_div_scalar_into(const modpoly& a, const gen& c, modpoly& out);
void modpoly_div_scalar_mod_into(const modpoly& a, const gen& c, const modular_environment* env, modpoly& out);
modpoly modpoly_mul_scalar_mod(const gen& c, const modpoly& a, const modular_environment* env);
modpoly modpoly_mul_scalar_mod_right(const modpoly& a, const gen& c, const modular_environment* env);
modpoly modpoly_operator_mul_scalar(const gen& c, const modpoly& a);
modpoly modpoly_operator_mul_scalar_right(const modpoly& a, const gen& c);
modpoly modpoly_div_scalar_mod(const modpoly& a, const gen& c, const modular_environment* env);
modpoly modpoly_operator_div_scalar(const modpoly& a, const gen& c);
// Divides p by its content and returns the content.
gen modpoly_make_primitive(modpoly& p);

// v * X^n.
void modpoly_mul_xn_in_place(modpoly& v, int n);
// out = out * X^n + low, for low of at most n coefficients.
void modpoly_shift_add_low(modpoly& out, const modpoly& low, int n);
// Cuts or pads v at its end to n + 1 entries.
void modpoly_resize_degree(modpoly& v, int n);

// ---------------------------------------------------------------------------
// Division with remainder and Euclidean gcd modulo p

// a = q*b + r with deg r < deg b. q and r must not be a or b. An empty b
// raises "modpoly/DivRem Error: Bad Argument Value". With allow_fractions
// false the division is meant exact over the integers: it stops and returns
// false at the first quotient coefficient that is a fraction (q then holds
// the coefficients found before, r holds a).
bool DivRem(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& q, modpoly& r,
            bool allow_fractions);
modpoly modpoly_rem(const modpoly& a, const modpoly& b, const modular_environment* env);
modpoly modpoly_quo(const modpoly& a, const modpoly& b, const modular_environment* env);
modpoly modpoly_operator_rem(const modpoly& a, const modpoly& b);
modpoly modpoly_operator_div(const modpoly& a, const modpoly& b);
// Exact division over the integers; with check_constant, the constant terms
// are tested for divisibility first (false at once when they fail).
bool modpoly_divrem_exact(const modpoly& a, const modpoly& b, modpoly& q, modpoly& r, bool check_constant);
// m*a = q*b + r with m = lc(b)^(deg a - deg b + 1).
void modpoly_pseudo_divrem(const modpoly& a, const modpoly& b, modpoly& q, modpoly& r, gen& m);
// The monic gcd modulo the environment's modulus (env must not be null).
// With an environment that is not modular the same Euclid runs over the
// coefficients' own field (monic by exact division).
void modpoly_gcd_euclid_mod(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& out);
// out = gcd(a, b) modulo p; a and b are replaced by their cofactors.
void modpoly_gcd_cofactors_mod(modpoly& out, modpoly& a, modpoly& b, const modular_environment* env);
// g = gcd modulo p of g and of every coefficient of p (dense coefficient
// lists); [1] as soon as it is constant or a coefficient is not a list.
void polynome_content_mod(const polynome& p, modpoly& g, const modular_environment* env);

// ---------------------------------------------------------------------------
// Multiplication (modpoly_mul.cpp, modpoly_mul_schoolbook.cpp,
// modpoly_mul_karatsuba.cpp)

// Karatsuba over the big-integer accumulating kernel splits while both
// lengths exceed this.
constexpr int karatsuba_threshold = 17;
// Karatsuba over the machine-integer kernel (moduli up to 255).
constexpr int karatsuba_small_threshold = 300;
// Transform product of integer polynomials when both degrees exceed this.
constexpr int fft_mul_threshold = 1500;
// Largest modulus of the machine-integer product and scalar paths: residues
// of at most 127 in absolute value, so 300 products sum far inside 32 bits.
constexpr int small_product_modulus = 255;

// out = a*b; out must be neither operand ("modpoly/mulmodpoly Error: Bad
// Argument Value" when it is a). Integer coefficients, or any coefficients
// of a modular environment.
void mulmodpoly(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& out);
using modpoly_citer = modpoly::const_iterator;
// Kernels on coefficient ranges; out is neither operand. No leading zeros
// are removed.
void modpoly_mul_schoolbook(modpoly_citer a_begin, modpoly_citer a_end, modpoly_citer b_begin, modpoly_citer b_end,
                            const modular_environment* env, modpoly& out);
void modpoly_mul_int_kernel(modpoly_citer a_begin, modpoly_citer a_end, modpoly_citer b_begin, modpoly_citer b_end,
                            const modular_environment* env, modpoly& out);
void modpoly_karatsuba(modpoly_citer a_begin, modpoly_citer a_end, modpoly_citer b_begin, modpoly_citer b_end,
                       const modular_environment* env, modpoly& out);
void modpoly_karatsuba_small(modpoly_citer a_begin, modpoly_citer a_end, modpoly_citer b_begin, modpoly_citer b_end,
                             const modular_environment* env, modpoly& out);
// The product for any coefficients: mulmodpoly for integers or a modular
// environment, the plain convolution otherwise. out is neither operand.
void modpoly_mul_into(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& out);
modpoly modpoly_mul(const modpoly& a, const modpoly& b, const modular_environment* env);
modpoly modpoly_operator_mul(const modpoly& a, const modpoly& b);
// The product of v[first] .. v[last] (inclusive) by halving.
void modpoly_product_of_array(modpoly* const* v, int first, int last, const modular_environment* env, modpoly& out);
// The product of [first, last); out unchanged for an empty range.
void modpoly_product_of_range(const modpoly* first, const modpoly* last, const modular_environment* env, modpoly& out);

// ---------------------------------------------------------------------------
// Discrete Fourier transform, transform product, Chinese remaindering

// out_k = sum_j a_j w_((j k step) mod m), step = length(w) / length(a);
// length(a) must divide length(w). out must not be a.
void fft_recursive(const vecteur& a, const vecteur& w, vecteur& out, const modular_environment* env);
// Cyclic convolution of two sequences of n entries through the powers of
// omega (of order n).
void modpoly_fft_product(const vecteur& a, const vecteur& b, int n, const gen& omega, vecteur& out,
                         const modular_environment* env);
void modpoly_fft_mul_padded(const modpoly& a, const modpoly& b, int log2n, const gen& omega, modpoly& out,
                            const modular_environment* env);
// The exact product of two integer polynomials through transforms modulo
// 2^K + 1. out is neither operand.
void modpoly_fft_mul_into(const modpoly& a, const modpoly& b, modpoly& out);
modpoly modpoly_fft_mul(const modpoly& a, const modpoly& b);
// Coefficient-wise: congruent to a modulo pa and to b modulo pb, symmetric
// modulo pa*pb; leading zeros kept.
modpoly modpoly_ichinrem(const modpoly& a, const modpoly& b, const gen& pa, const gen& pb);

// ---------------------------------------------------------------------------
// Evaluation (modpoly_horner.cpp)

gen modpoly_horner_env(const modpoly& p, const gen& x, const modular_environment* env);
gen modpoly_horner(const modpoly& p, const gen& x);
// A list p evaluated with modpoly_horner, anything else returned unchanged.
gen horner_gen(const gen& p, const gen& x);
// p(n/d) over the common denominator d^deg, divided once.
gen modpoly_horner_fraction(const modpoly& p, const fraction& x);
gen modpoly_horner_smod(const modpoly& p, const gen& x, const gen& m);
// Returns p(x); q = the quotient of p by X - x (q must not be p).
gen modpoly_divide_by_linear(const modpoly& p, const gen& x, const modular_environment* env, modpoly& q);
// The sum of c_k x^(k - shift), powers as unevaluated ^ nodes.
gen modpoly_to_expression_shifted(const modpoly& p, const gen& x, int shift);
gen modpoly_to_expression(const modpoly& p, const gen& x);
// Handler of `horner`.
gen cmd_horner(const gen& args, const eval_context* ctx);

// ---------------------------------------------------------------------------
// Machine-integer polynomials modulo a small prime (modpoly_intmod.cpp)
//
// Runs of 32-bit residues, highest degree first, residues in (-p, p) as
// the C remainder leaves them; all products are formed in 64 bits, so every
// kernel is exact for p up to 46339 and safe beyond.

void modpoly_to_intmod(const modpoly& a, int p, int32_t* out);
// Room for degree + 1 entries; false at the first coefficient that is not
// an integer.
bool polynome_to_intmod(const polynome& f, int p, int32_t* out);
int polynome_inner_degree(const polynome& f);
void intmod_to_modpoly(const int32_t* begin, const int32_t* end, modpoly& out, int p);
// One division of [a_begin, a_end) by [b_begin, b_end) modulo p. The
// quotient goes at the end of the caller's buffer (q_begin = q_end - count;
// no quotient when q_end is null); the remainder is left in a's run, a_begin
// advanced past its leading zeros.
void intmod_divrem(int32_t*& a_begin, int32_t* a_end, const int32_t* b_begin, const int32_t* b_end, int p,
                   int32_t*& q_begin, int32_t* q_end);
// The monic gcd modulo p, symmetric representatives.
void intmod_gcd(const modpoly& a, const modpoly& b, int p, modpoly& out);
// a(x) modulo p, symmetric; immediate-integer coefficients.
int intmod_horner(const modpoly& a, int x, int p);

using intmod_vector = std::vector<int32_t>;
void intmod_vector_gcd(const intmod_vector& a, const intmod_vector& b, int p, intmod_vector& g);
void modpoly_to_intmod_vector(const modpoly& v, intmod_vector& out, int p);
void intmod_vector_divrem(const intmod_vector& a, const intmod_vector& b, int p, intmod_vector& q, intmod_vector& r);

// ---------------------------------------------------------------------------
// Powers, reduction modulo p, derivatives and shifts (modpoly_toolbox.cpp)

// v(X^p); "modpoly/x_to_xp" for p <= 0.
modpoly x_to_xp(const modpoly& v, int p);
// a^n modulo m (and the environment's modulus); with a null environment
// the plain power.
modpoly powmod(const modpoly& a, const gen& n, const modpoly& m, const modular_environment* env);
void powmod_recursive(const modpoly& a, const gen& n, const modpoly& m, const modular_environment* env, modpoly& out);
modpoly modpoly_one();
modpoly modpoly_x();
// Degree d, non-zero leading coefficient, from the environment's random
// elements.
modpoly modpoly_random(int d, const modular_environment* env);
// The coefficient list of a one-variable polynome reduced modulo `modulus`
// (which also becomes the environment's modulus); modulus 0 keeps the
// integers and leaves env alone. Leading zero residues are kept.
modpoly modularize(const polynome& p, const gen& modulus, modular_environment* env);
// v reduced modulo `modulus`, leading zero residues dropped; env keeps the
// new modulus.
modpoly modularize_modpoly(const modpoly& v, const gen& modulus, modular_environment* env);
modpoly modpoly_derivative(const modpoly& v);
modpoly modpoly_derivative_mod(const modpoly& v, const modular_environment* env);
// The coefficients of p(X + a).
modpoly modpoly_taylor_shift(const modpoly& p, const gen& a, const modular_environment* env);
modpoly modpoly_taylor_shift_by_derivatives(const modpoly& p, const gen& a);
// Element k becomes the normal form of v[k] / (k + s).
vecteur coeffs_divide_by_index_offset(const vecteur& v, const gen& s);

// ---------------------------------------------------------------------------
// Gcd, Bezout, Chinese remaindering and Pade approximation (modpoly_gcd.cpp)

// Modulo p: monic Euclid. Otherwise through the sparse polynomial gcd.
modpoly modpoly_gcd(const modpoly& a, const modpoly& b, const modular_environment* env);
modpoly modpoly_lcm(const modpoly& a, const modpoly& b, const modular_environment* env);
// u*a + v*b = d.
void modpoly_egcd(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& u, modpoly& v,
                  modpoly& d);
modpoly modpoly_chinrem(const modpoly& A, const modpoly& B, const modpoly& MA, const modpoly& MB,
                        const modular_environment* env);
// sum U_i prod_{j != i} F_j = 1 for pairwise coprime F; "modpoly/egcd" when
// the list is empty or two factors are not coprime.
void egcd(const std::vector<modpoly>& F, const modular_environment* env, std::vector<modpoly>& U);
std::vector<modpoly> egcd_list(const std::vector<modpoly>& F, const modular_environment* env);
// Euclid on (a, b) stopped below degree |n|; num / den is the Pade
// approximant. True when num and den are coprime.
bool modpoly_pade_euclid(const modpoly& a, const modpoly& b, int n, modpoly& num, modpoly& den,
                         const modular_environment* env, bool subresultant);
// The coefficients [c0, ..., cd] (c0 not 0) of a shortest linear recurrence
// c0 s(k+d) + c1 s(k+d-1) + ... + cd s(k) = 0 of the sequence s, which
// must have an even number of terms ("Argument must be a vector of even
// size" and the list otherwise): Euclid stopped at half the length for
// numbers (a common factor left), Berlekamp-Massey where the order is
// above half the length or the terms hold variables.
vecteur reverse_rsolve_vecteur(const vecteur& s, bool subresultant);

// ---------------------------------------------------------------------------
// Univariate modular gcd of integer polynomials (modpoly_gcd_modular.cpp)

// a, b: one variable, integer or Gaussian-integer coefficients, non-zero.
// g = the primitive gcd; a and b become their cofactors (unchanged when the
// gcd is 1). Always true.
bool polynome_gcd_modular_univariate(polynome& a, polynome& b, polynome& g);
// The monic gcd modulo p (p <= 46339) on machine integers; false when a or
// b has another dimension than 1 or a non-integer coefficient.
bool gcd_mod_p_univariate_small(const polynome& a, const polynome& b, int p, polynome& g, polynome& ca,
                                polynome& cb, bool cofactors);
polynome modpoly_to_polynome1(const modpoly& v);

// ---------------------------------------------------------------------------
// Recognition of cyclotomic polynomials (cyclotomic_order.cpp)

// n when p is the n-th cyclotomic polynomial, else 0.
int cyclotomic_order_of(const vecteur& p, double eps);
int cyclotomic_order_of_ctx(const vecteur& p, const eval_context* ctx);
// |x - num/den| < eps for the continued-fraction convergent of at most 10
// terms.
bool continued_fraction_approx(double x, int& num, int& den, double eps);

}  // namespace zarn
