/*
 * Turns the arguments of a function plot into something drawable. The commands pass through
 * plotfunc_read_args, which starts from the ranges of the current plot window, decides between an
 * options form and a positional form, and hands plain numbers to plotfunc_core. There a list of
 * expressions is split into one call per expression, one variable gives a symbolic node without
 * any sampling, and two variables give a sampled grid that becomes a surface or coloured density
 * regions. plotfunc_node_curves works later on such a one-variable node and does the sampling that
 * plotfunc_core left out.
 */
#include "plot/function_plots.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "arith/add.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "calculus/subst.h"
#include "elementary/command_table.h"
#include "plot/argument_readers.h"
#include "plot/density_plots.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "plot/plot_options.h"
#include "plot/plot_ranges.h"
#include "prog/builders.h"
#include "prog/command_table.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"

namespace zarn {

namespace {

bool is_two_sided_equation(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_equal)) return false;
  const gen& sides = g.symb().argument;
  return sides.type == _VECT && sides.vect().size() == 2;
}

// The approximate value of a positional range entry, which must be a
// double.
double range_entry(const gen& g, const eval_context* ctx) {
  // Numeric evaluation comes before the type test, so a bound such as 2*pi is accepted, while one
  // that keeps a free variable is refused.
  const gen d = gen_evalf_double_inline(g, eval_context_eval_level(ctx), ctx);
  if (d.type != _DOUBLE_) raise_bad_argument_type_msg("Plotfunc: bad range value!");
  return d.dbl;
}

// A positional corner [a, b] of two entries.
void read_corner(const gen& g, double& a, double& b, const eval_context* ctx) {
  if (!is_pair(g)) raise_bad_argument_type_msg("Plotfunc: Range must be [xmin,ymin] or [xmax,ymax]");
  a = range_entry(g.vect()[0], ctx);
  b = range_entry(g.vect()[1], ctx);
}

// A positional count: an immediate integer replaces the default.
void read_count(const vecteur& v, std::size_t i, int& count) {
  // A missing entry or one of another type leaves the count as it was, without an error. The value
  // is not checked here; plotfunc_core does that.
  if (i < v.size() && v[i].type == _SMALLINT_) count = v[i].val;
}

std::string discretize_message(double xmin, double xmax, double step) {
  return "Plotfunc, unable to discretize: xmin, xmax, step=" + double_to_string_digits(xmin, 12) + "," +
         double_to_string_digits(xmax, 12) + "," + double_to_string_digits(step, 12);
}

// The grid of f over [xmin, xmax] x [ymin, ymax]: a group of nx + 1 rows
// of ny + 1 space points [x, y, f(x, y)], coordinates accumulated by
// repeated addition. zlo and zhi receive the extremes of the samples that
// are doubles.
gen sample_grid(const gen& f, const gen& u, const gen& v, double xmin, double ymin, double dx, double dy, int nx,
                int ny, double& zlo, double& zhi, const eval_context* ctx) {
  const gen vars = gen_from_vecteur(vecteur_of2(u, v));
  vecteur grid;
  grid.reserve(static_cast<std::size_t>(nx) + 1);
  // Inverted start values, so that the first sample of ordinary size replaces both. A NaN sample
  // fails both comparisons below and leaves them alone.
  zlo = 1e300;
  zhi = -1e300;
  double x = xmin;
  // The integer counters end the loops, not the accumulated x and y, so rounding cannot add or
  // drop a row or a point.
  for (int i = 0; i <= nx; ++i, x += dx) {
    vecteur row;
    row.reserve(static_cast<std::size_t>(ny) + 1);
    double y = ymin;
    for (int j = 0; j <= ny; ++j, y += dy) {
      const gen value = subst(f, vars, gen_from_vecteur(vecteur_of2(gen(x), gen(y))), false, ctx);
      const gen z = gen_evalf_double_inline(gen_evalf_inline(value, eval_context_eval_level(ctx), ctx), 1, ctx);
      if (z.type == _DOUBLE_) {
        if (z.dbl < zlo) zlo = z.dbl;
        if (z.dbl > zhi) zhi = z.dbl;
      }
      // The point is stored even when z is no double, which keeps each row at ny + 1 points and
      // the grid rectangular.
      row.push_back(gen_from_vecteur(vecteur{gen(x), gen(y), z}, VECT_POINT));
    }
    grid.push_back(gen_from_vecteur(std::move(row), VECT_GROUP));
  }
  return gen_from_vecteur(std::move(grid), VECT_GROUP);
}

