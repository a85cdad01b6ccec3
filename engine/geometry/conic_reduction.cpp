// Conic reduction.
#include "geometry/conic_reduction.h"

#include "arith/arith.h"
#include "calculus/subst.h"
#include "elementary/hyperbolic_commands.h"
#include "elementary/trig_commands.h"
#include "geometry/reduction_support.h"
#include "linalg/quadratic_forms.h"
#include "normal/normal.h"
#include "solve/helpers.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// Coefficients may be symbolic, so an expression that vanishes only after expansion has to be
// normalised before the zero test. conic_reduce relies on this for both the determinant and the
// discriminant.
bool is_zero_form(const gen& e, const eval_context* ctx) { return gen_is_zero(cmd_normal(e, ctx)); }

gen sum3(const gen& a, const gen& b, const gen& c) { return gen_add(gen_add(a, b), c); }
// Multiplying by i is a quarter turn, so with U the complex form of u, times_i(U) is v. The curves
// below are built on this.
gen times_i(const gen& g) { return gen_mul(imaginary_unit, g); }
gen squared(const gen& g) { return gen_pow(g, gen(2), nullptr); }

// The line through the complex points A and B.
gen plane_line(const gen& A, const gen& B) { return gen_from_vecteur(vecteur_of2(A, B), VECT_LINE); }

// [z(t), t, tmin, tmax, tstep].
gen plane_curve(const gen& z, const gen& tmin, const gen& tmax, const gen& step) {
  return gen_from_vecteur(vecteur{z, letter_gen('t'), tmin, tmax, step});
}

std::string point_text(const gen& x0, const gen& y0, const eval_context* ctx) {
  return "(" + gen_print(x0, ctx) + "," + gen_print(y0, ctx) + ")";
}

