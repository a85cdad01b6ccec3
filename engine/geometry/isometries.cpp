// Isometries: elements of an orthogonal matrix and the matrix of given
// elements.
#include "geometry/isometries.h"

#include "algebra/commands.h"
#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/exp_rewrite.h"
#include "calculus/simplify.h"
#include "elementary/inverse_trig_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/trig_commands.h"
#include "linalg/determinant.h"
#include "normal/normal.h"
#include "numbers/exact.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// 1 when e is zero, 0 when it is not, -1 when neither can be shown. The
// normal form decides exact rational expressions; trigonometric entries
// (cos(a)^2 + sin(a)^2 - 1) get the simplifier. A value whose
// approximation vanishes counts as zero only when it holds floats: an
// exact expression that neither form reduces to 0 is not taken for zero
// on a numeric coincidence.
int zero_decision(const gen& e, const eval_context* ctx) {
  gen n = cmd_normal(e, ctx);
  if (gen_is_zero(n)) return 1;
  if (gen_holds_identifier(n)) {
    n = cmd_simplify(n, ctx);
    if (gen_is_zero(n)) return 1;
  }
  const gen a = gen_evalf_double(n, 1, ctx);
  if (a.type != _DOUBLE_ && a.type != _COMPLEX) return -1;
  if (!gen_is_zero(a)) return 0;
  return gen_is_approx(n) || gen_is_approx(e) ? 1 : -1;
}

// The decision of zero_decision for every entry of a list of rows: 1 when
// all are zero, 0 when one is not, else -1.
int matrix_zero_decision(const vecteur& m, const eval_context* ctx) {
  int result = 1;
  for (const gen& row : m)
    for (const gen& entry : row.vect()) {
      const int d = zero_decision(entry, ctx);
      if (d == 0) return 0;
      if (d < 0) result = -1;
    }
  return result;
}

// The sign of g as -1, 0 or 1, or 2 when it cannot be decided.
int decided_sign(const gen& g, const eval_context* ctx) {
  const gen s = cmd_exact(gen_sign(cmd_normal(g, ctx), ctx), ctx);
  return s.type == _SMALLINT_ && s.val >= -1 && s.val <= 1 ? s.val : 2;
}

// M - c I for a square matrix M.
vecteur minus_scalar_identity(const vecteur& M, const gen& c) {
  vecteur out;
  out.reserve(M.size());
  for (std::size_t i = 0; i < M.size(); ++i) {
    vecteur row = M[i].vect();
    row[i] = gen_sub(row[i], c);
    out.push_back(gen_from_vecteur(std::move(row)));
  }
  return out;
}

// The kernel basis of m with each vector's free coordinate made +1 (the
// kernel routine puts -1 there), entries in normal form.
vecteur kernel_basis(const vecteur& m, const eval_context* ctx) {
  vecteur out;
  for (const gen& k : matrix_kernel(m, ctx)) out.push_back(cmd_normal(gen_from_vecteur(vecteur_negate(k.vect())), ctx));
  return out;
}

vecteur matrix_of_rows(const gen& r0, const gen& r1) { return vecteur{r0, r1}; }

gen row2(const gen& a, const gen& b) { return gen_from_vecteur(vecteur_of2(a, b)); }
gen row3(const gen& a, const gen& b, const gen& c) { return gen_from_vecteur(vecteur{a, b, c}); }

// Each entry of the list of rows m in normal form.
vecteur normal_rows(const vecteur& m, const eval_context* ctx) { return cmd_normal(gen_from_vecteur(m), ctx).vect(); }

vecteur matrix_add(const vecteur& a, const vecteur& b) {
  vecteur out;
  for (std::size_t i = 0; i < a.size(); ++i) out.push_back(gen_from_vecteur(vecteur_add(a[i].vect(), b[i].vect())));
  return out;
}

vecteur matrix_scaled(const gen& c, const vecteur& m) {
  vecteur out;
  for (const gen& row : m) out.push_back(gen_from_vecteur(vecteur_scalar_mul(c, row.vect())));
  return out;
}

}  // namespace

