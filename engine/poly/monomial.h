// One term of a sparse polynomial: a shared exponent vector and a
// coefficient, with the term-level transformations the polynomial
// operations apply term by term. A monomial knows nothing of orders.
#pragma once

#include <string>
#include <vector>

#include "poly/monomial_index.h"
#include "values/gen.h"

namespace zarn {

struct monomial {
  index_m index;  // shared with every copy of the term
  gen coeff;
  monomial() = default;
  // monomial_ctor_gen_index: the exponent vector is shared.
  monomial(const gen& c, const index_m& i) : index(i), coeff(c) {}
  monomial(gen&& c, index_m&& i) : index(std::move(i)), coeff(std::move(c)) {}
};

// c times the constant 1 in dim variables.
monomial monomial_constant(const gen& c, int dim);
// c times variable number var (from 1); var outside 1..dim gives the
// constant c.
monomial monomial_variable(const gen& c, int var, int dim);
// c times x_var^power.
monomial monomial_variable_power(const gen& c, int power, int var, int dim);

bool monomial_equal(const monomial& a, const monomial& b);
monomial monomial_neg(const monomial& m);                 // exponent vector shared
gen monomial_abs(const monomial& m);
monomial monomial_shift(const monomial& m, const index_m& s);
monomial monomial_shift_mul(const monomial& m, const index_m& s, const gen& c);  // m.coeff * c
monomial monomial_drop_first(const monomial& m);
monomial monomial_prepend(const monomial& m, int e);
// Exponents [e, 0 ... 0, m's s exponents] of length n (s < n).
monomial monomial_embed(const monomial& m, int e, int n);
index_m monomial_index_first_zero(const monomial& m);
// "%%%{c,[e0,e1]%%%}"
std::string monomial_to_string(const monomial& m);
// The same with the coefficient printed in ctx's syntax.
std::string monomial_to_string(const monomial& m, const eval_context* ctx);

// In place: the new exponent k is the old exponent perm[k]. A permutation
// of another length raises "Error monomial reorder(const index_t &)".
void reorder(monomial& m, const index_t& perm);
void monomial_reverse(monomial& m);

// The monomial forms of the three orders.
using monomial_order_fn = bool (*)(const monomial&, const monomial&);
bool monomial_lex_greater(const monomial& a, const monomial& b);
bool monomial_tdeg_greater(const monomial& a, const monomial& b);
bool monomial_revlex_greater(const monomial& a, const monomial& b);
// Sorts greatest first by monomial_lex_greater.
void monomial_list_sort_lex(std::vector<monomial>& v);

}  // namespace zarn
