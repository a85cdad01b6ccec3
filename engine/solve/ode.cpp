// Ordinary differential equations: argument forms of desolve, the solver's
// dispatch over linear, constant-coefficient and order-reducible equations,
// and the conditions that fix the integration constants.
#include "solve/ode.h"
#include "platform/startup_code.h"

#include <cmath>
#include <deque>
#include <ostream>
#include <string>

#include "arith/arith.h"
#include "calculus/commands.h"
#include "calculus/derive.h"
#include "calculus/rewrite.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/commands.h"
#include "integration/commands.h"
#include "integration/linearity.h"
#include "normal/normal.h"
#include "session/context.h"
#include "solve/helpers.h"
#include "solve/laplace.h"
#include "solve/settings_guard.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

function_ref fn_desolve;

const gen& ode_placeholder_t() {
  static const gen t = gen_from_identifier(identifier_from_string(" t"));
  return t;
}

namespace {

gen ode_call(const function_ref& f, const gen& u, const eval_context* ctx) { return function_ref_call(f, u, ctx); }

// The placeholder " y<k>" of the derivative of order k + 1.
gen ode_derivative_placeholder(int k) { return gen_from_identifier(identifier_from_string(" y" + std::to_string(k))); }

// y^(k): y itself for k = 0, diff(y, x) for 1, diff(y, x, k) above.
gen ode_derivative_node(const gen& y, const gen& x, int k) { return symb_diff_order(y, x, gen(k)); }

bool ode_is_application(const gen& e, gen& f, gen& a) {
  if (!gen_is_symbolic_of(e, fn_of)) return false;
  const gen& arg = e.symb().argument;
  if (arg.type != _VECT || arg.vect().size() != 2) return false;
  f = arg.vect()[0];
  a = arg.vect()[1];
  return true;
}

// The order contributed by one derivative node of y (-1 when y is not
// inside it).
int ode_node_order(const gen& k, const gen& y) {
  if (!gen_is_symbolic_of(k, fn_diff)) return -1;
  const gen& arg = k.symb().argument;
  if (arg.type != _VECT) {
    const int inner = ode_order(arg, y);
    return inner < 0 ? -1 : inner + 1;
  }
  const vecteur& v = arg.vect();
  if (v.empty()) return -1;
  const int inner = ode_order(v[0], y);
  if (inner < 0) return -1;
  if (v.size() >= 3 && v[2].type == _SMALLINT_) return inner + v[2].val;
  return inner + 1;
}

// Restores the antiderivative setting of ln(abs) on every exit.
class ode_ln_abs_guard {
 public:
  explicit ode_ln_abs_guard(const eval_context* ctx) : ctx_(ctx), saved_(eval_context_ln_abs_antiderivative(ctx)) {
    eval_context_set_ln_abs_antiderivative(false, ctx);
  }
  ~ode_ln_abs_guard() { eval_context_set_ln_abs_antiderivative(saved_, ctx_); }
  ode_ln_abs_guard(const ode_ln_abs_guard&) = delete;
  ode_ln_abs_guard& operator=(const ode_ln_abs_guard&) = delete;

 private:
  const eval_context* ctx_;
  bool saved_;
};

// Restores the syntax mode on every exit.
class ode_syntax_mode_guard {
 public:
  explicit ode_syntax_mode_guard(const eval_context* ctx) : ctx_(ctx), saved_(eval_context_syntax_mode(ctx)) {
    eval_context_set_syntax_mode(0, ctx);
  }
  ~ode_syntax_mode_guard() { eval_context_set_syntax_mode(saved_, ctx_); }
  ode_syntax_mode_guard(const ode_syntax_mode_guard&) = delete;
  ode_syntax_mode_guard& operator=(const ode_syntax_mode_guard&) = delete;

