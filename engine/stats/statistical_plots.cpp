// The statistical charts. Every object is made by the graphic-object
// builders (pnt_make_with_legend, pnt_make_with_attributes, circle_make)
// and the options are read by graphic_attributes_parse, as for every other
// plotting command.
#include "stats/statistical_plots.h"

#include <cstdio>
#include <string>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "arith/parts.h"
#include "arith/vector_ops.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "integration/commands.h"
#include "plot/function_plots.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "session/context.h"
#include "stats/data_arguments.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// Display words of the charts.
constexpr unsigned chart_invisible_point = 0x8000000u;  // point shape 4: only the legend shows
constexpr unsigned chart_bar_word = 0x50000000u;        // filled, legend in the second quadrant

// x + i y.
gen chart_point(const gen& x, const gen& y) { return gen_add(x, gen_mul(imaginary_unit, y)); }

// The text a legend shows for a label: a string's characters, any other
// value its printed form.
std::string chart_label_text(const gen& label, const eval_context* ctx) {
  return label.type == _STRING ? label.str() : gen_print(label, ctx);
}

// The data arguments args[0 .. count-1].
vecteur chart_data_arguments(const vecteur& args, int count) { return vecteur(args.begin(), args.begin() + count); }

// The point of element e at position j of a listplot.
gen listplot_point(const gen& e, std::size_t j, int offset, const eval_context* ctx) {
  if (e.type == _VECT) {
    if (e.vect().size() != 2) raise_invalid_dimension(ctx);
    return chart_point(e.vect()[0], e.vect()[1]);
  }
  return chart_point(gen(static_cast<int>(j) + offset), e);
}

// The series values of a chart, checked to hold the N positions that the
// first series has.
const vecteur& chart_series_values(const gen& series, std::size_t N, const eval_context* ctx) {
  if (series.type != _VECT || series.vect().size() < N) raise_invalid_dimension(ctx);
  return series.vect();
}

// The angle of the fraction t of a full turn, 2 t pi.
gen turn_angle(const gen& t) { return gen_mul(gen_mul(gen(2), t), symbol_pi); }

gen chart_label_at(const vecteur& labels, std::size_t j) {
  return j < labels.size() ? labels[j] : gen_from_string("", false);
}

}  // namespace

gen cmd_listplot(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().empty()) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  vecteur attributes{gen(eval_context_default_graphic_attributes(ctx))};
  const int d = graphic_attributes_parse(v, attributes, ctx);
  if (d == 0) raise_bad_argument_value(ctx);
  // Only the data arguments are points: options never become vertices.
  const vecteur data = chart_data_arguments(v, d);
  vecteur values;
  if (d >= 2 && gen_is_plain_integer(data[0]) && data[1].type == _VECT) {
    // listplot(start, Y, ...): the abscissas start, start + 1, ... beside
    // the values, one pair per row.
    vecteur columns = data;
    vecteur abscissas;
    for (std::size_t k = 0; k < data[1].vect().size(); ++k) abscissas.push_back(gen_add(data[0], gen(static_cast<int>(k))));
    columns[0] = gen_from_vecteur(std::move(abscissas));
    if (!vecteur_is_matrix(columns)) raise_invalid_dimension(ctx);
    values = matrix_transpose(columns);
  } else if (d == 1 && data[0].type == _VECT) {
    values = data[0].vect();
  } else if (d >= 2 && is_list_of(data[0], 1) && vecteur_is_matrix(data)) {
    // listplot([y_a], [y_b], ...): a column of values.
    for (const gen& row : data) values.push_back(row.vect()[0]);
  } else {
    values = data;
  }
  const int offset = (eval_context_syntax_mode(ctx) & 7) == 0 ? 0 : 1;
  vecteur points;
  points.reserve(values.size());
  for (std::size_t j = 0; j < values.size(); ++j) points.push_back(listplot_point(values[j], j, offset, ctx));
  const gen line = gen_from_vecteur(std::move(points), VECT_GROUP);
  if (attributes.size() >= 2) return pnt_make_with_legend(line, attributes[0], attributes[1], ctx);
  return pnt_make(line, attributes[0], ctx);
}

