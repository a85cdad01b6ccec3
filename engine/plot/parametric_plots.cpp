#include "plot/parametric_plots.h"
#include "platform/startup_code.h"

#include <cmath>
#include <utility>

#include "arith/add.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "calculus/argument_readers.h"
#include "calculus/exp_rewrite.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "input/tokens.h"
#include "plot/curve_samplers.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "plot/plot_ranges.h"
#include "prog/commands.h"
#include "prog/printers.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/graphic_options.h"
#include "values/identifier.h"

namespace zarn {

function_ref fn_DrawParm, fn_DrawInv;

namespace {

[[noreturn]] void raise_not_free_variable() { raise_bad_argument_value_msg("2nd arg must be a free variable"); }

// The sides of an equation a = b, or null.
const vecteur* parametric_equation_sides(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_equal) || !is_pair(g.symb().argument)) return nullptr;
  return &g.symb().argument.vect();
}

// The numeric value of a positional argument: true and d when it is a
// finite real double.
bool positional_double(const gen& g, double& d, const eval_context* ctx) {
  const gen v = gen_evalf_double(g, eval_context_eval_level(ctx), ctx);
  if (v.type != _DOUBLE_ || !std::isfinite(v.dbl)) return false;
  d = v.dbl;
  return true;
}

// Both ends of a range node a .. b as finite doubles, else false.
bool positional_range(const gen& range, double& lo, double& hi, const eval_context* ctx) {
  const gen& ends = range.symb().argument;
  if (!is_pair(ends)) return false;
  double a, b;
  if (!positional_double(ends.vect()[0], a, ctx) || !positional_double(ends.vect()[1], b, ctx)) return false;
  lo = a;
  hi = b;
  return true;
}

// The ranges and steps read from the arguments, the plot window's at
// first. A step flag tells that a step was given.
struct parametric_reading {
  double xmin, xmax, ymin, ymax, zmin, zmax, tmin, tmax, umin, umax, vmin, vmax;
  double tstep = 0, ustep = 0, vstep = 0;
  bool tstep_given = false, ustep_given = false, vstep_given = false;
  // nstep = n: the steps are derived from n once the ranges are all read.
  double nstep = 0;

  parametric_reading() {
    const plot_window_record& w = current_plot_window();
    xmin = w.xmin, xmax = w.xmax, ymin = w.ymin, ymax = w.ymax, zmin = w.zmin, zmax = w.zmax;
    tmin = umin = vmin = w.tmin;
    tmax = umax = vmax = w.tmax;
  }

  void set_all_steps(double h) {
    tstep = ustep = vstep = h;
    tstep_given = ustep_given = vstep_given = true;
    nstep = 0;
  }
};

// The positional bounds of a plane curve: s[2] a range a .. b (s[3] then
// the step) or s[2], s[3] the bounds (s[4] the step). Bounds that are not
// real numbers change nothing. The bounds come in increasing order.
void read_positional_bounds(const vecteur& s, parametric_reading& r, const eval_context* ctx) {
  const gen third = gen_evalf_double(s[2], eval_context_eval_level(ctx), ctx);
  std::size_t step_at = 0;
  if (gen_is_symbolic_of(third, fn_interval)) {
    if (positional_range(third, r.tmin, r.tmax, ctx)) step_at = 3;
  } else if (s.size() >= 4) {
    double a, b;
    if (positional_double(s[2], a, ctx) && positional_double(s[3], b, ctx)) {
      r.tmin = a;
      r.tmax = b;
      step_at = 4;
    }
  }
  // A step is read only after bounds that were numbers: an option placed
  // third is no bound, and what follows it no step.
  double h;
  if (step_at != 0 && s.size() > step_at && positional_double(s[step_at], h, ctx)) {
    r.tstep = h;
    r.tstep_given = true;
  }
  if (r.tmin > r.tmax) std::swap(r.tmin, r.tmax);
}

