#include "stats/matrix_polynomials.h"

#include "arith/equal.h"
#include "arith/pow.h"
#include "linalg/charpoly.h"
#include "linalg/determinant.h"
#include "linalg/eigen.h"
#include "linalg/rref.h"
#include "linalg/vector_ops.h"
#include "normal/commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "solve/solve.h"
#include "session/context.h"
#include "stats/diagonal.h"
#include "stats/vector_matrix_commands.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Divided by its leading coefficient when that is a non-zero number: the
// minimal polynomial is monic; a symbolic leading coefficient stays (the
// list is already primitive).
vecteur made_monic(const vecteur& p) {
  if (p.empty() || !gen_is_number(p.front()) || gen_is_zero(p.front()) || gen_is_one(p.front())) return p;
  return modpoly_operator_div_scalar(p, p.front());
}

// Every entry of m has a numeric value (exact numbers and constants such as
// sqrt(2) included, free names not).
bool matrix_entries_numeric(const vecteur& m, const eval_context* ctx) {
  for (const gen& row : m)
    for (const gen& entry : row.vect())
      if (!has_numeric_value(entry, ctx)) return false;
  return true;
}

}  // namespace

vecteur matrix_minimal_polynomial_by_powers(const vecteur& m, const eval_context* ctx) {
  const int n = static_cast<int>(m.size());
  const std::size_t entries = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  // The tags t^i name the powers; a temporary identifier, so that entries
  // of m in any user variable do not mix with them.
  const gen t = gen_from_identifier(identifier_from_string(" x"));
  vecteur rows;
  rows.reserve(static_cast<std::size_t>(n) + 1);
  vecteur power = matrix_identity(n);
  for (int i = 0; i <= n; ++i) {
    vecteur row;
    matrix_flatten(power, row);
    // M^i = 0 with the lower powers not zero: the minimal polynomial is
    // x^i. The row reduction would divide that row by its content, the
    // tag x^i itself, and find the constant 1 (pmin of a nilpotent matrix
    // was [1]).
    bool zero_power = i > 0;
    for (std::size_t j = 0; j < row.size() && zero_power; ++j) zero_power = gen_is_zero(cmd_normal(row[j], ctx));
    if (zero_power) {
      vecteur p(static_cast<std::size_t>(i) + 1, gen(0));
      p.front() = gen(1);
      return p;
    }
    row.push_back(gen_pow(t, gen(i), ctx));
    rows.push_back(gen_from_vecteur(std::move(row)));
    if (i < n) power = matrix_mul(power, m);
  }
  vecteur reduced, pivots;
  gen det;
  mrref(rows, reduced, pivots, det, 0, n + 1, 0, static_cast<int>(entries), 0, 0, true, 1, 0, ctx);
  for (const gen& row : reduced) {
    const vecteur& r = row.vect();
    bool dependent = true;
    for (std::size_t j = 0; j < entries && dependent; ++j) dependent = gen_is_zero(r[j]);
    if (!dependent) continue;
    const gen coefficients = cmd_e2r(gen_from_vecteur(vecteur{r[entries], t}, VECT_SEQUENCE), ctx);
    if (coefficients.type != _VECT) return vecteur{coefficients};
    const vecteur& c = coefficients.vect();
    // Each coefficient in normal form: for a symbolic matrix the division
    // by the leading coefficient left quotients such as -2*x/x.
    vecteur p = made_monic(modpoly_operator_div_scalar(c, vecteur_lgcd(c)));
    for (gen& coefficient : p) coefficient = cmd_normal(coefficient, ctx);
    return p;
  }
  raise_bad_argument_value(ctx);
}

gen cmd_pmin(const gen& args, const eval_context* ctx) {
  const gen* variable = nullptr;
  const gen* matrix = &args;
  if (!gen_is_square_matrix(args)) {
    if (!is_pair(args)) return gen_symbolic(fn_pmin, args);
    matrix = &args.vect()[0];
    variable = &args.vect()[1];
    if (!gen_is_square_matrix(*matrix)) raise_bad_argument_value(ctx);
  }
  const vecteur& m = matrix->vect();
  // The Krylov method takes the lcm of minimal polynomials of random
  // vectors, whose coefficients are rational functions for a symbolic
  // matrix: their gcds grew without end (pmin([[1,0,0],[0,1,x],[0,0,1]], t)).
  // A matrix with free names goes to the method of powers.
  if (eval_context_proba_epsilon(ctx) != 0 && matrix_entries_numeric(m, ctx)) {
    vecteur p;
    // Verified: a polynomial that annihilates m and is the lcm of minimal
    // polynomials of vectors is the minimal polynomial of m.
    if (matrix_minpoly_krylov(m, p, true, ctx)) {
      p = made_monic(p);
      return variable ? modpoly_to_expression(p, *variable) : gen_from_vecteur(p);
    }
  }
  const vecteur p = matrix_minimal_polynomial_by_powers(m, ctx);
  if (!variable) return gen_from_vecteur(p);
  return cmd_r2e(gen_from_vecteur(vecteur{gen_from_vecteur(p), *variable}, VECT_SEQUENCE), ctx);
}

gen cmd_eigenvals(const gen& args, const eval_context* ctx) {
  if (!gen_is_square_matrix(args)) raise_bad_argument_value(ctx);
  const gen eigenvalues = cmd_egvl(args, ctx);
  if (!gen_is_square_matrix(eigenvalues)) return gen_symbolic(fn_eigenvals, args);
  const gen diagonal = cmd_diag(eigenvalues);
  return gen_from_vecteur(diagonal.vect(), VECT_SEQUENCE);
}

gen cmd_adjoint_matrix(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_adjoint_matrix, args);
  if (!gen_is_square_matrix(args)) raise_bad_argument_value(ctx);
  vecteur adjoint;
  const vecteur p = charpoly_faddeev(args.vect(), adjoint, true, true, ctx);
  return gen_from_vecteur(vecteur{gen_from_vecteur(p), gen_from_vecteur(std::move(adjoint))});
}

}  // namespace zarn
