// Eigenvalues, eigenvectors, Jordan forms and functions of a matrix.
#include "linalg/eigen.h"

#include <gsl/gsl_complex_math.h>
#include <gsl/gsl_eigen.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_permutation.h>
#include <mpfr.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <stdexcept>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/commands.h"
#include "elementary/parts_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/sto.h"
#include "linalg/charpoly.h"
#include "linalg/commands.h"
#include "linalg/determinant.h"
#include "linalg/gsl_bridge.h"
#include "linalg/jordan_blocks.h"
#include "linalg/rref.h"
#include "arith/vector_ops.h"
#include "normal/modpoly.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "arith/fraction_pair.h"
#include "poly/poly_convert.h"
#include "poly/poly_factor.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "solve/settings_guard.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/identifier.h"
#include "values/print.h"

namespace zarn {

namespace {

[[noreturn]] void egv_chain_bug() { raise_bad_argument_value_msg("Bug in egv/jordan"); }

// The row of n integer zeros with value at position pos.
gen egv_unit_row(std::size_t n, std::size_t pos, const gen& value) {
  vecteur row(n, gen(0));
  row[pos] = value;
  return gen_from_vecteur(std::move(row));
}

bool egv_matrix_is_zero(const gen& m) {
  if (m.type != _VECT) return gen_is_zero(m);
  for (const gen& row : m.vect())
    if (!egv_matrix_is_zero(row)) return false;
  return true;
}

vecteur egv_block(const vecteur& row, std::size_t first, std::size_t count) {
  return vecteur(row.begin() + static_cast<std::ptrdiff_t>(first),
                 row.begin() + static_cast<std::ptrdiff_t>(first + count));
}

// A matrix over a common denominator (the value of the adjoint at an
// eigenvalue that is a fraction of an algebraic number) as the matrix of the
// entries over that denominator.
gen egv_spread_denominator(const gen& m) {
  if (m.type != _FRAC || m.frac().num.type != _VECT) return m;
  const gen& den = m.frac().den;
  const std::function<gen(const gen&)> spread = [&](const gen& g) -> gen {
    if (g.type != _VECT) return gen_div(g, den);
    vecteur out;
    for (const gen& e : g.vect()) out.push_back(spread(e));
    return gen_from_vecteur(std::move(out));
  };
  return spread(m.frac().num);
}

// The largest absolute value of the entries, approximated.
double egv_max_abs(const vecteur& v, const eval_context* ctx) {
  double m = 0;
  for (const gen& g : v) {
    const gen a = gen_evalf_double(gen_abs(g, ctx), 1, ctx);
    if (a.type != _DOUBLE_) return HUGE_VAL;
    m = std::max(m, a.dbl);
  }
  return m;
}

vecteur egv_r2sym_rows(const vecteur& v, const vecteur& F, const eval_context* ctx) {
  const gen g = r2sym_gen(gen_from_vecteur(v), F, ctx);
  return g.type == _VECT ? g.vect() : vecteur{g};
}

// For M square of size r and S of length a multiple of r: M times each
// block of S, concatenated.
vecteur matrix_apply_blockwise(const vecteur& M, const vecteur& S) {
  const std::size_t r = M.size();
  vecteur out;
  for (std::size_t b = 0; b + r <= S.size(); b += r) {
    const vecteur block = egv_block(S, b, r);
    for (const gen& row : M) out.push_back(vecteur_dot(row.vect(), block));
  }
  return out;
}

// The columns of each matrix of L in order.
vecteur matrix_list_columns(const vecteur& L) {
  if (L.empty()) return L;
  if (L.front().type != _VECT) raise_bad_argument_value(nullptr);
  vecteur out;
  for (const gen& m : L) {
    if (m.type != _VECT) raise_bad_argument_value(nullptr);
    vecteur_append(out, matrix_transpose(m.vect()));
  }
  return out;
}

// The real symmetric float path: eigenvalues and orthonormal eigenvectors
// from GSL, in GSL's order.
void egv_symmetric_gsl(const vecteur& M, vecteur& P, vecteur& d, bool jordan, const eval_context* ctx) {
  gsl_matrix_owner A(matrix_to_new_gsl_matrix(M, ctx));
  const std::size_t n = A->size1;
  gsl_matrix_owner evec(gsl_matrix_alloc(n, n));
  gsl_vector_owner eval(gsl_vector_alloc(n));
  gsl_eigen_symmv_workspace* w = gsl_eigen_symmv_alloc(n);
  const int status = gsl_eigen_symmv(A.get(), eval.get(), evec.get(), w);
  gsl_eigen_symmv_free(w);
  gsl_check_status(status);
  P = gsl_matrix2matrix(evec.get());
  d = gsl_vector2vecteur(eval.get());
  if (jordan)
    for (std::size_t i = 0; i < n; ++i) d[i] = egv_unit_row(n, i, d[i]);
}

// A real non-symmetric matrix of floats: eigenvalues and unit eigenvectors
// from GSL's Hessenberg-Schur solver, in GSL's order (the characteristic
// polynomial of approximate coefficients is not factored). Numerically the
// eigenvectors cannot tell a defective matrix from a diagonalisable one
// with close eigenvalues: when they are nearly dependent (the determinant
// of the unit eigenvectors below 1e-6) no diagonal form is returned; egv
// raises "Not diagonalizable at eigenvalue " and the Jordan modes report
// false so that the caller tries the exact path.
bool egv_nonsymmetric_gsl(const vecteur& M, vecteur& P, vecteur& d, bool jordan, const eval_context* ctx) {
  gsl_matrix_owner A(matrix_to_new_gsl_matrix(M, ctx));
  const std::size_t n = A->size1;
  std::unique_ptr<gsl_vector_complex, void (*)(gsl_vector_complex*)> eval(gsl_vector_complex_alloc(n),
                                                                          gsl_vector_complex_free);
  std::unique_ptr<gsl_matrix_complex, void (*)(gsl_matrix_complex*)> evec(gsl_matrix_complex_alloc(n, n),
                                                                          gsl_matrix_complex_free);
  gsl_eigen_nonsymmv_workspace* w = gsl_eigen_nonsymmv_alloc(n);
  const int status = gsl_eigen_nonsymmv(A.get(), eval.get(), evec.get(), w);
  gsl_eigen_nonsymmv_free(w);
  gsl_check_status(status);
  // |det| of the unit eigenvectors, by LU on a copy.
  std::unique_ptr<gsl_matrix_complex, void (*)(gsl_matrix_complex*)> lu(gsl_matrix_complex_alloc(n, n),
                                                                        gsl_matrix_complex_free);
  gsl_matrix_complex_memcpy(lu.get(), evec.get());
  gsl_permutation_owner perm(gsl_permutation_alloc(n));
  int sign = 0;
  const bool dependent = gsl_linalg_complex_LU_decomp(lu.get(), perm.get(), &sign) != 0 ||
                         gsl_complex_abs(gsl_linalg_complex_LU_det(lu.get(), sign)) < 1e-6;
  const auto value = [](gsl_complex z) {
    return GSL_IMAG(z) == 0.0 ? gen(GSL_REAL(z)) : gen_from_complex_double(GSL_REAL(z), GSL_IMAG(z));
  };
  if (dependent) {
    if (jordan) return false;
    // The eigenvalue whose eigenvector is closest to another one's.
    double best = HUGE_VAL;
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j) {
        const double gap = gsl_complex_abs(gsl_complex_sub(gsl_vector_complex_get(eval.get(), i),
                                                           gsl_vector_complex_get(eval.get(), j)));
        if (gap < best) {
          best = gap;
          at = i;
        }
      }
    throw std::runtime_error("Not diagonalizable at eigenvalue " +
                             gen_print_default(value(gsl_vector_complex_get(eval.get(), at))));
  }
  P.clear();
  d.clear();
  for (std::size_t i = 0; i < n; ++i) {
    vecteur row;
    for (std::size_t j = 0; j < n; ++j) row.push_back(value(gsl_matrix_complex_get(evec.get(), i, j)));
    P.push_back(gen_from_vecteur(std::move(row)));
    const gen lambda = value(gsl_vector_complex_get(eval.get(), i));
    d.push_back(jordan ? egv_unit_row(n, i, lambda) : lambda);
  }
  return true;
}

// Approximate roots come from a Newton iteration whose restarts draw random
// points, so their order changes from one call to the next. egv, egvl and
// jordan each solve the characteristic polynomial afresh: sorting the roots
// (real part, then imaginary part, with a tolerance for the noise of the
// iteration) makes the columns of egv match the diagonal of egvl.
void egv_sort_approx_roots(vecteur& roots, const eval_context* ctx) {
  if (roots.size() < 2) return;
  std::vector<std::pair<double, double>> keys;
  for (const gen& r : roots) {
    if (!gen_holds_approx(r)) return;
    const gen re = gen_evalf_double(cmd_re(r, ctx), 1, ctx);
    const gen im = gen_evalf_double(cmd_im(r, ctx), 1, ctx);
    if (re.type != _DOUBLE_ || im.type != _DOUBLE_) return;
    keys.emplace_back(re.dbl, im.dbl);
  }
  std::vector<std::size_t> order(roots.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(a) + std::fabs(b)); };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (!near(keys[a].first, keys[b].first)) return keys[a].first < keys[b].first;
    if (!near(keys[a].second, keys[b].second)) return keys[a].second < keys[b].second;
    return false;
  });
  vecteur sorted;
  for (std::size_t k : order) sorted.push_back(roots[k]);
  roots = std::move(sorted);
}

