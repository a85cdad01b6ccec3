// Antidifferences of single terms: the rational method (partial fractions,
// integer shifts of one factor telescoped into one record, polygamma
// functions for linear denominators) and Gosper's algorithm for
// hypergeometric terms.
#include "integration/sum_terms.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/expand.h"
#include "calculus/series.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/gamma_functions.h"
#include "integration/antidifference.h"
#include "integration/integer_roots.h"
#include "integration/linearity.h"
#include "integration/primitives.h"
#include "integration/shift_helpers.h"
#include "linalg/determinant.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_mul.h"
#include "poly/poly_partfrac.h"
#include "poly/poly_pow.h"
#include "poly/poly_resultant.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Gosper's equation is solved by a dense linear system in N + 1 unknowns;
// a degree bound beyond this (a huge integer shift) is not attempted.
constexpr int gosper_max_degree = 200;

vecteur tail_vars(const vecteur& vars) { return vecteur(vars.begin() + 1, vars.end()); }

gen poly_expr(const polynome& p, const vecteur& vars, const eval_context* ctx) {
  return r2e_gen(gen_from_polynome(p), vars, ctx);
}

// The coefficients of p in its first variable, highest power first, each
// as an expression over the parameters (vars without its first entry).
vecteur dense_exprs(const polynome& p, const vecteur& vars, const eval_context* ctx) {
  // A zero polynomial has no monomials, so it is given as the single coefficient 0; callers can
  // then take front() and the size without testing for an empty list.
  if (p.coord.empty()) return vecteur{gen(0)};
  vecteur c = polynome_coeffs_in_var(p, 1);
  const vecteur tail = tail_vars(vars);
  for (gen& g : c) g = r2e_gen(g, tail, ctx);
  return c;
}

// Inverse of dense_exprs for coefficients listed highest power first: entry i of n goes with
// x^(n-1-i), and an empty list gives 0.
gen dense_to_expr(const vecteur& c, const gen& x) {
  gen s(0);
  const int n = static_cast<int>(c.size());
  for (int i = 0; i < n; ++i) s = gen_add(s, gen_mul(c[i], gen_pow_int(x, n - 1 - i)));
  return s;
}

// The polynomial with the expression coefficients c (highest first) in x,
// summed by its antidifference.
gen polynomial_part_antidifference(const vecteur& c, const gen& x) {
  return dense_to_expr(polynomial_antidifference(c), x);
}


// A partial-fraction term num/den with den = (free of x) * fact^mult.
struct shift_record {
  polynome num, den, fact;
  int mult;
};

// Replaces x by x + k in all three polynomials at once, so that den keeps the form (free of x) *
// fact^mult that record_merge divides by.
shift_record record_shift(const shift_record& r, int k) {
  return shift_record{polynome_shift_first_var(r.num, gen(k)), polynome_shift_first_var(r.den, gen(k)),
                      polynome_shift_first_var(r.fact, gen(k)), r.mult};
}

gen record_expr(const shift_record& r, const vecteur& vars, const eval_context* ctx) {
  return gen_div(poly_expr(r.num, vars, ctx), poly_expr(r.den, vars, ctx));
}

// g (whose factor is now D's) added into D, D's multiplicity being the
// larger: over the common denominator c_g * D.den.
void record_merge(shift_record& D, const shift_record& g) {
  // cD and cg are the parts of the denominators free of x. With F the common factor, M and m the
  // multiplicities, the sum is (cg D.num + cD F^(M-m) g.num) / (cg cD F^M), which is why M must
  // not be smaller than m and why g must already be shifted onto F.
  const polynome cD = polynome_div(D.den, polynome_pow(D.fact, D.mult));
  const polynome cg = polynome_div(g.den, polynome_pow(D.fact, g.mult));
  const polynome lift = polynome_mul(cD, polynome_pow(D.fact, D.mult - g.mult));
  D.num = polynome_add(polynome_mul(cg, D.num), polynome_mul(lift, g.num));
  D.den = polynome_mul(cg, D.den);
}

