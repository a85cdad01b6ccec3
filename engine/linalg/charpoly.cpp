/*
 * Computes characteristic polynomials and Hessenberg forms, and chooses among the methods on
 * behalf of the commands. charpoly_hessenberg is the centre: given a prime it tries the Krylov
 * solver and falls back on the Hessenberg recurrence; with p = 0 it calls itself on an integer
 * matrix for one prime after another and merges the residues. Other entries go straight to the
 * recurrence, which first brings the matrix to Hessenberg form with hessenberg_reduce. The Faddeev
 * route stands apart and works on traces of matrix products. Coefficient lists run from the
 * highest degree down on each route, so the commands can swap one for another.
 */
#include "linalg/charpoly.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/vector_ops.h"
#include "linalg/commands.h"
#include "linalg/determinant.h"
#include "linalg/int_kernels.h"
#include "linalg/rref.h"
#include "linalg/rref_modular.h"
#include "normal/modpoly.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "session/context.h"
#include "values/bigint.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

// ---------------------------------------------------------------------------
// Hessenberg reduction

void int_matrix_hessenberg_mod(int_matrix& h, int p) {
  const int n = static_cast<int>(h.size());
  // Each round clears column c below the subdiagonal. Every row operation is paired with the
  // inverse column operation, which keeps the matrix similar to the input and its characteristic
  // polynomial unchanged; dropping either half would break that.
  for (int c = 0; c + 2 < n; ++c) {
    if (debug_infolevel > 1) std::cerr << "// hessenberg reduction line " << c << '\n';
    int i = c + 1;
    while (i < n && h[i][c] % p == 0) ++i;
    // The column is already zero modulo p below the diagonal, so there is no pivot to invert and
    // nothing to eliminate.
    if (i == n) continue;
    const int t = int_invmod(h[i][c] % p, p);
    if (i > c + 1) {
      std::swap(h[i], h[c + 1]);
      for (int k = 0; k < n; ++k) std::swap(h[k][i], h[k][c + 1]);
    }
    for (int j = c + 2; j < n; ++j) {
      // u is the multiple of the pivot row that cancels h[j][c]. With p = 7, pivot 3 and entry 6,
      // t = 5 and u = 30 % 7 = 2, and 6 - 2*3 = 0. t stays valid for the whole column because the
      // updates below touch row j and column c + 1, not the pivot in column c.
      const int u = static_cast<int>((static_cast<std::int64_t>(h[j][c]) * t) % p);
      if (debug_infolevel > 1) std::cerr << "// i=" << j << " " << u << '\n';
      if (u == 0) continue;
      int_vector_axpy_mod(h[j], -u, h[c + 1], p, 0, 0);
      for (int k = 0; k < n; ++k)
        h[k][c + 1] = static_cast<int>((h[k][c + 1] + static_cast<std::int64_t>(h[k][j]) * u) % p);
    }
  }
}

