/*
 * Picks variables, ranges and the parameter step out of plot arguments as plain doubles.
 * equation_sides and interval_to_doubles do the matching and report failure by null or false, and
 * read_var_range combines them for one argument. plot_read_param_range applies that to a list and
 * deletes what it has used, so the caller is left with the remaining arguments.
 */
#include "plot/plot_ranges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "arith/equal.h"
#include "arith/evalf.h"
#include "elementary/commands.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "values/construct.h"
#include "values/graphic_options.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// The two sides of an equation a = b, or null.
const vecteur* equation_sides(const gen& g) {
  // The pointer leads into g's own storage and holds only while g is neither changed nor
  // destroyed.
  if (!gen_is_symbolic_of(g, fn_equal)) return nullptr;
  const gen& arg = g.symb().argument;
  if (arg.type != _VECT || arg.vect().size() != 2) return nullptr;
  return &arg.vect();
}

bool is_tstep_option(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_equal)) return false;
  const gen& arg = g.symb().argument;
  if (arg.type != _VECT || arg.vect().empty()) return false;
  const gen& key = arg.vect().front();
  return gen_is_graphic_option(key, option_tstep);
}

}  // namespace

gen plot_variable_of(const gen& range) {
  if (range.type == _IDNT) return range;
  if (const vecteur* sides = equation_sides(range)) return (*sides)[0];
  return symbol_undef;
}

bool interval_to_doubles(const gen& g, double& lo, double& hi, const eval_context* ctx) {
  if (!gen_is_symbolic_of(g, fn_interval)) return false;
  const gen& arg = g.symb().argument;
  if (arg.type != _VECT || arg.vect().size() != 2) return false;
  const gen a = gen_evalf_double(arg.vect()[0], 1, ctx);
  const gen b = gen_evalf_double(arg.vect()[1], 1, ctx);
  if (a.type != _DOUBLE_ || b.type != _DOUBLE_) return false;
  lo = a.dbl;
  hi = b.dbl;
  return true;
}

bool read_var_range(const gen& range, double default_lo, double default_hi, gen& var, double& lo, double& hi,
                    const eval_context* ctx) {
  lo = default_lo;
  hi = default_hi;
  if (range.type == _IDNT) {
    var = range;
    return true;
  }
  const vecteur* sides = equation_sides(range);
  if (!sides || (*sides)[0].type != _IDNT) return false;
  // interval_to_doubles writes only on success, so x = a .. b with a symbolic a keeps the defaults
  // and returns false, yet var still becomes x.
  const bool ok = interval_to_doubles((*sides)[1], lo, hi, ctx);
  var = (*sides)[0];
  return ok;
}

void plot_read_param_range(vecteur& args, gen& var, std::size_t first, double& lo, double& hi, double& step,
                           bool& range_found, bool& step_found, const eval_context* ctx) {
  const plot_window_record& window = current_plot_window();
  step = plot_default_parameter_step;
  range_found = step_found = false;
  if (const vecteur* sides = equation_sides(var)) {
    gen v;
    read_var_range(var, window.tmin, window.tmax, v, lo, hi, ctx);
    range_found = true;
    // sides points into var, so the left side is copied out first; assigning it directly could
    // release the list while it is being read.
    const gen left = (*sides)[0];
    var = left;
  }
  for (std::size_t i = first; i < args.size();) {
    // A bare identifier matches too: t after t = 0 .. 1 puts the range back to the window's tmin
    // .. tmax.
    if (gen_equal(plot_variable_of(args[i]), var)) {
      gen v;
      read_var_range(args[i], window.tmin, window.tmax, v, lo, hi, ctx);
      range_found = true;
    } else if (is_tstep_option(args[i])) {
      const gen h = gen_evalf_double(args[i].symb().argument.vect().back(), 1, ctx);
      if (h.type == _DOUBLE_ && std::isfinite(h.dbl)) step = std::fabs(h.dbl);
      step_found = true;
    } else {
      ++i;
      continue;
    }
    // i stays put because the next argument slides into this place. Repeated ranges are thus all
    // removed, and the last one sets lo and hi.
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::string double_to_string_digits(double d, int digits) {
  // Fifteen digits with sign, point and exponent take at most 22 characters, which fits the
  // buffer. A request for 1 digit becomes 2, so 1234.5 gives 1.2e+03.
  digits = std::max(2, std::min(15, digits));
  char text[32];
  std::snprintf(text, sizeof text, "%.*g", digits, d);
  return text;
}

gen symb_plotfunc(const gen& a, const gen& b) {
  return gen_symbolic(fn_plotfunc, gen_from_vecteur(vecteur_of2(a, b), VECT_LIST));
}

}  // namespace zarn
