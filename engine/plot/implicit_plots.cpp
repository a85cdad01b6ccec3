#include "plot/implicit_plots.h"
#include "platform/startup_code.h"

#include "geo3d/space_geometry.h"
#include "plot/geometry.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "plot/plot_ranges.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "solve/helpers.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"

namespace zarn {

implicit_plot_request implicit_plot_prepare(const gen& args, const eval_context* ctx) {
  check_stack_depth();
  const plot_window_record& window = current_plot_window();
  implicit_plot_request r;
  r.x = r.y = r.z = gen(0);
  r.xmin = window.xmin, r.xmax = window.xmax, r.ymin = window.ymin, r.ymax = window.ymax;
  r.zmin = window.zmin, r.zmax = window.zmax;
  r.nx = plot_sample_count;
  r.eps = eval_context_epsilon(ctx);
  r.attributes = vecteur{gen(eval_context_default_graphic_attributes(ctx))};
  if (args.type != _VECT) {
    r.expression = equations_to_differences(args);
    r.x = letter_gen('x');
    r.y = letter_gen('y');
    return r;
  }
  const vecteur& s = args.vect();
  if (s.size() < 2) raise_bad_argument_value(ctx);
  // The variables given as one list [x range, y range (, z range)] are read as
  // the arguments they stand for; each pass removes one level of nesting.
  if (s[1].type == _VECT && (s[1].vect().size() == 2 || s[1].vect().size() == 3)) {
    vecteur flat{s[0]};
    flat.insert(flat.end(), s[1].vect().begin(), s[1].vect().end());
    flat.insert(flat.end(), s.begin() + 2, s.end());
    return implicit_plot_prepare(gen_from_vecteur(std::move(flat), VECT_SEQUENCE), ctx);
  }
  // A range argument that reads as no variable leaves it 0, which the plotters
  // reject; a range that is not numeric leaves the window's.
  read_var_range(s[1], window.xmin, window.xmax, r.x, r.xmin, r.xmax, ctx);
  if (s.size() >= 3)
    read_var_range(s[2], window.ymin, window.ymax, r.y, r.ymin, r.ymax, ctx);
  else
    r.y = letter_gen('y');
  if (s.size() >= 4) {
    gen z(0);
    r.surface = read_var_range(s[3], window.zmin, window.zmax, z, r.zmin, r.zmax, ctx);
    if (r.surface) r.z = z;
  }
  // The expression is no option: an equation 2 = x^2 + y^2 would read as
  // the colour option (key 2).
  const vecteur options(s.begin() + 1, s.end());
  plot_options_read(options, r.xmin, r.xmax, r.ymin, r.ymax, r.zmin, r.zmax, r.attributes, r.nx, r.ny, r.nz, ctx);
  r.expression = equations_to_differences(s[0]);
  return r;
}

gen implicit_plot_draw(const implicit_plot_request& r, const eval_context* ctx) {
  if (r.surface)
    return implicit_surface_plot(r.expression, r.x, r.y, r.z, r.xmin, r.xmax, r.ymin, r.ymax, r.zmin, r.zmax, r.nx,
                                 r.ny, r.nz, r.eps, r.attributes, r.factored, ctx);
  return implicit_curve_plot(r.expression, r.x, r.y, r.xmin, r.xmax, r.ymin, r.ymax, r.nx, r.ny, r.eps,
                             r.attributes, r.factored, ctx);
}

gen cmd_plotimplicit(const gen& args, const eval_context* ctx) {
  return implicit_plot_draw(implicit_plot_prepare(args, ctx), ctx);
}

ZARN_STARTUP_CODE void register_implicit_plot_commands() {
  static const unary_function_eval plotimplicit_object(cmd_plotimplicit, "plotimplicit");
  function_ref_register(&plotimplicit_object, 0, 1);
  static const unary_function_eval implicitplot_object(cmd_plotimplicit, "implicitplot");
  function_ref_register(&implicitplot_object, 0, 1);
}

}  // namespace zarn
