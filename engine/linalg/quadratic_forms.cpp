// Quadratic forms: matrix, form of a matrix and Gauss's reduction.
#include "linalg/quadratic_forms.h"

#include "algebra/commands.h"
#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/operator_commands.h"
#include "normal/commands.h"
#include "normal/normal.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Converts between quadratic expressions and symmetric matrices by exact differentiation, and
// splits a form into squares. The commands check their argument first and give an unevaluated node
// when its shape does not fit. The reduction recurses: each level builds the matrix of the current
// form, splits off one or two squares, and passes the rest on with one or two variables fewer.
// Zero tests decide both the status and the pivots, so expressions are put in normal form before
// they are tested.
bool normal_is_zero(const gen& e, const eval_context* ctx) { return gen_is_exactly_zero(cmd_normal(e, ctx)); }

// e with 0 put for each variable in turn.
gen at_origin(const gen& e, const vecteur& vars, const eval_context* ctx) {
  gen out = e;
  for (const gen& x : vars) out = subst(out, x, gen(0), false, ctx);
  return out;
}

// Passing i equal to j drops a single variable, which is how the diagonal step of gauss_reduce
// uses it.
vecteur without_positions(const vecteur& vars, std::size_t i, std::size_t j) {
  vecteur out;
  for (std::size_t k = 0; k < vars.size(); ++k)
    if (k != i && k != j) out.push_back(vars[k]);
  return out;
}

// The reference points into A, so A must outlive it.
const gen& entry(const vecteur& A, std::size_t i, std::size_t j) { return A[i].vect()[j]; }

// The list [q, vars] of the commands, or null when the argument gives the
// unevaluated node; other lengths raise "Invalid dimension".
const vecteur* form_arguments(const gen& arg, bool matrix_first) {
  if (arg.type != _VECT) return nullptr;
  if (arg.vect().size() != 2) raise_invalid_dimension(nullptr);
  const vecteur& v = arg.vect();
  if (v[1].type != _VECT || (matrix_first && v[0].type != _VECT)) return nullptr;
  return &v;
}

}  // namespace

// Differentiates q twice for the upper triangle and mirrors each entry, so the result is
// symmetric. For q = x^2 + 4 x y over [x, y] the rows are [1, 2] and [2, 0].
vecteur quadratic_form_matrix(const gen& q, const vecteur& vars, int& status, const eval_context* ctx) {
  const std::size_t n = vars.size();
  std::vector<vecteur> rows(n, vecteur_zeros(n));
  for (std::size_t j = 0; j < n; ++j) {
    const gen dj = derive_wrt(q, vars[j], ctx);
    for (std::size_t k = j; k < n; ++k) {
      // Halved in normal form: a parameter 2 a / 2 reads a.
      const gen a = cmd_normal(gen_div(derive_wrt(dj, vars[k], ctx), gen(2)), ctx);
      rows[j][k] = a;
      rows[k][j] = a;
    }
  }
  vecteur A;
  A.reserve(n);
  for (vecteur& row : rows) A.push_back(gen_from_vecteur(std::move(row)));
  // The constant term and the linear part are read at the origin; the
  // normal form tells a zero that the substitution left unsimplified.
  status = form_is_quadratic;
  // The tests run from the constant term upwards and the first that fails fixes the status, so x^2
  // + x + 1 reports the constant and not the linear part.
  if (!normal_is_zero(at_origin(q, vars, ctx), ctx)) {
    status = form_has_constant;
    return A;
  }
  for (const gen& x : vars)
    if (!normal_is_zero(at_origin(derive_wrt(q, x, ctx), vars, ctx), ctx)) {
      status = form_has_linear;
      return A;
    }
  // Second derivatives of a form of degree 2 are free of the variables; x^3 gives the entry 3 x,
  // whose derivative 3 is not zero. The upper triangle is enough because A is symmetric.
  for (std::size_t l = 0; l < n; ++l)
    for (std::size_t m = l; m < n; ++m)
      for (const gen& x : vars)
        if (!normal_is_zero(derive_wrt(entry(A, l, m), x, ctx), ctx)) {
          status = form_above_degree_2;
          return A;
        }
  return A;
}

vecteur quadratic_form_matrix_strict(const gen& q, const vecteur& vars, const eval_context* ctx) {
  int status = 0;
  vecteur A = quadratic_form_matrix(q, vars, status, ctx);
  if (status != form_is_quadratic) raise_bad_argument_value_msg("q is not quadratic");
  return A;
}

