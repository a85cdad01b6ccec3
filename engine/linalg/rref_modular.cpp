/*
 * Reduces matrices modulo p and builds inversion and p-adic solving on that reduction.
 * modular_rref sends integer matrices with an immediate modulus above 1 through int rows and the
 * machine kernel, and other input through the same kind of elimination on gen values. Both walk a
 * current row l and column c, record the pivots before normalising them and carry the determinant
 * along. matrix_modular_inverse reduces a matrix extended by the identity, and padic_linear_solve
 * tries primes with it until one works, then lifts the solution to a power of that prime and
 * reconstructs fractions.
 */
#include "linalg/rref_modular.h"

#include <ctime>
#include <iostream>
#include <utility>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "linalg/int_kernels.h"
#include "linalg/rref.h"
#include "arith/vector_ops.h"
#include "session/context.h"
#include "arith/dispatch.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

// ---------------------------------------------------------------------------
// Conversions

namespace {

// A modular value is unwrapped to its first component. With p = 0 nothing is reduced and val is
// read directly, so the entries must then be immediate integers; otherwise the result is the
// symmetric residue.
int entry_residue(const gen& x, int p) {
  if (x.type == _MODULAR) return entry_residue(x.pair()[0], p);
  if (p == 0) return x.val;
  const gen r = gen_smod(x, gen(p));
  return r.val;
}

}  // namespace

void vecteur_to_int_vector_smod(const vecteur& v, int p, int_vector& out) {
  out.clear();
  out.reserve(v.size());
  for (const gen& x : v) out.push_back(entry_residue(x, p));
}

void matrix_to_int_matrix_smod(const vecteur& m, int p, int_matrix& out) {
  out.clear();
  out.reserve(m.size());
  for (const gen& row : m) {
    // Rows converted before the offending one are already in out when this raises.
    if (row.type != _VECT) raise_bad_argument_value(nullptr);
    out.emplace_back();
    vecteur_to_int_vector_smod(row.vect(), p, out.back());
  }
}

void vecteur_matrix_to_int_matrix_smod(const vecteur_matrix& w, int p, int_matrix& out) {
  out.clear();
  out.reserve(w.size());
  for (const vecteur& row : w) {
    out.emplace_back();
    vecteur_to_int_vector_smod(row, p, out.back());
  }
}

void int_vector_to_vecteur(const int_vector& v, vecteur& out) {
  out.clear();
  out.reserve(v.size());
  for (int x : v) out.push_back(gen(x));
}

void int_matrix_to_matrix(const int_matrix& m, vecteur& out) {
  vecteur result;
  result.reserve(m.size());
  for (const int_vector& row : m) {
    vecteur r;
    int_vector_to_vecteur(row, r);
    result.push_back(gen_from_vecteur(std::move(r)));
  }
  out = std::move(result);
}

// ---------------------------------------------------------------------------
// The machine kernel

namespace {

// Reduction modulo p < 2^31 of 64-bit numerators by Barrett's method: one
// 64x64-bit product instead of a division (the row updates spend their time
// here). m = floor((2^64 - 1) / p) underestimates 2^64 / p, so the quotient
// estimate is at most two below the true one.
struct barrett_reducer {
  std::uint64_t p, m;
  explicit barrett_reducer(int modulus)
      : p(static_cast<std::uint64_t>(modulus)), m(~std::uint64_t(0) / static_cast<std::uint64_t>(modulus)) {}
  // The final loop makes up for the low quotient estimate. For p = 7 and a = 14, m is slightly
  // below 2^64 / 7, so q comes out as 1 instead of 2, r is 7, and one subtraction gives 0.
  std::uint32_t reduce(std::uint64_t a) const {
    const std::uint64_t q = static_cast<std::uint64_t>((static_cast<unsigned __int128>(a) * m) >> 64);
    std::uint64_t r = a - q * p;
    while (r >= p) r -= p;
    return static_cast<std::uint32_t>(r);
  }
};

// a[j] = (a[j] + c*b[j]) mod p over [first, end) on residues in [0, p):
// the numerator stays below p^2 + p < 2^63.
void residue_axpy(int_vector& a, std::uint32_t c, const int_vector& b, const barrett_reducer& r, int first, int last) {
  if (c == 0) return;
  // A last that is not beyond first, or lies past the row, means the whole row: first = 2 and last
  // = 0 on five entries updates columns 2 to 4. b must reach at least as far as end.
  const int end = (last <= first || last > static_cast<int>(a.size())) ? static_cast<int>(a.size()) : last;
  int* x = a.data();
  const int* y = b.data();
  // Widened so that the products below are formed in 64 bits; two 31-bit residues overflow 32.
  const std::uint64_t cc = c;
  for (int j = first; j < end; ++j)
    x[j] = static_cast<int>(r.reduce(static_cast<std::uint32_t>(x[j]) + cc * static_cast<std::uint32_t>(y[j])));
}

void print_int_pivot_trace(int h) {
  if (debug_infolevel) std::cerr << h << " ";
}

}  // namespace

