#include "numbers/integer_utilities.h"

#include "arith/vector_ops.h"
#include "elementary/chinese_commands.h"
#include "normal/modpoly.h"
#include "numbers/factorisation_commands.h"
#include "stats/commands.h"
#include "values/construct.h"
#include "values/errors.h"

namespace zarn {

gen cmd_chrem(const gen& args) {
  if (!gen_is_matrix(args) || args.vect().size() != 2) raise_bad_argument_value(nullptr);
  const vecteur pairs = matrix_transpose(args.vect());
  if (pairs.empty()) raise_bad_argument_value(nullptr);
  gen acc = pairs.front();
  for (std::size_t i = 1; i < pairs.size(); ++i) acc = cmd_ichinrem(gen_from_vecteur(vecteur{acc, pairs[i]}));
  return acc;
}

gen cmd_divisors(const gen& n) {
  const gen d = cmd_idivis(n);
  if (n.type == _VECT) {
    vecteur out;
    out.reserve(d.vect().size());
    for (const gen& list : d.vect()) out.push_back(gen_with_subtype(list, VECT_SET));
    return gen_from_vecteur(std::move(out), n.subtype);
  }
  return gen_with_subtype(d, VECT_SET);
}

gen cmd_lgcd(const gen& args) {
  if (args.type != _VECT) return gen_symbolic(fn_lgcd, args);
  return vecteur_lgcd(args.vect());
}

}  // namespace zarn
