#include "stats/matrix_row_statistics.h"

#include <algorithm>
#include <cmath>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "arith/vector_ops.h"
#include "elementary/sqrt_log_commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// The rows to work on: m itself, or its columns.
vecteur rows_of(const vecteur& m, bool columns) { return columns ? matrix_transpose(m) : m; }

gen sum_of(const vecteur& row) {
  gen sum(0);
  for (const gen& x : row) sum = gen_add(sum, x);
  return sum;
}

// The sum of (x - a)^2 over the row (no conjugation), a its mean. Equal to
// S - c*a^2 with S the sum of x*x, but without the cancellation of that
// difference for approximate data: for 100000001.1, 100000002.0,
// 100000003.0 the difference of the two large sums came out as -4.0, a
// negative variance.
gen sum_of_squared_deviations(const vecteur& row, const gen& mean) {
  gen sum(0);
  for (const gen& x : row) {
    const gen deviation = gen_sub(x, mean);
    sum = gen_add(sum, gen_mul(deviation, deviation));
  }
  return sum;
}

gen row_mean(const vecteur& row) { return gen_div(sum_of(row), gen(static_cast<int>(row.size()))); }

// The double by which an element of a row is sorted.
double sort_key(const gen& element) {
  const gen& value = element.type == _VECT && element.vect().size() == 3 ? element.vect()[1] : element;
  gen approx = gen_evalf_inline(value, 1, nullptr);
  if (approx.type == _LONGFLOAT) approx = gen_longfloat_to_double(approx);
  if (approx.type != _DOUBLE_ || std::isnan(approx.dbl)) raise_bad_argument_value(nullptr);
  return approx.dbl;
}

}  // namespace

vecteur matrix_row_means(const vecteur& m, bool columns) {
  const vecteur rows = rows_of(m, columns);
  vecteur out;
  out.reserve(rows.size());
  for (const gen& row : rows) {
    if (row.type != _VECT)
      out.push_back(row);
    else if (row.vect().empty())
      out.push_back(symbol_undef);
    else
      out.push_back(row_mean(row.vect()));
  }
  return out;
}

vecteur matrix_row_variances(const vecteur& m, bool columns, int kind) {
  const vecteur rows = rows_of(m, columns);
  vecteur out;
  out.reserve(rows.size());
  for (const gen& row : rows) {
    if (row.type != _VECT) {
      out.push_back(gen(0));
      continue;
    }
    const vecteur& r = row.vect();
    if (r.empty()) {
      out.push_back(symbol_undef);
      continue;
    }
    const gen c(static_cast<int>(r.size()));
    const gen deviations = sum_of_squared_deviations(r, row_mean(r));
    if (kind == 3) {
      out.push_back(gen_div(deviations, c));
      continue;
    }
    const gen divisor = kind == 2 ? gen_sub(c, gen(1)) : c;
    const gen variance = gen_div(deviations, divisor);
    // 0.0/0 (one approximate observation with the divisor n - 1) is no
    // number, and has no square root either.
    const bool no_number = variance.type == _DOUBLE_ && std::isnan(variance.dbl);
    out.push_back(no_number ? variance : cmd_sqrt(variance, nullptr));
  }
  return out;
}

vecteur matrix_rows_sorted(const vecteur& m, bool columns) {
  vecteur rows = rows_of(m, columns);
  for (gen& row : rows) {
    if (row.type != _VECT || row.vect().empty()) continue;
    std::vector<double> keys;
    keys.reserve(row.vect().size());
    for (const gen& element : row.vect()) keys.push_back(sort_key(element));
    std::sort(keys.begin(), keys.end());
    row = gen_from_vecteur(doubles_to_vecteur(keys));
  }
  return rows;
}

vecteur permutation_to_vecteur(const std::vector<int>& v, const eval_context* ctx) {
  const int shift = eval_context_syntax_mode(ctx) != 0 ? 1 : 0;
  vecteur out;
  out.reserve(v.size());
  for (int i : v) out.push_back(gen(i + shift));
  return out;
}

vecteur doubles_to_vecteur(const std::vector<double>& v) {
  vecteur out;
  out.reserve(v.size());
  for (double d : v) out.push_back(gen(d));
  return out;
}

vecteur double_rows_to_matrix(const std::vector<std::vector<double>>& rows) {
  vecteur out;
  out.reserve(rows.size());
  for (const std::vector<double>& row : rows) out.push_back(gen_from_vecteur(doubles_to_vecteur(row)));
  return out;
}

}  // namespace zarn
