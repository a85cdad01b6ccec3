// Numeric integration of y' = f(t, y) by GSL's rk8pd stepper with a
// standard step-size control on the values (absolute and relative
// tolerance 1e-7).
//
// The right-hand sides and their derivatives are built symbolically once;
// each callback only substitutes the time and the state and approximates.
// No exception crosses GSL: a callback that meets an evaluation error (or
// an interruption) keeps the message, answers GSL_EBADFUNC, and the error
// is raised once the GSL objects are freed, so that a failed evaluation
// never comes back as a trajectory of NaN.
#include "integration/odesolve.h"
#include "platform/startup_code.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/graphic_options.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

// Solves initial value problems numerically for the command odesolve. cmd_odesolve passes calls
// with enough arguments to odesolve_parse, which reduces the accepted call forms to a time range,
// a right-hand side, starting values and options. ode_integrate_rk8 then builds the symbolic
// system in an ode_system record and advances it step by step until the end time, the step limit
// or the edge of a box. GSL reaches that record through a pointer in the callbacks, which also
// leave their first error there for the stepping loop to raise. This reference is filled in by
// register_odesolve_command and is used to build the unevaluated form.
function_ref fn_odesolve;

namespace {

// The parameter range and step of the plot settings that a bare time
// variable takes.
constexpr double odesolve_default_tmin = -6.0;
constexpr double odesolve_default_tmax = 6.0;
constexpr double odesolve_default_tstep = 0.3;
constexpr int odesolve_default_max_steps = 1000;
constexpr double odesolve_tolerance = 1e-7;

// The record handed to GSL as the system's parameters.
struct ode_system {
  // Identifier that each evaluation replaces by the current time; the entries of unknowns are
  // replaced by the state in the same way, position by position.
  gen time;
  vecteur rhs;
  // Derivatives of rhs with respect to the time alone, with the unknowns held fixed.
  vecteur rhs_dt;
  vecteur unknowns;
  vecteur jacobian_rows;
  // Holds a pointer back to this same record, so the record must stay at its address while GSL
  // uses it.
  gsl_odeiv_system description;
  const eval_context* ctx;
  // The message of the first error met inside a callback.
  bool failed = false;
  std::string error;
};

// Owners of the GSL objects of one call: freed on every exit.
struct ode_step_deleter {
  void operator()(gsl_odeiv_step* s) const { gsl_odeiv_step_free(s); }
};
struct ode_control_deleter {
  void operator()(gsl_odeiv_control* c) const { gsl_odeiv_control_free(c); }
};
struct ode_evolve_deleter {
  void operator()(gsl_odeiv_evolve* e) const { gsl_odeiv_evolve_free(e); }
};

// Anything that does not approximate to a real double, such as an expression with a free symbol
// left in it, raises an error.
double odesolve_double(const gen& g, const eval_context* ctx) {
  const gen d = gen_evalf(g, 1, ctx);
  if (d.type != _DOUBLE_) raise_bad_argument_value(ctx);
  return d.dbl;
}

// The list v evaluated at (t, y): n doubles into out.
void ode_evaluate_list(const ode_system& sys, const vecteur& v, double t, const double y[], double out[],
                       std::size_t n) {
  // The time goes in first and the unknowns second, both on the symbolic list; only the result is
  // approximated, in one evaluation for the whole list.
  const vecteur at_t = subst_in_vecteur(v, sys.time, gen(t), false, sys.ctx);
  const vecteur state = vecteur_from_doubles(y, static_cast<int>(sys.unknowns.size()));
  const vecteur at_y = subst_in_vecteur_vars(at_t, sys.unknowns, state, false, sys.ctx);
  const gen values = gen_evalf(gen_from_vecteur(at_y), 1, sys.ctx);
  // out has room for n doubles, so a result of another shape has to be refused before the loop
  // writes.
  if (values.type != _VECT || values.vect().size() != n) raise_bad_argument_value(sys.ctx);
  for (std::size_t i = 0; i < n; ++i) {
    const gen& d = values.vect()[i];
    if (d.type != _DOUBLE_) raise_bad_argument_value(sys.ctx);
    out[i] = d.dbl;
  }
}

// Later failures do not replace the message, so the error finally raised is the one that started
// the trouble. The returned code tells GSL to stop.
int ode_keep_error(ode_system& sys, const char* message) {
  if (!sys.failed) {
    sys.failed = true;
    sys.error = message;
  }
  return GSL_EBADFUNC;
}

int ode_rhs_callback(double t, const double y[], double dydt[], void* params) {
  // params is the ode_system that ode_integrate_rk8 stored in the description.
  ode_system& sys = *static_cast<ode_system*>(params);
  try {
    ode_evaluate_list(sys, sys.rhs, t, y, dydt, sys.rhs.size());
    return GSL_SUCCESS;
  } catch (const std::exception& e) {
    return ode_keep_error(sys, e.what());
  } catch (...) {
    return ode_keep_error(sys, "odesolve: unknown error");
  }
}

int ode_jacobian_callback(double t, const double y[], double* dfdy, double dfdt[], void* params) {
  ode_system& sys = *static_cast<ode_system*>(params);
  const std::size_t n = sys.rhs.size();
  try {
    ode_evaluate_list(sys, sys.rhs_dt, t, y, dfdt, n);
    // Row k holds the derivatives of every right-hand side in y_k: entry
    // k*n + i of dfdy is d rhs_i / d y_k.
    std::vector<double> row(n);
    for (std::size_t k = 0; k < n; ++k) {
      const gen& r = sys.jacobian_rows[k];
      if (r.type != _VECT) raise_bad_argument_value(sys.ctx);
      ode_evaluate_list(sys, r.vect(), t, y, row.data(), n);
      for (std::size_t i = 0; i < n; ++i) dfdy[k * n + i] = row[i];
    }
    return GSL_SUCCESS;
  } catch (const std::exception& e) {
    return ode_keep_error(sys, e.what());
  } catch (...) {
    return ode_keep_error(sys, "odesolve: unknown error");
  }
}

gen odesolve_point(double t, const double* y, int n) {
  return gen_from_vecteur(vecteur{gen(t), gen_from_vecteur(vecteur_from_doubles(y, n))});
}

// Recognises lo..hi with exactly two ends. On false, lo and hi are left as they were.
bool odesolve_is_interval(const gen& g, gen& lo, gen& hi) {
  if (!gen_is_symbolic_of(g, fn_interval)) return false;
  const gen& a = g.symb().argument;
  if (a.type != _VECT || a.vect().size() != 2) return false;
  lo = a.vect()[0];
  hi = a.vect()[1];
  return true;
}

// g is lhs = rhs: the two sides.
bool odesolve_is_equation(const gen& g, gen& lhs, gen& rhs) {
  if (!gen_is_symbolic_of(g, fn_equal)) return false;
  const gen& a = g.symb().argument;
  if (a.type != _VECT || a.vect().size() != 2) return false;
  lhs = a.vect()[0];
  rhs = a.vect()[1];
  return true;
}

// The word can arrive either as a function value or as a plain identifier, so both are compared by
// name.
bool odesolve_is_curve_option(const gen& g) {
  if (g.type == _FUNCTION) return g.func().name() == "curve";
  return g.type == _IDNT && g.idnt().name == "curve";
}

// The option x = a..b (or a bare x): true with the bounds.
bool odesolve_range_option(const gen& g, char letter, double default_lo, double default_hi, double& lo, double& hi,
                           const eval_context* ctx) {
  // Both the bare letter and letter = a..b are accepted. On any other shape the answer is false
  // and the bounds keep their earlier values, which lets the caller try the next option.
  const gen& v = letter_gen(letter);
  if (gen_equal(g, v)) {
    lo = default_lo;
    hi = default_hi;
    return true;
  }
  gen lhs, rhs, a, b;
  if (!odesolve_is_equation(g, lhs, rhs) || !gen_equal(lhs, v) || !odesolve_is_interval(rhs, a, b)) return false;
  lo = odesolve_double(a, ctx);
  hi = odesolve_double(b, ctx);
  return true;
}

// The option key tstep, or the name tstep itself.
bool odesolve_is_tstep_key(const gen& g) {
  if (g.type == _SMALLINT_ && g.subtype == SMALLINT_GRAPHIC_OPTION) return g.val == option_tstep;
  return g.type == _IDNT && g.idnt().name == "tstep";
}

[[noreturn]] void odesolve_time_error() { raise_bad_argument_value_msg("Time"); }

}  // namespace

