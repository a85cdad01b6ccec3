/*
 * Converts the plot window to and from a list of 16 values: twelve range ends, the axes setting,
 * class minimum and size, and a flags integer. plot_window_set reads that order into the shared
 * window record and xyztrange_make writes it, so the two must change together. cmd_xyztrange
 * completes short lists before setting them and may signal the result. fn_xyztrange, which marks
 * window nodes, is assigned in register_plot_window_commands.
 */
#include "plot/plot_window.h"
#include "platform/startup_code.h"

#include <cmath>

#include "arith/evalf.h"
#include "elementary/elementary_builders.h"
#include "elementary/rounding_commands.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_xyztrange;

namespace {

// The number of entries of a full window value.
constexpr std::size_t window_entries = 16;

// The entry as a finite double after approximate evaluation; anything else
// (an unassigned name, infinity, a complex number) is a bad argument value.
double finite_entry(const gen& g, const eval_context* ctx) {
  const gen d = gen_evalf_double_inline(g, 1, ctx);
  if (d.type != _DOUBLE_ || !std::isfinite(d.dbl)) raise_bad_argument_value(ctx);
  return d.dbl;
}

// The entry rounded down, which must be an immediate integer.
int integer_entry(const gen& g, const eval_context* ctx) {
  // 2.7 gives 2 and -0.5 gives -1; a result that is not a small integer, such as one left
  // symbolic, is refused.
  const gen n = cmd_floor(g, ctx);
  if (n.type != _SMALLINT_) raise_bad_argument_value(ctx);
  return n.val;
}

}  // namespace

void plot_window_set(const vecteur& v, const eval_context* ctx) {
  const std::size_t n = v.size();
  if (n < 12) raise_bad_argument_value(ctx);
  // Everything is read into a copy first: a bad entry anywhere changes
  // nothing, neither the ranges nor the axes, flags or classes.
  plot_window_record w = current_plot_window();
  int axes = eval_context_show_axes(ctx);
  // The entries after the ranges are optional: 12 is the axes setting, 13 and 14 are read only
  // when both are present, and 15 holds the flags. What is left out keeps its current value.
  if (n > 12) axes = integer_entry(v[12], ctx);
  if (n > 15) {
    const int flags = integer_entry(v[15], ctx);
    // Bit 0 is hidden3d and bit 1 is flag_2: 3 sets both, while 2 clears hidden3d and sets flag_2.
    w.hidden3d = (flags & 1) != 0;
    w.flag_2 = ((flags / 2) & 1) != 0;
  }
  if (n > 14) {
    w.class_minimum = finite_entry(v[13], ctx);
    w.class_size = finite_entry(v[14], ctx);
  }
  double* const ranges[12] = {&w.xmin,        &w.xmax,        &w.ymin,        &w.ymax,
                              &w.zmin,        &w.zmax,        &w.tmin,        &w.tmax,
                              &w.window_xmin, &w.window_xmax, &w.window_ymin, &w.window_ymax};
  for (std::size_t i = 0; i < 12; ++i) *ranges[i] = finite_entry(v[i], ctx);
  current_plot_window() = w;
  if (n > 12) eval_context_set_show_axes(axes, ctx);
}

gen cmd_xyztrange(const gen& arg, const eval_context* ctx) {
  if (arg.type != _VECT || arg.vect().size() < 4) raise_bad_argument_value(ctx);
  vecteur w = arg.vect();
  if (w.size() < 12) {
    const plot_window_record& current = current_plot_window();
    const gen kept[4] = {gen(current.zmin), gen(current.zmax), gen(current.tmin), gen(current.tmax)};
    // Filling has two stages: entries up to 7 come from the current z and t ranges, then 8 to 11
    // repeat the list's own x and y ranges. For -5, 5, -2, 2 the last four are again -5, 5, -2, 2.
    for (std::size_t i = w.size(); i < 8; ++i) w.push_back(kept[i - 4]);
    for (std::size_t i = w.size(); i < 12; ++i) w.push_back(w[i - 8]);
  }
  // Raises on a bad entry before the signal below, so a refused window is not announced.
  plot_window_set(w, ctx);
  // A front end that did not announce itself learns the new window from
  // the histories.
  if (!front_end_flag && !fn_signal.is_null())
    function_ref_call(fn_signal, symb_quote(gen_symbolic(fn_xyztrange, gen_from_vecteur(w))), ctx);
  // The caller gets its own list back, without the entries filled in above.
  return arg;
}

gen xyztrange_make(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax, double tmin,
                   double tmax, double dxmin, double dxmax, double dymin, double dymax, int axes,
                   double class_minimum, double class_size, bool hidden) {
  // hidden comes from the caller but flag_2 from the current window, so hidden = true with flag_2
  // set gives 3.
  const int flags = (hidden ? 1 : 0) + (current_plot_window().flag_2 ? 2 : 0);
  vecteur v{gen(xmin),  gen(xmax),  gen(ymin),  gen(ymax),  gen(zmin),          gen(zmax),
            gen(tmin),  gen(tmax),  gen(dxmin), gen(dxmax), gen(dymin),         gen(dymax),
            gen(axes),  gen(class_minimum),     gen(class_size),                gen(flags)};
  return gen_symbolic(fn_xyztrange, gen_from_vecteur(std::move(v)));
}

gen plot_window_value(const eval_context* ctx) {
  const plot_window_record& w = current_plot_window();
  // The values go out in the order plot_window_set reads them, so setting the window from this
  // list later restores the present state.
  return xyztrange_make(w.xmin, w.xmax, w.ymin, w.ymax, w.zmin, w.zmax, w.tmin, w.tmax, w.window_xmin,
                        w.window_xmax, w.window_ymin, w.window_ymax, eval_context_show_axes(ctx), w.class_minimum,
                        w.class_size, w.hidden3d);
}

bool is_plain_window_value(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_xyztrange)) return false;
  const gen& arg = g.symb().argument;
  // Only a full list of immediate numbers passes; a shorter list, or an entry still to be
  // evaluated such as a name, gives false.
  if (arg.type != _VECT || arg.vect().size() != window_entries) return false;
  for (const gen& e : arg.vect())
    if (e.type != _DOUBLE_ && e.type != _SMALLINT_) return false;
  return true;
}

ZARN_STARTUP_CODE void register_plot_window_commands() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Static because its address is handed to function_ref_register and has to stay valid after this
  // function returns.
  static const unary_function_eval xyztrange_object(cmd_xyztrange, "xyztrange");
  fn_xyztrange = function_ref_register(&xyztrange_object, 0, 1);
}

}  // namespace zarn
