#include "elementary/operator_commands.h"

#include <algorithm>
#include <cstdint>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Terms that the two-term shortcut of the sum keeps together unevaluated.
bool is_nonzero_integer_or_symbolic(const gen& g) {
  switch (g.type) {
    case _SMALLINT_: return g.val != 0;
    case _BIGINT: return true;
    case _SYMB: return !gen_is_inf(g);
    case _IDNT: return !gen_is_undef(g) && !gen_is_infinity_symbol(g);
    default: return false;
  }
}

bool is_sum_node_of_several(const gen& g) {
  return gen_is_symbolic_of(g, fn_plus) && g.symb().argument.type == _VECT && g.symb().argument.vect().size() > 1;
}

// Extends the sum node s with terms[next...], folding numbers into a
// numeric last term; stops before an infinity, undef or a sum node and
// returns the position reached.
std::size_t extend_sum_node(gen& s, const vecteur& terms, std::size_t next, const eval_context* ctx) {
  const vecteur& current = s.symb().argument.vect();
  vecteur v;
  v.reserve(current.size() + terms.size() - next);
  v.insert(v.end(), current.begin(), current.end());
  for (; next < terms.size(); ++next) {
    const gen& e = terms[next];
    if (e.type == _USERTYPE && v.front().type == _USERTYPE) {
      v.front() = gen_add_ctx(v.front(), e, ctx);
    } else if (e.type < _IDNT && v.back().type <= _POLYNOME) {
      v.back() = gen_add_ctx(v.back(), e, ctx);
    } else if (gen_is_inf(e) || gen_is_undef(e) || gen_is_symbolic_of(e, fn_plus)) {
      break;
    } else if (!gen_is_zero(e)) {
      v.push_back(e);
    }
  }
  if (!v.empty() && gen_is_zero(v.back())) v.pop_back();
  if (v.size() == 1)
    s = v.front();
  else
    s = gen_symbolic(fn_plus, gen_from_vecteur(std::move(v), VECT_LIST));
  return next;
}

std::size_t factor_count(const gen& e) {
  return gen_is_symbolic_of(e, fn_times) ? e.symb().argument.vect().size() : 1;
}

void append_factors(vecteur& out, const gen& e) {
  if (gen_is_symbolic_of(e, fn_times)) {
    const vecteur& v = e.symb().argument.vect();
    out.insert(out.end(), v.begin(), v.end());
  } else {
    out.push_back(e);
  }
}

// The product of plain factors in one pass, the value that multiplying
// them pairwise from 1 gives: the integers before the first other factor
// multiply into one coefficient (a coefficient 1 disappears), a later 1
// disappears, and every other factor joins one flat product node, the
// factors of a product node spliced in. The node's operation is the one
// that the pairwise steps leave: a node joined by appending keeps its
// own, a single factor joined to a node on its right takes that node's,
// the other steps make a new product.
gen product_of_plain_factors(const vecteur& factors, const eval_context* ctx) {
  gen r(1);
  std::size_t k = 0;
  for (; k < factors.size() && gen_is_plain_integer(factors[k]); ++k) r = gen_mul_ctx(r, factors[k], ctx);
  if (k == factors.size()) return r;
  if (gen_is_one(r)) r = factors[k++];
  // r is a single factor other than an integer, or the coefficient with
  // factors[k] the first factor that is not an integer.
  for (; k < factors.size() && gen_is_one(factors[k]); ++k) {
  }
  if (k == factors.size()) return r;
  const gen& first = factors[k++];
  const function_ref* op = &fn_times;
  const bool r_product = gen_is_symbolic_of(r, fn_times);
  const bool first_product = gen_is_symbolic_of(first, fn_times);
  if (r_product && !first_product) op = &r.symb().operation;
  if (!r_product && first_product) op = &first.symb().operation;
  std::size_t count = factor_count(r) + factor_count(first);
  for (std::size_t j = k; j < factors.size(); ++j) count += factor_count(factors[j]);
  gen args = gen_new_vecteur(count, VECT_LIST);
  vecteur& v = args.vect();
  append_factors(v, r);
  append_factors(v, first);
  for (; k < factors.size(); ++k) {
    const gen& e = factors[k];
    if (gen_is_one(e)) continue;
    // Appending a product node makes a new product; appending any other
    // factor keeps the operation.
    if (gen_is_symbolic_of(e, fn_times)) op = &fn_times;
    append_factors(v, e);
  }
  return gen_symbolic(*op, args);
}