 private:
  const eval_context* ctx_;
  int saved_;
};

// A linear equation of order n >= 2 with constant coefficients a = [a_n,
// ..., a_0, b], through the Laplace transform in " t": the constant c_k
// stands for the k-th derivative of y at 0.
gen ode_constant_coefficients(const vecteur& a, int n, const gen& x, vecteur& constants, const eval_context* ctx) {
  const gen& s = ode_placeholder_t();
  const gen B = laplace_transform(gen_neg(a[static_cast<std::size_t>(n + 1)]), x, s, ctx);
  gen acc(0), I(0), P(0);
  for (int k = 0; k < n; ++k) {
    const gen c = ode_constant(static_cast<int>(constants.size()), ctx);
    constants.push_back(c);
    acc = gen_add(gen_mul(acc, s), c);
    // a_(k+1) is at position n - (k + 1) of the list.
    I = gen_add(I, gen_mul(a[static_cast<std::size_t>(n - k - 1)], acc));
  }
  for (int k = 0; k <= n; ++k) P = gen_add(gen_mul(P, s), a[static_cast<std::size_t>(k)]);
  const gen Y = gen_div(gen_add(B, I), P);
  return ilaplace_transform(Y, s, x, ctx);
}

// Every application y(x) in e replaced by y (whatever list subtype holds
// the application's arguments), without evaluation.
gen ode_applications_to_function(const gen& e, const gen& x, const gen& y) {
  if (e.type == _VECT) {
    vecteur out;
    out.reserve(e.vect().size());
    for (const gen& g : e.vect()) out.push_back(ode_applications_to_function(g, x, y));
    return gen_from_vecteur(std::move(out), e.subtype);
  }
  if (e.type != _SYMB) return e;
  gen f, a;
  if (ode_is_application(e, f, a) && gen_equal(f, y) && gen_equal(a, x)) return y;
  return gen_symbolic(e.symb().operation, ode_applications_to_function(e.symb().argument, x, y));
}

// Every derivative node of y in x rebuilt in the one form that
// ode_derivative_node gives, so that the solver finds them by equality
// whatever list subtype evaluation left in their arguments.
gen ode_canonical_derivatives(const gen& e, const gen& x, const gen& y, const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur out;
    out.reserve(e.vect().size());
    for (const gen& g : e.vect()) out.push_back(ode_canonical_derivatives(g, x, y, ctx));
    return gen_from_vecteur(std::move(out), e.subtype);
  }
  if (e.type != _SYMB) return e;
  if (gen_is_symbolic_of(e, fn_diff)) {
    const gen& arg = e.symb().argument;
    if (arg.type == _VECT && arg.vect().size() >= 2 && gen_equal(arg.vect()[1], x)) {
      int k = 0;
      gen f;
      ode_derivative_order(e, x, k, f, ctx);
      if (gen_equal(f, y)) return ode_derivative_node(y, x, k);
    }
  }
  const gen inner = ode_canonical_derivatives(e.symb().argument, x, y, ctx);
  return gen_symbolic(e.symb().operation, inner);
}

}  // namespace

gen ode_constant(int n, const eval_context*) { return gen_from_identifier(identifier_from_string("c_" + std::to_string(n))); }

gen integrate_without_abs(const gen& e, const gen& x, const eval_context* ctx) {
  ode_ln_abs_guard guard(ctx);
  return integrate_wrt(e, x, ctx);
}

int ode_order(const gen& e, const gen& y) {
  int order = -1;
  for (const gen& k : lvar_depending_on_recursive(e, y)) {
    if (gen_equal(k, y)) {
      if (order < 0) order = 0;
      continue;
    }
    const int o = ode_node_order(k, y);
    if (o > order) order = o;
  }
  return order;
}

