// Differential operators of vector calculus.
#include "calculus/vector_calculus.h"

#include "arith/arith.h"
#include "calculus/argument_readers.h"
#include "calculus/derive.h"
#include "normal/normal.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The unevaluated pair (expression or field, variables) evaluated with the
// variables kept; not a pair of two: "Bad Argument Type". The variables
// must evaluate to a list.
vecteur calculus_operands(const gen& args, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_type(nullptr);
  vecteur v = eval_args_keep_vars(gen_with_subtype(args, VECT_SEQUENCE), ctx);
  if (v.size() != 2 || v[1].type != _VECT) raise_bad_argument_type(nullptr);
  return v;
}

}  // namespace

gen cmd_curl(const gen& args, const eval_context* ctx) {
  const vecteur v = calculus_operands(args, ctx);
  if (v[0].type != _VECT) raise_bad_argument_type(nullptr);
  const vecteur& f = v[0].vect();
  const vecteur& x = v[1].vect();
  // The curl is that of a field in space: three components, three variables.
  if (x.size() != 3 || f.size() != 3) raise_bad_argument_value(nullptr);
  auto d = [&](std::size_t i, std::size_t j) { return derive_wrt(f[i], x[j], ctx); };
  return gen_from_vecteur(vecteur{gen_sub(d(2, 1), d(1, 2)), gen_sub(d(0, 2), d(2, 0)), gen_sub(d(1, 0), d(0, 1))});
}

gen cmd_divergence(const gen& args, const eval_context* ctx) {
  const vecteur v = calculus_operands(args, ctx);
  if (v[0].type != _VECT) raise_bad_argument_type(nullptr);
  const vecteur& f = v[0].vect();
  const vecteur& x = v[1].vect();
  if (f.size() < x.size()) raise_bad_argument_value(nullptr);
  gen sum(0);
  for (std::size_t i = 0; i < x.size(); ++i) sum = gen_add(sum, derive_wrt(f[i], x[i], ctx));
  return cmd_non_recursive_normal(sum, ctx);
}

gen cmd_hessian(const gen& args, const eval_context* ctx) {
  const vecteur v = calculus_operands(args, ctx);
  const vecteur& x = v[1].vect();
  vecteur rows;
  rows.reserve(x.size());
  for (const gen& xi : x) {
    const gen first = derive_wrt(v[0], xi, ctx);
    vecteur row;
    row.reserve(x.size());
    for (const gen& xj : x) row.push_back(derive_wrt(first, xj, ctx));
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  return gen_from_vecteur(std::move(rows));
}

gen cmd_laplacian(const gen& args, const eval_context* ctx) {
  const vecteur v = calculus_operands(args, ctx);
  gen sum(0);
  for (const gen& xi : v[1].vect()) sum = gen_add(sum, derive_wrt(derive_wrt(v[0], xi, ctx), xi, ctx));
  return cmd_non_recursive_normal(sum, ctx);
}

}  // namespace zarn