// The option pass over s[1] ..: the ranges of x, y, z, t, u and v (each
// such argument replaced by its bare variable) and the step options.
void read_parametric_options(vecteur& s, parametric_reading& r, const eval_context* ctx) {
  const plot_window_record& w = current_plot_window();
  for (std::size_t i = 1; i < s.size(); ++i) {
    gen& e = s[i];
    const gen name = plot_variable_of(e);
    if (name.type == _IDNT) {
      gen bare;
      double lo, hi;
      bool known = true;
      if (same_identifier(name, letter_gen('x'))) {
        read_var_range(e, w.xmin, w.xmax, bare, lo, hi, ctx);
        r.xmin = lo, r.xmax = hi;
      } else if (same_identifier(name, letter_gen('y'))) {
        read_var_range(e, w.ymin, w.ymax, bare, lo, hi, ctx);
        r.ymin = lo, r.ymax = hi;
      } else if (same_identifier(name, letter_gen('z'))) {
        read_var_range(e, w.zmin, w.zmax, bare, lo, hi, ctx);
        r.zmin = lo, r.zmax = hi;
      } else if (same_identifier(name, letter_gen('u'))) {
        read_var_range(e, r.tmin, r.tmax, bare, lo, hi, ctx);
        r.umin = lo, r.umax = hi;
      } else if (same_identifier(name, letter_gen('v'))) {
        read_var_range(e, r.tmin, r.tmax, bare, lo, hi, ctx);
        r.vmin = lo, r.vmax = hi;
      } else if (same_identifier(name, letter_gen('t'))) {
        read_var_range(e, r.tmin, r.tmax, bare, lo, hi, ctx);
        r.tmin = r.umin = lo;
        r.tmax = r.umax = hi;
      } else {
        known = false;
      }
      if (known) e = name;
      continue;
    }
    const vecteur* sides = parametric_equation_sides(e);
    if (!sides || (*sides)[0].type != _SMALLINT_) continue;
    const gen& value = (*sides)[1];
    const int key = (*sides)[0].val;
    if (key == option_nstep) {
      if (value.type != _SMALLINT_) raise_bad_argument_value(ctx);
      r.nstep = std::fabs(static_cast<double>(value.val));
      plot_check_step_count(r.nstep);
      r.tstep_given = r.ustep_given = r.vstep_given = false;
      continue;
    }
    if (key != option_tstep && key != option_ustep && key != option_vstep) continue;
    const gen h = gen_evalf_double(value, 1, ctx);
    // A step that is no real number is ignored, as the other plots do.
    if (h.type != _DOUBLE_) continue;
    const double step = std::fabs(h.dbl);
    if (key == option_tstep) {
      r.set_all_steps(step);
    } else if (key == option_ustep) {
      r.ustep = step;
      r.ustep_given = true;
    } else {
      r.vstep = step;
      r.vstep_given = true;
    }
  }
}

bool is_parametric_range_node(const gen& g) { return gen_is_symbolic_of(g, fn_interval); }

}  // namespace

gen plotparam_dispatch(const gen& args, bool flag, const eval_context* ctx) {
  check_stack_depth();
  // A lone value, a list [x(t), y(t)] included, is a curve in t.
  if (args.type != _VECT || args.subtype != VECT_SEQUENCE)
    return plotparam_dispatch(gen_from_vecteur(vecteur_of2(args, letter_gen('t')), VECT_SEQUENCE), flag, ctx);
  vecteur s = eval_args_keep_vars(args, ctx);
  gen f = s[0];
  gen g = s[1];
  if (is_pair(f)) f = gen_add(f.vect()[0], gen_mul(imaginary_unit, f.vect()[1]));
  if (f.type != _VECT && g.type == _VECT) {
    if (g.vect().size() != 1) raise_bad_argument_value(ctx);
    g = g.vect()[0];
  }
  parametric_reading r;
  if (f.type != _VECT && s.size() >= 3) read_positional_bounds(s, r, ctx);
  read_parametric_options(s, r, ctx);
  vecteur attrs{gen(eval_context_default_graphic_attributes(ctx))};
  const int k = graphic_attributes_parse(s, attrs, ctx);

  bool one_parameter = false;
  if (is_list_of(f, 3) && g.type != _VECT) {
    // A space curve in one parameter: its positional range and step, then
    // a second parameter on which it does not depend.
    if ((k == 3 || k == 4) && is_parametric_range_node(s[2])) {
      g = symb_equal(g, s[2]);
      double h;
      if (k == 4 && positional_double(s[3], h, ctx)) {
        r.tstep = r.ustep = std::fabs(h);
        r.tstep_given = r.ustep_given = true;
      }
    } else if (k == 4) {
      g = symb_equal(g, interval_make(s[2], s[3]));
    }
    const gen& second = same_identifier(plot_variable_of(g), letter_gen('v')) ? letter_gen('u') : letter_gen('v');
    g = gen_from_vecteur(vecteur_of2(g, symb_equal(second, interval_make(gen(r.vmin), gen(r.vmax)))));
    one_parameter = true;
  }

  const double count = plot_sample_count;
  if (g.type == _VECT && g.vect().size() > 1) {
    if (g.vect().size() != 2) raise_bad_argument_value(ctx);
    gen a, b;
    if (!read_var_range(g.vect()[0], r.umin, r.umax, a, r.umin, r.umax, ctx) ||
        !read_var_range(g.vect()[1], r.vmin, r.vmax, b, r.vmin, r.vmax, ctx))
      raise_bad_argument_value(ctx);
    // nstep = n: n steps along a space curve, trunc(sqrt(n)) per parameter
    // of a surface; a step option read after it wins.
    const double per_axis = r.nstep > 0 ? (one_parameter ? r.nstep : std::floor(std::sqrt(r.nstep)))
                                        : (one_parameter ? count : std::sqrt(count));
    if (!r.ustep_given) r.ustep = (r.umax - r.umin) / per_axis;
    if (!r.vstep_given) r.vstep = (r.vmax - r.vmin) / (r.nstep > 0 ? per_axis : std::sqrt(count));
    return surface_param_sampler(f, vecteur_of2(a, b), r.xmin, r.xmax, r.ymin, r.ymax, r.zmin, r.zmax, r.umin,
                                 r.umax, r.vmin, r.vmax, flag, 0, attrs, r.ustep, r.vstep, symbol_undef, vecteur(),
                                 ctx);
  }
  gen var;
  double tmin, tmax;
  if (!read_var_range(g, r.tmin, r.tmax, var, tmin, tmax, ctx) || var.type != _IDNT) raise_not_free_variable();
  // The default step and nstep follow the range actually sampled, which
  // may be that of a variable other than t.
  double tstep = r.tstep;
  if (!r.tstep_given) tstep = r.nstep > 0 ? std::fabs((tmax - tmin) / r.nstep) : (tmax - tmin) / count;
  return curve_param_sampler(f, var, vecteur{attrs.front()}, r.xmin, r.xmax, r.ymin, r.ymax, tmin, tmax, tstep, ctx);
}