void ode_derivative_order(const gen& e, const gen& x, int& order, gen& f, const eval_context* ctx) {
  if (!gen_is_symbolic_of(e, fn_diff)) {
    order = 0;
    f = e;
    return;
  }
  const gen& arg = e.symb().argument;
  if (arg.type != _VECT) {
    ode_derivative_order(arg, x, order, f, ctx);
    ++order;
    return;
  }
  const vecteur& v = arg.vect();
  if (v.size() < 2 || !gen_equal(v[1], x)) raise_bad_argument_value(ctx);
  ode_derivative_order(v[0], x, order, f, ctx);
  if (v.size() >= 3 && v[2].type == _SMALLINT_)
    order += v[2].val;
  else
    ++order;
}

gen ode_function_name(const gen& e, const gen& x, const eval_context* ctx) {
  gen f, a;
  if (!ode_is_application(e, f, a) || !gen_equal(a, x) || f.type != _IDNT) raise_bad_argument_value(ctx);
  return f;
}

bool ode_linear_coefficients(const gen& e, const gen& x, const gen& y, int n, vecteur& coefficients,
                             const eval_context* ctx) {
  // Every derivative and y itself become placeholders at once, so that y
  // inside a derivative node is not taken for y.
  vecteur nodes, holders;
  for (int k = n; k >= 0; --k) {
    nodes.push_back(ode_derivative_node(y, x, k));
    holders.push_back(gen_from_identifier(identifier_from_string(" u" + std::to_string(k))));
  }
  const gen ep = gen_eval(subst_vecteur(e, nodes, holders, true, ctx), 1, ctx);
  if (gen_contains_identifier(ep, y)) return false;
  vecteur zeros(holders.size(), gen(0));
  const gen b = gen_eval(subst_vecteur(ep, holders, zeros, false, ctx), 1, ctx);
  coefficients.clear();
  gen rebuilt = b;
  for (std::size_t i = 0; i < holders.size(); ++i) {
    gen a, rest;
    if (!gen_is_linear_in(ep, holders[i], a, rest, ctx)) return false;
    for (const gen& h : holders)
      if (gen_contains_identifier(a, h)) return false;
    coefficients.push_back(a);
    rebuilt = gen_add(rebuilt, gen_mul(a, holders[i]));
  }
  if (!gen_is_exactly_zero(cmd_normal(gen_sub(ep, rebuilt), ctx))) return false;
  coefficients.push_back(b);
  return true;
}

namespace {

// The equation as the solver works on it: a difference in which the sought
// function is the identifier y (y becomes that identifier when it is given
// as an application y(x)) and its derivatives are derivative nodes.
gen ode_normalised_equation(const gen& equation, const gen& x, gen& y, const eval_context* ctx) {
  gen e = equation;
  if (y.type == _IDNT) {
    const gen yx = gen_symbolic(fn_of, gen_from_vecteur(vecteur{y, x}, VECT_SEQUENCE));
    e = ode_applications_to_function(e, x, y);
    e = subst(e, y, yx, true, ctx);
  } else {
    y = ode_function_name(y, x, ctx);
  }
  e = gen_eval_default_level(e, ctx);
  e = equations_to_differences(e);
  e = ode_applications_to_function(e, x, y);
  return ode_canonical_derivatives(e, x, y, ctx);
}

// The constant solutions y = k of a first-order equation: the values k
// free of x for which the equation with y = k and y' = 0 vanishes. The
// methods that separate the variables lose them (y' = y^2 has y = 0 beside
// the family 1/(c_0 - x)).
vecteur ode_constant_solutions(const gen& equation, const gen& x, const gen& y0, const eval_context* ctx) {
  gen y = y0;
  const gen e = ode_normalised_equation(equation, x, y, ctx);
  const gen k = gen_from_identifier(identifier_from_string(" k"));
  const gen at_k =
      gen_eval(subst(subst(e, ode_derivative_node(y, x, 1), gen(0), true, ctx), y, k, true, ctx), 1, ctx);
  vecteur out;
  vecteur candidates;
  try {
    candidates = solve_for_identifier(at_k, k, 0, ctx);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return out;
  }
  for (const gen& c : candidates)
    if (!gen_contains_identifier(c, x) && !gen_contains_identifier(c, k) &&
        gen_is_exactly_zero(cmd_normal(subst(at_k, k, c, false, ctx), ctx)))
      out.push_back(c);
  return out;
}

}  // namespace

