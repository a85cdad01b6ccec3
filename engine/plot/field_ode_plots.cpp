#include "plot/field_ode_plots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/parts.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "integration/odesolve.h"
#include "linalg/euclidean_norm.h"
#include "plot/click.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "plot/plot_ranges.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "solve/helpers.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// Time bounds that the arguments of plotode leave open.
constexpr double ode_time_unbounded = 1e300;
// The integration steps of each direction of plotode without both a time
// range and tstep.
constexpr int ode_default_step_budget = 100;
// A node within this fraction of a step of the end of its range is kept:
// xmin + 14 (xmax - xmin)/14 may round a little above xmax.
constexpr double field_grid_end_slack = 1e-9;

const double ode_infinity = std::numeric_limits<double>::infinity();

bool is_field_normalize_marker(const gen& g) { return g.type == _FUNCTION && g.func() == fn_normalize; }

// The argument plane of plotode: the name, or a command of that name.
bool is_ode_plane_marker(const gen& g) {
  if (g.type == _FUNCTION) return g.func().name() == "plane";
  return g.type == _IDNT && g.idnt().name == "plane";
}

bool is_ode_equation(const gen& g) {
  return gen_is_symbolic_of(g, fn_equal) && is_pair(g.symb().argument);
}

bool is_field_value_one(const gen& g) {
  return (g.type == _SMALLINT_ && g.val == 1) || (g.type == _DOUBLE_ && g.dbl == 1);
}

// The components of a field argument: [cx, cy] for a list of two, (1, f)
// for any other value f (the slope field of y' = f); equations become the
// differences of their sides.
void field_components(const gen& F, gen& cx, gen& cy, const eval_context* ctx) {
  const gen f = equation_to_difference(F);
  if (f.type != _VECT) {
    cx = gen(1);
    cy = f;
    return;
  }
  if (f.vect().size() != 2) raise_bad_argument_value(ctx);
  cx = equation_to_difference(f.vect()[0]);
  cy = equation_to_difference(f.vect()[1]);
}

// A variable argument read with the default range: the identifier and its
// range; the range stays the default when it is not numeric. A variable
// that is not an identifier is refused. The range comes out increasing.
void read_field_variable(gen& v, double default_lo, double default_hi, double& lo, double& hi,
                         const eval_context* ctx) {
  gen var = v;
  read_var_range(v, default_lo, default_hi, var, lo, hi, ctx);
  if (var.type != _IDNT) raise_bad_argument_value(ctx);
  v = var;
  if (lo > hi) std::swap(lo, hi);
}

// The number of steps of length step from lo up to hi, checked in doubles
// before it is used as a loop count; a reversed range has no node (-1).
double field_grid_step_count(double lo, double hi, double step) {
  if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi)) raise_bad_argument_value_msg("Plot step count out of range");
  if (hi < lo) return -1;
  const double n = std::floor((hi - lo) / step + field_grid_end_slack);
  if (!(n <= plot_max_axis_steps)) raise_bad_argument_value_msg("Plot step count out of range");
  return n;
}

// The double of a value evaluated numerically, or false.
bool field_finite_double_of(const gen& g, double& out, const eval_context* ctx) {
  const gen d = gen_evalf_then_double(g, eval_context_eval_level(ctx), ctx);
  if (d.type != _DOUBLE_ || !std::isfinite(d.dbl)) return false;
  out = d.dbl;
  return true;
}

double ode_required_double(const gen& g, const eval_context* ctx) {
  double d;
  if (!field_finite_double_of(g, d, ctx)) raise_bad_argument_value(ctx);
  return d;
}

// The points of one integration (ode_integrate_rk8 in curve mode), the
// initial point left out: [t, [x, y]] each.
vecteur ode_points_after_start(const gen& trajectory) {
  if (trajectory.type != _VECT || trajectory.vect().empty()) return {};
  return vecteur(trajectory.vect().begin() + 1, trajectory.vect().end());
}

