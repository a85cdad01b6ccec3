// Permutations and cycles on sequences of machine integers; engine values
// appear only when the arguments are read and the results are built.
#include "algebra/permutations.h"
#include "platform/startup_code.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>

#include "elementary/integer_commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "stats/matrix_row_statistics.h"
#include "values/bigint.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// The shift from the user's values to the 0-based ones.
int perm_index_shift(const eval_context* ctx) { return eval_context_syntax_mode(ctx) > 0 ? 1 : 0; }

// The converted values of a list of immediate integers; false at the first
// element that is not one.
bool perm_read_integers(const vecteur& list, int_sequence& out, const eval_context* ctx) {
  const int shift = perm_index_shift(ctx);
  out.clear();
  out.reserve(list.size());
  for (const gen& e : list) {
    if (e.type != _SMALLINT_) return false;
    // The shift of the smallest integer would overflow; it is no index.
    if (shift && e.val == INT32_MIN) return false;
    out.push_back(e.val - shift);
  }
  return true;
}

// f extended with fixed points up to size n (n >= its size).
int_sequence perm_extended(const int_sequence& f, std::size_t n) {
  int_sequence e = f;
  for (std::size_t i = f.size(); i < n; ++i) e.push_back(static_cast<int>(i));
  return e;
}

gen perm_result(const int_sequence& p, const eval_context* ctx) {
  return gen_from_vecteur(permutation_to_vecteur(p, ctx));
}

// The permutation an argument stands for: a list (else BAV) that is a
// permutation (else BAV).
int_sequence perm_argument(const gen& g, const eval_context* ctx) {
  int_sequence p;
  if (g.type != _VECT || !is_permutation_list(g.vect(), p, ctx)) raise_bad_argument_value(nullptr);
  return p;
}

int_sequence perm_cycle_argument(const gen& g, const eval_context* ctx) {
  int_sequence c;
  if (g.type != _VECT || !is_cycle_list(g.vect(), c, ctx)) raise_bad_argument_value(nullptr);
  return c;
}

// The two operands of a composition: a pair of lists (else BAT), the first
// checked before the second, each a permutation (cycle = false) or a cycle
// (cycle = true) (else BAV).
void perm_pair_arguments(const gen& args, bool first_cycle, bool second_cycle, int_sequence& a, int_sequence& b,
                         const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_type(nullptr);
  const gen& x = args.vect()[0];
  const gen& y = args.vect()[1];
  if (x.type != _VECT || y.type != _VECT) raise_bad_argument_type(nullptr);
  a = first_cycle ? perm_cycle_argument(x, ctx) : perm_argument(x, ctx);
  b = second_cycle ? perm_cycle_argument(y, ctx) : perm_argument(y, ctx);
}

// Fenwick tree over the positions 0 .. n-1 of a pool, each counting 1
// while its value remains: the k-th remaining position in O(log n).
class perm_pool_tree {
 public:
  explicit perm_pool_tree(std::size_t n) : tree_(n + 1, 0) {
    for (std::size_t i = 1; i <= n; ++i) {
      tree_[i] += 1;
      const std::size_t parent = i + (i & (~i + 1));
      if (parent <= n) tree_[parent] += tree_[i];
    }
    top_ = 1;
    while (top_ * 2 <= n) top_ *= 2;
  }
  // The position of the remaining element of rank k (0-based), removed.
  std::size_t take(std::size_t k) {
    std::size_t pos = 0;
    for (std::size_t step = top_; step > 0; step /= 2) {
      const std::size_t next = pos + step;
      if (next < tree_.size() && static_cast<std::size_t>(tree_[next]) <= k) {
        pos = next;
        k -= static_cast<std::size_t>(tree_[next]);
      }
    }
    for (std::size_t i = pos + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] -= 1;
    return pos;
  }

 private:
  std::vector<int> tree_;
  std::size_t top_ = 1;
};

