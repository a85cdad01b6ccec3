// The EZ gcd by Hensel lifting (Wang's EEZ-GCD at the zero point, with
// the leading coefficient of the lifted operand imposed on both factors),
// its reductions modulo powers of the ideal (y - b), and the evaluation
// helpers it shares with the sparse-polynomial gcds.
#include "normal/ezgcd.h"

#include <algorithm>
#include <ctime>
#include <iostream>
#include <map>
#include <vector>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "linalg/random_vectors.h"
#include "poly/poly_arith.h"
#include "poly/poly_div.h"
#include "poly/poly_eval.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_mul.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/vecteur.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

void polynome_set_dimension(polynome& P, int d) {
  for (monomial& m : P.coord) {
    if (static_cast<int>(m.index.size()) == d) continue;
    index_t e(static_cast<std::size_t>(d), 0);
    const std::size_t n = std::min(e.size(), m.index.size());
    for (std::size_t k = 0; k < n; ++k) e[k] = m.index[k];
    m.index = index_m(std::move(e));
  }
  P.dim = d;
}

namespace {

// The evaluation of every coefficient in x1 at b modulo a small modulus on
// machine integers: the same values as the evaluation of each coefficient
// by polynome_peval (symmetric residues; at the zero point the constant
// terms as they are, without reduction), without building the coefficient
// polynomes. For immediate integer coefficients and values and an
// immediate modulus 0 < m <= 46339.
bool eval_other_vars_machine(polynome& out, const polynome& P, const vecteur& b, const gen& modulus) {
  if (modulus.type != _SMALLINT_ || modulus.val <= 0 || modulus.val > 46339) return false;
  bool zero_point = true;
  for (const gen& v : b) {
    if (v.type != _SMALLINT_) return false;
    if (v.val != 0) zero_point = false;
  }
  for (const monomial& t : P.coord)
    if (t.coeff.type != _SMALLINT_) return false;
  const int m = modulus.val;
  const std::size_t n = b.size();
  out = polynome(1);
  if (zero_point) {
    for (const monomial& t : P.coord) {
      bool constant = true;
      for (std::size_t k = 1; k <= n && constant; ++k) constant = t.index[k] == 0;
      if (constant) out.coord.emplace_back(t.coeff, index_m(index_t{t.index[0]}));
    }
    return true;
  }
  const index_t deg = polynome_degree_vector(P);
  std::vector<std::vector<std::int64_t>> powers(n);
  for (std::size_t j = 0; j < n; ++j) {
    std::vector<std::int64_t>& pw = powers[j];
    pw.resize(static_cast<std::size_t>(deg[j + 1]) + 1);
    pw[0] = 1;
    for (std::size_t k = 1; k < pw.size(); ++k) pw[k] = (pw[k - 1] * (b[j].val % m)) % m;
  }
  auto it = P.coord.cbegin();
  while (it != P.coord.cend()) {
    const int e = it->index[0];
    std::int64_t sum = 0;
    for (; it != P.coord.cend() && it->index[0] == e; ++it) {
      std::int64_t c = it->coeff.val % m;
      for (std::size_t j = 0; j < n && c; ++j) c = (c * powers[j][static_cast<std::size_t>(it->index[j + 1])]) % m;
      sum = (sum + c) % m;
    }
    const int value = int_smod(static_cast<int>(sum), m);
    if (value) out.coord.emplace_back(gen(value), index_m(index_t{e}));
  }
  return true;
}

// The same over the integers (modulus 0): every coefficient an immediate
// or big integer and every value an immediate integer. Each coefficient in
// x1 is accumulated in one GMP integer from precomputed powers of the
// values: the exact value polynome_peval gives, without its recursive walk
// over general values.
bool eval_other_vars_integers(polynome& out, const polynome& P, const vecteur& b, const gen& modulus) {
  if (!(modulus.type == _SMALLINT_ && modulus.val == 0)) return false;
  for (const gen& v : b)
    if (v.type != _SMALLINT_) return false;
  for (const monomial& t : P.coord)
    if (t.coeff.type != _SMALLINT_ && t.coeff.type != _BIGINT) return false;
  const std::size_t n = b.size();
  const index_t deg = polynome_degree_vector(P);
  std::vector<std::vector<gen>> powers(n);
  for (std::size_t j = 0; j < n; ++j) {
    std::vector<gen>& pw = powers[j];
    pw.assign(static_cast<std::size_t>(deg[j + 1]) + 1, gen(1));
    for (std::size_t k = 1; k < pw.size(); ++k) pw[k] = gen_mul(pw[k - 1], b[j]);
  }
  out = polynome(1);
  mpz_holder sum, term, factor;
  auto it = P.coord.cbegin();
  while (it != P.coord.cend()) {
    const int e = it->index[0];
    mpz_set_ui(sum.z, 0);
    for (; it != P.coord.cend() && it->index[0] == e; ++it) {
      if (it->coeff.type == _BIGINT)
        mpz_set(term.z, gen_mpz(it->coeff));
      else
        mpz_set_si(term.z, it->coeff.val);
      for (std::size_t j = 0; j < n && mpz_sgn(term.z); ++j) {
        const gen& pw = powers[j][static_cast<std::size_t>(it->index[j + 1])];
        if (pw.type == _BIGINT) {
          mpz_mul(term.z, term.z, gen_mpz(pw));
        } else {
          mpz_set_si(factor.z, pw.val);
          mpz_mul(term.z, term.z, factor.z);
        }
      }
      mpz_add(sum.z, sum.z, term.z);
    }
    if (mpz_sgn(sum.z)) out.coord.emplace_back(gen_from_mpz_narrowed(sum.z), index_m(index_t{e}));
  }
  return true;
}

}  // namespace

