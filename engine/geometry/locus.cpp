#include "geometry/locus.h"
#include "platform/startup_code.h"

#include <cmath>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <vector>

#include "arith/arith.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/assume_commands.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/parts_commands.h"
#include "elementary/sto.h"
#include "geometry/construction_history.h"
#include "geometry/equations.h"
#include "geometry/implicit_curves.h"
#include "input/lexer.h"
#include "integration/linearity.h"
#include "normal/commands.h"
#include "normal/normal.h"
#include "normal/sign.h"
#include "numbers/exact.h"
#include "plot/graphic.h"
#include "plot/parametric_plots.h"
#include "plot/plot_ranges.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "prog/purge_commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/graphic_options.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

function_ref fn_locus;

// The ends of a parameter range that stand for no bound.
constexpr double locus_unbounded = 1e300;
// The most sample points a numeric locus takes.
constexpr double locus_max_samples = 100000;

// The settings that locus switches while it replays the construction, put
// back on every way out: the interactive echo and the signalling of stores
// off, the secure flag on (the replayed statements may not touch files or
// run programs).
class locus_settings_guard {
 public:
  explicit locus_settings_guard(const eval_context* ctx)
      : echo_(eval_context_interactive_echo(ctx)),
        saved_echo_(echo_),
        saved_signal_(signal_store_flag),
        saved_secure_(secure_mode) {
    echo_ = false;
    signal_store_flag = false;
    secure_mode = true;
  }
  ~locus_settings_guard() {
    echo_ = saved_echo_;
    signal_store_flag = saved_signal_;
    secure_mode = saved_secure_;
  }
  locus_settings_guard(const locus_settings_guard&) = delete;
  locus_settings_guard& operator=(const locus_settings_guard&) = delete;

 private:
  bool& echo_;
  bool saved_echo_, saved_signal_, saved_secure_;
};

// The assumptions made on the parameter of the replay are purged when the
// locus ends, also by an error (the normal way purges them earlier).
class locus_parameter_purge {
 public:
  locus_parameter_purge(const gen& t, const eval_context* ctx) : t_(t), ctx_(ctx) {}
  ~locus_parameter_purge() {
    if (!assumed) return;
    try {
      cmd_purge(t_, ctx_);
    } catch (const std::exception&) {
    }
  }
  locus_parameter_purge(const locus_parameter_purge&) = delete;
  locus_parameter_purge& operator=(const locus_parameter_purge&) = delete;
  void purge() {
    if (assumed) cmd_purge(t_, ctx_);
    assumed = false;
  }
  bool assumed = false;

 private:
  gen t_;
  const eval_context* ctx_;
};

// The double that a bound stands for; NaN when it is not numeric.
double locus_bound_double(const gen& bound, const eval_context* ctx) {
  const gen d = gen_evalf_double(bound, 1, ctx);
  return d.type == _DOUBLE_ ? d.dbl : std::nan("");
}

bool locus_upper_unbounded(const gen& bound, const eval_context* ctx) {
  return locus_bound_double(bound, ctx) >= locus_unbounded;
}
bool locus_lower_unbounded(const gen& bound, const eval_context* ctx) {
  return locus_bound_double(bound, ctx) <= -locus_unbounded;
}

// The sample parameters lo, lo + step, ... up to hi, included or not.
// Equal bounds give the one parameter lo, bounds in decreasing order none;
// bounds that are not finite, a step that is not a positive number, or
// more than locus_max_samples samples are a bad argument value.
std::vector<double> locus_sample_parameters(double lo, double hi, double step, bool include_end) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) raise_bad_argument_value(nullptr);
  if (lo == hi) return {lo};
  if (!(step > 0) || !std::isfinite(step)) raise_bad_argument_value(nullptr);
  std::vector<double> samples;
  if (hi < lo) return samples;
  if ((hi - lo) / step >= locus_max_samples) raise_bad_argument_value(nullptr);
  // The parameters are lo + k step, so that no rounding piles up; the end
  // is met within a millionth of a step.
  const double slack = step * 1e-6;
  for (std::size_t k = 0;; ++k) {
    const double x = lo + static_cast<double>(k) * step;
    if (include_end ? x > hi + slack : x >= hi - slack) break;
    samples.push_back(x);
  }
  return samples;
}