// The variable and the numeric bounds of the range x = a..b that a graph
// node carries; false for anything else.
bool node_range(const gen& g, gen& x, double& lo, double& hi) {
  if (!is_two_sided_equation(g)) return false;
  const gen& var = g.symb().argument.vect()[0];
  const gen& range = g.symb().argument.vect()[1];
  if (var.type != _IDNT || !gen_is_symbolic_of(range, fn_interval) || !is_pair(range.symb().argument)) return false;
  const gen a = gen_evalf_double(range.symb().argument.vect()[0], 1, nullptr);
  const gen b = gen_evalf_double(range.symb().argument.vect()[1], 1, nullptr);
  if (a.type != _DOUBLE_ || b.type != _DOUBLE_) return false;
  // The outputs are written only after all tests and after both bounds are held in a and b.
  // plotfunc_node_curves passes the same gen as g and as x, so nothing may read var or range after
  // this assignment.
  x = var;
  lo = a.dbl;
  hi = b.dbl;
  return true;
}

}  // namespace

bool plot_is_equation_function(const gen& g) { return g.type == _FUNCTION && g.func().name() == "equation"; }

gen plotfunc_core(const gen& f, const gen& vars, const vecteur& attributes, bool density, double xmin, double xmax,
                  double ymin, double ymax, double zmin, double zmax, int nstep, int jstep, const eval_context* ctx) {
  // A list of expressions makes this function call itself, once per nesting level, hence the depth
  // check on entry.
  check_stack_depth();
  const double D = xmax - xmin;
  const double step = D / nstep;
  // Written as a negated condition so that a NaN step is refused too. From 5 to -5 with 100 steps
  // the step is -0.1 and the call raises.
  if (!(step > 0 && D / step <= plot_max_axis_steps))
    raise_bad_argument_value_msg(discretize_message(xmin, xmax, step));
  // Still needed after the test above: with nstep 0 and a width of 10 the step is infinite and D /
  // step is 0, which passes there.
  plot_check_step_count(nstep);
  // A jstep of 0 is no count but the request to derive both counts from nstep, so it skips the
  // check.
  if (jstep != 0) plot_check_step_count(jstep);
  int w = eval_context_default_graphic_attributes(ctx);
  const gen a = attributes.empty() ? gen(w) : attributes[0];
  if (a.type == _SMALLINT_) w = a.val;
  if (f.type == _VECT) {
    const vecteur& fs = f.vect();
    vecteur colours;
    if (a.type == _VECT) colours = a.vect();
    // One default colour per expression is appended after the given ones, so colours[j] exists for
    // each j. With a single given colour c and three expressions the list is c, w, w+1, w+2, and
    // c, w, w+1 are used. The unsigned addition avoids signed overflow.
    for (std::size_t j = 0; j < fs.size(); ++j)
      colours.push_back(gen(static_cast<int>(static_cast<unsigned>(w) + static_cast<unsigned>(j))));
    const gen* legends = attributes.size() > 1 && attributes[1].type == _VECT ? &attributes[1] : nullptr;
    vecteur result;
    for (std::size_t j = 0; j < fs.size(); ++j) {
      vecteur attributes_j{colours[j]};
      if (legends && legends->vect().size() > j) attributes_j.push_back(legends->vect()[j]);
      const gen r =
          plotfunc_core(fs[j], vars, attributes_j, false, xmin, xmax, ymin, ymax, zmin, zmax, nstep, jstep, ctx);
      // The result of a nested list is spliced in, so the caller gets one flat list of plots.
      if (r.type == _VECT)
        result.insert(result.end(), r.vect().begin(), r.vect().end());
      else
        result.push_back(r);
    }
    return gen_from_vecteur(std::move(result));
  }
  purge_check_x(ctx);
  purge_check_y(ctx);
  if (vars.type == _IDNT) {
    // A range other than the window's is part of the graph: the node
    // carries it as x = xmin..xmax (plotfunc([f, x]) read back would draw
    // the graph over the window instead).
    const plot_window_record& window = current_plot_window();
    // The exact comparison of doubles works because plotfunc_read_args starts from copies of these
    // same window values. Neither nstep nor the attributes enter the node.
    if (xmin == window.xmin && xmax == window.xmax) return symb_plotfunc(f, vars);
    return symb_plotfunc(f, gen_make_equation(vars, interval_make(gen(xmin), gen(xmax))));
  }
  if (vars.type != _VECT || vars.vect().size() != 2 || vars.vect()[0].type != _IDNT ||
      vars.vect()[1].type != _IDNT)
    raise_bad_argument_type_msg("Plotfunc 2nd arg must be var or [var1,var2]");
  const gen& u = vars.vect()[0];
  const gen& v = vars.vect()[1];
  // Without jstep, nstep is roughly the total number of cells: 1000 gives trunc(31.6) = 31 steps
  // per axis, so 32 x 32 = 1024 points. As nstep is at least 1 here, nx is too, and the division
  // below is defined.
  const int nx = jstep != 0 ? nstep : static_cast<int>(std::sqrt(static_cast<double>(nstep)));
  const int ny = jstep != 0 ? jstep : nx;
  // The product is formed in double, since two counts of 100000 give about 10^10 points, too many
  // for a 32-bit int.
  if ((nx + 1.0) * (ny + 1.0) > plot_max_grid_points) raise_bad_argument_value_msg("Plot step count out of range");
  const double dx = D / nx;
  const double dy = (ymax - ymin) / ny;
  double zlo, zhi;
  const gen grid = sample_grid(f, u, v, xmin, ymin, dx, dy, nx, ny, zlo, zhi, ctx);
  if (density) {
    // An unchanged z range is degenerate: the colours span the samples.
    if (zmin == zmax) {
      // This also applies when the caller gives a z range with equal ends, which cannot be told
      // from one left unset.
      zmin = zlo;
      zmax = zhi;
    }
    vecteur objects = density_regions(grid, zmin, zmax, ctx);
    const double H = ymax - ymin;
    // The bar is placed under the plot and inset by a tenth of the width on both sides: for x from
    // -5 to 5 and y from 0 to 10 it gets the x values -4 and 4 and the y values -1 and -2.
    const vecteur bar = density_color_bar(xmin + D / 10, xmax - D / 10, ymin - H / 10, ymin - 2 * H / 10, zmin, zmax,
                                          20, ctx);
    objects.insert(objects.end(), bar.begin(), bar.end());
    return gen_from_vecteur(std::move(objects));
  }
  // The surface keeps its formula next to its samples: the parametrisation [u, v, f], the
  // variables, the lower and upper corners, then the grid. The order of these five entries matters
  // to whoever reads the record.
  const gen record = gen_from_vecteur(
      vecteur{gen_from_vecteur(vecteur{u, v, f}), gen_from_vecteur(vecteur_of2(u, v)),
              gen_from_vecteur(vecteur_of2(gen(xmin), gen(ymin))), gen_from_vecteur(vecteur_of2(gen(xmax), gen(ymax))),
              grid},
      VECT_PNT);
  const gen& z = letter_gen('z');
  const gen surface = hypersurface_make(record, gen_sub(z, f), gen_from_vecteur(vecteur{u, v, z}));
  return pnt_make_with_attributes(surface, attributes, ctx);
}

