// Local stand-in of permutation_to_vecteur (see the header).
#include "algebra/permutation_to_vecteur.h"

#include "session/context.h"

namespace zarn {

vecteur permutation_to_vecteur(const std::vector<int>& v, const eval_context* ctx) {
  const int shift = eval_context_syntax_mode(ctx) != 0 ? 1 : 0;
  vecteur out;
  out.reserve(v.size());
  for (int i : v) out.push_back(gen(i + shift));
  return out;
}

}  // namespace zarn