// The roots of the irreducible factor B (coefficients over lv) of degree 2
// or more, as the solver finds them for a fresh unknown. A matrix has as
// many eigenvalues as its size, real or not: when the solver in real mode
// finds fewer roots than the degree (a pair of complex roots, or roots whose
// sign it cannot decide), the factor is solved again over the complex
// numbers. When even that does not give every root (no closed form), the
// eigenvalues cannot be listed and that is an error, never a Jordan form or
// a basis of eigenvectors that is short of rows.
vecteur egv_factor_roots(const vecteur& B, const vecteur& lv, const eval_context* ctx) {
  const gen x = gen_from_identifier(identifier_from_string(" x"));
  const gen coeffs = r2sym_gen(gen_from_vecteur(B), lv, ctx);
  const gen p = horner_gen(coeffs, x);
  const std::size_t degree = B.size() - 1;
  const bool complex = eval_context_complex_mode(ctx) != 0;
  vecteur roots = solve_for_identifier(p, x, complex ? 1 : 0, ctx);
  if (roots.size() != degree && !complex) {
    settings_guard guard(ctx);
    eval_context_set_complex_mode(true, ctx);
    roots = solve_for_identifier(p, x, 1, ctx);
  }
  if (roots.size() == degree) {
    egv_sort_approx_roots(roots, ctx);
    return roots;
  }
  // Name the factor in a variable that the matrix does not use.
  gen shown;
  for (const char* name : {"x", "lambda", "t", "z"}) {
    shown = gen_from_identifier(identifier_from_string(name));
    bool used = false;
    for (const gen& v : lv) used = used || gen_contains_identifier(v, shown);
    if (!used) break;
  }
  throw std::runtime_error("Unable to find the eigenvalues that are roots of " +
                           gen_print_default(horner_gen(coeffs, shown)) + " (" + std::to_string(roots.size()) +
                           " of " + std::to_string(degree) + " found)");
}