void chart_data_parse(const gen& args, vecteur& series, vecteur& labels, vecteur& attributes,
                      const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  attributes.assign(1, gen(static_cast<int>(static_cast<unsigned>(eval_context_default_graphic_attributes(ctx)) |
                                             display_filled)));
  const int d = graphic_attributes_parse(v, attributes, ctx);
  if (d == 0) raise_bad_argument_value(ctx);
  // One data argument that is a list is the data; a list of one value
  // (a single argument) is a chart of that value.
  const gen data = d == 1 && (v[0].type == _VECT || is_sequence(args)) ? v[0]
                                                                       : gen_from_vecteur(chart_data_arguments(v, d));
  if (data.type != _VECT) raise_bad_argument_value(ctx);
  series.clear();
  labels.clear();
  const vecteur& D = data.vect();
  if (!vecteur_is_matrix(D)) {
    series.push_back(data);
    labels.assign(D.size(), gen_from_string("", false));
    return;
  }
  const vecteur lines = D.size() == 2 ? D : matrix_transpose(D);
  if (lines.size() < 2) raise_invalid_dimension(ctx);
  if (lines.size() == 2) {
    labels = lines[0].vect();
    series.push_back(lines[1]);
    const vecteur& s = lines[1].vect();
    if (!s.empty() && s.front().type == _STRING) {
      // The strings are the labels.
      series[0] = lines[0];
      labels = s;
    }
    return;
  }
  labels = lines[0].vect();
  if (labels.size() < 2) raise_invalid_dimension(ctx);
  if (labels[1].type != _STRING) raise_bad_argument_value(ctx);
  series.assign(lines.begin() + 1, lines.end());
}

gen cmd_camembert(const gen& args, const eval_context* ctx) {
  vecteur series, labels, attributes;
  chart_data_parse(args, series, labels, attributes, ctx);
  const vecteur explicit_words = gen_to_vecteur(attributes[0]);
  const std::size_t N = series.front().vect().size();
  const gen quarter = gen_div(gen(1), gen(4)), half = gen_div(gen(1), gen(2)),
            three_quarters = gen_div(gen(3), gen(4));
  vecteur objects;
  for (std::size_t s = 0; s < series.size(); ++s) {
    const vecteur& values = chart_series_values(series[s], N, ctx);
    const int column = static_cast<int>(s % 4), row = static_cast<int>(s / 4);
    const gen centre = gen_from_complex_int(5 * column, -5 * row);
    std::size_t first = 0;
    if (N > 0 && values[0].type == _STRING) {
      objects.push_back(pnt_make_with_legend(gen_add(centre, gen_from_complex_int(-1, 2)),
                                             gen(static_cast<int>(chart_invisible_point)), values[0], ctx));
      first = 1;
    }
    // Every value is checked before any is divided by the total, so that
    // a total of zero can only come from values that are all zero (which
    // give no slice).
    gen total(0);
    for (std::size_t j = first; j < N; ++j) {
      if (!gen_is_positive_checked(values[j], ctx)) raise_bad_argument_value_msg("Negative value encoutered");
      total = gen_add(total, values[j]);
    }
    // The angles are 2 pi times the exact fraction of the total reached so
    // far (the sum so far over the total, so that the last slice ends at
    // 2 pi exactly); the legend quadrant is read from that fraction.
    gen reached(0), fraction(0);
    for (std::size_t j = first; j < N; ++j) {
      if (gen_is_exactly_zero(values[j])) continue;
      const gen share = gen_div(values[j], total);
      double percentage = 0;
      if (!stats_real_double(gen_mul(gen(100), share), percentage, ctx)) raise_bad_argument_value(ctx);
      if (!(percentage > 0)) continue;
      unsigned quadrant = 0;
      if (gen_is_greater_equal(fraction, three_quarters, ctx))
        quadrant = 3;
      else if (gen_is_greater_equal(fraction, half, ctx))
        quadrant = 2;
      else if (gen_is_greater_equal(fraction, quarter, ctx))
        quadrant = 1;
      const gen word = j < explicit_words.size()
                           ? explicit_words[j]
                           : gen(static_cast<int>((quadrant << 28) | display_filled | static_cast<unsigned>(j % 7)));
      char number[32];
      std::snprintf(number, sizeof number, "%.4g", percentage);
      const std::string legend = chart_label_text(chart_label_at(labels, j), ctx) + ":" + number + "%";
      reached = gen_add(reached, values[j]);
      const gen next = gen_div(reached, total);
      const gen arc = circle_make(gen_sub(centre, gen(1)), gen_add(centre, gen(1)), turn_angle(fraction),
                                  turn_angle(next));
      objects.push_back(pnt_make_with_legend(arc, word, gen_from_string(legend, false), ctx));
      fraction = next;
    }
  }
  return gen_from_vecteur(std::move(objects));
}