gen cmd_plotparam(const gen& args, const eval_context* ctx) { return plotparam_dispatch(args, true, ctx); }

gen cmd_paramplot(const gen& args, const eval_context* ctx) { return plotparam_dispatch(args, false, ctx); }

gen cmd_plotpolar(const gen& args, const eval_context* ctx) {
  vecteur p = eval_args_keep_vars(args, ctx);
  gen theta = p[1];
  if (const vecteur* sides = parametric_equation_sides(theta)) theta = (*sides)[0];
  if (theta.type != _IDNT) raise_not_free_variable();
  // re(r) stays unevaluated: the real part is taken of the numeric values
  // while sampling, and the argument reader keeps it in front.
  const gen direction = symb_exp(gen_mul(imaginary_unit, angle_to_radian(theta, ctx)));
  p[0] = symb_multiply(gen_symbolic(fn_re, p[0]), direction);
  return cmd_plotparam(gen_from_vecteur(std::move(p), VECT_SEQUENCE), ctx);
}

gen cmd_DrawInv(const gen& args, const eval_context* ctx) {
  gen f = args, v = letter_gen('x');
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE && args.vect().size() == 2) {
    f = args.vect()[0];
    v = args.vect()[1];
  }
  // The mirror image of the graph of f in the first diagonal: the points
  // (f(v), v) for v over the window's x range.
  const plot_window_record& w = current_plot_window();
  return cmd_plotparam(
      gen_from_vecteur(vecteur{gen_add(f, gen_mul(imaginary_unit, v)), v, gen(w.xmin), gen(w.xmax)}, VECT_SEQUENCE),
      ctx);
}

ZARN_STARTUP_CODE void register_parametric_plot_commands() {
  static const unary_function_eval plotparam_object(cmd_plotparam, "plotparam");
  function_ref_register(&plotparam_object, 1, 1);
  static const unary_function_eval courbe_parametrique_object(cmd_plotparam, "courbe_parametrique");
  function_ref_register(&courbe_parametrique_object, 1, 1);
  static const unary_function_eval paramplot_object(cmd_paramplot, "paramplot");
  function_ref_register(&paramplot_object, 1, 1);
  // The calculator's instructions receive their argument evaluated and
  // print as typed: DrawParm cos(t)+i*sin(t),t.
  static const unary_function_eval DrawParm_object(cmd_plotparam, "DrawParm", prefix_instruction_printer, nullptr, 0);
  fn_DrawParm = function_ref_register(&DrawParm_object, 0, T_RETURN);
  static const unary_function_eval plotpolar_object(cmd_plotpolar, "plotpolar");
  function_ref_register(&plotpolar_object, 1, 1);
  static const unary_function_eval polarplot_object(cmd_plotpolar, "polarplot");
  function_ref_register(&polarplot_object, 1, 1);
  static const unary_function_eval courbe_polaire_object(cmd_plotpolar, "courbe_polaire");
  function_ref_register(&courbe_polaire_object, 1, 1);
  static const unary_function_eval DrawPol_object(cmd_plotpolar, "DrawPol", prefix_instruction_printer, nullptr, 0);
  function_ref_register(&DrawPol_object, 0, T_RETURN);
  static const unary_function_eval DrawInv_object(cmd_DrawInv, "DrawInv", prefix_instruction_printer, nullptr, 0);
  fn_DrawInv = function_ref_register(&DrawInv_object, 0, T_RETURN);
}

}  // namespace zarn