// A point [t, [x, y]] of the integrator as a plane point x + i*y, or the
// space point [t, x, y].
gen ode_point_geometry(const gen& point, bool space, const eval_context* ctx) {
  const vecteur& tp = point.vect();
  const vecteur& state = tp[1].vect();
  const double t = ode_required_double(tp[0], ctx), x = ode_required_double(state[0], ctx), y = ode_required_double(state[1], ctx);
  if (space) return gen_from_vecteur(vecteur{gen(t), gen(x), gen(y)}, VECT_POINT);
  // Not gen_from_complex_double: a y far below x (exp(t) for t < -28)
  // must not be dropped.
  if (y == 0) return gen(x);
  return gen_from_std_complex({x, y});
}

// A double or an immediate integer (the real part of 2.0*i may be 0).
bool plain_number(const gen& g, double& out) {
  if (g.type == _DOUBLE_) out = g.dbl;
  else if (g.type == _SMALLINT_) out = g.val;
  else return false;
  return true;
}

}  // namespace

void field_plot_read_args(const gen& args, gen& cx, gen& cy, gen& vx, gen& vy, double& xmin, double& xmax,
                          double& dx, double& ymin, double& ymax, double& dy, vecteur& attributes, bool& normalize,
                          const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(nullptr);
  vecteur p = args.vect();
  normalize = false;
  const auto marker = std::find_if(p.begin(), p.end(), is_field_normalize_marker);
  if (marker != p.end()) {
    p.erase(marker);
    normalize = true;
  }
  attributes.assign(1, gen(eval_context_default_graphic_attributes(ctx)));
  const int g = graphic_attributes_parse(p, attributes, ctx);
  if (g < 2) raise_bad_argument_value(ctx);
  if (g == 2) {
    if (!is_pair(p[1])) raise_bad_argument_value(ctx);
    vx = p[1].vect()[0];
    vy = p[1].vect()[1];
    field_components(p[0], cx, cy, ctx);
  } else if (g == 3) {
    vx = p[1];
    vy = p[2];
    field_components(p[0], cx, cy, ctx);
  } else {
    cx = equation_to_difference(p[0]);
    cy = equation_to_difference(p[1]);
    vx = p[2];
    vy = p[3];
  }
  const plot_window_record& window = current_plot_window();
  read_field_variable(vx, window.xmin, window.xmax, xmin, xmax, ctx);
  read_field_variable(vy, window.ymin, window.ymax, ymin, ymax, ctx);

  int nx = static_cast<int>(std::sqrt(plot_sample_count * 0.5));
  plot_check_step_count(nx);
  int ny = 0, nz = 0;
  vecteur unused_attributes;
  plot_options_read_nested(args.vect(), xmin, xmax, ymin, ymax, window.zmin, window.zmax, unused_attributes, nx, ny,
                           nz, ctx);
  dx = (xmax - xmin) / nx;
  dy = (ymax - ymin) / (ny != 0 ? ny : nx);
}

gen fieldplot_core(const gen& cx, const gen& cy, const gen& vx, const gen& vy, double xmin, double xmax, double hx,
                   double ymin, double ymax, double hy, double factor, const vecteur& attributes, bool normalize,
                   const eval_context* ctx) {
  const double sx = factor * hx, sy = factor * hy;
  const double columns = field_grid_step_count(xmin, xmax, sx), rows = field_grid_step_count(ymin, ymax, sy);
  if ((columns + 1) * (rows + 1) > plot_max_grid_points) raise_bad_argument_value_msg("Plot step count out of range");
  const double L = std::min(hx, hy);
  const short kind = is_field_value_one(cx) ? VECT_GROUP : VECT_VECTOR;
  const gen vars = gen_from_vecteur(vecteur_of2(vx, vy));
  vecteur objects;
  for (int k = 0; k <= static_cast<int>(columns); ++k) {
    check_user_interruption();
    const double x = xmin + k * sx;
    for (int l = 0; l <= static_cast<int>(rows); ++l) {
      const double y = ymin + l * sy;
      const gen node = gen_from_vecteur(vecteur_of2(gen(x), gen(y)));
      double u, w;
      if (!field_finite_double_of(subst_quoted(cx, vars, node, ctx), u, ctx) ||
          !field_finite_double_of(subst_quoted(cy, vars, node, ctx), w, ctx))
        continue;
      double s = L, x0 = x, y0 = y;
      if (normalize) {
        const double norm = std::hypot(u, w);
        // A zero vector has no direction to draw.
        if (!(norm > 0)) continue;
        s = L / norm;
        x0 = x - s * u / 2;
        y0 = y - s * w / 2;
      }
      const gen start = gen_from_complex_double(x0, y0), end = gen_from_complex_double(x0 + s * u, y0 + s * w);
      objects.push_back(pnt_make_with_attributes(gen_from_vecteur(vecteur_of2(start, end), kind), attributes, ctx));
    }
  }
  return gen_from_vecteur(std::move(objects), VECT_GROUP);
}

