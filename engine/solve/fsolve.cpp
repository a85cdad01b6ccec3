// Approximate solving: all numeric roots of a polynomial, a polynomial in
// one invertible kernel, the one-dimensional GSL root finders (bracketing
// and derivative-based), the multidimensional ones, and Newton's method
// by default.
//
// No exception crosses GSL: the callbacks catch every error, keep the
// first one and return NaN (or a failure status); the solver is released
// by its owner and the kept error raised after the library call returns.
#include "solve/fsolve.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_multiroots.h>
#include <gsl/gsl_roots.h>

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "arith/arith.h"
#include "arith/fraction_pair.h"
#include "arith/vector_ops.h"
#include "calculus/argument_readers.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "calculus/trig_rewrite.h"
#include "elementary/commands.h"
#include "linalg/numeric_roots.h"
#include "normal/commands.h"
#include "normal/variable_lists.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "solve/helpers.h"
#include "solve/kernel_inverse.h"
#include "solve/newton.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The iteration cap of every GSL loop.
constexpr int gsl_max_iterations = 25;

// cmd_fsolve compares its fourth argument with these codes. 0 to 2 shrink a bracket, 3 goes to
// newton_solve and is the default, 4 and 5 iterate from one point with a derivative; 6 to 8 solve
// systems with a Jacobian, 9 to 11 without one.
enum method_code : int {
  bisection = 0,
  falsepos = 1,
  brent = 2,
  newton_method = 3,
  secant = 4,
  steffenson = 5,
  hybridsj = 6,
  hybridj = 7,
  newtonj = 8,
  hybrids = 9,
  hybrid = 10,
  dnewton = 11
};

[[noreturn]] void not_found() { raise_bad_argument_value_msg("Not found"); }

// What the callbacks of one solve share: the expression, its derivative,
// the unknown, and the first error met inside the library's frames.
struct callback_data {
  gen f, df, x;
  std::exception_ptr error;
};

// f at the double t, evaluated in the default context: a double, or NaN
// for any other number; a value that is not a number at all is an error.
double value_at(const gen& f, const gen& x, double t, bool strict) {
  const gen v = gen_evalf(subst(f, x, gen(t), false, nullptr), 1, nullptr);
  if (v.type == _DOUBLE_) return v.dbl;
  if (strict && v.type > _IDNT) raise_bad_argument_value(nullptr);
  return nan_double();
}

double guarded_value(callback_data* d, const gen& f, double t, bool strict) {
  try {
    return value_at(f, d->x, t, strict);
  } catch (...) {
    // The solver may call back again before it returns, and a later error may only follow from the
    // NaN handed back here, so the first one is kept.
    if (!d->error) d->error = std::current_exception();
    return nan_double();
  }
}

double my_f(double t, void* params) {
  auto* d = static_cast<callback_data*>(params);
  return guarded_value(d, d->f, t, true);
}

double my_df(double t, void* params) {
  auto* d = static_cast<callback_data*>(params);
  return guarded_value(d, d->df, t, true);
}

// Fills both results non-strictly: a value that is no number becomes NaN here, where my_f and
// my_df would keep an error. Exceptions thrown by the evaluation are still kept.
void my_fdf(double t, void* params, double* f, double* df) {
  auto* d = static_cast<callback_data*>(params);
  *f = guarded_value(d, d->f, t, false);
  *df = guarded_value(d, d->df, t, false);
}

// Has to follow a GSL call that may run a callback: NaN alone does not tell a failed evaluation
// from a point without a real value.
void rethrow_kept(const callback_data& d) {
  if (d.error) std::rethrow_exception(d.error);
}

// The deleters let unique_ptr free the GSL objects on the early exits too: a rethrown error, a
// user interruption or not_found.
struct fsolver_free {
  void operator()(gsl_root_fsolver* s) const { gsl_root_fsolver_free(s); }
};
struct fdfsolver_free {
  void operator()(gsl_root_fdfsolver* s) const { gsl_root_fdfsolver_free(s); }
};
struct multi_fsolver_free {
  void operator()(gsl_multiroot_fsolver* s) const { gsl_multiroot_fsolver_free(s); }
};
struct multi_fdfsolver_free {
  void operator()(gsl_multiroot_fdfsolver* s) const { gsl_multiroot_fdfsolver_free(s); }
};
struct vector_free {
  void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};

