#include "plot/curve_samplers.h"

#include <cmath>
#include <utility>

#include "arith/evalf.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/parts_commands.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "plot/plot_ranges.h"
#include "prog/binding.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The bound value of v, when it is a double: the entry for v's name in the
// symbol table of ctx, or the newest local value of v without a context.
gen* sampling_slot(const gen& v, const eval_context* ctx) {
  if (v.type != _IDNT) return nullptr;
  gen* slot = nullptr;
  if (ctx) {
    auto& symbols = const_cast<eval_context*>(ctx)->symbols;
    auto it = symbols.find(v.idnt().name);
    if (it != symbols.end()) slot = &it->second;
  } else {
    vecteur& stack = v.idnt().local_values;
    if (!stack.empty()) slot = &stack.back();
  }
  return slot && slot->type == _DOUBLE_ ? slot : nullptr;
}

// The parameter of a sampler bound to a double for the life of the
// object: with a context the binding lives in a child context, which
// context() gives. The binding is undone on every way out, an error
// raised by a sample included.
class sampling_binding {
 public:
  sampling_binding(const gen& var, double start, const eval_context* ctx)
      : vars_{var}, ctx_(ctx), level_(zarn::bind(vecteur{gen(start)}, vars_, ctx_)) {}
  ~sampling_binding() {
    try {
      zarn::leave(level_, vars_, ctx_);
    } catch (...) {
      // leave raises only for a variable that is not an identifier, which
      // bind has refused already.
    }
  }
  sampling_binding(const sampling_binding&) = delete;
  sampling_binding& operator=(const sampling_binding&) = delete;
  const eval_context* context() const { return ctx_; }

 private:
  vecteur vars_;
  const eval_context* ctx_;
  int level_;
};

bool is_finite_double_sample(const gen& g) { return g.type == _DOUBLE_ && std::isfinite(g.dbl); }

// The plane point of a sampled value: [x, y], or x + i*y read through its
// real and imaginary parts. False unless both are finite doubles.
bool plane_sample_point(const gen& value, double& x, double& y, const eval_context* ctx) {
  gen gx, gy;
  if (is_pair(value)) {
    gx = value.vect()[0];
    gy = value.vect()[1];
  } else {
    gx = gen_evalf_double(cmd_re(value, ctx), 1, ctx);
    gy = gen_evalf_double(cmd_im(value, ctx), 1, ctx);
  }
  if (!is_finite_double_sample(gx) || !is_finite_double_sample(gy)) return false;
  x = gx.dbl;
  y = gy.dbl;
  return true;
}

// m lies between a and b, up to slack: a coordinate that stays constant
// along the curve comes out of the evaluation with rounding noise, which
// must not pass for a jump.
bool within_sample_box(double m, double a, double b, double slack) {
  return std::fmin(a, b) - slack <= m && m <= std::fmax(a, b) + slack;
}

// The rounding slack of the jump tests: a billionth of the scale.
constexpr double jump_test_slack = 1e-9;

std::string plotparam_discretize_message(double tmin, double tmax, double tstep) {
  return "Plotparam, unable to discretize: tmin, tmax, tstep=" + double_to_string_digits(tmin, 12) + "," +
         double_to_string_digits(tmax, 12) + "," + double_to_string_digits(tstep, 12);
}

// The display word of the space samplers: an integer first attribute, else
// the session's default.
gen space_display_word(const vecteur& attrs, const eval_context* ctx) {
  if (!attrs.empty() && attrs[0].type == _SMALLINT_) return attrs[0];
  return gen(eval_context_default_graphic_attributes(ctx));
}

// trunc((hi - lo)/step + 1/2), checked as a double before it becomes an int.
int sampler_step_count(double lo, double hi, double step) {
  const double count = std::trunc((hi - lo) / step + 0.5);
  plot_check_step_count(count);
  return static_cast<int>(count);
}

// The space point of f at a = u: three finite doubles, as a space point.
bool space_sample_point(const gen& f, const gen& a, double u, gen& point, const eval_context* ctx) {
  const gen value = gen_evalf_double(subst(f, a, gen(u), false, ctx), 1, ctx);
  if (!is_list_of(value, 3)) return false;
  for (const gen& c : value.vect())
    if (!is_finite_double_sample(c)) return false;
  point = value;
  point.subtype = VECT_POINT;
  return true;
}

