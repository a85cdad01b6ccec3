// Linear systems: the augmented matrix is row-reduced (equation form) or
// its kernel read back with free parameters (matrix form).
#include "solve/linsolve.h"

#include <string>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/argument_readers.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "linalg/determinant.h"
#include "normal/normal.h"
#include "session/context.h"
#include "solve/helpers.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/read_number.h"

namespace zarn {

namespace {

// Solves linear systems exactly, from the handler down to the row reduction. The handler turns
// equations into differences and passes two lists to a dispatcher, which takes the matrix route
// when the first list is a matrix and the equation route otherwise. Both routes hold one side of
// the system as a last column and return one value per unknown, in the order of the unknowns. An
// empty list means that no solution exists, so callers must test for it before indexing.
vecteur linsolve_equations(const vecteur& equations, const vecteur& unknowns, const eval_context* ctx) {
  const std::size_t n = unknowns.size();
  const vecteur r = matrix_rref(system_to_augmented_matrix(equations, unknowns, ctx), ctx);
  vecteur sol = unknowns;
  // With n + 1 columns the reduced matrix has at most n + 1 nonzero rows. Row n starts its pivot
  // search at the constant, and a later row would start beyond it.
  for (std::size_t j = 0; j < r.size() && j <= n; ++j) {
    const vecteur& row = r[j].vect();
    std::size_t l = j;
    while (l < n && gen_is_exactly_zero(row[l])) ++l;
    if (l == n) {
      if (gen_is_zero(row[n])) continue;
      return vecteur();
    }
    gen value = gen_neg(row[n]);
    // Uses the symbols in unknowns, not the values already in sol, so a free unknown stays as
    // itself: the row [1, 2, -6] in x, y gives x = 6 - 2*y.
    for (std::size_t m = l + 1; m < n; ++m) value = gen_sub(value, gen_mul(row[m], unknowns[m]));
    sol[l] = gen_div(value, row[l]);
  }
  return sol;
}

// The right-hand side as a list of m values.
vecteur right_hand_side(const vecteur& b, std::size_t m, const eval_context* ctx) {
  if (!vecteur_is_matrix(b)) {
    if (b.size() != m) raise_invalid_dimension(ctx);
    return b;
  }
  // A single row of m values is accepted as well as a column of m rows.
  if (b.size() == 1) {
    if (b.front().vect().size() != m) raise_invalid_dimension(ctx);
    return b.front().vect();
  }
  if (b.size() != m) raise_invalid_dimension(ctx);
  vecteur column;
  for (const gen& row : b) {
    if (row.vect().size() != 1) raise_bad_argument_value(ctx);
    column.push_back(row.vect().front());
  }
  return column;
}

vecteur linsolve_matrix(const vecteur& a, const vecteur& b, const eval_context* ctx) {
  vecteur columns = matrix_transpose(a);
  vecteur minus_b;
  for (const gen& x : right_hand_side(b, a.size(), ctx)) minus_b.push_back(gen_neg(x));
  columns.push_back(gen_from_vecteur(std::move(minus_b)));
  // A kernel vector (x, t) of [A | -b] satisfies A x = t b, so x / t solves the system when t is
  // not zero.
  vecteur kernel = matrix_kernel(matrix_transpose(columns), ctx);
  for (gen& k : kernel) {
    vecteur v = k.vect();
    // The sign cancels in the particular solution, which is divided by its own last entry; it
    // shows in the direction of each C_i.
    for (gen& x : v) x = gen_neg(x);
    k = gen_from_vecteur(std::move(v));
  }
  if (kernel.empty()) return vecteur();
  const vecteur& last = kernel.back().vect();
  const gen t = last.back();
  if (gen_is_zero(t)) return vecteur();
  vecteur p;
  p.reserve(last.size());
  for (const gen& x : last) p.push_back(gen_div(x, t));
  for (std::size_t i = 0; i + 1 < kernel.size(); ++i) {
    const gen c = gen_from_text("C_" + std::to_string(i), ctx);
    const vecteur& k = kernel[i].vect();
    for (std::size_t j = 0; j < p.size(); ++j) p[j] = gen_add(p[j], gen_mul(c, k[j]));
  }
  p.pop_back();
  return p;
}

}  // namespace

vecteur system_to_augmented_matrix(const vecteur& equations, const vecteur& unknowns, const eval_context* ctx) {
  vecteur m;
  m.reserve(equations.size());
  for (const gen& eq : equations) {
    const gen e = equation_to_difference(eq);
    vecteur row;
    row.reserve(unknowns.size() + 1);
    for (const gen& u : unknowns) row.push_back(derive_wrt(e, u, ctx));
    gen constant = e;
    // Setting the unknowns to 0 leaves the constant: 2*x + 3*y - 5 gives the row [2, 3, -5]. The
    // equations must be linear, or the derivatives would not be constant coefficients.
    for (const gen& u : unknowns) constant = subst(constant, u, gen(0), false, ctx);
    row.push_back(constant);
    m.push_back(gen_from_vecteur(std::move(row)));
  }
  return m;
}

vecteur linsolve_core(const vecteur& first, const vecteur& second, const eval_context* ctx) {
  if (vecteur_is_matrix(first)) return linsolve_matrix(first, second, ctx);
  return linsolve_equations(first, second, ctx);
}

gen linsolve_gen(const gen& equations, const gen& unknowns, const eval_context* ctx) {
  if (equations.type != _VECT || unknowns.type != _VECT) return symb_linsolve(equations, unknowns);
  return cmd_non_recursive_normal(gen_from_vecteur(linsolve_core(equations.vect(), unknowns.vect(), ctx)), ctx);
}

gen cmd_linsolve(const gen& args, const eval_context* ctx) {
  vecteur s = eval_args_keep_vars(args, ctx);
  if (s.size() != 2) raise_too_many_arguments("linsolve", ctx);
  // A name may stand for the list; left as an identifier, it would make linsolve_gen return the
  // unevaluated call.
  if (s[1].type == _IDNT) s[1] = gen_eval(s[1], eval_context_eval_level(ctx), ctx);
  gen equations = s[0];
  if (equations.type == _VECT) {
    vecteur v = equations.vect();
    for (gen& e : v) e = equation_to_difference(e);
    equations = gen_from_vecteur(std::move(v), equations.subtype);
  } else {
    equations = equation_to_difference(equations);
  }
  return linsolve_gen(equations, s[1], ctx);
}

}  // namespace zarn
