// First-order differential equations that are not linear: Clairaut's
// equation, then for each explicit form y' = F(x, y) separable equations,
// equations free of x, homogeneous equations, exact equations after an
// integrating factor in x or in y, Bernoulli equations, and right-hand
// sides in y + r x (separable in that sum). What no method solves is
// reported as an error, never as an empty list of solutions.
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "elementary/assume_commands.h"
#include "elementary/commands.h"
#include "integration/linearity.h"
#include "normal/factor_lists.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "solve/factor_split.h"
#include "solve/ode.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

gen first_order_call(const function_ref& f, const gen& u, const eval_context* ctx) {
  return function_ref_call(f, u, ctx);
}

bool first_order_free_of(const gen& e, const vecteur& vars) {
  for (const gen& v : vars)
    if (gen_contains_identifier(e, v)) return false;
  return true;
}

gen first_order_normal(const gen& e, const eval_context* ctx) { return cmd_normal(e, ctx); }

// The solutions for y of phi = 0, appended to w.
void first_order_append_solutions(const gen& phi, const gen& y, vecteur& w, const eval_context* ctx) {
  for (const gen& s : solve_for_identifier(phi, y, 3, ctx)) w.push_back(s);
}

// F as numerator and denominator expressions.
void first_order_num_den(const gen& F, gen& num, gen& den, const eval_context* ctx) {
  const vecteur l = algvar_list(F);
  gen n, d;
  gen_split_num_den(sym2r_gen(F, l, ctx), n, d);
  num = r2e_gen(n, l, ctx);
  den = r2e_gen(d, l, ctx);
}

// An identifier kept under an assumption for one scope: its previous value
// (or assumption record) in the context is put back on every exit, so that
// a user's value or assumption on the equation's variable survives.
class first_order_assumption_scope {
 public:
  first_order_assumption_scope(const gen& id, const eval_context* ctx) : id_(id), ctx_(ctx) {
    if (ctx_ && id.type == _IDNT) {
      table_ = &slot_table(id.idnt().name, ctx_);
      const auto it = table_->find(id.idnt().name);
      had_ = it != table_->end();
      if (had_) saved_ = it->second;
      assume_core(gen_symbolic(fn_greater, gen_from_vecteur(vecteur{id, gen(0)}, VECT_SEQUENCE)), gen(0), ctx_);
      active_ = true;
    }
  }
  ~first_order_assumption_scope() {
    if (!active_) return;
    if (had_)
      (*table_)[id_.idnt().name] = saved_;
    else
      table_->erase(id_.idnt().name);
  }
  first_order_assumption_scope(const first_order_assumption_scope&) = delete;
  first_order_assumption_scope& operator=(const first_order_assumption_scope&) = delete;

 private:
  // The table a store into name goes to: the nearest child context that
  // holds it, else the top-level one.
  static std::map<std::string, gen>& slot_table(const std::string& name, const eval_context* ctx) {
    for (const eval_context* c = ctx; c && c->parent; c = c->parent)
      if (c->symbols.count(name)) return const_cast<eval_context*>(c)->symbols;
    return const_cast<eval_context*>(ctx->top ? ctx->top : ctx)->symbols;
  }

  gen id_;
  const eval_context* ctx_;
  std::map<std::string, gen>* table_ = nullptr;
  gen saved_;
  bool had_ = false;
  bool active_ = false;
};

// The normal form of e is zero. The normal form of some sums of radicals
// over several variables (sqrt(t x + t y) - sqrt(x + y)) raises instead of
// answering: the test of a method then fails, so that the method does not
// apply rather than the whole equation erring.
bool normal_form_is_zero(const gen& e, const eval_context* ctx) {
  try {
    return gen_is_exactly_zero(cmd_non_recursive_normal(e, ctx));
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return false;
  }
}