// For q = x^2 + 4 x y, A(0, 0) = 1 and g = x + 2 y, so the first term is (x + 2 y)^2 and the rest
// is -4 y^2, which the one-variable case factors. The terms always add up to the q of their own
// level.
vecteur gauss_reduce(const gen& q, const vecteur& vars, const eval_context* ctx) {
  check_user_interruption();
  int status = 0;
  const vecteur A = quadratic_form_matrix(q, vars, status, ctx);
  const std::size_t n = vars.size();
  if (status != form_is_quadratic) return vecteur_of1(q);
  if (gen_is_exactly_zero(q)) return vecteur_zeros(n);
  if (n == 1) return vecteur_of1(cmd_factor(q, ctx));
  for (std::size_t i = 0; i < n; ++i) {
    // A parameter that is not exactly zero counts as a pivot, so the terms may divide by it.
    const gen& a = entry(A, i, i);
    if (gen_is_exactly_zero(a)) continue;
    const gen g = cmd_normal(gen_div(derive_wrt(q, vars[i], ctx), gen(2)), ctx);
    // The rest must be in normal form: xi cancels only after expansion, and the next level tests
    // the rest against zero.
    const gen rest = cmd_normal(gen_sub(q, gen_div(gen_mul(g, g), a)), ctx);
    vecteur terms = vecteur_of1(gen_div(gen_pow(g, gen(2), ctx), a));
    vecteur_append(terms, gauss_reduce(rest, without_positions(vars, i, i), ctx));
    return terms;
  }
  // Reached only when the whole diagonal is zero, so q is linear in xi and in xj. Subtracting 2 m
  // o / A(i, j) then removes both variables at once.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      const gen& a = entry(A, i, j);
      if (gen_is_exactly_zero(a)) continue;
      const gen m = gen_div(derive_wrt(q, vars[i], ctx), gen(2));
      const gen o = gen_div(derive_wrt(q, vars[j], ctx), gen(2));
      const gen g = cmd_normal(gen_add(m, o), ctx);
      const gen h = cmd_normal(gen_sub(m, o), ctx);
      const gen rest = cmd_normal(gen_sub(q, gen_div(gen_mul(gen(2), gen_mul(m, o)), a)), ctx);
      const gen twice = gen_mul(gen(2), a);
      // For q = x y, A(0, 1) = 1/2, m = y/2 and o = x/2: the terms are ((x + y)/2)^2 and -((y -
      // x)/2)^2, the rest is 0, and the call with no variables left adds no term.
      vecteur terms{gen_div(gen_pow(g, gen(2), ctx), twice), gen_div(gen_neg(gen_pow(h, gen(2), ctx)), twice)};
      vecteur_append(terms, gauss_reduce(rest, without_positions(vars, i, j), ctx));
      return terms;
    }
  // A zero matrix: q is a zero that was not written as the integer 0.
  return vecteur_zeros(n);
}

// Multiplies a one-row matrix, A and a one-column matrix, so the product is 1 x 1 and its single
// entry is the form. Rows [1, 2] and [0, 3] give x^2 + 2 x y + 3 y^2.
gen quadratic_form_from_matrix(const vecteur& A, const vecteur& vars, const eval_context* ctx) {
  if (!vecteur_is_square_matrix(A) || A.size() != vars.size()) raise_bad_argument_value_msg("Invalid dimension");
  vecteur column;
  for (const gen& x : vars) column.push_back(gen_from_vecteur(vecteur_of1(x)));
  const vecteur row = vecteur_of1(gen_from_vecteur(vars));
  const vecteur product = matrix_mul(row, matrix_mul(A, column));
  return cmd_non_recursive_normal(product.front().vect().front(), ctx);
}

gen cmd_q2a(const gen& arg, const eval_context* ctx) {
  const vecteur* v = form_arguments(arg, false);
  if (!v) return symb_q2a(arg);
  return gen_from_vecteur(quadratic_form_matrix_strict((*v)[0], (*v)[1].vect(), ctx));
}

gen cmd_gauss(const gen& arg, const eval_context* ctx) {
  const vecteur* v = form_arguments(arg, false);
  if (!v) return symb_gauss(arg);
  // The list of squares is summed into one expression, unlike gauss_reduce, which keeps the terms
  // apart.
  return cmd_plus(gen_from_vecteur(gauss_reduce((*v)[0], (*v)[1].vect(), ctx)), ctx);
}

gen cmd_a2q(const gen& arg, const eval_context* ctx) {
  const vecteur* v = form_arguments(arg, true);
  if (!v) return symb_a2q(arg);
  return quadratic_form_from_matrix((*v)[0].vect(), (*v)[1].vect(), ctx);
}

gen symb_q2a(const gen& arg) { return gen_symbolic(fn_q2a, arg); }
gen symb_gauss(const gen& arg) { return gen_symbolic(fn_gauss, arg); }
gen symb_gauss(const gen& q, const gen& vars) { return gen_symbolic(fn_gauss, gen_from_vecteur(vecteur_of2(q, vars))); }
gen symb_a2q(const gen& arg) { return gen_symbolic(fn_a2q, arg); }

}  // namespace zarn