// The antidifference of a record over a linear factor: with the numerator
// expanded at the root rho, c_k (x - rho)^k / (lc (x - rho)^m) sums to
// c_k / ((-1)^i i! lc) Psi(x - rho, i) for i = m - 1 - k.
gen linear_record_antidifference(const shift_record& r, const vecteur& vars, const gen& x, const eval_context* ctx) {
  const vecteur tail = tail_vars(vars);
  const vecteur f = polynome_coeffs_in_var(r.fact, 1);
  const gen rho = cmd_ratnormal(gen_neg(gen_div(r2e_gen(f[1], tail, ctx), r2e_gen(f[0], tail, ctx))));
  // The leading coefficient is taken from the whole denominator, not from fact, so it also carries
  // the part free of x: den = lc (x - rho)^mult.
  const gen lc = r2e_gen(polynome_coeffs_in_var(r.den, 1).front(), tail, ctx);
  // Coefficients of the numerator in powers of (x - rho), highest first, so c_k is c[n - 1 - k].
  // For 1/x^2 only i = 1, k = 0 contributes: the scale is -1 and the result -Psi(x, 1), whose
  // difference is 1/x^2.
  const vecteur c = modpoly_taylor_shift(dense_exprs(r.num, vars, ctx), rho, nullptr);
  const gen shifted = cmd_ratnormal(gen_sub(x, rho));
  const int n = static_cast<int>(c.size());
  gen out(0);
  gen factorial(1);
  for (int i = 0; i < r.mult; ++i) {
    // Updated before the skips below, so that it equals i! even when earlier powers had a zero or
    // absent coefficient.
    if (i > 0) factorial = gen_mul(factorial, gen(i));
    const int k = r.mult - 1 - i;
    if (k >= n) continue;
    const gen ck = cmd_ratnormal(c[n - 1 - k]);
    if (gen_is_zero(ck)) continue;
    const gen scale = gen_mul(i % 2 ? gen(-1) : gen(1), gen_mul(factorial, lc));
    const gen psi = i == 0 ? gen_Psi(shifted, ctx) : gen_Psi_order(shifted, i, ctx);
    out = gen_add(out, gen_mul(cmd_ratnormal(gen_div(ck, scale)), psi));
  }
  return out;
}

// p with a new variable inserted in second position (exponent 0).
polynome insert_second_var(const polynome& p) {
  std::vector<monomial> terms;
  terms.reserve(p.coord.size());
  for (const monomial& m : p.coord) {
    index_t e(m.index.begin(), m.index.end());
    e.insert(e.begin() + 1, 0);
    terms.emplace_back(m.coeff, index_m(e));
  }
  polynome out = polynome_ctor_dim_coord(p.dim + 1, std::move(terms));
  polynome_sort(out);
  return out;
}

// p(x + h) for p over [x, h, ...] (h the second variable).
polynome shift_by_second_var(const polynome& p) {
  // The coefficients in the first variable have one variable fewer, so h, second in p, comes first
  // in them; e is the exponent of h alone in that smaller space. A Taylor shift by this h then
  // gives p(x + h).
  index_t e(static_cast<std::size_t>(p.dim - 1), 0);
  e[0] = 1;
  const gen h = gen_from_polynome(polynome_from_monomial(monomial(gen(1), index_m(e))));
  const vecteur shifted = modpoly_taylor_shift(polynome_coeffs_in_var(p, 1), h, nullptr);
  return polynome_from_coeffs_in_var(shifted, 1, p.dim);
}

// Keeps at least one entry, so a column that cancels completely becomes {0} and not an empty list.
void strip_leading_zeros(vecteur& v) {
  std::size_t k = 0;
  while (k + 1 < v.size() && gen_is_zero(v[k])) ++k;
  v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k));
}

}  // namespace