// Clairaut: e = a y - t x - g(t) a with a free of x, y and t. w gets the
// general solution and the singular solution as a curve in t.
bool first_order_clairaut(const gen& e, const gen& x, const gen& y, const gen& c, vecteur& w,
                          const eval_context* ctx) {
  const gen& t = ode_placeholder_t();
  gen a, e1, k, b, j, i;
  if (!gen_is_linear_in(e, y, a, e1, ctx) || !first_order_free_of(a, {x, y, t})) return false;
  if (!gen_is_linear_in(e1, x, k, b, ctx) || !first_order_free_of(b, {x, y})) return false;
  if (!gen_is_linear_in(k, t, j, i, ctx) || !gen_is_exactly_zero(i) || !first_order_free_of(j, {x, y, t}))
    return false;
  if (gen_is_exactly_zero(a) || !gen_is_one(cmd_ratnormal(gen_div(gen_neg(j), a)))) return false;
  const gen g = cmd_ratnormal(gen_div(gen_neg(b), a));
  const gen dg = derive_wrt(g, t, ctx);
  w.push_back(gen_add(gen_mul(c, x), subst(g, t, c, false, ctx)));
  w.push_back(gen_from_vecteur(
      vecteur{cmd_normal(gen_neg(dg), ctx), cmd_normal(gen_add(gen_neg(gen_mul(t, dg)), g), ctx)}));
  return true;
}

bool first_order_separable(const gen& F, const gen& x, const gen& y, const gen& c, vecteur& w,
                           const eval_context* ctx) {
  gen fx(1), fy(1);
  if (!split_factors_by_variable(factors_list(F, x, ctx), x, y, fx, fy, ctx)) return false;
  if (!gen_contains_identifier(fy, y)) return false;
  const gen phi = gen_sub(gen_add(c, integrate_without_abs(gen_inv(fy, ctx), y, ctx)),
                          integrate_without_abs(fx, x, ctx));
  first_order_append_solutions(phi, y, w, ctx);
  return true;
}

bool first_order_without_x(const gen& F, const gen& x, const gen& y, const gen& c, vecteur& w,
                           const eval_context* ctx) {
  if (!gen_is_exactly_zero(first_order_normal(derive_wrt(F, x, ctx), ctx))) return false;
  if (debug_infolevel) eval_context_log_stream(ctx) << "Incomplete" << std::endl;
  const gen phi = gen_sub(gen_add(integrate_without_abs(gen_inv(F, ctx), y, ctx), c), x);
  first_order_append_solutions(phi, y, w, ctx);
  return true;
}

bool first_order_homogeneous(const gen& F, const gen& x, const gen& y, const gen& c, vecteur& w,
                             const eval_context* ctx) {
  const gen& t = ode_placeholder_t();
  first_order_assumption_scope t_positive(t, ctx);
  const gen scaled = subst_vecteur(F, vecteur{x, y}, vecteur{gen_mul(t, x), gen_mul(t, y)}, false, ctx);
  if (!normal_form_is_zero(gen_sub(gen_eval(scaled, 1, ctx), F), ctx)) return false;
  eval_context_log_stream(ctx) << "Homogeneous" << std::endl;
  gen G;
  {
    // The equation's variable is positive while G is formed; its own value
    // and assumptions come back afterwards.
    first_order_assumption_scope x_positive(x, ctx);
    G = cmd_non_recursive_normal(gen_sub(subst(F, y, gen_mul(t, x), false, ctx), t), ctx);
  }
  for (const gen& r : solve_for_identifier(G, t, 3, ctx)) w.push_back(gen_mul(r, x));
  const gen X = cmd_simplify(first_order_call(fn_exp, integrate_without_abs(gen_inv(G, ctx), t, ctx), ctx), ctx);
  const gen cX = gen_mul(c, X);
  w.push_back(gen_from_vecteur(vecteur{cX, gen_mul(t, cX)}, VECT_PNT));
  return true;
}