gen cmd_plotfield(const gen& args, const eval_context* ctx) {
  gen cx, cy, vx, vy;
  double xmin, xmax, dx, ymin, ymax, dy;
  vecteur attributes;
  bool normalize;
  field_plot_read_args(args, cx, cy, vx, vy, xmin, xmax, dx, ymin, ymax, dy, attributes, normalize, ctx);
  return fieldplot_core(cx, cy, vx, vy, xmin, xmax, dx / 2, ymin, ymax, dy / 2, 2.0, attributes, normalize, ctx);
}

gen odeplot_core(const vecteur& arguments, const eval_context* ctx) {
  if (arguments.size() < 3) raise_invalid_dimension(ctx);
  vecteur args = arguments;
  gen f = args[0];
  if (f.type != _VECT) f = gen_from_vecteur(vecteur_of2(gen(1), f));
  const gen& V = args[1];
  bool space = is_list_of(V, 3);
  gen I = pnt_geometry(args[2]);
  if (I.type != _VECT) I = gen_from_vecteur(vecteur_of2(gen_re(I, ctx), gen_im(I, ctx)));
  if (V.type != _VECT || V.vect().size() < 2 || V.vect().size() > 3) raise_bad_argument_value(ctx);

  // The time variable T and the two state variables. A state variable
  // given with its range (y = c .. d) is bounded by it; a time variable
  // with its range is read with the other time options.
  gen T;
  vecteur state;
  if (V.vect().size() == 3) {
    T = V.vect()[0];
    state = {V.vect()[1], V.vect()[2]};
  } else {
    T = gen_from_identifier(identifier_from_string(" t"));
    state = V.vect();
    if (is_ode_equation(state[0])) {
      args.push_back(state[0]);
      T = state[0] = plot_variable_of(state[0]);
    }
  }
  for (gen& v : state) {
    if (!is_ode_equation(v)) continue;
    args.push_back(v);
    v = plot_variable_of(v);
  }
  args[1] = gen_from_vecteur(state);

  if (I.type != _VECT || I.vect().size() < 2) raise_bad_argument_value(ctx);
  const vecteur& start = I.vect();
  const double t0 = ode_required_double(start[0], ctx);
  const std::size_t last = start.size() == 3 ? 2 : start.size() - 1;
  const std::size_t first = start.size() == 3 ? 1 : 0;
  const double y0[2] = {ode_required_double(start[first], ctx), ode_required_double(start[last], ctx)};

  double tmin = -ode_time_unbounded, tmax = ode_time_unbounded, step;
  bool range_found, step_found;
  plot_read_param_range(args, T, 3, tmin, tmax, step, range_found, step_found, ctx);
  if (!(tmin <= 0 && 0 <= tmax && tmin <= tmax) || !(step > 0)) raise_bad_argument_value_msg("Time");
  int budget = ode_default_step_budget;
  if (range_found && step_found) {
    const double steps = std::trunc((tmax - tmin) / step);
    if (!(steps <= plot_max_axis_steps)) raise_bad_argument_value_msg("Plot step count out of range");
    budget = 2 * static_cast<int>(steps) + 1;
  }

  // Each state variable is bounded by its own range argument; a bare
  // variable takes the plot window's range of its axis.
  const plot_window_record& window = current_plot_window();
  double lower[2] = {-ode_infinity, -ode_infinity}, upper[2] = {ode_infinity, ode_infinity};
  bool bounded = false;
  for (std::size_t i = 3; i < args.size();) {
    const gen var = plot_variable_of(args[i]);
    int k = -1;
    if (gen_equal(var, state[0]))
      k = 0;
    else if (gen_equal(var, state[1]))
      k = 1;
    gen read;
    double lo, hi;
    if (k < 0 || !read_var_range(args[i], k == 0 ? window.xmin : window.ymin, k == 0 ? window.xmax : window.ymax,
                                 read, lo, hi, ctx)) {
      ++i;
      continue;
    }
    lower[k] = std::min(lo, hi);
    upper[k] = std::max(lo, hi);
    bounded = true;
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (space && std::any_of(args.begin() + 3, args.end(), is_ode_plane_marker)) space = false;

  const gen system = gen_from_vecteur(vecteur{f, T, gen_from_vecteur(state)});
  const gen initial_state = gen_from_vecteur(vecteur_from_doubles(y0, 2));
  const double* lo = bounded ? lower : nullptr;
  const double* hi = bounded ? upper : nullptr;
  vecteur points;
  // Backward from t0 first, then the initial point and forward: the
  // points come in increasing time. A start outside the time range is
  // joined to it by one of the two integrations.
  if (tmin < t0) {
    vecteur back = ode_points_after_start(
        ode_integrate_rk8(gen(t0), gen(tmin), system, initial_state, step, true, lo, hi, budget, ctx));
    std::reverse(back.begin(), back.end());
    points = std::move(back);
  }
  points.push_back(gen_from_vecteur(vecteur_of2(gen(t0), initial_state)));
  if (tmax > t0) {
    const vecteur ahead = ode_points_after_start(
        ode_integrate_rk8(gen(t0), gen(tmax), system, initial_state, step, true, lo, hi, budget, ctx));
    points.insert(points.end(), ahead.begin(), ahead.end());
  }
  vecteur geometry;
  geometry.reserve(points.size());
  for (const gen& p : points) geometry.push_back(ode_point_geometry(p, space, ctx));
  return pnt_make_default(gen_from_vecteur(std::move(geometry), VECT_GROUP), ctx);
}

gen cmd_plotode(const gen& args, const eval_context* ctx) {
  vecteur attributes{gen(eval_context_default_graphic_attributes(ctx))};
  const vecteur v = gen_seq_to_vecteur(args);
  if (graphic_attributes_parse(v, attributes, ctx) < 3) raise_invalid_dimension(nullptr);
  return pnt_with_attributes_deep(odeplot_core(v, ctx), attributes, ctx);
}

gen cmd_interactive_plotode(const gen& args, const eval_context* ctx) {
  gen cx, cy, vx, vy;
  double xmin, xmax, dx, ymin, ymax, dy;
  vecteur attributes;
  bool normalize;
  field_plot_read_args(args, cx, cy, vx, vy, xmin, xmax, dx, ymin, ymax, dy, attributes, normalize, ctx);
  vecteur result{cmd_plotfield(args, ctx)};
  const gen t = gen_from_identifier(identifier_from_string(" t"));
  const gen field = gen_from_vecteur(vecteur_of2(cx, cy));
  const gen vars = gen_from_vecteur(vecteur{t, vx, vy});
  const gen plane = gen_from_identifier(identifier_from_string("plane"));
  for (;;) {
    check_user_interruption();
    // An answer whose evaluation fails is no point either: it ends the
    // input like any other.
    gen answer;
    try {
      answer = gen_evalf_double(cmd_click(gen_from_vecteur(vecteur{}), ctx), eval_context_eval_level(ctx), ctx);
    } catch (const std::runtime_error&) {
      answer = symbol_undef;
    }
    double x0, y0;
    if (answer.type == _DOUBLE_) {
      x0 = answer.dbl;
      y0 = 0;
    } else if (answer.type == _COMPLEX && plain_number(answer.pair()[0], x0) && plain_number(answer.pair()[1], y0)) {
    } else {
      x0 = y0 = std::numeric_limits<double>::quiet_NaN();
    }
    if (!std::isfinite(x0) || !std::isfinite(y0)) {
      eval_context_log_stream(ctx) << "End interactive_plotode" << '\n';
      break;
    }
    const gen start = gen_from_vecteur(vecteur{gen(0), gen(x0), gen(y0)});
    result.push_back(cmd_plotode(gen_from_vecteur(vecteur{field, vars, start, plane}, VECT_SEQUENCE), ctx));
  }
  return gen_from_vecteur(std::move(result));
}

}  // namespace zarn