struct egv_state {
  std::size_t n;
  std::size_t pos = 0;
  vecteur& P;
  vecteur& d;
  bool jordan;
  bool herm;
  bool fnum;
  // False when the caller keeps only the Jordan form: a simple eigenvalue
  // then gives its diagonal entry without its eigenvector.
  bool vectors = true;
};

void egv_jordan_row(egv_state& s, const gen& value, bool chained) {
  if (s.pos >= s.n) egv_chain_bug();
  vecteur row(s.n, gen(0));
  if (chained) row[s.pos - 1] = gen(1);
  row[s.pos] = value;
  s.d.push_back(gen_from_vecteur(std::move(row)));
  ++s.pos;
}

// Eigenvectors or Jordan chains of the root lambda (multiplicity k) from the
// adjoint polynomial E over the variables F.
void egv_process_root(egv_state& s, const vecteur& E, const gen& lambda, int k, const vecteur& F,
                      const eval_context* ctx, const gen* shown = nullptr) {
  const std::size_t n = s.n;
  vecteur K = E;
  vecteur H;
  const gen J = shown ? *shown : r2sym_gen(lambda, F, ctx);
  gen D;
  for (int j = 0; j + 1 < k; ++j) {
    modpoly q;
    D = egv_spread_denominator(modpoly_divide_by_linear(K, lambda, nullptr, q));
    K = q;
    const vecteur Dt = matrix_transpose(D.vect());
    H = H.empty() ? Dt : matrix_augment_rows(H, Dt);
    if (!s.jordan && !egv_matrix_is_zero(D))
      throw std::runtime_error("Not diagonalizable at eigenvalue " + gen_print_default(J));
  }
  D = egv_spread_denominator(modpoly_horner(K, lambda));
  if (D.type != _VECT) raise_bad_argument_value_msg("egv/jordan bug");
  H = matrix_augment_rows(H, matrix_transpose(D.vect()));
  if (k == 1) {
    H = matrix_transpose(D.vect());
    const gen* v = nullptr;
    for (const gen& row : H)
      if (!egv_matrix_is_zero(row)) {
        v = &row;
        break;
      }
    if (v == nullptr) raise_bad_argument_value_msg("egv/jordan bug");
    const gen g = vecteur_lgcd(v->vect());
    vecteur w = gen_is_exactly_zero(g) ? v->vect() : vecteur_scalar_div(v->vect(), g);
    s.P.push_back(gen_from_vecteur(egv_r2sym_rows(w, F, ctx)));
    if (s.jordan) {
      egv_jordan_row(s, J, false);
    } else {
      s.d.push_back(J);
      ++s.pos;
    }
    return;
  }
  if (!s.jordan) {
    for (int j = 0; j < k; ++j) s.d.push_back(J);
    const gen Ds = r2sym_gen(D, F, ctx);
    vecteur R = matrix_rref(matrix_transpose(Ds.vect()), ctx);
    if (s.herm) R = gram_schmidt_rows(vecteur(R.begin(), R.begin() + std::min<std::ptrdiff_t>(k, static_cast<std::ptrdiff_t>(R.size()))), false, ctx);
    for (const gen& row : R)
      if (!egv_matrix_is_zero(row)) s.P.push_back(row);
    return;
  }
  // Jordan chains: reduce the rows on their first block, take the rows whose
  // head is not zero as chains, shift the others by one block and go on.
  H = egv_r2sym_rows(H, F, ctx);
  vecteur L = H;
  int found = 0;
  int count = 0;
  while (found < k) {
    if (L.empty() || L.front().type != _VECT || L.front().vect().size() < n) egv_chain_bug();
    vecteur pivots;
    gen det;
    mrref(L, H, pivots, det, 0, static_cast<int>(L.size()), 0, static_cast<int>(n), 1, count, true, 1, 0, ctx);
    if (s.herm) H = gram_schmidt_rows(H, false, ctx);
    L.clear();
    for (int i = 0; i < count; ++i) {
      const vecteur& row = H[static_cast<std::size_t>(i)].vect();
      L.push_back(gen_from_vecteur(egv_block(row, 0, row.size() - n)));
    }
    std::size_t i = static_cast<std::size_t>(count);
    const int found_before = found;
    for (; i < H.size(); ++i) {
      const vecteur& row = H[i].vect();
      const vecteur N = egv_block(row, 0, n);
      bool zero = egv_matrix_is_zero(gen_from_vecteur(N));
      if (!zero && s.fnum) zero = egv_max_abs(N, ctx) < 10.0 * static_cast<double>(n) * eval_context_epsilon(ctx);
      if (zero) break;
      L.push_back(gen_from_vecteur(egv_block(row, 0, row.size() - n)));
      for (std::size_t b = 0; b + n <= row.size(); b += n) {
        s.P.push_back(gen_from_vecteur(egv_block(row, b, n)));
        if (b == 0) ++count;
        egv_jordan_row(s, J, b != 0);
        ++found;
      }
    }
    for (; i < H.size(); ++i) {
      const vecteur& row = H[i].vect();
      L.push_back(gen_from_vecteur(egv_block(row, n, row.size() - n)));
    }
    // Nothing found and nothing left to shift: the chains ran out.
    if (found == found_before && (L.empty() || L.back().vect().size() < n)) egv_chain_bug();
  }
}