gen ode_solve(const gen& equations, const gen& x0, const gen& y0, vecteur& constants, const eval_context* ctx) {
  gen x = x0, y = y0;
  if (x.type == _VECT && x.vect().size() == 1) x = x.vect()[0];
  if (x.type != _IDNT || y.type == _VECT) raise_bad_argument_value(ctx);
  const gen flat = split_by_operator_to_list(equations, fn_and);
  if (flat.type == _VECT) return ode_solve_with_conditions(flat.vect(), x, y, ctx);

  constants.clear();
  const gen e = ode_normalised_equation(flat, x, y, ctx);
  const int n = ode_order(e, y);
  if (n < 1) raise_bad_argument_value(ctx);

  vecteur a;
  if (ode_linear_coefficients(e, x, y, n, a, ctx)) {
    if (n == 1) {
      const gen& a1 = a[0];
      const gen& a0 = a[1];
      const gen& b = a[2];
      const gen A = integrate_without_abs(gen_div(a0, a1), x, ctx);
      const gen mu = simplify_core(ode_call(fn_exp, A, ctx), ctx);
      const gen c0 = ode_constant(0, ctx);
      constants.push_back(c0);
      const gen particular = integrate_without_abs(gen_mul(gen_neg(gen_div(b, a1)), mu), x, ctx);
      // A particular solution plus c_0 times the solution exp(-A) of the
      // homogeneous equation, that one taken as it is rather than as
      // 1/mu: y' = y gives c_0*exp(x), not c_0/exp(-x).
      const gen homogeneous = simplify_core(ode_call(fn_exp, gen_neg(A), ctx), ctx);
      return gen_add(cmd_ratnormal(gen_div(particular, mu)), gen_mul(c0, homogeneous));
    }
    bool constant = true;
    for (int k = 0; k <= n; ++k)
      if (!gen_is_exactly_zero(derive_wrt(a[static_cast<std::size_t>(k)], x, ctx))) constant = false;
    if (constant) {
      // A transform left open (a right-hand side integrate cannot close,
      // a characteristic factor of degree 3 or more) would show the
      // internal variable: the other methods are tried instead.
      vecteur attempt = constants;
      const gen r = ode_constant_coefficients(a, n, x, attempt, ctx);
      if (!gen_contains_identifier(r, ode_placeholder_t())) {
        constants = attempt;
        return r;
      }
    }
  }

  // Reduction of the order when y itself does not occur.
  vecteur nodes, holders;
  for (int k = 1; k <= n; ++k) {
    nodes.push_back(ode_derivative_node(y, x, k));
    holders.push_back(ode_derivative_placeholder(k - 1));
  }
  const gen without_derivatives = subst_vecteur(e, nodes, holders, true, ctx);
  if (!gen_contains_identifier(without_derivatives, y)) {
    vecteur lower;
    lower.push_back(y);
    for (int k = 1; k < n; ++k) lower.push_back(ode_derivative_node(y, x, k));
    const gen reduced = subst_vecteur(e, nodes, lower, true, ctx);
    const gen z = ode_solve(reduced, x, y, constants, ctx);
    const gen c = ode_constant(static_cast<int>(constants.size()), ctx);
    constants.push_back(c);
    if (z.type == _VECT) {
      vecteur out;
      for (const gen& zi : z.vect()) out.push_back(gen_add(integrate_without_abs(zi, x, ctx), c));
      return gen_from_vecteur(std::move(out), z.subtype);
    }
    return gen_add(integrate_without_abs(z, x, ctx), c);
  }
  if (n != 1) raise_bad_argument_value_msg("Unable to solve diff eq");
  return ode_solve_first_order(e, x, y, constants, ctx);
}