double numeric_double(const gen& g, const eval_context* ctx, bool& ok) {
  const gen d = gen_evalf_double(g, eval_context_eval_level(ctx), ctx);
  ok = d.type == _DOUBLE_;
  return ok ? d.dbl : 0;
}

// Follows one point: each step replaces x0 by the new estimate until two neighbours differ by less
// than eps. A zero derivative, a failed evaluation or an estimate that is not finite gives undef;
// using up the iterations raises "Not found".
gen derivative_solve(const gen& e, const gen& x, const gen* start, int method, double eps, const eval_context* ctx) {
  callback_data d{e, derive_wrt(e, x, ctx), x, nullptr};
  // Without a start, or with one that does not evaluate to a double, the search begins in the
  // middle of the plot window: -5 to 5 gives 0.
  double x0 = (current_plot_window().xmin + current_plot_window().xmax) * 0.5;
  if (start) {
    bool ok = false;
    const double s = numeric_double(*start, ctx, ok);
    if (ok) x0 = s;
  }
  std::unique_ptr<gsl_root_fdfsolver, fdfsolver_free> solver(
      gsl_root_fdfsolver_alloc(method == secant ? gsl_root_fdfsolver_secant : gsl_root_fdfsolver_steffenson));
  gsl_function_fdf fdf{my_f, my_df, my_fdf, &d};
  // Setting the solver already evaluates the function and its derivative at x0, so an error can be
  // waiting before the first iteration.
  gsl_root_fdfsolver_set(solver.get(), &fdf, x0);
  rethrow_kept(d);
  int k = gsl_max_iterations;
  int status = 0;
  double root = x0;
  while (k > 0) {
    check_user_interruption();
    status = gsl_root_fdfsolver_iterate(solver.get());
    rethrow_kept(d);
    root = gsl_root_fdfsolver_root(solver.get());
    // The status is looked at before the step: after a failed iteration the estimate may not have
    // moved, and a step of 0 would pass for convergence.
    if (status == GSL_EZERODIV || status == GSL_EBADFUNC) break;
    if (std::fabs(root - x0) < eps) break;
    x0 = root;
    --k;
  }
  // A break leaves k at 1 or more because the decrement comes last, so 0 means that no step
  // settled.
  if (k == 0) not_found();
  if (status == GSL_EZERODIV || status == GSL_EBADFUNC || !std::isfinite(root)) return symbol_undef;
  return gen(root);
}

