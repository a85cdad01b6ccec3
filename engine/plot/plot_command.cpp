/*
 * Turns the arguments of plot into a call of plotfunc_core or polyline_from_pairs. cmd_plot starts
 * from the plot window's ranges and the variable x, lets the second and third arguments replace
 * them, then reads step options and attributes against the resulting ranges. Some forms go
 * straight to cmd_plotfunc, and a bare interval is rewritten and sent through cmd_plot again.
 */
#include "plot/plot_command.h"

#include "arith/eval.h"
#include "calculus/argument_readers.h"
#include "elementary/commands.h"
#include "geometry/points_on_objects.h"
#include "plot/function_plots.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "plot/plot_ranges.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// var = a .. b with an identifier on the left and ends that are numbers.
bool read_named_range(const gen& g, gen& var, double& lo, double& hi, const eval_context* ctx) {
  if (!gen_is_symbolic_of(g, fn_equal) || !is_pair(g.symb().argument)) return false;
  const gen& left = g.symb().argument.vect()[0];
  if (left.type != _IDNT) return false;
  // The ends land in locals first, so a failure at either end leaves var, lo and hi as the caller
  // had them.
  double a, b;
  if (!interval_to_doubles(g.symb().argument.vect()[1], a, b, ctx)) return false;
  var = left;
  lo = a;
  hi = b;
  return true;
}

}  // namespace

gen cmd_plot(const gen& args, const eval_context* ctx) {
  check_stack_depth();
  if (args.type != _VECT) return cmd_plotfunc(args, ctx);
  vecteur s = eval_args_keep_vars(args, ctx);
  const plot_window_record& window = current_plot_window();
  double xmin = window.xmin, xmax = window.xmax, ymin = window.ymin, ymax = window.ymax;
  double zmin = window.zmin, zmax = window.zmax;
  gen var = letter_gen('x');
  if (args.subtype == VECT_SEQUENCE) {
    for (std::size_t i = 1; i < s.size(); ++i) {
      if (plot_is_equation_function(s[i])) continue;
      if (i == 1 && s[1].type == _IDNT) {
        var = s[1];
        continue;
      }
      // Two variables: the surface of plotfunc.
      if (i == 1 && s[1].type == _VECT && s[1].vect().size() == 2) return cmd_plotfunc(args, ctx);
      if (i == 1 && gen_is_symbolic_of(s[1], fn_interval)) {
        // plot(f, a .. b): f applied to a hidden variable over a .. b.
        const gen hidden = gen_from_identifier(identifier_from_string(" x"));
        // The new second argument is an equation, not an interval, so the nested call cannot come
        // back here: f with 0 .. 2 becomes f(hidden) with hidden = 0 .. 2.
        vecteur t = s;
        t[0] = gen_apply(s[0], hidden, ctx);
        t[1] = gen_symbolic(fn_equal, gen_from_vecteur(vecteur_of2(hidden, s[1]), VECT_SEQUENCE));
        return cmd_plot(gen_from_vecteur(std::move(t), VECT_SEQUENCE), ctx);
      }
      gen named;
      double lo, hi;
      if ((i == 1 || i == 2) && read_named_range(s[i], named, lo, hi, ctx)) {
        if (i == 1) {
          var = named;
          xmin = lo;
          xmax = hi;
        } else {
          // As third argument the range is taken for y whatever name stands on its left; var is
          // not changed.
          ymin = lo;
          ymax = hi;
        }
      }
    }
  }
  vecteur attributes{gen(eval_context_default_graphic_attributes(ctx))};
  int nstep = plot_sample_count, unused_ny = 0, unused_nz = 0;
  // Must follow the loop, since steps are divided into the final range: x = 0 .. 5 with xstep =
  // 0.5 gives nstep = 10. The y and z counts are dropped, but an out-of-range ystep still raises.
  plot_options_read_nested(s, xmin, xmax, ymin, ymax, zmin, zmax, attributes, nstep, unused_ny, unused_nz, ctx);
  if (!s.empty() && s[0].type == _VECT && !s[0].vect().empty() && s[0].vect()[0].type == _VECT)
    return polyline_from_pairs(s[0].vect(), attributes, ctx);
  return plotfunc_core(s[0], var, attributes, false, xmin, xmax, ymin, ymax, zmin, zmax, nstep, 0, ctx);
}

}  // namespace zarn
