// Products of sines over a power of x on a half-line or the whole line.
#include "integration/sinc_products.h"

#include <algorithm>
#include <vector>

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/evalf.h"
#include "calculus/contains.h"
#include "elementary/command_table.h"
#include "integration/linearity.h"
#include "normal/normal.h"
#include "session/stack_guard.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The factors of e read as c * prod sin(a_k x) * x^power: false when a
// factor is of another kind (a sine in the denominator, a sine of an
// argument with a constant term, another function of x).
struct sinc_factors {
  gen constant = gen(1);
  vecteur slopes;
  int power = 0;
};

bool read_factors(const gen& g, const gen& x, int sign, sinc_factors& out, const eval_context* ctx) {
  check_stack_depth();
  if (gen_equal(g, x)) {
    out.power += sign;
    return true;
  }
  if (!gen_contains_identifier(g, x)) {
    out.constant = gen_mul(out.constant, sign > 0 ? g : gen_inv(g, ctx));
    return true;
  }
  if (g.type != _SYMB) return false;
  const symbolic_node& s = g.symb();
  if (s.operation == fn_times && s.argument.type == _VECT) {
    for (const gen& f : s.argument.vect())
      if (!read_factors(f, x, sign, out, ctx)) return false;
    return true;
  }
  if (s.operation == fn_inv) return read_factors(s.argument, x, -sign, out, ctx);
  if (s.operation == fn_minus && s.argument.type != _VECT) {
    out.constant = gen_neg(out.constant);
    return read_factors(s.argument, x, sign, out, ctx);
  }
  if (s.operation == fn_pow && is_pair(s.argument)) {
    const gen& base = s.argument.vect()[0];
    const gen& n = s.argument.vect()[1];
    if (n.type != _SMALLINT_ || n.val <= 0) return false;
    for (int k = 0; k < n.val; ++k)
      if (!read_factors(base, x, sign, out, ctx)) return false;
    return true;
  }
  if (s.operation == fn_sin && sign > 0) {
    gen a, b;
    if (!gen_is_linear_in(s.argument, x, a, b, ctx) || !gen_is_zero(b) || gen_contains_identifier(a, x)) return false;
    // sin(-a x) = -sin(a x): the slopes are kept positive.
    if (gen_is_strictly_positive(gen_neg(a), ctx)) {
      a = gen_neg(a);
      out.constant = gen_neg(out.constant);
    } else if (!gen_is_strictly_positive(a, ctx)) {
      return false;
    }
    out.slopes.push_back(a);
    return true;
  }
  return false;
}

}  // namespace

bool sinc_product_integral(const gen& e, const gen& x, const gen& a, const gen& b, gen& result,
                           const eval_context* ctx) {
  const bool half_line = gen_is_exactly_zero(a) && gen_is_plus_infinity(b);
  const bool whole_line = gen_is_minus_infinity(a) && gen_is_plus_infinity(b);
  if (!half_line && !whole_line) return false;
  sinc_factors f;
  if (!read_factors(e, x, 1, f, ctx) || f.slopes.empty() ||
      f.power != -static_cast<int>(f.slopes.size()))
    return false;
  // The largest slope first, by value; the condition itself is decided
  // exactly.
  std::vector<std::pair<double, gen>> ordered;
  for (const gen& s : f.slopes) {
    const gen d = gen_evalf_double(s, 1, ctx);
    if (d.type != _DOUBLE_ && d.type != _SMALLINT_) return false;
    ordered.emplace_back(d.type == _DOUBLE_ ? d.dbl : d.val, s);
  }
  std::sort(ordered.begin(), ordered.end(), [](const auto& p, const auto& q) { return p.first > q.first; });
  gen excess = ordered.front().second, product(1);
  for (std::size_t k = 1; k < ordered.size(); ++k) {
    excess = gen_sub(excess, ordered[k].second);
    product = gen_mul(product, ordered[k].second);
  }
  if (!gen_is_positive(cmd_ratnormal(excess), ctx)) return false;
  const gen half = gen_mul(gen_div(symbol_pi, gen(2)), gen_mul(f.constant, product));
  result = cmd_ratnormal(whole_line ? gen_mul(gen(2), half) : half);
  return true;
}

}  // namespace zarn
