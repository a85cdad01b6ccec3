/*
 * Exact and modular arithmetic on integer vectors and matrices, with a p-adic solver for linear
 * systems on top. Some modular routines work on machine int arrays, others on lists whose entries
 * are read directly as immediate integers, which the caller must ensure. Big integers enter
 * through vecteur_int_dot, which padic_solve reaches by int_matrix_vector_mul when its numbers may
 * leave 64 bits. The solver picks its arithmetic, finds one digit vector per step while updating a
 * remainder, and finally assembles the digits.
 */
#include "linalg/int_kernels.h"

#include <gmp.h>

#include <cstdint>
#include <cstdlib>

#include "arith/add.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

int int_vector_dot_smod(const int_vector& a, const int_vector& b, int p) {
  const std::int64_t n = static_cast<std::int64_t>(a.size());
  // Decides how often to reduce. For p = 10007, t is 3056: 10 terms give 30560 and are summed and
  // reduced once, while 11 terms give 33616 and are reduced one by one.
  const std::int64_t t = static_cast<std::int64_t>(p) * p / 32767;
  int r;
  if (t * n <= 32767) {
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += static_cast<std::int64_t>(a[i]) * b[i];
    r = static_cast<int>(sum % p);
  } else {
    r = 0;
    for (std::size_t i = 0; i < a.size(); ++i) r = (r + a[i] * b[i]) % p;
  }
  return int_smod(r, p);
}

void int_vector_axpy_mod(int_vector& a, int c, const int_vector& b, int p, int first, int last) {
  if (c == 0) return;
  // A last at or before first, or past the end, selects everything from first on; b must reach as
  // far.
  const int end = (last <= first || last > static_cast<int>(a.size())) ? static_cast<int>(a.size()) : last;
  int* x = a.data();
  const int* y = b.data();
  for (int j = first; j < end; ++j) x[j] = (x[j] + c * y[j]) % p;
}

void int_matrix_vector_mul_smod(const int_matrix& m, const int_vector& v, int p, int_vector& out) {
  // out is emptied before v is read, so the two must be different vectors.
  out.clear();
  if (!m.empty() && m.front().size() != v.size()) raise_invalid_dimension(nullptr);
  out.reserve(m.size());
  for (const int_vector& row : m) out.push_back(int_vector_dot_smod(row, v, p));
}

void int_matrix_transpose(const int_matrix& m, int_matrix& out) {
  out.clear();
  if (m.empty()) return;
  const std::size_t columns = m.front().size();
  out.assign(columns, int_vector(m.size()));
  for (std::size_t i = 0; i < m.size(); ++i)
    for (std::size_t j = 0; j < columns; ++j) out[j][i] = m[i][j];
}

bool vecteur_to_int_vector(const vecteur& v, int_vector& out) {
  out.clear();
  out.reserve(v.size());
  for (const gen& g : v) {
    if (g.type != _SMALLINT_) return false;
    out.push_back(g.val);
  }
  return true;
}

// The 64-bit sum is reduced at each term, so r stays strictly between -p and p and may be
// negative. b must be at least as long as a.
int vecteur_int_dot_mod(const vecteur& a, const vecteur& b, int p) {
  int r = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    r = static_cast<int>((r + static_cast<std::int64_t>(a[i].val) * b[i].val) % p);
  return r;
}

void matrix_int_vector_mul_mod(const vecteur& m, const vecteur& v, vecteur& out, int p) {
  out.clear();
  out.reserve(m.size());
  for (const gen& row : m) out.push_back(gen(vecteur_int_dot_mod(row.vect(), v, p)));
}

gen vecteur_int_dot(const vecteur& a, const vecteur& b, bool machine) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  // The caller vouches that the entries are immediate integers and that the sum fits 64 bits;
  // neither is tested here.
  if (machine) {
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += static_cast<std::int64_t>(a[i].val) * b[i].val;
    return gen_from_int64(sum);
  }
  mpz_holder sum;
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i].type == _SMALLINT_ && b[i].type == _SMALLINT_) {
      const std::int64_t prod = static_cast<std::int64_t>(a[i].val) * b[i].val;
      // |prod| < 2^62: it fits an unsigned long on 64-bit hosts and goes
      // through a big integer elsewhere.
      const std::uint64_t mag = prod < 0 ? static_cast<std::uint64_t>(-prod) : static_cast<std::uint64_t>(prod);
      // GMP's _ui functions take an unsigned long, which has 32 bits on some hosts, and no sign,
      // hence the choice between adding and subtracting.
      if (sizeof(unsigned long) >= 8) {
        if (prod >= 0)
          mpz_add_ui(sum.z, sum.z, static_cast<unsigned long>(mag));
        else
          mpz_sub_ui(sum.z, sum.z, static_cast<unsigned long>(mag));
        continue;
      }
      const gen wide = gen_from_int64(prod);
      mpz_holder term(wide);
      mpz_add(sum.z, sum.z, term.z);
      continue;
    }
    const gen prod = gen_mul(a[i], b[i]);
    mpz_holder term(prod);
    mpz_add(sum.z, sum.z, term.z);
  }
  return gen_from_mpz_narrowed(sum.z);
}

void int_matrix_vector_mul(const vecteur& m, const vecteur& v, vecteur& out, bool machine) {
  // Built aside and moved at the end, so out may be the same object as v.
  vecteur result;
  result.reserve(m.size());
  for (const gen& row : m) result.push_back(vecteur_int_dot(row.vect(), v, machine));
  out = std::move(result);
}