void polynome_eval_other_vars(polynome& out, const polynome& P, const vecteur& b, const gen& modulus) {
  if (P.dim != static_cast<int>(b.size()) + 1) raise_bad_argument_value(nullptr);
  if (eval_other_vars_machine(out, P, b, modulus) || eval_other_vars_integers(out, P, b, modulus)) return;
  out = polynome(1);
  auto it = P.coord.cbegin();
  const auto end = P.coord.cend();
  while (it != end) {
    const int e = it->index[0];
    const polynome coefficient = polynome_next_coeff(it, end);
    gen v = polynome_peval(coefficient, b, modulus);
    if (v.type == _POLYNOME) {
      const polynome& value = v.poly();
      v = value.coord.empty() ? gen(0) : value.coord.front().coeff;
    }
    if (!gen_is_zero(v)) out.coord.emplace_back(std::move(v), index_m(index_t{e}));
  }
}

bool Find_good_eval(const polynome& F, const polynome& G, polynome& Fb, polynome& Gb, vecteur& b, bool trace,
                    const gen& modulus) {
  const int dF = polynome_first_degree(F), dG = polynome_first_degree(G);
  // With a modulus m at most m + 1 points are tried; a modulus that does
  // not fit a machine integer bounds nothing in practice.
  long long limit = -1;
  if (modulus.type == _SMALLINT_ && modulus.val != 0) limit = modulus.val;
  evaluation_points points;
  for (long long i = 0;; ++i) {
    // Over the integers the search has no bound of its own.
    check_user_interruption();
    if (limit >= 0 && limit < i) return false;
    if (trace) std::cerr << "Find_good_eval " << std::clock() << " " << gen_print_default(gen_from_vecteur(b)) << '\n';
    polynome_eval_other_vars(Fb, F, b, modulus);
    if (trace) std::cerr << "Fb= " << std::clock() << " " << polynome_to_string(Fb) << '\n';
    if (&G == &F)
      Gb = Fb;
    else
      polynome_eval_other_vars(Gb, G, b, modulus);
    if (trace) std::cerr << "Gb= " << std::clock() << " " << polynome_to_string(Gb) << '\n';
    if (polynome_first_degree(Fb) == dF && polynome_first_degree(Gb) == dG) {
      if (trace) std::cerr << "FOUND good eval" << std::clock() << " " << gen_print_default(gen_from_vecteur(b)) << '\n';
      return true;
    }
    b = points.next(b.size());
  }
}

