// Expansion of products and powers (expand) and of elementary functions of
// sums and multiples (texpand, trigexpand, expexpand, lnexpand).
//
// expand rewrites the nodes of an expression bottom-up: products are
// distributed, integer powers of sums expanded term by term by the
// multinomial formula, and like terms collected at the end (the canonical
// sum of arith/canonical.h). A polynomial over identifiers with rational
// coefficients takes a shortcut through the sparse polynomial product
// instead: the same canonical sum, built from the polynomial's terms, so
// that large expansions cost a polynomial product and one sort.
#include "calculus/expand.h"
#include "platform/startup_code.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "arith/arith.h"
#include "calculus/commands.h"
#include "calculus/rewrite.h"
#include "elementary/commands.h"
#include "elementary/equation_sides.h"
#include "elementary/exp_command.h"
#include "elementary/operator_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/tan_atan_commands.h"
#include "elementary/trig_commands.h"
#include "normal/commands.h"
#include "normal/normal.h"
#include "platform/heap.h"
#include "poly/poly_arith.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "poly/polynome.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/small_blocks.h"

namespace zarn {

function_ref fn_texpand, fn_trigexpand, fn_expexpand, fn_lnexpand;

namespace {

bool is_sum_node(const gen& g) { return gen_is_symbolic_of(g, fn_plus) && g.symb().argument.type == _VECT; }
bool is_product_node_of_list(const gen& g) { return gen_is_symbolic_of(g, fn_times) && g.symb().argument.type == _VECT; }
bool is_negation_node(const gen& g) { return gen_is_symbolic_of(g, fn_minus) && g.symb().argument.type != _VECT; }

gen unevaluated_sum(vecteur terms) { return gen_symbolic(fn_plus, gen_from_vecteur(std::move(terms))); }
gen unevaluated_product(vecteur factors) { return gen_symbolic(fn_times, gen_from_vecteur(std::move(factors))); }

// ---------------------------------------------------------------------------
// The polynomial shortcut.

// Whether the conversion of a polynomial to its sum sorts packed keys of one
// word when they fit (expand_compact_sort_keys).
bool compact_sort_keys = true;
// The size of a sum from which the conversion gives the free memory of the
// polynomial back to the system.
constexpr std::size_t large_sum_terms = std::size_t{1} << 15;

bool is_rational_number(const gen& g) {
  return gen_is_plain_integer(g) ||
         (g.type == _FRAC && gen_is_plain_integer(g.pair()[0]) && gen_is_plain_integer(g.pair()[1]));
}

// inv(c) for a non-zero rational c: the number 1/c kept as a node inside
// products.
bool is_inverse_of_rational(const gen& e) {
  return gen_is_symbolic_of(e, fn_inv) && is_rational_number(e.symb().argument) &&
         !gen_is_exactly_zero(e.symb().argument);
}

// Checks that e is a polynomial expression over identifiers and collects
// its identifiers in order of first appearance.
bool collect_polynomial_variables(const gen& e, vecteur& vars) {
  check_stack_depth();
  if (is_rational_number(e)) return true;
  if (e.type == _IDNT) {
    for (const gen& v : vars)
      if (same_identifier(v, e)) return true;
    vars.push_back(e);
    return true;
  }
  if (e.type != _SYMB) return false;
  const symbolic_node& node = e.symb();
  if (is_inverse_of_rational(e)) return true;
  if (is_negation_node(e)) return collect_polynomial_variables(node.argument, vars);
  if (is_sum_node(e) || is_product_node_of_list(e)) {
    if (node.argument.vect().empty()) return false;
    for (const gen& t : node.argument.vect())
      if (!collect_polynomial_variables(t, vars)) return false;
    return true;
  }
  if (node.operation == fn_pow && is_pair(node.argument)) {
    const gen& n = node.argument.vect()[1];
    return n.type == _SMALLINT_ && n.val >= 0 && collect_polynomial_variables(node.argument.vect()[0], vars);
  }
  return false;
}

polynome polynomial_of_expression(const gen& e, const vecteur& vars) {
  const int dim = static_cast<int>(vars.size());
  if (is_rational_number(e)) return polynome_from_constant(e, dim);
  if (e.type == _IDNT) {
    for (std::size_t k = 0; k < vars.size(); ++k)
      if (same_identifier(vars[k], e)) return polynome_from_monomial(monomial_variable(gen(1), static_cast<int>(k) + 1, dim));
  }
  const symbolic_node& node = e.symb();
  if (is_inverse_of_rational(e)) return polynome_from_constant(gen_div(gen(1), node.argument), dim);
  if (is_negation_node(e)) return polynome_neg(polynomial_of_expression(node.argument, vars));
  const vecteur& args = node.argument.vect();
  if (node.operation == fn_pow) return polynome_pow(polynomial_of_expression(args[0], vars), args[1].val);
  if (node.operation == fn_plus && args.size() > 2) {
    // The coefficients are rational numbers, so the sum is exact and does
    // not depend on the order of the additions: the terms are added in
    // pairs, then the pairs in pairs, and so on, each monomial merged
    // about log2(n) times instead of once per later term.
    std::vector<polynome> sums;
    sums.reserve(args.size());
    for (const gen& t : args) {
      check_user_interruption();
      sums.push_back(polynomial_of_expression(t, vars));
    }
    while (sums.size() > 1) {
      std::size_t kept = 0;
      for (std::size_t k = 0; k < sums.size(); k += 2) {
        check_user_interruption();
        if (k + 1 < sums.size())
          sums[kept++] = polynome_add(sums[k], sums[k + 1]);
        else
          sums[kept++] = std::move(sums[k]);
      }
      sums.erase(sums.begin() + static_cast<std::ptrdiff_t>(kept), sums.end());
    }
    return std::move(sums.front());
  }
  polynome acc = polynomial_of_expression(args[0], vars);
  for (std::size_t k = 1; k < args.size(); ++k) {
    check_user_interruption();
    const polynome next = polynomial_of_expression(args[k], vars);
    acc = node.operation == fn_plus ? polynome_add(acc, next) : polynome_mul(acc, next);
  }
  return acc;
}

bool is_positive_integer_other_than_one(const gen& c) {
  if (c.type == _SMALLINT_) return c.val > 1;
  return c.type == _BIGINT && mpz_sgn(gen_mpz(c)) > 0;
}

// A sort key of the rest of a term over identifiers (its exponent vector
// e), such that comparing keys word by word is the total order of the rest
// values (arith/order.h): a rest is a number (the constant term), an
// identifier, a product node or a power node, in that order (tags, then the
// operator names "*" before "^"); products compare by their number of
// factors, then factor by factor (an identifier before a power, then the
// base, then the exponent); powers by base, then exponent. by_base lists the
// variables in factor order and rank[k] is the place of variable k there
// (the name order of the identifiers). The key has dim + 2 words.
void rest_order_key(const index_m& e, const std::vector<std::size_t>& by_base, const std::vector<std::size_t>& rank,
                    std::uint64_t* key) {
  const std::size_t dim = by_base.size();
  std::size_t factors = 0;
  std::uint64_t* out = key + 2;
  for (std::size_t k : by_base) {
    const int n = e[k];
    if (n == 0) continue;
    ++factors;
    *out++ = (static_cast<std::uint64_t>(n != 1) << 62) | (static_cast<std::uint64_t>(rank[k]) << 32) |
             static_cast<std::uint32_t>(n);
  }
  while (out < key + dim + 2) *out++ = 0;
  if (factors == 0) key[0] = 0;
  else if (factors == 1) key[0] = (key[2] >> 62) != 0 ? 3 : 1;
  else key[0] = 2;
  key[1] = key[0] == 2 ? factors : 0;
}

// The words of rest_order_key packed into one machine word, most
// significant first, when they fit beside the term's place and one flag:
// the kind of rest (2 bits), the number of factors of a product, then each
// factor slot as its power flag, its variable's rank and its exponent, the
// unused slots zero. Comparing packed keys is comparing the keys word by
// word.
struct packed_key_layout {
  std::size_t dim = 0;
  int count_bits = 0, rank_bits = 0, exponent_bits = 0, factor_bits = 0, place_bits = 0;
};

// The bits that hold the values 0 to v.
int bits_for(std::uint64_t v) {
  int bits = 0;
  while (v >> bits) ++bits;
  return bits;
}

bool packed_key_layout_for(const polynome& p, std::size_t dim, packed_key_layout& layout) {
  if (dim == 0 || dim > 16) return false;
  int most = 0;
  for (const monomial& m : p.coord) {
    if (m.index.size() != dim) return false;
    for (const int n : m.index) {
      if (n < 0) return false;
      most = std::max(most, n);
    }
  }
  layout.dim = dim;
  layout.count_bits = bits_for(dim);
  layout.rank_bits = bits_for(dim - 1);
  layout.exponent_bits = bits_for(static_cast<std::uint64_t>(most));
  layout.factor_bits = 1 + layout.rank_bits + layout.exponent_bits;
  layout.place_bits = p.coord.size() > 1 ? bits_for(p.coord.size() - 1) : 1;
  const std::size_t total =
      2 + static_cast<std::size_t>(layout.count_bits) + dim * static_cast<std::size_t>(layout.factor_bits) + 1 +
      static_cast<std::size_t>(layout.place_bits);
  return total <= 64;
}

std::uint64_t packed_key(const std::uint64_t* key, const packed_key_layout& layout) {
  std::uint64_t packed = (key[0] << layout.count_bits) | key[1];
  for (std::size_t j = 0; j < layout.dim; ++j) {
    const std::uint64_t w = key[2 + j];
    const std::uint64_t factor = ((w >> 62) << (layout.rank_bits + layout.exponent_bits)) |
                                 (((w >> 32) & 0x3FFFFFFFu) << layout.exponent_bits) | static_cast<std::uint32_t>(w);
    packed = (packed << layout.factor_bits) | factor;
  }
  return packed;
}

// Puts v in the order of the places in the low bits of words (the i-th
// element becomes the one at place words[i] & place_mask), in place, one
// cycle of the permutation at a time, by exchanges (no count changes).
void put_in_place_order(vecteur& v, scratch_words& words, std::uint64_t place_mask) {
  const std::size_t count = v.size();
  std::vector<bool> placed(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (placed[i]) continue;
    // v[i] holds the cycle's first element until it reaches its place.
    for (std::size_t k = i;;) {
      placed[k] = true;
      const auto from = static_cast<std::size_t>(words[k] & place_mask);
      if (from == i) break;
      gen_swap(v[k], v[from]);
      k = from;
    }
  }
}

// The polynomial product makes each term's exponent vector and
// coefficient one after the other, so that the pages of the small blocks
// (values/small_blocks.h) hold both mixed where the limbs of a coefficient
// take a block of the exponent vector's size (two limbs beside four
// exponents), and freeing the exponent vectors alone leaves every such
// page partly used, kept for its class. Those limbs move to blocks taken
// before any of the old ones is released (the blocks released earlier, or
// new pages): then the exponent vectors and the old limbs released leave
// the product's pages free whole, for the blocks of the sum's nodes. A
// coefficient shared with another value keeps its limbs.
void renew_coefficient_limbs(std::vector<monomial>& terms) {
  if (terms.empty() || !small_block_owns(terms.front().index.begin())) return;
  const std::size_t exponent_block = small_block_size(terms.front().index.begin());
  void* (*take)(std::size_t) = nullptr;
  void* (*resize)(void*, std::size_t, std::size_t) = nullptr;
  void (*give_back)(void*, std::size_t) = nullptr;
  mp_get_memory_functions(&take, &resize, &give_back);
  std::vector<void*> old(terms.size());
  auto release_old = [&] {
    for (std::size_t t = 0; t < terms.size(); ++t)
      if (old[t] != nullptr)
        give_back(old[t], static_cast<std::size_t>(gen_mpz(terms[t].coeff)->_mp_alloc) * sizeof(mp_limb_t));
  };
  try {
    for (std::size_t t = 0; t < terms.size(); ++t) {
      const gen& c = terms[t].coeff;
      if (c.type != _BIGINT || c.ref_count() != 1) continue;
      mpz_ptr z = gen_mpz(c);
      const std::size_t bytes = static_cast<std::size_t>(z->_mp_alloc) * sizeof(mp_limb_t);
      if (bytes == 0 || !small_block_owns(z->_mp_d) || small_block_size(z->_mp_d) != exponent_block) continue;
      void* fresh = take(bytes);
      std::memcpy(fresh, z->_mp_d, bytes);
      old[t] = z->_mp_d;
      z->_mp_d = static_cast<mp_limb_t*>(fresh);
    }
  } catch (...) {
    // Out of memory: what has moved stays moved.
    release_old();
    throw;
  }
  release_old();
}

// The canonical sum (sum_regroup) of the terms of p: each term is the
// coefficient times the product of the powers of its variables sorted by
// base, the terms sorted like the canonical sum sorts its coefficient
// pairs (decreasing rest, arith/order.h), the constant term in its place.
// The order is decided on the exponent vectors; it is the order of the
// values only when no two variables share a name, else the values are
// sorted themselves.
//
// p is consumed: once the sort keys are made, the terms are rebuilt from
// the keys alone and the exponent vectors of p are released before the
// sum is built, so that a large sum reuses their memory instead of asking
// the system for fresh pages (on a large expansion, first touches of new
// pages cost as much as building the terms).
gen canonical_sum_of_polynome(polynome p, const vecteur& vars, const eval_context* ctx) {
  const std::size_t dim = vars.size();
  std::vector<std::size_t> by_base(dim);
  for (std::size_t k = 0; k < dim; ++k) by_base[k] = k;
  std::stable_sort(by_base.begin(), by_base.end(),
                   [&](std::size_t a, std::size_t b) { return gen_order_less_base(vars[a], vars[b]); });
  std::vector<std::size_t> rank(dim);
  bool distinct_names = true;
  for (std::size_t k = 0; k < dim; ++k) {
    rank[by_base[k]] = k;
    if (k > 0 && vars[by_base[k - 1]].idnt().name == vars[by_base[k]].idnt().name) distinct_names = false;
  }
  // The powers of each variable, built once and shared by the terms (asked
  // for once per factor of every term: kept inline).
  std::vector<vecteur> powers(dim);
  auto power_of = [&](std::size_t k, int n) __attribute__((always_inline)) -> const gen& {
    vecteur& row = powers[k];
    const auto at = static_cast<std::size_t>(n);
    if (row.size() <= at) row.resize(at + 1);
    if (row[at].type == _SMALLINT_ && row[at].val == 0) row[at] = n == 1 ? vars[k] : gen_pow(vars[k], gen(n), ctx);
    return row[at];
  };
  if (!distinct_names) {
    vecteur factors;
    auto rest_of = [&](const monomial& m) -> gen {
      factors.clear();
      for (std::size_t k : by_base) {
        const int n = m.index[k];
        if (n != 0) factors.push_back(power_of(k, n));
      }
      if (factors.size() == 1) return factors.front();
      return gen_symbolic(fn_times, gen_from_vecteur(factors, VECT_SORTED));
    };
    vecteur pairs;
    gen constant(0);
    for (const monomial& m : p.coord) {
      if (m.index.is_zero()) {
        constant = m.coeff;
        continue;
      }
      pairs.push_back(gen_from_vecteur(vecteur_of2(m.coeff, rest_of(m))));
    }
    if (!gen_is_exactly_zero(constant)) pairs.push_back(gen_from_vecteur(vecteur_of2(gen(1), constant)));
    std::stable_sort(pairs.begin(), pairs.end(), coefficient_pair_order);
    return coefficient_pairs_to_sum(coefficient_pairs_combine(pairs));
  }
  const std::size_t count = p.coord.size();
  vecteur summands;
  // Makes term the term c * factors: used factors in base order, factor(j)
  // giving the rank of the j-th one's variable and its exponent; leading
  // tells that c is an integer above 1. c may be term itself.
  auto make_term = [&](gen& term, gen&& c, bool leading, std::size_t used, auto factor) {
    check_user_interruption();
    if (used == 0) {
      if (&term != &c) gen_swap(term, c);
      return;
    }
    // What gen_mul makes of a positive integer and the rest, built
    // directly: the node *[c, factors...]. The list is made to size and
    // handed over whole.
    vecteur args;
    args.reserve(used + (leading ? 1 : 0));
    if (leading) args.push_back(std::move(c));
    for (std::size_t j = 0; j < used; ++j) {
      const std::pair<std::size_t, int> f = factor(j);
      args.push_back(power_of(by_base[f.first], f.second));
    }
    if (leading) {
      gen made = gen_symbolic(fn_times, gen_from_vecteur(std::move(args), VECT_LIST));
      gen_swap(term, made);
      return;
    }
    const gen rest =
        args.size() == 1 ? args.front() : gen_symbolic(fn_times, gen_from_vecteur(std::move(args), VECT_SORTED));
    gen made = gen_mul(c, rest);
    gen_swap(term, made);
  };
  packed_key_layout layout;
  if (compact_sort_keys && packed_key_layout_for(p, dim, layout)) {
    // One word per term: its packed key, whether its coefficient is an
    // integer above 1, and its place; the coefficients are moved out and
    // the terms of p released before the sort, so that what the sum is
    // built beside is 24 bytes a term.
    if (count >= large_sum_terms) renew_coefficient_limbs(p.coord);
    scratch_words words(count);
    vecteur coefficients;
    coefficients.reserve(count);
    std::vector<std::uint64_t> key(dim + 2);
    for (std::size_t t = 0; t < count; ++t) {
      monomial& m = p.coord[t];
      rest_order_key(m.index, by_base, rank, key.data());
      const index_m released(std::move(m.index));
      const std::uint64_t leading = is_positive_integer_other_than_one(m.coeff) ? 1 : 0;
      words[t] = (((packed_key(key.data(), layout) << 1) | leading) << layout.place_bits) | t;
      coefficients.push_back(std::move(m.coeff));
    }
    std::vector<monomial>().swap(p.coord);
    // The product's terms are free now, and the sum's small nodes come
    // from pages of their own: the free pages go back to the system
    // instead of staying resident beside them.
    if (count >= large_sum_terms) heap_give_back_free_pages();
    // Decreasing rest first (the keys are distinct: the places below them
    // never decide).
    std::sort(words.begin(), words.end(), std::greater<std::uint64_t>());
    const std::uint64_t place_mask = (std::uint64_t{1} << layout.place_bits) - 1;
    // The coefficients in the sorted order, each then made its term where it
    // stands: the array is the sum's list, no second array of the terms
    // beside it.
    put_in_place_order(coefficients, words, place_mask);
    const std::uint64_t factor_mask = (std::uint64_t{1} << layout.factor_bits) - 1;
    const std::uint64_t exponent_mask = (std::uint64_t{1} << layout.exponent_bits) - 1;
    const std::uint64_t rank_mask = (std::uint64_t{1} << layout.rank_bits) - 1;
    const std::uint64_t count_mask = (std::uint64_t{1} << layout.count_bits) - 1;
    for (std::size_t i = 0; i < count; ++i) {
      // The words read go back to the system as the terms take their room.
      if (i % 4096 == 0) words.discard_before(i);
      const std::uint64_t packed = words[i] >> layout.place_bits;
      const bool leading = (packed & 1) != 0;
      const std::uint64_t fields = packed >> 1;
      const std::uint64_t kind = fields >> (layout.count_bits + dim * layout.factor_bits);
      const std::size_t used =
          kind == 0 ? 0 : kind == 2 ? static_cast<std::size_t>((fields >> (dim * layout.factor_bits)) & count_mask) : 1;
      make_term(coefficients[i], std::move(coefficients[i]), leading, used, [&](std::size_t j) {
        const std::uint64_t f = (fields >> ((dim - 1 - j) * layout.factor_bits)) & factor_mask;
        return std::pair<std::size_t, int>(static_cast<std::size_t>((f >> layout.exponent_bits) & rank_mask),
                                           static_cast<int>(f & exponent_mask));
      });
    }
    summands = std::move(coefficients);
  } else {
    const std::size_t stride = dim + 2;
    std::vector<std::uint64_t> keys(count * stride);
    // Whether the coefficient is an integer above 1, decided here in the
    // order of the terms in memory rather than in the sorted order below.
    std::vector<unsigned char> leading_integer(count);
    for (std::size_t t = 0; t < count; ++t) {
      rest_order_key(p.coord[t].index, by_base, rank, &keys[t * stride]);
      const index_m released(std::move(p.coord[t].index));
      leading_integer[t] = is_positive_integer_other_than_one(p.coord[t].coeff);
    }
    std::vector<std::size_t> terms(count);
    for (std::size_t t = 0; t < count; ++t) terms[t] = t;
    // Decreasing rest first.
    std::sort(terms.begin(), terms.end(), [&](std::size_t a, std::size_t b) {
      const std::uint64_t* ka = &keys[a * stride];
      const std::uint64_t* kb = &keys[b * stride];
      for (std::size_t w = 0; w < stride; ++w)
        if (ka[w] != kb[w]) return ka[w] > kb[w];
      return false;
    });
    summands.reserve(count);
    for (std::size_t t : terms) {
      const std::uint64_t* key = &keys[t * stride];
      // The factors in base order, read back from the key: each word holds
      // the rank of the variable and its exponent.
      const std::size_t used = key[0] == 0 ? 0 : key[0] == 2 ? key[1] : 1;
      // Each coefficient is taken once: moved, not shared.
      summands.emplace_back();
      make_term(summands.back(), std::move(p.coord[t].coeff), leading_integer[t] != 0, used, [&](std::size_t j) {
        const std::uint64_t w = key[2 + j];
        return std::pair<std::size_t, int>(static_cast<std::size_t>((w >> 32) & 0x3FFFFFFFu),
                                           static_cast<int>(static_cast<std::uint32_t>(w)));
      });
    }
  }
  if (summands.empty()) return gen(0);
  if (summands.size() == 1) return summands.front();
  return gen_symbolic(fn_plus, gen_from_vecteur(std::move(summands), VECT_SORTED));
}

// ---------------------------------------------------------------------------
// Expansion by rewriting.

gen expand_value(const gen& e, const eval_context* ctx);

// Like terms collected in the sums of r (element by element in a list). A
// single term is left as the rewriting made it: collecting would merge the
// powers x^a*x^b that splitting a sum exponent has just made.
gen regroup_sums(const gen& r, const eval_context* ctx) {
  if (r.type == _VECT) {
    vecteur out;
    out.reserve(r.vect().size());
    for (const gen& element : r.vect()) out.push_back(regroup_sums(element, ctx));
    return gen_from_vecteur(std::move(out), r.subtype);
  }
  return is_sum_node(r) ? sum_regroup(r, ctx) : r;
}

// The factors of a product list with nested products spliced in.
vecteur flattened_factors(const vecteur& factors) {
  vecteur out;
  out.reserve(factors.size());
  for (const gen& f : factors) {
    if (is_product_node_of_list(f)) {
      const vecteur inner = flattened_factors(f.symb().argument.vect());
      out.insert(out.end(), inner.begin(), inner.end());
    } else {
      out.push_back(f);
    }
  }
  return out;
}

// The factors [first, last) multiplied out, split in halves so that the
// sums multiplied together are of similar size.
gen expanded_product_range(vecteur::const_iterator first, vecteur::const_iterator last, const eval_context* ctx) {
  check_stack_depth();
  const auto n = last - first;
  if (n == 0) return gen(1);
  if (n == 1) return *first;
  const auto middle = first + n / 2;
  return distribute_product(expanded_product_range(first, middle, ctx), expanded_product_range(middle, last, ctx), ctx);
}

struct multinomial_state {
  vecteur factorials;  // 0!, 1!, ..., n!
  vecteur terms;       // the terms of the base sum
  int n = 0;
  vecteur out;
};

// Appends the terms of the multinomial expansion whose exponents of the
// terms before k are fixed: used is their total, c the multinomial
// coefficient so far divided by the factorials still to come, product the
// product of those powers.
void multinomial_terms(multinomial_state& s, std::size_t k, int used, const gen& c, const gen& product,
                       const eval_context* ctx) {
  check_stack_depth();
  check_user_interruption();
  if (used == s.n) {
    s.out.push_back(gen_mul(c, product));
    return;
  }
  const gen& t = s.terms[k];
  const int left = s.n - used;
  if (k + 1 == s.terms.size()) {
    const gen coefficient = gen_div(c, s.factorials[static_cast<std::size_t>(left)]);
    s.out.push_back(gen_mul(gen_mul(coefficient, product), expand_value(gen_pow(t, gen(left), ctx), ctx)));
    return;
  }
  for (int j = left; j >= 0; --j)
    multinomial_terms(s, k + 1, used + j, gen_div(c, s.factorials[static_cast<std::size_t>(j)]),
                      expand_value(gen_mul(product, gen_pow(t, gen(j), ctx)), ctx), ctx);
}

gen multinomial_expansion(const gen& base, int n, const eval_context* ctx) {
  if (n == 0) return gen(1);
  multinomial_state s;
  s.terms = base.symb().argument.vect();
  if (s.terms.empty()) raise_bad_argument_value(nullptr);
  if (n == 1) return expand_value(base, ctx);
  if (s.terms.size() == 1) return expand_value(gen_pow(s.terms.front(), gen(n), ctx), ctx);
  s.n = n;
  s.factorials.push_back(gen(1));
  for (int k = 1; k <= n; ++k) s.factorials.push_back(gen_mul(s.factorials.back(), gen(k)));
  const gen& t0 = s.terms.front();
  for (int j0 = n; j0 >= 0; --j0)
    multinomial_terms(s, 1, j0, gen_div(s.factorials[static_cast<std::size_t>(n)], s.factorials[static_cast<std::size_t>(j0)]),
                      expand_value(gen_pow(t0, gen(j0), ctx), ctx), ctx);
  return unevaluated_sum(std::move(s.out));
}

gen expand_value(const gen& e, const eval_context* ctx) {
  gen fast;
  if (expand_polynomial_expression(e, fast, ctx)) return fast;
  return expand_by_rewriting(e, ctx);
}

// ---------------------------------------------------------------------------
// Elementary functions.

// Whether the function f is mentioned by g: g is f, a list holding it, or
// an expression with a node of f.
bool mentions_function(const gen& g, const function_ref& f) {
  check_stack_depth();
  if (g.type == _FUNCTION) return g.func() == f;
  if (g.type == _VECT) {
    for (const gen& element : g.vect())
      if (mentions_function(element, f)) return true;
    return false;
  }
  return contains_operator(g, f);
}

// The Chebyshev recurrence step 2*X*p1 - p0 on coefficient lists.
vecteur chebyshev_step(const vecteur& p0, const vecteur& p1) {
  vecteur next;
  next.reserve(p1.size() + 1);
  for (const gen& c : p1) next.push_back(gen_mul(gen(2), c));
  next.push_back(gen(0));
  const std::size_t offset = next.size() - p0.size();
  for (std::size_t k = 0; k < p0.size(); ++k) next[offset + k] = gen_sub(next[offset + k], p0[k]);
  return next;
}

enum class trig_kind { sin, cos, tan };

gen trig_of(trig_kind kind, const gen& x, const eval_context* ctx) {
  switch (kind) {
    case trig_kind::sin: return cmd_sin(x, ctx);
    case trig_kind::cos: return cmd_cos(x, ctx);
    default: return cmd_tan(x, ctx);
  }
}

gen trig_expand(trig_kind kind, const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (x.type != _SYMB) return trig_of(kind, x, ctx);
  if (is_sum_node(x) && !x.symb().argument.vect().empty()) {
    const vecteur& terms = x.symb().argument.vect();
    const gen b = terms.back();
    const gen a = terms.size() == 2 ? terms.front() : unevaluated_sum(vecteur(terms.begin(), terms.end() - 1));
    if (terms.size() == 1) return trig_expand(kind, b, ctx);
    switch (kind) {
      case trig_kind::sin:
        return gen_add(gen_mul(sin_expand(a, ctx), cos_expand(b, ctx)), gen_mul(cos_expand(a, ctx), sin_expand(b, ctx)));
      case trig_kind::cos:
        return gen_sub(gen_mul(cos_expand(a, ctx), cos_expand(b, ctx)), gen_mul(sin_expand(a, ctx), sin_expand(b, ctx)));
      default: {
        const gen ta = tan_expand(a, ctx);
        const gen tb = tan_expand(b, ctx);
        return gen_div(gen_add(ta, tb), gen_sub(gen(1), gen_mul(ta, tb)));
      }
    }
  }
  if (is_negation_node(x)) {
    const gen y = x.symb().argument;
    if (kind == trig_kind::cos) return cos_expand(y, ctx);
    return gen_neg(trig_expand(kind, y, ctx));
  }
  gen n, r;
  integer_coefficient_split(x, n, r, ctx);
  if (n.type != _SMALLINT_ || n.val == 1 || n.val >= 64) return trig_of(kind, x, ctx);
  const gen c = cmd_cos(r, ctx);
  const gen s = cmd_sin(r, ctx);
  if (kind == trig_kind::cos) return poly_value_by_powers(chebyshev_coefficients(n.val, true), c);
  const gen sine = gen_mul(s, poly_value_by_powers(chebyshev_coefficients(n.val, false), c));
  if (kind == trig_kind::sin) return sine;
  // tan(n*r) = sin(n*r)/cos(n*r) written in tan(r): sin(w) = cos(w)*tan(w),
  // then the even powers of cos(w) left in the normal form become powers of
  // 1 + tan(w)^2.
  gen h = gen_div(sine, poly_value_by_powers(chebyshev_coefficients(n.val, true), c));
  h = rewrite_by_operator_table_plain(h, {fn_sin}, {sin_to_cos_tan}, false, ctx);
  h = non_recursive_normal_core(h, false, ctx);
  h = rewrite_by_operator_table(h, {fn_pow}, {cos_even_power_to_tan}, false, ctx);
  return cmd_non_recursive_normal(h, ctx);
}

gen texpand_core(const gen& e, const eval_context* ctx) {
  return rewrite_by_operator_table(e, {fn_exp, fn_ln, fn_times, fn_sin, fn_cos, fn_tan},
                                   {exp_expand_argument, ln_expand_factored, product_expand, sin_expand, cos_expand,
                                    tan_expand},
                                   false, ctx);
}
gen trigexpand_core(const gen& e, const eval_context* ctx) {
  return rewrite_by_operator_table(e, {fn_sin, fn_cos, fn_tan}, {sin_expand, cos_expand, tan_expand}, false, ctx);
}
gen expexpand_core(const gen& e, const eval_context* ctx) {
  return rewrite_by_operator_table(e, {fn_exp}, {exp_expand_argument}, false, ctx);
}
gen lnexpand_core(const gen& e, const eval_context* ctx) {
  return rewrite_by_operator_table(e, {fn_ln}, {ln_expand_factored}, false, ctx);
}

gen expand_outside_sequences(const gen& e, const eval_context* ctx) {
  if (is_sequence(e) && e.vect().size() == 2) {
    const gen& target = e.vect()[0];
    const gen& which = e.vect()[1];
    std::vector<function_ref> operators;
    std::vector<node_converter> converters;
    const std::pair<function_ref, node_converter> candidates[] = {{fn_ln, ln_expand_factored},
                                                                  {fn_exp, exp_expand_argument},
                                                                  {fn_sin, sin_expand},
                                                                  {fn_cos, cos_expand},
                                                                  {fn_tan, tan_expand}};
    for (const auto& c : candidates) {
      if (!mentions_function(which, c.first)) continue;
      operators.push_back(c.first);
      converters.push_back(c.second);
    }
    return rewrite_by_operator_table(target, operators, converters, false, ctx);
  }
  return expand_value(e, ctx);
}

}  // namespace

// ---------------------------------------------------------------------------

bool expand_polynomial_expression(const gen& e, gen& out, const eval_context* ctx) {
  vecteur vars;
  if (!collect_polynomial_variables(e, vars)) return false;
  out = canonical_sum_of_polynome(polynomial_of_expression(e, vars), vars, ctx);
  return true;
}

gen expand_by_rewriting(const gen& e, const eval_context* ctx) {
  const gen r = rewrite_by_operator_table(e, {fn_times, fn_pow, fn_minus}, {product_expand, power_expand, negation_expand},
                                          false, ctx);
  return regroup_sums(r, ctx);
}

bool expand_compact_sort_keys(bool enabled) {
  const bool previous = compact_sort_keys;
  compact_sort_keys = enabled;
  return previous;
}

gen cmd_expand(const gen& e, const eval_context* ctx) {
  return equation_apply_to_sides(e, expand_outside_sequences, ctx);
}

gen product_expand(const gen& factors, const eval_context* ctx) {
  const gen expanded = expand_value(factors, ctx);
  if (expanded.type != _VECT) return expanded;
  const vecteur flat = flattened_factors(expanded.vect());
  return expanded_product_range(flat.begin(), flat.end(), ctx);
}

gen power_expand(const gen& argument, const eval_context* ctx) {
  if (!is_pair(argument)) return argument;
  const gen& b = argument.vect()[0];
  const gen& p = argument.vect()[1];
  const gen base = expand_value(b, ctx);
  const gen exponent = expand_value(p, ctx);
  if (is_sum_node(p)) {
    vecteur factors;
    for (const gen& t : p.symb().argument.vect()) factors.push_back(gen_pow(base, t, ctx));
    return cmd_multiply(gen_from_vecteur(std::move(factors)), ctx);
  }
  if (p.type == _SMALLINT_ && is_product_node_of_list(b)) {
    vecteur factors;
    for (const gen& f : b.symb().argument.vect()) factors.push_back(gen_pow(expand_value(f, ctx), p, ctx));
    return cmd_multiply(gen_from_vecteur(std::move(factors)), ctx);
  }
  if (p.type == _SMALLINT_ && p.val >= 0 && is_sum_node(b)) return multinomial_expansion(b, p.val, ctx);
  return gen_symbolic2(fn_pow, base, exponent);
}

gen negation_expand(const gen& x, const eval_context* ctx) {
  // A two-element argument is a difference.
  if (is_pair(x)) return gen_sub(expand_value(x.vect()[0], ctx), expand_value(x.vect()[1], ctx));
  return gen_neg(expand_value(x, ctx));
}

gen distribute_product(const gen& a, const gen& b, const eval_context* ctx) {
  const bool a_sum = is_sum_node(a);
  const bool b_sum = is_sum_node(b);
  if (!a_sum && !b_sum) return gen_mul_ctx(a, b, ctx);
  if (!a_sum || !b_sum) {
    const gen& factor = a_sum ? b : a;
    const vecteur& terms = (a_sum ? a : b).symb().argument.vect();
    vecteur out;
    out.reserve(terms.size());
    for (const gen& t : terms) out.push_back(a_sum ? gen_mul_ctx(t, factor, ctx) : gen_mul_ctx(factor, t, ctx));
    return unevaluated_sum(std::move(out));
  }
  const vecteur& as = a.symb().argument.vect();
  const vecteur& bs = b.symb().argument.vect();
  vecteur out;
  out.reserve(as.size() * bs.size());
  for (const gen& x : as) {
    check_user_interruption();
    for (const gen& y : bs) out.push_back(gen_mul_ctx(x, y, ctx));
  }
  return sum_regroup(gen_symbolic(fn_plus, gen_from_vecteur(std::move(out), VECT_SEQUENCE)), ctx);
}

// ---------------------------------------------------------------------------

gen cmd_texpand(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, texpand_core, ctx); }
gen cmd_trigexpand(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, trigexpand_core, ctx); }
gen cmd_expexpand(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, expexpand_core, ctx); }
gen cmd_lnexpand(const gen& e, const eval_context* ctx) { return equation_apply_to_sides(e, lnexpand_core, ctx); }