// The rational Jordan blocks of the irreducible factor B (degree >= 2,
// multiplicity k) from the adjoint polynomial adj of Mr over lv.
void egv_rational_factor(egv_state& s, const vecteur& Mr, const vecteur& adj, const vecteur& B, int k,
                         const vecteur& lv, const eval_context* ctx) {
  const std::size_t n = s.n;
  const std::size_t delta = B.size() - 1;
  int blocks = k;
  vecteur T;
  vecteur E = adj;
  for (int j = 0; j < k; ++j) {
    modpoly q, r;
    DivRem(E, B, nullptr, q, r, true);
    if (r.empty())
      --blocks;
    else
      T = matrix_augment_rows(T, matrix_list_columns(r));
    E = q;
  }
  vecteur Qm = T;
  std::size_t fixed = 0;
  std::size_t found = 0;
  const vecteur Bs = egv_r2sym_rows(B, lv, ctx);
  while (found < delta * static_cast<std::size_t>(k)) {
    if (blocks <= 0 || Qm.empty() || fixed >= Qm.size()) egv_chain_bug();
    vecteur pivots;
    gen det;
    mrref(Qm, T, pivots, det, 0, static_cast<int>(Qm.size()), 0, static_cast<int>(n), 1, static_cast<int>(fixed),
          true, 1, 0, ctx);
    if (fixed >= T.size()) egv_chain_bug();
    vecteur S = T[fixed].vect();
    if (egv_matrix_is_zero(gen_from_vecteur(egv_block(S, 0, n)))) {
      Qm.clear();
      for (std::size_t i = 0; i < fixed; ++i) {
        const vecteur& row = T[i].vect();
        if (row.size() < n) raise_invalid_dimension(ctx);
        Qm.push_back(gen_from_vecteur(egv_block(row, 0, row.size() - n)));
      }
      for (std::size_t i = fixed; i < T.size(); ++i) {
        const vecteur& row = T[i].vect();
        if (row.size() < n) raise_invalid_dimension(ctx);
        Qm.push_back(gen_from_vecteur(egv_block(row, n, row.size() - n)));
      }
      --blocks;
      continue;
    }
    Qm = vecteur(T.begin(), T.begin() + static_cast<std::ptrdiff_t>(fixed));
    vecteur V;
    for (std::size_t m = 0; m < delta; ++m) {
      Qm.push_back(gen_from_vecteur(S));
      V.push_back(gen_from_vecteur(S));
      S = matrix_apply_blockwise(Mr, S);
    }
    for (std::size_t i = fixed + 1; i < T.size(); ++i) Qm.push_back(T[i]);
    const std::size_t size = delta * static_cast<std::size_t>(blocks);
    if (s.pos + size > n) egv_chain_bug();
    const vecteur G = matrix_transpose(rational_jordan_block_matrix(Bs, blocks, false));
    for (const gen& row : G) {
      vecteur padded(s.pos, gen(0));
      vecteur_append(padded, row.vect());
      padded.resize(n, gen(0));
      s.d.push_back(gen_from_vecteur(std::move(padded)));
    }
    vecteur Nv;
    for (int l = 0; l < blocks; ++l)
      for (std::size_t m = 0; m < delta; ++m) {
        const vecteur& row = V[m].vect();
        if (row.size() < (static_cast<std::size_t>(l) + 1) * n) egv_chain_bug();
        Nv.push_back(gen_from_vecteur(egv_block(row, static_cast<std::size_t>(l) * n, n)));
      }
    Nv = matrix_mul(pseudo_to_rational_transition(B, blocks), Nv);
    for (const gen& row : Nv) s.P.push_back(gen_from_vecteur(egv_r2sym_rows(row.vect(), lv, ctx)));
    fixed += delta;
    s.pos += size;
    found += size;
  }
}

