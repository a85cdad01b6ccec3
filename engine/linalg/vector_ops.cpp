/*
 * Does arithmetic on vectors and matrices held as plain lists, from shape tests and slicing to
 * products, norms and pivot division. Routines that fill an output argument from operands build
 * the result in a local list and move it in last, so the output may be one of the operands; the
 * value-returning forms wrap them. Products reduce to a transpose of the right operand or to
 * scalar products of rows. Many of these loops stop at the shorter operand, so sizes have to be
 * compared beforehand, as gen_vecteur_product and matrix_mul_checked do.
 */
#include "linalg/vector_ops.h"

#include <algorithm>
#include <cmath>

#include "arith/add.h"
#include "arith/canonical.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/index.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/order.h"
#include "arith/parts.h"
#include "elementary/sqrt_log_commands.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

// ---------------------------------------------------------------------------
// Shape tests

bool gen_is_matrix(const gen& g) { return g.type == _VECT && vecteur_is_matrix(g.vect()); }

bool gen_is_matrix_flag(const gen& g, bool allow_nested) {
  return g.type == _VECT && vecteur_is_matrix_flag(g.vect(), allow_nested);
}

bool vecteur_is_matrix(const vecteur& v) { return vecteur_is_matrix_flag(v, false); }

// The first row sets the width that the later rows must match: [[1, 2], [3]] fails. The empty list
// is no matrix, while [[]] is one, with one row and no columns.
bool vecteur_is_matrix_flag(const vecteur& v, bool allow_nested) {
  if (v.empty() || v.front().type != _VECT) return false;
  const std::size_t columns = v.front().vect().size();
  for (std::size_t i = 1; i < v.size(); ++i) {
    const gen& row = v[i];
    if (row.type != _VECT || row.vect().size() != columns) return false;
    if (!allow_nested && !row.vect().empty() && row.vect().front().type == _VECT) return false;
  }
  return true;
}

// The matrix test must come first, because it guarantees that front() exists and is a list. [[]]
// is not square: one row, no columns.
bool vecteur_is_square_matrix(const vecteur& v) {
  return vecteur_is_matrix(v) && v.front().vect().size() == v.size();
}

bool gen_is_square_matrix(const gen& g) { return g.type == _VECT && vecteur_is_square_matrix(g.vect()); }

// The width is read from the first row alone, and is 0 when there is none or it is not a list.
void matrix_dimensions(const vecteur& m, int& rows, int& cols) {
  rows = static_cast<int>(m.size());
  cols = !m.empty() && m.front().type == _VECT ? static_cast<int>(m.front().vect().size()) : 0;
}

// Needs a non-empty m whose first element is a list; matrix_dimensions is the form that accepts
// other input.
int matrix_column_count(const vecteur& m) { return static_cast<int>(m.front().vect().size()); }

// Exact integers do not qualify, so [1.5, 2] fails, but the identifier pi does. A complex number
// needs both its parts to qualify, and an empty list passes.
bool gen_is_float_numeric(const gen& g) {
  switch (g.type) {
    case _DOUBLE_: return true;
    case _COMPLEX: return gen_is_float_numeric(g.pair()[0]) && gen_is_float_numeric(g.pair()[1]);
    case _IDNT: return same_identifier(g, symbol_pi);
    case _VECT: return vecteur_is_float_numeric(g.vect());
    default: return false;
  }
}

bool vecteur_is_float_numeric(const vecteur& v) {
  for (const gen& e : v)
    if (!gen_is_float_numeric(e)) return false;
  return true;
}