gen vecteur_product_smod(const vecteur& v, const gen& m) {
  // Reducing after each factor keeps r small; an empty list gives 1.
  gen r(1);
  for (const gen& x : v) r = gen_smod(gen_mul(r, x), m);
  return r;
}

// ainv is the inverse of a mod p. Each step takes the digit x = ainv*r mod p and replaces r by (r
// - a*x)/p. For a = [[2]], b = [3], p = 7, ainv = [[4]] and two steps, the digits are -2 and -3, r
// is 1 after each, and the result is -2 - 3*7 = -23: 2*(-23) is 3 mod 49. steps must be at least
// 1.
vecteur padic_solve(const vecteur& a, const vecteur& b, const vecteur& ainv, int steps, const gen& p,
                    std::size_t count) {
  const std::size_t n = a.size();
  // count limits just the final assembly; the remainder needs all n components of each digit.
  if (count == 0 || count > n) count = n;
  // Accumulator choice: 64-bit products are safe while n*p^2 < 2^63; the
  // product a*x is 64-bit as well when the entries of a are at most p.
  int mode = 0;
  if (p.type == _SMALLINT_ && n > 0) {
    const std::uint64_t pp = static_cast<std::uint64_t>(p.val) * static_cast<std::uint64_t>(p.val);
    if (pp < (std::uint64_t(1) << 63) / n) {
      // Mode 2 forms ainv*r and a*x in 64 bits, mode 1 ainv*r alone, mode 0 neither. With p =
      // 2147483647 the bound admits n = 2 but not n = 3.
      mode = 2;
      for (const gen& row : a)
        for (const gen& e : row.vect())
          if (e.type != _SMALLINT_ || std::llabs(static_cast<long long>(e.val)) > p.val) mode = 1;
    }
  }
  std::vector<std::vector<std::int64_t>> inv64, a64;
  if (mode != 0) {
    inv64.assign(n, std::vector<std::int64_t>(n));
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) inv64[i][j] = ainv[i].vect()[j].val;
  }
  // With mode 2 and a right-hand side of immediate integers the remainders
  // stay machine integers: |r| <= max(|b|, n*max|a|) at every step.
  bool machine_remainder = mode == 2;
  if (mode == 2) {
    a64.assign(n, std::vector<std::int64_t>(n));
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) a64[i][j] = a[i].vect()[j].val;
    for (const gen& e : b)
      if (e.type != _SMALLINT_) machine_remainder = false;
  }
  vecteur r = b;
  std::vector<std::int64_t> r64(n);
  if (machine_remainder)
    for (std::size_t j = 0; j < n; ++j) r64[j] = b[j].val;
  std::vector<vecteur> digits;
  digits.reserve(static_cast<std::size_t>(steps));
  std::vector<std::int64_t> rp(n), x64(n);
  for (int s = 0; s < steps; ++s) {
    vecteur x;
    x.reserve(n);
    if (mode != 0) {
      const std::int64_t q = p.val;
      for (std::size_t j = 0; j < n; ++j) {
        if (machine_remainder) {
          // The operator % keeps the sign of r64[j], so both ends are adjusted to reach (-q/2,
          // q/2]: for q = 7, -5 becomes 2.
          std::int64_t v = r64[j] % q;
          if (2 * v > q)
            v -= q;
          else if (2 * v <= -q)
            v += q;
          rp[j] = v;
        } else {
          rp[j] = gen_smod(r[j], p).val;
        }
      }
      for (std::size_t i = 0; i < n; ++i) {
        std::int64_t sum = 0;
        const std::int64_t* row = inv64[i].data();
        for (std::size_t j = 0; j < n; ++j) sum += row[j] * rp[j];
        std::int64_t xi = sum % q;
        if (2 * xi > q)
          xi -= q;
        else if (2 * xi <= -q)
          xi += q;
        x64[i] = xi;
        x.push_back(gen(static_cast<int>(xi)));
      }
    } else {
      vecteur rs;
      rs.reserve(n);
      for (const gen& e : r) rs.push_back(gen_smod(e, p));
      vecteur y;
      int_matrix_vector_mul(ainv, rs, y, false);
      for (const gen& e : y) x.push_back(gen_smod(e, p));
    }
    if (machine_remainder) {
      for (std::size_t i = 0; i < n; ++i) {
        std::int64_t sum = 0;
        const std::int64_t* row = a64[i].data();
        for (std::size_t j = 0; j < n; ++j) sum += row[j] * x64[j];
        // r - a*x is divisible by p: exact division.
        r64[i] = (r64[i] - sum) / p.val;
      }
    } else {
      vecteur ax;
      // When b has an entry that is not an immediate integer, the remainder is kept as gen values,
      // though mode 2 still forms a*x in 64 bits.
      if (mode == 2) {
        ax.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
          std::int64_t sum = 0;
          const std::int64_t* row = a64[i].data();
          for (std::size_t j = 0; j < n; ++j) sum += row[j] * x64[j];
          ax.push_back(gen_from_int64(sum));
        }
      } else {
        int_matrix_vector_mul(a, x, ax, false);
      }
      for (std::size_t i = 0; i < n; ++i) r[i] = gen_iquo(gen_sub(r[i], ax[i]), p);
    }
    digits.push_back(std::move(x));
  }
  // Horner's rule at p over the digit vectors, the last digit first.
  vecteur result(digits.back().begin(), digits.back().begin() + static_cast<std::ptrdiff_t>(count));
  for (int k = steps - 2; k >= 0; --k)
    for (std::size_t i = 0; i < count; ++i)
      result[i] = gen_add(gen_mul(result[i], p), digits[static_cast<std::size_t>(k)][i]);
  return result;
}

}  // namespace zarn
