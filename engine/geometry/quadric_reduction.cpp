// Quadric reduction.
#include "geometry/quadric_reduction.h"

#include <sstream>
#include <utility>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/subst.h"
#include "elementary/elementary_builders.h"
#include "elementary/hyperbolic_commands.h"
#include "elementary/trig_commands.h"
#include "geometry/reduction_support.h"
#include "linalg/eigen.h"
#include "linalg/quadratic_forms.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "prog/program_builders.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/graphic_options.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

vecteur normal_entries(const vecteur& v, const eval_context* ctx) { return nrn(gen_from_vecteur(v), ctx).vect(); }

vecteur scaled(const gen& c, const vecteur& v) { return vecteur_scalar_mul(c, v); }

// The reduction's state: the basis vectors with their eigenvalues and
// signs, kept together through the reorderings.
struct eigen_frame {
  // Index k of the three arrays describes one axis, so a reordering must move all three together.
  // A sign of 2 marks an eigenvalue whose sign could not be decided.
  vecteur basis[3];
  gen lambda[3];
  int sign[3] = {0, 0, 0};

  // Sends (a, b, c) to (b, c, a). Two exchanges make an even permutation, so a right-handed basis
  // stays right-handed.
  void rotate_left() {
    std::swap(basis[0], basis[1]);
    std::swap(basis[1], basis[2]);
    std::swap(lambda[0], lambda[1]);
    std::swap(lambda[1], lambda[2]);
    std::swap(sign[0], sign[1]);
    std::swap(sign[1], sign[2]);
  }
  // The inverse of rotate_left: (a, b, c) becomes (c, a, b).
  void rotate_right() {
    std::swap(basis[1], basis[2]);
    std::swap(basis[0], basis[1]);
    std::swap(lambda[1], lambda[2]);
    std::swap(lambda[0], lambda[1]);
    std::swap(sign[1], sign[2]);
    std::swap(sign[0], sign[1]);
  }
  // The matrix whose columns are the basis vectors.
  vecteur matrix() const {
    return matrix_transpose(
        vecteur{gen_from_vecteur(basis[0]), gen_from_vecteur(basis[1]), gen_from_vecteur(basis[2])});
  }
};

std::string vecteur_text(const vecteur& v) {
  std::ostringstream out;
  vecteur_print_stream(out, v);
  return out.str();
}

// Evaluates the quadric at points and builds parametrised surfaces in the two parameters u and v.
// It keeps references to q and the variable list, so both must outlive it.
class quadric_reducer {
 public:
  quadric_reducer(const gen& q, const vecteur& vars, const eval_context* ctx)
      : q_(q), vars_(vars), ctx_(ctx), u_(letter_gen('u')), v_(letter_gen('v')) {}

  // q at the point p (a list of three coordinates), in normal form.
  gen value_at(const vecteur& p) const { return nrn(subst_vecteur(q_, vars_, p, false, ctx_), ctx_); }

  // centre + B [X, Y, Z].
  vecteur point(const vecteur& centre, const vecteur& B, const gen& X, const gen& Y, const gen& Z) const {
    return vecteur_add(centre, matrix_vector_mul(B, vecteur{X, Y, Z}));
  }

  // Builds the list [P, u = umin..umax, v = vmin..vmax, ustep = su, vstep = sv]. P is the point as
  // an expression in u and v, already in the original coordinates.
  gen surface(const vecteur& P, const gen& umin, const gen& umax, const gen& vmin, const gen& vmax, const gen& su,
              const gen& sv) const {
    return gen_from_vecteur(vecteur{gen_from_vecteur(P), symb_equal(u_, interval_make(umin, umax)),
                                    symb_equal(v_, interval_make(vmin, vmax)),
                                    symb_equal(graphic_option_gen(option_ustep), su),
                                    symb_equal(graphic_option_gen(option_vstep), sv)});
  }

  // The sign of F as -1, 0 or 1; "Unable to check sign: " F when it is not
  // a number.
  int sign_of_value(const gen& F) const {
    // exact_sign answers 2 when it cannot decide. Raising here keeps that 2 out of the sign
    // products that select the type of surface.
    const int s = exact_sign(F, ctx_);
    if (s == 2) raise_unable_to_check_sign(F, ctx_);
    return s;
  }

  const gen& u() const { return u_; }
  const gen& v() const { return v_; }
  const eval_context* ctx() const { return ctx_; }

