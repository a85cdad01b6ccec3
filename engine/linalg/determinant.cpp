/*
 * Determinants, inverses, echelon forms, kernels, images and bases are mostly obtained by handing
 * a matrix to mrref with a row range, a column range and mode flags, then reading the answer off
 * the reduced rows or the determinant it fills in. The reduced rows come back with pivots that are
 * not scaled to 1, so code that reads coefficients from them must normalise first. Two routes
 * differ: expansion by minors, which needs no division, and characteristic polynomials built from
 * interpolated determinants or Krylov sequences. The commands check their argument, mostly return
 * a symbolic call when it is not a matrix, and pass the rest to the library routines.
 */
#include "linalg/determinant.h"

#include <algorithm>
#include <ctime>
#include <iostream>
#include <map>
#include <vector>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/vector_ops.h"
#include "linalg/commands.h"
#include "linalg/random_vectors.h"
#include "linalg/rref.h"
#include "linalg/rref_internal.h"
#include "linalg/rref_modular.h"
#include "normal/interpolation.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

bool gen_names_command(const gen& g, const char* name) {
  if (g.type == _FUNCTION) return g.func().object && g.func().object->name == name;
  return g.type == _IDNT && gen_print(g, nullptr) == name;
}

// ---------------------------------------------------------------------------
// Library routines

gen matrix_determinant(const vecteur& m, const eval_context* ctx) {
  // n bounds the columns as well as the rows, so only the leading n by n part is asked for; the
  // reduced rows and pivots are dropped.
  const int n = static_cast<int>(m.size());
  vecteur res, pivots;
  gen det;
  mrref(m, res, pivots, det, 0, n, 0, n, 0, 0, true, 1, 1, ctx);
  return det;
}

void mrref_full(const vecteur& m, vecteur& res, vecteur& pivots, gen& det, const eval_context* ctx) {
  if (m.empty()) raise_invalid_dimension(ctx);
  const int rows = static_cast<int>(m.size());
  const int columns = m.front().type == _VECT ? static_cast<int>(m.front().vect().size()) : 0;
  mrref(m, res, pivots, det, 0, rows, 0, columns, 1, 0, true, 1, 0, ctx);
}

vecteur matrix_rref(const vecteur& m, const eval_context* ctx) {
  vecteur res, pivots;
  gen det;
  mrref_full(m, res, pivots, det, ctx);
  return res;
}

// Reduces [m | I], n rows by 2n columns, and takes the right half as the inverse. The work is done
// on a copy because the identity is appended in place. out first receives the whole reduced matrix
// and is then cut down; a false result from that step is reported as a division by zero.
void matrix_inverse_core(const vecteur& m, vecteur& out, bool convert_internal, int algorithm,
                         const eval_context* ctx) {
  vecteur w = m;
  matrix_augment_identity(w);
  const int n = static_cast<int>(w.size());
  vecteur pivots;
  gen det;
  mrref(w, out, pivots, det, 0, n, 0, 2 * n, 1, 0, convert_internal, algorithm, 0, ctx);
  if (!matrix_extract_normalized_right(out)) raise_division_by_zero(gen_from_vecteur(m), nullptr);
}

vecteur matrix_inverse(const vecteur& m, const eval_context* ctx) {
  vecteur out;
  matrix_inverse_core(m, out, true, 1, ctx);
  return out;
}