// The window is clipped to the matrix: row0 = -1 with nrows = 3 on four rows gives rows 0 and 1. A
// count of zero raises an error, while a window wholly outside the rows gives the empty list.
vecteur matrix_submatrix(const vecteur& m, int row0, int col0, int nrows, int ncols) {
  if (nrows == 0 || ncols == 0) raise_bad_argument_value(nullptr);
  int rows, cols;
  matrix_dimensions(m, rows, cols);
  const int row_end = std::min(row0 + nrows, rows);
  const int col_end = std::min(col0 + ncols, cols);
  vecteur out;
  // A negative count is raised to 0 here, since the cast to an unsigned size would otherwise ask
  // for an enormous reservation.
  out.reserve(static_cast<std::size_t>(std::max(nrows, 0)));
  for (int i = std::max(row0, 0); i < row_end; ++i) {
    const vecteur& row = m[static_cast<std::size_t>(i)].vect();
    // The row's own length limits the copy too, so a row shorter than the first is not read past
    // its end.
    const int last = std::min(col_end, static_cast<int>(row.size()));
    vecteur part;
    for (int j = std::max(col0, 0); j < last; ++j) part.push_back(row[static_cast<std::size_t>(j)]);
    out.push_back(gen_from_vecteur(std::move(part)));
  }
  return out;
}

vecteur vecteur_merge_unique(const vecteur& a, const vecteur& b) {
  // Besides saving work, this keeps the logarithm below away from a size of 0.
  if (a.empty()) return b;
  vecteur out = a;
  // A short b is merged by linear search, which keeps the order of a and appends what is new; with
  // 100 entries in a (logarithm about 4.6) that covers up to 4 entries in b. A longer b goes
  // through the sort, so the result comes out in gen_order_less order and repeats inside a vanish
  // as well.
  if (static_cast<double>(b.size()) <= std::log(static_cast<double>(a.size()))) {
    for (const gen& g : b)
      if (vecteur_position(out, g) == 0) out.push_back(g);
    return out;
  }
  out.insert(out.end(), b.begin(), b.end());
  // std::unique drops only neighbouring equals, so the sort has to bring them together first.
  std::sort(out.begin(), out.end(), gen_order_less);
  out.erase(std::unique(out.begin(), out.end(), [](const gen& x, const gen& y) { return gen_equal(x, y); }), out.end());
  return out;
}

// Lists are rebuilt at every depth, so replacing an entry of a nested list in the copy leaves v as
// it was. The stack check guards the recursion, which goes as deep as the nesting.
vecteur vecteur_deep_copy(const vecteur& v) {
  check_stack_depth();
  vecteur out;
  out.reserve(v.size());
  for (const gen& e : v) out.push_back(e.type == _VECT ? gen_from_vecteur(vecteur_deep_copy(e.vect())) : e);
  return out;
}

// ---------------------------------------------------------------------------
// Element-wise

void vecteur_add_core(const vecteur& a, const vecteur& b, vecteur& out) {
  // The tail of the longer operand is kept unchanged, as if the shorter were filled up with zeros:
  // [1, 2, 3] + [10] = [11, 2, 3].
  const vecteur& longer = a.size() >= b.size() ? a : b;
  const std::size_t common = std::min(a.size(), b.size());
  vecteur result;
  result.reserve(longer.size());
  for (std::size_t i = 0; i < common; ++i) result.push_back(gen_add(a[i], b[i]));
  for (std::size_t i = common; i < longer.size(); ++i) result.push_back(longer[i]);
  out = std::move(result);  // out may alias a or b
}

vecteur vecteur_add(const vecteur& a, const vecteur& b) {
  vecteur out;
  vecteur_add_core(a, b, out);
  return out;
}

void vecteur_sub_core(const vecteur& a, const vecteur& b, vecteur& out) {
  const std::size_t common = std::min(a.size(), b.size());
  vecteur result;
  result.reserve(std::max(a.size(), b.size()));
  for (std::size_t i = 0; i < common; ++i) result.push_back(gen_sub(a[i], b[i]));
  for (std::size_t i = common; i < a.size(); ++i) result.push_back(a[i]);
  // Here the missing entries of a count as zero, so the tail of b changes sign: [1] - [4, 5] =
  // [-3, -5].
  for (std::size_t i = common; i < b.size(); ++i) result.push_back(gen_neg(b[i]));
  out = std::move(result);
}

