/*
 * Converts step options into step counts and gathers display attributes for the plot commands.
 * plot_options_read does the work and walks nested lists by calling itself; the other two readers
 * forward to it. Counts and attributes pass by reference through the recursion, so an option deep
 * in a list acts on the caller's values.
 */
#include "plot/plot_options.h"

#include <cmath>
#include <cstdlib>

#include "arith/evalf.h"
#include "arith/parts.h"
#include "elementary/commands.h"
#include "plot/graphic.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/gen.h"
#include "values/graphic_options.h"

namespace zarn {

int plot_sample_count = 400;
int color_ramp_size = 105;

namespace {

// The count of steps of length |h| over lo .. hi, when h has a numeric
// value: trunc((hi - lo)/|h| + 0.5), checked in doubles before it becomes
// an int. False (nothing read) when h is no number.
bool step_to_count(const gen& h, double lo, double hi, int& count) {
  const gen s = gen_evalf_double_inline(gen_abs(h, nullptr), 2, nullptr);
  if (s.type != _DOUBLE_) return false;
  // Adding 0.5 before truncating rounds to the nearest count: 0 .. 10 with h = 4 gives 2.5 + 0.5,
  // so 3. A zero h yields an infinity or NaN and a decreasing range a count below 1, which the
  // check refuses.
  const double c = std::trunc((hi - lo) / s.dbl + 0.5);
  plot_check_step_count(c);
  count = static_cast<int>(c);
  return true;
}

}  // namespace

void plot_check_step_count(double count) {
  // The test is negated because NaN fails every comparison and has to raise too.
  if (!(count >= 1 && count <= plot_max_axis_steps)) raise_bad_argument_value_msg("Plot step count out of range");
}

void plot_options_read(const vecteur& args, double xmin, double xmax, double ymin, double ymax, double zmin,
                       double zmax, vecteur& attributes, int& nx, int& ny, int& nz, const eval_context* ctx) {
  check_stack_depth();
  graphic_attributes_parse(args, attributes, ctx);
  for (const gen& g : args) {
    if (g.type == _VECT) {
      plot_options_read(g.vect(), xmin, xmax, ymin, ymax, zmin, zmax, attributes, nx, ny, nz, ctx);
      continue;
    }
    if (!gen_is_symbolic_of(g, fn_equal)) continue;
    const gen& sides = g.symb().argument;
    // Option names are small integers here; an equation such as x = 0 .. 5 has an identifier on
    // its left and is passed over.
    if (sides.type != _VECT || sides.vect().size() != 2 || sides.vect()[0].type != _SMALLINT_) continue;
    const gen& value = sides.vect()[1];
    switch (sides.vect()[0].val) {
      case option_xstep: step_to_count(value, xmin, xmax, nx); break;
      case option_ystep: step_to_count(value, ymin, ymax, ny); break;
      case option_zstep: step_to_count(value, zmin, zmax, nz); break;
      case option_nstep:
        if (value.type == _SMALLINT_) {
          // Converted to double before fabs, as the smallest int has no positive counterpart in
          // int. nstep = -50 gives 50, and 0 raises.
          const double n = std::fabs(static_cast<double>(value.val));
          plot_check_step_count(n);
          nx = static_cast<int>(n);
        }
        break;
      default: break;
    }
  }
}

void plot_options_read_nested(const vecteur& args, double xmin, double xmax, double ymin, double ymax, double zmin,
                              double zmax, vecteur& attributes, int& nx, int& ny, int& nz, const eval_context* ctx) {
  plot_options_read(args, xmin, xmax, ymin, ymax, zmin, zmax, attributes, nx, ny, nz, ctx);
}

void plot_options_read_2d(const vecteur& args, double xmin, double xmax, double ymin, double ymax,
                          vecteur& attributes, int& nx, int& ny, const eval_context* ctx) {
  const plot_window_record& window = current_plot_window();
  // A zstep is still checked against the window's z range, but its count ends in this local.
  int nz = 0;
  plot_options_read(args, xmin, xmax, ymin, ymax, window.zmin, window.zmax, attributes, nx, ny, nz, ctx);
}

}  // namespace zarn
