// Special matrices and the augmented matrix of a linear system.
#include "linalg/special_matrices.h"

#include "aliases/inert_forms.h"
#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/parts_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "linalg/rref_modular.h"
#include "linalg/work_matrix.h"
#include "normal/normal.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The transpose of a rectangular matrix value, rows as plain lists.
vecteur special_transpose(const vecteur& m) {
  // Goes through the vecteur_matrix work form and back, since vecteur_matrix_transpose works on
  // that form and not on a plain list value.
  vecteur_matrix rows;
  vecteur_to_vecteur_matrix(m, rows);
  vecteur out;
  vecteur_matrix_to_matrix(vecteur_matrix_transpose(rows), out);
  return out;
}

// The element-wise product of two lists of rows of one shape.
gen hadamard_product(const vecteur& a, const vecteur& b, const eval_context* ctx) {
  // Shapes are compared row by row, so corresponding rows must agree in length. For example,
  // [[1,2],[3,4]] and [[5,6],[7,8]] give [[5,12],[21,32]].
  if (a.size() != b.size()) raise_bad_argument_value(nullptr);
  vecteur rows;
  rows.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].type != _VECT || b[i].type != _VECT) raise_bad_argument_type(nullptr);
    const vecteur& ra = a[i].vect();
    const vecteur& rb = b[i].vect();
    if (ra.size() != rb.size()) raise_bad_argument_value(nullptr);
    vecteur row;
    row.reserve(ra.size());
    for (std::size_t j = 0; j < ra.size(); ++j) row.push_back(gen_mul_ctx(ra[j], rb[j], ctx));
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  return gen_from_vecteur(std::move(rows));
}

// Applied to a derivative, this detects non-linearity: x*y derived by x leaves y, which is still
// one of the unknowns.
bool syst2mat_has_variable(const gen& e, const vecteur& vars) {
  for (const gen& v : vars)
    if (gen_contains_identifier(e, v)) return true;
  return false;
}

}  // namespace

