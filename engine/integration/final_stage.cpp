// The last stage of the antiderivative core. Fractions whose kernels are
// all trigonometric or all exponential, with linear arguments of
// commensurable slopes, become rational integrals through t = tan(t0/2) or
// t = exp(t0) with t0 = K*x + c. Integrands without fractions are
// linearised into coefficient*exp(exponent) terms: polynomial times
// exp(linear) (times at most one sine or cosine) and polynomial times
// exp(-a*x^2) are integrated in closed form. Everything else goes to the
// Risch integrator.
#include <string>
#include <vector>

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/eval.h"
#include "calculus/contains.h"
#include "calculus/derive.h"
#include "calculus/exp_rewrite.h"
#include "calculus/expand.h"
#include "calculus/linearise.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "calculus/trig_rewrite.h"
#include "elementary/command_table.h"
#include "elementary/erf_commands.h"
#include "elementary/exp_command.h"
#include "elementary/parts_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "integration/integrate_core.h"
#include "integration/linearity.h"
#include "integration/methods.h"
#include "integration/primitives.h"
#include "integration/rational.h"
#include "integration/risch.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_convert.h"
#include "poly/polynome.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

gen fs_call(const function_ref& f, const gen& u, const eval_context* ctx) { return function_ref_call(f, u, ctx); }

bool fs_is_zero(const gen& e) { return gen_is_zero(e) || gen_is_zero(cmd_ratnormal(e)); }

gen re_part(const gen& e, const eval_context* ctx) { return cmd_ratnormal(cmd_re(e, ctx)); }
gen im_part(const gen& e, const eval_context* ctx) { return cmd_ratnormal(cmd_im(e, ctx)); }

// inv(exp(u)) becomes exp(-u); every other inverse stays an inverse node.
gen inverse_of_exponential(const gen& u, const eval_context* ctx) {
  if (gen_is_symbolic_of(u, fn_exp)) return cmd_exp(gen_neg(u.symb().argument), ctx);
  return gen_symbolic(fn_inv, u);
}

// h holds an inverse or a negative integer power of a subexpression that
// depends on x (a power of an exponential is not a fraction); tan counts
// as sin/cos.
bool has_fraction_in(const gen& h, const gen& x, const eval_context* ctx) {
  if (h.type == _VECT) {
    for (const gen& g : h.vect())
      if (has_fraction_in(g, x, ctx)) return true;
    return false;
  }
  if (h.type != _SYMB) return false;
  const symbolic_node& s = h.symb();
  if (s.operation == fn_inv && !gen_is_constant_wrt(s.argument, x, ctx)) return true;
  if (s.operation == fn_tan && !gen_is_constant_wrt(s.argument, x, ctx)) return true;
  if (s.operation == fn_pow && is_pair(s.argument)) {
    const gen& B = s.argument.vect()[0];
    const gen& n = s.argument.vect()[1];
    if (n.type == _SMALLINT_ && n.val < 0 && !gen_is_symbolic_of(B, fn_exp) && !gen_is_constant_wrt(B, x, ctx))
      return true;
  }
  return has_fraction_in(s.argument, x, ctx);
}

// Position of the operator in the antiderivative table: 1 sin, 2 cos,
// 3 tan, 4 exp; 0 for anything else.
int kernel_class(const gen& k) {
  if (k.type != _SYMB) return 0;
  const int M = antiderivative_table_position(k);
  return M >= 1 && M <= 4 ? M : 0;
}