gen egv_lcm_denominators(const vecteur& v) {
  gen l(1);
  for (const gen& c : v)
    if (c.type == _FRAC) l = gen_lcm(l, c.frac().den);
  return l;
}

}  // namespace

vecteur matrix_augment_rows(const vecteur& A, const vecteur& B) {
  if (A.empty()) return B;
  if (B.empty()) return A;
  if (A.size() != B.size()) raise_invalid_dimension(nullptr);
  vecteur out;
  out.reserve(A.size());
  for (std::size_t i = 0; i < A.size(); ++i) out.push_back(gen_from_vecteur(vecteur_concat(A[i].vect(), B[i].vect())));
  return out;
}

vecteur gram_schmidt_rows(const vecteur& V, bool normalize, const eval_context* ctx) {
  vecteur W = V;
  if (W.empty()) return W;
  auto cdot = [&](const gen& a, const gen& b) { return vecteur_dot(cmd_conj(a, ctx).vect(), b.vect()); };
  std::vector<gen> s{cdot(W[0], W[0])};
  std::size_t last = W.size();
  if (gen_is_zero(s[0])) last = 1;
  for (std::size_t c = 1; c < last; ++c) {
    gen acc(0);
    for (std::size_t i = 0; i < c; ++i) acc = gen_add(acc, gen_mul(gen_div(cdot(W[i], W[c]), s[i]), W[i]));
    W[c] = gen_sub(W[c], acc);
    s.push_back(cdot(W[c], W[c]));
    if (gen_is_zero(s[c])) {
      last = c + 1;
      break;
    }
  }
  if (normalize)
    for (std::size_t j = 0; j < s.size() && !gen_is_zero(s[j]); ++j) W[j] = gen_div(W[j], cmd_sqrt(s[j], ctx));
  return W;
}

namespace {

// The exact path: characteristic polynomial and adjoint by Faddeev-LeVerrier,
// the factors of the polynomial, and the eigenvectors or chains read off the
// adjoint at each root. M holds no approximate number.
void egv_exact(const vecteur& M, vecteur& P, vecteur& d, const eval_context* ctx, bool jordan, bool rational,
               bool vectors = true) {
  const std::size_t n = M.size();
  const gen Mg = gen_from_vecteur(M);
  const bool fnum = gen_is_float_numeric(Mg);
  const bool herm = Mg == cmd_conj(gen_from_vecteur(matrix_transpose(M)), ctx);
  const vecteur lv = lvar_list(Mg);
  const gen Mr = sym2r_gen(Mg, lv, ctx);
  vecteur adj;
  vecteur pc = charpoly_faddeev_plain(Mr.vect(), adj, true, ctx);
  pc = modpoly_operator_mul_scalar(egv_lcm_denominators(pc), pc);
  const int dim = static_cast<int>(lv.size()) + 1;
  const polynome pcp = polynome_from_coeffs_in_var(pc, 1, dim);
  polynome content(dim);
  std::vector<polynome_mult> factors;
  const bool with_sqrt = rational ? false : eval_context_factor_with_sqrt(ctx);
  polynome_factor(pcp, content, factors, false, with_sqrt, eval_context_complex_mode(ctx), gen(1));
  egv_state s{n, 0, P, d, jordan, herm, fnum, vectors || !jordan};
  for (const polynome_mult& f : factors) {
    const vecteur B = polynome_coeffs_in_var(f.fact, 1);
    if (B.size() < 2) continue;
    // A simple eigenvalue is a Jordan block of size 1 whatever its
    // eigenvector: without eigenvectors the adjoint is not evaluated there
    // (over the radicals of a cubic that took minutes).
    const bool value_only = !s.vectors && f.mult == 1;
    if (B.size() == 2) {
      const gen root = gen_div(gen_neg(B[1]), B[0]);
      if (value_only)
        egv_jordan_row(s, r2sym_gen(root, lv, ctx), false);
      else
        egv_process_root(s, adj, root, f.mult, lv, ctx);
      continue;
    }
    if (rational && jordan) {
      egv_rational_factor(s, Mr.vect(), adj, B, f.mult, lv, ctx);
      continue;
    }
    if (value_only) {
      for (const gen& root : egv_factor_roots(B, lv, ctx)) egv_jordan_row(s, root, false);
      continue;
    }
    const gen Es = r2sym_gen(gen_from_vecteur(adj), lv, ctx);
    // Each root over a variable list of its own: the radicals of the other
    // roots would only enlarge the algebraic numbers it is written with.
    // The eigenvalue is shown as the solver gives it.
    for (const gen& root : egv_factor_roots(B, lv, ctx)) {
      vecteur F = algvar_list(root);
      algvar_collect(Es, F);
      const gen E = sym2r_gen(Es, F, ctx);
      egv_process_root(s, E.vect(), sym2r_gen(root, F, ctx), f.mult, F, ctx, &root);
    }
  }
  P = matrix_transpose(P);
  if (jordan) d = matrix_transpose(d);
}


// The finite double x as the exact decimal it reads as: the shortest
// decimal text that reads back as x (1.5 is 3/2, 0.1 is 1/10, 1e308 is
// 10^308), not the binary fraction that x is.
gen egv_double_to_exact(double x) {
  char text[64];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, x);
    if (std::strtod(text, nullptr) == x) break;
  }
  // text is [-]d[.ddd]e[+-]xx.
  std::string mantissa;
  const char* c = text;
  for (; *c != 'e'; ++c)
    if (*c != '.') mantissa.push_back(*c);
  const int digits = static_cast<int>(std::count_if(mantissa.begin(), mantissa.end(), ::isdigit));
  const int exponent = std::atoi(c + 1) - (digits - 1);
  mpz_t* z = mpz_new();
  mpz_set_str(*z, mantissa.c_str(), 10);
  const gen m = gen_from_mpz_ptr(z);
  const gen scale = gen_pow_int(gen(10), exponent < 0 ? -exponent : exponent);
  return exponent < 0 ? gen_div(m, scale) : gen_mul(m, scale);
}