// Each free column i of the reduced matrix gives one vector: with x_i = -1, every pivot unknown
// equals its row's entry in column i. For [[1,2]], t is [[1,2],[0,0]] and its transpose
// [[1,0],[2,0]]; row 1 has a zero diagonal entry, which becomes -1 and gives [2,-1], and 1*2 +
// 2*(-1) = 0.
void matrix_kernel_core(const vecteur& m, vecteur& out, const eval_context* ctx) {
  const int rows = static_cast<int>(m.size());
  const int k = matrix_column_count(m);
  vecteur r, pivots;
  gen det;
  mrref(m, r, pivots, det, 0, rows, 0, k, 1, 0, true, 1, 0, ctx);
  // The entries are used directly as solutions, so pivots must be 1: an unscaled row [2,4] would
  // give [4,-1] instead of [2,-1].
  matrix_normalize_pivots(r, true);
  // Row j of t: the reduced row whose pivot is in column j, or zeros.
  vecteur t;
  t.reserve(static_cast<std::size_t>(k));
  std::size_t cursor = 0;
  for (int j = 0; j < k; ++j) {
    // Works because the reduced rows are ordered by pivot column: the first non-zero entry met in
    // the cursor's row is its pivot. Once the cursor reaches a zero row, the remaining rows of t
    // are zeros.
    if (cursor < r.size() && !gen_is_zero(r[cursor].vect()[static_cast<std::size_t>(j)])) {
      t.push_back(r[cursor]);
      ++cursor;
    } else {
      t.push_back(gen_from_vecteur(vecteur_zeros(static_cast<std::size_t>(k))));
    }
  }
  vecteur s;
  matrix_transpose_core(t, s, static_cast<std::size_t>(k));
  const bool modular = !pivots.empty() && pivots.front().type == _MODULAR;
  out.clear();
  for (int i = 0; i < k; ++i) {
    vecteur row = s[static_cast<std::size_t>(i)].vect();
    // A non-zero diagonal entry marks a pivot column, which contributes no vector.
    if (!gen_is_zero(row[static_cast<std::size_t>(i)])) continue;
    // Over a modular ring the -1 must carry the same modulus as the other entries; it is taken
    // from the first pivot.
    row[static_cast<std::size_t>(i)] = modular ? gen_makemod(gen(-1), pivots.front().pair()[1]) : gen(-1);
    out.push_back(gen_from_vecteur(std::move(row)));
  }
}

vecteur matrix_kernel(const vecteur& m, const eval_context* ctx) {
  vecteur out;
  matrix_kernel_core(m, out, ctx);
  return out;
}

// Transposing turns columns into rows, and row reduction keeps their span. The basis vectors are
// therefore returned as rows of out, with unscaled pivots.
void matrix_image_core(const vecteur& m, vecteur& out, const eval_context* ctx) {
  vecteur t;
  matrix_transpose_core(m, t, 0);
  const int rows = static_cast<int>(t.size());
  const int columns = rows ? matrix_column_count(t) : 0;
  vecteur r, pivots;
  gen det;
  mrref(t, r, pivots, det, 0, rows, 0, columns, 1, 0, true, 1, 0, ctx);
  out.clear();
  for (const gen& row : r)
    if (!vecteur_is_zero(row.vect())) out.push_back(row);
}

vecteur matrix_image(const vecteur& m, const eval_context* ctx) {
  vecteur out;
  matrix_image_core(m, out, ctx);
  return out;
}