// Trigonometric and exponential fractions: true with the result, false
// when the kernels are of another kind (the Risch entry then runs).
bool trig_exp_fraction(const gen& h, const gen& x, gen& remains, gen& result, const eval_context* ctx) {
  const vecteur P = lvar_depending_on(h, x, false);
  if (P.empty()) return false;
  int L = -1;
  gen K(0);
  for (const gen& k : P) {
    const int M = kernel_class(k);
    if (M == 0) return false;
    if (L == -1)
      L = M;
    else if ((L == 4) != (M == 4))
      return false;
    gen a, b;
    if (!gen_is_linear_in(k.symb().argument, x, a, b, ctx)) return false;
    // The substituted integral uses real logarithms (of absolute values):
    // a slope with an imaginary part is left to the Risch integrator.
    if (!fs_is_zero(im_part(a, ctx))) return false;
    if (gen_is_zero(K)) {
      K = a;
      continue;
    }
    const gen r = cmd_ratnormal(gen_div(a, K));
    if (r.type == _SMALLINT_) continue;
    if (r.type == _FRAC && r.frac().num.type == _SMALLINT_ && r.frac().den.type == _SMALLINT_) {
      K = cmd_ratnormal(gen_div(K, r.frac().den));
      continue;
    }
    if (gen_is_symbolic_of(r, fn_inv) && r.symb().argument.type == _SMALLINT_) {
      K = cmd_ratnormal(gen_div(K, r.symb().argument));
      continue;
    }
    return false;
  }
  // Every kernel rewritten over t = K*x + c, written x again.
  gen a0, b0;
  gen_is_linear_in(P.front().symb().argument, x, a0, b0, ctx);
  const gen c = gen_mul(cmd_ratnormal(gen_div(a0, K)), b0);
  vecteur kernels;
  for (const gen& k : P) {
    gen a, b;
    gen_is_linear_in(k.symb().argument, x, a, b, ctx);
    const gen n = cmd_ratnormal(gen_div(a, K));
    if (n.type != _SMALLINT_) raise_bad_argument_value_msg("trig_fraction");
    kernels.push_back(
        fs_call(k.symb().operation, gen_add(gen_mul(n, x), cmd_ratnormal(gen_sub(b, gen_mul(n, c)))), ctx));
  }
  gen M = cmd_texpand(subst_vecteur_eval_complex(h, P, kernels, ctx), ctx);
  const gen t0 = gen_add(gen_mul(K, x), c);
  if (L == 4) {
    // t = exp(t0): dt = t*K*dx.
    M = gen_div(subst_eval_complex(M, cmd_exp(x, ctx), x, ctx), x);
    gen r(0);
    const gen G = integrate_by_linearity(M, x, r, ctx);
    const gen B = cmd_exp(t0, ctx);
    if (gen_is_zero(G) && !gen_is_zero(r)) {
      remains = h;
      result = gen(0);
      return true;
    }
    remains = gen_mul(subst_eval_complex(r, x, B, ctx), B);
    result = gen_div(subst_eval_complex(G, x, B, ctx), K);
    return true;
  }
  // t = tan(t0/2): dt = K*(1 + t^2)/2*dx.
  M = halftan_rewrite(M, ctx);
  const gen T = fs_call(fn_tan, gen_div(t0, gen(2)), ctx);
  M = gen_div(subst_eval_complex(M, fs_call(fn_tan, gen_div(x, gen(2)), ctx), x, ctx),
              gen_add(gen(1), gen_pow_int(x, 2)));
  vecteur ks{x};
  lvar_depending_on_recursive_append(M, x, ks);
  gen G, r(0);
  if (ks.size() > 1) {
    G = subst_eval_complex(integrate_by_linearity(M, x, r, ctx), x, T, ctx);
    r = subst_eval_complex(r, x, T, ctx);
  } else {
    gen xvar = T;
    G = integrate_rational(M, x, r, xvar, ctx);
  }
  if (gen_is_zero(G) && !gen_is_zero(r)) {
    // Nothing integrated: the integrand stays as the user wrote it.
    remains = h;
    result = gen(0);
    return true;
  }
  remains = gen_mul(r, gen_add(gen(1), gen_pow_int(T, 2)));
  result = gen_div(gen_mul(gen(2), G), K);
  return true;
}

bool kernels_none_or_x(const gen& e, const gen& x) {
  const vecteur k = lvar_containing(e, x);
  return k.empty() || (k.size() == 1 && gen_equal(k.front(), x));
}

// The coefficients (highest power first, expressions free of x) and the
// denominator (free of x) of D, a polynomial in x over a denominator.
void polynomial_in_x(const gen& D, const gen& x, const vecteur& extra, vecteur& coeffs, gen& den,
                     const eval_context* ctx) {
  vecteur V{x};
  lvar_collect(D, V);
  lvar_collect_vecteur(extra, V);
  const vecteur V1(V.begin() + 1, V.end());
  gen num, d;
  gen_split_num_den(sym2r_gen(D, V, ctx), num, d);
  coeffs.clear();
  if (num.type == _POLYNOME) {
    for (const gen& c : polynome_coeffs_in_var(num.poly(), 0))
      coeffs.push_back(c.type == _POLYNOME ? r2e_gen(c, V1, ctx) : c);
  } else {
    coeffs.push_back(r2e_gen(num, V, ctx));
  }
  den = r2e_gen(d, V, ctx);
}

}  // namespace