// g with every finite double and long float replaced by an exact rational.
gen egv_exact_entries(const gen& g, const eval_context* ctx) {
  switch (g.type) {
    case _DOUBLE_: return egv_double_to_exact(g.dbl);
    case _LONGFLOAT: return egv_double_to_exact(gen_evalf_double(g, 1, ctx).dbl);
    case _COMPLEX:
      return gen_add(egv_exact_entries(g.pair()[0], ctx),
                     gen_mul(imaginary_unit, egv_exact_entries(g.pair()[1], ctx)));
    case _VECT: {
      vecteur out;
      out.reserve(g.vect().size());
      for (const gen& e : g.vect()) out.push_back(egv_exact_entries(e, ctx));
      return gen_from_vecteur(std::move(out), g.subtype);
    }
    case _SYMB: return gen_symbolic(g.symb().operation, egv_exact_entries(g.symb().argument, ctx));
    default: return g;
  }
}

// The exact path on M with its approximate numbers made exact. With
// approximate, the results are approximated again: a numeric input gives
// numbers. Results over symbols stay exact (an approximated square root of
// a symbolic expression is only an exp of a ln).
void egv_exact_of_approx(const vecteur& M, vecteur& P, vecteur& d, const eval_context* ctx, bool jordan,
                         bool rational, bool approximate) {
  const gen E = egv_exact_entries(gen_from_vecteur(M), ctx);
  egv_exact(E.vect(), P, d, ctx, jordan, rational);
  if (!approximate) return;
  // The exact results are nested radicals of big integers: in doubles their
  // terms cancel badly and an imaginary part below the epsilon is dropped on
  // the way (i*K/(2*sqrt(s)) became 0, and egv of a complex 2x2 matrix of
  // doubles missed M*P = P*egvl by 1e14). They are approximated with 30
  // digits first, then rounded to doubles.
  struct digits_guard {
    const eval_context* ctx;
    int digits = eval_context_decimal_digits(ctx);
    mpfr_prec_t precision = mpfr_get_default_prec();
    ~digits_guard() {
      eval_context_set_decimal_digits(digits, ctx);
      mpfr_set_default_prec(precision);
    }
  };
  {
    const digits_guard guard{ctx};
    eval_context_set_decimal_digits(30, ctx);
    P = gen_evalf(gen_from_vecteur(P), 1, ctx).vect();
    d = gen_evalf(gen_from_vecteur(d), 1, ctx).vect();
  }
  // Long floats to doubles; a complex number keeps an imaginary part that
  // is small only in absolute value.
  const std::function<gen(const gen&)> to_double = [&](const gen& g) -> gen {
    switch (g.type) {
      case _LONGFLOAT: return gen_longfloat_to_double(g);
      case _COMPLEX: {
        const gen re = to_double(g.pair()[0]), im = to_double(g.pair()[1]);
        if (re.type == _DOUBLE_ && im.type == _DOUBLE_) return gen_from_complex_double(re.dbl, im.dbl);
        return g;
      }
      case _VECT: {
        vecteur out;
        for (const gen& e : g.vect()) out.push_back(to_double(e));
        return gen_from_vecteur(std::move(out), g.subtype);
      }
      default: return g;
    }
  };
  P = gen_evalf_then_double(to_double(gen_from_vecteur(P)), 1, ctx).vect();
  d = gen_evalf_then_double(to_double(gen_from_vecteur(d)), 1, ctx).vect();
}