gen plotfunc_read_args(const gen& args, bool density, const eval_context* ctx) {
  const plot_window_record& window = current_plot_window();
  double xmin = window.xmin, xmax = window.xmax, ymin = window.ymin, ymax = window.ymax;
  // A density plot starts from a degenerate z range: unless one is given,
  // its colours span the values of the samples.
  double zmin = density ? window.zmax : window.zmin, zmax = window.zmax;
  int nstep = plot_sample_count, jstep = 0;
  gen word(eval_context_default_graphic_attributes(ctx));
  vecteur v = eval_args_keep_vars(args, ctx);
  // Erasing invalidates the iterator, so the loop must stop at once; only the first such word is
  // dropped.
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (plot_is_equation_function(*it)) {
      v.erase(it);
      break;
    }
  }
  if (v.size() < 2) raise_bad_argument_value(nullptr);
  gen s = v[1];
  bool keyword = false;
  if (s.type == _VECT) {
    if (s.vect().size() != 2) raise_plotfunc_bad_variable();
    gen u, w;
    const bool x_read = read_var_range(s.vect()[0], window.xmin, window.xmax, u, xmin, xmax, ctx);
    const bool y_read = read_var_range(s.vect()[1], window.ymin, window.ymax, w, ymin, ymax, ctx);
    // s is replaced only when both entries were read. Otherwise keyword stays false and the
    // positional form below sets the ranges again from its corners.
    if (x_read && y_read) {
      s = gen_from_vecteur(vecteur_of2(u, w));
      keyword = true;
    }
  } else {
    gen u;
    if (read_var_range(s, window.xmin, window.xmax, u, xmin, xmax, ctx)) {
      // A range read from an equation selects the options form whatever follows. Any other is read
      // by position once there are more than four arguments, as in (f, x, 0, 1, attribute).
      keyword = is_two_sided_equation(s) || v.size() <= 4;
      s = u;
    }
  }
  const bool two_variables = s.type == _VECT;
  if (keyword) {
    if (two_variables && v.size() >= 3) {
      gen var;
      double lo, hi;
      if (read_var_range(v[2], window.zmin, window.zmax, var, lo, hi, ctx)) {
        // The range is reduced to its bare variable, so the options reader below no longer meets
        // it as an equation.
        v[2] = var;
        zmin = lo;
        zmax = hi;
      }
    }
    vecteur attributes{word};
    plot_options_read_2d(v, xmin, xmax, ymin, ymax, attributes, nstep, jstep, ctx);
    return plotfunc_core(v[0], s, attributes, density, xmin, xmax, ymin, ymax, zmin, zmax, nstep, jstep, ctx);
  }
  // Guards the accesses to v[2] and v[3], which both positional forms need.
  if (v.size() < 4) raise_plotfunc_bad_variable();
  if (two_variables) {
    // Each corner mixes the axes: x in 0..1 and y in 2..3 is written [0, 2], [1, 3].
    read_corner(v[2], xmin, ymin, ctx);
    read_corner(v[3], xmax, ymax, ctx);
    // Positions are fixed: when v[4] is no pair the z range keeps its default, and the attribute
    // is still looked for at v[5].
    if (v.size() > 4 && is_pair(v[4])) read_corner(v[4], zmin, zmax, ctx);
    if (v.size() > 5) word = v[5];
    read_count(v, 6, nstep);
    read_count(v, 7, jstep);
  } else {
    xmin = range_entry(v[2], ctx);
    xmax = range_entry(v[3], ctx);
    if (v.size() > 4) word = v[4];
    read_count(v, 5, nstep);
    read_count(v, 6, jstep);
  }
  return plotfunc_core(v[0], s, vecteur{word}, density, xmin, xmax, ymin, ymax, zmin, zmax, nstep, jstep, ctx);
}