// Builds the minors of order k+1 on the first k+1 columns from those of order k, keyed by their
// increasing row indices. Only two orders are held at a time, but a table has one entry per choice
// of rows, so memory grows quickly: 252 entries for order 5 of a 10 by 10 matrix.
gen matrix_det_minors(const vecteur& m, bool convert_internal, const eval_context* ctx) {
  const std::size_t n = m.size();
  if (n == 0 || m.front().type != _VECT || m.front().vect().size() < n) raise_invalid_dimension(ctx);
  // Size 1 has no minors of order 2, so the table read at the end would be empty.
  if (n == 1) return m[0].vect()[0];
  vecteur lv;
  vecteur w = m;
  if (convert_internal) {
    // The same variable list must serve for the conversion back at the end.
    lv = algvar_list(gen_from_vecteur(m));
    w = sym2r_gen(gen_from_vecteur(m), lv, ctx).vect();
  }
  auto entry = [&](std::size_t i, std::size_t j) -> const gen& { return w[i].vect()[j]; };
  using minor_table = std::map<std::vector<int>, gen>;
  minor_table previous, current;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      current[{static_cast<int>(i), static_cast<int>(j)}] =
          gen_sub(gen_mul(entry(i, 0), entry(j, 1)), gen_mul(entry(i, 1), entry(j, 0)));
  for (std::size_t k = 2; k < n; ++k) {
    if (debug_infolevel)
      std::cerr << "// Computing " << k + 1 << "*" << k + 1 << "minors " << std::clock() << '\n';
    // previous now holds the order k minors on every choice of k rows, so each lookup below finds
    // its key.
    previous.swap(current);
    current.clear();
    // Every increasing list of k+1 row indices, in lexicographic order.
    std::vector<int> rows(k + 1);
    for (std::size_t i = 0; i <= k; ++i) rows[i] = static_cast<int>(i);
    for (;;) {
      gen minor(0);
      std::vector<int> without(k);
      for (std::size_t j = 0; j <= k; ++j) {
        std::size_t pos = 0;
        for (std::size_t q = 0; q <= k; ++q)
          if (q != j) without[pos++] = rows[q];
        // Expansion along column k. The sign depends on the position j in the list, not on the row
        // number: for k = 2 and rows {0,1,3}, j = 1 gives minus entry(1,2) times the minor on
        // {0,3}.
        gen term = gen_mul(entry(static_cast<std::size_t>(rows[j]), k), previous[without]);
        if ((k + j) % 2) term = gen_neg(term);
        minor = gen_add(minor, term);
      }
      current[rows] = minor;
      // Next combination.
      int i = static_cast<int>(k);
      // Position i can hold at most n-(k+1)+i. With n = 4 and k = 2, {0,1,3} has its last index at
      // the limit 3, so the middle one grows to 2 and the tail restarts after it: {0,2,3}.
      while (i >= 0 && rows[static_cast<std::size_t>(i)] == static_cast<int>(n - (k + 1) + static_cast<std::size_t>(i)))
        --i;
      if (i < 0) break;
      ++rows[static_cast<std::size_t>(i)];
      for (std::size_t q = static_cast<std::size_t>(i) + 1; q <= k; ++q) rows[q] = rows[q - 1] + 1;
    }
  }
  if (debug_infolevel) std::cerr << "// Computation done " << std::clock() << '\n';
  // The last minor computed is the one on all rows, the only one of order n.
  gen det = current.rbegin()->second;
  if (convert_internal) det = r2sym_gen(det, lv, ctx);
  return det;
}

bool read_matrix_options(const gen& arg, vecteur& m, bool& convert_internal, int& algorithm, bool& minor_det,
                         bool& keep_pivot, int& last_column) {
  // Defaults are set before any test, so the caller can read every option even when a bare matrix
  // is given; m is filled only when the result is true.
  convert_internal = true;
  algorithm = 1;
  minor_det = false;
  keep_pivot = false;
  last_column = -1;
  if (gen_is_matrix(arg)) {
    m = arg.vect();
    return true;
  }
  if (arg.type != _VECT || arg.vect().empty() || !gen_is_matrix(arg.vect().front())) return false;
  const vecteur& v = arg.vect();
  m = v.front().vect();
  // Options are applied in order and each changes only its own fields: option_rational_det
  // followed by option_bareiss ends with algorithm 2 but convert_internal still false. A plain
  // integer sets last_column, and unrecognised options are skipped.
  for (std::size_t i = 1; i < v.size(); ++i) {
    const gen& o = v[i];
    if (gen_names_command(o, "lagrange")) {
      algorithm = 5;
    } else if (o.type == _SMALLINT_ && o.subtype == SMALLINT_NUMERIC_METHOD) {
      switch (o.val) {
        case option_minor_det: minor_det = true; break;
        case option_rational_det:
          algorithm = 0;
          convert_internal = false;
          break;
        case option_keep_pivot: keep_pivot = true; break;
        case option_bareiss: algorithm = 2; break;
        default: break;
      }
    } else if (o.type == _SMALLINT_) {
      last_column = o.val;
    }
  }
  return true;
}

// det(m - x I) has degree n, so its values at the n+1 points 0 to n determine it. The leading
// coefficient is (-1)^n, not 1.
vecteur matrix_charpoly_interpolation_coefficients(const vecteur& m, const eval_context* ctx) {
  const int n = static_cast<int>(m.size());
  vecteur points, values;
  for (int i = 0; i <= n; ++i) {
    points.push_back(gen(i));
    values.push_back(matrix_determinant(vecteur_sub(m, vecteur_scalar_mul(gen(i), matrix_identity(n))), ctx));
  }
  // Newton form c0 + c1 (x - 0) + c2 (x - 0)(x - 1) + ..., expanded.
  const vecteur c = divided_differences(points, values);
  // Horner scheme on the Newton form, from the last coefficient down. For m = [[2]] the values 2
  // and 1 give c = [2,-1]; p goes from [-1] to [-1,0] and then [-1,2], which is 2 - x.
  modpoly p{c.back()};
  for (int k = n - 1; k >= 0; --k) {
    p = modpoly_operator_mul(p, modpoly{gen(1), gen(-k)});
    p = modpoly_operator_add(p, modpoly{c[static_cast<std::size_t>(k)]});
  }
  return modpoly_trim_mod(p, nullptr);
}