vecteur isometry_elements(const vecteur& M, bool& decided, const eval_context* ctx) {
  require_radian_mode(ctx);
  decided = true;
  const int n = static_cast<int>(M.size());
  const vecteur identity = matrix_identity(n);
  // Orthogonal: M^T M - I vanishes.
  vecteur gram = matrix_mul(matrix_transpose(M), M);
  const int orthogonal =
      gram.size() == identity.size() && matrix_column_count(gram) == n
          ? matrix_zero_decision(minus_scalar_identity(gram, gen(1)), ctx)
          : 0;
  if (orthogonal < 0) {
    decided = false;
    return {};
  }
  if (orthogonal == 0) return vecteur_of1(gen(0));
  // An orthogonal matrix has the determinant 1 or -1.
  const gen det = matrix_determinant(M, ctx);
  const int det_is_one = zero_decision(gen_sub(det, gen(1)), ctx);
  const int det_is_minus_one = det_is_one == 1 ? 0 : zero_decision(gen_add(det, gen(1)), ctx);
  if (det_is_one != 1 && det_is_minus_one != 1) {
    decided = false;
    return {};
  }
  const int d = det_is_one == 1 ? 1 : -1;
  if (matrix_zero_decision(minus_scalar_identity(M, gen(-1)), ctx) == 1) return vecteur_of2(symbol_pi, gen(d));
  if (n == 2 && d == 1) {
    // The angle from its cosine M[0][0], on the side given by its sine M[1][0].
    const gen& c = M[0].vect()[0];
    const int s = decided_sign(M[1].vect()[0], ctx);
    if (s == 2) {
      decided = false;
      return {};
    }
    const gen t = cmd_acos(cmd_normal(c, ctx), ctx);
    return vecteur_of2(s < 0 ? gen_neg(t) : t, gen(1));
  }
  if (n == 2) {
    // A reflection: the vector it reverses.
    const vecteur k = kernel_basis(minus_scalar_identity(M, gen(-1)), ctx);
    if (k.empty()) {
      decided = false;
      return {};
    }
    return vecteur_of2(k.front(), gen(-1));
  }
  if (n != 3) return {};
  const vecteur K = kernel_basis(minus_scalar_identity(M, gen(d)), ctx);
  if (K.empty() || K.front().vect().size() < 3) {
    // Floats that the kernel routine no longer sees as singular.
    decided = false;
    return {};
  }
  const gen u = gen_from_vecteur(vecteur_from_range(K.front().vect(), 0, 3));
  // The fixed vectors: a plane for a reflection.
  const std::size_t fixed = d == -1 ? kernel_basis(minus_scalar_identity(M, gen(1)), ctx).size() : K.size();
  if (fixed == 2) return vecteur_of2(u, gen(-1));
  const gen c = cmd_normal(gen_div(gen_sub(matrix_trace(M), gen(d)), gen(2)), ctx);
  const vecteur& uv = u.vect();
  const gen w = !gen_is_zero(uv[0]) || !gen_is_zero(uv[1]) ? row3(gen_neg(uv[1]), uv[0], gen(0))
                                                            : row3(gen(1), gen(0), gen(0));
  // The orientation of (u, w, M w) tells the side of the angle: the sign
  // of their determinant, taken as the triple product u.(w x M w).
  const vecteur Mw = matrix_vector_mul(M, w.vect());
  const int s = decided_sign(vecteur_dot(uv, vecteur_cross_product(w.vect(), Mw)), ctx);
  if (s == 2) {
    decided = false;
    return {};
  }
  const gen t = cmd_acos(c, ctx);
  return vecteur{u, s < 0 ? gen_neg(t) : t, gen(d)};
}

int isometry_input_kind(const gen& data, int s, int& count) {
  const vecteur v = gen_to_vecteur(data);
  count = static_cast<int>(v.size());
  if (count > 2) return count;
  if (count == 1) return s == 1 ? 2 : 3;
  return !v.empty() && v.front().type == _VECT ? 3 : 2;
}