void integer_coefficient_split(const gen& x, gen& n, gen& r, const eval_context* ctx) {
  check_stack_depth();
  if (is_negation_node(x)) {
    integer_coefficient_split(x.symb().argument, n, r, ctx);
    n = gen_neg(n);
    return;
  }
  if (!is_product_node_of_list(x)) {
    n = gen(1);
    r = x;
    return;
  }
  n = gen(1);
  r = gen(1);
  for (const gen& f : x.symb().argument.vect()) {
    if (f.type == _SMALLINT_) {
      n = gen_mul(n, f);
    } else if (is_negation_node(f)) {
      n = gen_neg(n);
      r = gen_mul_ctx(r, f.symb().argument, ctx);
    } else {
      r = gen_mul_ctx(r, f, ctx);
    }
  }
  if (n.type == _SMALLINT_ && n.val < 0) {
    n = gen_neg(n);
    r = gen_neg(r);
  }
}

gen exp_expand_argument(const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (is_sum_node(x)) {
    vecteur factors;
    for (const gen& t : x.symb().argument.vect()) factors.push_back(exp_expand_argument(t, ctx));
    return unevaluated_product(std::move(factors));
  }
  if (x.type == _SYMB) {
    gen n, r;
    integer_coefficient_split(x, n, r, ctx);
    return gen_pow(cmd_exp(r, ctx), n, ctx);
  }
  return cmd_exp(x, ctx);
}