// The steps are those of the reduction on values; the residues are kept in
// [0, p) during the reduction (any representative gives the same symmetric
// results) so that the updates need no signed remainders.
void int_matrix_modular_rref(int_matrix& m, vecteur& pivots, int_vector& perm, std::int64_t& det, int l1, int l2,
                             int c1, int c2, int fullreduction, int dont_swap_below, int p, int mode) {
  // p must be positive, and pivots must be invertible modulo p, which a prime p guarantees for
  // nonzero residues. Only rows below l2 are converted to [0, p), but these include the rows above
  // l1.
  const barrett_reducer red(p);
  auto positive = [p](int x) {
    x %= p;
    return x < 0 ? x + p : x;
  };
  for (int i = 0; i < l2; ++i)
    for (int& x : m[static_cast<std::size_t>(i)]) x = positive(x);
  int l = l1, c = c1;
  det = 1;
  pivots.clear();
  pivots.reserve(static_cast<std::size_t>(c2 > c1 ? c2 - c1 : 0));
  // perm covers the rows from 0, not from l1, so its entries are absolute row numbers.
  perm.resize(static_cast<std::size_t>(l2));
  for (int i = 0; i < l2; ++i) perm[static_cast<std::size_t>(i)] = i;
  for (;;) {
    interruption_poll();
    if (l >= l2 || c >= c2) {
      // Rows left without a column (more rows than columns): the block is
      // singular, as on the path on values.
      if (l < l2) det = 0;
      if (mode != 1)
        for (int i = 0; i < l2; ++i)
          for (int& x : m[static_cast<std::size_t>(i)]) x = int_smod(x, p);
      return;
    }
    // Updates start at the current column when the reduction starts at
    // column 0: left of it the pivot row holds only zeros.
    const int start = c1 == 0 ? c : 0;
    int h = m[l][c];
    if (mode == 3 && h == 0) {
      det = 0;
      return;
    }
    // The last row needs no inverse and no update: its remaining entry is the last factor of the
    // determinant.
    if (mode == 1 && l == l2 - 1) {
      det = (static_cast<std::int64_t>(int_smod(h, p)) * det) % p;
      return;
    }
    int pivot_row = l, pivot_col = c;
    if (h == 0) {
      if (l < dont_swap_below) {
        for (int k = c + 1; k < c2; ++k)
          if (m[l][k] != 0) {
            h = m[l][k];
            pivot_col = k;
            break;
          }
      } else {
        for (int r = l + 1; r < l2; ++r) {
          if (m[r][c] == 0) continue;
          print_int_pivot_trace(int_smod(m[r][c], p));
          h = m[r][c];
          pivot_row = r;
          break;
        }
      }
    }
    // Without a pivot the determinant is 0, which is all mode 1 needs. A row that searched along
    // itself is exhausted, so the next row is tried in the same column; otherwise the column is
    // empty from l down, and the same row tries the next column.
    if (h == 0) {
      det = 0;
      if (mode == 1) return;
      if (l < dont_swap_below)
        ++l;
      else
        ++c;
      continue;
    }
    // Back to the symmetric residue, so that the recorded pivot has that form and the product with
    // det below stays well inside 64 bits.
    h = int_smod(h, p);
    if (pivot_row != l) {
      std::swap(m[static_cast<std::size_t>(l)], m[static_cast<std::size_t>(pivot_row)]);
      det = -det;
      std::swap(perm[static_cast<std::size_t>(l)], perm[static_cast<std::size_t>(pivot_row)]);
    }
    if (mode != 1) pivots.push_back(gen(h));
    const std::uint32_t inv = static_cast<std::uint32_t>(positive(int_invmod(h, p)));
    det = (static_cast<std::int64_t>(h) * det) % p;
    int_vector& pivot_line = m[static_cast<std::size_t>(l)];
    // Scales the pivot to 1, so the updates can use the entry of the target row as their
    // coefficient. An LU reduction without full reduction skips this, because the pivot row is
    // then a row of U.
    if (fullreduction || mode == 0 || mode == 1)
      for (int& x : pivot_line) x = static_cast<int>(red.reduce(static_cast<std::uint64_t>(inv) * static_cast<std::uint32_t>(x)));
    const int k = pivot_col;
    // The coefficient -x of an update, as a residue in [0, p).
    auto minus = [p](int x) { return static_cast<std::uint32_t>(x == 0 ? 0 : p - x); };
    if (fullreduction) {
      const int last = fullreduction == 2 ? l2 + c + 1 : 0;
      for (int i = l1; i < l2; ++i) {
        if (i == l) continue;
        int_vector& row = m[static_cast<std::size_t>(i)];
        residue_axpy(row, minus(row[k]), pivot_line, red, start, last);
      }
    } else {
      for (int i = l + 1; i < l2; ++i) {
        int_vector& row = m[static_cast<std::size_t>(i)];
        int first;
        if (mode == 0 || mode == 1) {
          // In mode 1 the entries under the pivot are not read again, so clearing them would be
          // wasted work; mode 0 returns the matrix and must clear them.
          first = mode == 1 ? c + 1 : start;
        } else {
          // The multiplier of L, kept in place.
          row[k] = static_cast<int>(red.reduce(static_cast<std::uint64_t>(inv) * static_cast<std::uint32_t>(row[k])));
          // Starting after column c keeps the multiplier just stored. Modulo 7, a pivot 2 has the
          // inverse 4, so an entry 3 becomes 12 mod 7 = 5, and 5 * 2 = 10 gives back 3.
          first = c + 1;
        }
        residue_axpy(row, minus(row[k]), pivot_line, red, first, 0);
      }
    }
    const int old_l = l++;
    // A row below dont_swap_below may have found its pivot in a later column, so column c still
    // has to be tried by the following rows.
    if (old_l >= dont_swap_below) ++c;
  }
}