vecteur vecteur_from_doubles(const double* a, int n) {
  vecteur out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(gen(a[i]));
  return out;
}

// Integrates from t0_value to t1_value, starting from y0_value. With curve set the result is the
// list of points [t, [y...]]; otherwise it is the final state, or one such point when the end was
// not reached. h_max = 0 asks for a step limit chosen here. lower and upper are either both null
// or hold one bound per unknown.
gen ode_integrate_rk8(const gen& t0_value, const gen& t1_value, const gen& f, const gen& y0_value, double h_max,
                      bool curve, const double* lower, const double* upper, int max_steps, const eval_context* ctx) {
  double t0 = odesolve_double(t0_value, ctx), t1 = odesolve_double(t1_value, ctx);
  const bool reversed = t1 < t0;
  // The loop below only moves forward, so a backward range is mirrored: going from 0 to -2 becomes
  // s from 0 to 2 with s = -t.
  if (reversed) {
    t0 = -t0;
    t1 = -t1;
  }
  gen y0 = gen_evalf(y0_value, 1, ctx);
  // A single starting value is treated as a system of one unknown, so its final state also comes
  // back as a list.
  if (y0.type != _VECT) y0 = gen_from_vecteur(vecteur{y0});
  const int n = static_cast<int>(y0.vect().size());
  if (n == 0) raise_invalid_dimension(ctx);
  std::vector<double> y(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const gen& v = y0.vect()[static_cast<std::size_t>(i)];
    if (v.type != _DOUBLE_) raise_bad_argument_value(ctx);
    y[static_cast<std::size_t>(i)] = v.dbl;
  }
  if (h_max == 0) {
    // A system of two unknowns takes its step limit from the width of the plot window, whatever
    // the length of the time range.
    if (n == 2)
      h_max = (current_plot_window().xmax - current_plot_window().xmin) / 100;
    else if (curve && t1 > 1e300)
      h_max = std::fabs(t0) / 100;
    else
      h_max = (t1 - t0) / 100;
  }

  ode_system sys;
  sys.ctx = ctx;
  gen rhs;
  // f is either the list [expression, time, unknowns], whose names are used directly, or something
  // to apply to a time and a list of unknowns.
  if (f.type == _VECT) {
    const vecteur& fv = f.vect();
    if (fv.size() != 3 || fv[1].type != _IDNT) raise_bad_argument_value(ctx);
    sys.time = fv[1];
    sys.unknowns = fv[2].type == _VECT ? fv[2].vect() : vecteur{fv[2]};
    if (static_cast<int>(sys.unknowns.size()) != n) raise_invalid_dimension(ctx);
    rhs = fv[0];
  } else {
    sys.time = gen_from_identifier(identifier_from_string(" t"));
    for (int i = 0; i < n; ++i)
      sys.unknowns.push_back(gen_from_identifier(identifier_from_string(" y" + std::to_string(i))));
    // Applying f once to symbols gives expressions that can be differentiated and then substituted
    // into at each step.
    rhs = gen_apply(f, gen_from_vecteur(vecteur{sys.time, gen_from_vecteur(sys.unknowns)}, VECT_SEQUENCE), ctx);
  }
  // Substitution and differentiation below treat the unknowns as variables, so an expression in
  // their place is refused.
  for (const gen& u : sys.unknowns)
    if (u.type != _IDNT) raise_bad_argument_value(ctx);
  sys.rhs = rhs.type == _VECT ? rhs.vect() : vecteur{rhs};
  if (static_cast<int>(sys.rhs.size()) != n) raise_invalid_dimension(ctx);
  // This has to come before the derivatives are taken, so that they belong to the mirrored system.
  // For y' = t*y the mirrored side is -((-s)*y) = s*y.
  if (reversed) {
    // s = -t: ds y = -g(-s, y).
    for (gen& g : sys.rhs) g = gen_neg(subst(g, sys.time, gen_neg(sys.time), false, ctx));
  }
  for (const gen& g : sys.rhs) sys.rhs_dt.push_back(derive_wrt_identifier(g, sys.time, ctx));
  const gen rows = derive_wrt(gen_from_vecteur(sys.rhs), gen_from_vecteur(sys.unknowns), ctx);
  sys.jacobian_rows = rows.vect();
  sys.description = gsl_odeiv_system{ode_rhs_callback, ode_jacobian_callback, static_cast<std::size_t>(n), &sys};

  // These owners are declared after sys, so they are freed before it, and they are freed even when
  // the loop throws.
  std::unique_ptr<gsl_odeiv_step, ode_step_deleter> step(
      gsl_odeiv_step_alloc(gsl_odeiv_step_rk8pd, static_cast<std::size_t>(n)));
  std::unique_ptr<gsl_odeiv_control, ode_control_deleter> control(
      gsl_odeiv_control_y_new(odesolve_tolerance, odesolve_tolerance));
  std::unique_ptr<gsl_odeiv_evolve, ode_evolve_deleter> evolve(gsl_odeiv_evolve_alloc(static_cast<std::size_t>(n)));
  if (!step || !control || !evolve) raise_bad_argument_value_msg("RK8 evolve not successfull");

  const double sign = reversed ? -1.0 : 1.0;
  double t = t0;
  // Only a first guess: the loop caps it at h_max and GSL then replaces h with its own proposal
  // after each step.
  double h = curve ? std::max(std::fabs(t0), 1e-4) : (t1 - t0) / 10000;
  vecteur trajectory;
  double t_prev = t0;
  if (curve) trajectory.push_back(odesolve_point(sign * t0, y.data(), n));
  int steps = 0;
  bool boxed_out = false;
  // When both ends are equal the loop does not run, and the starting values come back as the final
  // state.
  while (steps < max_steps && !boxed_out && t < t1) {
    h = std::min(h, h_max);
    // Advances t and y by one accepted step and does not go past t1, so the last step lands on the
    // end time.
    const int status =
        gsl_odeiv_evolve_apply(evolve.get(), control.get(), step.get(), &sys.description, &t, t1, &h, y.data());
    ++steps;
    // Tested before status, because a failed callback also gives a bad status and its own message
    // would be lost behind the general one.
    if (sys.failed) throw std::runtime_error(sys.error);
    if (status != GSL_SUCCESS) raise_bad_argument_value_msg("RK8 evolve not successfull");
    if (curve) {
      // Points closer than half of h_max to the last one kept are dropped, except the one at t1.
      // With h_max = 0.1, a step ending 0.04 after the last kept point is not recorded.
      if (!(t - t_prev <= h_max / 2 && t != t1)) {
        // sign turns the mirrored time back into the caller's time.
        trajectory.push_back(odesolve_point(sign * t, y.data(), n));
        t_prev = t;
      }
      // The box is tested after the point is recorded, so the curve can end with a point just
      // outside it.
      if (lower && upper)
        for (int l = 0; l < n; ++l)
          if (y[static_cast<std::size_t>(l)] < lower[l] || y[static_cast<std::size_t>(l)] > upper[l]) boxed_out = true;
    }
  }
  if (curve) return gen_from_vecteur(std::move(trajectory));
  // A bare state means that t1 was reached. If the step limit came first, the time is returned
  // with the state so that the caller can tell where it stopped.
  if (t >= t1) return gen_from_vecteur(vecteur_from_doubles(y.data(), n));
  return odesolve_point(sign * t, y.data(), n);
}

