// Denesting of square roots over multi-quadratic fields.
//
// The numbers handled are rational combinations of sqrt(m) for square-free
// integers m, stored by the set of primes of m. To take the square root of
// X = a + b*sqrt(p) (p the largest prime of X, a and b free of it) the
// classical criterion is used: sqrt(X) = u + v*sqrt(p) with u, v free of p
// exists exactly when N = a^2 - p*b^2 is a square s^2 in the field of a and
// b; then u^2 = (a +- s)/2 and v = b/(2u), and the square roots of u^2 and
// of N are found the same way, one prime less each time. The square root of
// a rational number may bring new primes (sqrt(2+sqrt(3)) = (sqrt(6) +
// sqrt(2))/2); that of N may not, or nothing would be gained.
#include "normal/radical_denest.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/evalf.h"
#include "arith/fraction_pair.h"
#include "elementary/commands.h"
#include "elementary/sqrt_log_commands.h"
#include "poly/cyclotomic.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/numbers.h"
#include "values/small_records.h"

namespace zarn {

namespace {

// The primes of a square-free integer, increasing.
using radical_key = std::vector<int>;
// The coefficient (a non-zero rational) of each sqrt(product of the key).
using surd_sum = std::map<radical_key, gen>;

constexpr int largest_trial_prime_square = 541 * 541;
constexpr std::size_t most_primes = 8;

void add_term(surd_sum& a, const radical_key& k, const gen& c) {
  auto it = a.find(k);
  if (it == a.end()) {
    if (!gen_is_exactly_zero(c)) a.emplace(k, c);
    return;
  }
  it->second = gen_add(it->second, c);
  if (gen_is_exactly_zero(it->second)) a.erase(it);
}

surd_sum sum(const surd_sum& a, const surd_sum& b) {
  surd_sum out = a;
  for (const auto& [k, c] : b) add_term(out, k, c);
  return out;
}

surd_sum scaled(const surd_sum& a, const gen& q) {
  surd_sum out;
  if (gen_is_exactly_zero(q)) return out;
  for (const auto& [k, c] : a) out.emplace(k, gen_mul(c, q));
  return out;
}

surd_sum product(const surd_sum& a, const surd_sum& b) {
  surd_sum out;
  for (const auto& [ka, ca] : a)
    for (const auto& [kb, cb] : b) {
      radical_key k;
      gen c = gen_mul(ca, cb);
      std::size_t i = 0, j = 0;
      while (i < ka.size() || j < kb.size()) {
        if (j == kb.size() || (i < ka.size() && ka[i] < kb[j])) {
          k.push_back(ka[i++]);
        } else if (i == ka.size() || kb[j] < ka[i]) {
          k.push_back(kb[j++]);
        } else {
          // sqrt(p)*sqrt(p) = p
          c = gen_mul(c, gen(ka[i]));
          ++i;
          ++j;
        }
      }
      add_term(out, k, c);
    }
  return out;
}

surd_sum rational(const gen& q) {
  surd_sum out;
  add_term(out, radical_key{}, q);
  return out;
}

bool is_rational(const surd_sum& a) { return a.empty() || (a.size() == 1 && a.begin()->first.empty()); }

gen rational_part(const surd_sum& a) {
  auto it = a.find(radical_key{});
  return it == a.end() ? gen(0) : it->second;
}

std::set<int> primes_of(const surd_sum& a) {
  std::set<int> out;
  for (const auto& term : a) out.insert(term.first.begin(), term.first.end());
  return out;
}

// a = x + y*sqrt(p) with x and y free of p.
void split_at(const surd_sum& a, int p, surd_sum& x, surd_sum& y) {
  x.clear();
  y.clear();
  for (const auto& [k, c] : a) {
    if (std::find(k.begin(), k.end(), p) == k.end()) {
      add_term(x, k, c);
    } else {
      radical_key rest;
      for (int q : k)
        if (q != p) rest.push_back(q);
      add_term(y, rest, c);
    }
  }
}

surd_sum with_sqrt(const surd_sum& y, int p) { return product(y, surd_sum{{radical_key{p}, gen(1)}}); }

// 1/a through the conjugate in its largest prime; false for zero.
bool inverse(const surd_sum& a, surd_sum& out) {
  check_stack_depth();
  if (a.empty()) return false;
  if (is_rational(a)) {
    out = rational(gen_inv(rational_part(a), nullptr));
    return true;
  }
  const int p = *primes_of(a).rbegin();
  surd_sum x, y;
  split_at(a, p, x, y);
  const surd_sum conjugate = sum(x, scaled(with_sqrt(y, p), gen(-1)));
  surd_sum norm_inverse;
  if (!inverse(product(a, conjugate), norm_inverse)) return false;
  out = product(conjugate, norm_inverse);
  return true;
}

// The square root of the rational q > 0, as s/b*sqrt(t).
bool rational_sqrt(const gen& q, surd_sum& out) {
  if (!gen_is_strictly_positive(q, nullptr)) return false;
  const gen a = q.type == _FRAC ? q.frac().num : q;
  const gen b = q.type == _FRAC ? q.frac().den : gen(1);
  gen t, s;
  bool positive = true;
  integer_square_split(gen_mul(a, b), t, s, positive);
  radical_key k;
  if (!gen_is_one(t)) {
    gen rest = t;
    for (const gen_with_multiplicity& f : integer_trial_division_factors(rest)) {
      if (f.value.type != _SMALLINT_ || f.value.val > largest_trial_prime_square || f.multiplicity != 1) return false;
      k.push_back(f.value.val);
    }
    std::sort(k.begin(), k.end());
  }
  out.clear();
  add_term(out, k, gen_div(s, b));
  return true;
}

// A rational number as expression.
bool rational_value(const gen& g) {
  return g.type == _SMALLINT_ || g.type == _BIGINT || (g.type == _FRAC && gen_is_plain_integer(g.frac().num));
}

bool parse(const gen& g, surd_sum& out);

bool parse_power(const gen& base, const gen& exponent, surd_sum& out) {
  if (exponent.type == _FRAC && gen_equal(exponent.frac().den, gen(2)) && exponent.frac().num.type == _SMALLINT_) {
    if (!rational_value(base)) return false;
    surd_sum root;
    if (!rational_sqrt(base, root)) return false;
    int n = exponent.frac().num.val;
    if (n < 0) {
      if (!inverse(root, root)) return false;
      n = -n;
    }
    if (n > 16) return false;
    out = rational(gen(1));
    for (int i = 0; i < n; ++i) out = product(out, root);
    return true;
  }
  if (exponent.type != _SMALLINT_ || std::abs(exponent.val) > 16) return false;
  surd_sum b;
  if (!parse(base, b)) return false;
  if (exponent.val < 0 && !inverse(b, b)) return false;
  out = rational(gen(1));
  for (int i = 0; i < std::abs(exponent.val); ++i) out = product(out, b);
  return true;
}

bool parse(const gen& g, surd_sum& out) {
  check_stack_depth();
  if (rational_value(g)) {
    out = rational(g);
    return true;
  }
  if (g.type != _SYMB) return false;
  const function_ref& op = g.symb().operation;
  const gen& arg = g.symb().argument;
  if (op == fn_plus || op == fn_times) {
    const bool is_sum = op == fn_plus;
    out = rational(gen(is_sum ? 0 : 1));
    const vecteur single{arg};
    const vecteur& terms = arg.type == _VECT ? arg.vect() : single;
    for (const gen& t : terms) {
      surd_sum x;
      if (!parse(t, x)) return false;
      out = is_sum ? sum(out, x) : product(out, x);
    }
    return true;
  }
  if (op == fn_minus && arg.type != _VECT) {
    if (!parse(arg, out)) return false;
    out = scaled(out, gen(-1));
    return true;
  }
  if (op == fn_inv && arg.type != _VECT) {
    surd_sum x;
    return parse(arg, x) && inverse(x, out);
  }
  if (op == fn_sqrt && arg.type != _VECT) return rational_value(arg) && rational_sqrt(arg, out);
  if (op == fn_pow && arg.type == _VECT && arg.vect().size() == 2) return parse_power(arg.vect()[0], arg.vect()[1], out);
  return false;
}

double approximate(const surd_sum& a) {
  double v = 0;
  for (const auto& [k, c] : a) {
    double m = 1;
    for (int p : k) m *= p;
    const gen d = gen_evalf_double(c, 1, nullptr);
    if (d.type != _DOUBLE_) return 0;
    v += d.dbl * std::sqrt(m);
  }
  return v;
}

// The square root of x inside the field of the primes in allowed, or, with
// may_extend, with the new primes that square roots of rational numbers
// bring.
bool square_root(const surd_sum& x, const std::set<int>& allowed, bool may_extend, surd_sum& out) {
  check_stack_depth();
  if (x.empty()) {
    out.clear();
    return true;
  }
  if (is_rational(x)) {
    if (!rational_sqrt(rational_part(x), out)) return false;
    if (may_extend) return true;
    for (int p : primes_of(out))
      if (!allowed.count(p)) return false;
    return true;
  }
  const int p = *primes_of(x).rbegin();
  std::set<int> smaller = allowed;
  smaller.erase(p);
  surd_sum a, b;
  split_at(x, p, a, b);
  if (b.empty()) return false;
  // N = a^2 - p*b^2 must be a square of the smaller field.
  const surd_sum n = sum(product(a, a), scaled(product(b, b), gen(-p)));
  surd_sum s;
  if (!square_root(n, smaller, false, s)) return false;
  for (int sign : {1, -1}) {
    const surd_sum w = scaled(sum(a, scaled(s, gen(sign))), gen_div(gen(1), gen(2)));
    if (w.empty()) continue;
    surd_sum u, inverse_u;
    if (!square_root(w, smaller, may_extend, u) || !inverse(u, inverse_u)) continue;
    const surd_sum v = scaled(product(b, inverse_u), gen_div(gen(1), gen(2)));
    out = sum(u, with_sqrt(v, p));
    return true;
  }
  return false;
}

gen to_expression(const surd_sum& a, const eval_context* ctx) {
  gen out(0);
  for (const auto& [k, c] : a) {
    gen m(1);
    for (int p : k) m = gen_mul(m, gen(p));
    out = gen_add(out, k.empty() ? c : gen_mul(c, cmd_sqrt(m, ctx)));
  }
  return out;
}

}  // namespace

bool is_wide_nested_square_root(const gen& g) {
  if (g.type != _SYMB) return false;
  const gen& arg = g.symb().argument;
  gen base;
  if (g.symb().operation == fn_sqrt && arg.type != _VECT) {
    base = arg;
  } else if (g.symb().operation == fn_pow && arg.type == _VECT && arg.vect().size() == 2 &&
             arg.vect()[1].type == _FRAC && gen_equal(arg.vect()[1].frac().den, gen(2))) {
    base = arg.vect()[0];
  } else {
    return false;
  }
  surd_sum x;
  return parse(base, x) && primes_of(x).size() >= 2;
}

bool denest_square_root(const gen& u, gen& out, const eval_context* ctx) {
  surd_sum x;
  if (!parse(u, x) || is_rational(x)) return false;
  const std::set<int> primes = primes_of(x);
  if (primes.size() > most_primes || approximate(x) <= 0) return false;
  surd_sum y;
  if (!square_root(x, primes, true, y)) return false;
  if (approximate(y) < 0) y = scaled(y, gen(-1));
  // The root squares back to the radicand exactly.
  const surd_sum check = sum(product(y, y), scaled(x, gen(-1)));
  if (!check.empty()) return false;
  out = to_expression(y, ctx);
  return true;
}

}  // namespace zarn