// matrix_egv_jordan; without vectors P may stay short of the eigenvectors
// of simple eigenvalues on the exact path (the caller keeps d only).
void egv_jordan_dispatch(const vecteur& M, vecteur& P, vecteur& d, const eval_context* ctx, bool jordan,
                         bool rational, bool vectors) {
  const std::size_t n = M.size();
  const gen Mg = gen_from_vecteur(M);
  // An undefined, infinite or NaN entry leaves every eigenvalue and
  // eigenvector undefined; no algorithm would end on such entries.
  if (gen_has_non_finite(Mg)) {
    const gen undef_row = gen_from_vecteur(vecteur(n, symbol_undef));
    P.assign(n, undef_row);
    d = jordan ? vecteur(n, undef_row) : vecteur(n, symbol_undef);
    return;
  }
  if (!gen_holds_approx(Mg) && !gen_is_float_numeric(Mg)) {
    egv_exact(M, P, d, ctx, jordan, rational, vectors);
    return;
  }
  // Approximate entries: the numeric route when every entry has a numeric
  // value (exp(1) does), the exact route with the floats made exact when a
  // symbolic entry has none. Never the exact route on floats, whose
  // coefficients do not cancel.
  const gen A = gen_evalf_then_double(Mg, 1, ctx);
  if (A.type != _VECT || !gen_is_float_numeric(A)) {
    egv_exact_of_approx(M, P, d, ctx, jordan, rational, false);
    return;
  }
  if (gen_has_non_finite(A)) return matrix_egv_jordan(A.vect(), P, d, ctx, jordan, rational);
  const vecteur& Av = A.vect();
  // The rational Jordan form is one of exact blocks: the numeric solvers
  // only diagonalise.
  if (rational) return egv_exact_of_approx(Av, P, d, ctx, jordan, rational, true);
  const bool real = gen_is_zero(cmd_im(A, ctx));
  if (real && A == gen_from_vecteur(matrix_transpose(Av))) {
    egv_symmetric_gsl(Av, P, d, jordan, ctx);
    return;
  }
  if (real && egv_nonsymmetric_gsl(Av, P, d, jordan, ctx)) return;
  // Complex entries, or a Jordan form that the numeric eigenvectors cannot
  // show (nearly dependent): the exact route on the entries made exact.
  egv_exact_of_approx(Av, P, d, ctx, jordan, rational, true);
}

}  // namespace

void matrix_egv_jordan(const vecteur& M, vecteur& P, vecteur& d, const eval_context* ctx, bool jordan,
                       bool rational) {
  egv_jordan_dispatch(M, P, d, ctx, jordan, rational, true);
}

vecteur matrix_egv(const vecteur& M, const eval_context* ctx) {
  vecteur P, d;
  matrix_egv_jordan(M, P, d, ctx, false, false);
  return P;
}

vecteur matrix_egvl(const vecteur& M, const eval_context* ctx) {
  vecteur P, d;
  egv_jordan_dispatch(M, P, d, ctx, true, false, false);
  return d;
}

vecteur matrix_jordan_pair(const vecteur& M, bool rational, const eval_context* ctx) {
  vecteur P, J;
  matrix_egv_jordan(M, P, J, ctx, true, rational);
  return vecteur{gen_from_vecteur(P), gen_from_vecteur(J)};
}

gen cmd_egv(const gen& arg, const eval_context* ctx) {
  if (!gen_is_square_matrix(arg)) return symb_egv(arg);
  return gen_from_vecteur(matrix_egv(arg.vect(), ctx));
}

gen cmd_egvl(const gen& arg, const eval_context* ctx) {
  if (!gen_is_square_matrix(arg)) return gen_symbolic(fn_pcar, arg);
  return gen_from_vecteur(matrix_egvl(arg.vect(), ctx));
}