// One of the arguments is the option tstep = h with h not a positive
// number (the range reader takes |h|).
bool locus_step_not_positive(const vecteur& args, const eval_context* ctx) {
  for (const gen& a : args) {
    if (!gen_is_symbolic_of(a, fn_equal) || a.symb().argument.type != _VECT || a.symb().argument.vect().size() != 2 ||
        !gen_is_graphic_option(a.symb().argument.vect()[0], option_tstep))
      continue;
    const double h = locus_bound_double(gen_eval(a.symb().argument.vect()[1], 1, ctx), ctx);
    if (!(h > 0)) return true;
  }
  return false;
}

// The geometry of the construction replayed on one value of the moving
// object: a one-element list stands for its element.
gen locus_replay(const gen& construction, const gen& moving, const eval_context* ctx) {
  gen result = gen_apply(construction, moving, ctx);
  if (result.type == _VECT && result.vect().size() == 1) result = result.vect().front();
  return pnt_geometry(result);
}

gen locus_polygonal_line(vecteur points, const vecteur& attrs, const eval_context* ctx) {
  return pnt_make_with_attributes(gen_from_vecteur(std::move(points), VECT_GROUP), attrs, ctx);
}

// w, the value last assigned to the moving name, is element(a .. b) (or
// element(a .. b, ...)) with numeric ends.
bool locus_interval_element_bounds(const gen& w, double& a, double& b, const eval_context* ctx) {
  if (w.type != _SYMB || w.symb().operation.name() != "element") return false;
  gen range = w.symb().argument;
  if (range.type == _VECT && !range.vect().empty()) range = range.vect().front();
  if (!gen_is_symbolic_of(range, fn_interval) || range.symb().argument.type != _VECT ||
      range.symb().argument.vect().size() != 2)
    return false;
  a = locus_bound_double(range.symb().argument.vect()[0], ctx);
  b = locus_bound_double(range.symb().argument.vect()[1], ctx);
  return std::isfinite(a) && std::isfinite(b);
}

// The element record [object, parameter, ...] of an element point
// pnt[geometry, [word, record], ...], or null.
const vecteur* locus_element_record(const gen& v) {
  if (!gen_is_symbolic_of(v, fn_pnt)) return nullptr;
  const gen& arg = v.symb().argument;
  if (arg.type != _VECT || arg.vect().size() < 2) return nullptr;
  const gen& attributes = arg.vect()[1];
  if (attributes.type != _VECT || attributes.vect().size() < 2) return nullptr;
  const gen& record = attributes.vect()[1];
  if (record.type != _VECT) return nullptr;
  return &record.vect();
}

// The latest slider parameter(name, lower, upper, value(, step)) of the
// output history that names v; null when there is none.
const vecteur* locus_history_slider(const gen& v, const eval_context* ctx) {
  const vecteur& outputs = *eval_context_output_history(ctx);
  for (std::size_t k = outputs.size(); k-- > 0;) {
    const gen& entry = outputs[k];
    if (!gen_is_symbolic_of(entry, fn_parameter)) continue;
    const gen& arg = entry.symb().argument;
    if (arg.type == _VECT && arg.vect().size() >= 4 && gen_equal(arg.vect()[0], v)) return &arg.vect();
  }
  return nullptr;
}

// The envelope of the lines through A and B that depend on the parameter
// t: the point where a line a x + b y + c = 0 meets its neighbour.
gen locus_line_envelope_point(const gen& A, const gen& B, const gen& t, const eval_context* ctx) {
  if (A.type == _VECT) raise_bad_argument_value_msg("3-d enveloppe not implemented");
  const gen d = gen_sub(B, A);
  const gen a = cmd_im(d, ctx);
  const gen b = gen_neg(cmd_re(d, ctx));
  const gen c = gen_neg(gen_add(gen_mul(a, cmd_re(A, ctx)), gen_mul(b, cmd_im(A, ctx))));
  const gen da = derive_wrt(a, t, ctx), db = derive_wrt(b, t, ctx), dc = derive_wrt(c, t, ctx);
  const gen J = gen_sub(gen_mul(a, db), gen_mul(da, b));
  const gen X = cmd_ratnormal(gen_div(gen_sub(gen_mul(b, dc), gen_mul(db, c)), J));
  const gen Y = cmd_ratnormal(gen_div(gen_sub(gen_mul(da, c), gen_mul(a, dc)), J));
  return gen_add(X, gen_mul(imaginary_unit, Y));
}

