/*
 * Small helpers that mostly stand alone: a comparison through a user function, polynome terms
 * turned into maps or packed ints, modular steps on machine integers, GMP multiply-accumulate and
 * a colour scale. The two GMP accumulators share one product routine, which returns false for
 * unsupported operands so that each accumulator raises under its own name. The colour count is the
 * one piece of state held here.
 */
#include "values/small_records.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/gcd.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

bool sort_by_user_function::operator()(const gen& a, const gen& b) const {
  const gen args = gen_from_vecteur_ptr(new vecteur{a, b}, VECT_SEQUENCE);
  const gen answer = gen_apply(f, args, ctx);
  if (answer.type != _SMALLINT_) raise_bad_argument_value_msg("Unable to sort " + gen_print_in_message(answer));
  return answer.val != 0;
}

vecteur vecteur_of_minus_ones(const std::vector<polynome>& polys) { return vecteur(polys.size(), gen(-1)); }

void int_vector_mul_mod(std::vector<int>& v, int a, int b) {
  if (a == 1) return;
  // With a = 3 and b = 7 an entry of -4 gives -12 % 7 = -5, and the line below turns that into 2
  // when it is the first entry. b must not be 0.
  for (int& entry : v) entry = static_cast<int>(static_cast<std::int64_t>(a) * entry % b);
  if (!v.empty() && v.front() < 0) v.front() += b;
}

void polynome_to_exponent_map(const polynome& p, exponent_map& m) {
  m.clear();
  // Monomials with equal exponents are not summed: the later coefficient replaces the earlier one.
  for (const monomial& term : p.coord) m[term.index.exponents()] = term.coeff;
}

gen exponent_map_make_primitive(exponent_map& m) {
  gen g(0);
  for (const auto& entry : m) {
    g = gen_gcd(g, entry.second);
    if (gen_is_one(g)) return g;
  }
  // An empty or all-zero map has no content to divide out.
  if (gen_is_exactly_zero(g)) return g;
  // Values 6 and 4 give g = 2 and become 3 and 2.
  for (auto& entry : m) entry.second = gen_div(entry.second, g);
  return g;
}

bool polynome_pack_double_terms(const polynome& p, const std::vector<int>& bases,
                                std::vector<packed_double_term>& out) {
  out.clear();
  // After a false return out keeps this full size but is only partly filled, so its contents count
  // only when the result is true.
  out.resize(p.coord.size());
  for (std::size_t k = 0; k < p.coord.size(); ++k) {
    const index_t& e = p.coord[k].index.exponents();
    if (e.size() > bases.size()) raise_invalid_dimension_msg("polynome_pack_double_terms");
    // Unsigned steps: the callers choose bases whose product fits an int.
    unsigned packed = e.empty() ? 0u : static_cast<unsigned>(e[0]);
    // Exponents (2, 3, 1) with bases (any, 10, 5) pack to (2*10 + 3)*5 + 1 = 116. Distinct vectors
    // can collide unless each later exponent stays below its base.
    for (std::size_t j = 1; j < e.size(); ++j)
      packed = packed * static_cast<unsigned>(bases[j]) + static_cast<unsigned>(e[j]);
    out[k].exponent = static_cast<int>(packed);
    if (p.coord[k].coeff.type != _DOUBLE_) return false;
    out[k].coefficient = p.coord[k].coeff.dbl;
  }
  return true;
}

void monomial_sort_plex(polynome& p) { monomial_list_sort_lex(p.coord); }

bool gen_less_by_greater(const gen& a, const gen& b) { return gen_is_greater(b, a, nullptr); }

int max_of_three(int a, int b, int c) { return std::max(a, std::max(b, c)); }

void int_mul_add_mod(int& p, int a, int b, int m) {
  p = static_cast<int>((static_cast<std::int64_t>(a) * b + p) % m);
}

namespace {

// scratch = a*b for two integer values; false (scratch untouched) for any
// other operand.
bool mpz_set_product(mpz_t scratch, const gen& a, const gen& b) {
  if (a.type == _SMALLINT_ && b.type == _SMALLINT_) {
    mpz_set_si(scratch, a.val);
    mpz_mul_si(scratch, scratch, b.val);
  } else if (a.type == _BIGINT && b.type == _SMALLINT_) {
    mpz_mul_si(scratch, gen_mpz(a), b.val);
  } else if (a.type == _SMALLINT_ && b.type == _BIGINT) {
    mpz_mul_si(scratch, gen_mpz(b), a.val);
  } else if (a.type == _BIGINT && b.type == _BIGINT) {
    mpz_mul(scratch, gen_mpz(a), gen_mpz(b));
  } else {
    return false;
  }
  return true;
}

}  // namespace

// scratch must not be acc itself, because the product overwrites it before acc is read.
void mpz_add_product(mpz_t acc, mpz_t scratch, const gen& a, const gen& b) {
  // Adding the stale scratch would give a wrong sum without notice.
  if (!mpz_set_product(scratch, a, b)) raise_bad_argument_type_msg("mpz_add_product");
  mpz_add(acc, acc, scratch);
}

void mpz_sub_product(mpz_t x, mpz_t scratch, const gen& a, const gen& b) {
  if (!mpz_set_product(scratch, a, b)) raise_bad_argument_type_msg("mpz_sub_product");
  mpz_sub(x, x, scratch);
}

int density_colour_count = 105;

int density_colour_index(double x, double lo, double hi) {
  // NaN is caught first because it fails both range comparisons and would reach the cast to int.
  if (std::isnan(x) || x < lo) return 256;
  if (x > hi) return 256 + density_colour_count;
  if (!(hi > lo)) return 256;  // lo == x == hi: no scale to place x on
  // With 105 colours, x halfway gives 256 + 52 = 308, and x == hi gives 361, the same index as
  // above the range.
  return 256 + static_cast<int>(density_colour_count * (x - lo) / (hi - lo));
}

}  // namespace zarn