// One branch of the exact method: mu = exp(integral of r du) makes
// A dv + B du exact (A = N, B = M for a factor in x; A = M, B = N for one
// in y); Phi = mu * integral of A dv, completed in u, plus a new constant.
void first_order_exact_with_factor(const gen& r, const gen& u, const gen& v, const gen& A, const gen& B,
                                   const gen& y, vecteur& constants, vecteur& w, const eval_context* ctx) {
  const gen mu = simplify_core(first_order_call(fn_exp, integrate_without_abs(r, u, ctx), ctx), ctx);
  const gen phi1 = gen_mul(mu, integrate_without_abs(A, v, ctx));
  // The level sets Phi = constant are the solutions: without the constant
  // only one of them would be found (so the factor in y gets one too).
  const gen cm = ode_constant(static_cast<int>(constants.size()), ctx);
  constants.push_back(cm);
  const gen rest = first_order_normal(gen_sub(gen_mul(mu, B), derive_wrt(phi1, u, ctx)), ctx);
  first_order_append_solutions(gen_add(gen_add(phi1, integrate_without_abs(rest, u, ctx)), cm), y, w, ctx);
}

bool first_order_exact(const gen& F, const gen& x, const gen& y, vecteur& constants, vecteur& w,
                       const eval_context* ctx) {
  gen num, den;
  first_order_num_den(F, num, den, ctx);
  const gen M = gen_neg(num), N = den;
  const gen My = derive_wrt(M, y, ctx), Nx = derive_wrt(N, x, ctx);
  gen r = first_order_normal(gen_div(gen_sub(My, Nx), N), ctx);
  if (!gen_contains_identifier(r, y)) {
    first_order_exact_with_factor(r, x, y, N, M, y, constants, w, ctx);
    return true;
  }
  if (gen_is_exactly_zero(M)) return false;
  r = first_order_normal(gen_div(gen_sub(Nx, My), M), ctx);
  if (gen_contains_identifier(r, x)) return false;
  first_order_exact_with_factor(r, y, x, M, N, y, constants, w, ctx);
  return true;
}

// fy = y^n with n a number other than 0 and 1.
bool first_order_power_of(const gen& fy, const gen& y, gen& n) {
  if (gen_equal(fy, y)) return false;
  if (!gen_is_symbolic_of(fy, fn_pow)) return false;
  const gen& arg = fy.symb().argument;
  if (arg.type != _VECT || arg.vect().size() != 2 || !gen_equal(arg.vect()[0], y)) return false;
  n = arg.vect()[1];
  return n.type == _SMALLINT_ || n.type == _FRAC;
}

bool first_order_bernoulli(const gen& F, const gen& x, const gen& y, const gen& c, vecteur& w,
                           const eval_context* ctx) {
  const gen D = gen_sub(subst(F, y, gen_mul(gen(2), y), false, ctx), gen_mul(gen(2), F));
  gen fx(1), fy(1), n;
  // Factored in the equation's own variable, so that equations in another
  // variable than x split as well.
  vecteur factors;
  try {
    factors = factors_list(D, x, ctx);
  } catch (const std::runtime_error&) {
    // See normal_form_is_zero: such an F is no Bernoulli right-hand side.
    if (interrupted_flag) throw;
    return false;
  }
  if (!split_factors_by_variable(factors, x, y, fx, fy, ctx)) return false;
  if (!first_order_power_of(fy, y, n)) return false;
  const gen Q = first_order_normal(gen_div(fx, gen_sub(gen_pow(gen(2), n, ctx), gen(2))), ctx);
  const gen P = first_order_normal(gen_div(gen_sub(F, gen_mul(Q, gen_pow(y, n, ctx))), y), ctx);
  if (gen_contains_identifier(P, y)) return false;
  const gen one_minus_n = gen_sub(gen(1), n);
  const gen L = simplify_core(integrate_without_abs(gen_mul(gen_neg(one_minus_n), P), x, ctx), ctx);
  const gen I = integrate_without_abs(gen_mul(gen_mul(one_minus_n, Q), first_order_call(fn_exp, L, ctx)), x, ctx);
  const gen z = gen_mul(gen_add(I, c), first_order_call(fn_exp, gen_neg(L), ctx));
  // z^(1/(1-n)) with a negative exponent as a quotient: 1/z rather than
  // z^-1 (its exponentials brought to the numerator by the normal form),
  // 1/sqrt(z) rather than sqrt(z)^-1.
  const gen exponent = gen_inv(one_minus_n, ctx);
  gen root;
  if (gen_is_strictly_positive(exponent, ctx))
    root = gen_pow(z, exponent, ctx);
  else if (gen_is_minus_one(exponent))
    root = cmd_normal(gen_inv(z, ctx), ctx);
  else
    root = gen_inv(gen_pow(z, gen_neg(exponent), ctx), ctx);
  w.push_back(root);
  if (n.type == _SMALLINT_ && (n.val % 2 != 0)) w.push_back(gen_neg(root));
  return true;
}

