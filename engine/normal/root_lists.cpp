/*
 * Turns a rational expression into a flat list of its roots and poles with signed multiplicities,
 * and such a list back into a product. The froot command splits the rational form into numerator
 * and denominator and runs the same factor-and-solve helper on both, with scale 1 and then -1. The
 * roots command filters that output by sign, while fcoeff rebuilds the product from a list alone.
 */
#include "normal/root_lists.h"

#include "arith/arith.h"
#include "normal/factor_lists.h"
#include "normal/normal.h"
#include "solve/solve.h"
#include "stats/commands.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The pairs of a factor list in its flat form [f1, m1, f2, m2, ...]; the
// nested form [c, [[f1, m1], ...]] (the Maple syntax mode) is flattened,
// its constant c dropped: it has no root.
vecteur flat_factor_pairs(const vecteur& factors) {
  // A flat list of one pair also has two entries; it is told apart by its second entry, a
  // multiplicity and not a list.
  if (factors.size() == 2 && factors[1].type == _VECT) {
    vecteur flat;
    for (const gen& pair : factors[1].vect()) {
      if (!is_pair(pair)) continue;
      flat.push_back(pair.vect()[0]);
      flat.push_back(pair.vect()[1]);
    }
    return flat;
  }
  return factors;
}

// F and its variable from froot's argument.
void froot_arguments(const gen& args, gen& f, gen& x, const eval_context* ctx) {
  if (args.type != _VECT) {
    f = args;
    x = default_variable;
    return;
  }
  const vecteur& a = args.vect();
  if (a.size() != 2) raise_bad_argument_value(ctx);
  if (a[1].type != _IDNT) raise_bad_argument_value_msg("2nd arg");
  f = a[0];
  x = a[1];
  if (f.type == _VECT) raise_bad_argument_type(ctx);
}

}  // namespace

void roots_with_multiplicities(const gen& e, const gen& var, int scale, vecteur& out, const eval_context* ctx) {
  const vecteur factors = flat_factor_pairs(factors_list(e, var, ctx));
  for (std::size_t i = 0; i + 1 < factors.size(); i += 2) {
    const gen multiplicity = gen_mul(factors[i + 1], gen(scale));
    // Each solution takes the whole factor's multiplicity: x^2+1 with multiplicity 3 and scale -1
    // gives two roots, each followed by -3.
    for (const gen& s : solve_equations(factors[i], var, 1, ctx)) {
      out.push_back(s);
      out.push_back(multiplicity);
    }
  }
}

gen cmd_froot(const gen& args, const eval_context* ctx) {
  gen f, x;
  froot_arguments(args, f, x, ctx);
  // The same list must serve both conversions, since the polynomials hold exponent slots and not
  // variable names.
  const vecteur vars = lvar_list(f);
  const gen r = sym2r_gen(f, vars, ctx);
  gen num, den;
  gen_split_num_den(r, num, den);
  // Every value is a root of 0: there is no list to give.
  if (gen_is_zero(num)) raise_bad_argument_value(ctx);
  vecteur out;
  roots_with_multiplicities(r2e_gen(num, vars, ctx), x, 1, out, ctx);
  roots_with_multiplicities(r2e_gen(den, vars, ctx), x, -1, out, ctx);
  return gen_from_vecteur(std::move(out));
}

gen cmd_roots(const gen& args, const eval_context* ctx) {
  const gen all = cmd_froot(args, ctx);
  const vecteur& v = all.vect();
  if (v.size() % 2 != 0) raise_bad_argument_value(ctx);
  vecteur out;
  // Poles drop out by their negative multiplicity: [2, 3, 5, -1] gives [[2, 3]].
  for (std::size_t i = 0; i < v.size(); i += 2)
    if (v[i + 1].type == _SMALLINT_ && v[i + 1].val > 0) out.push_back(gen_from_vecteur(vecteur{v[i], v[i + 1]}));
  return gen_from_vecteur(std::move(out));
}

gen cmd_fcoeff(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_fcoeff, args);
  const vecteur& a = args.vect();
  gen list = args, x = default_variable;
  // Two entries are a list and its variable only if the first is itself a list; [1, 2] is root 1
  // with multiplicity 2.
  if (a.size() == 2 && a[0].type == _VECT) {
    list = a[0];
    x = a[1];
  }
  if (x.type != _IDNT) raise_bad_argument_type(ctx);
  const vecteur& pairs = list.vect();
  if (pairs.size() % 2 != 0) raise_bad_argument_value(ctx);
  gen product(1);
  // An empty list gives 1, and [1, 2, 3, -1] gives (x-1)^2 times (x-3)^(-1).
  for (std::size_t i = 0; i < pairs.size(); i += 2)
    product = gen_mul_ctx(product, gen_pow(gen_sub(x, pairs[i]), pairs[i + 1], ctx), ctx);
  return product;
}

}  // namespace zarn
