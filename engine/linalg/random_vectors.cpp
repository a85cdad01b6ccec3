// Vectors of random entries.
#include "linalg/random_vectors.h"

#include "prog/random_commands.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

vecteur vecteur_random(int n, const gen& law, const eval_context* ctx) {
  const std::size_t count = n < 1 ? 1 : static_cast<std::size_t>(n);
  vecteur v;
  v.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    if (gen_is_zero(law)) {
      // Truncated toward zero: 0 covers the draws of -1 < x < 1, so it is
      // twice as likely as any other value.
      const int d = random_draw(ctx);
      v.push_back(gen(static_cast<int>(d * 200.0 / 32768.0 - 100.0)));
    } else if (law.type == _SMALLINT_) {
      v.push_back(cmd_rand(law, ctx));
    } else {
      not_yet_available("random vectors of this law");
    }
  }
  return v;
}

}  // namespace zarn