// y' = F(x, y) with F a function of u = y + r x alone (r constant):
// u' = F + r is separable in u, so the solutions for u of
// c + integral of du/(G(u) + r) - x = 0, G(u) = F(x, u - r x), give
// y = u - r x. y' = (y + x)^2 becomes u' = u^2 + 1 and y = tan(x - c) - x.
bool first_order_linear_argument(const gen& F, const gen& x, const gen& y, const gen& c, vecteur& w,
                                 const eval_context* ctx) {
  const gen Fy = derive_wrt(F, y, ctx);
  if (gen_is_exactly_zero(first_order_normal(Fy, ctx))) return false;
  const gen r = first_order_normal(gen_div(derive_wrt(F, x, ctx), Fy), ctx);
  if (gen_is_exactly_zero(r) || !first_order_free_of(r, {x, y})) return false;
  const gen u = gen_from_identifier(identifier_from_string(" u"));
  const gen G = first_order_normal(subst(F, y, gen_sub(u, gen_mul(r, x)), false, ctx), ctx);
  if (gen_contains_identifier(G, x)) return false;
  const gen phi = gen_sub(gen_add(c, integrate_without_abs(gen_inv(gen_add(G, r), ctx), u, ctx)), x);
  vecteur us;
  try {
    us = solve_for_identifier(phi, u, 3, ctx);
  } catch (const std::runtime_error&) {
    // The implicit solution holds the internal unknown u: no message of
    // the solver names it.
    if (interrupted_flag) throw;
    return false;
  }
  for (const gen& s : us) w.push_back(gen_sub(s, gen_mul(r, x)));
  return true;
}

// A user-visible parameter for the curves: t unless the problem uses it.
gen first_order_curve_parameter(const gen& x, const gen& y, const gen& e) {
  for (char ch : {'t', 'u', 'v', 's'}) {
    const gen& p = letter_gen(ch);
    if (!gen_equal(p, x) && !gen_equal(p, y) && !gen_contains_identifier(e, p)) return p;
  }
  return gen_from_identifier(identifier_from_string("t_"));
}

[[noreturn]] void unable_to_solve() { raise_bad_argument_value_msg("Unable to solve diff eq"); }

}  // namespace

gen ode_solve_first_order(const gen& e0, const gen& x, const gen& y, vecteur& constants, const eval_context* ctx) {
  const gen& t = ode_placeholder_t();
  constants.push_back(ode_constant(0, ctx));
  const gen e = gen_eval(subst(e0, symb_diff(y, x), t, true, ctx), 1, ctx);
  vecteur w;
  if (!first_order_clairaut(e, x, y, constants.back(), w, ctx)) {
    const vecteur forms = solve_for_identifier(e, t, 3, ctx);
    if (forms.empty()) unable_to_solve();
    for (const gen& F : forms) {
      const gen& c = constants.back();
      const std::size_t found = w.size();
      if (!first_order_separable(F, x, y, c, w, ctx) && !first_order_without_x(F, x, y, c, w, ctx) &&
          !first_order_homogeneous(F, x, y, c, w, ctx) && !first_order_exact(F, x, y, constants, w, ctx) &&
          !first_order_bernoulli(F, x, y, constants.front(), w, ctx))
        first_order_linear_argument(F, x, y, c, w, ctx);
      // No method, or one that found no solution for y: an empty or
      // partial list would read as the solutions.
      if (w.size() == found) unable_to_solve();
    }
  }
  // The curves are given in a visible parameter: the placeholder " t"
  // never reaches a result.
  const gen p = first_order_curve_parameter(x, y, e0);
  for (gen& s : w) s = subst(s, t, p, false, ctx);
  return gen_from_vecteur(std::move(w));
}

}  // namespace zarn
