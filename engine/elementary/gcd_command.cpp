// The gcd command ("gcd", "igcd"): the gcd of a list of values.
#include "arith/fraction_pair.h"
#include "arith/gcd.h"
#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "values/elementwise.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// An integer, a Gaussian integer or a quotient of integers: a value whose
// gcd with 0 is exact and never fails.
bool is_exact_number(const gen& g) {
  if (g.type == _FRAC) return gen_is_plain_integer(g.frac().num) && gen_is_plain_integer(g.frac().den);
  return gen_is_gaussian_integer(g);
}

}  // namespace

// A matrix of two rows gives the gcds of its columns; any other list folds
// gen_gcd over its elements from 0, so the empty list gives 0 and [n] gives
// |n|. A single exact number is read as the list of itself, so that the gcd
// is never negative (gcd(-7) is 7); any other value that is not a list is
// returned unchanged.
gen cmd_gcd(const gen& args) {
  if (args.type != _VECT) return is_exact_number(args) ? gen_gcd(gen(0), args) : args;
  const vecteur& v = args.vect();
  if (v.size() == 2 && gen_is_matrix(args)) return apply_elementwise_pair(v[0], v[1], gen_gcd);
  gen g(0);
  for (const gen& e : v) g = gen_gcd(g, e);
  return g;
}

}  // namespace zarn