// Row j holds the j-th powers of all the entries, so each entry runs down a column: [2,3,5] gives
// [[1,1,1],[2,3,5],[4,9,25]].
gen cmd_vandermonde(const gen& g) {
  if (g.type != _VECT) raise_bad_argument_type(nullptr);
  const vecteur& e = g.vect();
  check_matrix_size(static_cast<double>(e.size()), static_cast<double>(e.size()));
  vecteur rows;
  // The row of exponent 0 is written as ones directly, so no zeroth power is evaluated, even for
  // an entry 0; the loop then starts at 1.
  rows.push_back(gen_from_vecteur(vecteur(e.size(), gen(1))));
  // Powers rather than repeated products: a^2, not a*a.
  for (std::size_t j = 1; j < e.size(); ++j) {
    vecteur row;
    row.reserve(e.size());
    for (const gen& ei : e) row.push_back(gen_pow_int(ei, static_cast<int>(j)));
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  return gen_from_vecteur(std::move(rows));
}

// One integer asks for a square matrix, a pair for m rows and n columns. With i and j counted from
// 0 the entry is 1/(i+j+1), so (2,3) gives [[1,1/2,1/3],[1/2,1/3,1/4]].
gen cmd_hilbert(const gen& g) {
  int m = 0, n = 0;
  if (g.type == _SMALLINT_) {
    m = n = g.val;
  } else if (is_pair(g) && g.vect()[0].type == _SMALLINT_ && g.vect()[1].type == _SMALLINT_) {
    m = g.vect()[0].val;
    n = g.vect()[1].val;
  } else {
    raise_bad_argument_type(nullptr);
  }
  // Clamping comes before the size check: two negative sizes would otherwise multiply to a
  // positive count.
  if (m < 0) m = 0;
  if (n < 0) n = 0;
  // The product is formed in double because m*n could overflow an int.
  check_list_size(static_cast<double>(m) * static_cast<double>(n), nullptr);
  check_matrix_size(m, n);
  vecteur rows;
  rows.reserve(static_cast<std::size_t>(m));
  for (int i = 0; i < m; ++i) {
    vecteur row;
    row.reserve(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) row.push_back(gen_div(gen(1), gen(i + j + 1)));
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  return gen_from_vecteur(std::move(rows));
}

gen cmd_hadamard(const gen& g, const eval_context* ctx) {
  // The matrix test comes before the pair test, so a two-row matrix such as [[1,2],[3,4]] gets the
  // determinant bound and is not read as two operands.
  if (gen_is_matrix(g)) {
    const vecteur& m = g.vect();
    const gen h1 = hadamard_bound_squared(m);
    // The transpose turns the product over rows into one over columns. Either bounds the
    // determinant of an integer matrix, so the smaller is kept. For [[1,2],[3,4]] the squares are
    // 5*25 = 125 and 10*20 = 200, and the result is sqrt(125).
    const gen h2 = hadamard_bound_squared(special_transpose(m));
    return cmd_sqrt(gen_min(h1, h2, ctx), ctx);
  }
  if (!is_pair(g)) raise_bad_argument_type(nullptr);
  const gen& a = g.vect()[0];
  const gen& b = g.vect()[1];
  if (a.type != _VECT || b.type != _VECT) raise_bad_argument_type(nullptr);
  return hadamard_product(a.vect(), b.vect(), ctx);
}

// Conjugates row by row, then transposes: [[1,i],[2,3]] becomes [[1,-i],[2,3]], then
// [[1,2],[-i,3]].
gen cmd_trn(const gen& g, const eval_context* ctx) {
  if (g.type != _VECT) raise_bad_argument_type(nullptr);
  const vecteur& m = g.vect();
  vecteur conjugated;
  conjugated.reserve(m.size());
  for (const gen& row : m) {
    if (row.type != _VECT) raise_bad_argument_type(nullptr);
    // Only square input is accepted, which also guarantees the transpose rows of equal length.
    if (row.vect().size() != m.size()) raise_bad_argument_value(nullptr);
    conjugated.push_back(cmd_conj(row, ctx));
  }
  return gen_from_vecteur(special_transpose(conjugated));
}

// Builds one row per equation: the coefficients in the order of the variables, then the constant.
// The expression 2*x+3*y-5 with [x,y] gives [2,3,-5].
gen cmd_syst2mat(const gen& g, const eval_context* ctx) {
  if (!is_pair(g)) raise_bad_argument_type(nullptr);
  const gen equations = cmd_equal2diff(g.vect()[0]);
  const gen& variables = g.vect()[1];
  if (equations.type != _VECT || variables.type != _VECT) raise_bad_argument_type(nullptr);
  const vecteur& vars = variables.vect();
  vecteur rows;
  rows.reserve(equations.vect().size());
  for (const gen& e : equations.vect()) {
    vecteur row;
    row.reserve(vars.size() + 1);
    // Rebuilt from the coefficients only to be compared with e below; it is not part of the
    // result.
    gen linear_part(0);
    for (const gen& v : vars) {
      const gen coefficient = derive_wrt(e, v, ctx);
      // A coefficient that still depends on an unknown means the equation is not linear: x^2 gives
      // 2*x and is rejected.
      if (syst2mat_has_variable(coefficient, vars)) raise_bad_argument_value(nullptr);
      linear_part = gen_add(linear_part, gen_mul(coefficient, v));
      row.push_back(coefficient);
    }
    gen constant = e;
    // Sets the variables to 0 one after another: 2*x+3*y-5 becomes 3*y-5, then -5.
    for (const gen& v : vars) constant = subst(constant, v, gen(0), false, ctx);
    // e must be its linear part plus its constant: a zero derivative does
    // not make a function such as floor(x) a constant.
    if (!gen_is_zero(cmd_normal(gen_sub(e, gen_add(linear_part, constant)), ctx))) raise_bad_argument_value(nullptr);
    // The constant keeps the sign it has in e; it is not negated into a right-hand side.
    row.push_back(constant);
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  return gen_from_vecteur(std::move(rows));
}

}  // namespace zarn