vecteur plotfunc_node_curves(const gen& node, double xmin, double xmax, const eval_context* ctx) {
  vecteur curves;
  if (!gen_is_symbolic_of(node, fn_plotfunc) || !is_pair(node.symb().argument)) return curves;
  const gen& f = node.symb().argument.vect()[0];
  gen x = node.symb().argument.vect()[1];
  // A graph with its own range is drawn over it.
  double lo, hi;
  if (node_range(x, x, lo, hi)) {
    xmin = lo;
    xmax = hi;
  }
  if (x.type != _IDNT || !std::isfinite(xmin) || !std::isfinite(xmax)) return curves;
  const int n = plot_sample_count > 0 ? plot_sample_count : 1;
  const double step = (xmax - xmin) / n;
  // The graph is described as a plane curve in complex form, x + i*f, matching the points t + i*y
  // collected below.
  const gen parametrisation =
      gen_from_vecteur(vecteur{gen_add(x, gen_mul(imaginary_unit, f)), x, gen(xmin), gen(xmax), gen(step)});
  vecteur run;
  const auto close_run = [&] {
    // The move leaves run in an unspecified state; the clear that follows makes it empty again for
    // the next run.
    if (!run.empty()) curves.push_back(curve_make(parametrisation, gen_from_vecteur(std::move(run), VECT_GROUP)));
    run.clear();
  };
  for (int k = 0; k <= n; ++k) {
    // The last abscissa is xmax itself, so rounding in k * step cannot miss the end of the range.
    const double t = k == n ? xmax : xmin + k * step;
    bool sampled = false;
    try {
      const gen y = gen_evalf_double_inline(subst(f, x, gen(t), false, ctx), 1, ctx);
      if (y.type == _DOUBLE_ && std::isfinite(y.dbl)) {
        run.push_back(gen_from_complex_double(t, y.dbl));
        sampled = true;
      }
    } catch (const std::runtime_error& e) {
      // A sample whose evaluation fails is left out like one that is no
      // number; an interruption stops the drawing.
      if (std::strcmp(e.what(), "Stopped by Ctrl-C") == 0) throw;
    }
    // A left-out sample ends the current run: good, good, bad, good gives one curve of two points
    // and one of a single point. Several bad samples in a row add nothing, as close_run ignores an
    // empty run.
    if (!sampled) close_run();
  }
  // The last run has no bad sample after it to close it.
  close_run();
  return curves;
}

gen cmd_plotfunc(const gen& args, const eval_context* ctx) {
  // The node plotfunc([f, x]) that a function of one variable gives
  // evaluates to itself: a stored plot, an animation frame or an archived
  // one is evaluated again.
  if (args.type == _VECT && args.subtype == VECT_LIST && args.vect().size() == 2) {
    gen x;
    double lo, hi;
    // node_range serves only as a test of shape here. The node is rebuilt from its original
    // entries, so its range stays as written.
    if (args.vect()[1].type == _IDNT || node_range(args.vect()[1], x, lo, hi))
      return symb_plotfunc(args.vect()[0], args.vect()[1]);
  }
  return plotfunc_read_args(args, false, ctx);
}

// Has no shortcut for the node's own argument, unlike cmd_plotfunc: a single list [f, x] goes
// straight to the argument reader.
gen cmd_funcplot(const gen& args, const eval_context* ctx) { return plotfunc_read_args(args, false, ctx); }

gen cmd_Graph(const gen& args, const eval_context* ctx) { return cmd_plotfunc(args, ctx); }

}  // namespace zarn