namespace {

// The conditions problem[1..] as differences with the sought function
// replaced by G: y^(k)(a) becomes the k-th derivative of G at a.
vecteur ode_conditions_at(const vecteur& problem, const gen& x, const gen& y0, const gen& G,
                          const eval_context* ctx) {
  gen y = y0;
  if (y.type != _IDNT) y = ode_function_name(y, x, ctx);
  vecteur conditions = equations_to_differences_list(vecteur(problem.begin() + 1, problem.end()));
  // The occurrences y^(k)(a) in the conditions.
  vecteur occurrences, points;
  std::vector<int> orders;
  int K = 0;
  for (const gen& c : conditions) {
    for (const gen& node : gen_collect_nodes_of_op(c, fn_of)) {
      gen f, a;
      if (!ode_is_application(node, f, a)) continue;
      int k = 0;
      gen g;
      ode_derivative_order(f, x, k, g, ctx);
      if (!gen_equal(g, y)) continue;
      if (a.type == _VECT && !a.vect().empty()) a = a.vect()[0];
      occurrences.push_back(node);
      points.push_back(a);
      orders.push_back(k);
      if (k > K) K = k;
    }
  }
  vecteur D{G};
  for (int k = 1; k <= K; ++k) D.push_back(derive_wrt(D.back(), x, ctx));
  vecteur values;
  for (std::size_t i = 0; i < occurrences.size(); ++i)
    values.push_back(subst(D[static_cast<std::size_t>(orders[i])], x, points[i], false, ctx));
  for (gen& c : conditions) c = gen_eval_default_level(subst_vecteur(c, occurrences, values, true, ctx), ctx);
  return conditions;
}

// G, free of constants, meets every condition exactly.
bool ode_meets_conditions(const vecteur& problem, const gen& x, const gen& y, const gen& G, const eval_context* ctx) {
  for (const gen& c : ode_conditions_at(problem, x, y, G, ctx))
    if (!gen_is_exactly_zero(cmd_normal(c, ctx))) return false;
  return true;
}

// The magnitude of v as a finite double, or -1 when v has no such value
// (a symbol left, an undefined or infinite value).
double ode_magnitude(const gen& v, const eval_context* ctx) {
  gen a;
  try {
    // The value first (in long floats: a pole of the exact form may
    // round to a division by zero in doubles), then its modulus: the
    // modulus of the exact form may not close.
    if (!gen_try_evalf_decision(v, a, ctx)) return -1;
    a = gen_evalf_double(gen_abs(a, ctx), 1, ctx);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return -1;
  }
  if (a.type != _DOUBLE_ || !std::isfinite(a.dbl)) return -1;
  return a.dbl;
}

// A fitted solution G (free of constants) that numerically misses one of
// the conditions, or that does not satisfy the equation at a point where a
// condition is given, is no solution of the problem: the solver of the
// conditions may return spurious roots (a value it cannot tell from the
// pole of a radical), and a squared family holds the solutions of both
// signs of a square root. Only a clear numeric miss counts: a value that
// cannot be approximated (a removable singularity, a parameter left)
// keeps G.
bool ode_clearly_misses(const vecteur& problem, const gen& x, const gen& y0, const gen& G, int n,
                        const eval_context* ctx) {
  constexpr double tolerance = 1e-8;
  gen y = y0;
  const gen e = ode_normalised_equation(problem[0], x, y, ctx);
  vecteur nodes, D;
  gen d = G;
  for (int k = 0; k <= n; ++k) {
    nodes.push_back(ode_derivative_node(y, x, k));
    D.push_back(d);
    if (k < n) d = derive_wrt(d, x, ctx);
  }
  const gen at_G = subst_vecteur(e, nodes, D, true, ctx);
  const vecteur conditions = ode_conditions_at(problem, x, y0, G, ctx);
  vecteur points;
  const gen given = gen_from_vecteur(vecteur(problem.begin() + 1, problem.end()));
  for (const gen& node : gen_collect_nodes_of_op(given, fn_of)) {
    gen f, a;
    if (!ode_is_application(node, f, a)) continue;
    if (a.type == _VECT && !a.vect().empty()) a = a.vect()[0];
    if (!gen_contains_identifier(a, x)) points.push_back(a);
  }
  for (const gen& c : conditions) {
    const double m = ode_magnitude(c, ctx);
    if (m > tolerance) {
      // The scale of the values the condition compares.
      double scale = 1;
      for (const gen& p : points) {
        const double v = ode_magnitude(subst(G, x, p, false, ctx), ctx);
        if (v > 0) scale += v;
      }
      if (m > tolerance * scale) return true;
    }
  }
  // The equation clearly fails at a point p: a finite residual well above
  // the size of the derivatives there.
  const auto fails_at = [&](const gen& p) {
    const double r = ode_magnitude(subst(at_G, x, p, false, ctx), ctx);
    if (r < 0) return false;
    double scale = 1;
    for (const gen& v : D) {
      const double m = ode_magnitude(subst(v, x, p, false, ctx), ctx);
      if (m > 0) scale += m;
    }
    return r > tolerance * scale;
  };
  // At the point itself, and on both sides of it (where the equation may
  // hold by accident: y' = x*sqrt(y) at x = 0 for either sign of the
  // root); a solution defined on one side only is kept.
  const gen h = gen_div(gen(1), gen(1024));
  for (const gen& p : points)
    if (fails_at(p) || (fails_at(gen_add(p, h)) && fails_at(gen_sub(p, h)))) return true;
  return false;
}

}  // namespace