 private:
  const gen& q_;
  const vecteur& vars_;
  const eval_context* ctx_;
  gen u_, v_;
};

gen hyperplane(const vecteur& normal, const vecteur& p) {
  return gen_symbolic(fn_hyperplan, gen_from_vecteur(vecteur_of2(gen_from_vecteur(normal), gen_from_vecteur(p)),
                                                     VECT_SEQUENCE));
}

gen square(const gen& g) { return gen_pow(g, gen(2), nullptr); }

}  // namespace

// Eigenvectors of a symmetric matrix for different eigenvalues are already orthogonal, so
// Gram-Schmidt is applied only within equal eigenvalues. For eigenvalues (2, 2, 5) the second
// column loses its component along the first, and the third is merely normalised. The columns of P
// must be independent, or a length becomes zero.
vecteur orthonormal_eigenbasis(const vecteur& P, const vecteur& eigenvalues, const eval_context* ctx) {
  const vecteur columns = matrix_transpose(P);
  vecteur basis;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    vecteur e = columns[i].vect();
    for (std::size_t j = 0; j < i; ++j) {
      // The difference is normalised first, so that equal eigenvalues written in different forms
      // are recognised as equal.
      if (!gen_is_zero(cmd_normal(gen_sub(eigenvalues[i], eigenvalues[j]), ctx))) continue;
      // basis[j] is a unit vector already.
      const vecteur& f = basis[j].vect();
      e = normal_entries(vecteur_sub(e, scaled(vecteur_dot(e, f), f)), ctx);
    }
    const gen length = root_extracted(nrn(vecteur_dot(e, e), ctx), ctx);
    basis.push_back(gen_from_vecteur(normal_entries(vecteur_scalar_div(e, length), ctx)));
  }
  return basis;
}