void hessenberg_reduce(const vecteur& m, vecteur& out, int p) {
  const int n = static_cast<int>(m.size());
  if (n == 0 || !vecteur_is_square_matrix(m)) raise_invalid_dimension(nullptr);
  bool modular_entries = false;
  // Entries that carry a small modulus switch to the machine-integer path. Only the first entry is
  // looked at, so the whole matrix has to share its modulus; a modulus that is not a _SMALLINT_
  // leaves p at 0 and uses the generic arithmetic below.
  if (p == 0) {
    const gen& first = m[0].vect()[0];
    if (first.type == _MODULAR && first.pair()[1].type == _SMALLINT_) {
      p = first.pair()[1].val;
      modular_entries = true;
    }
  }
  if (p != 0) {
    int_matrix h;
    matrix_to_int_matrix_smod(m, p, h);
    int_matrix_hessenberg_mod(h, p);
    for (int_vector& row : h)
      for (int& x : row) x = int_smod(x, p);
    int_matrix_to_matrix(h, out);
    // The modulus is put back only when it was read from the matrix; a caller who passed p gets
    // plain integers.
    if (modular_entries) out = gen_makemod(gen_from_vecteur(out), gen(p)).vect();
    return;
  }
  vecteur_matrix H;
  vecteur_to_vecteur_matrix(m, H);
  for (int c = 0; c + 2 < n; ++c) {
    if (debug_infolevel > 1) std::cerr << "// hessenberg reduction line " << c << '\n';
    int i = c + 1;
    while (i < n && gen_is_zero(H[i][c])) ++i;
    if (i == n) continue;
    // Rows and columns are exchanged together, as in the modular reduction, to preserve
    // similarity. The first nonzero entry serves as pivot; magnitudes are not compared.
    if (i > c + 1) {
      std::swap(H[i], H[c + 1]);
      for (int k = 0; k < n; ++k) std::swap(H[k][i], H[k][c + 1]);
    }
    const gen pivot = H[c + 1][c];
    for (int l = c + 2; l < n; ++l) {
      const gen s = gen_div(H[l][c], pivot);
      if (debug_infolevel > 1) std::cerr << "// i=" << l << " " << gen_print(s, nullptr) << '\n';
      if (gen_is_zero(s)) continue;
      vecteur_linear_combination(gen(1), H[l], gen_neg(s), H[c + 1], gen(1), H[l], 1e-12, 0);
      for (int k = 0; k < n; ++k) H[k][c + 1] = gen_add(H[k][c + 1], gen_mul(s, H[k][l]));
    }
  }
  vecteur_matrix_to_matrix(H, out);
}

// ---------------------------------------------------------------------------
// Characteristic polynomial

namespace {

// Krylov modulo p: the coefficients, or false when v_0 did not generate
// the whole space.
bool charpoly_krylov_mod(const vecteur& m, int p, vecteur& out) {
  // Builds v_0, A v_0, ..., A^n v_0 and solves for the combination of the first n vectors that
  // gives the last. If those n are independent, the monic relation of degree n is unique, and by
  // Cayley-Hamilton it is the characteristic polynomial.
  const int n = static_cast<int>(m.size());
  if (debug_infolevel) std::cerr << "Charpoly mod " << p << " A*v " << std::clock() << '\n';
  int_matrix A;
  matrix_to_int_matrix_smod(m, p, A);
  int_matrix vs(static_cast<std::size_t>(n + 1));
  vs[0].resize(static_cast<std::size_t>(n));
  for (int& x : vs[0]) x = std::rand() % p;
  for (int j = 0; j < n; ++j) int_matrix_vector_mul_smod(A, vs[j], p, vs[j + 1]);
  if (debug_infolevel) std::cerr << "Charpoly mod " << p << " tran " << std::clock() << '\n';
  int_matrix K;
  // After the transpose, column j of K holds A^j v_0, so K is n by n + 1 with the right-hand side
  // of the system in its last column.
  int_matrix_transpose(vs, K);
  if (debug_infolevel) std::cerr << "Charpoly mod " << p << " rref " << std::clock() << '\n';
  vecteur pivots;
  int_vector perm;
  std::int64_t d = 0;
  int_matrix_modular_rref(K, pivots, perm, d, 0, n, 0, n + 1, 0, 0, p, 1);
  if (debug_infolevel) std::cerr << "Charpoly mod " << p << " det=" << d << " " << std::clock() << '\n';
  // A zero here means that the Krylov vectors are dependent, not that the matrix itself is
  // singular.
  if (d % p == 0) {
    if (debug_infolevel) std::cerr << "Singular, back to Hessenberg " << '\n';
    return false;
  }
  // Back-substitution from the last row up: when row i is handled, K[l][n] for l > i already holds
  // the solved unknowns.
  for (int i = n - 1; i >= 0; --i) {
    std::int64_t s = 0;
    for (int l = i + 1; l < n; ++l) s = (s + static_cast<std::int64_t>(K[i][l]) * K[l][n]) % p;
    const int inv = int_invmod(K[i][i] % p, p);
    K[i][n] = static_cast<int>((static_cast<std::int64_t>(inv) * ((K[i][n] - s) % p)) % p);
  }
  out.clear();
  // A^n v_0 = sum a_k A^k v_0 gives x^n - sum a_k x^k, hence the leading 1, the sign change and
  // the descending k. For the matrix [5] modulo 7, a_0 = 5 and the list is 1, 2, since -5 is 2
  // modulo 7.
  out.push_back(gen(1));
  for (int k = n - 1; k >= 0; --k) out.push_back(gen(int_smod(static_cast<int>((-static_cast<std::int64_t>(K[k][n])) % p), p)));
  return true;
}

// The Hessenberg recurrence on H (entries modular when p != 0).
vecteur charpoly_hessenberg_recurrence(const vecteur& m, int p) {
  vecteur H;
  hessenberg_reduce(m, H, p);
  // With an explicit p the reduced matrix comes back as plain integers; attaching the modulus
  // makes the arithmetic below work modulo p.
  if (p != 0) H = gen_makemod(gen_from_vecteur(H), gen(p)).vect();
  const int n = static_cast<int>(H.size());
  auto at = [&](int i, int j) -> const gen& { return H[static_cast<std::size_t>(i)].vect()[static_cast<std::size_t>(j)]; };
  std::vector<modpoly> P;
  // P[k] is the characteristic polynomial of the leading k by k block, so the list starts with the
  // constant 1 of the empty block.
  P.push_back(modpoly{gen(1)});
  for (int k = 1; k <= n; ++k) {
    const int r = k - 1;
    modpoly pk = modpoly_operator_mul(modpoly{gen(1), gen_neg(at(r, r))}, P[static_cast<std::size_t>(k - 1)]);
    gen h(1);
    // h collects the subdiagonal entries from row k - 1 upwards. For [[1,2],[3,4]], P[1] = x - 1
    // and P[2] = (x - 4)(x - 1) - 3*2 = x^2 - 5x - 2.
    for (int j = 1; j <= k - 1; ++j) {
      h = gen_mul(h, at(k - j, k - j - 1));
      const gen factor = gen_mul(h, at(k - 1 - j, k - 1));
      pk = modpoly_operator_sub(pk, modpoly_operator_mul_scalar(factor, P[static_cast<std::size_t>(k - 1 - j)]));
    }
    P.push_back(std::move(pk));
  }
  return P.back();
}

// The Krylov path returns plain residues and the recurrence modular ones; passing both through
// here gives the Chinese remainder step one kind of entry.
vecteur plain_integers(const vecteur& v) { return gen_makemod(gen_from_vecteur(v), gen(0)).vect(); }

}  // namespace