// The parabola family, a c = b^2: along u (eigenvalue 0) the reduced
// equation is cX X (a true parabola) or nothing (two parallel lines).
void reduce_parabola(const vecteur& m, const gen& x, const gen& y, gen& x0, gen& y0, vecteur& u, vecteur& v,
                     gen& reduced, vecteur& descriptions, const eval_context* ctx) {
  const gen &a = m[0], &b = m[1], &c = m[2], &d = m[3], &e = m[4], &f = m[5];
  // cX starts at 0 because the branch for a = 0 and d = 0 never assigns it, and the later test on
  // cX decides between parabola and parallel lines. k0 is set exactly in the branches that leave
  // cX zero.
  gen X0, Y0, cY, cX(0), k0;
  if (!gen_is_zero(a)) {
    const gen N = root_extracted(gen_add(gen_mul(a, a), gen_mul(b, b)), ctx);
    // (b, -a) is in the kernel of the quadratic part because a c = b^2, and (a, b) has eigenvalue
    // a + c. For x^2 - y, with e = -1/2, this gives u = (0, -1), v = (1, 0) and the reduced
    // equation y^2 + x.
    u = {nrn(gen_div(b, N), ctx), nrn(gen_neg(gen_div(a, N)), ctx)};
    v = {nrn(gen_div(a, N), ctx), nrn(gen_div(b, N), ctx)};
    const gen da_eb = gen_add(gen_mul(d, a), gen_mul(e, b));
    const gen db_ea = gen_sub(gen_mul(d, b), gen_mul(e, a));
    const gen a_c = gen_add(a, c);
    // Y0 completes the square along v, which removes the linear term in Y.
    Y0 = gen_neg(gen_div(da_eb, gen_mul(N, a_c)));
    cY = nrn(a_c, ctx);
    cX = nrn(gen_div(gen_mul(gen(2), db_ea), N), ctx);
    const gen a2_b2 = gen_add(gen_mul(a, a), gen_mul(b, b));
    if (!gen_is_zero(cX)) {
      // X0 is chosen so that the constant left after completing the square cancels against cX X0.
      // The division needs db_ea nonzero, which the test on cX ensures.
      X0 = gen_div(gen_sub(gen_mul(da_eb, da_eb), gen_mul(gen_mul(f, a2_b2), a_c)),
                   gen_mul(gen_mul(gen_mul(gen(2), a_c), db_ea), N));
      reduced = gen_add(gen_mul(cY, squared(y)), gen_mul(cX, x));
    } else {
      // Without a linear term along u, any point of the axis would serve as origin, so X0 is 0 and
      // the remaining constant stays in the equation as k0.
      k0 = nrn(gen_sub(f, gen_div(gen_mul(da_eb, da_eb), gen_mul(a_c, a2_b2))), ctx);
      reduced = gen_add(gen_mul(cY, squared(y)), k0);
      X0 = gen(0);
    }
  } else {
    // a = 0, hence b = 0 and c != 0: the axes are already the eigenvectors.
    u = {gen(1), gen(0)};
    v = {gen(0), gen(1)};
    Y0 = gen_neg(gen_div(e, c));
    cY = c;
    if (!gen_is_zero(d)) {
      X0 = gen_div(gen_sub(gen_mul(e, e), gen_mul(f, c)), gen_mul(gen_mul(gen(2), d), c));
      cX = nrn(gen_mul(gen(2), d), ctx);
      reduced = gen_add(gen_mul(c, squared(y)), gen_mul(cX, x));
    } else {
      // c (y - Y0)^2 + f - e^2/c: q itself in the new coordinates.
      X0 = gen(0);
      k0 = nrn(gen_sub(f, gen_div(gen_mul(e, e), c)), ctx);
      reduced = gen_add(gen_mul(c, squared(y)), k0);
    }
  }
  // X0 and Y0 are coordinates along u and v, so they are turned back into the original x and y
  // here.
  x0 = nrn(gen_add(gen_mul(u[0], X0), gen_mul(v[0], Y0)), ctx);
  y0 = nrn(gen_add(gen_mul(u[1], X0), gen_mul(v[1], Y0)), ctx);
  const gen z0 = gen_add(x0, times_i(y0));
  const gen U = gen_add(u[0], times_i(u[1]));
  if (gen_is_zero(cX)) {
    // cY Y^2 + k0 = 0: two lines parallel to u, or none.
    const gen w = gen_div(gen_neg(k0), cY);
    // The value 2 means the sign is undecided. The return then leaves the descriptions empty, but
    // the origin, the basis and the reduced equation are already set.
    const int s = exact_sign(w, ctx);
    if (s == 2) return;
    if (s < 0) {
      reduction_log("Empty parabola", ctx);
      return;
    }
    reduction_log("2 parallel lines", ctx);
    // The lines are Y = sqrt(w) and Y = -sqrt(w), each given by two points one step of U apart.
    // When w = 0 the shift vanishes and the same line is described twice.
    const gen shift = times_i(gen_mul(U, root_extracted(w, ctx)));
    descriptions.push_back(plane_line(gen_add(z0, shift), sum3(z0, U, shift)));
    descriptions.push_back(plane_line(gen_sub(z0, shift), gen_sub(gen_add(z0, U), shift)));
    return;
  }
  warn_if_assigned(letter_gen('t'), ctx);
  const gen& t = letter_gen('t');
  // With Y = t, the equation cY Y^2 + cX X = 0 gives X = p t^2, which is the real part of the
  // factor multiplied by U.
  const gen p = gen_neg(gen_div(cY, cX));
  const gen z = gen_add(z0, gen_mul(U, gen_add(gen_mul(p, squared(t)), times_i(t))));
  descriptions.push_back(plane_curve(z, gen(-4), gen(4), gen(0.1)));
}

