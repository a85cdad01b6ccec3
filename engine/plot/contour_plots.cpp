/*
 * Reduces a contour or inequation plot to a grid of samples, which contour_lines_from_grid turns
 * into curves. Both commands end in contour_plot_core, whose contour flag picks the default levels
 * and is passed on as the labelling choice. The inequation command first rewrites its relations
 * into one expression that is positive where they hold, so the region is bounded by level 0. The
 * core settles attributes, ranges, levels and step options in that order before sampling, because
 * the node positions depend on the final bounds and step counts.
 */
#include "plot/contour_plots.h"

#include <cmath>
#include <limits>
#include <vector>

#include "arith/add.h"
#include "arith/evalf.h"
#include "calculus/argument_readers.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "plot/contour_lines.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "plot/plot_ranges.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// The levels of a contour plot without a levels argument: 0, 1, ..., 10.
constexpr int default_contour_levels = 11;

bool is_relation(const gen& g) {
  // The size test is what lets inequality_to_expression index both sides without checking again.
  return g.type == _SYMB && g.symb().argument.type == _VECT && g.symb().argument.vect().size() == 2 &&
         (g.symb().operation == fn_less || g.symb().operation == fn_less_equal || g.symb().operation == fn_greater ||
          g.symb().operation == fn_greater_equal || g.symb().operation == fn_equal);
}

// The difference whose sign says where the inequations hold: a
// conjunction of them holds where the smallest difference is positive, a
// disjunction where the largest one is; the rest as
// inequality_to_expression converts it.
gen inequation_region_expression(const gen& g) {
  // Nested conditions recurse, so each operand is itself reduced to a signed value first. For x >
  // 0 and y < 1 the result is the minimum of x - 0 and 1 - y; at (2, 3) that is min(2, -2) = -2,
  // outside the region, while with or the maximum 2 puts the point inside.
  const bool conjunction = gen_is_symbolic_of(g, fn_and), disjunction = gen_is_symbolic_of(g, fn_or);
  if ((!conjunction && !disjunction) || g.symb().argument.type != _VECT) return inequality_to_expression(g);
  vecteur parts;
  for (const gen& part : g.symb().argument.vect()) parts.push_back(inequation_region_expression(part));
  return gen_symbolic(conjunction ? fn_min : fn_max, gen_from_vecteur(std::move(parts), VECT_SEQUENCE));
}

}  // namespace

gen inequality_to_expression(const gen& g) {
  if (g.type == _VECT) {
    vecteur converted;
    converted.reserve(g.vect().size());
    for (const gen& element : g.vect()) converted.push_back(inequality_to_expression(element));
    return gen_from_vecteur(std::move(converted), g.subtype);
  }
  if (!is_relation(g)) return g;
  const vecteur& sides = g.symb().argument.vect();
  const function_ref& op = g.symb().operation;
  if (op == fn_less || op == fn_less_equal) return gen_sub(sides[1], sides[0]);
  return gen_sub(sides[0], sides[1]);
}