// Splits t into a polynomial part and partial fractions, then gathers fractions whose factors
// differ by an integer shift into one record each. The boundary terms of those shifts go to
// result, and what is left in the records becomes Psi terms or remains. True can therefore come
// with a nonzero remains.
bool sum_rational_term(const gen& t, const gen& x, gen& result, gen& remains, const eval_context* ctx) {
  const vecteur K = lvar_containing(t, x);
  if (K.empty()) {
    result = gen_mul(t, x);
    remains = gen(0);
    return true;
  }
  // The one kernel depending on x must be x itself; something like 2^x or sin(x) is refused here
  // and left to Gosper's method.
  if (K.size() != 1 || !gen_equal(K.front(), x)) {
    remains = t;
    return false;
  }
  // x is put first because the polynomial routines used below work on the first variable; the
  // parameters follow it.
  vecteur vars{x};
  lvar_collect(t, vars);
  const int dim = static_cast<int>(vars.size());
  gen num, den;
  gen_split_num_den(sym2r_gen(t, vars, ctx), num, den);
  if (num.type == _EXT) {
    remains = t;
    return false;
  }
  remains = gen(0);
  if (den.type == _POLYNOME && polynome_first_degree(den.poly()) > 0) {
    const polynome D = den.poly();
    const polynome N = polynome_from_gen(num, dim);
    polynome content(dim);
    std::vector<polynome_mult> factors;
    if (!polynome_factor(D, content, factors, false, false, true, gen(1))) {
      // A partial factorisation cannot carry the partial fractions.
      remains = t;
      return false;
    }
    std::vector<partial_fraction_term> terms;
    polynome H(dim), L(dim);
    polynome_partfrac(N, D, factors, terms, H, L);
    result = gen(0);
    // L is free of x, so the polynomial part can be summed first and divided by L afterwards.
    if (!H.coord.empty())
      result = gen_div(polynomial_part_antidifference(dense_exprs(H, vars, ctx), x), poly_expr(L, vars, ctx));
    std::vector<shift_record> records;
    for (const partial_fraction_term& term : terms) {
      check_user_interruption();
      shift_record g{term.num, term.den, term.fact, term.mult};
      const modpoly F = polynome_coeffs_in_var(g.fact, 1);
      // Looked up afresh for each term, since the push_back below may move the records. Inside
      // this loop the name hides the denominator D above.
      shift_record* D = nullptr;
      int s = 0;
      for (shift_record& r : records) {
        int d = 0;
        if (modpoly_is_integer_shift(F, polynome_coeffs_in_var(r.fact, 1), d)) {
          D = &r;
          s = d;
          break;
        }
      }
      if (!D) {
        records.push_back(g);
        continue;
      }
      // record_merge needs the larger multiplicity in the stored record. After the swap the roles
      // are exchanged, so the shift from one factor to the other changes sign.
      if (D->mult < g.mult) {
        std::swap(*D, g);
        s = -s;
      }
      // g's factor is D's shifted by s: moved one unit at a time onto D's,
      // each step keeping the antidifference by a boundary term.
      if (s < 0) {
        // With S the antidifference, S[g(x)] = S[g(x+1)] - g(x), so g is subtracted before it is
        // moved.
        for (int i = 0; i < -s; ++i) {
          result = gen_sub(result, record_expr(g, vars, ctx));
          g = record_shift(g, 1);
        }
      } else {
        // Here S[g(x)] = S[g(x-1)] + g(x-1), so g is moved first and then added. For 1/x - 1/(x+1)
        // with 1/x stored, s is 1: g becomes -1/x, which is added to result, and the merge leaves
        // numerator 0. The sum is -1/x, with no Psi term.
        for (int i = 0; i < s; ++i) {
          g = record_shift(g, -1);
          result = gen_add(result, record_expr(g, vars, ctx));
        }
      }
      record_merge(*D, g);
    }
    for (const shift_record& r : records) {
      // The shifted fractions cancelled completely, so the boundary terms already hold the whole
      // antidifference.
      if (r.num.coord.empty()) continue;
      if (polynome_first_degree(r.fact) == 1)
        result = gen_add(result, linear_record_antidifference(r, vars, x, ctx));
      else
        remains = gen_add(remains, record_expr(r, vars, ctx));
    }
    return true;
  }
  if (num.type == _POLYNOME) {
    result = gen_div(polynomial_part_antidifference(dense_exprs(num.poly(), vars, ctx), x), r2e_gen(den, vars, ctx));
    return true;
  }
  // x has cancelled out of the normal form, so t is constant in x.
  result = gen_mul(t, x);
  return true;
}

