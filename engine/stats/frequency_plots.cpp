#include "stats/frequency_plots.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "stats/class_tables.h"
#include "stats/data_arguments.h"
#include "stats/quantiles.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"

namespace zarn {

function_ref fn_boxwhisker, fn_moustache, fn_histogram, fn_cumulated_frequencies;

namespace {

gen plane_point(double x, double y) { return gen_from_complex_double(x, y); }

bool is_interval(const gen& g) { return gen_is_symbolic_of(g, fn_interval); }

bool is_equation(const gen& g) { return gen_is_symbolic_of(g, fn_equal) && is_pair(g.symb().argument); }

// The ends of an interval a..b as real doubles; false when they are not
// real numbers. An interval node whose argument is no pair is the
// bad_shape error of the caller.
bool interval_ends(const gen& interval, double& lo, double& hi, void (*bad_shape)(const eval_context*),
                   const eval_context* ctx) {
  const gen& ends = interval.symb().argument;
  if (!is_pair(ends)) bad_shape(ctx);
  return stats_real_double(ends.vect()[0], lo, ctx) && stats_real_double(ends.vect()[1], hi, ctx);
}

double real_or_bad_value(const gen& g, const eval_context* ctx) {
  double d = 0;
  if (!stats_real_double(g, d, ctx)) raise_bad_argument_value(ctx);
  return d;
}

// Entry i of an attribute that may be a list of one entry per box, entry 0
// when the list is shorter.
gen per_box(const gen& attribute, std::size_t i) {
  if (attribute.type != _VECT || attribute.vect().empty()) return attribute;
  const vecteur& v = attribute.vect();
  return i < v.size() ? v[i] : v[0];
}

// The four objects of one box. With horizontal boxes the values run along
// x and p1 > p2 > p3 are heights; vertical boxes swap the coordinates.
void append_box(vecteur& out, const double value[5], double p1, double p2, double p3, bool vertical,
                const vecteur& attrs, const eval_context* ctx) {
  const auto at = [vertical](double along, double across) {
    return vertical ? plane_point(across, along) : plane_point(along, across);
  };
  const double m = value[0], q1 = value[1], md = value[2], q3 = value[3], M = value[4];
  out.push_back(pnt_make_pair(at(m, p2), at(q1, p2), attrs, VECT_GROUP, ctx));
  const vecteur box = vertical ? vecteur{at(q1, p1), at(q1, p3), at(q3, p3), at(q3, p1), at(q1, p1)}
                               : vecteur{at(q3, p3), at(q1, p3), at(q1, p1), at(q3, p1), at(q3, p3)};
  out.push_back(pnt_make_with_attributes(gen_from_vecteur(box, VECT_GROUP), attrs, ctx));
  out.push_back(pnt_make_pair(at(md, p3), at(md, p1), attrs, VECT_GROUP, ctx));
  out.push_back(pnt_make_pair(at(q3, p2), at(M, p2), attrs, VECT_GROUP, ctx));
}

// The closed outline of the bar of height h over lo..hi.
gen histogram_bar(double lo, double hi, double h, const vecteur& attrs, const eval_context* ctx) {
  const vecteur outline{gen(lo), plane_point(lo, h), plane_point(hi, h), gen(hi), gen(lo)};
  return pnt_make_with_attributes(gen_from_vecteur(outline, VECT_GROUP), attrs, ctx);
}

// The ends of a class: an interval's own, a centre c gives c -+ width/2.
// An interval node whose argument is no pair or a class that is neither
// raise "Bad Argument Type"; ends that are not real numbers, or that do not
// make an interval of positive width, "Bad Argument Value".
void class_ends(const gen& c, double width, double& lo, double& hi, const eval_context* ctx) {
  if (is_interval(c)) {
    if (!interval_ends(c, lo, hi, raise_bad_argument_type, ctx)) raise_bad_argument_value(ctx);
  } else {
    double centre = 0;
    if (!stats_real_double(c, centre, ctx)) raise_bad_argument_type(ctx);
    lo = centre - width / 2;
    hi = centre + width / 2;
  }
  if (!(hi > lo)) raise_bad_argument_value(ctx);
}

// The table form: one bar per row [class, count], in a list.
gen histogram_of_table(const vecteur& rows, double width, const vecteur& attrs, const eval_context* ctx) {
  // A count that is not a real number, or a negative one, makes no density.
  double total = 0;
  std::vector<double> counts;
  counts.reserve(rows.size());
  for (const gen& row : rows) {
    const double count = real_or_bad_value(row.vect()[1], ctx);
    if (count < 0) raise_bad_argument_value(ctx);
    counts.push_back(count);
    total += count;
  }
  // With no observation every height would be 0/0.
  if (!(total > 0)) raise_bad_argument_value(ctx);
  vecteur bars;
  bars.reserve(rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    double lo = 0, hi = 0;
    class_ends(rows[k].vect()[0], width, lo, hi, ctx);
    bars.push_back(histogram_bar(lo, hi, counts[k] / total / (hi - lo), attrs, ctx));
  }
  return gen_from_vecteur(std::move(bars), VECT_LIST);
}

// The raw form: the bars of the class table of start and width, from the
// class of the least value to that of the greatest, in a sequence.
gen histogram_of_values(const gen& data, double start, double width, const vecteur& attrs,
                        const eval_context* ctx) {
  // The real values of the data, to refuse data that have none (and
  // matrices of wider rows, which the class table would take for weights).
  const double n = static_cast<double>(data_to_sorted_doubles(data, ctx).size());
  const gen table = class_table(data, start, width, ctx);
  vecteur bars;
  bars.reserve(table.vect().size());
  for (const gen& row : table.vect()) {
    double lo = 0, hi = 0;
    interval_ends(row.vect()[0], lo, hi, raise_bad_argument_value, ctx);
    const double count = real_or_bad_value(row.vect()[1], ctx);
    bars.push_back(histogram_bar(lo, hi, count / (n * width), attrs, ctx));
  }
  return gen_from_vecteur(std::move(bars), VECT_SEQUENCE);
}

bool is_two_entry_row_table(const gen& data) {
  if (data.type != _VECT || !vecteur_is_matrix(data.vect())) return false;
  return data.vect().front().vect().size() == 2;
}

// The sequence (data arguments..., options...) as its elements, with the
// display attributes read into attrs (starting with the session's default
// word); returns the number of data arguments.
std::size_t read_plot_arguments(const gen& args, vecteur& elements, vecteur& attrs, const eval_context* ctx) {
  attrs = vecteur_of1(gen(eval_context_default_graphic_attributes(ctx)));
  elements = args.vect();
  return static_cast<std::size_t>(graphic_attributes_parse(elements, attrs, ctx));
}

}  // namespace

gen cmd_boxwhisker(const gen& args, const eval_context* ctx) {
  double lo = current_plot_window().window_ymin, hi = current_plot_window().window_ymax;
  bool vertical = false;
  vecteur attrs;
  gen data = args;
  if (is_sequence(args)) {
    vecteur elements;
    std::size_t count = read_plot_arguments(args, elements, attrs, ctx);
    if (count >= 2) {
      const gen& last = elements[count - 1];
      gen band;
      if (is_interval(last)) {
        band = last;
      } else if (is_equation(last)) {
        vertical = same_identifier(last.symb().argument.vect()[0], default_variable);
        if (is_interval(last.symb().argument.vect()[1])) band = last.symb().argument.vect()[1];
      }
      if (band.type == _SYMB) {
        if (!interval_ends(band, lo, hi, raise_bad_argument_value, ctx)) raise_bad_argument_value(ctx);
        --count;
      }
    }
    if (count == 0) raise_bad_argument_value(ctx);
    data = count == 1 ? elements[0]
                      : gen_from_vecteur(vecteur(elements.begin(), elements.begin() + static_cast<long>(count)),
                                         VECT_SEQUENCE);
  } else {
    attrs = vecteur_of1(gen(eval_context_default_graphic_attributes(ctx)));
  }
  const gen word = attrs[0];
  const gen legend = attrs.size() > 1 ? attrs[1] : gen_from_string("");

  // One row of five values per box: quartiles gives one column per variable.
  const gen five = cmd_quartiles(data, ctx);
  vecteur rows;
  if (five.type == _VECT && vecteur_is_matrix(five.vect()))
    rows = matrix_transpose(five.vect());
  else
    rows = vecteur_of1(five);
  const double n = static_cast<double>(rows.size());
  const double step = (hi - lo) / (4 * n);
  vecteur out;
  out.reserve(4 * rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].type != _VECT || rows[i].vect().size() != 5) continue;
    double value[5];
    for (int k = 0; k < 5; ++k) value[k] = real_or_bad_value(rows[i].vect()[k], ctx);
    const double base = 4 * static_cast<double>(i);
    const vecteur box_attrs = vecteur_of2(per_box(word, i), per_box(legend, i));
    append_box(out, value, hi - (base + 1) * step, hi - (base + 2) * step, hi - (base + 3) * step, vertical,
               box_attrs, ctx);
  }
  return gen_from_vecteur(std::move(out), VECT_SEQUENCE);
}