vecteur isometry_matrix(const gen& data, int s, const eval_context* ctx) {
  require_radian_mode(ctx);
  int m = 0;
  const int kind = isometry_input_kind(data, s, m);
  if (m == 0) raise_bad_argument_value(ctx);
  const vecteur d = gen_to_vecteur(data);
  if (kind == 2 && s == 1) {
    const gen c = cmd_cos(d[0], ctx), sn = cmd_sin(d[0], ctx);
    return matrix_of_rows(row2(c, gen_neg(sn)), row2(sn, c));
  }
  if (kind == 2) {
    // The reflection I - 2 v v^T/N in the line orthogonal to v = [a, b].
    const gen& a = d[0];
    const gen& b = d[1];
    const gen N = gen_add(gen_mul(a, a), gen_mul(b, b));
    if (zero_decision(N, ctx) == 1) raise_bad_argument_value(ctx);
    const gen diagonal = gen_div(gen_sub(gen_mul(b, b), gen_mul(a, a)), N);
    const gen off = gen_neg(gen_div(gen_mul(gen(2), gen_mul(a, b)), N));
    return matrix_of_rows(row2(diagonal, off), row2(off, gen_neg(diagonal)));
  }
  if (m == 1) return matrix_scaled(gen(-1), matrix_identity(kind));
  const gen vg = m < 3 ? d[0] : data;
  const vecteur& v = vg.vect();
  const gen q = vecteur_dot(v, v);
  if (zero_decision(q, ctx) == 1) raise_bad_argument_value(ctx);
  const vecteur e = vecteur_scalar_div(v, q);
  // P = v v^T/q, the projection on v.
  vecteur P;
  for (const gen& vi : v) P.push_back(gen_from_vecteur(vecteur_scalar_mul(vi, e)));
  const int size = static_cast<int>(v.size());
  vecteur S;
  if (s == -1) S = normal_rows(matrix_add(matrix_identity(size), matrix_scaled(gen(-2), P)), ctx);
  if (m > 2) return S;
  if (size != 3) raise_invalid_dimension(nullptr);
  const gen& t = d[1];
  // sqrt(q) e is the unit axis; K its cross-product matrix.
  const gen r = cmd_sqrt(q, ctx);
  const vecteur K = matrix_scaled(r, vecteur{row3(gen(0), gen_neg(e[2]), e[1]), row3(e[2], gen(0), gen_neg(e[0])),
                                             row3(gen_neg(e[1]), e[0], gen(0))});
  const gen c = cmd_cos(t, ctx), sn = cmd_sin(t, ctx);
  const vecteur R = normal_rows(
      matrix_add(matrix_add(matrix_scaled(c, matrix_identity(3)), matrix_scaled(gen_sub(gen(1), c), P)),
                 matrix_scaled(sn, K)),
      ctx);
  if (s == 1) return R;
  if (s != -1) return {};
  return normal_rows(matrix_mul(S, R), nullptr);
}

gen cmd_isom(const gen& arg, const eval_context* ctx) {
  if (!gen_is_matrix(arg)) return symb_isom(arg);
  bool decided = true;
  const vecteur elements = isometry_elements(arg.vect(), decided, ctx);
  if (!decided) return symb_isom(arg);
  return gen_from_vecteur(elements);
}

gen cmd_mkisom(const gen& arg, const eval_context* ctx) {
  if (arg.type != _VECT) return symb_mkisom(arg);
  if (arg.vect().size() != 2) raise_invalid_dimension(nullptr);
  const gen& s = arg.vect()[1];
  if (s.type != _SMALLINT_) return symb_mkisom(arg);
  return gen_from_vecteur(isometry_matrix(arg.vect()[0], s.val, ctx));
}

gen symb_isom(const gen& arg) { return gen_symbolic(fn_isom, arg); }
gen symb_mkisom(const gen& arg) { return gen_symbolic(fn_mkisom, arg); }
gen symb_mkisom(const gen& a, const gen& b) { return gen_symbolic(fn_mkisom, gen_from_vecteur(vecteur_of2(a, b))); }

}  // namespace zarn