gen ln_expand(const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (is_product_node_of_list(x)) {
    vecteur terms;
    for (const gen& f : x.symb().argument.vect()) terms.push_back(ln_expand(f, ctx));
    return unevaluated_sum(std::move(terms));
  }
  if (gen_is_symbolic_of(x, fn_inv)) return gen_neg(ln_expand(x.symb().argument, ctx));
  if (gen_is_symbolic_of(x, fn_pow) && is_pair(x.symb().argument))
    return gen_mul_ctx(x.symb().argument.vect()[1], ln_expand(x.symb().argument.vect()[0], ctx), ctx);
  return cmd_ln(x, ctx);
}

namespace {

bool is_real_number_value(const gen& g) {
  return g.type == _SMALLINT_ || g.type == _BIGINT || g.type == _DOUBLE_ || g.type == _LONGFLOAT ||
         (g.type == _FRAC && g.frac().num.type <= _BIGINT && g.frac().den.type <= _BIGINT);
}

// ln(c*u) = ln(c) + ln(u) holds for every u when c > 0 only: ln(-2*x) is
// ln(-2) + ln(x) for x > 0 alone, off by 2*i*pi for x < 0. The factored
// form F with a negative numeric constant c is split as ln(-c) plus the
// logarithms of the other factors, the sign put on one of them (ln(2) +
// ln(-x)); false when F has no such constant.
bool ln_expand_negative_constant(const gen& F, gen& result, const eval_context* ctx) {
  bool negative = false;
  gen rest = F;
  while (is_negation_node(rest)) {
    negative = !negative;
    rest = rest.symb().argument;
  }
  const vecteur factors = is_product_node_of_list(rest) ? rest.symb().argument.vect() : vecteur{rest};
  gen c(1);
  vecteur others;
  for (const gen& f : factors) {
    gen g = f;
    while (is_negation_node(g)) {
      negative = !negative;
      g = g.symb().argument;
    }
    if (is_real_number_value(g))
      c = gen_mul(c, g);
    else
      others.push_back(g);
  }
  if (negative) c = gen_neg(c);
  if (others.empty() || !is_real_number_value(c) || !gen_is_strictly_positive(gen_neg(c), ctx)) return false;
  // The sign goes on a factor that is no power (ln(-(x-1)^2) would not be
  // split further), else on the first one.
  std::size_t k = 0;
  for (std::size_t j = 0; j < others.size(); ++j)
    if (!gen_is_symbolic_of(others[j], fn_pow)) {
      k = j;
      break;
    }
  others[k] = gen_neg(others[k]);
  vecteur terms;
  const gen positive = gen_neg(c);
  if (!gen_is_one(positive)) terms.push_back(cmd_ln(positive, ctx));
  for (const gen& f : others) terms.push_back(ln_expand(f, ctx));
  result = terms.size() == 1 ? terms.front() : unevaluated_sum(std::move(terms));
  return true;
}

}  // namespace