void polynome_extend_index(polynome& P, int n) { polynome_set_dimension(P, P.dim + n); }

namespace {

bool ez_is_zero_point(const vecteur& b) {
  for (const gen& v : b)
    if (!gen_is_zero(v)) return false;
  return true;
}

// The total degree of the secondary exponents (all but the first).
int ez_secondary_degree(const index_m& i) {
  int d = 0;
  for (std::size_t k = 1; k < i.size(); ++k) d += i[k];
  return d;
}

// Lowers debug_infolevel by one while it lives, when it is not zero.
struct ez_quieter_traces {
  int saved;
  ez_quieter_traces() : saved(debug_infolevel) {
    if (debug_infolevel) --debug_infolevel;
  }
  ~ez_quieter_traces() { debug_infolevel = saved; }
};

// A (dim n) with its leading coefficient in x replaced by lcF.
polynome ez_impose_leading_coefficient(const polynome& A, const polynome& lcF) {
  if (A.coord.empty()) return A;
  index_t e(static_cast<std::size_t>(A.dim), 0);
  e[0] = polynome_first_degree(A);
  return polynome_add(A, polynome_shift(polynome_sub(lcF, polynome_first_coeff(A)), index_m(std::move(e))));
}

// reduce_divrem2 by a divisor in x alone at the zero point, every term of a
// of secondary degree below k: the reductions then drop nothing and the
// division runs on dense coefficient lists, one per monomial of the
// secondary variables, in the order the term-by-term division takes (powers
// of x from the top, secondary monomials from the largest), so that a
// failing quotient stops it at the same place.
bool ez_divrem_by_univariate(const polynome& a, const polynome& b, polynome& q, polynome& r) {
  const int n = a.dim;
  const int d = b.coord.front().index[0];
  std::vector<gen> divisor(static_cast<std::size_t>(d) + 1, gen(0));
  for (const monomial& t : b.coord) divisor[static_cast<std::size_t>(t.index[0])] = t.coeff;
  const gen& lcb = divisor[static_cast<std::size_t>(d)];
  const int top = a.coord.front().index[0];
  // Secondary exponents, largest first, to the coefficients by power of x.
  std::map<index_t, std::vector<gen>, std::greater<index_t>> groups;
  for (const monomial& t : a.coord) {
    std::vector<gen>& c = groups[index_t(t.index.begin() + 1, t.index.end())];
    if (c.empty()) c.assign(static_cast<std::size_t>(top) + 1, gen(0));
    c[static_cast<std::size_t>(t.index[0])] = t.coeff;
  }
  std::vector<monomial> quotient;
  bool ok = true;
  for (int level = top; level >= d && ok; --level) {
    for (auto& group : groups) {
      std::vector<gen>& c = group.second;
      const gen& lead = c[static_cast<std::size_t>(level)];
      if (gen_is_zero(lead)) continue;
      const gen m = gen_div(lead, lcb);
      if (has_denominator(m) || !gen_is_zero(gen_sub(gen_mul(m, lcb), lead))) {
        ok = false;
        break;
      }
      index_t e(static_cast<std::size_t>(n), 0);
      e[0] = level - d;
      std::copy(group.first.begin(), group.first.end(), e.begin() + 1);
      quotient.emplace_back(m, index_m(std::move(e)));
      for (int j = 0; j <= d; ++j) {
        const gen& bj = divisor[static_cast<std::size_t>(j)];
        if (gen_is_zero(bj)) continue;
        gen& slot = c[static_cast<std::size_t>(level - d + j)];
        slot = j == d ? gen(0) : gen_sub(slot, gen_mul(m, bj));
      }
    }
  }
  q = polynome(n);
  q.coord = std::move(quotient);
  polynome_sort(q);
  r = polynome(n);
  for (const auto& group : groups)
    for (int level = 0; level <= top; ++level) {
      const gen& c = group.second[static_cast<std::size_t>(level)];
      if (gen_is_zero(c)) continue;
      index_t e(static_cast<std::size_t>(n), 0);
      e[0] = level;
      std::copy(group.first.begin(), group.first.end(), e.begin() + 1);
      r.coord.emplace_back(c, index_m(std::move(e)));
    }
  polynome_sort(r);
  return ok;
}

}  // namespace

