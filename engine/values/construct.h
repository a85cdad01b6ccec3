// Construction and conversion of values.
//
// Every constructor that creates a heap payload sets its count to 1 and the
// subtype to 0 unless told otherwise. Narrowing: integer results become
// immediate integers whenever they lie in -2147483647..2147483647 (the value
// -2147483648 stays a big integer); a complex number with a zero imaginary
// part becomes its real part; a polynome without monomials becomes 0 and a
// constant polynome with a numeric coefficient that coefficient.
#pragma once

#include <gmp.h>

#include <complex>
#include <cstdint>
#include <map>
#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

class real_object;
struct polynome;
struct rootof_payload;
struct eqwdata;
struct gen_order_less_fn;

// Integers.
gen gen_from_mpz(const mpz_t z);             // always _BIGINT
gen gen_from_mpz_narrowed(const mpz_t z);
gen gen_from_mpz_ptr(mpz_t* z);              // takes a malloc'ed mpz_t
gen gen_from_int64(std::int64_t i);
void gen_int_to_bigint(gen& g);

gen gen_from_real_object(const real_object& r);

// Complex numbers.
gen gen_from_complex_parts(const gen& re, const gen& im);
gen gen_from_complex_double(double re, double im);
gen gen_from_complex_int(int re, int im);
gen gen_from_std_complex(const std::complex<double>& z);

gen gen_from_polynome_ptr(polynome* p);      // takes, no narrowing
gen gen_from_polynome(const polynome& p);    // copies, narrowed
gen gen_from_vecteur_ptr(vecteur* v, short subtype);
gen gen_from_symbolic_node_ptr(symbolic_node* s);
gen gen_from_spol1(const std::vector<series_term>& s);
gen gen_from_string(const std::string& s, bool strip = false);
gen gen_from_function_ref(const function_ref& f, int nargs);
gen gen_from_rootof(const vecteur& coefficients, const gen& value);
gen gen_from_modular_pair(const gen& value, const gen& modulus);
gen gen_from_fraction(const fraction& f);    // the _FRAC value, no reduction
gen gen_from_table(const std::map<gen, gen, gen_order_less_fn>& t);
gen gen_new_table();
gen gen_from_eqwdata(const eqwdata& e);
gen gen_with_subtype(const gen& g, short subtype);
gen rawptr_gen_ctor(void* pointer, short subtype);

// A value of the same kind as `like` holding the integer n.
gen makegen(int n, const gen& like);

// Integer builders (results narrowed).
gen gen_uint_power(unsigned a, unsigned b);
gen gen_factorial(unsigned n);
gen gen_falling_factorial(unsigned n, unsigned k);
gen gen_binomial(unsigned n, unsigned k);

gen gen_longfloat_to_double(const gen& g);

// Dense polynomials (_VECT of subtype VECT_POLY1).
gen gen_poly1_product(const vecteur& a, const vecteur& b);
gen gen_scalar_times_vecteur(const gen& c, const vecteur& v, short subtype);
gen gen_poly1_add(gen& a, const gen& b, bool in_place);
gen gen_poly1_sub(gen& a, const gen& b, bool in_place);
gen poly1_to_gen_trimmed(const gen& g);
polynome polynome_apply_to_coeffs(const polynome& p, const eval_context* ctx,
                                  gen (*f)(const gen&, const eval_context*));
polynome polynome_apply_to_coeffs_unary(const polynome& p, gen (*f)(const gen&));
gen gen_re_default(const gen& g);
gen gen_im_default(const gen& g);
gen gen_conj_default(const gen& g);

// Logical connectives.
gen gen_logical_not(const gen& x);
gen gen_logical_or(const gen& a, const gen& b);
gen gen_logical_and(const gen& a, const gen& b);

// Symbolic builders.
gen gen_make_equation(const gen& a, const gen& b);
gen symbolic_quotient_make(const gen& a, const gen& b);
bool gen_split_power(const gen& x, gen& base, gen& exponent);
gen symbolic_plot_makevecteur(const function_ref& op, const gen& arg, bool rebuild, const eval_context* ctx);

// Applies a function value to the RPN stack (the output history).
gen rpn_apply_function(const gen& f, eval_context* ctx);

}  // namespace zarn