// Encloses a root and returns the pair [lo, hi] around it, not a single number. The start may be
// an interval lo..hi or a list of two values; without one, the x range of the plot window is the
// bracket.
gen bracket_solve(const gen& e, const gen& x, const gen* start, int method, double eps, const eval_context* ctx) {
  callback_data d{e, gen(0), x, nullptr};
  double lo = current_plot_window().xmin, hi = current_plot_window().xmax;
  if (start) {
    vecteur ends;
    if (gen_is_symbolic_of(*start, fn_interval) && is_pair(start->symb().argument))
      ends = start->symb().argument.vect();
    else if (start->type == _VECT)
      ends = start->vect();
    else
      raise_bad_argument_type(ctx);
    if (ends.size() != 2) raise_bad_argument_type(ctx);
    bool ok_lo = false, ok_hi = false;
    lo = numeric_double(ends[0], ctx, ok_lo);
    hi = numeric_double(ends[1], ctx, ok_hi);
    if (!ok_lo || !ok_hi) raise_bad_argument_value(ctx);
    // GSL asks for the lower end first, so 3..1 is searched as 1..3.
    if (lo > hi) std::swap(lo, hi);
  }
  const gsl_root_fsolver_type* type = nullptr;
  if (method == bisection) type = gsl_root_fsolver_bisection;
  if (method == falsepos) type = gsl_root_fsolver_falsepos;
  if (method == brent) type = gsl_root_fsolver_brent;
  if (!type) raise_bad_argument_value(ctx);
  // A bracket whose ends do not straddle a sign change holds no root that
  // these solvers can find: reported, not returned as if it were one.
  const double f_lo = my_f(lo, &d), f_hi = my_f(hi, &d);
  rethrow_kept(d);
  if (std::isnan(f_lo) || std::isnan(f_hi)) return symbol_undef;
  // For x^2 - 2, the ends 1 and 2 give -1 and 2 and pass; 2 and 3 give 2 and 7 and are refused. A
  // zero at an end passes too and is answered just below.
  if ((f_lo > 0 && f_hi > 0) || (f_lo < 0 && f_hi < 0)) not_found();
  if (f_lo == 0) return gen_from_vecteur(vecteur_of2(gen(lo), gen(lo)));
  if (f_hi == 0) return gen_from_vecteur(vecteur_of2(gen(hi), gen(hi)));
  std::unique_ptr<gsl_root_fsolver, fsolver_free> solver(gsl_root_fsolver_alloc(type));
  gsl_function fn{my_f, &d};
  gsl_root_fsolver_set(solver.get(), &fn, lo, hi);
  rethrow_kept(d);
  int status = 0;
  // Running out of iterations is no error here: the last bracket is returned as it stands.
  // Bisection halves the width each time, so 25 steps bring 10 down to about 3e-7.
  for (int k = gsl_max_iterations; k > 0; --k) {
    check_user_interruption();
    if (hi - lo <= eps) break;
    status = gsl_root_fsolver_iterate(solver.get());
    rethrow_kept(d);
    if (status == GSL_EBADFUNC) break;
    lo = gsl_root_fsolver_x_lower(solver.get());
    hi = gsl_root_fsolver_x_upper(solver.get());
  }
  if (status == GSL_EBADFUNC) return symbol_undef;
  return gen_from_vecteur(vecteur_of2(gen(lo), gen(hi)));
}

// The numeric roots of a coefficient list: all of them in complex mode,
// the real ones otherwise.
vecteur coefficient_roots(const gen& c, const eval_context* ctx) {
  // The leading coefficient comes first, so [2, -6] stands for 2*x - 6 and yields 3. A list of at
  // most one entry yields no roots.
  const vecteur& p = c.vect();
  vecteur roots;
  if (p.size() <= 1) return roots;
  if (p.size() == 2) {
    // One root, -b/a: no root finder needed.
    roots.push_back(gen_evalf(gen_div(gen_neg(p[1]), p[0]), 1, ctx));
  } else {
    roots = poly_roots_numeric(p);
  }
  if (eval_context_complex_mode(ctx)) return roots;
  vecteur real;
  const double eps = eval_context_epsilon(ctx);
  for (const gen& r : roots) {
    if (r.type == _COMPLEX) {
      const gen im = gen_evalf_double(r.pair()[1], 1, ctx);
      // A real root can come back from the numeric finder with a tiny imaginary part: with eps at
      // 1e-12, 1 + 1e-14*i is kept as 1 and 1 + 0.5*i is dropped.
      if (im.type == _DOUBLE_ && std::fabs(im.dbl) <= eps) real.push_back(r.pair()[0]);
      continue;
    }
    real.push_back(r);
  }
  return real;
}

// The coefficient list of e in v, numerically, or a non-list.
gen numeric_coefficients(const gen& e, const gen& v, const eval_context* ctx) {
  gen c = cmd_e2r(gen_from_vecteur(vecteur_of2(e, v)), ctx);
  // A quotient vanishes only where its numerator does, so (x^2 - 1)/(x + 2) goes on as x^2 - 1.
  if (c.type == _FRAC) c = c.frac().num;
  return gen_evalf(c, eval_context_eval_level(ctx), ctx);
}

// What the system callbacks share: the equations, the Jacobian, the
// unknowns and the first error met inside the library's frames.
struct system_data {
  gen f, j, x;
  std::exception_ptr error;
};