gen space_curve_arc(const gen& f, const gen& a, double start, double end, vecteur&& points, const gen& word,
              const eval_context* ctx) {
  const gen record = gen_from_vecteur(
      vecteur{f, a, gen(start), gen(end), gen_from_vecteur(std::move(points), VECT_GROUP)}, VECT_PNT);
  return pnt_make(curve_make(record, symbol_undef), word, ctx);
}

gen sampled_space_curve(const gen& f, const gen& a, double xmin, double xmax, double ymin, double ymax, double zmin,
                double zmax, double umin, double umax, double ustep, const gen& word, const eval_context* ctx) {
  const int nu = sampler_step_count(umin, umax, ustep);
  const double scale[3] = {(xmax - xmin) / 10, (ymax - ymin) / 10, (zmax - zmin) / 10};
  vecteur arcs, points;
  double start = umin;
  gen previous;
  double u = umin;
  for (int i = 0; i <= nu; ++i, u += ustep) {
    gen point;
    if (!space_sample_point(f, a, u, point, ctx)) continue;
    if (!points.empty()) {
      const vecteur& p = previous.vect();
      const vecteur& c = point.vect();
      bool suspected = false;
      for (int k = 0; k < 3; ++k) suspected = suspected || std::fabs(c[k].dbl - p[k].dbl) > scale[k];
      if (suspected) {
        // The sample half a step back decides: on the segment between the
        // two samples (in every coordinate) the curve goes on, off it or
        // without a value there is a pole or a gap between them.
        gen middle;
        bool cut = !space_sample_point(f, a, u - ustep / 2, middle, ctx);
        for (int k = 0; k < 3 && !cut; ++k)
          cut = !within_sample_box(middle.vect()[k].dbl, p[k].dbl, c[k].dbl, scale[k] * jump_test_slack);
        if (cut) {
          arcs.push_back(space_curve_arc(f, a, start, u, std::move(points), word, ctx));
          points.clear();
          start = u;
        }
      }
    }
    points.push_back(point);
    previous = point;
  }
  if (!points.empty()) arcs.push_back(space_curve_arc(f, a, start, umax, std::move(points), word, ctx));
  if (arcs.size() == 1) return arcs.front();
  return gen_from_vecteur(std::move(arcs));
}

}  // namespace

void sampling_var_set_double(double value, const gen& v, const eval_context* ctx) {
  if (gen* slot = sampling_slot(v, ctx)) slot->dbl = value;
}

void sampling_var_add_double(double step, const gen& v, const eval_context* ctx) {
  if (gen* slot = sampling_slot(v, ctx)) slot->dbl += step;
}

gen curve_param_sampler(const gen& expr, const gen& var, const vecteur& attrs, double xmin, double xmax, double ymin,
                        double ymax, double tmin, double tmax, double tstep, const eval_context* ctx) {
  check_stack_depth();
  const double steps = (tmax - tmin) / tstep;
  if (!(tstep > 0 && std::isfinite(tstep) && steps >= 0 && steps <= plot_max_axis_steps))
    raise_bad_argument_value_msg(plotparam_discretize_message(tmin, tmax, tstep));
  if (var.type != _IDNT) raise_bad_argument_value_msg("2nd arg must be a free variable");
  const gen word = attrs.empty() ? gen(eval_context_default_graphic_attributes(ctx)) : attrs[0];
  // A variable marked global would be read past its binding: the sampled
  // expression names it unmarked.
  gen t_var = var;
  t_var.subtype = 0;
  const gen e = var.subtype == 0 ? expr : subst_quoted(expr, var, t_var, ctx);
  const int level = eval_context_eval_level(ctx);
  const sampling_binding binding(t_var, tmin, ctx);
  const eval_context* bound = binding.context();
  const int n = static_cast<int>(steps + 0.5);
  const double jump_x = (xmax - xmin) / 5, jump_y = (ymax - ymin) / 5;
  vecteur arcs, points;
  double start = tmin, px = 0, py = 0;
  const auto close_arc = [&](double end) {
    const gen record = gen_from_vecteur(vecteur{expr, var, gen(start), gen(end)}, VECT_PNT);
    arcs.push_back(pnt_make(curve_make(record, gen_from_vecteur(std::move(points), VECT_GROUP)), word, ctx));
    points.clear();
  };
  double t = tmin;
  for (int i = 0; i <= n; ++i, t += tstep) {
    sampling_var_set_double(t, t_var, bound);
    double x, y;
    if (!plane_sample_point(gen_evalf_then_double(e, level, bound), x, y, bound)) continue;
    if (!points.empty() && (std::fabs(py - y) > jump_y || std::fabs(px - x) > jump_x)) {
      sampling_var_add_double(-tstep / 2, t_var, bound);
      double mx, my;
      const bool continuous = plane_sample_point(gen_evalf_then_double(e, level, bound), mx, my, bound) &&
                              within_sample_box(mx, px, x, jump_x * jump_test_slack) &&
                              within_sample_box(my, py, y, jump_y * jump_test_slack);
      if (!continuous) {
        close_arc(t);
        start = t;
      }
    }
    points.push_back(gen_from_complex_double(x, y));
    px = x;
    py = y;
  }
  if (!points.empty()) close_arc(tmax);
  if (arcs.size() == 1) return arcs.front();
  return gen_from_vecteur(std::move(arcs));
}