vecteur vecteur_sub(const vecteur& a, const vecteur& b) {
  vecteur out;
  vecteur_sub_core(a, b, out);
  return out;
}

vecteur vecteur_negate(const vecteur& v) {
  vecteur out;
  out.reserve(v.size());
  for (const gen& e : v) out.push_back(gen_neg(e));
  return out;
}

// ---------------------------------------------------------------------------
// By a scalar

void vecteur_scalar_mul_into(const gen& c, const vecteur& v, vecteur& out) {
  check_stack_depth();
  vecteur result;
  if (!v.empty()) {
    result.reserve(v.size());
    // A matrix is handled row by row through a recursive call, and its rows come back with the
    // subtype VECT_LIST. Testing the first element's type beforehand spares plain vectors the full
    // shape test.
    if (v.front().type == _VECT && vecteur_is_matrix(v)) {
      for (const gen& row : v) {
        if (row.type != _VECT) {
          result.push_back(gen_mul(c, row));
          continue;
        }
        vecteur product;
        vecteur_scalar_mul_into(c, row.vect(), product);
        result.push_back(gen_from_vecteur(std::move(product), VECT_LIST));
      }
    } else {
      // The element on the left; a zero factor keeps the length (x*0 each).
      const gen factor = gen_is_zero(c) ? gen(0) : c;
      for (const gen& x : v) result.push_back(gen_mul(x, factor));
    }
  }
  out = std::move(result);
}

vecteur vecteur_scalar_mul(const gen& g, const vecteur& v) {
  vecteur out;
  vecteur_scalar_mul_into(g, v, out);
  return out;
}

void vecteur_scalar_div_core(const vecteur& v, const gen& g, vecteur& out) {
  check_stack_depth();
  vecteur result;
  if (!v.empty()) {
    result.reserve(v.size());
    if (v.front().type == _VECT && vecteur_is_matrix(v)) {
      for (const gen& row : v) {
        if (row.type != _VECT) {
          result.push_back(gen_div(row, g));
          continue;
        }
        vecteur quotient;
        vecteur_scalar_div_core(row.vect(), g, quotient);
        result.push_back(gen_from_vecteur(std::move(quotient), VECT_LIST));
      }
    } else if (gen_is_one(g)) {
      // Dividing by one copies the entries without any call to gen_div.
      result = v;
    } else {
      for (const gen& x : v) result.push_back(gen_div(x, g));
    }
  }
  out = std::move(result);
}

vecteur vecteur_scalar_div(const vecteur& v, const gen& g) {
  vecteur out;
  vecteur_scalar_div_core(v, g, out);
  return out;
}

// ---------------------------------------------------------------------------
// Transposition and identity

void matrix_transpose_core(const vecteur& m, vecteur& out, std::size_t k) {
  vecteur result;
  if (!m.empty()) {
    // k is the least length of the rows of the result, 0 standing for the row count of m. A 2 x 3
    // matrix with k = 4 gives three rows of four entries, the last two of them 0; a k below the
    // row count changes nothing.
    if (k == 0) k = m.size();
    const std::size_t columns = m.front().type == _VECT ? m.front().vect().size() : 0;
    result.reserve(columns);
    for (std::size_t j = 0; j < columns; ++j) {
      vecteur row;
      row.reserve(std::max(k, m.size()));
      for (std::size_t i = 0; i < m.size(); ++i) {
        // A ragged list is not a matrix: refuse it rather than read past a row.
        if (m[i].type != _VECT || m[i].vect().size() <= j) raise_invalid_dimension(nullptr);
        row.push_back(m[i].vect()[j]);
      }
      if (row.size() < k) row.resize(k, gen(0));
      result.push_back(gen_from_vecteur(std::move(row)));
    }
  }
  out = std::move(result);
}