// The entries of f (a list, or a matrix read row by row) at the point, in
// the default context; 0 when every entry is a double.
int system_values(const gen& f, const gen& x, const gsl_vector* point, std::vector<double>& out) {
  vecteur p;
  for (std::size_t i = 0; i < point->size; ++i) p.push_back(gen(gsl_vector_get(point, i)));
  const gen v = gen_evalf(subst(f, x, gen_from_vecteur(p), false, nullptr), 1, nullptr);
  out.clear();
  if (v.type != _VECT) return 1;
  int status = 0;
  auto push = [&](const gen& c) {
    // A bad entry still takes its place as NaN, so the entries after it keep their positions and
    // the size checks in the callers still hold.
    out.push_back(c.type == _DOUBLE_ ? c.dbl : nan_double());
    if (c.type != _DOUBLE_) status = 1;
  };
  for (const gen& row : v.vect()) {
    if (row.type == _VECT)
      for (const gen& c : row.vect()) push(c);
    else
      push(row);
  }
  return status;
}

int fill_values(system_data* d, const gsl_vector* point, gsl_vector* f) {
  try {
    std::vector<double> out;
    const int status = system_values(d->f, d->x, point, out);
    // Catches a system whose number of equations differs from the number of unknowns. The error
    // lands in the catch below and is raised again by multiroot_solve.
    if (out.size() != f->size) raise_bad_argument_value_msg("vecteur vecteur2gsl_vector");
    for (std::size_t i = 0; i < out.size(); ++i) gsl_vector_set(f, i, out[i]);
    return status ? GSL_EBADFUNC : GSL_SUCCESS;
  } catch (...) {
    if (!d->error) d->error = std::current_exception();
    return GSL_EBADFUNC;
  }
}

int fill_jacobian(system_data* d, const gsl_vector* point, gsl_matrix* jac) {
  try {
    std::vector<double> out;
    const int status = system_values(d->j, d->x, point, out);
    if (out.size() != jac->size1 * jac->size2) raise_invalid_dimension(nullptr);
    // Entry (i, k) sits at i * size2 + k in the flattened list: for two unknowns, (1, 0) is
    // element 2.
    for (std::size_t i = 0; i < jac->size1; ++i)
      for (std::size_t k = 0; k < jac->size2; ++k) gsl_matrix_set(jac, i, k, out[i * jac->size2 + k]);
    return status ? GSL_EBADFUNC : GSL_SUCCESS;
  } catch (...) {
    if (!d->error) d->error = std::current_exception();
    return GSL_EBADFUNC;
  }
}

int my_F(const gsl_vector* point, void* params, gsl_vector* f) {
  return fill_values(static_cast<system_data*>(params), point, f);
}

int my_dF(const gsl_vector* point, void* params, gsl_matrix* jac) {
  return fill_jacobian(static_cast<system_data*>(params), point, jac);
}

int my_FdF(const gsl_vector* point, void* params, gsl_vector* f, gsl_matrix* jac) {
  auto* d = static_cast<system_data*>(params);
  const int first = fill_values(d, point, f);
  if (first) return first;
  return fill_jacobian(d, point, jac);
}

}  // namespace