gen matrix_charpoly_interpolation(const vecteur& m, const gen& x, const eval_context* ctx) {
  return modpoly_to_expression(matrix_charpoly_interpolation_coefficients(m, ctx), x);
}

// The n+1 vectors v, m v, ..., m^n v of length n are always dependent, and the first dependency
// gives a polynomial p with p(m) v = 0. Such a p divides the minimal polynomial, so only degree n
// proves that it is the characteristic one. With verify, true can also mean a polynomial of lower
// degree that annihilates m, so callers must look at the size of out.
bool matrix_minpoly_krylov(const vecteur& m, vecteur& out, bool verify, const eval_context* ctx) {
  const int n = static_cast<int>(m.size());
  vecteur previous;
  evaluation_points points;
  for (int attempt = 0; attempt < 3; ++attempt) {
    vecteur krylov;
    vecteur v = points.next(static_cast<std::size_t>(n));
    krylov.push_back(gen_from_vecteur(v));
    for (int k = 0; k < n; ++k) {
      v = matrix_vector_mul(m, v);
      krylov.push_back(gen_from_vecteur(v));
    }
    const vecteur kernel = matrix_kernel(matrix_transpose(krylov), ctx);
    if (kernel.empty()) raise_bad_argument_value(ctx);
    vecteur first = kernel.front().vect();
    // The kernel vector lists coefficients from the lowest power up, with -1 on the highest power
    // used. For m = [[2]] and v = [1] it is [2,-1]; reversed and negated it is [1,-2], that is x -
    // 2. Trimming removes the zeros of unused higher powers.
    std::reverse(first.begin(), first.end());
    out = modpoly_trim_mod(modpoly_operator_neg(first), nullptr);
    // One unlucky vector may miss a factor; the lcm with the earlier result keeps what each try
    // has found.
    if (static_cast<int>(out.size()) < n + 1 && !previous.empty()) out = modpoly_lcm(out, previous, nullptr);
    previous = out;
    if (static_cast<int>(out.size()) == n + 1) {
      // Makes the result monic, since an lcm need not be.
      out = modpoly_operator_div_scalar(out, out.front());
      return true;
    }
  }
  if (!verify) return false;
  return gen_is_zero(modpoly_horner(out, gen_from_vecteur(m)));
}

// ---------------------------------------------------------------------------
// Commands

gen cmd_det(const gen& arg, const eval_context* ctx) {
  vecteur m;
  bool convert_internal, minor_det, keep_pivot;
  int algorithm, last_column;
  if (!read_matrix_options(arg, m, convert_internal, algorithm, minor_det, keep_pivot, last_column))
    return gen_symbolic(fn_det, arg);
  if (keep_pivot) raise_bad_argument_value_msg("Option keep_pivot not applicable");
  const int n = static_cast<int>(m.size());
  // No determinant formula reads outside a row: fewer columns than rows is
  // refused (more columns: the determinant of the first n).
  if (matrix_column_count(m) < n) raise_invalid_dimension(ctx);
  // The minors route does not go through mrref, so the chosen algorithm has no effect here.
  if (minor_det) return matrix_det_minors(m, convert_internal, ctx);
  vecteur res, pivots;
  gen det;
  mrref(m, res, pivots, det, 0, n, 0, n, 0, 0, convert_internal, algorithm, 1, ctx);
  return det;
}

gen cmd_det_minor(const gen& arg, const eval_context* ctx) {
  if (!gen_is_matrix(arg)) return gen_symbolic(fn_det_minor, arg);
  const vecteur& m = arg.vect();
  if (matrix_column_count(m) < static_cast<int>(m.size())) raise_invalid_dimension(ctx);
  // Unlike det, which uses the first n columns of a wide matrix, this command leaves such a matrix
  // unevaluated.
  if (!vecteur_is_square_matrix(m)) return gen_symbolic(fn_det_minor, arg);
  return matrix_det_minors(m, true, ctx);
}