vecteur matrix_transpose(const vecteur& m) {
  vecteur out;
  matrix_transpose_core(m, out, 0);
  return out;
}

void matrix_identity_into(int n, vecteur& out) {
  out.clear();
  if (n <= 0) return;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    vecteur row(static_cast<std::size_t>(n), gen(0));
    row[static_cast<std::size_t>(i)] = gen(1);
    out.push_back(gen_from_vecteur(std::move(row)));
  }
}

vecteur matrix_identity(int n) {
  vecteur out;
  matrix_identity_into(n, out);
  return out;
}

// ---------------------------------------------------------------------------
// Products

void matrix_mul_core(const vecteur& a, const vecteur& b, vecteur& out) {
  // Transposing b once makes each of its columns a single list that the inner loop can index
  // directly.
  const vecteur bt = matrix_transpose(b);
  vecteur result;
  result.reserve(a.size());
  for (const gen& row_gen : a) {
    const vecteur& r = row_gen.vect();
    // The result row grows by one entry of r at a time: r[i] times row i of b is added across all
    // columns. For [0, 2] times [[1, 2], [3, 4]] the entry 0 is skipped and 2 gives [6, 8].
    vecteur sum(bt.size(), gen(0));
    std::size_t i = 0;
    while (i < r.size()) {
      if (gen_is_zero(r[i])) {
        // A run of zero entries costs one test each and no product.
        ++i;
        continue;
      }
      const gen& x = r[i];
      for (std::size_t j = 0; j < bt.size(); ++j) {
        const vecteur& column = bt[j].vect();
        // Entries of r beyond the rows of b add nothing and raise no error;
        // matrix_mul_checked_core is the form that compares the sizes.
        if (i < column.size()) gen_add_inplace_default_ctx(sum[j], gen_mul(x, column[i]));
      }
      ++i;
    }
    result.push_back(gen_from_vecteur(std::move(sum)));
  }
  out = std::move(result);
}

vecteur matrix_mul(const vecteur& a, const vecteur& b) {
  vecteur out;
  matrix_mul_core(a, b, out);
  return out;
}

void matrix_mul_checked_core(const vecteur& a, const vecteur& b, vecteur& out) {
  // The emptiness and type tests guard the reads of the first row that follow them. That row's
  // length stands for the width of a.
  if (a.empty() || a.front().type != _VECT || a.front().vect().size() != b.size()) raise_invalid_dimension(nullptr);
  matrix_mul_core(a, b, out);
}

vecteur matrix_mul_checked(const vecteur& a, const vecteur& b) {
  vecteur out;
  matrix_mul_checked_core(a, b, out);
  return out;
}

void matrix_vector_mul_core(const vecteur& m, const vecteur& v, vecteur& out) {
  vecteur result;
  result.reserve(m.size());
  for (const gen& row : m) result.push_back(vecteur_dot(row.vect(), v));
  out = std::move(result);
}

vecteur matrix_vector_mul(const vecteur& m, const vecteur& v) {
  vecteur out;
  matrix_vector_mul_core(m, v, out);
  return out;
}

void vecteur_matrix_mul_core(const vecteur& v, const vecteur& m, vecteur& out) {
  // Entry j of v M is the scalar product of v with column j: [1, 2] times [[1, 2], [3, 4]] gives
  // [7, 10].
  const vecteur mt = matrix_transpose(m);
  vecteur result;
  result.reserve(mt.size());
  for (const gen& column : mt) result.push_back(vecteur_dot(v, column.vect()));
  out = std::move(result);
}

vecteur vecteur_matrix_mul(const vecteur& v, const vecteur& m) {
  vecteur out;
  vecteur_matrix_mul_core(v, m, out);
  return out;
}

namespace {

gen regrouped_list(vecteur&& v) { return gen_canonical_sum(gen_from_vecteur(std::move(v)), default_context); }

gen elementwise_times(const gen& a, const gen& b) { return gen_mul(a, b); }

}  // namespace

