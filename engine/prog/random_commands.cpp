#include "prog/random_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/iquo.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/longfloat.h"
#include "values/numbers.h"

namespace zarn {

namespace {

constexpr int draw_range = 32768;  // draws lie in 0 .. draw_range - 1

bool is_exact_integer(const gen& g) { return g.type == _SMALLINT_ || g.type == _BIGINT; }

// m distinct positions among 0 .. pool_size - 1, drawn without replacement:
// each draw picks index floor(d r / 32768) among the r positions not taken
// yet, counted in increasing order. The pool is never built, so a sample
// of a wide integer range costs memory for the sample only.
std::vector<std::int64_t> sample_positions(std::int64_t m, std::int64_t pool_size, const eval_context* ctx) {
  if (m > pool_size) raise_invalid_dimension(ctx);
  std::vector<std::int64_t> positions;
  std::vector<std::int64_t> taken;  // sorted
  positions.reserve(static_cast<std::size_t>(m));
  for (std::int64_t i = 0; i < m; ++i) {
    const std::int64_t remaining = pool_size - i;
    const std::int64_t d = random_draw(ctx);
    std::int64_t position = d * remaining / draw_range;
    // The position-th free slot: step over the taken slots before it.
    auto it = taken.begin();
    for (; it != taken.end() && *it <= position; ++it) ++position;
    taken.insert(it, position);
    positions.push_back(position);
  }
  return positions;
}

}  // namespace

gen random_in_range(const vecteur& bounds, const eval_context* ctx) {
  if (bounds.empty()) raise_invalid_dimension(ctx);
  gen a = bounds.front();
  gen b = bounds.back();
  if (gen_equal(a, b)) return a;
  if (eval_context_syntax_mode(ctx) == 1 && is_exact_integer(a) && is_exact_integer(b)) {
    if (gen_is_greater_equal(a, b, ctx)) std::swap(a, b);
    // Enough 15-bit draws to cover the width, read as the digits of r in
    // base 32768; a + r (b - a) / 32768^n lies in a .. b - 1.
    const gen width = gen_sub(b, a);
    const int n = gen_bindigits(width) / 15 + 1;
    gen r(0);
    for (int k = 0; k < n; ++k) r = gen_add(gen_mul(r, gen(draw_range)), gen(random_draw(ctx)));
    return gen_add(a, gen_iquo(gen_mul(r, width), gen_pow_int(gen(draw_range), n)));
  }
  if (a.type == _LONGFLOAT && b.type == _LONGFLOAT) {
    // As many draws as the precision of a holds base-32768 digits, plus one.
    const double bits = static_cast<double>(a.lf().precision());
    const int k = static_cast<int>(std::floor(bits * std::log(2.0) / std::log(static_cast<double>(draw_range))));
    gen r(0);
    for (int i = 0; i <= k; ++i) r = gen_add(gen_mul(r, gen(draw_range)), gen(random_draw(ctx)));
    const gen fraction = gen_div(r, gen_pow_int(gen(draw_range), k + 1));
    return gen_add(a, gen_mul(gen_sub(b, a), fraction));
  }
  const gen da = gen_evalf_double(a, 1, ctx);
  const gen db = gen_evalf_double(b, 1, ctx);
  if (da.type == _DOUBLE_ && db.type == _DOUBLE_) {
    const double d = random_draw(ctx);
    return gen(da.dbl + d / draw_range * (db.dbl - da.dbl));
  }
  return rand_make(gen_from_vecteur(bounds, VECT_SEQUENCE));
}

gen random_sample(int n, const vecteur& list, const eval_context* ctx) {
  const std::int64_t m = std::llabs(static_cast<long long>(n));
  vecteur result;
  for (std::int64_t position : sample_positions(m, static_cast<std::int64_t>(list.size()), ctx))
    result.push_back(list[static_cast<std::size_t>(position)]);
  return gen_from_vecteur(std::move(result), VECT_LIST);
}

gen cmd_rand(const gen& args, const eval_context* ctx) {
  if (args.type == _SMALLINT_) {
    const int n = args.val;
    const double d = random_draw(ctx);
    int r = static_cast<int>(std::trunc(n * (d / draw_range)));
    if (eval_context_syntax_mode(ctx) == 3) r += n >= 0 ? 1 : -1;
    return gen(r);
  }
  if (args.type == _BIGINT) return random_in_range(vecteur_of2(gen(0), args), ctx);
  if (args.type == _VECT) {
    const vecteur& v = args.vect();
    if (v.empty()) return gen(random_draw(ctx));
    if (v.size() == 2) {
      if (v[0].type == _SMALLINT_ && v[1].type == _VECT) return random_sample(v[0].val, v[1].vect(), ctx);
      return random_in_range(v, ctx);
    }
    if (v.size() == 3 && v[0].type == _SMALLINT_ && v[1].type == _SMALLINT_ && v[2].type == _SMALLINT_) {
      // abs(n) distinct integers of a .. b, drawn as from the list of them.
      const std::int64_t low = std::min(v[1].val, v[2].val);
      const std::int64_t high = std::max(v[1].val, v[2].val);
      const std::int64_t m = std::llabs(static_cast<long long>(v[0].val));
      vecteur result;
      for (std::int64_t position : sample_positions(m, high - low + 1, ctx))
        result.push_back(gen_from_int64(low + position));
      return gen_from_vecteur(std::move(result), VECT_LIST);
    }
    return rand_make(args);
  }
  if (gen_is_symbolic_of(args, fn_interval)) {
    const gen& bounds = args.symb().argument;
    if (bounds.type == _VECT && bounds.vect().size() == 2) {
      // A function of no argument that draws anew at each call.
      const gen body = rand_make(gen_from_vecteur(bounds.vect(), VECT_SEQUENCE));
      const gen none = gen_from_vecteur(vecteur(), VECT_SEQUENCE);
      return program_make(none, none, body, const_cast<eval_context*>(ctx));
    }
  }
  return rand_make(args);
}

}  // namespace zarn