// Q(x) = (sum q[i]*x^(n-1-i))/c satisfies Q' + (a/b)*Q = P for the
// polynomial P of coefficients p (highest power first).
void exp_polynomial_coefficients(const gen& a, const gen& b, const vecteur& p, vecteur& q, gen& c) {
  q.clear();
  if (p.empty()) {
    c = gen(1);
    return;
  }
  const int n = static_cast<int>(p.size());
  c = gen_pow_int(a, n - 1);
  vecteur q2;
  for (const gen& pi : p) q2.push_back(gen_mul(gen_mul(c, b), pi));
  c = gen_mul(c, a);
  q.push_back(q2[0]);
  for (int i = 1; i < n; ++i)
    q.push_back(gen_sub(q2[static_cast<std::size_t>(i)],
                        gen_mul(gen_mul(gen_div(gen(n - i), a), q[static_cast<std::size_t>(i) - 1]), b)));
}

namespace {

// Q with Q' + s*Q = D (D a polynomial in x over a denominator free of x).
gen exp_polynomial_solution(const gen& D, const gen& s, const gen& x, const eval_context* ctx) {
  vecteur p;
  gen den;
  polynomial_in_x(D, x, vecteur{s}, p, den, ctx);
  gen a, b;
  gen_split_num_den(cmd_ratnormal(s), a, b);
  vecteur q;
  gen c;
  exp_polynomial_coefficients(a, b, p, q, c);
  gen Q(0);
  const int n = static_cast<int>(q.size());
  for (int i = 0; i < n; ++i)
    Q = gen_add(Q, gen_mul(cmd_ratnormal(q[static_cast<std::size_t>(i)]), gen_pow_int(x, n - 1 - i)));
  return gen_div(Q, cmd_ratnormal(gen_mul(c, den)));
}


// One term L*exp(O) with O = B*x + C: the antiderivatives of its parts
// that qualify are added to S, the other parts to remains.
void linear_exponent_term(gen L, const gen& B0, const gen& C0, const gen& x, gen& S, gen& remains,
                          const eval_context* ctx) {
  gen B = B0, C = C0;
  if (!fs_is_zero(im_part(B, ctx)) || !fs_is_zero(im_part(C, ctx))) {
    const gen H = gen_add(gen_mul(im_part(B, ctx), x), im_part(C, ctx));
    L = gen_mul(L, gen_add(fs_call(fn_cos, H, ctx), gen_mul(imaginary_unit, fs_call(fn_sin, H, ctx))));
    B = re_part(B, ctx);
    C = re_part(C, ctx);
  }
  const gen O = gen_add(gen_mul(B, x), C);
  const gen eO = cmd_exp(O, ctx);
  vecteur pairs;
  tlin_pairs(L, pairs, ctx);
  for (std::size_t j = 0; j + 1 < pairs.size(); j += 2) {
    gen D = pairs[j];
    const gen& T = pairs[j + 1];
    bool is_sin = gen_is_symbolic_of(T, fn_sin), is_cos = gen_is_symbolic_of(T, fn_cos);
    gen beta(0), gamma(0);
    bool ok = kernels_none_or_x(D, x);
    if (ok && (is_sin || is_cos)) ok = gen_is_linear_in(T.symb().argument, x, beta, gamma, ctx);
    if (!ok) {
      remains = gen_add(remains, gen_mul(gen_mul(D, eO), T));
      continue;
    }
    // A sine or cosine of an argument free of x (cos(x)*cos(x+a) linearises
    // to cos(2*x+a)/2 + cos(a)/2) is a constant factor of the coefficient:
    // its frequency 0 would divide by zero below.
    if ((is_sin || is_cos) && fs_is_zero(beta)) {
      D = gen_mul(D, T);
      is_sin = is_cos = false;
    }
    if (!is_sin && !is_cos) {
      if (fs_is_zero(B)) {
        gen r(0), xvar = x;
        const gen F = integrate_rational(D, x, r, xvar, ctx);
        const gen eC = cmd_exp(C, ctx);
        S = gen_add(S, gen_mul(eC, F));
        remains = gen_add(remains, gen_mul(eC, r));
        continue;
      }
      S = gen_add(S, gen_mul(exp_polynomial_solution(D, B, x, ctx), eO));
      continue;
    }
    const gen b = T.symb().argument;
    const bool real = fs_is_zero(im_part(D, ctx)) && fs_is_zero(im_part(B, ctx)) && fs_is_zero(im_part(beta, ctx));
    const gen Q = exp_polynomial_solution(D, gen_add(B, gen_mul(imaginary_unit, beta)), x, ctx);
    if (real) {
      const gen Qr = re_part(Q, ctx), Qi = im_part(Q, ctx);
      const gen cb = fs_call(fn_cos, b, ctx), sb = fs_call(fn_sin, b, ctx);
      const gen part = is_sin ? gen_add(gen_mul(Qi, cb), gen_mul(Qr, sb)) : gen_sub(gen_mul(Qr, cb), gen_mul(Qi, sb));
      S = gen_add(S, gen_mul(eO, part));
      continue;
    }
    const gen Q2 = exp_polynomial_solution(D, gen_sub(B, gen_mul(imaginary_unit, beta)), x, ctx);
    const gen ib = gen_mul(imaginary_unit, b);
    const gen e1 = gen_mul(Q, cmd_exp(ib, ctx)), e2 = gen_mul(Q2, cmd_exp(gen_neg(ib), ctx));
    const gen part = is_sin ? gen_div(gen_sub(e1, e2), gen_mul(gen(2), imaginary_unit)) : gen_div(gen_add(e1, e2), gen(2));
    S = gen_add(S, gen_mul(eO, part));
  }
}

// One term L*exp(A*x^2 + B*x + C) with A real and not positive.
bool quadratic_exponent_term(const gen& L0, const gen& A, const gen& B, const gen& C, const gen& x, gen& S,
                             const eval_context* ctx) {
  if (!fs_is_zero(im_part(A, ctx)) || !gen_is_positive(gen_neg(A), ctx) || !kernels_none_or_x(L0, x)) return false;
  const gen c = gen_div(gen_div(B, A), gen(2));
  const gen K0 = cmd_non_recursive_normal(gen_sub(C, gen_mul(gen_mul(A, c), c)), ctx);
  const gen L = subst_quoted(L0, x, gen_sub(x, c), ctx);
  vecteur J;
  gen den;
  polynomial_in_x(L, x, vecteur{A}, J, den, ctx);
  vecteur m(J.size(), gen(0));
  int d = static_cast<int>(J.size()) - 1;
  for (std::size_t i = 0; d > 0; --d, ++i) {
    const gen t = cmd_ratnormal(gen_div(gen_div(J[i], A), gen(2)));
    m[i + 1] = t;
    if (d != 1) J[i + 2] = gen_sub(J[i + 2], gen_mul(gen(d - 1), t));
  }
  gen poly(0);
  const int n = static_cast<int>(m.size());
  for (int i = 0; i < n; ++i)
    if (!gen_is_zero(m[static_cast<std::size_t>(i)]))
      poly = gen_add(poly, gen_mul(m[static_cast<std::size_t>(i)], gen_pow_int(x, n - 1 - i)));
  const gen O = gen_add(gen_add(gen_mul(A, gen_pow_int(x, 2)), gen_mul(B, x)), C);
  const gen poly_part = gen_mul(subst(poly, x, gen_add(x, c), false, ctx), cmd_exp(O, ctx));
  const gen coefficient = cmd_ratnormal(gen_div(gen_mul(J.back(), cmd_exp(K0, ctx)), gen(2)));
  const gen erf_part = gen_mul(gen_mul(coefficient, cmd_sqrt(gen_div(symbol_pi, gen_neg(A)), ctx)),
                               cmd_erf(gen_mul(cmd_sqrt(gen_neg(A), ctx), gen_add(x, c)), ctx));
  S = gen_add(S, gen_div(gen_add(poly_part, erf_part), den));
  return true;
}

// h with every power b^u of a base b free of x to an exponent u in x
// written exp(u*ln(b)).
gen powers_of_constants_as_exp(const gen& h, const gen& x, const eval_context* ctx) {
  vecteur nodes, values;
  for (const gen& p : gen_collect_nodes_of_op(h, fn_pow)) {
    if (!is_pair(p.symb().argument) || vecteur_position(nodes, p) > 0) continue;
    const gen& base = p.symb().argument.vect()[0];
    const gen& exponent = p.symb().argument.vect()[1];
    if (gen_contains_identifier(base, x) || !gen_contains_identifier(exponent, x)) continue;
    nodes.push_back(p);
    values.push_back(gen_symbolic(fn_exp, gen_mul(exponent, fs_call(fn_ln, base, ctx))));
  }
  return nodes.empty() ? h : subst_vecteur(h, nodes, values, false, ctx);
}

// The kernels free of x in the pairs whose imaginary part is not known to
// be zero (ln(d) of d^x = exp(x*ln(d))), each with a fresh variable in its
// place. The closed forms below split the slope into real and imaginary
// parts; they are rational identities in the constants, which hold for any
// complex value once both parts are taken formally, with the constant as a
// real symbol: im(ln(d)) = (1-sign(d))*pi/2 made of exp(x*ln(d))*cos(x) a
// sum of eight terms in sign(d) where d^x*(ln(d)*cos(x)+sin(x))/(ln(d)^2+1)
// holds.
void formal_constants(vecteur& pairs, const gen& x, vecteur& constants, vecteur& symbols, const eval_context* ctx) {
  for (const gen& k : lvar_list(gen_from_vecteur(pairs))) {
    if (k.type != _SYMB || gen_contains_identifier(k, x) || fs_is_zero(im_part(k, ctx))) continue;
    constants.push_back(k);
    symbols.push_back(gen_from_identifier(identifier_from_string(" c" + std::to_string(symbols.size()))));
  }
  if (constants.empty()) return;
  for (gen& p : pairs) p = subst_vecteur(p, constants, symbols, false, ctx);
}

gen exp_polynomial_terms(const gen& h, const gen& x, gen& remains, const eval_context* ctx) {
  vecteur pairs;
  // A power whose exponent holds x, d^x, is the exponential exp(x*ln(d)),
  // and is written as a power again in the result.
  const gen exponential = powers_of_constants_as_exp(h, x, ctx);
  const bool powers = !gen_equal(exponential, h);
  lin_exp_pairs(exponential, pairs, ctx);
  vecteur constants, symbols;
  formal_constants(pairs, x, constants, symbols, ctx);
  const auto back = [&](const gen& e) {
    if (constants.empty() && !powers) return e;
    const gen r = constants.empty() ? e : gen_eval(subst_vecteur(e, symbols, constants, false, ctx), 1, ctx);
    return powers ? cmd_exp2pow(r, ctx) : r;
  };
  gen S(0), R(0);
  for (std::size_t j = 0; j + 1 < pairs.size(); j += 2) {
    const gen& L = pairs[j];
    const gen& O = pairs[j + 1];
    gen A, B, C;
    if (!quadratic_coefficients(O, x, A, B, C, ctx)) {
      R = gen_add(R, gen_mul(L, cmd_exp(O, ctx)));
      continue;
    }
    if (fs_is_zero(A)) {
      linear_exponent_term(L, B, C, x, S, R, ctx);
      continue;
    }
    if (!quadratic_exponent_term(L, A, B, C, x, S, ctx)) R = gen_add(R, gen_mul(L, cmd_exp(O, ctx)));
  }
  remains = gen(0);
  // Nothing integrated term by term: the integrand goes on as it came.
  if (fs_is_zero(S)) return risch_integrate(h, x, remains, ctx);
  S = back(S);
  if (fs_is_zero(R)) return S;
  return gen_add(S, risch_integrate(back(R), x, remains, ctx));
}

}  // namespace

gen integrate_final_stage(const gen& e, const gen& x, gen& remains, const eval_context* ctx) {
  const std::vector<function_ref> inverse_op{fn_inv};
  const std::vector<node_converter> inverse_conv{inverse_of_exponential};
  const gen h = rewrite_by_operator_table(e, inverse_op, inverse_conv, false, ctx);
  if (!has_fraction_in(h, x, ctx)) return exp_polynomial_terms(h, x, remains, ctx);
  gen result;
  if (trig_exp_fraction(h, x, remains, result, ctx)) return result;
  return risch_integrate(h, x, remains, ctx);
}

}  // namespace zarn
