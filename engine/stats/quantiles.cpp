#include "stats/quantiles.h"

#include <cmath>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "integration/sum_command.h"
#include "stats/data_arguments.h"
#include "stats/matrix_row_statistics.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The sorted table of one-variable data: row k holds the k-th smallest
// value of every variable, as doubles.
struct sorted_data {
  vecteur rows;
  bool matrix = false;  // one variable per column, else a single list
};

sorted_data sort_data(const gen& args, const eval_context* ctx) {
  const vecteur data = gen_to_vecteur(args);
  sorted_data out;
  out.matrix = vecteur_is_matrix(data);
  // matrix_rows_sorted gives one sorted row per variable; transposed back
  // each row holds one order statistic.
  const vecteur variables = out.matrix ? matrix_rows_sorted(data, true)
                                       : matrix_rows_sorted(vecteur_of1(gen_from_vecteur(data)), false);
  if (variables.empty() || variables.front().type != _VECT || variables.front().vect().empty())
    raise_bad_argument_value(ctx);
  out.rows = matrix_transpose(variables);
  return out;
}

// Row k of the sorted data: the value itself for a list, the list of the
// column values for a matrix.
gen order_statistic(const sorted_data& s, std::size_t k) {
  const gen& row = s.rows[k];
  return s.matrix ? row : row.vect().front();
}

// The two arguments (values, frequencies) as the two-row table.
bool frequency_pair(const gen& args, vecteur& table) {
  if (!is_sequence(args) || args.vect().size() != 2) return false;
  table = args.vect();
  return true;
}

// Picks the order statistic of index index_of(n), or the weighted quantile
// of level share.
gen one_order_statistic(const gen& args, std::size_t (*index_of)(std::size_t), double share,
                        const eval_context* ctx) {
  vecteur table;
  if (frequency_pair(args, table)) return weighted_quantile(table, share, ctx);
  const sorted_data s = sort_data(args, ctx);
  return order_statistic(s, index_of(s.rows.size()));
}

std::size_t median_index(std::size_t n) { return (n - 1) / 2; }
std::size_t quartile1_index(std::size_t n) { return (n - 1) / 4; }
std::size_t quartile3_index(std::size_t n) { return 3 * (n - 1) / 4; }

}  // namespace

gen weighted_quantile(const vecteur& table, double q, const eval_context* ctx) {
  // A table that is no frequency table has no quantile: undef, no error.
  if (!vecteur_is_matrix(table)) return symbol_undef;
  vecteur rows = table.size() == 2 ? matrix_transpose(table) : table;
  // Every value and frequency must be a real number, every frequency
  // non-negative: otherwise neither the order of the values nor the
  // reaching of the share is decided.
  for (const gen& row : rows) {
    double value = 0, frequency = 0;
    if (row.vect().size() != 2 || !stats_real_double(row.vect()[0], value, ctx) ||
        !stats_real_double(row.vect()[1], frequency, ctx) || frequency < 0)
      return symbol_undef;
  }
  sort_rows_by_first(rows);
  vecteur frequencies;
  frequencies.reserve(rows.size());
  for (const gen& row : rows) frequencies.push_back(row.vect()[1]);
  const gen total = list_sum_or_product(gen_from_vecteur(frequencies), false, ctx);
  // No observation at all: no value reaches any share.
  if (gen_is_zero(total)) return symbol_undef;
  const gen target = gen_mul(gen(q), total);
  gen running(0), last;
  for (const gen& row : rows) {
    const gen& frequency = row.vect()[1];
    // A value of frequency 0 is no observation: with the share 0 it must
    // not be taken for the minimum.
    if (gen_is_zero(frequency)) continue;
    running = gen_add(running, frequency);
    last = row.vect()[0];
    if (gen_is_greater_equal(running, target, ctx)) return last;
  }
  // The running sum ends at the total, which reaches every share up to 1;
  // only the rounding of a total of doubles could leave it short, and then
  // the share is that of the largest value observed.
  return last;
}

gen cmd_median(const gen& args, const eval_context* ctx) { return one_order_statistic(args, median_index, 0.5, ctx); }

gen cmd_quartile1(const gen& args, const eval_context* ctx) {
  return one_order_statistic(args, quartile1_index, 0.25, ctx);
}

gen cmd_quartile3(const gen& args, const eval_context* ctx) {
  return one_order_statistic(args, quartile3_index, 0.75, ctx);
}

gen cmd_quantile(const gen& args, const eval_context* ctx) {
  const vecteur elements = gen_to_vecteur(args);
  if (elements.size() < 2 || elements.front().type != _VECT || elements.back().type != _DOUBLE_)
    raise_bad_argument_value(ctx);
  const double q = elements.back().dbl;
  if (!(q >= 0 && q < 1)) raise_invalid_dimension_msg("");
  if (is_sequence(args) && elements.size() == 3)
    return weighted_quantile(vecteur_of2(elements[0], elements[1]), q, ctx);
  const sorted_data s = sort_data(elements.front(), ctx);
  const std::size_t n = s.rows.size();
  const gen& row = s.rows[static_cast<std::size_t>(q * static_cast<double>(n - 1))];
  return row;
}

gen cmd_quartiles(const gen& args, const eval_context* ctx) {
  static const double shares[] = {0, 0.25, 0.5, 0.75, 1};
  vecteur table;
  vecteur out;
  out.reserve(5);
  if (frequency_pair(args, table)) {
    for (double share : shares) out.push_back(weighted_quantile(table, share, ctx));
    return gen_from_vecteur(std::move(out));
  }
  const sorted_data s = sort_data(args, ctx);
  const std::size_t n = s.rows.size();
  for (std::size_t k : {std::size_t(0), quartile1_index(n), median_index(n), quartile3_index(n), n - 1})
    out.push_back(s.rows[k]);
  return gen_from_vecteur(std::move(out));
}

}  // namespace zarn
