// Vectors and matrices of random entries.
#include "linalg/random_vectors.h"

#include <cmath>

#include "arith/eval.h"
#include "platform/crt_rand.h"
#include "prog/commands.h"
#include "prog/random_commands.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Draws entries by a law and collects them into vectors or matrices. The commands read the sizes
// and pass the law down to the single-entry draw, which tests its kind anew for each entry. Draws
// made through the context share its generator, so their order affects the results, while
// evaluation_points advances a private state.
gen random_entry(const gen& law, const eval_context* ctx) {
  if (gen_is_zero(law)) {
    // Truncated toward zero: 0 covers the draws of -1 < x < 1, so it is
    // twice as likely as any other value.
    const int d = random_draw(ctx);
    // The smallest value comes from one draw alone: d = 0 gives -100, while d = 1 gives -99.99,
    // cut to -99. The largest draw, 32767, gives 99.
    return gen(static_cast<int>(d * 200.0 / 32768.0 - 100.0));
  }
  if (law.type == _SMALLINT_) return cmd_rand(law, ctx);
  if (gen_is_symbolic_of(law, fn_interval) && is_pair(law.symb().argument))
    return cmd_rand(gen_from_vecteur(law.symb().argument.vect()), ctx);
  if (gen_is_symbolic_of(law, fn_program)) return gen_apply(law, gen_from_vecteur(vecteur(), VECT_SEQUENCE), ctx);
  return gen_eval(law, eval_context_eval_level(ctx), ctx);
}

// A size: an immediate integer, or a double truncated toward zero.
int read_size(const gen& g) {
  if (g.type == _SMALLINT_) return g.val;
  // The range is tested before the cast because converting a double outside the int range is
  // undefined. 3.9 reads as 3; infinities and NaN raise the error.
  if (g.type == _DOUBLE_ && std::isfinite(g.dbl) && std::fabs(g.dbl) < 2147483647.0)
    return static_cast<int>(std::trunc(g.dbl));
  raise_bad_argument_value(nullptr);
}

}  // namespace

vecteur vecteur_random(int n, const gen& law, const eval_context* ctx) {
  const std::size_t count = n < 1 ? 1 : static_cast<std::size_t>(n);
  // The size check comes before the reservation, so an excessive count is handled before memory is
  // requested.
  check_list_size(static_cast<double>(count), ctx);
  vecteur v;
  v.reserve(count);
  for (std::size_t k = 0; k < count; ++k) v.push_back(random_entry(law, ctx));
  return v;
}

// Successive calls continue the same sequence, since the state stays in the object; two new
// objects yield the same points.
vecteur evaluation_points::next(std::size_t n) {
  vecteur v;
  v.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    // The generator's state moves on as in random_draw.
    const int draw = crt_rand_next(state_);
    v.push_back(gen(static_cast<int>(static_cast<double>(draw) * 200.0 / 32768.0 - 100.0)));
  }
  return v;
}

vecteur matrix_random(int rows, int columns, const gen& law, const eval_context* ctx) {
  const int count = rows < 1 ? 1 : rows;
  // The column count is clamped here just for the check; vecteur_random clamps it again for each
  // row. Rows are drawn from first to last.
  check_matrix_size(count, columns < 1 ? 1 : columns);
  vecteur m;
  m.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) m.push_back(gen_from_vecteur(vecteur_random(columns, law, ctx)));
  return m;
}

gen cmd_randvector(const gen& arg, const eval_context* ctx) {
  if (arg.type == _DOUBLE_ || arg.type == _SMALLINT_) return gen_from_vecteur(vecteur_random(read_size(arg), gen(0), ctx));
  // A one-element list is unwrapped, so [5] behaves as 5.
  if (arg.type == _VECT && arg.vect().size() == 1) return cmd_randvector(arg.vect().front(), ctx);
  if (arg.type == _VECT && arg.vect().size() == 2)
    return gen_from_vecteur(vecteur_random(read_size(arg.vect()[0]), arg.vect()[1], ctx));
  raise_bad_argument_value(nullptr);
}

gen cmd_ranm(const gen& arg, const eval_context* ctx) {
  // A lone size gives a vector, not a matrix.
  if (arg.type == _DOUBLE_ || arg.type == _SMALLINT_) return gen_from_vecteur(vecteur_random(read_size(arg), gen(0), ctx));
  if (arg.type != _VECT || arg.vect().empty()) raise_bad_argument_value(nullptr);
  const vecteur& v = arg.vect();
  if (v.size() == 1) return cmd_ranm(v.front(), ctx);
  const int rows = read_size(v[0]);
  const int columns = read_size(v[1]);
  const gen law = v.size() == 3 ? v[2] : gen(0);
  return gen_from_vecteur(matrix_random(rows, columns, law, ctx));
}

}  // namespace zarn