gen ode_solve_with_conditions(const vecteur& problem, const gen& x, const gen& y, const eval_context* ctx) {
  if (problem.empty()) raise_bad_argument_value(ctx);
  vecteur constants;
  const gen G = ode_solve(problem[0], x, y, constants, ctx);
  if (G.type != _VECT) return ode_apply_conditions(problem, x, y, G, constants, ctx);
  vecteur out;
  for (const gen& g : G.vect()) {
    if (g.type == _VECT)
      eval_context_log_stream(ctx) << "Boundary conditions for parametric curve not implemented" << std::endl;
    const gen r = ode_apply_conditions(problem, x, y, g, constants, ctx);
    // With conditions every result is a list of solutions; without, a
    // curve comes back as itself and stays one element.
    if (r.type == _VECT && problem.size() > 1)
      out.insert(out.end(), r.vect().begin(), r.vect().end());
    else
      out.push_back(r);
  }
  if (problem.size() < 2) return gen_from_vecteur(std::move(out));
  // The families of a first-order equation may miss solutions (the
  // constant ones, singular curves): the constant solutions meeting the
  // conditions are added, and when nothing meets them the answer says that
  // the solver cannot tell, not that there is no solution.
  for (const gen& k : ode_constant_solutions(problem[0], x, y, ctx))
    if (vecteur_position(out, k) == 0 && ode_meets_conditions(problem, x, y, k, ctx)) out.push_back(k);
  if (out.empty()) raise_bad_argument_value_msg("Unable to solve diff eq");
  return gen_from_vecteur(std::move(out));
}