// The shapes choose the product: two matrices, matrix by column vector, row vector by matrix, and
// for two vectors the scalar product. Each size check comes before the call, as the routines
// called do not compare the lengths themselves, except matrix_mul_checked.
gen gen_vecteur_product(const vecteur& a, const vecteur& b) {
  const bool a_matrix = vecteur_is_matrix(a);
  const bool b_matrix = vecteur_is_matrix(b);
  if (a_matrix && b_matrix) return regrouped_list(matrix_mul_checked(a, b));
  // The products below would otherwise run over the shorter operand and
  // drop the rest silently.
  if (a_matrix) {
    if (a.front().vect().size() != b.size()) raise_invalid_dimension(nullptr);
    return regrouped_list(matrix_vector_mul(a, b));
  }
  if (b_matrix) {
    if (a.size() != b.size()) raise_invalid_dimension(nullptr);
    return regrouped_list(vecteur_matrix_mul(a, b));
  }
  // In syntax mode 3 two vectors multiply entry by entry, and this returns before the length
  // comparison below.
  if (eval_context_syntax_mode(default_context) == 3)
    return apply_elementwise_pair(gen_from_vecteur(a), gen_from_vecteur(b), elementwise_times);
  if (a.size() != b.size()) raise_invalid_dimension(nullptr);
  return vecteur_dot(a, b);
}

// ---------------------------------------------------------------------------
// Scalar products and norms

gen vecteur_dot(const vecteur& a, const vecteur& b) {
  // Starting from the integer 0 makes the product of empty lists 0. Nothing is conjugated, so [i]
  // with itself gives -1; the norm below conjugates on its own.
  gen sum(0);
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) gen_add_inplace_default_ctx(sum, gen_mul(a[i], b[i]));
  return sum;
}

gen vecteur_dot_offset(const vecteur& v, const vecteur& w, std::size_t offset) {
  gen sum(0);
  // The length of v alone sets the range, so w must hold at least offset + v.size() entries; there
  // is no cut to the shorter list as in vecteur_dot.
  for (std::size_t i = 0; i < v.size(); ++i) gen_add_inplace_default_ctx(sum, gen_mul(v[i], w[offset + i]));
  return sum;
}

namespace {

// A graphic object stands for its geometry; a vector object [A, B] for its
// direction B - A.
gen dot_operand(const gen& g) {
  const gen x = pnt_geometry(g);
  if (x.type != _VECT) raise_bad_argument_value(nullptr);
  if (x.subtype == VECT_VECTOR) {
    if (x.vect().empty()) raise_invalid_dimension(nullptr);
    // The difference goes through the same steps again, so its geometry is extracted and its type
    // checked like those of a direct operand.
    return dot_operand(vecteur_endpoints_difference(x.vect()));
  }
  return x;
}

}  // namespace

// The temporaries from dot_operand last until the end of the full expression, which keeps both
// list references valid during the call. Storing those references in variables first could leave
// them dangling.
gen gen_dot_product(const gen& a, const gen& b) { return vecteur_dot(dot_operand(a).vect(), dot_operand(b).vect()); }

gen vecteur_l2_norm(const vecteur& v, const eval_context* ctx) {
  gen sum(0);
  // Multiplying by the conjugate makes each term a squared modulus: [3, 4i] gives 9 + 16 = 25 and
  // the norm 5.
  for (const gen& x : v) gen_add_inplace_default_ctx(sum, gen_mul(x, gen_conj(x, ctx)));
  return cmd_sqrt(sum, ctx);
}