// The locus point at the parameter value r.
gen locus_point_at(const gen& point, const gen& t, const gen& r, const eval_context* ctx) {
  return cmd_ratnormal(subst(point, t, r, false, ctx));
}

// A number that a value stands for: -inf and inf for the infinities, NaN
// when it is no real number.
double locus_real_double(const gen& v, const eval_context* ctx) {
  if (gen_is_plus_infinity(v)) return HUGE_VAL;
  if (gen_is_minus_infinity(v)) return -HUGE_VAL;
  const gen d = gen_evalf_double(v, 1, ctx);
  if (d.type == _DOUBLE_) return d.dbl;
  if (d.type == _SMALLINT_) return d.val;
  return std::nan("");
}

// The earliest of the parameters where an extremum is reached (NaN when
// none is a number or an infinity).
double locus_first_parameter(const vecteur& at, const eval_context* ctx) {
  double first = std::nan("");
  for (const gen& p : at) {
    const double v = locus_real_double(p, ctx);
    if (!std::isnan(v) && !(v >= first)) first = v;
  }
  return first;
}

// The locus point where the projection parameter takes its extremum value
// v: the point at the earliest finite parameter that reaches it, else (a
// limit at an infinite end) the point at v on the line base + s dir.
gen locus_extremum_point(const gen& point, const gen& t, const vecteur& at, const gen& v, const gen& base,
                         const gen& dir, const eval_context* ctx) {
  const gen* earliest = nullptr;
  double first = HUGE_VAL;
  for (const gen& p : at) {
    const double d = locus_real_double(p, ctx);
    if (std::isfinite(d) && d < first) {
      first = d;
      earliest = &p;
    }
  }
  if (earliest) return locus_point_at(point, t, *earliest, ctx);
  return cmd_ratnormal(gen_add(base, gen_mul(v, dir)));
}