gen contour_plot_core(const gen& args, bool contour, const eval_context* ctx) {
  check_stack_depth();
  const gen& x = letter_gen('x');
  const gen& y = letter_gen('y');
  // A single list argument is the expression (a list of inequations), not
  // the argument list.
  vecteur v = eval_with_quoted_vars(gen_seq_to_vecteur(args), vecteur_of2(x, y), ctx);
  vecteur attributes{gen(eval_context_default_graphic_attributes(ctx))};
  const int n = graphic_attributes_parse(v, attributes, ctx);
  // At least one argument must remain besides the display attributes, since v[0] is read next.
  if (n <= 0) raise_bad_argument_value(nullptr);
  const gen f = v[0];
  const plot_window_record& window = current_plot_window();
  gen u = x, w = y;
  double xmin = window.xmin, xmax = window.xmax, ymin = window.ymin, ymax = window.ymax;
  if (n > 1 && v[1].type == _VECT && v[1].vect().size() == 2) {
    const vecteur ranges = v[1].vect();
    gen var;
    double lo, hi;
    // When a range cannot be read, the default variable and the window's bounds stay in force for
    // that axis; lo and hi are used only after a successful read.
    if (read_var_range(ranges[0], window.xmin, window.xmax, var, lo, hi, ctx)) u = var, xmin = lo, xmax = hi;
    if (read_var_range(ranges[1], window.ymin, window.ymax, var, lo, hi, ctx)) w = var, ymin = lo, ymax = hi;
  }
  vecteur levels;
  if (n >= 3) {
    if (v[2].type == _VECT && !v[2].vect().empty()) levels = v[2].vect();
  } else if (contour) {
    for (int k = 0; k < default_contour_levels; ++k) levels.push_back(gen(k));
  } else {
    levels.push_back(gen(0));
  }

  int nx = static_cast<int>(std::sqrt(static_cast<double>(plot_sample_count)));
  int ny = nx, nz = nx;
  plot_check_step_count(nx);
  vecteur unused_attributes;
  plot_options_read_nested(v, xmin, xmax, ymin, ymax, window.zmin, window.zmax, unused_attributes, nx, ny, nz, ctx);
  // Adding 1.0 makes the product a double, so two large step counts cannot overflow an int before
  // the comparison. nx steps need nx + 1 nodes.
  if ((nx + 1.0) * (ny + 1.0) > plot_max_grid_points) raise_bad_argument_value_msg("Plot step count out of range");
  // Computed only after the options are read, as they can change the step counts. From -5 to 5
  // with nx = 20, dx is 0.5 and node 20 falls on 5.
  const double dx = (xmax - xmin) / nx, dy = (ymax - ymin) / ny;

  const gen vars = gen_from_vecteur(vecteur_of2(u, w));
  const int level = eval_context_eval_level(ctx);
  std::vector<std::vector<double>> Z(nx + 1, std::vector<double>(ny + 1));
  for (int i = 0; i <= nx; ++i) {
    // Polled once per row, so a long sampling can be stopped without paying for the check at every
    // node.
    check_user_interruption();
    for (int j = 0; j <= ny; ++j) {
      // Each coordinate comes from its index instead of a running sum, so rounding errors do not
      // build up across the grid.
      const gen point = gen_from_vecteur(vecteur_of2(gen(xmin + i * dx), gen(ymin + j * dy)));
      const gen value = gen_evalf_double_inline(gen_evalf_inline(subst_quoted(f, vars, point, ctx), level, ctx),
                                                level, ctx);
      // A value that does not reduce to a double, such as a complex or still symbolic one, becomes
      // NaN, the grid's mark for a node without a real value.
      Z[i][j] = value.type == _DOUBLE_ ? value.dbl : std::numeric_limits<double>::quiet_NaN();
    }
  }
  return contour_lines_from_grid(Z, nx + 1, ny + 1, xmin, xmax, dx, ymin, ymax, dy, levels, attributes, contour,
                                 ctx);
}

gen cmd_plotcontour(const gen& args, const eval_context* ctx) { return contour_plot_core(args, true, ctx); }

gen cmd_plotinequation(const gen& args, const eval_context* ctx) {
  vecteur v = gen_seq_to_vecteur(args);
  if (v.empty()) raise_bad_argument_value(nullptr);
  gen r = v[0];
  // A name or call that stands for the inequations is evaluated first (x
  // and y kept symbolic), so that its value is converted.
  if (!is_relation(r) && r.type != _VECT)
    r = eval_with_quoted_vars(vecteur{r}, vecteur_of2(letter_gen('x'), letter_gen('y')), ctx)[0];
  if (r.type == _VECT) {
    vecteur parts;
    for (const gen& part : r.vect()) parts.push_back(inequation_region_expression(part));
    // The entries of a list must all hold, so they are joined by the minimum, just like a
    // conjunction.
    r = gen_symbolic(fn_min, gen_from_vecteur(std::move(parts), VECT_SEQUENCE));
  } else {
    r = inequation_region_expression(r);
  }
  v[0] = r;
  // The sequence subtype makes the core unpack this again as an argument list; ranges, levels and
  // options pass through unchanged behind the rewritten first argument.
  return contour_plot_core(gen_from_vecteur(std::move(v), VECT_SEQUENCE), false, ctx);
}

}  // namespace zarn