vecteur vecteur_cross_product(const vecteur& a, const vecteur& b) {
  // The product is defined in dimension 3, a plane vector being completed
  // by a zero third coordinate; shorter operands have no cross product.
  if (a.size() < 2 || b.size() < 2) raise_bad_argument_value(nullptr);
  const gen a2 = a.size() > 2 ? a[2] : gen(0);
  const gen b2 = b.size() > 2 ? b[2] : gen(0);
  // For plane vectors only the third coordinate can differ from zero: [1, 2] and [3, 4] give [0,
  // 0, -2]. Entries after the third are not read.
  return vecteur{gen_sub(gen_mul(a[1], b2), gen_mul(a2, b[1])), gen_sub(gen_mul(a2, b[0]), gen_mul(a[0], b2)),
                 gen_sub(gen_mul(a[0], b[1]), gen_mul(a[1], b[0]))};
}

gen gen_cross_product(const gen& a, const gen& b) {
  return gen_from_vecteur(vecteur_cross_product(dot_operand(a).vect(), dot_operand(b).vect()));
}

// ---------------------------------------------------------------------------
// Trace and pivots

gen matrix_trace(const vecteur& m) {
  gen sum(0);
  // One diagonal entry is taken per row without testing that m is square; an empty m gives 0.
  for (std::size_t i = 0; i < m.size(); ++i) gen_add_inplace_default_ctx(sum, gen_index_int(m[i], static_cast<int>(i)));
  return sum;
}

// Leaving out the last entry suits a row of an augmented matrix, whose right-hand side must not
// serve as pivot: [0, 0, 5] gives 0 without it and 5 with it. A result of 0 means that no pivot
// was found.
gen vecteur_first_nonzero(const vecteur& row, bool include_last) {
  std::size_t end = row.size();
  if (!include_last && end > 0) --end;
  for (std::size_t i = 0; i < end; ++i)
    if (!gen_is_zero(row[i])) return row[i];
  return gen(0);
}

void matrix_normalize_pivots(vecteur& m, bool include_last_column) {
  for (gen& row : m) {
    if (row.type != _VECT) continue;
    const gen pivot = vecteur_first_nonzero(row.vect(), include_last_column);
    // A row without a pivot stays as it is, which also avoids dividing by zero. A row with one is
    // scaled until its pivot is 1: [0, 2, 4] becomes [0, 1, 2].
    if (gen_is_zero(pivot)) continue;
    // A new row payload: a row shared with another value keeps its entries.
    vecteur entries;
    entries.reserve(row.vect().size());
    for (const gen& x : row.vect()) entries.push_back(gen_div(x, pivot));
    row = gen_from_vecteur(std::move(entries));
  }
}

// Turns [D | R] with D diagonal into R with row i divided by D's entry i: [[2, 0, 4], [0, 5, 10]]
// becomes [[2], [2]]. Entries of D off the diagonal are not examined, so the reduction must be
// finished before the call.
bool matrix_extract_normalized_right(vecteur& m) {
  const std::size_t n = m.size();
  for (std::size_t i = 0; i < n; ++i) {
    const vecteur& row = m[i].vect();
    // On a false return the rows before this one have already been replaced by their right parts,
    // so m is no longer the augmented matrix.
    if (i >= row.size() || gen_is_zero(row[i])) return false;
    const gen d = row[i];
    vecteur right;
    right.reserve(row.size() > n ? row.size() - n : 0);
    for (std::size_t j = n; j < row.size(); ++j) right.push_back(gen_div(row[j], d));
    // row refers to the list held by m[i], so it must not be used after this assignment.
    m[i] = gen_from_vecteur(std::move(right));
  }
  return true;
}

gen gen_chop_relative(const gen& x, const gen& ref, double eps) {
  // Only doubles are chopped, and to the exact integer 0: with ref = 2 and eps = 1e-12, x = 1e-14
  // lies below 2e-12 and vanishes. The comparison is strict, so a ref of 0 leaves x unchanged.
  if (x.type == _DOUBLE_ && ref.type == _DOUBLE_ && std::fabs(x.dbl) < eps * std::fabs(ref.dbl)) return gen(0);
  return x;
}

}  // namespace zarn