gen cmd_bar_plot(const gen& args, const eval_context* ctx) {
  vecteur series, labels, attributes;
  chart_data_parse(args, series, labels, attributes, ctx);
  const vecteur explicit_words = gen_to_vecteur(attributes[0]);
  // A single entry is the common word of the chart, not one bar's.
  const std::size_t k = explicit_words.size() == 1 ? 0 : explicit_words.size();
  const std::size_t N = series.front().vect().size();
  const gen half_width(0.4);
  vecteur objects;
  for (std::size_t s = 0; s < series.size(); ++s) {
    const vecteur& values = chart_series_values(series[s], N, ctx);
    const gen offset(static_cast<int>(s * N));
    std::size_t first = 0;
    if (N > 0 && values[0].type == _STRING) {
      objects.push_back(pnt_make_with_legend(gen_add(offset, gen_from_complex_double(0.5, -2)),
                                             gen(static_cast<int>(chart_invisible_point)), values[0], ctx));
      first = 1;
    }
    for (std::size_t j = first; j < N; ++j) {
      const gen u = gen_add(offset, gen(static_cast<int>(j)));
      const gen height = gen_mul(imaginary_unit, values[j]);
      const gen right = gen_add(u, half_width), left = gen_sub(u, half_width);
      const gen top_right = gen_add(right, height);
      const gen corners = gen_from_vecteur(vecteur{top_right, right, left, gen_add(left, height), top_right}, VECT_LINE);
      // Colour 7 is white, invisible on the page: the eighth bar is black.
      const gen word = j < k ? explicit_words[j]
                             : gen(static_cast<int>(chart_bar_word | (j == 7 ? 0u : static_cast<unsigned>(j))));
      objects.push_back(pnt_make_with_legend(corners, word, chart_label_at(labels, j), ctx));
    }
  }
  return gen_from_vecteur(std::move(objects));
}

gen polygon_area(const vecteur& vertices, const eval_context* ctx) {
  // Twice the signed area: the sum of x_k y_(k+1) - x_(k+1) y_k.
  gen twice(0);
  const std::size_t n = vertices.size();
  for (std::size_t k = 0; k < n; ++k) {
    const gen& p = vertices[k];
    const gen& q = vertices[(k + 1) % n];
    if (p.type == _VECT) raise_bad_argument_value(ctx);
    twice = gen_add(twice, gen_sub(gen_mul(gen_re(p, ctx), gen_im(q, ctx)), gen_mul(gen_re(q, ctx), gen_im(p, ctx))));
  }
  return gen_abs(gen_div(twice, gen(2)), ctx);
}

gen area_rule_sum(const gen& f, const gen& x, const gen& a, const gen& b, int n, int rule, vecteur& outline,
                  const eval_context* ctx) {
  if (rule < area_rule_trapezoid || rule > area_rule_middle_point) raise_bad_argument_value(ctx);
  const gen h = gen_div(gen_sub(b, a), gen(n));
  const auto value_at = [&](const gen& t) { return gen_evalf(subst(f, x, t, false, ctx), 1, ctx); };
  gen S(0);
  if (rule == area_rule_trapezoid) {
    const gen ya = value_at(a);
    S = gen_div(gen_mul(h, ya), gen(2));
    outline.push_back(chart_point(a, ya));
    for (int k = 1; k < n; ++k) {
      const gen t = gen_add(a, gen_mul(gen(k), h));
      const gen y = value_at(t);
      S = gen_add(S, gen_mul(h, y));
      outline.push_back(chart_point(t, y));
    }
    const gen yb = value_at(b);
    S = gen_add(S, gen_div(gen_mul(h, yb), gen(2)));
    outline.push_back(chart_point(b, yb));
    return S;
  }
  // Rectangles: the height of step k is f at its right end, its left end or
  // its middle.
  gen sample = rule == area_rule_right_rectangle ? gen_add(a, h)
               : rule == area_rule_left_rectangle ? a
                                                  : gen_add(a, gen_div(h, gen(2)));
  gen left = a;
  for (int k = 0; k < n; ++k) {
    const gen y = value_at(sample);
    S = gen_add(S, gen_mul(h, y));
    const gen right = gen_add(left, h);
    outline.push_back(chart_point(left, y));
    outline.push_back(chart_point(right, y));
    left = right;
    sample = gen_add(sample, h);
  }
  return S;
}