gen polynome_eval_at_point(const polynome& P, const vecteur& b) {
  const int n = P.dim, m = static_cast<int>(b.size());
  // The secondary variables first, x last: peval substitutes the first
  // variables.
  index_t perm(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) perm[static_cast<std::size_t>(i)] = i < m ? i + n - m : i - m;
  polynome R = P;
  polynome_reorder(R, perm);
  gen v;
  {
    const ez_quieter_traces quieter;
    v = polynome_peval(R, b, gen(0));
  }
  if (v.type == _POLYNOME) {
    const polynome& value = v.poly();
    return value.coord.empty() ? gen(0) : value.coord.front().coeff;
  }
  return v;
}

polynome ez_reduce_coeff(const polynome& P, const vecteur& b, int k) {
  check_stack_depth();
  if (b.empty()) return P;
  if (ez_is_zero_point(b)) {
    polynome out = polynome_ctor_dim_like(P.dim, P);
    for (const monomial& t : P.coord)
      if (index_m_total_degree(t.index) < k) out.coord.push_back(t);
    return out;
  }
  const int dim = P.dim;
  if (k > 1) {
    // P = E (y1 - b1) + R with R free of y1.
    polynome linear(dim);
    linear.coord.push_back(monomial_variable(gen(1), 1, dim));
    if (!gen_is_zero(b.front())) linear.coord.push_back(monomial_constant(gen_neg(b.front()), dim));
    polynome E(dim), R(dim);
    polynome_divrem_recursive(P, linear, E, R, true, false);
    const vecteur rest(b.begin() + 1, b.end());
    const polynome R_reduced = polynome_prepend_var(ez_reduce_coeff(polynome_drop_first_var(R), rest, k), 0);
    const polynome E_reduced = ez_reduce_coeff(E, b, k - 1);
    return polynome_add(polynome_mul(E_reduced, linear), R_reduced);
  }
  const gen v = polynome_peval(P, b, gen(0));
  if (gen_is_zero(v)) return polynome(dim);
  if (v.type == _POLYNOME) {
    polynome out = v.poly();
    polynome_set_dimension(out, dim);
    return out;
  }
  return polynome_from_constant(v, dim);
}

polynome ez_reduce(const polynome& P, const vecteur& b, int k) {
  if (ez_is_zero_point(b)) {
    // The same terms as reducing every coefficient in x: those whose
    // secondary degree is below k.
    polynome out = polynome_ctor_dim_like(P.dim, P);
    for (const monomial& t : P.coord)
      if (ez_secondary_degree(t.index) < k) out.coord.push_back(t);
    return out;
  }
  polynome out(P.dim);
  const auto end = P.coord.cend();
  for (auto it = P.coord.cbegin(); it != end;) {
    const int e = it->index[0];
    const polynome coefficient = polynome_next_coeff(it, end);
    out = polynome_add(out, polynome_prepend_var(ez_reduce_coeff(coefficient, b, k), e));
  }
  return out;
}

