/*
 * Turns the arguments of plot3d into calls of the two surface samplers. The command cuts its
 * arguments to three, then a list as first argument goes to the parametric sampler and another
 * value to the function plot. Both paths accept either bare intervals, where the first argument is
 * applied as a function to fixed letters, or variables with optional ranges, where it is used as
 * an expression. Missing bounds come from the current plot window.
 */
#include "geo3d/surface_plots.h"

#include <algorithm>

#include "arith/eval.h"
#include "plot/curve_samplers.h"
#include "plot/function_plots.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "plot/plot_ranges.h"
#include "prog/commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"

namespace zarn {

function_ref fn_plot3d;

namespace {

bool is_interval(const gen& g) { return gen_is_symbolic_of(g, fn_interval); }

void read_interval(const gen& g, double& lo, double& hi, const eval_context* ctx) {
  if (!interval_to_doubles(g, lo, hi, ctx)) raise_bad_argument_value(nullptr);
}

void read_range(const gen& range, double default_lo, double default_hi, gen& var, double& lo, double& hi,
                const eval_context* ctx) {
  if (!read_var_range(range, default_lo, default_hi, var, lo, hi, ctx)) raise_bad_argument_value(nullptr);
}

// The sequence subtype makes the two letters separate arguments when a function is applied to
// them.
gen sequence_of_letters(char a, char b) {
  return gen_from_vecteur(vecteur_of2(letter_gen(a), letter_gen(b)), VECT_SEQUENCE);
}

// The parametric surface [X, Y, Z] in its two parameters.
gen parametric_surface(const vecteur& L, const vecteur& attrs, const eval_context* ctx) {
  if (L[0].vect().size() != 3) raise_invalid_dimension(nullptr);
  const plot_window_record& w = current_plot_window();
  gen coordinates, a, b;
  double umin, umax, vmin, vmax;
  // The second argument alone selects the form, so the third must follow it: a bare interval first
  // requires a bare interval next.
  if (is_interval(L[1])) {
    read_interval(L[1], umin, umax, ctx);
    read_interval(L[2], vmin, vmax, ctx);
    a = letter_gen('s');
    b = letter_gen('t');
    // Applying the list of three functions to s, t yields the three coordinate expressions that
    // the other form receives directly.
    coordinates = gen_apply(L[0], sequence_of_letters('s', 't'), ctx);
  } else {
    read_range(L[1], w.tmin, w.tmax, a, umin, umax, ctx);
    read_range(L[2], w.tmin, w.tmax, b, vmin, vmax, ctx);
    coordinates = L[0];
  }
  // One parameter named twice is no surface.
  if (same_identifier(a, b)) raise_bad_argument_value(nullptr);
  const double step = plot_default_parameter_step;
  return surface_param_sampler(coordinates, vecteur_of2(a, b), w.xmin, w.xmax, w.ymin, w.ymax, w.zmin, w.zmax, umin,
                               umax, vmin, vmax, 0, 0, attrs, step, step, symbol_undef, vecteur(), ctx);
}

// The graph z = f(x, y).
gen graph_surface(const vecteur& L, const vecteur& attrs, const eval_context* ctx) {
  const plot_window_record& w = current_plot_window();
  gen f, vars;
  double xa, xb, ya, yb;
  if (is_interval(L[1])) {
    read_interval(L[1], xa, xb, ctx);
    read_interval(L[2], ya, yb, ctx);
    vars = sequence_of_letters('x', 'y');
    f = gen_apply(L[0], vars, ctx);
  } else {
    gen x, y;
    read_range(L[1], w.xmin, w.xmax, x, xa, xb, ctx);
    read_range(L[2], w.ymin, w.ymax, y, ya, yb, ctx);
    // The third argument defaults to v, so plot3d(f, v) ends here: both variables would be v.
    if (same_identifier(x, y)) raise_bad_argument_value(nullptr);
    vars = gen_from_vecteur(vecteur_of2(x, y));
    f = L[0];
  }
  // The window's z bounds are passed along, since the arguments can set ranges for the two
  // variables but not for z.
  return plotfunc_core(f, vars, attrs, false, xa, xb, ya, yb, w.zmin, w.zmax, plot_sample_count, 0, ctx);
}

}  // namespace

gen cmd_plot3d(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) return gen_symbolic(fn_plot3d, args);
  // A copy is needed because a third entry may be appended, and both helpers read L[2] without
  // checking the size.
  vecteur L(args.vect().begin(), args.vect().begin() + std::min<std::size_t>(args.vect().size(), 3));
  if (L.size() == 2) L.push_back(letter_gen('v'));
  const vecteur attrs{gen(eval_context_default_graphic_attributes(ctx))};
  if (L[0].type == _VECT) return parametric_surface(L, attrs, ctx);
  return graph_surface(L, attrs, ctx);
}

}  // namespace zarn