gen cmd_cumulated_frequencies(const gen& args, const eval_context* ctx) {
  double minimum = current_plot_window().class_minimum;
  vecteur table;
  if (is_sequence(args) && args.vect().size() == 2) {
    const gen& first = args.vect()[0];
    const gen& second = args.vect()[1];
    double m = 0;
    if (first.type == _VECT && stats_real_double(second, m, ctx)) {
      table = first.vect();
      minimum = m;
    } else if (first.type == _VECT && second.type == _VECT && first.vect().size() == second.vect().size() &&
               !first.vect().empty()) {
      // Classes and frequencies: centres become the contiguous classes
      // starting at the class minimum.
      vecteur classes = first.vect();
      if (!is_interval(classes.front())) classes = class_centres_to_intervals(classes, gen(minimum), true, ctx);
      for (std::size_t k = 0; k < classes.size(); ++k)
        table.push_back(list_of(vecteur_of2(classes[k], second.vect()[k])));
    } else {
      raise_bad_argument_value(ctx);
    }
  } else if (args.type == _VECT && !is_sequence(args)) {
    table = args.vect();
  } else {
    raise_bad_argument_value(ctx);
  }
  if (table.empty() || !vecteur_is_matrix(table) || table.front().vect().size() < 2) raise_bad_argument_value(ctx);

  // The right end of every class, and where the polygon starts: at the
  // least left end of the interval classes, so that rows typed in any
  // order give the same polygon, else at the class minimum.
  std::vector<double> ends;
  ends.reserve(table.size());
  double start = HUGE_VAL;
  for (const gen& row : table) {
    const gen& c = row.vect()[0];
    double lo = 0, hi = 0;
    if (is_interval(c)) {
      if (!interval_ends(c, lo, hi, raise_bad_argument_value, ctx)) raise_bad_argument_value(ctx);
      ends.push_back(hi);
      start = std::min(start, lo);
    } else {
      ends.push_back(real_or_bad_value(c, ctx) + current_plot_window().class_size / 2);
    }
  }
  if (!is_interval(table.front().vect()[0])) start = minimum;

  const std::size_t columns = table.front().vect().size();
  vecteur out;
  out.reserve(columns - 1);
  for (std::size_t i = 1; i < columns; ++i) {
    // Pairs (right end, frequency), the starting pair (start, 0) first,
    // ordered by their ends.
    std::vector<std::pair<double, double>> pairs;
    pairs.reserve(table.size() + 1);
    pairs.emplace_back(start, 0.0);
    for (std::size_t k = 0; k < table.size(); ++k) {
      const double f = real_or_bad_value(table[k].vect()[i], ctx);
      // A negative frequency would make the polygon fall.
      if (f < 0) raise_bad_argument_value(ctx);
      pairs.emplace_back(ends[k], f);
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const std::pair<double, double>& a, const std::pair<double, double>& b) {
                       return a.first < b.first;
                     });
    // The total is summed in the order of the walk, so that the last
    // cumulative sum equals it and the polygon ends at height 1 exactly.
    double total = 0;
    for (const auto& p : pairs) total += p.second;
    // With no observation every height would be 0/0.
    if (!(total > 0)) raise_bad_argument_value(ctx);
    vecteur points;
    points.reserve(pairs.size());
    double running = 0;
    for (const auto& p : pairs) {
      running += p.second;
      points.push_back(plane_point(p.first, running / total));
    }
    out.push_back(pnt_make(gen_from_vecteur(std::move(points), VECT_GROUP), gen(static_cast<int>(i)), ctx));
  }
  return gen_from_vecteur(std::move(out), VECT_SEQUENCE);
}