bool reduce_divrem2(const polynome& a, const polynome& b, const vecteur& point, int k, polynome& q, polynome& r,
                    bool unchecked) {
  if (a.coord.empty()) {
    q = a;
    r = a;
    return true;
  }
  if (b.coord.empty()) raise_bad_argument_value_msg("ezgcd/reduce_divrem2");
  q = polynome(a.dim);
  r = polynome(a.dim);
  if (polynome_is_constant(b)) {
    const gen& c = b.coord.front().coeff;
    q = gen_is_one(c) ? a : polynome_div_gen(a, c);
    return true;
  }
  if (!index_m_ge(a.coord.front().index, b.coord.front().index)) {
    r = a;
    return polynome_first_degree(a) < polynome_first_degree(b);
  }
  bool univariate = !unchecked && ez_is_zero_point(point);
  for (const monomial& t : b.coord) univariate = univariate && ez_secondary_degree(t.index) == 0;
  for (const monomial& t : a.coord) univariate = univariate && ez_secondary_degree(t.index) < k;
  if (univariate) return ez_divrem_by_univariate(a, b, q, r);
  r = a;
  const gen& lcb = b.coord.front().coeff;
  const index_m& lead_b = b.coord.front().index;
  for (;;) {
    check_user_interruption();
    const gen& lead = r.coord.front().coeff;
    const gen m = gen_div(lead, lcb);
    if (!unchecked && (has_denominator(m) || !gen_is_zero(gen_sub(gen_mul(m, lcb), lead)))) return false;
    const index_m e = index_m_sub(r.coord.front().index, lead_b);
    if (!q.coord.empty() && index_m_equal(q.coord.back().index, e))
      q.coord.back().coeff = gen_add(q.coord.back().coeff, m);
    else
      q.coord.emplace_back(m, e);
    r = polynome_sub(r, ez_reduce(polynome_shift_mul(b, e, m), point, k));
    if (r.coord.empty() || !index_m_ge(r.coord.front().index, lead_b)) return true;
  }
}

bool ez_reduce_divrem(const polynome& a, const polynome& b, const vecteur& point, int k, polynome& q, polynome& r) {
  q = polynome(a.dim);
  r = polynome(a.dim);
  return reduce_divrem2(a, b, point, k, q, r, false);
}

bool ez_hensel_lift(const polynome& F, const polynome& lcF, const polynome& qb, const polynome& rb, const vecteur& b,
                    polynome& A, polynome& B, bool linear, double cost, double* work_out) {
  if (cost != 0.0) linear = true;
  const int n = F.dim;
  const int T = polynome_total_degree(F);
  if (qb.dim != 1 || rb.dim != 1 || n <= 1) raise_bad_argument_value_msg("Bad dimension for qb or rb or b or degrees");
  polynome s(1), t(1), c(1);
  polynome_egcd(qb, rb, s, t, c);
  if (!polynome_is_constant(c)) raise_bad_argument_value_msg("qb and rb not prime together!");
  const gen c0 = c.coord.front().coeff;
  const gen inverse = gen_inv(c0, nullptr);
  polynome_set_dimension(s, n);
  polynome_set_dimension(t, n);
  A = qb;
  B = rb;
  polynome_set_dimension(A, n);
  polynome_set_dimension(B, n);
  const polynome A0 = A, B0 = B;
  A = ez_impose_leading_coefficient(A, lcF);
  B = ez_impose_leading_coefficient(B, lcF);
  const int half = T / 2;
  double work = 0.0;
  for (int k = 1;;) {
    if (debug_infolevel) std::cerr << "// Hensel " << k << " -> " << T << '\n';
    if (T < k) return false;
    const int next = linear ? k + 1 : 2 * k;
    if (cost > 0) {
      work += static_cast<double>(A.coord.size()) * static_cast<double>(B.coord.size());
      if (work_out) *work_out = work;
      if (debug_infolevel) std::cerr << "EZGCD " << work << ":" << cost << '\n';
      if (work > cost) return false;
    }
    polynome E = ez_reduce(polynome_sub(F, polynome_mul(A, B)), b, T);
    if (E.coord.empty()) return true;
    // The lifting has reached the total degree and the factorisation still
    // does not close: it never will.
    if (k >= T) return false;
    k = std::min(next, T);
    E = ez_reduce(E, b, k);
    polynome q1, r1, q2, r2;
    ez_reduce_divrem(ez_reduce(polynome_mul(t, E), b, k), linear ? A0 : A, b, k, q1, r1);
    ez_reduce_divrem(ez_reduce(polynome_mul(s, E), b, k), linear ? B0 : B, b, k, q2, r2);
    A = polynome_add(A, polynome_mul_gen(r1, inverse));
    B = polynome_add(B, polynome_mul_gen(r2, inverse));
    if (!linear && half >= k) {
      // The Bezout cofactors lifted alongside: s A + t B = c0 modulo I^k.
      const polynome W =
          polynome_sub(polynome_from_constant(c0, n), ez_reduce(polynome_add(polynome_mul(s, A), polynome_mul(t, B)), b, k));
      polynome quotient, u1, u2;
      ez_reduce_divrem(ez_reduce(polynome_mul(s, W), b, k), B, b, k, quotient, u1);
      ez_reduce_divrem(ez_reduce(polynome_mul(t, W), b, k), A, b, k, quotient, u2);
      s = polynome_add(s, polynome_mul_gen(u1, inverse));
      t = polynome_add(t, polynome_mul_gen(u2, inverse));
    }
  }
}