// ---------------------------------------------------------------------------
// The path on values

void vecteur_axpy_smod(vecteur& v, const gen& c, const vecteur& w, const gen& p, int first, int last) {
  if (gen_is_zero(c)) return;
  // As in the kernel, last = 0 stands for the whole row. A w that is too short raises in the
  // middle of the loop, when v is already partly updated.
  const int end = (last <= 0 || last > static_cast<int>(v.size())) ? static_cast<int>(v.size()) : last;
  for (int j = first; j < end; ++j) {
    if (j >= static_cast<int>(w.size())) raise_invalid_dimension(nullptr);
    v[static_cast<std::size_t>(j)] = gen_smod(gen_add(v[j], gen_mul(c, w[j])), p);
  }
}

namespace {

// Entries come in unreduced, so a nonzero multiple of p must count as zero; taken as a pivot it
// would have no inverse.
bool residue_is_zero(const gen& x, const gen& p) { return gen_is_zero(gen_smod(x, p)); }

void modular_rref_values(const vecteur& a, vecteur& res, vecteur& pivots, gen& det, int l1, int l2, int c1, int c2,
                         int fullreduction, int dont_swap_below, const gen& p, int mode) {
  det = gen(1);
  res = a;
  vecteur_matrix w;
  vecteur_to_vecteur_matrix(res, w);
  pivots.clear();
  pivots.reserve(static_cast<std::size_t>(c2 > c1 ? c2 - c1 : 0));
  int l = l1, c = c1;
  for (;;) {
    interruption_poll();
    if (l >= l2 || c >= c2 || (fullreduction == 0 && l == l2 - 1)) {
      // Normalised rows count 1, the others their diagonal entry. A row
      // without a diagonal entry (more rows than columns) makes the block
      // singular: its determinant is 0.
      for (int j = l1; j < l2; ++j) {
        // When the loop stopped before the last row, that row was never normalised and its
        // diagonal entry is the missing factor. In the LU modes without full reduction, no pivot
        // was multiplied into det on the way, so the whole product is formed here.
        const vecteur& row = w[static_cast<std::size_t>(j)];
        det = j < static_cast<int>(row.size()) ? gen_smod(gen_mul(det, row[j]), p) : gen(0);
      }
      vecteur_matrix_to_matrix(w, res);
      return;
    }
    gen h = w[l][c];
    if (mode == 3 && residue_is_zero(h, p)) {
      det = gen(0);
      return;
    }
    int pivot_row = l, pivot_col = c;
    if (residue_is_zero(h, p)) {
      h = gen(0);
      if (l < dont_swap_below) {
        for (int k = c + 1; k < c2; ++k)
          if (!residue_is_zero(w[l][k], p)) {
            h = w[l][k];
            pivot_col = k;
            break;
          }
      } else {
        for (int r = l + 1; r < l2; ++r)
          if (!residue_is_zero(w[r][c], p)) {
            h = w[r][c];
            pivot_row = r;
            break;
          }
      }
    }
    if (residue_is_zero(h, p)) {
      det = gen(0);
      if (mode == 1) return;
      if (l < dont_swap_below)
        ++l;
      else
        ++c;
      continue;
    }
    if (pivot_row != l) {
      std::swap(w[static_cast<std::size_t>(l)], w[static_cast<std::size_t>(pivot_row)]);
      det = gen_neg(det);
    }
    if (mode != 1) pivots.push_back(h);
    const gen inv = gen_invmod(h, p);
    vecteur& pivot_line = w[static_cast<std::size_t>(l)];
    if (fullreduction || mode == 0 || mode == 1) {
      for (gen& x : pivot_line) x = gen_smod(gen_mul(inv, x), p);
      // The row now has pivot 1, so its factor h moves into det; the product is reduced modulo p
      // only at the end.
      det = gen_mul(det, h);
    }
    const int k = pivot_col;
    if (fullreduction) {
      for (int i = l1; i < l2; ++i) {
        if (i == l) continue;
        vecteur& row = w[static_cast<std::size_t>(i)];
        // gen_neg builds a new value before the row changes. The update also overwrites row[k], so
        // a reference to that entry would not do as a coefficient.
        vecteur_axpy_smod(row, gen_neg(row[k]), pivot_line, p, 0, 0);
      }
    } else {
      // Mode 0 updates from column 0 and so clears the entries under the pivot. The other modes
      // start after c: mode 1 no longer needs those entries, and LU keeps its multipliers there.
      const int first = mode == 0 ? 0 : c + 1;
      for (int i = l + 1; i < l2; ++i) {
        vecteur& row = w[static_cast<std::size_t>(i)];
        gen coefficient;
        if (mode == 0 || mode == 1) {
          coefficient = gen_neg(row[k]);
        } else {
          row[k] = gen_smod(gen_mul(row[k], inv), p);
          coefficient = gen_neg(row[k]);
        }
        vecteur_axpy_smod(row, coefficient, pivot_line, p, first, 0);
      }
    }
    const int old_l = l++;
    if (old_l >= dont_swap_below) ++c;
  }
}

}  // namespace