void surface_grid_step_counts(double umin, double umax, double ustep, double vmin, double vmax, double vstep, int& nu,
                              int& nv) {
  nu = sampler_step_count(umin, umax, ustep);
  nv = sampler_step_count(vmin, vmax, vstep);
  if ((nu + 1.0) * (nv + 1.0) > plot_max_grid_points) raise_bad_argument_value_msg("Plot step count out of range");
}

gen surface_param_sampler(const gen& f, const vecteur& vars, double xmin, double xmax, double ymin, double ymax,
                          double zmin, double zmax, double umin, double umax, double vmin, double vmax, int, int,
                          const vecteur& attrs, double ustep, double vstep, const gen& equation,
                          const vecteur& extra, const eval_context* ctx) {
  check_stack_depth();
  if (vars.size() != 2 || vars[0].type != _IDNT || vars[1].type != _IDNT) raise_bad_argument_value(ctx);
  const gen word = space_display_word(attrs, ctx);
  const gen& a = vars[0];
  const gen& b = vars[1];
  // Fresh identifiers: the user's own u and v may occur in f.
  const gen fresh_u = gen_from_identifier(identifier_from_string("u"));
  const gen fresh_v = gen_from_identifier(identifier_from_string("v"));
  const gen D = subst_vecteur(f, vars, vecteur_of2(fresh_u, fresh_v), false, ctx);
  if (gen_is_zero(derive_wrt_identifier(D, fresh_v, ctx)))
    return sampled_space_curve(f, a, xmin, xmax, ymin, ymax, zmin, zmax, umin, umax, ustep, word, ctx);
  int nu, nv;
  surface_grid_step_counts(umin, umax, ustep, vmin, vmax, vstep, nu, nv);
  vecteur grid;
  grid.reserve(static_cast<std::size_t>(nu) + 1);
  double u = umin;
  for (int i = 0; i <= nu; ++i, u += ustep) {
    vecteur row;
    row.reserve(static_cast<std::size_t>(nv) + 1);
    double v = vmin;
    for (int j = 0; j <= nv; ++j, v += vstep) {
      gen value = gen_evalf_double(subst_vecteur(f, vars, vecteur_of2(gen(u), gen(v)), false, ctx), 1, ctx);
      if (value.type == _VECT) value.subtype = VECT_POINT;
      row.push_back(std::move(value));
    }
    grid.push_back(gen_from_vecteur(std::move(row), VECT_GROUP));
  }
  const gen record = gen_from_vecteur(
      vecteur{f, gen_from_vecteur(vecteur_of2(a, b)), gen_from_vecteur(vecteur_of2(gen(umin), gen(vmin))),
              gen_from_vecteur(vecteur_of2(gen(umax), gen(vmax))), gen_from_vecteur(std::move(grid), VECT_GROUP)},
      VECT_PNT);
  return pnt_make(hypersurface_make(record, equation, gen_from_vecteur(extra)), word, ctx);
}

}  // namespace zarn