// Expects at least three arguments, which cmd_odesolve checks; the code below reads args[2]
// without testing the size.
gen odesolve_parse(const vecteur& args0, const eval_context* ctx) {
  vecteur args = args0;
  // (e, [t, y1, ...], [t0, v1, ...], t1, ...) is (e, t = t0..t1, [y1, ...],
  // [v1, ...], ...).
  if (args.size() > 3 && args[1].type == _VECT && args[2].type == _VECT &&
      args[1].vect().size() == args[2].vect().size()) {
    // For example (e, [t, y], [0, 1], 2) becomes (e, t = 0..2, [y], [1]): the first name and the
    // first value belong to the time, so each list needs at least two entries.
    const vecteur& names = args[1].vect();
    const vecteur& starts = args[2].vect();
    if (names.size() < 2) raise_invalid_dimension(ctx);
    const gen range = gen_symbolic(fn_interval, gen_from_vecteur(vecteur{starts[0], args[3]}, VECT_SEQUENCE));
    vecteur rewritten{args[0], gen_symbolic(fn_equal, gen_from_vecteur(vecteur{names[0], range}, VECT_SEQUENCE)),
                      gen_from_vecteur(vecteur(names.begin() + 1, names.end())),
                      gen_from_vecteur(vecteur(starts.begin() + 1, starts.end()))};
    rewritten.insert(rewritten.end(), args.begin() + 4, args.end());
    args = std::move(rewritten);
  }
  gen t0, t1, f, y0;
  double h_max = 0;
  int max_steps = odesolve_default_max_steps;
  std::size_t first_option;
  // Form with the range first: (t0..t1, f, y0, options). h_max stays 0 here, which leaves the step
  // limit to ode_integrate_rk8.
  if (odesolve_is_interval(args[0], t0, t1)) {
    f = args[1];
    y0 = args[2];
    first_option = 3;
  } else {
    // The time range and a step option tstep = h, taken out of the
    // arguments from the second one on.
    gen t = args[1], lhs, rhs;
    bool range_found = false, step_found = false;
    double tmin = odesolve_default_tmin, tmax = odesolve_default_tmax, tstep = odesolve_default_tstep;
    if (odesolve_is_equation(t, lhs, rhs) && odesolve_is_interval(rhs, t0, t1)) {
      t = lhs;
      tmin = odesolve_double(t0, ctx);
      tmax = odesolve_double(t1, ctx);
      range_found = true;
    }
    if (t.type != _IDNT) raise_bad_argument_value(ctx);
    // An erased option moves the next argument into position i, so i advances only when nothing
    // was removed.
    for (std::size_t i = 2; i < args.size();) {
      gen a, b;
      if (odesolve_is_equation(args[i], a, b) && odesolve_is_tstep_key(a)) {
        tstep = odesolve_double(b, ctx);
        step_found = true;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    // Counted only now, since a step option taken out above must not stand in for the starting
    // values.
    if (args.size() < 4) raise_invalid_dimension(ctx);
    // The range must contain 0 and the step must be positive. Writing the tests negated also
    // refuses NaN, for which each comparison is false.
    if (!(tmin <= 0 && 0 <= tmax && tmin <= tmax) || !(tstep > 0)) odesolve_time_error();
    t0 = gen(tmin);
    t1 = gen(tmax);
    h_max = tstep;
    // With t = 0..2 and tstep = 0.5 this allows 2*4 + 1 = 9 steps, leaving room for steps shorter
    // than tstep. Without both options the default limit stays.
    if (range_found && step_found) max_steps = 2 * static_cast<int>(std::floor((tmax - tmin) / tstep)) + 1;
    // The list form of f that ode_integrate_rk8 takes apart: expression, time, unknowns.
    f = gen_from_vecteur(vecteur{args[0], t, args[2]});
    y0 = args[3];
    first_option = 4;
  }
  bool curve = false, boxed = false;
  const plot_window_record& window = current_plot_window();
  double xlo = window.xmin, xhi = window.xmax, ylo = window.ymin, yhi = window.ymax;
  for (std::size_t i = first_option; i < args.size(); ++i) {
    if (odesolve_is_curve_option(args[i]))
      curve = true;
    else if (odesolve_range_option(args[i], 'x', window.xmin, window.xmax, xlo, xhi, ctx))
      boxed = true;
    else if (odesolve_range_option(args[i], 'y', window.xmin, window.xmax, ylo, yhi, ctx))
      boxed = true;
  }
  // A box has an effect only on a curve; without one, null bounds switch the test off.
  if (!curve || !boxed) return ode_integrate_rk8(t0, t1, f, y0, h_max, curve, nullptr, nullptr, max_steps, ctx);
  // The box bounds the first two unknowns; further unknowns are free.
  const gen approx = gen_evalf(y0, 1, ctx);
  const std::size_t n = approx.type == _VECT ? approx.vect().size() : 1;
  const double inf = std::numeric_limits<double>::infinity();
  // Infinite bounds make the comparison with the state false, so an unknown without a limit does
  // not stop the curve.
  std::vector<double> lower(std::max<std::size_t>(n, 1), -inf), upper(std::max<std::size_t>(n, 1), inf);
  lower[0] = xlo;
  upper[0] = xhi;
  if (n > 1) {
    lower[1] = ylo;
    upper[1] = yhi;
  }
  return ode_integrate_rk8(t0, t1, f, y0, h_max, curve, lower.data(), upper.data(), max_steps, ctx);
}

gen cmd_odesolve(const gen& args, const eval_context* ctx) {
  // Two arguments or fewer, or a single value that is not a list, give back the call unevaluated
  // instead of an error.
  if (args.type != _VECT || args.vect().size() <= 2) return gen_symbolic(fn_odesolve, args);
  return odesolve_parse(args.vect(), ctx);
}

ZARN_STARTUP_CODE void register_odesolve_command() {
  constexpr int function_name_token = 1;
  // Static because its address is handed to the registration and must outlive this function.
  static const unary_function_eval odesolve_object(cmd_odesolve, "odesolve");
  fn_odesolve = function_ref_register(&odesolve_object, 0, function_name_token);
}

}  // namespace zarn