bool is_exact_rational(const gen& g) {
  return gen_is_plain_integer(g) ||
         (g.type == _FRAC && gen_is_plain_integer(g.frac().num) && gen_is_plain_integer(g.frac().den));
}

// The sum of many exact rationals by pairwise combination (a balanced
// tree): adding the terms one after another costs the size of the running
// denominator at every step, about n times the size of the result, where
// the tree costs a few multiplications of the size of the result. Rational
// addition is exact and reduced, so the value is the one of the sequential
// sum.
gen sum_of_rationals(vecteur terms, const eval_context* ctx) {
  while (terms.size() > 1) {
    check_user_interruption();
    std::size_t out = 0;
    for (std::size_t i = 0; i + 1 < terms.size(); i += 2) terms[out++] = gen_add_ctx(terms[i], terms[i + 1], ctx);
    if (terms.size() % 2) terms[out++] = terms.back();
    terms.resize(out);
  }
  return terms.front();
}

}  // namespace

bool is_plain_factor(const gen& e) {
  switch (e.type) {
    case _SMALLINT_: return e.val > 0;
    case _BIGINT: return mpz_sgn(gen_mpz(e)) > 0;
    case _IDNT: return !gen_equal(e, symbol_undef) && !gen_is_infinity_symbol(e);
    case _SYMB:
      return (gen_is_symbolic_of(e, fn_times) || gen_is_symbolic_of(e, fn_pow)) && e.symb().argument.type == _VECT;
    default: return false;
  }
}

gen cmd_plus(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT) return gen_is_infinity_symbol(x) ? const_plus_infinity : x;
  const vecteur& terms = x.vect();
  if (terms.empty()) return gen(0);
  if (terms.size() == 1) return terms.front();
  if (terms.size() > 8 && std::all_of(terms.begin(), terms.end(), is_exact_rational)) return sum_of_rationals(terms, ctx);
  if (terms.size() == 2) {
    const gen& a = terms[0];
    const gen& b = terms[1];
    if ((is_nonzero_integer_or_symbolic(b) && gen_is_plain_summand(a)) ||
        (is_nonzero_integer_or_symbolic(a) && gen_is_plain_summand(b)))
      return gen_symbolic(fn_plus, x);
    return gen_add_ctx(a, b, ctx);
  }
  gen s = gen_add_ctx(terms[0], terms[1], ctx);
  std::size_t next = 2;
  while (next < terms.size()) {
    if (is_sum_node_of_several(s)) {
      next = extend_sum_node(s, terms, next, ctx);
      if (next == terms.size()) break;
    }
    gen_add_inplace(s, terms[next], ctx);
    ++next;
  }
  return s;
}

gen cmd_multiply(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT) return x;
  // The integer factors multiply into one integer of at most the sum of
  // their sizes: one past the size bound is refused before the first
  // product, not after the first few have taken their minutes.
  std::uint64_t bits = 0;
  for (const gen& e : x.vect()) bits += integer_bit_length(e);
  check_integer_result_bits(bits, "Mul");
  const vecteur& factors = x.vect();
  if (std::all_of(factors.begin(), factors.end(), is_plain_factor)) {
    check_user_interruption();
    return product_of_plain_factors(factors, ctx);
  }
  gen r(1);
  for (const gen& e : x.vect()) {
    if (gen_is_symbolic_of(e, fn_inv) && e.symb().argument.type != _VECT)
      r = gen_div(r, e.symb().argument);
    else
      r = gen_mul_ctx(r, e, ctx);
  }
  return r;
}

gen cmd_neg(const gen& x) { return gen_neg(x); }

gen cmd_id(const gen& x) { return x; }

gen cmd_equal(const gen& args) {
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_type(nullptr);
  return gen_make_equation(args.vect()[0], args.vect()[1]);
}

gen cmd_equal_equal(const gen& args, const eval_context* ctx) {
  if (args.type == _VECT && args.vect().size() == 2)
    return gen(gen_equal_ctx(args.vect()[0], args.vect()[1], ctx) ? 1 : 0);
  return gen_symbolic(fn_same, args);
}

}  // namespace zarn