// Ellipses and hyperbolas, a c != b^2.
void reduce_central(const vecteur& m, const gen& discriminant, const gen& x, const gen& y, gen& x0, gen& y0,
                    vecteur& u, vecteur& v, gen& reduced, vecteur& descriptions, const eval_context* ctx) {
  const gen &a = m[0], &b = m[1], &c = m[2], &d = m[3], &e = m[4], &f = m[5];
  gen l1, l2;
  if (gen_is_zero(b)) {
    l1 = a;
    l2 = c;
    u = {gen(1), gen(0)};
    v = {gen(0), gen(1)};
  } else {
    const gen a_c = gen_add(a, c);
    const gen delta = root_extracted(
        gen_add(gen_mul(gen_sub(a, c), gen_sub(a, c)), gen_mul(gen(4), gen_mul(b, b))), ctx);
    // For a = 1, b = 2, c = 1, delta is 4, so l1 = 3 and l2 = -1, and the eigenvector (b, l1 - a)
    // is (2, 2), the diagonal.
    l1 = cmd_ratnormal(gen_div(gen_add(a_c, delta), gen(2)));
    l2 = cmd_ratnormal(gen_div(gen_sub(a_c, delta), gen(2)));
    // (b, l1 - a) is an eigenvector of l1.
    const gen l1_a = gen_sub(l1, a);
    // M cannot vanish here because b is nonzero in this branch.
    const gen M = root_extracted(gen_add(gen_mul(b, b), gen_mul(l1_a, l1_a)), ctx);
    u = {nrn(gen_div(b, M), ctx), nrn(gen_div(l1_a, M), ctx)};
    v = {gen_neg(u[1]), u[0]};
  }
  // The centre is where both partial derivatives vanish: a x + b y = -d and b x + c y = -e, solved
  // by Cramer's rule. The caller guarantees a nonzero discriminant.
  x0 = nrn(gen_div(gen_sub(gen_mul(b, e), gen_mul(c, d)), discriminant), ctx);
  y0 = nrn(gen_div(gen_sub(gen_mul(b, d), gen_mul(a, e)), discriminant), ctx);
  const gen z0 = gen_add(x0, times_i(y0));
  const gen U = gen_add(u[0], times_i(u[1]));
  // q at the centre.
  const gen F = nrn(sum3(gen_mul(d, x0), gen_mul(e, y0), f), ctx);
  // This must be built before the hyperbola case below negates l1 or l2, since the equation needs
  // the true eigenvalues.
  reduced = sum3(gen_mul(l1, squared(x)), gen_mul(l2, squared(y)), F);
  const int s1 = exact_sign(l1, ctx), s2 = exact_sign(l2, ctx), s3 = exact_sign(F, ctx);
  if (s1 == 2 || s2 == 2 || s3 == 2) return;
  warn_if_assigned(letter_gen('t'), ctx);
  const gen& t = letter_gen('t');
  const int sigma = s1 * s3;
  const std::string centre = point_text(x0, y0, ctx);
  // Eigenvalues of equal sign give the ellipse family. It is empty when F shares their sign, since
  // the three terms then cannot sum to zero.
  if (s1 * s2 > 0) {
    if (gen_is_zero(F)) {
      reduction_log("Ellipsis reduced to " + centre, ctx);
      descriptions.push_back(z0);
    } else if (sigma > 0) {
      reduction_log("Empty ellipsis", ctx);
    } else {
      reduction_log("Ellipsis of center " + centre, ctx);
      // For x^2 + 4 y^2 - 4, F is -4, so r1 = 2 and r2 = 1.
      const gen r1 = root_extracted(gen_neg(gen_div(F, l1)), ctx);
      const gen r2 = root_extracted(gen_neg(gen_div(F, l2)), ctx);
      const gen z = gen_add(z0, gen_mul(U, gen_add(gen_mul(r1, cmd_cos(t, ctx)), times_i(gen_mul(r2, cmd_sin(t, ctx))))));
      const gen two_pi = gen_mul(gen(2), symbol_pi);
      descriptions.push_back(plane_curve(z, gen(0), two_pi, gen_div(two_pi, gen(60))));
    }
    return;
  }
  if (gen_is_zero(F)) {
    reduction_log("2 secant lines at " + centre, ctx);
    // With F = 0 the equation l1 X^2 + l2 Y^2 = 0 factors into Y = k X and Y = -k X. For x^2 - 4
    // y^2, k is 1/2.
    const gen k = root_extracted(gen_neg(gen_div(l1, l2)), ctx);
    descriptions.push_back(plane_line(z0, gen_add(z0, gen_mul(U, gen_add(gen(1), times_i(k))))));
    descriptions.push_back(plane_line(z0, gen_add(z0, gen_mul(U, gen_sub(gen(1), times_i(k))))));
    return;
  }
  reduction_log("Hyperbola of center " + centre, ctx);
  // The eigenvalue whose sign is opposite to F is negated, so both radicands below are positive.
  // For x^2 - y^2 - 1, sigma is -1, l1 becomes -1 and r1 = r2 = 1.
  if (sigma < 0)
    l1 = gen_neg(l1);
  else
    l2 = gen_neg(l2);
  const gen r1 = root_extracted(gen_div(F, l1), ctx), r2 = root_extracted(gen_div(F, l2), ctx);
  const gen ch = cmd_cosh(t, ctx), sh = cmd_sinh(t, ctx);
  gen first, second;
  if (sigma >= 0) {
    // The transverse axis along v.
    first = gen_add(gen_mul(r1, sh), times_i(gen_mul(r2, ch)));
    second = gen_sub(gen_mul(r1, sh), times_i(gen_mul(r2, ch)));
  } else {
    // Here the transverse axis lies along u. A hyperbolic cosine never changes sign, so each
    // branch needs its own curve.
    first = gen_add(gen_mul(r1, ch), times_i(gen_mul(r2, sh)));
    second = gen_add(gen_neg(gen_mul(r1, ch)), times_i(gen_mul(r2, sh)));
  }
  descriptions.push_back(plane_curve(gen_add(z0, gen_mul(U, first)), gen(-3), gen(3), gen(0.1)));
  descriptions.push_back(plane_curve(gen_add(z0, gen_mul(U, second)), gen(-3), gen(3), gen(0.1)));
}

}  // namespace

