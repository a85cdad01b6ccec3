#include "stats/class_tables.h"

#include <algorithm>
#include <cmath>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/interrupt.h"
#include "stats/data_arguments.h"
#include "values/errors.h"

namespace zarn {

namespace {

// More classes than this are refused: a table of millions of mostly empty
// rows is a width mistyped by orders of magnitude, and building it would
// exhaust the memory instead of answering.
constexpr double max_classes = 1 << 22;

// The ends of an interval a .. b whose ends evaluate to real numbers.
bool interval_ends(const gen& g, double& lo, double& hi, const eval_context* ctx) {
  if (!gen_is_symbolic_of(g, fn_interval) || !is_pair(g.symb().argument)) return false;
  const vecteur& ends = g.symb().argument.vect();
  return stats_real_double(ends[0], lo, ctx) && stats_real_double(ends[1], hi, ctx);
}

// Column 0 of a matrix; any other value as it is.
gen first_column(const gen& data) {
  if (data.type != _VECT || !vecteur_is_matrix(data.vect())) return data;
  vecteur column;
  column.reserve(data.vect().size());
  for (const gen& row : data.vect()) column.push_back(row.vect().front());
  return gen_from_vecteur(std::move(column));
}

bool is_matrix_of_wide_rows(const gen& data) {
  return data.type == _VECT && vecteur_is_matrix(data.vect()) && data.vect().front().vect().size() >= 2;
}

// The classes of a start and width that hold the increasing values, each
// with the sum of the weights of its values: the class of a value v is the
// k with k*width + start <= v < (k+1)*width + start. The first class is
// that of the least value; the bounds are compared as the table prints
// them, so a value that rounding puts just past floor's class goes to the
// neighbouring one rather than being lost.
gen classes_of_sorted(const std::vector<double>& values, const vecteur& weights, double start, double width,
                      const eval_context* ctx) {
  if (!(width > 0) || !std::isfinite(width) || !std::isfinite(start)) raise_bad_argument_value(ctx);
  double k = std::floor((values.front() - start) / width);
  const double last = std::floor((values.back() - start) / width);
  if (!std::isfinite(k) || !std::isfinite(last) || last - k + 1 > max_classes) raise_bad_argument_value(ctx);
  if (values.front() < k * width + start) --k;
  if (values.front() >= (k + 1) * width + start) ++k;
  vecteur rows;
  std::size_t i = 0;
  while (i < values.size()) {
    check_user_interruption();
    // The upper end is the next class's lower end, computed the same way,
    // so that rounding leaves neither gaps nor overlaps between classes.
    const double lo = k * width + start, hi = (k + 1) * width + start;
    // A width too small for the doubles near the values gives classes that
    // cannot be told apart (k + 1 equal to k, or an empty class): no table.
    if (!(hi > lo) || k + 1 == k) raise_bad_argument_value(ctx);
    gen sum(0);
    for (; i < values.size() && values[i] < hi; ++i) sum = gen_add(sum, weights.empty() ? gen(1) : weights[i]);
    rows.push_back(gen_from_vecteur(vecteur_of2(interval_make(gen(lo), gen(hi)), sum)));
    k += 1;
  }
  return gen_from_vecteur(std::move(rows));
}

// Rows [value, weight, ...] by increasing value, the values all real
// numbers: the values as doubles and their weights.
void weighted_rows(const vecteur& table, std::vector<double>& values, vecteur& weights, const eval_context* ctx) {
  std::vector<std::pair<double, gen>> rows;
  rows.reserve(table.size());
  for (const gen& r : table) {
    double v = 0;
    if (!stats_real_double(r.vect()[0], v, ctx)) raise_bad_argument_value(ctx);
    rows.emplace_back(v, r.vect()[1]);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  values.reserve(rows.size());
  weights.reserve(rows.size());
  for (const auto& r : rows) {
    values.push_back(r.first);
    weights.push_back(r.second);
  }
}

}  // namespace

std::vector<double> data_to_sorted_doubles(const gen& data, const eval_context* ctx) {
  vecteur entries = gen_to_vecteur(data);
  if (entries.empty()) raise_invalid_dimension(ctx);
  if (vecteur_is_matrix(entries)) {
    for (const gen& row : entries)
      if (row.vect().size() != 1) raise_invalid_dimension(ctx);
    entries = first_column(gen_from_vecteur(std::move(entries))).vect();
  }
  std::vector<double> values;
  values.reserve(entries.size());
  for (const gen& e : entries) {
    double d = 0;
    if (stats_real_double(e, d, ctx)) values.push_back(d);
  }
  if (values.empty()) raise_invalid_dimension(ctx);
  std::sort(values.begin(), values.end());
  return values;
}

gen class_counts_by_intervals(const gen& data, const vecteur& intervals, const eval_context* ctx) {
  const std::vector<double> values = data_to_sorted_doubles(first_column(data), ctx);
  vecteur rows;
  rows.reserve(intervals.size());
  for (const gen& interval : intervals) {
    double lo = 0, hi = 0;
    if (!interval_ends(interval, lo, hi, ctx)) raise_bad_argument_value(ctx);
    const auto from = std::lower_bound(values.begin(), values.end(), lo);
    const auto to = std::lower_bound(from, values.end(), hi);
    rows.push_back(gen_from_vecteur(vecteur_of2(interval, gen(static_cast<int>(to - from)))));
  }
  return gen_from_vecteur(std::move(rows));
}

gen class_table(const gen& data, double start, double width, const eval_context* ctx) {
  if (!(width > 0) || !std::isfinite(width)) raise_bad_argument_value(ctx);
  if (data.type == _VECT && data.vect().empty()) return gen_from_vecteur(vecteur());
  if (is_matrix_of_wide_rows(data)) {
    std::vector<double> values;
    vecteur weights;
    weighted_rows(data.vect(), values, weights, ctx);
    return classes_of_sorted(values, weights, start, width, ctx);
  }
  return classes_of_sorted(data_to_sorted_doubles(data, ctx), vecteur(), start, width, ctx);
}

gen cmd_classes(const gen& args, const eval_context* ctx) {
  const plot_window_record& window = current_plot_window();
  if (!is_sequence(args))
    return class_table(gen_from_vecteur(gen_to_vecteur(args)), window.class_minimum, window.class_size, ctx);
  const vecteur& a = args.vect();
  if (a.empty() || a[0].type != _VECT) raise_bad_argument_value(ctx);
  if (a.size() == 2 && a[1].type == _VECT) return class_counts_by_intervals(a[0], a[1].vect(), ctx);
  if (a.size() == 3) {
    double x = 0, width = 0;
    const bool x_real = stats_real_double(a[1], x, ctx);
    if (x_real && a[2].type == _VECT)
      return class_counts_by_intervals(a[0], class_centres_to_intervals(a[2].vect(), gen(0), false, ctx), ctx);
    if (x_real && stats_real_double(a[2], width, ctx)) return class_table(a[0], x, width, ctx);
  }
  raise_bad_argument_value(ctx);
}

}  // namespace zarn
