#include "stats/descriptive_statistics.h"

#include <cmath>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "elementary/sqrt_log_commands.h"
#include "linalg/norms.h"
#include "normal/normal.h"
#include "stats/matrix_row_statistics.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// a op b entry by entry: two lists pairwise (equal lengths, else "Invalid
// dimension"), a list and a scalar the scalar with every entry. The plain
// operators would not do: a list times a list is a scalar product, and a
// list minus a scalar changes its last entry only.
gen entrywise(const gen& a, const gen& b, gen (*op)(const gen&, const gen&)) {
  if (a.type != _VECT && b.type != _VECT) return op(a, b);
  if (a.type == _VECT && b.type == _VECT) {
    const vecteur &u = a.vect(), &v = b.vect();
    if (u.size() != v.size()) raise_invalid_dimension(nullptr);
    vecteur out;
    out.reserve(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) out.push_back(entrywise(u[i], v[i], op));
    return gen_from_vecteur(std::move(out));
  }
  const vecteur& u = a.type == _VECT ? a.vect() : b.vect();
  vecteur out;
  out.reserve(u.size());
  for (const gen& e : u) out.push_back(a.type == _VECT ? entrywise(e, b, op) : entrywise(a, e, op));
  return gen_from_vecteur(std::move(out));
}

gen times(const gen& a, const gen& b) { return entrywise(a, b, gen_mul); }
gen over(const gen& a, const gen& b) { return entrywise(a, b, gen_div); }
gen plus(const gen& a, const gen& b) { return entrywise(a, b, gen_add); }
gen minus(const gen& a, const gen& b) { return entrywise(a, b, gen_sub); }

bool holds_list(const vecteur& v) {
  for (const gen& e : v)
    if (e.type == _VECT) return true;
  return false;
}

// The square root of a variance, entry by entry over lists. A double that is
// no number (0.0/0: one approximate observation with the divisor n - 1, or
// weights of sum 0) stays as it is: it has no square root either.
gen square_root(const gen& v, const eval_context* ctx) {
  if (v.type == _DOUBLE_ && std::isnan(v.dbl)) return v;
  if (v.type != _VECT) return cmd_sqrt(v, ctx);
  vecteur out;
  out.reserve(v.vect().size());
  for (const gen& e : v.vect()) out.push_back(square_root(e, ctx));
  return gen_from_vecteur(std::move(out));
}

// The statistic of each column of a matrix, or of the one row of [list].
vecteur row_statistics(const vecteur& m, bool columns, int kind) {
  return kind == statistic_mean ? matrix_row_means(m, columns) : matrix_row_variances(m, columns, kind);
}

gen statistic_of_data(const gen& args, int kind, const eval_context* ctx) {
  if (is_sequence(args)) return stats_weighted_args(args, kind, ctx);
  const vecteur data = gen_to_vecteur(args);
  if (vecteur_is_matrix(data)) return gen_from_vecteur(row_statistics(data, true, kind));
  // A list with no observation has no statistic, and one that mixes lists
  // with other values is no data set: the list arithmetic would give a
  // value that means nothing.
  if (data.empty() || holds_list(data)) raise_bad_argument_value(ctx);
  return row_statistics(vecteur_of1(gen_from_vecteur(data)), false, kind).front();
}

// The deviations from the mean of symbolic data make long nested
// products: a variance or standard deviation that is not a number is given
// in normal form ((a-b)^2/4 for the variance of a and b).
gen statistic(const gen& args, int kind, const eval_context* ctx) {
  const gen result = statistic_of_data(args, kind, ctx);
  if (kind == statistic_mean || gen_is_all_numeric(result)) return result;
  return cmd_normal(result, ctx);
}

}  // namespace

gen cmd_mean(const gen& args, const eval_context* ctx) { return statistic(args, statistic_mean, ctx); }
gen cmd_stddev(const gen& args, const eval_context* ctx) { return statistic(args, statistic_stddev, ctx); }
gen cmd_stddevp(const gen& args, const eval_context* ctx) { return statistic(args, statistic_stddev_less_one, ctx); }
gen cmd_variance(const gen& args, const eval_context* ctx) { return statistic(args, statistic_variance, ctx); }

gen stats_weighted_args(const gen& args, int kind, const eval_context* ctx) {
  const vecteur& elements = args.vect();
  if (elements.size() < 2) raise_bad_argument_value(ctx);
  if (elements[1].type != _SMALLINT_) return stats_weighted(elements, kind, 0, 1, ctx);
  if (elements[0].type != _VECT || !vecteur_is_matrix(elements[0].vect())) raise_bad_argument_value(ctx);
  const int value_column = elements[1].val;
  const int weight_column = elements.size() >= 3 && elements[2].type == _SMALLINT_ ? elements[2].val : value_column + 1;
  return stats_weighted(matrix_transpose(elements[0].vect()), kind, value_column, weight_column, ctx);
}

gen stats_weighted(const vecteur& columns, int kind, int value_column, int weight_column, const eval_context* ctx) {
  const int count = static_cast<int>(columns.size());
  if (value_column < 0 || weight_column < 0 || value_column >= count || weight_column >= count)
    raise_invalid_dimension(ctx);
  const gen& values = columns[value_column];
  const gen& weights = columns[weight_column];
  if (values.type != _VECT || weights.type != _VECT) raise_bad_argument_value(ctx);
  // Classes a .. b count as their centres.
  const vecteur x = cmd_interval2center(gen_from_vecteur(values.vect())).vect();
  const vecteur& w = weights.vect();
  const bool x_matrix = vecteur_is_matrix(x), w_matrix = vecteur_is_matrix(w);
  if (x_matrix != w_matrix || x.size() != w.size() || x.empty()) raise_bad_argument_value(ctx);
  if (!x_matrix && (holds_list(x) || holds_list(w))) raise_bad_argument_value(ctx);
  gen s(0), m(0);
  for (std::size_t i = 0; i < x.size(); ++i) {
    s = plus(s, w[i]);
    m = plus(m, times(w[i], x[i]));
  }
  const gen mean = over(m, s);
  if (kind == statistic_mean) return mean;
  // The weighted sum of the squared deviations from the mean: equal to
  // Q - S*mean^2 with Q the weighted sum of the squares, but that
  // difference of two large sums cancels badly for approximate data.
  gen q(0);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const gen deviation = minus(x[i], mean);
    q = plus(q, times(w[i], times(deviation, deviation)));
  }
  const gen divisor = kind == statistic_stddev_less_one ? minus(s, gen(1)) : s;
  const gen v = over(q, divisor);
  if (kind == statistic_variance) return v;
  return square_root(v, ctx);
}

}  // namespace zarn