gen cmd_areaplot(const gen& args, const eval_context* ctx) {
  const vecteur A = gen_to_vecteur(args);
  vecteur attributes{gen(eval_context_default_graphic_attributes(ctx))};
  const int d = graphic_attributes_parse(A, attributes, ctx);
  if (d == 0) raise_bad_argument_value(ctx);
  if (attributes.size() < 2) attributes.push_back(gen(0));
  if (attributes[0].type == _SMALLINT_)
    attributes[0] = gen(static_cast<int>(static_cast<unsigned>(attributes[0].val) | display_filled));
  const gen first = pnt_geometry(A[0]);
  if (first.type == _VECT) {
    attributes[1] = polygon_area(first.vect(), ctx);
    return pnt_make_with_attributes(first, attributes, ctx);
  }
  if (d < 2) raise_bad_argument_value_msg("");
  const gen& f = A[0];
  gen x = default_variable, range = A[1];
  if (gen_is_symbolic_of(range, fn_equal) && is_pair(range.symb().argument)) {
    x = range.symb().argument.vect()[0];
    range = range.symb().argument.vect()[1];
  }
  if (!gen_is_symbolic_of(range, fn_interval) || !is_pair(range.symb().argument))
    raise_bad_argument_value_msg("plotarea(f(x),x=a..b[,n,method])");
  const gen a = range.symb().argument.vect()[0], b = range.symb().argument.vect()[1];
  // The number of steps and the rule are checked before the graph is made.
  int steps = 0, rule = area_rule_trapezoid;
  if (d >= 3) {
    if (!gen_is_plain_integer(A[2])) raise_bad_argument_value_msg("");
    if (A[2].type != _SMALLINT_ || A[2].val < 1) raise_bad_argument_value(ctx);
    steps = A[2].val;
    // An integer beyond the immediate ones is no rule either.
    if (d >= 4 && gen_is_plain_integer(A[3])) rule = A[3].type == _SMALLINT_ ? A[3].val : -1;
    if (rule < area_rule_trapezoid || rule > area_rule_middle_point) raise_bad_argument_value(ctx);
  }
  // The graph of f over the range: the number of steps and the rule are
  // plotarea's own arguments, not the graph's.
  const gen graph = function_ref_call(
      fn_plotfunc, gen_from_vecteur(vecteur_of2(f, gen_make_equation(x, range)), VECT_SEQUENCE), ctx);
  gen curve = pnt_geometry(graph);
  // The graph of a function of one variable is the node the client draws:
  // its samples over the range are taken here. A graph cut by a pole, or a
  // range that is not numeric, has no region.
  if (gen_is_symbolic_of(curve, fn_plotfunc)) {
    const gen lo = gen_evalf_double(a, 1, ctx), hi = gen_evalf_double(b, 1, ctx);
    vecteur pieces;
    if (lo.type == _DOUBLE_ && hi.type == _DOUBLE_) pieces = plotfunc_node_curves(curve, lo.dbl, hi.dbl, ctx);
    curve = pieces.size() == 1 ? pieces[0] : gen(0);
  }
  if (!gen_is_symbolic_of(curve, fn_curve) || curve.symb().argument.type != _VECT ||
      curve.symb().argument.vect().size() < 2 || curve.symb().argument.vect()[1].type != _VECT)
    raise_bad_argument_value_msg("");
  if (d == 2) {
    // From b on the axis to a on the axis, along the graph, back to b.
    vecteur region{b, a};
    const vecteur& samples = curve.symb().argument.vect()[1].vect();
    region.insert(region.end(), samples.begin(), samples.end());
    region.push_back(b);
    attributes[1] = cmd_romberg(gen_from_vecteur(vecteur{f, x, a, b}, VECT_SEQUENCE), ctx);
    return pnt_make_with_attributes(gen_from_vecteur(std::move(region), VECT_GROUP), attributes, ctx);
  }
  vecteur region{b, a};
  attributes[1] = area_rule_sum(f, x, a, b, steps, rule, region, ctx);
  region.push_back(b);
  const gen object = pnt_make_with_attributes(gen_from_vecteur(std::move(region)), attributes, ctx);
  return gen_from_vecteur(vecteur_of2(object, graph), VECT_SEQUENCE);
}

}  // namespace zarn
