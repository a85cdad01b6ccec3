// The plot window command xyztrange and the window value the session
// archive saves: xyztrange applied to the sixteen window entries.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

extern function_ref fn_xyztrange;

// xyztrange(v), argument evaluated: v is a list of at least four entries
// xmin, xmax, ymin, ymax (, zmin, zmax, tmin, tmax, window_xmin,
// window_xmax, window_ymin, window_ymax, axes, class_minimum, class_size,
// flags). A shorter list keeps z and t and makes the view (entries 8 to
// 11) equal to the x and y ranges. Returns v as given. Unless a front end
// has set front_end_flag, the change is signalled into the histories.
gen cmd_xyztrange(const gen& arg, const eval_context* ctx);

// Applies a list of at least twelve entries: 0 to 11 the ranges (numbers,
// evaluated to finite doubles), 12 the axes setting of ctx and 15 the
// flags (hidden3d = bit 0, flag_2 = bit 1), both integers after rounding
// down, 13 and 14 the class minimum and size. Every entry is checked
// before anything changes: a bad entry is a bad argument value and leaves
// the window and the axes setting as they were.
void plot_window_set(const vecteur& v, const eval_context* ctx);

// The window value xyztrange([xmin, ..., window_ymax, axes, class_minimum,
// class_size, flags]): the twelve ranges and the classes as doubles, axes
// and flags (hidden + 2 flag_2, flag_2 read from the window) as integers.
gen xyztrange_make(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax, double tmin,
                   double tmax, double dxmin, double dxmax, double dymin, double dymax, int axes,
                   double class_minimum, double class_size, bool hidden);
// The window value of the current plot window with the axes setting of ctx.
gen plot_window_value(const eval_context* ctx);
// g is a window value as xyztrange_make builds it: sixteen entries that
// are all doubles or integers already, so that applying it runs nothing.
bool is_plain_window_value(const gen& g);

// Registers xyztrange (once).
void register_plot_window_commands();

}  // namespace zarn
