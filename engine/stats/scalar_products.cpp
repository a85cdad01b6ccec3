// dotprod and gramschmidt.
#include "stats/scalar_products.h"

#include <cmath>

#include "arith/arith.h"
#include "elementary/parts_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "linalg/vector_ops.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

function_ref fn_dotprod, fn_gramschmidt;

namespace {

// Normal forms tell an exact zero; an approximate squared norm counts as
// zero when it is below epsilon times the squared norm the vector had
// before its projections were taken away (cancellation leaves noise).
bool gram_norm_vanishes(const gen& remaining, const gen& original, const eval_context* ctx) {
  const gen r = cmd_normal(remaining, ctx);
  if (gen_is_zero(r)) return true;
  const gen rf = gen_evalf(r, 1, ctx), of = gen_evalf(original, 1, ctx);
  if (rf.type == _DOUBLE_ && of.type == _DOUBLE_)
    return std::fabs(rf.dbl) <= eval_context_epsilon(ctx) * std::fabs(of.dbl);
  return false;
}

// u divided by the square root of its squared norm, in normal form
// (sqrt(2)/2 rather than 1/2/(sqrt(2)/2)).
gen gram_unit(const gen& u, const gen& norm, const eval_context* ctx) {
  return cmd_normal(gen_div(u, cmd_sqrt(norm, ctx)), ctx);
}

gen gram_hermitian_product(const gen& a, const gen& b, const eval_context* ctx) {
  return vecteur_dot(cmd_conj(a, ctx).vect(), b.vect());
}

vecteur gram_schmidt_matrix_rows(const vecteur& rows, const eval_context* ctx) {
  vecteur basis;
  std::vector<gen> norms;
  for (const gen& row : rows) {
    gen u = row;
    const gen original = gram_hermitian_product(u, u, ctx);
    // Classical: every projection is taken from the row as given.
    gen projection(0);
    for (std::size_t j = 0; j < basis.size(); ++j)
      projection =
          gen_add(projection, gen_mul(gen_div(gram_hermitian_product(basis[j], row, ctx), norms[j]), basis[j]));
    u = gen_sub(u, projection);
    const gen norm = gram_hermitian_product(u, u, ctx);
    if (gram_norm_vanishes(norm, original, ctx)) continue;
    basis.push_back(u);
    norms.push_back(norm);
  }
  for (std::size_t j = 0; j < basis.size(); ++j) basis[j] = gram_unit(basis[j], norms[j], ctx);
  return basis;
}

vecteur gram_schmidt_with_product(const vecteur& vectors, const gen& f, const eval_context* ctx) {
  auto product = [&](const gen& a, const gen& b) { return gen_apply(f, gen_from_vecteur({a, b}, VECT_SEQUENCE), ctx); };
  vecteur u = vectors;
  std::vector<gen> w;
  w.reserve(u.size());
  for (std::size_t i = 0; i < u.size(); ++i) {
    const gen original = product(u[i], u[i]);
    gen g(0);
    for (std::size_t j = 0; j < i; ++j) g = gen_add(g, gen_mul(gen_div(product(u[i], u[j]), w[j]), u[j]));
    u[i] = gen_sub(u[i], g);
    w.push_back(i == 0 ? original : product(u[i], u[i]));
    if (gram_norm_vanishes(w[i], original, ctx)) raise_bad_argument_value(nullptr);
  }
  for (std::size_t j = 0; j < u.size(); ++j) u[j] = gram_unit(u[j], w[j], ctx);
  return u;
}

}  // namespace

gen cmd_dotprod(const gen& args, const eval_context*) {
  if (!is_pair(args)) raise_bad_argument_type(nullptr);
  const gen a = pnt_geometry(args.vect()[0]);
  const gen b = pnt_geometry(args.vect()[1]);
  // A product over the shorter list would drop coordinates silently.
  if (a.type == _VECT && b.type == _VECT && a.subtype != VECT_VECTOR && b.subtype != VECT_VECTOR &&
      a.vect().size() != b.vect().size())
    raise_invalid_dimension(nullptr);
  return gen_dot_product(args.vect()[0], args.vect()[1]);
}

gen cmd_gramschmidt(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_gramschmidt, args);
  if (gen_is_matrix(args)) return gen_from_vecteur(gram_schmidt_matrix_rows(args.vect(), ctx));
  if (!is_pair(args) || args.vect()[0].type != _VECT) raise_bad_argument_value(nullptr);
  // The scalar product is applied to pairs: a list or a string in its place
  // is no function (applied element by element, its products of lists never
  // ended).
  const gen& product = args.vect()[1];
  if (product.type == _VECT || product.type == _STRING) raise_bad_argument_value(nullptr);
  return gen_from_vecteur(gram_schmidt_with_product(args.vect()[0].vect(), product, ctx));
}

}  // namespace zarn