// Drives both families of system solvers through one loop: fdfsolver is set for the methods with a
// Jacobian, fsolver for the others, and the other pointer stays null. Other codes, newton_method
// included, are refused before anything is allocated. The roots come back in the order of vars.
gen multiroot_solve(const vecteur& eqs, const vecteur& vars, const vecteur& start, int method, double eps,
                    const eval_context* ctx) {
  const std::size_t m = vars.size();
  const bool with_jacobian = method == hybridsj || method == hybridj || method == newtonj;
  if (!with_jacobian && method != hybrids && method != hybrid && method != dnewton) raise_bad_argument_value(ctx);
  system_data d{gen_from_vecteur(eqs), gen(0), gen_from_vecteur(vars), nullptr};
  if (with_jacobian) {
    const gen jt = derive_wrt(d.f, d.x, ctx);
    // GSL reads row i as equation i and column k as unknown k, hence the transposition. For [x*y,
    // x + y] in [x, y] the rows have to be [y, x] and [1, 1].
    d.j = jt.type == _VECT ? gen_from_vecteur(matrix_transpose(jt.vect())) : jt;
  }
  std::unique_ptr<gsl_vector, vector_free> x0(gsl_vector_alloc(m));
  std::vector<double> r(m);
  for (std::size_t i = 0; i < m; ++i) {
    const gen v = i < start.size() ? gen_evalf_double(start[i], 1, ctx) : gen(0.0);
    r[i] = v.type == _DOUBLE_ ? v.dbl : nan_double();
    gsl_vector_set(x0.get(), i, r[i]);
  }
  std::unique_ptr<gsl_multiroot_fsolver, multi_fsolver_free> fsolver;
  std::unique_ptr<gsl_multiroot_fdfsolver, multi_fdfsolver_free> fdfsolver;
  gsl_multiroot_function fn{my_F, m, &d};
  gsl_multiroot_function_fdf fdf{my_F, my_dF, my_FdF, m, &d};
  if (with_jacobian) {
    const gsl_multiroot_fdfsolver_type* type = method == hybridsj  ? gsl_multiroot_fdfsolver_hybridsj
                                               : method == hybridj ? gsl_multiroot_fdfsolver_hybridj
                                                                   : gsl_multiroot_fdfsolver_gnewton;
    fdfsolver.reset(gsl_multiroot_fdfsolver_alloc(type, m));
    gsl_multiroot_fdfsolver_set(fdfsolver.get(), &fdf, x0.get());
  } else {
    const gsl_multiroot_fsolver_type* type = method == hybrids  ? gsl_multiroot_fsolver_hybrids
                                             : method == hybrid ? gsl_multiroot_fsolver_hybrid
                                                                : gsl_multiroot_fsolver_dnewton;
    fsolver.reset(gsl_multiroot_fsolver_alloc(type, m));
    gsl_multiroot_fsolver_set(fsolver.get(), &fn, x0.get());
  }
  if (d.error) std::rethrow_exception(d.error);
  bool converged = false;
  for (int k = gsl_max_iterations; k > 0; --k) {
    check_user_interruption();
    const std::vector<double> previous = r;
    const int status = with_jacobian ? gsl_multiroot_fdfsolver_iterate(fdfsolver.get())
                                     : gsl_multiroot_fsolver_iterate(fsolver.get());
    if (d.error) std::rethrow_exception(d.error);
    if (status == GSL_ENOPROG || status == GSL_EBADFUNC) not_found();
    const gsl_vector* root = with_jacobian ? fdfsolver->x : fsolver->x;
    double change = 0;
    for (std::size_t i = 0; i < m; ++i) {
      r[i] = gsl_vector_get(root, i);
      change = std::max(change, std::fabs(r[i] - previous[i]));
    }
    // A step that barely moves is convergence only where the equations
    // nearly vanish: a rejected trust-region step moves nothing either.
    const gsl_vector* residual = with_jacobian ? fdfsolver->f : fsolver->f;
    // GSL compares the sum of the absolute residuals with the bound: eps at 1e-12 gives 1e-6, so
    // residuals of 4e-7 and 3e-7 pass and two of 6e-7 do not.
    if (eps > change && gsl_multiroot_test_residual(residual, std::sqrt(eps)) == GSL_SUCCESS) {
      converged = true;
      break;
    }
  }
  // A solve that stops short of the tolerance has no root to report.
  if (!converged) not_found();
  vecteur out;
  for (double v : r) out.push_back(gen(v));
  return gen_from_vecteur(std::move(out));
}

