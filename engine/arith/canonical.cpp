// Canonical sums and products.
//
// A sum becomes a list of [coefficient, rest] pairs: numbers are summed into
// one constant, every other summand is split into a numeric coefficient and
// a rest whose products are put in canonical form (factors sorted by base,
// leading numbers folded into the coefficient, equal bases merged into one
// power, signs pulled out). The pairs are sorted by decreasing rest
// (coefficient_pair_order) and pairs with equal rests merged; a merged
// coefficient of zero stays. Rebuilt `+` and `*` argument lists carry
// VECT_SORTED so that a later pass takes them as they are.
#include "arith/canonical.h"

#include <algorithm>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/order.h"
#include "arith/pow.h"
#include "elementary/commands.h"
#include "elementary/operator_commands.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

bool is_number_tag(const gen& g) { return g.type <= _COMPLEX; }

gen make_pair(const gen& coefficient, const gen& rest) { return gen_from_vecteur(vecteur_of2(coefficient, rest)); }

gen sorted_product_node(vecteur factors) {
  return gen_symbolic(fn_times, gen_from_vecteur(std::move(factors), VECT_SORTED));
}

// The pair of a product whose factor list has at least one element and is
// not trusted to be canonical.
gen canonical_product_pair(const vecteur& factors, bool trusted, const eval_context* ctx) {
  // Sort by base so that x, -x and x^n meet; numbers come first.
  vecteur sorted = factors;
  std::stable_sort(sorted.begin(), sorted.end(), gen_order_less_base);

  // Fold the leading numbers (and inverses of numbers) into d.
  gen d(1);
  std::size_t i = 0;
  for (; i < sorted.size(); ++i) {
    const gen& f = sorted[i];
    if (is_number_tag(f)) {
      d = gen_mul(d, f);
    } else if (gen_is_symbolic_of(f, fn_inv) && is_number_tag(f.symb().argument)) {
      d = gen_div(d, f.symb().argument);
    } else {
      break;
    }
  }
  vecteur entries;
  if (!gen_is_one(d)) entries.push_back(d);

  // Merge runs of equal bases into one power each, counting the negations
  // taken out on the way.
  int sign_changes = 0;
  while (i < sorted.size()) {
    gen base, exponent;
    if (gen_split_power(sorted[i], base, exponent)) ++sign_changes;
    ++i;
    while (i < sorted.size()) {
      gen next_base, next_exponent;
      const bool negated = gen_split_power(sorted[i], next_base, next_exponent);
      if (!gen_equal(next_base, base)) break;
      if (negated) ++sign_changes;
      exponent = gen_add(exponent, next_exponent);
      ++i;
    }
    entries.push_back(gen_pow(base, exponent, ctx));
  }

  if (sign_changes > 0) {
    const gen product = cmd_multiply(gen_from_vecteur(entries), ctx);
    const gen pair = term_to_coefficient_pair(product, trusted, ctx);
    if (sign_changes % 2 == 0) return pair;
    return make_pair(gen_neg(pair.vect()[0]), pair.vect()[1]);
  }

  if (entries.empty()) entries.push_back(gen(1));
  if (!is_number_tag(entries.front())) return make_pair(gen(1), sorted_product_node(std::move(entries)));
  const gen coefficient = entries.front();
  if (entries.size() == 1) return make_pair(coefficient, gen(1));
  if (entries.size() == 2) return make_pair(coefficient, entries[1]);
  return make_pair(coefficient, sorted_product_node(vecteur(entries.begin() + 1, entries.end())));
}

}  // namespace

gen term_to_coefficient_pair(const gen& t, bool trusted, const eval_context* ctx) {
  check_stack_depth();
  if (is_number_tag(t)) return make_pair(t, gen(1));
  if (t.type != _SYMB) return make_pair(gen(1), t);
  const symbolic_node& node = t.symb();
  if (node.operation == fn_minus) {
    const gen pair = term_to_coefficient_pair(node.argument, trusted, ctx);
    return make_pair(gen_neg(pair.vect()[0]), pair.vect()[1]);
  }
  if (node.operation != fn_times || node.argument.type != _VECT || node.argument.vect().empty())
    return make_pair(gen(1), gen_symbolic(node.operation, gen_canonical_sum(node.argument, ctx)));
  const vecteur& factors = node.argument.vect();
  if (factors.size() == 2 && (trusted || node.argument.subtype == VECT_SORTED))
    return make_pair(factors[0], factors[1]);
  return canonical_product_pair(factors, trusted, ctx);
}

vecteur sum_to_coefficient_pairs(const gen& g, const eval_context* ctx) {
  if (!gen_is_symbolic_of(g, fn_plus)) return vecteur_of1(term_to_coefficient_pair(g, false, ctx));
  const gen& argument = g.symb().argument;
  const bool trusted = argument.type == _VECT && argument.subtype == VECT_SORTED;
  const vecteur summands = gen_to_vecteur(argument);
  vecteur pairs;
  pairs.reserve(summands.size() + 1);
  gen constant(0);
  for (const gen& s : summands) {
    if (is_number_tag(s))
      constant = gen_add(constant, s);
    else
      pairs.push_back(term_to_coefficient_pair(s, trusted, ctx));
  }
  if (!gen_is_exactly_zero(constant)) pairs.push_back(make_pair(gen(1), constant));
  if (trusted) return pairs;
  std::stable_sort(pairs.begin(), pairs.end(), coefficient_pair_order);
  return coefficient_pairs_combine(pairs);
}

gen coefficient_pairs_to_sum(const vecteur& pairs) {
  vecteur summands;
  summands.reserve(pairs.size());
  for (const gen& p : pairs) {
    if (p.type != _VECT || p.vect().size() != 2) raise_bad_argument_type(nullptr);
    const gen& c = p.vect()[0];
    const gen& r = p.vect()[1];
    if (gen_is_symbolic_of(r, fn_times) && r.symb().argument.type == _VECT && r.symb().argument.vect().size() == 1)
      summands.push_back(gen_mul(c, r.symb().argument.vect().front()));
    else
      summands.push_back(gen_mul(c, r));
  }
  if (summands.empty()) return gen(0);
  if (summands.size() == 1) return summands.front();
  return gen_symbolic(fn_plus, gen_from_vecteur(std::move(summands), VECT_SORTED));
}

gen sum_regroup(const gen& g, const eval_context* ctx) {
  return coefficient_pairs_to_sum(sum_to_coefficient_pairs(g, ctx));
}

gen gen_canonical_sum(const gen& g, const eval_context* ctx) {
  if (g.type == _VECT) return apply_elementwise_ctx(g, gen_canonical_sum, ctx);
  return sum_regroup(g, ctx);
}

}  // namespace zarn
