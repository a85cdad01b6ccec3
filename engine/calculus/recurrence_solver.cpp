// seqsolve and the particular solutions of linear recurrences.
#include "calculus/recurrence_solver.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

#include "aliases/library_commands.h"
#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/argument_readers.h"
#include "calculus/derive.h"
#include "calculus/range_product.h"
#include "calculus/subst.h"
#include "integration/f_of_f.h"
#include "integration/sum_command.h"
#include "integration/sum_terms.h"
#include "linalg/determinant.h"
#include "linalg/eigen.h"
#include "normal/commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "solve/helpers.h"
#include "solve/linsolve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/read_number.h"

namespace zarn {

namespace {

// The search for a point where t/P(n) is defined, in the particular
// solution of a term c^n P(n), stops after this many values of n (the term
// then stays unsolved).
constexpr int defined_point_search_limit = 100;

void recurrence_log(const eval_context* ctx, const char* line) { eval_context_log_stream(ctx) << line << '\n'; }

gen recurrence_sequence(const vecteur& v) { return gen_from_vecteur(v, VECT_SEQUENCE); }

bool is_free_of(const gen& e, const gen& n, const eval_context* ctx) {
  return gen_is_exactly_zero(cmd_normal(derive_wrt(e, n, ctx), ctx));
}

// The homogeneous coefficient a that linear_apply hands to the leaf: its
// operations take no argument beyond the term, so the coefficient of the
// running solve is kept here for the time of one call (a nested solve
// keeps its own and restores the outer one), one per thread: sessions
// evaluating in parallel each solve their own recurrence.
class leaf_coefficient {
 public:
  explicit leaf_coefficient(const gen& a) : saved_(current()) { current() = a; }
  ~leaf_coefficient() { current() = saved_; }
  leaf_coefficient(const leaf_coefficient&) = delete;
  leaf_coefficient& operator=(const leaf_coefficient&) = delete;
  static gen& current() {
    static thread_local gen a;
    return a;
  }