gen ln_expand_factored(const gen& x, const eval_context* ctx) {
  const gen F = function_ref_call(fn_factor, x, ctx);
  gen split;
  if (ln_expand_negative_constant(F, split, ctx)) return split;
  return ln_expand(F, ctx);
}

gen sin_expand(const gen& x, const eval_context* ctx) { return trig_expand(trig_kind::sin, x, ctx); }
gen cos_expand(const gen& x, const eval_context* ctx) { return trig_expand(trig_kind::cos, x, ctx); }
gen tan_expand(const gen& x, const eval_context* ctx) { return trig_expand(trig_kind::tan, x, ctx); }

vecteur chebyshev_coefficients(int n, bool first_kind) {
  vecteur p0 = first_kind ? vecteur_of1(gen(1)) : vecteur();
  vecteur p1 = first_kind ? vecteur_of2(gen(1), gen(0)) : vecteur_of1(gen(1));
  if (n <= 0) return p0;
  for (int k = 1; k < n; ++k) {
    vecteur next = chebyshev_step(p0, p1);
    p0 = std::move(p1);
    p1 = std::move(next);
  }
  return p1;
}

gen poly_value_by_powers(const vecteur& coefficients, const gen& x) {
  if (coefficients.empty()) return gen(0);
  if (gen_is_exactly_zero(x)) return coefficients.back();
  gen sum(0);
  const int degree = static_cast<int>(coefficients.size()) - 1;
  for (int k = 0; k <= degree; ++k) {
    const gen& c = coefficients[static_cast<std::size_t>(k)];
    if (gen_is_exactly_zero(c)) continue;
    sum = gen_add(sum, gen_mul(c, gen_pow_int(x, degree - k)));
  }
  return sum;
}