// A straight part of an exact locus cut to the parameter range [h, g].
// Where the locus point moves along the line at a constant speed (its
// position s(t) on the line affine in t) the cut follows the range: the
// whole line, a half-line from
// P(h) through P(h + 1), one from P(g) through P(g - 1) (bounded above
// only), or the segment [P(h), P(g)]. Otherwise the part is the set of the
// values of the projection parameter s(t) of P(t) on the line, t in the
// range: between its least and greatest values (limits at infinite ends
// and poles included, critical points found by the extrema search), a
// segment from the extremum reached first to the other one, a half-line
// from the finite one towards the infinite one, or the whole line. When the
// extrema cannot be vouched for, the whole line is drawn: never a part too
// short. A single value gives the point.
gen locus_straight_part(const gen& line, const gen& X, const gen& Y, const gen& t, const gen& h, const gen& g,
                        const vecteur& attrs, const eval_context* ctx) {
  const bool no_lower = locus_lower_unbounded(h, ctx), no_upper = locus_upper_unbounded(g, ctx);
  const gen whole = pnt_make_with_attributes(gen_from_vecteur(line.vect(), VECT_LINE), attrs, ctx);
  const gen point = gen_add(X, gen_mul(imaginary_unit, Y));
  const gen single = no_lower ? gen(0) : locus_point_at(point, t, h, ctx);
  if (!no_lower && !no_upper && locus_bound_double(h, ctx) == locus_bound_double(g, ctx))
    return pnt_make_with_attributes(single, attrs, ctx);
  // s(t), the position of P(t) along the line base + s dir.
  const gen& base = line.vect()[0];
  const gen dir = gen_sub(line.vect()[1], base);
  const gen dx = cmd_re(dir, ctx), dy = cmd_im(dir, ctx);
  const gen s = cmd_ratnormal(gen_div(gen_add(gen_mul(gen_sub(X, cmd_re(base, ctx)), dx),
                                              gen_mul(gen_sub(Y, cmd_im(base, ctx)), dy)),
                                      gen_add(gen_mul(dx, dx), gen_mul(dy, dy))));
  const gen ds = derive_wrt(s, t, ctx);
  if (gen_is_zero(cmd_ratnormal(derive_wrt(ds, t, ctx)))) {
    if (no_lower && no_upper) return whole;
    if (no_upper)
      return pnt_make_pair(single, locus_point_at(point, t, gen_add(h, gen(1)), ctx), attrs, VECT_HALFLINE, ctx);
    if (no_lower)
      return pnt_make_pair(locus_point_at(point, t, g, ctx), locus_point_at(point, t, gen_sub(g, gen(1)), ctx),
                           attrs, VECT_HALFLINE, ctx);
    return pnt_make_pair(single, locus_point_at(point, t, g, ctx), attrs, VECT_GROUP, ctx);
  }
  gen minimum, maximum;
  vecteur at_minimum, at_maximum;
  try {
    fminmax_over(s, t, no_lower ? const_minus_infinity : h, no_upper ? const_plus_infinity : g, minimum, maximum,
                 at_minimum, at_maximum, ctx);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return whole;
  }
  const double low = locus_real_double(minimum, ctx), high = locus_real_double(maximum, ctx);
  if (std::isnan(low) || std::isnan(high) || low > high || low == HUGE_VAL || high == -HUGE_VAL) return whole;
  if (std::isinf(low) && std::isinf(high)) return whole;
  if (std::isfinite(low) && std::isfinite(high)) {
    const gen from = locus_extremum_point(point, t, at_minimum, minimum, base, dir, ctx);
    if (low == high) return pnt_make_with_attributes(from, attrs, ctx);
    const gen to = locus_extremum_point(point, t, at_maximum, maximum, base, dir, ctx);
    // The segment runs from the extremum the parameter meets first.
    if (locus_first_parameter(at_maximum, ctx) < locus_first_parameter(at_minimum, ctx))
      return pnt_make_pair(to, from, attrs, VECT_GROUP, ctx);
    return pnt_make_pair(from, to, attrs, VECT_GROUP, ctx);
  }
  // A half-line from the finite extremum, through the locus point at one
  // from an end of the range when that point lies beyond the extremum,
  // else through the point one step of dir away.
  const bool rising = std::isfinite(low);
  const gen& value = rising ? minimum : maximum;
  const double v = rising ? low : high;
  const gen start = locus_extremum_point(point, t, rising ? at_minimum : at_maximum, value, base, dir, ctx);
  vecteur candidates;
  if (!no_lower) candidates.push_back(gen_add(h, gen(1)));
  if (!no_upper) candidates.push_back(gen_sub(g, gen(1)));
  for (const gen& r : candidates) {
    const double at = locus_real_double(r, ctx);
    if ((!no_lower && at < locus_bound_double(h, ctx)) || (!no_upper && at > locus_bound_double(g, ctx))) continue;
    gen sr;
    try {
      sr = subst(s, t, r, false, ctx);
    } catch (const std::runtime_error&) {
      if (interrupted_flag) throw;
      continue;
    }
    const double beyond = (rising ? 1 : -1) * (locus_real_double(sr, ctx) - v);
    if (std::isfinite(beyond) && beyond > 1e-9 * (1 + std::abs(v)))
      return pnt_make_pair(start, locus_point_at(point, t, r, ctx), attrs, VECT_HALFLINE, ctx);
  }
  const gen through = cmd_ratnormal(gen_add(start, rising ? dir : gen_neg(dir)));
  return pnt_make_pair(start, through, attrs, VECT_HALFLINE, ctx);
}

// The factored equation with each repeated factor taken once: the same
// curve, of a lower degree when the parametrisation runs over it several
// times ((y - 1)^3 for the abscissa t^3 - 3 t and the ordinate 1).
gen locus_distinct_factors(const gen& equation) {
  if (equation.type != _SYMB) return equation;
  const gen& arg = equation.symb().argument;
  if (gen_is_symbolic_of(equation, fn_pow) && arg.type == _VECT && arg.vect().size() == 2 &&
      arg.vect()[1].type == _SMALLINT_ && arg.vect()[1].val > 1)
    return locus_distinct_factors(arg.vect()[0]);
  if (gen_is_symbolic_of(equation, fn_minus) && arg.type != _VECT) return locus_distinct_factors(arg);
  if (gen_is_symbolic_of(equation, fn_times) && arg.type == _VECT) {
    gen product(1);
    for (const gen& factor : arg.vect()) product = gen_mul(product, locus_distinct_factors(factor));
    return product;
  }
  return equation;
}

}  // namespace