void modular_rref(const vecteur& a, vecteur& res, vecteur& pivots, gen& det, int l1, int l2, int c1, int c2,
                  int fullreduction, int dont_swap_below, const gen& p, int mode) {
  // Residues of up to 31 bits fit the machine kernel; products are taken
  // in 32 bits up to 46339 and in 64 bits above.
  if (p.type == _SMALLINT_ && p.val > 1 && matrix_is_integer(a)) {
    int_matrix m;
    matrix_to_int_matrix_smod(a, p.val, m);
    int_vector perm;
    std::int64_t d = 0;
    int_matrix_modular_rref(m, pivots, perm, d, l1, l2, c1, c2, fullreduction, dont_swap_below, p.val, mode);
    // The kernel can leave a negative d, since row exchanges flip its sign; the remainder fits an
    // int and is made symmetric here.
    det = gen(int_smod(static_cast<int>(d % p.val), p.val));
    // In mode 1 res is not written, because the kernel stops with the rows only partly reduced.
    if (mode != 1) int_matrix_to_matrix(m, res);
    if (mode == 2) {
      vecteur permutation;
      int_vector_to_vecteur(perm, permutation);
      // The permutation becomes one extra last element of pivots, after the pivot values.
      pivots.push_back(gen_from_vecteur(std::move(permutation)));
    }
    return;
  }
  modular_rref_values(a, res, pivots, det, l1, l2, c1, c2, fullreduction, dont_swap_below, p, mode);
}

void modular_rref_full(const vecteur& a, vecteur& res, vecteur& pivots, gen& det, const gen& p) {
  const int rows = static_cast<int>(a.size());
  // An empty matrix has no row to measure, so its column count is set to 0 here.
  const int columns = rows ? matrix_column_count(a) : 0;
  modular_rref(a, res, pivots, det, 0, rows, 0, columns, 1, 0, p, 0);
}