gen sin_to_cos_tan(const gen& w) { return gen_mul(cmd_cos(w, nullptr), cmd_tan(w, nullptr)); }

gen cos_even_power_to_tan(const gen& argument, const eval_context* ctx) {
  if (!is_pair(argument)) return argument;
  const gen& base = argument.vect()[0];
  const gen& m = argument.vect()[1];
  if (gen_is_symbolic_of(base, fn_cos) && m.type == _SMALLINT_ && m.val % 2 == 0) {
    const gen t = cmd_tan(base.symb().argument, ctx);
    return gen_pow(gen_add(gen(1), gen_pow_int(t, 2)), gen(-m.val / 2), ctx);
  }
  return gen_symbolic(fn_pow, argument);
}

bool contains_operator(const gen& e, const function_ref& f) {
  check_stack_depth();
  // Lists are searched at every level: the arguments of an application
  // f(a, b) of an unknown f sit in a sequence inside the node's argument.
  if (e.type == _VECT) {
    for (const gen& element : e.vect())
      if (contains_operator(element, f)) return true;
    return false;
  }
  if (e.type != _SYMB) return false;
  if (e.symb().operation == f) return true;
  return contains_operator(e.symb().argument, f);
}

gen symb_texpand(const gen& argument) { return gen_symbolic(fn_texpand, argument); }
gen symb_expand(const gen& argument) { return gen_symbolic(fn_expand, argument); }

ZARN_STARTUP_CODE void register_expand_commands() {
  constexpr int function_name_token = 1;
  static const unary_function_eval texpand_object(cmd_texpand, "texpand");
  fn_texpand = function_ref_register(&texpand_object, 0, function_name_token);
  static const unary_function_eval developper_transcendant_object(cmd_texpand, "developper_transcendant");
  function_ref_register(&developper_transcendant_object, 0, function_name_token);
  static const unary_function_eval expexpand_object(cmd_expexpand, "expexpand");
  fn_expexpand = function_ref_register(&expexpand_object, 0, function_name_token);
  static const unary_function_eval lnexpand_object(cmd_lnexpand, "lnexpand");
  fn_lnexpand = function_ref_register(&lnexpand_object, 0, function_name_token);
  static const unary_function_eval trigexpand_object(cmd_trigexpand, "trigexpand");
  fn_trigexpand = function_ref_register(&trigexpand_object, 0, function_name_token);
}

}  // namespace zarn