// Diagonalises the quadratic part, orders the axes by the signs of their eigenvalues, then
// completes the square to find the centre. The number of zero eigenvalues, the remaining linear
// part and the sign of the constant F select the surface. In reduced, the variables x, y, z stand
// for coordinates along u, v, w measured from centre. Descriptions are appended, so the caller's
// list is not cleared.
void quadric_reduce(const gen& q, const vecteur& vars, gen& x, gen& y, gen& z, vecteur& u, vecteur& v, vecteur& w,
                    vecteur& eigenvalues, gen& reduced, vecteur& descriptions, vecteur& centre, bool approximate,
                    const eval_context* ctx) {
  if (vars.size() != 3) raise_invalid_dimension(nullptr);
  x = vars[0];
  y = vars[1];
  z = vars[2];
  quadric_reducer r(q, vars, ctx);
  warn_if_assigned(r.u(), ctx);
  warn_if_assigned(r.v(), ctx);
  // The homogenised form t^2 q(x/t, y/t, z/t) holds A, b and the constant
  // in its 4 x 4 matrix. The name starts with a blank so that no variable
  // of q can be taken for it.
  const gen t = gen_from_identifier(identifier_from_cstring(" t"));
  // For q = x^2 + 2x + 3 this gives x^2 + 2xt + 3t^2, whose matrix holds 1 at (x, t) and 3 at (t,
  // t).
  const gen h = nrn(gen_mul(gen_mul(t, t), subst_vecteur(q, vars, vecteur{gen_div(x, t), gen_div(y, t), gen_div(z, t)},
                                                         false, ctx)),
                    ctx);
  vecteur M = quadratic_form_matrix_strict(h, vecteur{x, y, z, t}, ctx);
  // Only the matrix becomes approximate; value_at still substitutes into q as it was given.
  if (approximate) M = gen_evalf(gen_from_vecteur(M), 1, ctx).vect();
  // With X the coordinate vector, q is X.AX + 2 b.X + c. The entries of b are half the linear
  // coefficients, which is why factors of 2 appear beside them later.
  const vecteur A = matrix_submatrix(M, 0, 0, 3, 3);
  const vecteur b{M[0].vect()[3], M[1].vect()[3], M[2].vect()[3]};

  vecteur P, d;
  matrix_egv_jordan(A, P, d, ctx, false, false);
  if (d.size() != 3 || P.size() != 3) raise_bad_argument_value(ctx);
  eigen_frame f;
  // Whatever gen_is_zero accepts is replaced by the exact integer 0, since the case tests below
  // use gen_is_exactly_zero.
  for (int k = 0; k < 3; ++k) f.lambda[k] = gen_is_zero(d[k]) ? gen(0) : d[k];
  const vecteur basis = orthonormal_eigenbasis(P, vecteur{f.lambda[0], f.lambda[1], f.lambda[2]}, ctx);
  for (int k = 0; k < 3; ++k) f.basis[k] = basis[k].vect();
  auto is_zero = [&f](int k) { return gen_is_exactly_zero(f.lambda[k]); };
  // The zero eigenvalues last (rotations keep the orientation).
  if (is_zero(0) && !is_zero(1)) f.rotate_left();
  // With the line above, (0, a, b) becomes (a, b, 0), (a, 0, c) becomes (c, a, 0) and (0, 0, c)
  // becomes (c, 0, 0). Afterwards a zero first eigenvalue means that all three are zero, and a
  // zero second one means that the third is zero too.
  if (is_zero(1) && !is_zero(2)) f.rotate_right();
  gen signs[3];
  for (int k = 0; k < 3; ++k) {
    // These numeric signs serve only the error message; the integer signs in f drive the case
    // analysis.
    signs[k] = gen_evalf(gen_sign(f.lambda[k], ctx), 1, ctx);
    f.sign[k] = exact_sign(f.lambda[k], ctx);
  }
  if (f.sign[0] == 2 || f.sign[1] == 2 || f.sign[2] == 2)
    raise_bad_argument_value_msg("Can't check sign " + gen_print(signs[0], ctx) + " or " + gen_print(signs[1], ctx) +
                                 " or " + gen_print(signs[2], ctx));
  // A reference, so i follows the exchanges made below.
  const int(&i)[3] = f.sign;
  // All three non-zero: the first two of the same sign.
  if (!is_zero(2) && i[0] * i[1] < 0) {
    // Signs (+, -, +) become (+, +, -) by the exchange, and (+, -, -) become (-, -, +) by the
    // rotation. The third axis is then the odd one out, as the cone and hyperboloid formulas
    // require.
    if (i[0] * i[2] > 0) {
      std::swap(f.basis[1], f.basis[2]);
      std::swap(f.lambda[1], f.lambda[2]);
      std::swap(f.sign[1], f.sign[2]);
    } else {
      f.rotate_left();
    }
  }
  // Called at the end of each case rather than once up front, because the parabolic cylinder still
  // replaces two basis vectors.
  auto finish = [&] {
    u = f.basis[0];
    v = f.basis[1];
    w = f.basis[2];
    eigenvalues = vecteur{f.lambda[0], f.lambda[1], f.lambda[2]};
  };
  // Built only after the reordering, so its columns match the eigenvalues. In these axes q is the
  // sum of l_k X_k^2 + 2 bp_k X_k, plus the constant.
  vecteur B = f.matrix();
  const vecteur bp = normal_entries(vecteur_matrix_mul(b, B), ctx);
  // These are references into f, so they show later changes of the frame, whereas B is a copy that
  // must be rebuilt.
  const gen &l1 = f.lambda[0], &l2 = f.lambda[1], &l3 = f.lambda[2];
  const vecteur &e1 = f.basis[0], &e2 = f.basis[1], &e3 = f.basis[2];
  const gen two_pi = gen_mul(gen(2), symbol_pi);
  const gen two_pi_20 = gen_div(two_pi, gen(20));
  const gen& U = r.u();
  const gen& V = r.v();
  auto log_at = [&](const std::string& text) { reduction_log(text + vecteur_text(centre), ctx); };

  // No quadratic part is left: only the frame and the zero eigenvalues are returned, while
  // reduced, centre and descriptions keep what the caller passed.
  if (is_zero(0)) {
    finish();
    return;
  }
  if (is_zero(1)) {
    // One non-zero eigenvalue: two planes, or a parabolic cylinder.
    centre = normal_entries(scaled(gen_neg(gen_div(bp[0], l1)), e1), ctx);
    if (gen_is_zero(bp[1]) && gen_is_zero(bp[2])) {
      reduction_log("2 parallel plans", ctx);
      const gen F = r.value_at(centre);
      reduced = gen_add(gen_mul(l1, square(x)), F);
      // A zero F leaves l1 X^2 = 0, a single double plane, described once.
      if (gen_is_zero(F)) descriptions.push_back(hyperplane(e1, centre));
      // Real planes need F and l1 of opposite signs: 2 X^2 - 8 gives k = 2, hence the planes X = 2
      // and X = -2. With equal signs there is no real point and nothing is described.
      if (i[0] * r.sign_of_value(F) < 0) {
        const gen k = root_extracted(gen_neg(gen_div(F, l1)), ctx);
        descriptions.push_back(hyperplane(e1, vecteur_add(centre, scaled(k, e1))));
        descriptions.push_back(hyperplane(e1, vecteur_sub(centre, scaled(k, e1))));
      }
      finish();
      return;
    }
    // The linear part across u points along the new w.
    const gen N = root_extracted(gen_add(square(bp[1]), square(bp[2])), ctx);
    // Both eigenvalues are zero here, so turning these two axes within their plane keeps them
    // eigenvectors. Both products use the old B, which may be rebuilt only afterwards.
    f.basis[1] = normal_entries(matrix_vector_mul(B, vecteur{gen(0), gen_div(bp[2], N), gen_neg(gen_div(bp[1], N))}), ctx);
    f.basis[2] = normal_entries(matrix_vector_mul(B, vecteur{gen(0), gen_div(bp[1], N), gen_div(bp[2], N)}), ctx);
    B = f.matrix();
    // Along the new w, q grows by 2N per unit, so this shift brings its value at the centre to
    // zero and leaves no constant in reduced.
    const gen shift = gen_neg(gen_div(r.value_at(centre), gen_mul(gen(2), N)));
    centre = vecteur_add(centre, normal_entries(scaled(shift, f.basis[2]), ctx));
    reduced = gen_add(gen_mul(l1, square(x)), gen_mul(gen_mul(gen(2), N), z));
    reduction_log("Paraboloid cylinder", ctx);
    // Solves l1 U^2 + 2 N Z = 0 for Z; V runs freely along the cylinder's direction.
    const gen Z = gen_div(gen_neg(gen_mul(l1, square(U))), gen_mul(gen(2), N));
    descriptions.push_back(
        r.surface(r.point(centre, B, U, V, Z), gen(-5), gen(5), gen(-5), gen(5), gen(0.5), gen(0.5)));
    finish();
    return;
  }
  if (is_zero(2)) {
    if (gen_is_zero(bp[2])) {
      // Cylinders and pairs of planes along w.
      centre = normal_entries(
          matrix_vector_mul(B, vecteur{gen_neg(gen_div(bp[0], l1)), gen_neg(gen_div(bp[1], l2)), gen(0)}), ctx);
      const gen F = r.value_at(centre);
      reduced = gen_add(gen_add(gen_mul(l1, square(x)), gen_mul(l2, square(y))), F);
      const int iF = r.sign_of_value(F);
      if (i[0] * i[1] > 0) {
        log_at("Elliptic cylinder around ");
        // With F zero the cylinder shrinks to its axis, given by two of its points.
        if (gen_is_zero(F)) descriptions.push_back(gen_from_vecteur(vecteur_of2(
                                gen_from_vecteur(centre), gen_from_vecteur(vecteur_add(centre, e3)))));
        // The semi-axes are real only when F is opposite in sign to l1 and l2: for X^2 + 4 Y^2 - 4
        // they are 2 and 1. With equal signs the set is empty and no surface is added.
        if (i[0] * iF < 0) {
          const gen r1 = root_extracted(gen_neg(gen_div(F, l1)), ctx);
          const gen r2 = root_extracted(gen_neg(gen_div(F, l2)), ctx);
          const vecteur P3 = r.point(centre, B, gen_mul(r1, cmd_cos(V, ctx)), gen_mul(r2, cmd_sin(V, ctx)), U);
          descriptions.push_back(r.surface(P3, gen(-5), gen(5), gen(0), two_pi, gen(0.5), two_pi_20));
        }
      } else if (gen_is_zero(F)) {
        log_at("2 plans intersecting at ");
        // l1 X^2 + l2 Y^2 factors as l1 (X - kY)(X + kY). For X^2 - 4 Y^2, k is 2 and the normals
        // are e1 + 2 e2 and e1 - 2 e2.
        const gen k = root_extracted(gen_neg(gen_div(l2, l1)), ctx);
        descriptions.push_back(hyperplane(normal_entries(vecteur_add(e1, scaled(k, e2)), ctx), centre));
        descriptions.push_back(hyperplane(normal_entries(vecteur_sub(e1, scaled(k, e2)), ctx), centre));
      } else {
        log_at("Hyperbolic cylinder around ");
        const gen ch = cmd_cosh(V, ctx), sh = cmd_sinh(V, ctx);
        // The sign of F decides which axis the two branches cross. Here l1 X^2 = -F has real
        // solutions, so X carries cosh, which never vanishes, and side selects the branch. The
        // identity cosh^2 - sinh^2 = 1 then cancels F.
        if (i[0] * iF < 0) {
          const gen r1 = root_extracted(gen_neg(gen_div(F, l1)), ctx);
          const gen r2 = root_extracted(gen_div(F, l2), ctx);
          for (int side : {1, -1})
            descriptions.push_back(r.surface(r.point(centre, B, gen_mul(gen(side), gen_mul(r1, ch)), gen_mul(r2, sh), U),
                                             gen(-5), gen(5), gen(-3), gen(3), gen(0.5), gen(0.3)));
        } else {
          // F has the sign of l1, so the branches cross the second axis instead: sinh and cosh
          // change places, and so do the signs under the roots.
          const gen r1 = root_extracted(gen_div(F, l1), ctx);
          const gen r2 = root_extracted(gen_neg(gen_div(F, l2)), ctx);
          for (int side : {1, -1})
            descriptions.push_back(r.surface(r.point(centre, B, gen_mul(r1, sh), gen_mul(gen(side), gen_mul(r2, ch)), U),
                                             gen(-5), gen(5), gen(-3), gen(3), gen(0.5), gen(0.3)));
        }
      }
      finish();
      return;
    }
    // Paraboloids: the vertex on the axis w.
    const vecteur c1 = normal_entries(
        vecteur_add(scaled(gen_neg(gen_div(bp[0], l1)), e1), scaled(gen_neg(gen_div(bp[1], l2)), e2)), ctx);
    // From c1, q changes by 2 bp[2] per unit along e3, so this step reaches the point where q is
    // zero. The division is sound because the case bp[2] = 0 has already returned.
    centre = normal_entries(
        vecteur_sub(c1, scaled(gen_div(r.value_at(c1), gen_mul(gen(2), bp[2])), e3)), ctx);
    reduced = gen_add(gen_add(gen_mul(l1, square(x)), gen_mul(l2, square(y))), gen_mul(gen_mul(gen(2), bp[2]), z));
    if (i[0] * i[1] > 0) {
      log_at("Elliptic paraboloid of center ");
      // Scaling Y by k makes l1 X^2 + l2 Y^2 equal to l1 U^2 whatever the angle V, so the height Z
      // depends on U alone.
      const gen k = root_extracted(gen_div(l1, l2), ctx);
      const gen Z = gen_mul(gen_div(gen_div(gen_neg(l1), gen(2)), bp[2]), square(U));
      const vecteur P3 = r.point(centre, B, gen_mul(U, cmd_cos(V, ctx)), gen_mul(gen_mul(k, U), cmd_sin(V, ctx)), Z);
      descriptions.push_back(r.surface(P3, gen(0), gen(5), gen(0), two_pi, gen(0.5), two_pi_20));
    } else {
      log_at("Hyperbolic paraboloid of center ");
      // The signs differ, so the ratio is negated under the root. With X = U and Y = kV the
      // quadratic part is l1 (U^2 - V^2), and Z solves reduced = 0.
      const gen k = root_extracted(gen_neg(gen_div(l1, l2)), ctx);
      const gen Z = gen_mul(gen_div(gen_div(l1, gen(2)), bp[2]), gen_sub(square(V), square(U)));
      descriptions.push_back(
          r.surface(r.point(centre, B, U, gen_mul(k, V), Z), gen(-3), gen(3), gen(-3), gen(3), gen(0.3), gen(0.3)));
    }
    finish();
    return;
  }
  // Central quadrics.
  centre = normal_entries(vecteur_add(vecteur_add(scaled(gen_neg(gen_div(bp[0], l1)), e1),
                                                  scaled(gen_neg(gen_div(bp[1], l2)), e2)),
                                      scaled(gen_neg(gen_div(bp[2], l3)), e3)),
                          ctx);
  const gen F = r.value_at(centre);
  reduced = gen_add(gen_add(gen_add(gen_mul(l1, square(x)), gen_mul(l2, square(y))), gen_mul(l3, square(z))), F);
  // The first two signs agree by now, so comparing i[0] with i[2] and with iF is enough to
  // separate the remaining cases.
  const int iF = r.sign_of_value(F);
  const gen su = cmd_sin(U, ctx), cu = cmd_cos(U, ctx), sv = cmd_sin(V, ctx), cv = cmd_cos(V, ctx);
  // A definite form vanishes only at its centre, so the quadric is that one point.
  if (iF == 0 && i[0] * i[2] > 0) {
    descriptions.push_back(gen_from_vecteur(centre));
  } else if (iF == 0) {
    log_at("Cone of center ");
    // Here l3 is opposite in sign to l1 and l2, so both roots are real. At height U the section is
    // an ellipse of semi-axes r1 |U| and r2 |U|; negative U gives the second half of the cone.
    const gen r1 = root_extracted(gen_neg(gen_div(l3, l1)), ctx);
    const gen r2 = root_extracted(gen_neg(gen_div(l3, l2)), ctx);
    const vecteur P3 = r.point(centre, B, gen_mul(gen_mul(r1, U), cv), gen_mul(gen_mul(r2, U), sv), U);
    descriptions.push_back(r.surface(P3, gen(-5), gen(5), gen(0), two_pi, gen(0.5), two_pi_20));
  } else if (i[0] * i[2] > 0 && i[0] * iF > 0) {
    reduction_log("Empty ellipsoid", ctx);
  } else if (i[0] * i[2] > 0) {
    log_at("Ellipsoid of center ");
    // F is opposite in sign to all three eigenvalues. X^2 + 4 Y^2 + 9 Z^2 - 36 gives semi-axes 6,
    // 3 and 2. U is the angle from the third axis, so 0 to pi covers the surface once V makes a
    // full turn.
    const gen r1 = root_extracted(gen_neg(gen_div(F, l1)), ctx);
    const gen r2 = root_extracted(gen_neg(gen_div(F, l2)), ctx);
    const gen r3 = root_extracted(gen_neg(gen_div(F, l3)), ctx);
    const vecteur P3 = r.point(centre, B, gen_mul(gen_mul(r1, su), cv), gen_mul(gen_mul(r2, su), sv), gen_mul(r3, cu));
    descriptions.push_back(r.surface(P3, gen(0), symbol_pi, gen(0), two_pi, gen_div(symbol_pi, gen(20)), two_pi_20));
  } else if (i[0] * iF > 0) {
    log_at("2-fold hyperboloid of center ");
    // F has the sign of l1 and l2, so Z cannot be zero. X^2 + Y^2 - Z^2 + 1 = 0 gives Z = cosh U
    // or Z = -cosh U, one sheet for each side. U starts at 0 because V already covers every
    // direction around the axis.
    const gen r1 = root_extracted(gen_div(F, l1), ctx);
    const gen r2 = root_extracted(gen_div(F, l2), ctx);
    const gen r3 = root_extracted(gen_neg(gen_div(F, l3)), ctx);
    const gen shu = cmd_sinh(U, ctx), chu = cmd_cosh(U, ctx);
    for (int side : {1, -1}) {
      const vecteur P3 = r.point(centre, B, gen_mul(gen_mul(r1, shu), cv), gen_mul(gen_mul(r2, shu), sv),
                                 gen_mul(gen(side), gen_mul(r3, chu)));
      descriptions.push_back(r.surface(P3, gen(0), gen(3), gen(0), two_pi, gen(0.15), two_pi_20));
    }
  } else {
    // F is opposite in sign to l1 and l2 but agrees with l3, giving a single connected sheet. The
    // radius carries cosh and never reaches zero, while sinh lets Z take both signs, hence the
    // range of U from -3 to 3.
    const gen r1 = root_extracted(gen_neg(gen_div(F, l1)), ctx);
    const gen r2 = root_extracted(gen_neg(gen_div(F, l2)), ctx);
    const gen r3 = root_extracted(gen_div(F, l3), ctx);
    const gen shu = cmd_sinh(U, ctx), chu = cmd_cosh(U, ctx);
    const vecteur P3 = r.point(centre, B, gen_mul(gen_mul(r1, chu), cv), gen_mul(gen_mul(r2, chu), sv), gen_mul(r3, shu));
    descriptions.push_back(r.surface(P3, gen(-3), gen(3), gen(0), two_pi, gen(0.15), two_pi_20));
  }
  finish();
}

}  // namespace zarn
