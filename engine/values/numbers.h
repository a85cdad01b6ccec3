// Number predicates and integer helpers.
//
// Machine-integer helpers work on signed 32-bit ints with the machine
// operators (truncating division, remainder with the sign of the dividend).
// The GMP helpers take immediate or big integers and hand back a new
// malloc'ed mpz_t that the caller narrows with gen_from_mpz_ptr.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

bool gen_is_zero(const gen& g);          // doubles against the default epsilon
bool gen_is_exactly_zero(const gen& g);
bool vecteur_is_zero(const vecteur& v);
bool gen_is_integer(const gen& g);
bool gen_is_integer_inline(const gen& g);  // the same test under a second name
bool gen_is_gaussian_integer(const gen& g);
bool gen_is_number(const gen& g);
bool gen_is_approx(const gen& g);
// g holds a double or a long float anywhere: in a part of a complex, an
// entry of a list, an argument, a fraction or a polynomial's coefficient.
bool gen_holds_approx(const gen& g);
// g holds a value of an internal representation (a sparse polynomial, an
// algebraic extension, a series) anywhere: such a value prints as a dump
// of its records, and a command's result must never show one.
bool gen_holds_internal_form(const gen& g);
bool gen_is_all_numeric(const gen& g);
bool vecteur_is_all_numeric(const vecteur& v);
bool gen_contains_complex(const gen& g);
// g is or holds (in a complex, fraction, extension, polynome, list or
// symbolic node) an infinite or NaN float or the symbol undef: a value on
// which exact algorithms that wait for a term to cancel never end.
bool gen_has_non_finite(const gen& g);
// g is or holds (in a symbolic node, list or fraction) an identifier, pi
// and the like included.
bool gen_holds_identifier(const gen& g);
bool has_denominator(const gen& g);
bool gen_is_perfect_square(const gen& g);
bool gen_is_plain_summand(const gen& g);

int gen_size(const gen& g);
bool gen_size_less(const gen& a, const gen& b);

int gen_to_int(const gen& g);
double int_to_double_exact(int n);

int int_abs(int a);
int int_min(int a, int b);
int int_max(int a, int b);
int int_gcd(int a, int b);
int int_smod(int a, int b);
int int_powmod(int a, unsigned n, int m);
int int_invmod(int a, int n);
int int64_invmod(std::int64_t a, int n);

void gen_smod_big(const gen& a, const gen& b, mpz_t* out);
void gen_iquo_big(const gen& a, const gen& b, mpz_t* out);
void gen_irem_big(const gen& a, const gen& b, mpz_t* out);
void gen_iquorem_big(const gen& a, const gen& b, gen& q, mpz_t* out);
void gen_powmod_big(const gen& a, const gen& n, const gen& m, mpz_t* out);
// A new malloc'ed, initialised mpz_t (for the out-pointers above).
mpz_t* mpz_new();

gen isqrt(const gen& g);
int is_probab_prime_p(const gen& g);
int gen_jacobi(const gen& a, const gen& b);
int gen_legendre(const gen& a, const gen& b);
int gen_bindigits(const gen& g);

}  // namespace zarn