// ---------------------------------------------------------------------------
// Inverse and p-adic solving

void matrix_augment_identity(vecteur& m) {
  const std::size_t n = m.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The row is copied, extended and put back. m is meant to be square: the identity starts at
    // the length of each row, and callers count on 2n columns.
    vecteur row = m[i].vect();
    row.reserve(2 * n);
    for (std::size_t j = 0; j < n; ++j) row.push_back(gen(i == j ? 1 : 0));
    m[i] = gen_from_vecteur(std::move(row));
  }
}

// Works on a copy, so m is unchanged. Success is what the extraction step reports about the
// reduced rows; det is set modulo p but not examined here.
bool matrix_modular_inverse(const vecteur& m, vecteur& res, const gen& p, gen& det) {
  vecteur w = m;
  matrix_augment_identity(w);
  const int n = static_cast<int>(w.size());
  vecteur pivots;
  modular_rref(w, res, pivots, det, 0, n, 0, 2 * n, 2, 0, p, 0);
  return matrix_extract_normalized_right(res);
}

gen row_squared_norm(const gen& row) {
  if (row.type != _VECT) return gen_mul(row, row);
  gen sum(0);
  for (const gen& x : row.vect()) gen_add_inplace_default_ctx(sum, gen_mul(x, x));
  return sum;
}

// By Hadamard's inequality this bounds the squared determinant of a square integer matrix, and
// leaving it squared avoids roots. Rows (1, 2) and (3, 4) give 5 * 25 = 125, against a squared
// determinant of 4. An empty matrix gives 1.
gen hadamard_bound_squared(const vecteur& m) {
  gen product(1);
  for (const gen& row : m) product = gen_mul(product, row_squared_norm(row));
  return product;
}

int padic_linear_solve(const vecteur& a, const vecteur& b, vecteur& x, gen& p, gen& det, int max_len,
                       int max_tries) {
  // b is appended as one more row, so that its squared norm enters the bound as a factor.
  vecteur rows = a;
  rows.push_back(gen_from_vecteur(b));
  const gen bound = gen_mul(gen(4), hadamard_bound_squared(rows));
  // p is both input and output: 0 selects the starting value, and on return it holds the last
  // modulus tried. x is written only when the result is 1.
  if (gen_is_zero(p)) p = gen(36007);
  gen failed(1);
  if (debug_infolevel != 0) std::cerr << "Modinv begin " << std::clock() << '\n';
  for (int attempt = 0;; ++attempt) {
    vecteur inverse;
    if (matrix_modular_inverse(a, inverse, p, det)) {
      if (debug_infolevel != 0) std::cerr << "Modinv end " << std::clock() << '\n';
      gen power = p;
      int steps = 1;
      // Raises the power until it reaches the bound, so that fractions can be recovered from
      // residues. Rows (1, 2) and (3, 4) with b = (5, 6) give 4 * 5 * 25 * 61 = 30500, which 36007
      // already exceeds, so one step is enough.
      while (gen_is_greater(bound, power, nullptr)) {
        ++steps;
        power = gen_mul(power, p);
      }
      const vecteur y =
          padic_solve(a, b, inverse, steps, p, max_len > 0 ? static_cast<std::size_t>(max_len) : 0);
      if (debug_infolevel != 0) std::cerr << "Padic end " << std::clock() << '\n';
      std::size_t g = y.size();
      // A positive max_len keeps only the leading components of the solution; 0 or less keeps them
      // all.
      if (max_len > 0 && static_cast<std::size_t>(max_len) < g) g = static_cast<std::size_t>(max_len);
      x.clear();
      x.reserve(g);
      // The modulus is the full power reached above, not p: the lifted residues are only
      // meaningful modulo that power.
      for (std::size_t j = 0; j < g; ++j) x.push_back(gen_fracmod(y[j], power));
      return 1;
    }
    failed = gen_mul(failed, p);
    // attempt counts from 0 and is compared after a failure, so max_tries = 0 still allows a
    // second prime. Result 0 means undecided.
    if (max_tries < attempt) return 0;
    // Distinct primes that all divide the determinant have a product dividing it too. With a
    // nonzero integer b, bound is at least four times the squared determinant, so once the squared
    // product exceeds it the determinant can only be 0, and -1 reports a singular matrix.
    if (gen_is_greater(gen_mul(failed, failed), bound, nullptr)) return -1;
    p = gen_nextprime(gen_add(p, gen(1)));
  }
}

}  // namespace zarn