vecteur charpoly_hessenberg(const vecteur& m, int p, const eval_context* ctx) {
  const int n = static_cast<int>(m.size());
  if (p != 0) {
    vecteur out;
    // The attempt can fail through an unlucky start vector or for a matrix without any cyclic
    // vector, such as the 2 by 2 identity; the recurrence covers both cases.
    if (charpoly_krylov_mod(m, p, out)) return out;
    return charpoly_hessenberg_recurrence(m, p);
  }
  if (!matrix_is_integer(m)) return charpoly_hessenberg_recurrence(m, 0);
  // Multi-modular: as many primes as the coefficient bound needs, or until
  // the result has stayed unchanged long enough.
  double norm = 0.0;
  for (const gen& row : m)
    for (const gen& x : row.vect()) {
      const gen a = x.type == _COMPLEX ? x.pair()[0] : x;
      const double d = a.type == _SMALLINT_ ? std::fabs(static_cast<double>(a.val)) : std::fabs(mpz_get_d(gen_mpz(a)));
      if (d > norm) norm = d;
    }
  // The zero matrix has the polynomial x^n; leaving here also keeps log10(norm) below away from
  // zero.
  if (norm == 0.0) {
    vecteur zero(static_cast<std::size_t>(n) + 1, gen(0));
    zero[0] = gen(1);
    return zero;
  }
  const double nd = static_cast<double>(n);
  // The decimal logarithm of (2 * norm * sqrt(n))^n, which bounds each coefficient: at most 2^n
  // minors are summed, each limited by Hadamard's inequality. For n = 2 and norm = 4 this is
  // log10(128), about 2.1.
  const double bound = nd * (0.5 * std::log10(nd) + std::log10(norm) + std::log10(2.0));
  int q = 36007;
  gen Q(q);
  // Only half of the first modulus counts, because the residues have to represent both signs. It
  // gives about 4.26 digits, so the example above needs no second prime.
  double digits = std::log10(static_cast<double>(q / 2 + 1));
  double probability = 1.0;
  const double epsilon = eval_context_proba_epsilon(ctx);
  vecteur R = plain_integers(charpoly_hessenberg(m, q, ctx));
  while (digits < bound && probability > epsilon) {
    // The search starts beyond the current q, so the moduli are distinct primes, as the Chinese
    // remainder step requires.
    q = gen_nextprime(gen(q + 2)).val;
    const vecteur Rq = plain_integers(charpoly_hessenberg(m, q, ctx));
    const vecteur C = modpoly_ichinrem(R, Rq, Q, gen(q));
    bool same = C.size() == R.size();
    for (std::size_t i = 0; same && i < C.size(); ++i) same = gen_equal(C[i], R[i]);
    // An unchanged result divides the estimated chance of error by q; a change resets it to 1, so
    // only consecutive agreements count. With epsilon = 1e-15 and primes near 36000, three
    // agreements leave about 2e-14 and the fourth ends the loop.
    if (same) {
      probability /= q;
    } else {
      R = C;
      probability = 1.0;
    }
    // Q has to grow even when R did not change, since R is now known modulo the larger product.
    Q = gen_mul(Q, gen(q));
    digits += std::log10(static_cast<double>(q));
  }
  if (digits < bound && debug_infolevel) std::cerr << "Probabilistic answer" << '\n';
  return R;
}