bool hypergeometric_ratio_split(const gen& t, const gen& x, vecteur& vars, polynome& P, polynome& Q, polynome& R,
                                const eval_context* ctx) {
  gen rho = simplify_core(gen_div(subst(t, x, gen_add(x, gen(1)), false, ctx), t), ctx);
  const auto only_x = [&x](const vecteur& v) { return v.size() == 1 && gen_equal(v.front(), x); };
  // x is listed beside the ratio so that it is found even when the ratio is free of it, as for
  // 2^x, whose ratio is 2.
  vars = lvar_depending_on(gen_from_vecteur(vecteur{rho, x}), x, false);
  if (!only_x(vars)) {
    rho = simplify_core(cmd_texpand(rho, ctx), ctx);
    vars = lvar_depending_on(gen_from_vecteur(vecteur{rho, x}), x, false);
    if (!only_x(vars)) return false;
  }
  lvar_collect(rho, vars);
  const int dim = static_cast<int>(vars.size());
  gen num, den;
  gen_split_num_den(sym2r_gen(rho, vars, ctx), num, den);
  if (num.type == _EXT || den.type == _EXT || gen_is_zero(num)) return false;
  gosper_normal_form(polynome_from_gen(num, dim), polynome_from_gen(den, dim), P, Q, R);
  return true;
}

// Starts from P = 1 and moves shared factors into P. With g = gcd(Q(x), R(x+j)), Q loses g(x), R
// loses g(x-j), and P gains g(x-j)...g(x-1), whose own ratio g(x)/g(x-j) makes up for both. For
// (x+2)/x, j = 2 and g = x+2 give Q = R = 1 and P = x(x+1).
void gosper_normal_form(const polynome& num, const polynome& den, polynome& P, polynome& Q, polynome& R) {
  const int dim = num.dim;
  P = polynome_from_constant(gen(1), dim);
  Q = num;
  R = den;
  vecteur J;
  if (polynome_first_degree(num) > 0 && polynome_first_degree(den) > 0) {
    // The shifts h at which num(x) and den(x + h) share a factor: the
    // integer roots of their resultant in x.
    const polynome res = polynome_resultant_impl(insert_second_var(num), shift_by_second_var(insert_second_var(den)));
    // The resultant no longer contains x; dropping that variable makes h the first one, whose
    // integer roots are wanted.
    J = polynome_integer_roots(polynome_drop_first_var(res));
  }
  for (const gen& j : J) {
    if (j.type != _SMALLINT_ || j.val <= 0) continue;
    check_user_interruption();
    // Taken from the current Q and R, not from num and den, since an earlier shift may already
    // have removed the common factor.
    const polynome g = polynome_gcd(Q, polynome_shift_first_var(R, j));
    if (polynome_first_degree(g) <= 0) continue;
    Q = polynome_div(Q, g);
    polynome A = polynome_shift_first_var(g, gen(-j.val));
    R = polynome_div(R, A);
    for (int i = 0; i < j.val; ++i) {
      P = polynome_mul(P, A);
      A = polynome_shift_first_var(A, gen(1));
    }
  }
  // Up to here R stands for R(x+1) of the normal form; the shift by -1 gives R(x) itself.
  R = polynome_shift_first_var(R, gen(-1));
}

