// Small records and helpers shared by several subsystems: factor lists with
// multiplicities, the comparator of sort with a user ordering function,
// exponent maps of polynomes, packed double terms, machine-integer modular
// steps, the big-integer multiply-accumulate of modular polynomials and the
// colour index of density plots.
#pragma once

#include <gmp.h>

#include <array>
#include <map>
#include <vector>

#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// One factor of a factorisation and how many times it divides.
struct gen_with_multiplicity {
  gen value;
  int multiplicity;
  gen_with_multiplicity(const gen& v, int m) : value(v), multiplicity(m) {}
};

// The strict weak order of sort with a user ordering function: f is applied
// to the sequence (a, b) in ctx; the answer is true when the result is a
// non-zero immediate integer. Any other result raises "Unable to sort <r>
// Error: Bad Argument Value".
struct sort_by_user_function {
  gen f;
  const eval_context* ctx;
  sort_by_user_function(const gen& ordering, const eval_context* context) : f(ordering), ctx(context) {}
  bool operator()(const gen& a, const gen& b) const;
};

// Eight vecteurs of space geometry; std::array builds them in order and
// destroys them from the last to the first.
using vecteur_array8 = std::array<vecteur, 8>;

// A coefficient map of a polynome keyed by exponent vector.
using exponent_map = std::map<index_t, gen>;

// A monomial with its exponent vector packed into one int.
struct packed_double_term {
  int exponent;
  double coefficient;
};

// One immediate integer -1 per polynome.
vecteur vecteur_of_minus_ones(const std::vector<polynome>& polys);

// Nothing when a is 1; otherwise every entry becomes (a * entry) % b
// (truncating remainder, sign of the dividend; the product is formed on 64
// bits), then a negative first entry gets b added. Later entries keep their
// sign: callers only rely on the leading coefficient being non-negative.
void int_vector_mul_mod(std::vector<int>& v, int a, int b);

// Clears m, then stores every monomial's coefficient under its exponents.
void polynome_to_exponent_map(const polynome& p, exponent_map& m);
// g = gcd of all values in map order. When g is 1 (or 0, for an empty or
// all-zero map) the map is left alone and g is returned; otherwise every
// value is divided by g and g is returned.
gen exponent_map_make_primitive(exponent_map& m);

// Packs every monomial's exponents e as ((e0*b1 + e1)*b2 + e2)... with the
// bases b (b0 is not used) into out, which is cleared and sized to the
// number of monomials. False as soon as a coefficient is not a _DOUBLE_,
// else true. Raises "polynome_pack_double_terms Error: Invalid dimension"
// when bases has fewer entries than an exponent vector.
bool polynome_pack_double_terms(const polynome& p, const std::vector<int>& bases,
                                std::vector<packed_double_term>& out);

// Sorts the monomials in the lexicographic order, greatest first. Exponent
// vectors of different lengths raise "index index_m i_lex_is_greater Error:
// Bad Argument Value".
void monomial_sort_plex(polynome& p);

// gen_is_greater(b, a) without a context: sorts in increasing order.
bool gen_less_by_greater(const gen& a, const gen& b);

int max_of_three(int a, int b, int c);

// p = (a*b + p) % m computed on 64 bits, remainder with the sign of the
// dividend.
void int_mul_add_mod(int& p, int a, int b, int m);

// acc += a*b for a and b immediate or big integers, the product formed in
// scratch. Any other operand raises "mpz_add_product Error: Bad Argument
// Type" (nothing is added).
void mpz_add_product(mpz_t acc, mpz_t scratch, const gen& a, const gen& b);
// x -= a*b in place, the same way ("mpz_sub_product Error: Bad Argument
// Type" for other operands).
void mpz_sub_product(mpz_t x, mpz_t scratch, const gen& a, const gen& b);

// Number of colours of the density scale (initially 105).
extern int density_colour_count;
// 256 below lo (and for NaN), 256 + N above hi, else 256 + the integer part
// of N*(x - lo)/(hi - lo); an empty range (hi <= lo) gives 256.
int density_colour_index(double x, double lo, double hi);

}  // namespace zarn