vecteur charpoly_faddeev(const vecteur& m, vecteur& adjoint, bool want_adjoint, bool rational_form,
                         const eval_context* ctx) {
  const int n = static_cast<int>(m.size());
  // Modular entries avoid the trace method because it divides by i = 1..n, which is impossible
  // when the modulus divides i.
  if (n > 0 && m[0].vect()[0].type == _MODULAR) {
    const vecteur p = charpoly_hessenberg(m, 0, ctx);
    if (want_adjoint) {
      modpoly q;
      // Dividing the polynomial by x - m yields the adjoint's matrix coefficients. The leading one
      // is the scalar 1 of the polynomial, so it is replaced by the identity matrix.
      modpoly_divide_by_linear(p, gen_from_vecteur(m), nullptr, q);
      if (!q.empty()) q[0] = gen_from_vecteur(matrix_identity(n));
      for (const gen& b : q) adjoint.push_back(b);
    }
    return p;
  }
  vecteur lv;
  vecteur a = m;
  if (rational_form) {
    lv = algvar_list(gen_from_vecteur(m));
    a = sym2r_gen(gen_from_vecteur(m), lv, ctx).vect();
  }
  auto back = [&](const gen& g) { return rational_form ? r2sym_gen(g, lv, ctx) : g; };
  vecteur B = matrix_identity(n);
  // Matrices are appended without clearing, so the caller has to pass an empty adjoint.
  adjoint.push_back(gen_from_vecteur(B));
  vecteur coefficients{gen(1)};
  const vecteur identity = matrix_identity(n);
  for (int i = 1; i <= n; ++i) {
    vecteur S;
    matrix_mul_core(a, B, S);
    // For [[1,2],[3,4]] the first trace is 5, so c = -5 and B = [[-4,2],[3,-1]]; then S =
    // [[2,0],[0,2]] and c = -4/2 = -2, giving 1, -5, -2.
    const gen c = gen_div(gen_neg(matrix_trace(S)), gen(i));
    coefficients.push_back(back(c));
    vecteur_add_core(S, vecteur_scalar_mul(c, identity), B);
    // The B of the last round is the zero matrix by Cayley-Hamilton and is not part of the
    // adjoint.
    if (i < n) adjoint.push_back(back(gen_from_vecteur(B)));
  }
  return coefficients;
}

vecteur charpoly_faddeev_plain(const vecteur& m, vecteur& adjoint, bool want_adjoint, const eval_context* ctx) {
  return charpoly_faddeev(m, adjoint, want_adjoint, false, ctx);
}

// ---------------------------------------------------------------------------
// Commands

