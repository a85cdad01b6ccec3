#include "plot/animations.h"

#include <cmath>

#include "arith/eval.h"
#include "arith/evalf.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "input/name_table.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "plot/plot_ranges.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/graphic_options.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The frame count without a frames option.
constexpr int animation_default_frames = 10;

// g is frames = value: the value, else null.
const gen* animation_frames_value(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_equal)) return nullptr;
  const gen& sides = g.symb().argument;
  if (sides.type != _VECT || sides.vect().size() != 2) return nullptr;
  const gen& key = sides.vect()[0];
  if (key.type != _SMALLINT_ || key.subtype != SMALLINT_GRAPHIC_OPTION || key.val != option_frames)
    return nullptr;
  return &sides.vect()[1];
}

// The count of the last frames option from v[first] on. The value must be
// an integer; it is checked as a double before it becomes an int, so that
// a huge integer is out of range rather than wrapped.
int animation_frame_count(const vecteur& v, std::size_t first, const eval_context* ctx) {
  double n = animation_default_frames;
  for (std::size_t i = first; i < v.size(); ++i) {
    const gen* value = animation_frames_value(v[i]);
    if (!value) continue;
    if (!gen_is_integer(*value)) raise_bad_argument_value(ctx);
    const gen d = gen_evalf_double(*value, 1, ctx);
    if (d.type != _DOUBLE_) raise_bad_argument_value(ctx);
    n = d.dbl;
  }
  if (!(n >= 1)) raise_bad_argument_value(ctx);
  plot_check_step_count(n);
  return static_cast<int>(n);
}

// The node of the plot command that makes the frames. plot is looked up by
// name when the node is made: while no command of that name is
// registered, the node is the application of the name plot, which
// evaluates as itself.
gen animation_plot_node(const gen& rest, bool use_plotfunc) {
  if (use_plotfunc) return gen_symbolic(fn_plotfunc, rest);
  const auto& table = builtin_name_table();
  const auto plot = table.find("plot");
  if (plot != table.end() && plot->second.type == _FUNCTION) return gen_symbolic(plot->second.func(), rest);
  return symb_of(gen_from_identifier(identifier_from_cstring("plot")), rest);
}

}  // namespace

std::vector<double> animation_parameter_values(double a, double b, int n) {
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(n) + 1);
  values.push_back(a);
  for (int k = 1; k < n; ++k) {
    double t = ((n - k) * a + k * b) / n;
    // Ends near the largest doubles overflow the products: weigh them first.
    if (!std::isfinite(t)) t = a * (static_cast<double>(n - k) / n) + b * (static_cast<double>(k) / n);
    values.push_back(t);
  }
  values.push_back(b);
  return values;
}

gen animate_core(const gen& args, bool use_plotfunc, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() <= 2) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  const plot_window_record& window = current_plot_window();
  gen p;
  double a, b;
  if (!read_var_range(v[2], window.tmin, window.tmax, p, a, b, ctx)) raise_bad_argument_value(ctx);
  if (!std::isfinite(a) || !std::isfinite(b) || a == b) raise_bad_argument_value(ctx);
  const int n = animation_frame_count(v, 3, ctx);

  vecteur rest(v.begin(), v.begin() + 2);
  rest.insert(rest.end(), v.begin() + 3, v.end());
  const gen node = animation_plot_node(gen_from_vecteur(std::move(rest), args.subtype), use_plotfunc);

  // Each frame as the sequence command makes its terms: the parameter
  // replaced, the node evaluated, and the parameter replaced again in what
  // the evaluation brought back.
  const int level = eval_context_eval_level(ctx);
  vecteur frames;
  frames.reserve(static_cast<std::size_t>(n) + 1);
  for (const double t : animation_parameter_values(a, b, n)) {
    check_user_interruption();
    const gen h(t);
    frames.push_back(subst_quoted(gen_eval(subst_quoted(node, p, h, ctx), level, ctx), p, h, ctx));
  }
  return gen_symbolic(fn_animation, gen_from_vecteur(std::move(frames)));
}

gen cmd_animate(const gen& args, const eval_context* ctx) { return animate_core(args, false, ctx); }

gen cmd_animate3d(const gen& args, const eval_context* ctx) { return animate_core(args, true, ctx); }

}  // namespace zarn