namespace {

// b divides a exactly (over the coefficients' own ring), on packed
// exponents when the sizes allow.
bool ez_divides(const polynome& a, const polynome& b, polynome* quotient_out = nullptr) {
  polynome quotient(a.dim), rest(a.dim);
  if (!hashdivrem1(a, b, quotient, rest, 2) || !rest.coord.empty()) return false;
  if (quotient_out) *quotient_out = std::move(quotient);
  return true;
}

// Lifts the image factorisation cb gb of the operand f (leading
// coefficient lf in x; cb and gb coprime), checks the lifted gcd by
// division of both operands and sets D to it times the content gcd g0.
// False when the lifting or the check fails.
bool ez_lift_from(const polynome& f, const polynome& lf, polynome cb, polynome gb, const polynome& q,
                  const polynome& r, const vecteur& b, const polynome& g0, double cost, polynome& D,
                  double* needed, std::vector<polynome>* cofactors) {
  const gen l = polynome_eval_at_point(lf, b);
  gb = polynome_div_gen(polynome_mul_gen(gb, l), gb.coord.front().coeff);
  cb = polynome_div_gen(polynome_mul_gen(cb, l), cb.coord.front().coeff);
  polynome Ac, Ag;
  double work = 0;
  const bool lifted = ez_hensel_lift(polynome_mul(f, lf), lf, cb, gb, b, Ac, Ag, !polynome_is_constant(lf), cost, &work);
  if (needed) *needed = std::max(*needed, work);
  if (!lifted) return false;
  const polynome content = polynome_lgcd(Ag);
  polynome primitive = Ag;
  if (!polynome_is_one(content)) {
    polynome rest(Ag.dim);
    polynome_divrem_recursive(Ag, content, primitive, rest, true, false);
  }
  polynome q_quotient, r_quotient;
  if (!ez_divides(q, primitive, &q_quotient) || !ez_divides(r, primitive, &r_quotient)) return false;
  D = polynome_mul(primitive, g0);
  // With a constant content gcd of 1 the quotients are the cofactors.
  if (cofactors && polynome_is_one(g0)) *cofactors = {std::move(q_quotient), std::move(r_quotient)};
  return true;
}

std::string ez_point_text(const vecteur& b) { return gen_print_default(gen_from_vecteur(b)); }

}  // namespace