// Takes the equation or system, the unknown or unknowns, a start, a method code and a tolerance.
// Two arguments with a plain unknown first try the algebraic way, which can return several roots;
// when it does not apply, control falls through to the iterative solvers.
gen cmd_fsolve(const gen& args, const eval_context* ctx) {
  vecteur s = eval_args_keep_vars(args, ctx);
  double eps = eval_context_epsilon(ctx);
  if (s.size() <= 1) raise_too_few_arguments("fsolve", ctx);
  gen e = equations_to_differences(s[0]);
  if (s.size() == 2 && s[1].type == _IDNT) {
    const gen& x = s[1];
    vecteur l = lvar_list(e);
    if (l.size() == 1 && gen_equal(l.front(), x)) {
      const gen c = numeric_coefficients(e, x, ctx);
      if (c.type == _VECT) return gen_from_vecteur(coefficient_roots(c, ctx));
    } else if (l.size() > 1) {
      // Several kernels may become one after the rewrite, so the variable list is built again for
      // the test below. If no return is taken there, the iterative solvers work on the rewritten
      // e.
      e = halftan_hyp2exp_rewrite(e, ctx);
      l = lvar_list(e);
    }
    if (l.size() == 1) {
      const int p = kernel_function_position(l.front());
      // p counts from 1, hence the index p - 1 below. A kernel applied to a list has no single
      // argument to solve for.
      if (p > 0 && l.front().symb().argument.type != _VECT) {
        const gen c = numeric_coefficients(e, l.front(), ctx);
        if (c.type == _VECT) {
          vecteur result;
          const gen& u = l.front().symb().argument;
          // For e = k(u)^2 - 3*k(u) + 2 with kernel k, y takes the values 1 and 2; each inverse
          // value z of y leads to solving u - z = 0 for x by a recursive call, so nested kernels
          // are peeled one level at a time.
          for (const gen& y : coefficient_roots(c, ctx))
            for (const gen& z : gen_to_vecteur(kernel_inverse_table[p - 1](y, eval_context_complex_mode(ctx), ctx))) {
              const gen root = cmd_fsolve(gen_from_vecteur(vecteur_of2(gen_sub(u, z), x), VECT_SEQUENCE), ctx);
              if (root.type == _VECT)
                vecteur_append(result, root.vect());
              else
                result.push_back(root);
            }
          return gen_from_vecteur(std::move(result));
        }
      }
    }
  }
  gen g(0);
  // x = 1 is split into the unknown x and the start 1. The start is inserted, so a method code and
  // a tolerance after it move to the places read below.
  if (gen_is_symbolic_of(s[1], fn_equal) && is_pair(s[1].symb().argument)) {
    g = s[1].symb().argument.vect()[1];
    // Copied, not referenced: the assignment to s[1] may release the expression that holds it.
    const gen v = s[1].symb().argument.vect()[0];
    s[1] = v;
    s.insert(s.begin() + 2, g);
  }
  const std::size_t n = s.size();
  const bool given = n > 2;
  if (given) g = s[2];
  int method = newton_method;
  if (n >= 4 && s[3].type == _SMALLINT_) method = s[3].val;
  if (n >= 5 && s[4].type == _DOUBLE_) eps = s[4].dbl;
  if (s[1].type == _VECT) {
    const std::size_t m = s[1].vect().size();
    if (m == 0) raise_bad_argument_value(ctx);
    if (!given) {
      const plot_window_record& w = current_plot_window();
      const double mids[4] = {(w.xmin + w.xmax) * 0.5, (w.ymin + w.ymax) * 0.5, (w.zmin + w.zmax) * 0.5,
                              (w.tmin + w.tmax) * 0.5};
      // The middles of the x, y, z and t ranges start the first four unknowns; later ones start at
      // 0.
      vecteur start(m, gen(0.0));
      for (std::size_t i = 0; i < m && i < 4; ++i) start[i] = gen(mids[i]);
      g = gen_from_vecteur(std::move(start));
    } else if (g.type != _VECT || g.vect().size() != m) {
      raise_bad_argument_value(ctx);
    }
    if (method == newton_method)
      return newton_solve(e, s[1], g, newton_default_iterations, eps, 1e-12, ctx);
    const gen eqs = e;
    return multiroot_solve(gen_to_vecteur(eqs), s[1].vect(), g.vect(), method, eps, ctx);
  }
  // Newton receives g itself, which is 0 when no start was given; the solvers after it get a null
  // pointer instead and fall back on the plot window.
  if (method == newton_method) return newton_solve(e, s[1], g, newton_default_iterations, eps, 1e-12, ctx);
  if (method == secant || method == steffenson) return derivative_solve(e, s[1], given ? &g : nullptr, method, eps, ctx);
  return bracket_solve(e, s[1], given ? &g : nullptr, method, eps, ctx);
}

}  // namespace zarn