 private:
  gen saved_;
};

gen hypergeometric_leaf(const gen& t, const gen& n, gen& rem, const eval_context* ctx) {
  return hypergeometric_particular_solution(t, n, leaf_coefficient::current(), rem, ctx);
}

// A particular solution of y(n+1) = a y(n) + e(n), e split into terms by
// linear_apply; what no term method solves is left in rem.
gen particular_solution(const gen& e, const gen& n, const gen& a, gen& rem, const eval_context* ctx) {
  const leaf_coefficient held(a);
  rem = gen(0);
  return linear_apply(e, n, rem, ctx, hypergeometric_leaf);
}

// The value at n = 0.
gen at_zero(const gen& e, const gen& n, const eval_context* ctx) { return subst_quoted(e, n, gen(0), ctx); }

// u(n) = p(n) + (u0 - p(0)) a^n for y(n+1) = a y(n) + b(n), a free of n;
// false (the reason logged) when a part stays unsolved.
bool first_order_constant_coefficient(const gen& a, const gen& b, const gen& u0, const gen& n, gen& result,
                                      const eval_context* ctx) {
  // a^n has no value at n = 0 when a is 0.
  if (gen_is_exactly_zero(cmd_normal(a, ctx))) {
    recurrence_log(ctx, "Unable to handle coeff of homogeneous part");
    return false;
  }
  gen rem;
  const gen p = particular_solution(b, n, a, rem, ctx);
  if (!gen_is_exactly_zero(cmd_normal(rem, ctx))) {
    recurrence_log(ctx, "Unable to solve recurrence");
    return false;
  }
  const gen start = cmd_normal(gen_sub(u0, at_zero(p, n, ctx)), ctx);
  result = gen_add(p, gen_mul(start, gen_pow(a, n, ctx)));
  return true;
}

// The coefficients of e in n, highest power first, when e is a polynomial
// in n with coefficients free of n.
bool coefficients_in(const gen& e, const gen& n, vecteur& out, const eval_context* ctx) {
  const gen c = cmd_e2r(recurrence_sequence(vecteur{e, n}), ctx);
  if (c.type != _VECT) {
    if (!is_free_of(c, n, ctx)) return false;
    out = vecteur{c};
    return true;
  }
  for (const gen& g : c.vect())
    if (!is_free_of(g, n, ctx)) return false;
  out = c.vect();
  return true;
}

gen dense_in(const vecteur& c, const gen& n) {
  gen s(0);
  const int d = static_cast<int>(c.size()) - 1;
  for (int i = 0; i <= d; ++i) s = gen_add(s, gen_mul(c[i], gen_pow_int(n, d - i)));
  return s;
}

// u(n+1) = a(n) u(n) + b(n) with a rational in n: a = c P(n)/Q(n) from the
// hypergeometric split of a, the homogeneous solution h(n) = c^n prod P(k)
// / prod Q(k) over k = 0 .. n-1, and a polynomial particular solution.
// x is the state variable of e = a x + b.
bool first_order_variable_coefficient(const gen& a, const gen& b, const gen& u0, const gen& n, const gen& x,
                                      gen& result, const eval_context* ctx) {
  vecteur V;
  polynome P, Q, R;
  if (!hypergeometric_ratio_split(a, n, V, P, Q, R, ctx)) {
    recurrence_log(ctx, "Cst part must be hypergeometric");
    return false;
  }
  // Accepted when a = c P(n)/Q(n) with c free of n, and the products of P
  // and Q over 0 .. n-1 have closed forms (no factor vanishing there).
  const gen z = cmd_normal(gen_div(gen_mul(a, r2e_gen(gen_from_polynome(Q), V, ctx)),
                                   r2e_gen(gen_from_polynome(P), V, ctx)),
                           ctx);
  // The products run over a private index, n being their upper bound.
  vecteur W = V;
  W[0] = gen_from_identifier(identifier_from_string(" k"));
  gen ratio;
  if (!is_free_of(z, n, ctx) || !rational_range_product(P, Q, W, gen(0), gen_sub(n, gen(1)), ratio, ctx)) {
    recurrence_log(ctx, "Unable to handle coeff of homogeneous part");
    return false;
  }
  const gen c = at_zero(z, n, ctx);
  const gen h = gen_mul(gen_pow(c, n, ctx), ratio);
  const gen h0 = cmd_normal(at_zero(h, n, ctx), ctx);
  if (gen_is_exactly_zero(b)) {
    result = gen_mul(cmd_normal(gen_div(u0, h0), ctx), h);
    return true;
  }
  // The particular solution: e = N/D with N = N1(n) x + N0(n), and
  // -D(n) y(n+1) + N1(n) y(n) + N0(n) = 0 for a polynomial y.
  const gen e = gen_add(gen_mul(a, x), b);
  vecteur vars{n};
  lvar_collect(e, vars);
  gen num, den;
  gen_split_num_den(sym2r_gen(e, vars, ctx), num, den);
  vecteur Nc, Dc, y;
  bool found = coefficients_in(r2e_gen(num, vars, ctx), n, Nc, ctx) &&
               coefficients_in(r2e_gen(den, vars, ctx), n, Dc, ctx);
  if (found) {
    vecteur Bc, Cc;
    for (const gen& g : Nc) {
      Bc.push_back(derive_wrt(g, x, ctx));
      Cc.push_back(subst_quoted(g, x, gen(0), ctx));
    }
    Bc = modpoly_trim_mod(Bc, nullptr);
    Cc = modpoly_trim_mod(Cc, nullptr);
    found = polynomial_particular_solution(vecteur_negate(Dc), Bc, Cc, y, ctx);
  }
  if (!found) {
    recurrence_log(ctx, "Unable to find a particular solution for inhomogeneous part");
    return false;
  }
  const gen p = dense_in(y, n);
  result = gen_add(p, gen_mul(cmd_normal(gen_div(gen_sub(u0, at_zero(p, n, ctx)), h0), ctx), h));
  return true;
}

// y(n+1) = A y(n) + B(n) for a constant square matrix A: in the Jordan
// basis A = P J P^-1 the components are solved from the last one up, each
// a first-order recurrence whose inhomogeneous part takes the components
// already solved. m is the number of expressions given: one expression
// (an order-k recurrence in state form) has its initial values oldest
// first and its result is u(n), the first state component shifted back.
bool constant_matrix_system(const vecteur& A, const vecteur& B, vecteur init, std::size_t m, const gen& n,
                            gen& result, const eval_context* ctx) {
  const std::size_t k = A.size();
  vecteur P, J;
  matrix_egv_jordan(A, P, J, ctx, true, false);
  if (J.size() != k || P.size() != k) return false;
  // Eigenvalues found only numerically would make an exact recurrence's
  // closed form approximate.
  if (!vecteur_has_approx(A) && (vecteur_has_approx(P) || vecteur_has_approx(J))) return false;
  for (std::size_t i = 0; i < k; ++i)
    if (J[i].type != _VECT || J[i].vect().size() != k || gen_is_exactly_zero(cmd_normal(J[i].vect()[i], ctx))) {
      // A zero eigenvalue: 0^n has no value at n = 0.
      recurrence_log(ctx, "Unable to handle coeff of homogeneous part");
      return false;
    }
  const vecteur Pinv = matrix_inverse(P, ctx);
  if (m == 1) std::reverse(init.begin(), init.end());
  const vecteur G = matrix_vector_mul(Pinv, init);
  const vecteur H = matrix_vector_mul(Pinv, B);
  vecteur y(k, gen(0));
  for (std::size_t r = k; r-- > 0;) {
    check_user_interruption();
    const vecteur& row = J[r].vect();
    gen t = H[r];
    for (std::size_t j = r + 1; j < k; ++j) t = gen_add(t, gen_mul(row[j], y[j]));
    t = cmd_normal(t, ctx);
    gen rem;
    const gen p = particular_solution(t, n, row[r], rem, ctx);
    if (!gen_is_exactly_zero(cmd_normal(rem, ctx))) {
      recurrence_log(ctx, "Unable to solve recurrence");
      return false;
    }
    y[r] = gen_add(p, gen_mul(cmd_normal(gen_sub(G[r], at_zero(p, n, ctx)), ctx), gen_pow(row[r], n, ctx)));
  }
  const vecteur Y = matrix_vector_mul(P, y);
  if (m == 1) {
    result = cmd_normal(subst_quoted(Y[0], n, gen_sub(n, gen(static_cast<int>(k) - 1)), ctx), ctx);
    return true;
  }
  vecteur out;
  for (const gen& g : Y) out.push_back(cmd_normal(g, ctx));
  result = gen_from_vecteur(out);
  return true;
}

}  // namespace

gen hypergeometric_particular_solution(const gen& t, const gen& n, const gen& a, gen& rem, const eval_context* ctx) {
  rem = gen(0);
  if (gen_is_exactly_zero(t)) return gen(0);
  vecteur V;
  polynome P, Q, R;
  if (!hypergeometric_ratio_split(t, n, V, P, Q, R, ctx)) {
    recurrence_log(ctx, "Cst part must be hypergeometric");
    rem = t;
    return gen(0);
  }
  if (polynome_first_degree(Q) > 0 || polynome_first_degree(R) > 0) {
    recurrence_log(ctx, "Cst part must be of type a^n*P(n)");
    rem = t;
    return gen(0);
  }
  // t = g(n) c^n with g a polynomial multiple of P.
  const gen c = cmd_normal(gen_div(r2e_gen(gen_from_polynome(Q), V, ctx), r2e_gen(gen_from_polynome(R), V, ctx)), ctx);
  const gen p = r2e_gen(gen_from_polynome(P), V, ctx);
  const gen tp = gen_div(t, p);
  gen g;
  bool defined = false;
  for (int k = 0; k < defined_point_search_limit && !defined; ++k) {
    check_user_interruption();
    const gen w = cmd_normal(subst_quoted(tp, n, gen(k), ctx), ctx);
    if (gen_has_non_finite(w) || gen_is_inf(w) || gen_contains_identifier(w, symbol_infinity)) continue;
    g = cmd_normal(gen_div(gen_mul(w, p), gen_pow(c, gen(k), ctx)), ctx);
    defined = true;
  }
  if (!defined) {
    rem = t;
    return gen(0);
  }
  vecteur V2{n};
  lvar_collect(g, V2);
  lvar_collect(a, V2);
  lvar_collect(c, V2);
  const vecteur V1(V2.begin() + 1, V2.end());
  if (gen_is_exactly_zero(cmd_normal(gen_sub(a, c), ctx))) {
    // Resonance: y = a^n F(n) with F(n+1) - F(n) = g(n)/a.
    gen left(0);
    const gen F = discrete_antiderivative(cmd_normal(gen_div(g, a), ctx), n, left, ctx);
    if (!gen_is_exactly_zero(left)) rem = gen_mul(left, gen_pow(a, gen_add(n, gen(1)), ctx));
    return gen_mul(gen_pow(a, n, ctx), F);
  }
  // y = Y(n) c^n / D with c Y(n+1) - a Y(n) = G(n), Y of the degree of G,
  // its coefficients from the highest down.
  gen num, den;
  gen_split_num_den(sym2r_gen(g, V2, ctx), num, den);
  const gen D = r2e_gen(den, V2, ctx);
  vecteur b = num.type == _POLYNOME ? polynome_coeffs_in_var(num.poly(), 1) : vecteur{num};
  for (gen& bj : b) bj = r2e_gen(bj, V1, ctx);
  const int d = static_cast<int>(b.size()) - 1;
  // F[j] is the coefficient of n^j; b[d - j] that of G.
  vecteur F(static_cast<std::size_t>(d) + 1, gen(0));
  const gen gap = gen_sub(c, a);
  for (int j = d; j >= 0; --j) {
    gen s(0);
    for (int i = j + 1; i <= d; ++i) s = gen_add(s, gen_mul(gen_binomial(i, j), F[i]));
    F[j] = cmd_normal(gen_div(gen_sub(b[d - j], gen_mul(c, s)), gap), ctx);
  }
  gen Y(0);
  for (int j = 0; j <= d; ++j) Y = gen_add(Y, gen_mul(F[j], gen_pow_int(n, j)));
  return gen_div(gen_mul(Y, gen_pow(c, n, ctx)), D);
}

bool polynomial_particular_solution(const vecteur& A, const vecteur& B, const vecteur& C, vecteur& y,
                                    const eval_context* ctx) {
  if (A.empty() || B.empty() || C.empty()) return false;
  const int dA = static_cast<int>(A.size()) - 1, dB = static_cast<int>(B.size()) - 1;
  int d = static_cast<int>(C.size()) - 1 - std::max(dA, dB);
  if (dA == dB && gen_is_exactly_zero(cmd_normal(gen_add(A[0], B[0]), ctx))) ++d;
  if (d < 0) return false;
  // The unknown coefficients are private names: the coefficients of the
  // recurrence may hold any user name.
  vecteur unknowns;
  for (int i = 0; i <= d; ++i) unknowns.push_back(gen_from_identifier(identifier_from_string(" x" + std::to_string(i))));
  const modpoly shifted = modpoly_taylor_shift(unknowns, gen(1), nullptr);
  const modpoly E = modpoly_add(modpoly_add(modpoly_mul(A, shifted, nullptr), modpoly_mul(B, unknowns, nullptr), nullptr),
                                C, nullptr);
  vecteur equations;
  for (const gen& e : E) equations.push_back(cmd_normal(e, ctx));
  const vecteur s = linsolve_core(equations, unknowns, ctx);
  if (s.size() != unknowns.size()) return false;
  // A coefficient left free is a homogeneous part: taken as 0.
  y.clear();
  for (const gen& v : s) y.push_back(cmd_normal(subst_vecteur(v, unknowns, vecteur(unknowns.size(), gen(0)), false, ctx), ctx));
  return true;
}

gen cmd_seqsolve(const gen& args, const eval_context* ctx) {
  const vecteur items = args.type == _VECT ? args.vect() : vecteur{args};
  if (items.empty()) raise_too_few_arguments("", ctx);
  const gen unevaluated = gen_symbolic(fn_seqsolve, args);
  const gen& e = items[0];
  const gen v = items.size() >= 2 ? items[1] : default_variable;
  const gen init = items.size() >= 3 ? gen_eval(items[2], eval_context_eval_level(ctx), ctx) : gen(0);
  const std::size_t kv = v.type == _VECT ? v.vect().size() : 1;
  const std::size_t ki = init.type == _VECT ? init.vect().size() : 1;
  vecteur vars = v.type == _VECT ? v.vect() : vecteur{v};
  gen n;
  if (kv == ki + 1) {
    n = vars.back();
    if (n.type != _IDNT) {
      // An index that is not a name stands aside for the name " n".
      const gen blank_n = gen_from_identifier(identifier_from_string(" n"));
      vars.back() = blank_n;
      const gen renamed = subst_quoted(e, n, blank_n, ctx);
      const gen r = cmd_seqsolve(recurrence_sequence(vecteur{renamed, gen_from_vecteur(vars), init}), ctx);
      return subst_quoted(r, blank_n, n, ctx);
    }
    vars.pop_back();
  } else if (kv == ki) {
    n = gen_from_text("n", ctx);
  } else {
    raise_invalid_dimension(ctx);
  }
  for (const gen& c : vars)
    if (c.type != _IDNT) raise_bad_argument_type(ctx);
  vecteur held = vars;
  held.push_back(n);
  vecteur exprs = eval_with_quoted_vars(e.type == _VECT ? e.vect() : vecteur{e}, held, ctx);
  const std::size_t m = exprs.size(), k = vars.size();
  if (m == 0 || m > k) raise_invalid_dimension(ctx);
  // One expression of an order-k recurrence: the other state variables
  // take the older values, c_(i+1)' = c_i.
  for (std::size_t j = 0; exprs.size() < k; ++j) exprs.push_back(vars[j]);
  // A[i][j] = d e_i / d c_j, constant in the c_j when the recurrence is
  // linear; B = e - A c.
  vecteur A, B;
  for (std::size_t i = 0; i < k; ++i) {
    vecteur row;
    gen rest = exprs[i];
    for (std::size_t j = 0; j < k; ++j) {
      const gen a = derive_wrt(exprs[i], vars[j], ctx);
      for (const gen& c : vars)
        if (!is_free_of(a, c, ctx)) return unevaluated;
      row.push_back(a);
      rest = gen_sub(rest, gen_mul(a, vars[j]));
    }
    A.push_back(gen_from_vecteur(row));
    B.push_back(cmd_normal(rest, ctx));
  }
  gen result;
  if (k == 1) {
    const gen& a = A[0].vect()[0];
    const gen u0 = init.type == _VECT ? init.vect()[0] : init;
    const bool solved = is_free_of(a, n, ctx) ? first_order_constant_coefficient(a, B[0], u0, n, result, ctx)
                                              : first_order_variable_coefficient(a, B[0], u0, n, vars[0], result, ctx);
    return solved ? result : unevaluated;
  }
  for (const gen& row : A)
    for (const gen& a : row.vect())
      if (!is_free_of(a, n, ctx)) return unevaluated;
  if (init.type != _VECT || init.vect().size() != k) raise_invalid_dimension(ctx);
  return constant_matrix_system(A, B, init.vect(), m, n, result, ctx) ? result : unevaluated;
}

}  // namespace zarn