gen ode_apply_conditions(const vecteur& problem, const gen& x, const gen& y, const gen& G, const vecteur& all,
                         const eval_context* ctx) {
  if (problem.size() < 2) return G;
  // Only the constants G holds are solved for: a method tried and left
  // may have named one that the solution found does not use (the family
  // of y' + 2*y = exp(x)/y holds c_1 alone), and a constant left free
  // would leave no fitted solution.
  vecteur constants;
  for (const gen& c : all)
    if (gen_contains_identifier(G, c)) constants.push_back(c);
  if (constants.empty()) constants = all;
  const vecteur conditions = ode_conditions_at(problem, x, y, G, ctx);
  gen y_name = y;
  const int order = ode_order(ode_normalised_equation(problem[0], x, y_name, ctx), y_name);
  const auto solve_for_constants = [&](bool complex) {
    ode_syntax_mode_guard guard(ctx);
    settings_guard complex_guard(ctx);
    if (complex) eval_context_set_complex_mode(true, ctx);
    const gen solutions = cmd_solve(
        gen_from_vecteur(vecteur{gen_from_vecteur(conditions), gen_from_vecteur(constants)}, VECT_SEQUENCE), ctx);
    // A system the solver cannot handle (not rational in the constants: it
    // answers with an explanatory string) is no proof that no solution
    // fits.
    if (solutions.type != _VECT) raise_bad_argument_value_msg("Unable to solve diff eq");
    for (const gen& sol : solutions.vect())
      if (sol.type == _STRING) raise_bad_argument_value_msg("Unable to solve diff eq");
    vecteur out;
    for (const gen& sol : solutions.vect()) {
      vecteur vals = sol.type == _VECT ? sol.vect() : vecteur{sol};
      if (vals.size() != constants.size()) continue;
      const gen fitted = gen_eval_default_level(subst_vecteur(G, constants, vals, false, ctx), ctx);
      if (complex && gen_contains_complex(fitted)) continue;
      if (!ode_clearly_misses(problem, x, y, fitted, order, ctx)) out.push_back(fitted);
    }
    return out;
  };
  vecteur out = solve_for_constants(eval_context_complex_mode(ctx));
  // A real solution may need a complex constant: 1/(1 - exp(-x - c_0))
  // takes y(0) = 1/2 at c_0 = -i*pi, which gives 1/(exp(-x) + 1).
  if (out.empty() && !eval_context_complex_mode(ctx)) out = solve_for_constants(true);
  return gen_from_vecteur(std::move(out));
}

gen cmd_desolve(const gen& args, const eval_context* ctx) {
  vecteur constants;
  const bool list = args.type == _VECT;
  if (!list || (!args.vect().empty() && gen_is_symbolic_of(args.vect().back(), fn_equal))) {
    const vecteur apps = gen_collect_nodes_of_op(args, fn_of);
    if (!apps.empty()) {
      gen f, t;
      if (ode_is_application(apps.front(), f, t)) return ode_solve(args, t, f, constants, ctx);
    }
    return cmd_desolve(gen_from_vecteur(vecteur{args, letter_gen('y')}, VECT_SEQUENCE), ctx);
  }
  vecteur r = args.vect();
  if (r.size() > 1 && r[1].type == _VECT && r[1].vect().size() == 2) {
    const vecteur ab = r[1].vect();
    r.erase(r.begin() + 1);
    r.insert(r.begin() + 1, ab.begin(), ab.end());
  }
  if (r.size() == 2) {
    gen f, t;
    if (ode_is_application(r[1], f, t)) return ode_solve(r[0], t, f, constants, ctx);
    return ode_solve(r[0], letter_gen('x'), r[1], constants, ctx);
  }
  if (r.size() == 3) return ode_solve(r[0], r[1], r[2], constants, ctx);
  raise_bad_argument_value(ctx);
}

ZARN_STARTUP_CODE void register_ode_commands() {
  constexpr int function_name_token = 1;
  static const unary_function_eval laplace_object(cmd_laplace, "laplace");
  fn_laplace = function_ref_register(&laplace_object, 0, function_name_token);
  static const unary_function_eval ilaplace_object(cmd_ilaplace, "ilaplace");
  fn_ilaplace = function_ref_register(&ilaplace_object, 0, function_name_token);
  static const unary_function_eval desolve_object(cmd_desolve, "desolve");
  fn_desolve = function_ref_register(&desolve_object, 1, function_name_token);
  static const unary_function_eval dsolve_object(cmd_desolve, "dsolve");
  function_ref_register(&dsolve_object, 1, function_name_token);
  laplace_internal_variable();
}

}  // namespace zarn