// The equation becomes a homogeneous form whose matrix supplies the six coefficients. The
// determinant sets nondegenerate, and the discriminant a c - b^2 then selects reduce_parabola or
// reduce_central, which fill the remaining outputs.
void conic_reduce(const gen& q0, const vecteur& vars, gen& x0, gen& y0, vecteur& u, vecteur& v, gen& nondegenerate,
                  gen& reduced, vecteur& descriptions, const eval_context* ctx) {
  const gen q = equations_to_differences(q0);
  if (vars.size() != 2) raise_bad_argument_value(nullptr);
  const gen &x = vars[0], &y = vars[1];
  // The homogenised form T^2 q(x/T, y/T) holds every coefficient in its
  // 3 x 3 matrix [[a, b, d], [b, c, e], [d, e, f]].
  const gen T = gen_from_identifier(identifier_from_cstring(" T"));
  // The two substitutions can run in sequence because x/T introduces no y. Multiplying by T^2 and
  // normalising then clears the denominators of a quadratic q.
  gen h = subst(q, x, gen_div(x, T), false, ctx);
  h = subst(h, y, gen_div(y, T), false, ctx);
  h = cmd_normal(gen_mul(gen_mul(T, T), h), ctx);
  const vecteur M = quadratic_form_matrix_strict(h, vecteur{x, y, T}, ctx);
  auto at = [&M](int i, int j) -> const gen& { return M[i].vect()[j]; };
  // The order a, b, c, d, e, f is the one both reducers unpack. Off-diagonal entries are half the
  // coefficients: x^2 + 2 x y + 3 y^2 + 4 x + 6 y + 7 gives 1, 1, 3, 2, 3, 7.
  const vecteur m{at(0, 0), at(0, 1), at(1, 1), at(0, 2), at(1, 2), at(2, 2)};
  const gen &a = m[0], &b = m[1], &c = m[2], &d = m[3], &e = m[4], &f = m[5];
  // A line (or a constant) has no conic reduction.
  if (gen_is_zero(a) && gen_is_zero(b) && gen_is_zero(c)) raise_bad_argument_value(nullptr);
  // The determinant is expanded along the last column. It is 0 for x^2 + y^2, a single point, and
  // -1 for x^2 + y^2 - 1.
  const gen det = gen_sub(gen_add(gen_mul(gen_sub(gen_mul(a, c), gen_mul(b, b)), f),
                                  gen_mul(d, gen_sub(gen_mul(b, e), gen_mul(d, c)))),
                          gen_mul(e, gen_sub(gen_mul(a, e), gen_mul(b, d))));
  nondegenerate = gen(is_zero_form(det, ctx) ? 0 : 1);
  const gen discriminant = gen_sub(gen_mul(a, c), gen_mul(b, b));
  // The test uses the normal form because reduce_central divides by the discriminant.
  if (is_zero_form(discriminant, ctx))
    reduce_parabola(m, x, y, x0, y0, u, v, reduced, descriptions, ctx);
  else
    reduce_central(m, discriminant, x, y, x0, y0, u, v, reduced, descriptions, ctx);
}

}  // namespace zarn
