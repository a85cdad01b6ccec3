// Modular coefficients of sparse polynomials: symmetric and truncating
// remainders, modular values and their removal, the expansion in a
// symmetric base, Chinese remaindering of two images, the machine-integer
// helpers of the fast products and the small coefficient maps.
#pragma once

#include <vector>

#include "poly/poly_packed.h"
#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Coefficients gen_smod(c, m), zero results dropped; out (not p) keeps
// its dim and orders.
void polynome_smod_into(const polynome& p, const gen& m, polynome& out);
polynome polynome_smod(const polynome& p, const gen& m);
// Coefficients gen_irem(c, m) (truncating), zero results dropped.
polynome polynome_irem(const polynome& p, const gen& m);
// In place: every coefficient becomes gen_makemod(c, m); those that become
// zero are removed.
void polynome_make_modular(polynome& p, const gen& m);
// Modular coefficients replaced by their values (default orders).
polynome polynome_strip_modular(const polynome& p);
// The tag of the first _EXT, _MODULAR or _USERTYPE coefficient, else 0;
// out gets each coefficient walked.
int polynome_special_coeff_type(const polynome& p, gen& out);
// l = lcm(l, denominator) over the fraction coefficients.
void polynome_lcm_coeff_denominators(const polynome& p, gen& l);
polynome polynome_re(const polynome& p);
polynome polynome_im(const polynome& p);
polynome polynome_conj(const polynome& p);

// Every integer coefficient written in the symmetric base b = re(xi): the
// digit of b^k becomes the coefficient of a new first variable to the k.
polynome polynome_symmetric_base_expand(const polynome& p, const gen& xi);
// Congruent to a modulo m1 and to b modulo m2, symmetric modulo m1 m2.
polynome polynome_crt_combine(const polynome& a, const gen& m1, const polynome& b, const gen& m2);
// c when c = d; else the symmetric representative of c + u (c - d) mod m.
gen crt_combine_gen(const gen& m, const gen& u, const gen& c, const gen& d);
gen crt_combine_gen_int64(const gen& m, const gen& u, std::int64_t c, std::int64_t d);

// Truncating remainders modulo m > 0, zero terms dropped; out may be a.
void int64_terms_reduce_mod(const std::vector<int64_term32>& a, std::vector<int64_term32>& out, int m);
// The product of two int_term32 lists modulo m > 0 (as int_mul32 with m).
void int_terms_mul_map(const std::vector<int_term32>& a, const std::vector<int_term32>& b,
                       std::vector<int_term32>& out, int m);
void int64_terms_to_packed32(const std::vector<int64_term32>& a, std::vector<packed_term32>& out);

}  // namespace zarn