namespace {

gen cmd_jordan_common(const gen& arg, bool rational, const eval_context* ctx) {
  if (is_sequence(arg) && arg.vect().size() == 2 && gen_is_square_matrix(arg.vect().front())) {
    const vecteur pair = matrix_jordan_pair(arg.vect().front().vect(), rational, ctx);
    sto_assign(pair[0], arg.vect()[1], ctx);
    return pair[1];
  }
  if (gen_is_square_matrix(arg)) {
    const vecteur pair = matrix_jordan_pair(arg.vect(), rational, ctx);
    if (eval_context_syntax_mode(ctx) == 1) return pair[1];
    return gen_from_vecteur(pair, VECT_SEQUENCE);
  }
  return symb_jordan(arg);
}

// A copy of M with each diagonal entry d replaced by e at x = d.
vecteur matrix_diagonal_subst(const gen& e, const gen& x, const vecteur& M, const eval_context* ctx) {
  if (!vecteur_is_square_matrix(M)) raise_bad_argument_value(ctx);
  vecteur out;
  for (std::size_t i = 0; i < M.size(); ++i) {
    vecteur row = M[i].vect();
    row[i] = subst(e, x, row[i], false, ctx);
    out.push_back(gen_from_vecteur(std::move(row)));
  }
  return out;
}

}  // namespace

gen cmd_jordan(const gen& arg, const eval_context* ctx) { return cmd_jordan_common(arg, false, ctx); }
gen cmd_rat_jordan(const gen& arg, const eval_context* ctx) { return cmd_jordan_common(arg, true, ctx); }

vecteur analytic_function_of_matrix(const gen& f, const gen& x, const vecteur& M, const eval_context* ctx) {
  if (!vecteur_is_square_matrix(M)) raise_bad_argument_value(ctx);
  const std::size_t n = M.size();
  vecteur P, J;
  matrix_egv_jordan(M, P, J, ctx, true, false);
  if (J.size() != n || P.size() != n) raise_bad_argument_value(ctx);
  vecteur D;
  int order = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const vecteur& row = J[i].vect();
    for (std::size_t k = 0; k < row.size(); ++k)
      if (k != i && !gen_is_zero(row[k]))
        order = std::max(order, static_cast<int>(n) - std::abs(static_cast<int>(i) - static_cast<int>(k)));
    D.push_back(egv_unit_row(n, i, row[i]));
  }
  vecteur R;
  if (order == 0) {
    R = matrix_diagonal_subst(f, x, J, ctx);
  } else {
    // Row by row: as a difference of polynomials in the rows, J - D would
    // drop its leading zero rows, and a Jordan block below a simple
    // eigenvalue left a nilpotent part short of rows.
    vecteur Nil;
    for (std::size_t i = 0; i < n; ++i) Nil.push_back(gen_sub(J[i], D[i]));
    const gen y = gen_from_identifier(identifier_from_string(" y"));
    vecteur c;
    if (!taylor_by_derivatives(f, x, y, order, c, ctx))
      raise_bad_argument_value_msg(gen_print_default(f) + " is not analytic");
    if (!c.empty() && gen_is_undef(c.back())) c.pop_back();
    std::reverse(c.begin(), c.end());
    for (gen& cj : c) cj = gen_from_vecteur(matrix_diagonal_subst(cj, y, D, ctx));
    const gen r = modpoly_horner(c, gen_from_vecteur(Nil));
    if (r.type != _VECT) raise_bad_argument_value(ctx);
    R = r.vect();
  }
  return matrix_mul(matrix_mul(P, R), matrix_inverse(P, ctx));
}

vecteur matrix_function_apply(const vecteur& rows, const function_ref& f, const eval_context* ctx) {
  const gen x = gen_from_identifier(identifier_from_string(" x"));
  return analytic_function_of_matrix(function_ref_call(f, x, ctx), x, rows, ctx);
}

vecteur matrix_power(const vecteur& M, const gen& n, const eval_context* ctx) {
  const gen x = gen_from_identifier(identifier_from_string("x"));
  const gen e = gen_symbolic(fn_pow, gen_from_vecteur(vecteur{x, n}, VECT_SEQUENCE));
  return analytic_function_of_matrix(e, x, M, ctx);
}

gen cmd_matpow(const gen& arg, const eval_context* ctx) {
  if (arg.type != _VECT || arg.vect().size() != 2 || !gen_is_matrix(arg.vect().front())) raise_bad_argument_value(ctx);
  const gen& m = arg.vect().front();
  const gen& n = arg.vect()[1];
  // An integer power of a square matrix is the product of its squarings:
  // through the Jordan form the entries of [[1,1],[1,0]]^10 came back as
  // unsimplified sums of powers of (1+sqrt(5))/2 instead of 89, 55, 34.
  if (n.type == _SMALLINT_ && m.vect().size() == m.vect().front().vect().size())
    return gen_from_vecteur(gen_pow(m, n, ctx).vect());
  const vecteur power = matrix_power(m.vect(), n, ctx);
  // A power with undef or infinite entries from a matrix without them is
  // not the power: 0^n is undef for a symbolic n, and P*undef*inv(P) spread
  // it over entries that are 0 for every n (matpow([[1,0],[0,0]],n) had
  // undef below the diagonal). The power is left unevaluated.
  if (gen_has_inf_or_undef(gen_from_vecteur(power)) && !gen_has_inf_or_undef(m)) return gen_symbolic(fn_matpow, arg);
  return gen_from_vecteur(power);
}

}  // namespace zarn