gen cmd_rref(const gen& arg, const eval_context* ctx) {
  vecteur m;
  bool convert_internal, minor_det, keep_pivot;
  int algorithm, last_column;
  if (!read_matrix_options(arg, m, convert_internal, algorithm, minor_det, keep_pivot, last_column))
    return gen_symbolic(fn_rref, arg);
  if (minor_det) raise_bad_argument_value_msg("minor_det option applies only to det");
  const int n = static_cast<int>(m.size());
  int c2 = matrix_column_count(m);
  // The limit can only shrink the range, and the n+1 test below sees the reduced count: a 2 by 5
  // matrix limited to 3 columns is treated as a system with a right-hand side.
  if (last_column >= 0 && last_column < c2) c2 = last_column;
  vecteur res, pivots;
  gen det;
  mrref(m, res, pivots, det, 0, n, 0, c2, 1, 0, convert_internal, algorithm, 0, ctx);
  // For an n by n+1 range the last column is not a pivot: an inconsistent
  // row [0 ... 0 | b] keeps b.
  if (!keep_pivot) matrix_normalize_pivots(res, c2 != n + 1);
  return cmd_ratnormal(gen_from_vecteur(res));
}

gen cmd_ker(const gen& arg, const eval_context* ctx) {
  if (!gen_is_matrix(arg)) return gen_symbolic(fn_ker, arg);
  return gen_from_vecteur(matrix_kernel(arg.vect(), ctx));
}

gen cmd_image(const gen& arg, const eval_context* ctx) {
  if (!gen_is_matrix(arg)) return gen_symbolic(fn_image, arg);
  return gen_from_vecteur(matrix_image(arg.vect(), ctx));
}

namespace {

// The vecteur up to its last element that does not test zero.
vecteur vecteur_trim_trailing_zeros(const vecteur& v) {
  // Only the tail is cut, which is enough for reduced matrices because their zero rows come last.
  // A list of zeros alone becomes empty.
  std::size_t end = v.size();
  while (end > 0 && gen_is_zero(v[end - 1])) --end;
  return vecteur(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

gen cmd_basis(const gen& arg, const eval_context* ctx) {
  if (!gen_is_matrix(arg)) return gen_symbolic(fn_basis, arg);
  return gen_from_vecteur(vecteur_trim_trailing_zeros(matrix_rref(arg.vect(), ctx)), VECT_SET);
}

// A kernel vector of the stacked rows, transposed, is a relation between the rows of A and B. Its
// A part sums to a vector that is also a combination of rows of B, hence in both spaces. For A =
// [[1,0],[0,1]] and B = [[1,1]] the relation [1,1,-1] gives [1,1].
gen cmd_ibasis(const gen& arg, const eval_context* ctx) {
  if (arg.type != _VECT || arg.vect().size() != 2) return gen_symbolic(fn_ibasis, arg);
  const gen& A = arg.vect()[0];
  const gen& B = arg.vect()[1];
  if (!gen_is_matrix(A) || !gen_is_matrix(B)) raise_bad_argument_value(ctx);
  const vecteur& a = A.vect();
  const vecteur kernel = matrix_kernel(matrix_transpose(vecteur_concat(a, B.vect())), ctx);
  vecteur vectors;
  for (const gen& k : kernel) {
    vecteur v = vecteur_zeros(a.front().vect().size());
    // Only the first a.size() coefficients are used; the rest belong to B.
    for (std::size_t i = 0; i < a.size(); ++i) v = vecteur_add(v, vecteur_scalar_mul(k.vect()[i], a[i].vect()));
    vectors.push_back(gen_from_vecteur(std::move(v)));
  }
  // Spaces meeting only in 0: the intersection has the empty basis.
  if (vectors.empty()) return gen_from_vecteur(vecteur(), VECT_SET);
  // Dependent rows in A or B can yield zero or repeated vectors; the reduction moves them to zero
  // rows at the end, and the trim removes those.
  return gen_from_vecteur(vecteur_trim_trailing_zeros(matrix_rref(vectors, ctx)), VECT_SET);
}

}  // namespace zarn