bool polynome_gcd_ez(const polynome& F, const polynome& G, polynome& D, bool primitive, int degree_limit,
                     double cost, double* needed, std::vector<polynome>* cofactors) {
  check_stack_depth();
  if (needed) *needed = 0;
  if (cofactors) cofactors->clear();
  const int n = F.dim;
  const bool tracing = debug_infolevel != 0;
  if (tracing) std::cerr << "// Starting EZGCD dimension " << n << '\n';
  if (n <= 1) raise_bad_argument_value_msg("Args must be multivariate polynomials");
  const int dF = polynome_first_degree(F), dG = polynome_first_degree(G);
  polynome g0 = polynome_from_constant(gen(1), n), q = F, r = G;
  if (!primitive) {
    const polynome cF = polynome_lgcd(F), cG = polynome_lgcd(G);
    g0 = polynome_prepend_var(polynome_gcd(polynome_drop_first_var(cF), polynome_drop_first_var(cG)), 0);
    q = polynome_div(F, cF);
    r = polynome_div(G, cG);
  }
  if (polynome_is_constant(q) || polynome_is_constant(r)) {
    D = g0;
    return true;
  }
  const polynome lq = polynome_first_coeff(q), lr = polynome_first_coeff(r);
  const double estimate = (static_cast<double>(r.coord.size()) * static_cast<double>(lr.coord.size()) +
                           static_cast<double>(q.coord.size()) * static_cast<double>(lq.coord.size())) /
                          10.0;
  if (needed) *needed = estimate;
  if (cost > 0 && cost < estimate) return false;
  vecteur b(static_cast<std::size_t>(n - 1), gen(0));
  if (tracing) std::cerr << "// Back to EZGCD dimension " << n << '\n';
  polynome qb(1), rb(1);
  Find_good_eval(q, r, qb, rb, b, false, gen(0));
  polynome gb = polynome_gcd(qb, rb);
  int d = polynome_first_degree(gb);
  if (tracing) std::cerr << "// Eval at " << ez_point_text(b) << " gcd  degree " << d << '\n';
  if (d == 0) {
    D = g0;
    return true;
  }
  // A first image gcd that reaches a degree limit declines.
  if (degree_limit != 0 && d >= degree_limit) return false;
  // A second, random point confirms the degree; a smaller degree there
  // moves the point.
  evaluation_points points;
  for (;;) {
    check_user_interruption();
    vecteur v = points.next(static_cast<std::size_t>(n - 1));
    polynome qv(1), rv(1);
    Find_good_eval(q, r, qv, rv, v, false, gen(0));
    bool same_point = true;
    for (std::size_t i = 0; i < v.size(); ++i) same_point = same_point && gen_equal(v[i], b[i]);
    if (same_point) continue;
    const polynome gv = polynome_gcd(qv, rv);
    const int e = polynome_first_degree(gv);
    if (tracing) std::cerr << "// Eval at " << ez_point_text(v) << " gcd  degree " << e << '\n';
    if (e == 0) {
      D = g0;
      return true;
    }
    if (e > d) continue;
    if (e < d) {
      b = v;
      qb = qv;
      rb = rv;
      gb = gv;
      d = e;
      continue;
    }
    break;
  }
  if (dG >= dF && dF == d && ez_divides(r, q)) {
    D = polynome_mul(q, g0);
    return true;
  }
  if (dG < dF && dG == d && ez_divides(q, r)) {
    D = polynome_mul(r, g0);
    return true;
  }
  if (tracing) std::cerr << "// EZGCD degree " << d << '\n';
  if (dF == d || dG == d || !ez_is_zero_point(b)) return false;
  // The image of q as cofactor times gcd, else that of r.
  polynome cb = polynome_div(qb, gb);
  if (polynome_is_constant(polynome_gcd(cb, gb))) return ez_lift_from(q, lq, cb, gb, q, r, b, g0, cost, D, needed, cofactors);
  cb = polynome_div(rb, gb);
  if (polynome_is_constant(polynome_gcd(cb, gb))) return ez_lift_from(r, lr, cb, gb, q, r, b, g0, cost, D, needed, cofactors);
  return false;
}

}  // namespace zarn