bool gosper_polynomial_solve(const polynome& P, const polynome& Q, const polynome& R, const vecteur& vars,
                             polynome& f, gen& c, const eval_context* ctx) {
  const int dP = polynome_first_degree(P), dQ = polynome_first_degree(Q), dR = polynome_first_degree(R);
  if (dP < 0 || dQ < 0 || dR < 0) return false;
  const vecteur Pe = dense_exprs(P, vars, ctx), Qe = dense_exprs(Q, vars, ctx), Re = dense_exprs(R, vars, ctx);
  int M, N;
  // N bounds the degree of f and M is the highest power of x the system covers. When the leading
  // terms of Q and R cancel, the coefficient of x^(N+d-1) is lead(f) (q0 N + q1 - r1). It normally
  // has to match the degree of P, but it vanishes for N = (r1 - q1)/q0, so an integer k above the
  // usual bound is tried instead.
  if (dQ == dR && gen_is_zero(cmd_ratnormal(gen_sub(Qe.front(), Re.front())))) {
    const int d = dQ;
    M = dP + 1;
    N = dP + 1 - d;
    if (d > 0) {
      const gen k = cmd_ratnormal(gen_div(gen_sub(Re[1], Qe[1]), Qe.front()));
      if (k.type == _SMALLINT_ && k.val > N) {
        N = k.val;
        M = k.val + d - 1;
      }
    }
  } else {
    M = dP;
    N = dP - std::max(dQ, dR);
  }
  if (N < 0 || N > gosper_max_degree) return false;
  // Column i: Q(x) (x+1)^i - R(x) x^i, for the unknown coefficient of x^i.
  vecteur columns(static_cast<std::size_t>(N) + 2);
  // Coefficients of (x+1)^i, each row made from the previous one by adjacent sums: 1, then 1 1,
  // then 1 2 1.
  vecteur binomial{gen(1)};
  for (int i = 0; i <= N; ++i) {
    check_user_interruption();
    if (i > 0) binomial = vecteur_adjacent_sums(binomial);
    vecteur power(static_cast<std::size_t>(i) + 1, gen(0));
    power.front() = gen(1);
    vecteur col = modpoly_sub(modpoly_mul(Qe, binomial, nullptr), modpoly_mul(Re, power, nullptr), nullptr);
    for (gen& g : col) g = cmd_ratnormal(g);
    // Cancelled leading terms have to go before the length test, which would otherwise refuse a
    // column that fits; the padding then lines all columns up by power of x.
    strip_leading_zeros(col);
    if (static_cast<int>(col.size()) > M + 1) return false;
    pad_front_zeros(col, M);
    // Stored from the highest i down, so the unknowns come out highest power first, as
    // dense_to_expr expects. For x 2^x, P = x, Q = 2 and R = 1 give N = M = 1, columns (1, 2) and
    // (1 at x^0 only), right side (1, 0), hence f = x - 2.
    columns[static_cast<std::size_t>(N - i)] = gen_from_vecteur(std::move(col));
  }
  vecteur rhs = Pe;
  if (static_cast<int>(rhs.size()) > M + 1) return false;
  pad_front_zeros(rhs, M);
  columns.back() = gen_from_vecteur(std::move(rhs));
  // The lists were built as columns, so the transpose has one row for each power of x and the
  // right side as its last column.
  const vecteur reduced = matrix_rref(matrix_transpose(columns), ctx);
  vecteur unknowns;
  for (int j = 0; j <= N; ++j) {
    const vecteur& row = reduced[static_cast<std::size_t>(j)].vect();
    const gen pivot = cmd_ratnormal(row[static_cast<std::size_t>(j)]);
    // Row j must hold the pivot of unknown j; a zero here means the system does not fix every
    // unknown, and the solve gives up.
    if (gen_is_zero(pivot)) return false;
    unknowns.push_back(cmd_ratnormal(gen_div(row[static_cast<std::size_t>(N) + 1], pivot)));
  }
  // With more equations than unknowns, a nonzero entry in the first row after the pivots would
  // read 0 = nonzero, so no solution exists. When M equals N there is no such row to look at.
  if (M != N) {
    for (const gen& g : reduced[static_cast<std::size_t>(N) + 1].vect())
      if (!gen_is_zero(cmd_ratnormal(g))) return false;
  }
  // Brings the coefficients over one denominator: f is the polynomial numerator and c the
  // denominator, which may contain parameters.
  const fraction fr = sym2r_fraction(dense_to_expr(unknowns, vars.front()), vars, ctx);
  f = polynome_from_gen(fr.num, static_cast<int>(vars.size()));
  c = r2e_gen(fr.den, vars, ctx);
  return true;
}

// rest is kept apart because a refusal by the rational method fills it with t; Gosper's method may
// still sum t, and remains is then 0.
gen sum_term_antidifference(const gen& t, const gen& x, gen& remains, const eval_context* ctx) {
  gen S, rest(0);
  if (sum_rational_term(t, x, S, rest, ctx)) {
    remains = rest;
    return S;
  }
  vecteur vars;
  polynome P, Q, R;
  if (!hypergeometric_ratio_split(t, x, vars, P, Q, R, ctx)) {
    remains = t;
    return gen(0);
  }
  polynome f;
  gen c;
  if (!gosper_polynomial_solve(P, Q, R, vars, f, c, ctx)) {
    remains = t;
    return gen(0);
  }
  remains = gen(0);
  // S = t R f / (P c). Since t(x+1)/t(x) = P(x+1) Q(x) / (P(x) R(x+1)), S(x+1) - S(x) is t (Q
  // f(x+1) - R f(x)) / (P c), which Gosper's equation makes equal to t. For x 2^x this gives 2^x
  // (x - 2).
  const gen factor = gen_div(gen_mul(poly_expr(R, vars, ctx), poly_expr(f, vars, ctx)),
                             gen_mul(poly_expr(P, vars, ctx), c));
  return simplify_core(gen_mul(t, factor), ctx);
}

}  // namespace zarn