gen histogram_core(const gen& data, double start, double width, const vecteur& attributes,
                   const eval_context* ctx) {
  if (is_two_entry_row_table(data)) {
    if (!(width > 0) || !std::isfinite(width)) raise_bad_argument_value(ctx);
    return histogram_of_table(data.vect(), width, attributes, ctx);
  }
  return histogram_of_values(data, start, width, attributes, ctx);
}

gen cmd_histogram(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  vecteur elements, attrs;
  std::size_t m = 0;
  if (is_sequence(args)) {
    m = read_plot_arguments(args, elements, attrs, ctx);
  } else {
    attrs = vecteur_of1(gen(eval_context_default_graphic_attributes(ctx)));
  }
  if (m > 1) {
    const gen& first = elements[0];
    if (first.type != _VECT) raise_bad_argument_value(ctx);
    double x1 = 0;
    const bool x1_real = stats_real_double(elements[1], x1, ctx);
    vecteur classes, counts;
    gen classes_start;
    if (x1_real && vecteur_is_matrix(first.vect())) {
      // Rows [centre, count] whose classes start at x1.
      const vecteur columns = matrix_transpose(first.vect());
      if (columns.size() != 2) raise_bad_argument_value(ctx);
      classes = columns[0].vect();
      counts = columns[1].vect();
      classes_start = gen(x1);
    } else {
      double width = 0;
      if (x1_real && m == 3 && stats_real_double(elements[2], width, ctx))
        return histogram_of_values(first, x1, width, attrs, ctx);
      // Values and counts as two lists, the classes starting at the class
      // minimum.
      if (m != 2 || elements[1].type != _VECT || elements[1].vect().size() != first.vect().size() ||
          first.vect().empty())
        raise_bad_argument_value(ctx);
      classes = first.vect();
      counts = elements[1].vect();
      classes_start = gen(current_plot_window().class_minimum);
    }
    // Classes given as intervals keep their own ends.
    if (!is_interval(classes.front())) classes = class_centres_to_intervals(classes, classes_start, true, ctx);
    vecteur rows;
    rows.reserve(classes.size());
    for (std::size_t k = 0; k < classes.size(); ++k) rows.push_back(list_of(vecteur_of2(classes[k], counts[k])));
    return histogram_of_table(rows, current_plot_window().class_size, attrs, ctx);
  }
  const gen data = m == 1 && elements[0].type == _VECT ? elements[0] : gen_from_vecteur(gen_to_vecteur(args));
  return histogram_core(data, current_plot_window().class_minimum, current_plot_window().class_size, attrs, ctx);
}

}  // namespace zarn