gen cmd_hessenberg(const gen& arg, const eval_context*) {
  if (!gen_is_square_matrix(arg)) return gen_symbolic(fn_hessenberg, arg);
  vecteur out;
  hessenberg_reduce(arg.vect(), out, 0);
  return gen_from_vecteur(std::move(out));
}

gen cmd_pcar_hessenberg(const gen& arg, const eval_context* ctx) {
  // The square test comes first because a 2 by 2 matrix is itself a list of two elements and could
  // be taken for a [matrix, variable] pair.
  if (gen_is_square_matrix(arg)) return gen_from_vecteur(charpoly_hessenberg(arg.vect(), 0, ctx));
  if (is_pair(arg) && gen_is_square_matrix(arg.vect()[0]))
    return modpoly_to_expression(charpoly_hessenberg(arg.vect()[0].vect(), 0, ctx), arg.vect()[1]);
  return gen_symbolic(fn_pcar_hessenberg, arg);
}

namespace {

// The default method: multi-modular/Hessenberg for integer matrices (a
// dense polynomial value without a variable), Faddeev otherwise.
gen pcar_default(const vecteur& A, const gen* variable, const eval_context* ctx) {
  if (matrix_is_integer(A)) {
    const vecteur p = charpoly_hessenberg(A, 0, ctx);
    return variable ? modpoly_to_expression(p, *variable) : gen_from_vecteur(p, VECT_POLY1);
  }
  vecteur adjoint;
  const vecteur p = charpoly_faddeev(A, adjoint, false, true, ctx);
  return variable ? modpoly_to_expression(p, *variable) : gen_from_vecteur(p);
}

gen coefficients_or_polynomial(const vecteur& p, const vecteur& args) {
  // With two arguments the second is the option itself, so there is no variable and the bare list
  // is returned; otherwise args[1] is the variable.
  return args.size() == 2 ? gen_from_vecteur(p) : modpoly_to_expression(p, args[1]);
}

}  // namespace

gen cmd_pcar(const gen& arg, const eval_context* ctx) {
  if (gen_is_square_matrix(arg)) return pcar_default(arg.vect(), nullptr, ctx);
  if (arg.type != _VECT) return gen_symbolic(fn_pcar, arg);
  const vecteur& v = arg.vect();
  if (v.size() < 2 || !gen_is_square_matrix(v[0])) raise_bad_argument_value(nullptr);
  const vecteur& A = v[0].vect();
  // The last argument is tried as an option. For [A, x] it is the variable, matches none of the
  // tests and reaches the default at the end.
  const gen& option = v.back();
  if (option.type == _SMALLINT_ && option.subtype == SMALLINT_NUMERIC_METHOD && option.val == option_fadeev) {
    vecteur adjoint;
    return coefficients_or_polynomial(charpoly_faddeev(A, adjoint, false, true, ctx), v);
  }
  if (gen_names_command(option, "pmin")) {
    vecteur p;
    // The minimal polynomial divides the characteristic one, so at full degree n the two monic
    // polynomials are equal.
    if (matrix_minpoly_krylov(A, p, false, ctx)) return coefficients_or_polynomial(p, v);
    // A shorter minimal polynomial: the characteristic polynomial by the
    // default method (the option is not a variable).
    return v.size() == 2 ? pcar_default(A, nullptr, ctx) : pcar_default(A, &v[1], ctx);
  }
  if (gen_names_command(option, "lagrange")) {
    // The interpolation gives det(A - x I) = (-1)^n det(x I - A).
    vecteur p = matrix_charpoly_interpolation_coefficients(A, ctx);
    if (A.size() % 2) p = modpoly_operator_neg(p);
    // Unlike the other options, this one gives an expression even without a variable, written in
    // the letter x.
    return modpoly_to_expression(p, v.size() == 2 ? letter_gen('x') : v[1]);
  }
  if (gen_names_command(option, "hessenberg") || gen_names_command(option, "pcar_hessenberg"))
    return coefficients_or_polynomial(charpoly_hessenberg(A, 0, ctx), v);
  return pcar_default(A, &v[1], ctx);
}

}  // namespace zarn