struct perm_sequence_hash {
  std::size_t operator()(const int_sequence& p) const noexcept {
    std::uint64_t h = 1469598103934665603ull;
    for (int v : p) {
      h ^= static_cast<std::uint32_t>(v);
      h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

}  // namespace

int_sequence vecteur_to_int_indices(const vecteur& list, const eval_context* ctx) {
  int_sequence out;
  if (!perm_read_integers(list, out, ctx)) raise_bad_argument_type(nullptr);
  return out;
}

std::vector<int_sequence> vecteur_to_cycles(const vecteur& list, const eval_context* ctx) {
  std::vector<int_sequence> cycles;
  cycles.reserve(list.size());
  for (const gen& c : list) cycles.push_back(perm_cycle_argument(c, ctx));
  return cycles;
}

gen permutations_to_vecteur(const std::vector<int_sequence>& list, const eval_context* ctx) {
  vecteur out;
  out.reserve(list.size());
  for (const int_sequence& p : list) out.push_back(perm_result(p, ctx));
  return gen_from_vecteur(std::move(out));
}

bool is_permutation_list(const vecteur& list, int_sequence& out, const eval_context* ctx) {
  if (!perm_read_integers(list, out, ctx)) return false;
  const int n = static_cast<int>(out.size());
  std::vector<bool> seen(out.size(), false);
  for (int v : out) {
    if (v < 0 || v >= n || seen[static_cast<std::size_t>(v)]) return false;
    seen[static_cast<std::size_t>(v)] = true;
  }
  return true;
}

bool is_cycle_list(const vecteur& list, int_sequence& out, const eval_context* ctx) {
  if (!perm_read_integers(list, out, ctx)) return false;
  for (int v : out)
    if (v < 0) return false;
  // Sorted copy: distinct values in O(k log k) rather than all pairs.
  int_sequence sorted = out;
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

int_sequence random_permutation(int n, const eval_context* ctx) {
  int_sequence result;
  if (n <= 0) return result;
  result.reserve(static_cast<std::size_t>(n));
  perm_pool_tree pool(static_cast<std::size_t>(n));
  for (int m = n; m > 0; --m) {
    const int r = random_draw(ctx);
    std::size_t k = static_cast<std::size_t>(static_cast<double>(m) * (static_cast<double>(r) / 32767.0));
    // r = 32767 gives k = m, one past the pool: it takes the last value.
    if (k >= static_cast<std::size_t>(m)) k = static_cast<std::size_t>(m - 1);
    result.push_back(static_cast<int>(pool.take(k)));
  }
  return result;
}

bool next_permutation_lex(int_sequence& p) {
  if (p.size() < 2) return false;
  std::size_t i = p.size() - 1;
  while (i > 0 && p[i - 1] >= p[i]) --i;
  if (i == 0) return false;
  --i;
  std::size_t j = p.size() - 1;
  while (p[j] <= p[i]) --j;
  std::swap(p[i], p[j]);
  std::reverse(p.begin() + static_cast<std::ptrdiff_t>(i) + 1, p.end());
  return true;
}

bool previous_permutation_lex(int_sequence& p) {
  if (p.size() < 2) return false;
  std::size_t i = p.size() - 1;
  while (i > 0 && p[i - 1] <= p[i]) --i;
  if (i == 0) return false;
  --i;
  std::size_t j = p.size() - 1;
  while (p[j] >= p[i]) --j;
  std::swap(p[i], p[j]);
  std::reverse(p.begin() + static_cast<std::ptrdiff_t>(i) + 1, p.end());
  return true;
}

int_sequence permutation_inverse(const int_sequence& p) {
  int_sequence q(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) q[static_cast<std::size_t>(p[i])] = static_cast<int>(i);
  return q;
}

int_sequence cycle_inverse(const int_sequence& c) { return int_sequence(c.rbegin(), c.rend()); }

int_sequence cycle_to_permutation(const int_sequence& c) {
  if (c.empty()) return {};
  const int m = *std::max_element(c.begin(), c.end());
  int_sequence p = perm_extended({}, static_cast<std::size_t>(m) + 1);
  for (std::size_t j = 0; j + 1 < c.size(); ++j) p[static_cast<std::size_t>(c[j])] = c[j + 1];
  p[static_cast<std::size_t>(c.back())] = c.front();
  return p;
}

int_sequence compose_permutations(const int_sequence& f, const int_sequence& g) {
  const std::size_t n = std::max(f.size(), g.size());
  const int_sequence fe = perm_extended(f, n), ge = perm_extended(g, n);
  int_sequence r(n);
  for (std::size_t i = 0; i < n; ++i) r[i] = fe[static_cast<std::size_t>(ge[i])];
  return r;
}

int_sequence compose_permutation_cycle(const int_sequence& p, const int_sequence& c) {
  return compose_permutations(p, cycle_to_permutation(c));
}

int_sequence compose_cycle_permutation(const int_sequence& c, const int_sequence& p) {
  return compose_permutations(cycle_to_permutation(c), p);
}

int_sequence compose_cycles(const int_sequence& c1, const int_sequence& c2) {
  return compose_permutations(cycle_to_permutation(c1), cycle_to_permutation(c2));
}

int_sequence cycles_to_permutation(const std::vector<int_sequence>& cycles) {
  if (cycles.empty()) return {};
  int_sequence result = cycle_to_permutation(cycles.back());
  for (std::size_t k = cycles.size() - 1; k-- > 0;)
    result = compose_permutations(cycle_to_permutation(cycles[k]), result);
  return result;
}

std::vector<int_sequence> permutation_to_cycles(const int_sequence& p) {
  std::vector<int_sequence> cycles;
  std::size_t n = p.size();
  if (n > 0 && p[n - 1] == static_cast<int>(n - 1)) {
    cycles.push_back({static_cast<int>(n - 1)});
    --n;
  }
  std::vector<bool> visited(n, false);
  for (std::size_t s = 0; s < n; ++s) {
    if (visited[s]) continue;
    int_sequence cycle;
    std::size_t i = s;
    do {
      visited[i] = true;
      cycle.push_back(static_cast<int>(i));
      i = static_cast<std::size_t>(p[i]);
    } while (i != s);
    if (cycle.size() > 1) cycles.push_back(std::move(cycle));
  }
  return cycles;
}

std::vector<int> cycle_lengths(const std::vector<int_sequence>& cycles) {
  std::vector<int> lengths;
  lengths.reserve(cycles.size());
  for (const int_sequence& c : cycles) lengths.push_back(static_cast<int>(c.size()));
  return lengths;
}

int permutation_signature(const int_sequence& p) {
  int sign = 1;
  for (int length : cycle_lengths(permutation_to_cycles(p)))
    if (length % 2 == 0) sign = -sign;
  return sign;
}

gen permutation_order(const int_sequence& p) {
  vecteur lengths;
  for (int length : cycle_lengths(permutation_to_cycles(p))) lengths.push_back(gen(length));
  return cmd_lcm(gen_from_vecteur(std::move(lengths)));
}

std::vector<int_sequence> permutation_group(const int_sequence& p1, const int_sequence& p2) {
  const std::size_t n = std::max(p1.size(), p2.size());
  const int_sequence a = perm_extended(p1, n), b = perm_extended(p2, n);
  std::vector<int_sequence> elements{a, b};
  std::unordered_set<int_sequence, perm_sequence_hash> known{a, b};
  // Each element in list order gives its products by the two generators;
  // the new ones are appended and processed in turn, layer after layer.
  for (std::size_t j = 0; j < elements.size(); ++j) {
    check_user_interruption();
    for (const int_sequence* generator : {&a, &b}) {
      int_sequence product = compose_permutations(*generator, elements[j]);
      if (known.insert(product).second) elements.push_back(std::move(product));
    }
  }
  return elements;
}

gen cmd_randperm(const gen& n, const eval_context* ctx) {
  // A size beyond the machine integers is too long for any list.
  if (n.type == _BIGINT && integer_sign(n) > 0) raise_invalid_dimension(nullptr);
  if (n.type != _SMALLINT_ || n.val < 0) raise_bad_argument_value(nullptr);
  return perm_result(random_permutation(n.val, ctx), ctx);
}

gen cmd_is_permu(const gen& g, const eval_context* ctx) {
  if (g.type != _VECT) raise_bad_argument_value(nullptr);
  int_sequence p;
  return gen(is_permutation_list(g.vect(), p, ctx) ? 1 : 0);
}

gen cmd_is_cycle(const gen& g, const eval_context* ctx) {
  if (g.type != _VECT) raise_bad_argument_value(nullptr);
  int_sequence c;
  return gen(is_cycle_list(g.vect(), c, ctx) ? 1 : 0);
}

gen cmd_perminv(const gen& g, const eval_context* ctx) {
  return perm_result(permutation_inverse(perm_argument(g, ctx)), ctx);
}

gen cmd_cycleinv(const gen& g, const eval_context* ctx) {
  return perm_result(cycle_inverse(perm_cycle_argument(g, ctx)), ctx);
}

gen cmd_cycle2perm(const gen& g, const eval_context* ctx) {
  return perm_result(cycle_to_permutation(perm_cycle_argument(g, ctx)), ctx);
}

gen cmd_permu2mat(const gen& g, const eval_context* ctx) {
  int_sequence p;
  if (g.type != _VECT || !is_permutation_list(g.vect(), p, ctx)) raise_bad_argument_type(nullptr);
  vecteur rows;
  rows.reserve(p.size());
  for (int image : p) {
    vecteur row(p.size(), gen(0));
    row[static_cast<std::size_t>(image)] = gen(1);
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  return gen_from_vecteur(std::move(rows));
}

gen cmd_permu2cycles(const gen& g, const eval_context* ctx) {
  return permutations_to_vecteur(permutation_to_cycles(perm_argument(g, ctx)), ctx);
}

gen cmd_cycles2permu(const gen& g, const eval_context* ctx) {
  if (g.type != _VECT) raise_bad_argument_type(nullptr);
  return perm_result(cycles_to_permutation(vecteur_to_cycles(g.vect(), ctx)), ctx);
}

gen cmd_signature(const gen& g, const eval_context* ctx) {
  if (g.type != _VECT) raise_bad_argument_value(nullptr);
  vecteur_to_int_indices(g.vect(), ctx);  // an element that is no immediate integer: BAT
  return gen(permutation_signature(perm_argument(g, ctx)));
}

gen cmd_permuorder(const gen& g, const eval_context* ctx) { return permutation_order(perm_argument(g, ctx)); }

gen cmd_nextperm(const gen& g, const eval_context* ctx) {
  if (g.type != _VECT) raise_bad_argument_type(nullptr);
  int_sequence p = perm_argument(g, ctx);
  if (!next_permutation_lex(p)) return symbol_undef;
  return perm_result(p, ctx);
}

gen cmd_prevperm(const gen& g, const eval_context* ctx) {
  if (g.type != _VECT) raise_bad_argument_type(nullptr);
  int_sequence p = perm_argument(g, ctx);
  if (!previous_permutation_lex(p)) return symbol_undef;
  return perm_result(p, ctx);
}

gen cmd_p1op2(const gen& args, const eval_context* ctx) {
  int_sequence a, b;
  perm_pair_arguments(args, false, false, a, b, ctx);
  return perm_result(compose_permutations(a, b), ctx);
}

gen cmd_p1oc2(const gen& args, const eval_context* ctx) {
  int_sequence a, b;
  perm_pair_arguments(args, false, true, a, b, ctx);
  return perm_result(compose_permutation_cycle(a, b), ctx);
}

gen cmd_c1op2(const gen& args, const eval_context* ctx) {
  int_sequence a, b;
  perm_pair_arguments(args, true, false, a, b, ctx);
  return perm_result(compose_cycle_permutation(a, b), ctx);
}

gen cmd_c1oc2(const gen& args, const eval_context* ctx) {
  int_sequence a, b;
  perm_pair_arguments(args, true, true, a, b, ctx);
  return perm_result(compose_cycles(a, b), ctx);
}

gen cmd_groupermu(const gen& args, const eval_context* ctx) {
  int_sequence a, b;
  perm_pair_arguments(args, false, false, a, b, ctx);
  return permutations_to_vecteur(permutation_group(a, b), ctx);
}

ZARN_STARTUP_CODE void register_permutation_commands() {
  struct row {
    eval_handler handler;
    const char* name;
  };
  static const row rows[] = {{cmd_randperm, "randperm"},
                             {cmd_nextperm, "nextperm"},
                             {cmd_prevperm, "prevperm"},
                             {cmd_perminv, "perminv"},
                             {cmd_cycleinv, "cycleinv"},
                             {cmd_cycle2perm, "cycle2perm"},
                             {cmd_cycles2permu, "cycles2permu"},
                             {cmd_permu2cycles, "permu2cycles"},
                             {cmd_permu2mat, "permu2mat"},
                             {cmd_is_permu, "is_permu"},
                             {cmd_is_cycle, "is_cycle"},
                             {cmd_signature, "signature"},
                             {cmd_permuorder, "permuorder"},
                             {cmd_groupermu, "groupermu"},
                             {cmd_p1op2, "p1op2"},
                             {cmd_p1oc2, "p1oc2"},
                             {cmd_c1op2, "c1op2"},
                             {cmd_c1oc2, "c1oc2"}};
  // A deque keeps each registered object in place as it grows.
  static std::deque<unary_function_eval> objects;
  if (!objects.empty()) return;
  for (const row& r : rows) {
    objects.emplace_back(r.handler, r.name);
    function_ref_register(&objects.back(), 0, 1);
  }
}

}  // namespace zarn