gen cmd_locus(const gen& args, const eval_context* ctx) {
  if (rpn_mode || args.type != _VECT) return gen_symbolic(fn_locus, args);
  vecteur attrs{gen(eval_context_default_graphic_attributes(ctx))};
  const int split = graphic_attributes_parse(args.vect(), attrs, ctx);
  if (split < 2) raise_invalid_dimension(nullptr);
  // The range of t and the step are read from every argument after the
  // first two, the step among the display options too.
  vecteur data = args.vect();

  // The parameter of the symbolic replay, a name no input can give.
  const gen t = gen_from_identifier(identifier_from_cstring(" t"));
  gen range_var = letter_gen('t');
  double lo = 0, hi = 0, step = 0;
  bool range_given = false, step_given = false;
  if (locus_step_not_positive(data, ctx)) raise_bad_argument_value(nullptr);
  plot_read_param_range(data, range_var, 2, lo, hi, step, range_given, step_given, ctx);
  gen h(0), g(0);
  if (range_given) {
    h = gen(lo);
    g = gen(hi);
  }
  const plot_window_record& window = current_plot_window();

  locus_settings_guard settings(ctx);
  locus_parameter_purge assumptions(t, ctx);
  const gen& m = data[0];
  const gen& p = data[1];
  const gen v = gen_eval(p, 1, ctx);
  gen u(0);
  gen construction;
  const vecteur* record = nullptr;
  if (v.type == _IDNT) {
    // A free parameter: its slider gives the range and step.
    if (const vecteur* slider = locus_history_slider(v, ctx)) {
      h = (*slider)[1];
      g = (*slider)[2];
      if (!step_given && slider->size() > 4) {
        step = locus_bound_double((*slider)[4], ctx);
        step_given = true;
      }
      range_given = true;
    } else {
      h = gen(window.tmin);
      g = gen(window.tmax);
    }
    u = subst_quoted(gen_eval(m, 1, ctx), v, t, ctx);
  } else {
    gen body = m, w;
    history_function_body(p, body, w, ctx);
    construction = program_make(p, gen(0), body, const_cast<eval_context*>(ctx));
    double a = 0, b = 0;
    if (locus_interval_element_bounds(w, a, b, ctx)) {
      vecteur points;
      for (double x : locus_sample_parameters(a, b, step, false))
        points.push_back(locus_replay(construction, gen(x), ctx));
      return locus_polygonal_line(std::move(points), attrs, ctx);
    }
    record = locus_element_record(v);
    if (record == nullptr || record->empty()) raise_bad_argument_value(nullptr);
    gen e(0);
    if (!rational_parametrization(pnt_geometry(record->front()), e, t, locus_unbounded, h, g, range_given, ctx))
      raise_bad_argument_value_msg("Locus on an unknown parametric curve type");
    if (!gen_is_zero(e)) {
      assumptions.assumed = true;
      cmd_assume(gen_from_vecteur(vecteur_of2(t, gen(1)), VECT_SEQUENCE), ctx);
      const bool lower = !locus_lower_unbounded(h, ctx), upper = !locus_upper_unbounded(g, ctx);
      if (lower && upper)
        cmd_assume(symb_and(symb_greater_equal(t, h), symb_less_equal(t, g)), ctx);
      else if (lower)
        cmd_assume(symb_greater_equal(t, h), ctx);
      else if (upper)
        cmd_assume(symb_less_equal(t, g), ctx);
      u = gen_apply(construction, pnt_make(e, gen(0), ctx), ctx);
      // The replay marks the parameter as a global name; the samplers
      // bind the plain name.
      u = subst_quoted(u, t, t, ctx);
    }
  }

  if (gen_is_zero(u)) {
    // No symbolic point: the construction is sampled along the object.
    if (record == nullptr || record->size() < 2) raise_invalid_dimension(nullptr);
    const gen object = gen_eval((*record)[0], 1, ctx);
    gen parameter = (*record)[1];
    if (locus_upper_unbounded(g, ctx)) g = gen(10);
    if (locus_lower_unbounded(h, ctx)) h = gen(-10);
    // Bounds that are no numbers fall back on the window's parameter range.
    double dlo = locus_bound_double(h, ctx), dhi = locus_bound_double(g, ctx);
    if (!std::isfinite(dlo)) dlo = window.tmin;
    if (!std::isfinite(dhi)) dhi = window.tmax;
    const double sweep_step = step_given ? step : (dhi - dlo) / 80;
    vecteur points;
    for (double x : locus_sample_parameters(dlo, dhi, sweep_step, true)) {
      if (parameter.type == _VECT && !parameter.vect().empty()) {
        vecteur parts = parameter.vect();
        parts.back() = gen(x);
        parameter = gen_from_vecteur(std::move(parts), parameter.subtype);
      } else {
        parameter = gen(x);
      }
      const gen point = parameter2point(vecteur_of2(object, parameter), ctx);
      points.push_back(locus_replay(construction, point, ctx));
    }
    return locus_polygonal_line(std::move(points), attrs, ctx);
  }

  // The symbolic locus point, exact and in normal form.
  u = cmd_ratnormal(cmd_exact(pnt_geometry(u), ctx));
  gen X, Y, Z(0);
  if (u.type == _VECT && u.vect().size() == 2) {
    u = locus_line_envelope_point(u.vect()[0], u.vect()[1], t, ctx);
    X = cmd_re(u, ctx);
    Y = cmd_im(u, ctx);
  } else if (u.type == _VECT && u.vect().size() == 3) {
    X = u.vect()[0];
    Y = u.vect()[1];
    Z = u.vect()[2];
  } else {
    X = cmd_re(u, ctx);
    Y = cmd_im(u, ctx);
  }
  assumptions.purge();

  if (lvar_containing(u, t).size() == 1 && gen_is_zero(Z)) {
    // Rational in the parameter: eliminate it and look for a line, a
    // circle or a conic.
    const gen& x = letter_gen('x');
    const gen& y = letter_gen('y');
    const gen I = cmd_factor(
        cmd_resultant(gen_from_vecteur(vecteur{gen_sub(x, X), gen_sub(y, Y), t}, VECT_SEQUENCE), ctx), ctx);
    eval_context_log_stream(ctx) << "Equation 0 = " << gen_print(I, ctx) << "\n";
    gen curve;
    if (implicit_quadratic_curve(locus_distinct_factors(I), x, y, curve, ctx)) {
      const vecteur parts =
          curve.type == _VECT && curve.subtype == VECT_SEQUENCE ? curve.vect() : vecteur_of1(curve);
      vecteur objects;
      for (const gen& part : parts) {
        const gen object = part.type == _VECT && part.vect().size() == 2
                               ? locus_straight_part(part, X, Y, t, h, g, attrs, ctx)
                               : pnt_make_with_attributes(part, attrs, ctx);
        // A squared factor of the equation (a double line) gives its part
        // twice: the locus is drawn once.
        bool repeated = false;
        for (const gen& earlier : objects) repeated = repeated || gen_equal(earlier, object);
        if (!repeated) objects.push_back(object);
      }
      if (objects.size() == 1) return objects.front();
      return gen_from_vecteur(std::move(objects));
    }
  }

  // A parametric plot of the symbolic point.
  if (locus_upper_unbounded(g, ctx)) g = gen(window.tmax);
  if (locus_lower_unbounded(h, ctx)) h = gen(window.tmin);
  const gen plot_step = step_given ? gen(step) : gen_div(gen_sub(g, h), gen(80));
  return cmd_plotparam(gen_from_vecteur(vecteur{u, symb_equal(t, interval_make(h, g)),
                                                symb_equal(graphic_option_gen(option_tstep), plot_step)},
                                        VECT_SEQUENCE),
                       ctx);
}

ZARN_STARTUP_CODE void register_locus_commands() {
  register_construction_history_commands();
  static const unary_function_eval locus_object(cmd_locus, "locus");
  fn_locus = function_ref_register(&locus_object, 1, 1);
}

}  // namespace zarn
