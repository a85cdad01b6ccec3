// Numeric polynomial roots: proot and the entry points of the other
// subsystems.
#include "linalg/numeric_roots.h"

#include <gsl/gsl_poly.h>

#include <cmath>
#include <iostream>

#include "arith/arith.h"
#include "elementary/parts_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "linalg/gsl_bridge.h"
#include "normal/alg_ext.h"
#include "normal/commands.h"
#include "normal/modpoly.h"
#include "arith/fraction_pair.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/identifier.h"
#include "values/print.h"

namespace zarn {

// Step budget of the first attempt in complex_newton_root; the long-float loops multiply it by the
// number of coefficients.
int numeric_iteration_limit = 25;

namespace {

using cplx = std::complex<double>;

double proot_random_unit() { return random_draw(nullptr) / 32767.0; }

gen proot_evalf(const gen& g) { return gen_evalf(g, 1, nullptr); }

// |a| / |b| as a double (long floats rounded).
double proot_abs_ratio(const gen& a, const gen& b) {
  const gen r = gen_evalf_double(gen_div(gen_abs(a, nullptr), gen_abs(b, nullptr)), 1, nullptr);
  // The infinite ratio for a value that is no double fails the convergence tests and trips the
  // error test in proot_core.
  return r.type == _DOUBLE_ ? r.dbl : HUGE_VAL;
}

// False also when a value does not reduce to a double; the Newton loops then treat the step as no
// improvement and halve it.
bool proot_abs_less(const gen& a, const gen& b) {
  const gen x = gen_evalf_double(gen_abs(a, nullptr), 1, nullptr);
  const gen y = gen_evalf_double(gen_abs(b, nullptr), 1, nullptr);
  return x.type == _DOUBLE_ && y.type == _DOUBLE_ && x.dbl < y.dbl;
}

gen proot_long_float(const gen& g, int nbits) { return gen_to_long_float_complex(g, nbits); }

// Appends a root found at `bits` bits: a long float above the precision of a
// double, otherwise a double (or complex of doubles).
void proot_append_root(vecteur& out, const gen& e, int bits) {
  out.push_back(bits > 52 ? e : gen_evalf_double(e, 1, nullptr));
}

// H divided by (X - e); the remainder is dropped.
vecteur proot_deflate(const vecteur& h, const gen& e) {
  modpoly q;
  modpoly_divide_by_linear(h, e, nullptr, q);
  return q;
}

// Used after dividing a real polynomial by a conjugate pair, where the imaginary parts left over
// are rounding noise.
vecteur proot_real_parts(const vecteur& v) {
  vecteur out;
  out.reserve(v.size());
  for (const gen& g : v) out.push_back(gen_re(g, nullptr));
  return out;
}

}  // namespace

// Coefficients run from the highest power down: [1, -3, 2] at 3 goes through 1, 0 and ends at 2.
cplx complex_horner(const std::vector<cplx>& coefficients, cplx x) {
  cplx value = 0;
  for (const cplx& c : coefficients) value = value * x + c;
  return value;
}

// Appends all n - 1 roots to out, or returns false with out untouched. Coefficients that do not
// reduce to real doubles are refused.
bool poly_roots_gsl(const vecteur& coefficients, vecteur& out) {
  const std::size_t n = coefficients.size();
  if (n < 2) return false;
  std::vector<double> a(n);
  for (std::size_t i = 0; i < n; ++i) {
    // GSL expects the constant term first, so the list is read backwards.
    const gen g = gen_evalf_double(coefficients[n - 1 - i], 1, nullptr);
    if (g.type != _DOUBLE_) return false;
    a[i] = g.dbl;
  }
  if (a[n - 1] == 0) return false;
  std::vector<double> z(2 * (n - 1));
  gsl_poly_complex_workspace* w = gsl_poly_complex_workspace_alloc(n);
  if (w == nullptr) return false;
  const int status = gsl_poly_complex_solve(a.data(), n, w, z.data());
  gsl_poly_complex_workspace_free(w);
  if (status != 0) return false;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const double re = z[2 * k], im = z[2 * k + 1];
    // An imaginary part below 1e-12 of the real part counts as rounding: 3 + 1e-14 i becomes 3.
    // The test is relative, so a purely imaginary root is never made real.
    out.push_back(std::fabs(im) < std::fabs(re) * 1e-12 ? gen(re) : gen_from_complex_double(re, im));
  }
  return true;
}

// Finds one root by damped Newton steps from z0, restarting at random points when an attempt
// fails. Degrees 1 and 2 use the closed formula and ignore z0 and eps. The result is undef when a
// coefficient is not numeric or no attempt converges, so callers must test for it.
gen complex_newton_root(const vecteur& coefficients, cplx z0, double eps) {
  const std::size_t n = coefficients.size();
  if (n == 0) raise_bad_argument_type(nullptr);
  if (n == 1) raise_bad_argument_value(nullptr);
  const vecteur& v = coefficients;
  if (n == 2) return gen_div(gen_neg(v[1]), v[0]);
  if (n == 3) {
    const gen disc = gen_sub(gen_mul(v[1], v[1]), gen_mul(gen(4), gen_mul(v[0], v[2])));
    return gen_div(gen_add(gen_neg(v[1]), cmd_sqrt(disc, nullptr)), gen_mul(gen(2), v[0]));
  }
  std::vector<cplx> c(n);
  std::vector<bool> real(n);
  for (std::size_t i = 0; i < n; ++i) {
    const gen g = gen_evalf_double(v[i], 1, nullptr);
    if (g.type == _DOUBLE_) {
      c[i] = g.dbl;
      real[i] = true;
    } else if (g.type == _COMPLEX) {
      c[i] = gen_to_complex_double(g);
      real[i] = false;
    } else {
      return symbol_undef;
    }
  }
  // Scale the variable so that the roots lie near the unit circle.
  double r = 0;
  // With x = r*y the coefficient of index i becomes c[i] / (c[0] * r^i), of modulus at most 1. For
  // x^3 - 8, r = 8^(1/3) = 2 and the scaled polynomial is y^3 - 1.
  for (std::size_t i = 1; i < n; ++i) r = std::max(r, std::pow(std::abs(c[i] / c[0]), 1.0 / static_cast<double>(i)));
  // Happens when all coefficients after the first are zero; r = 0 would break the logarithm and
  // the division of z0.
  if (r == 0) r = 1;
  const double L = std::log(r);
  if (debug_infolevel != 0) std::cerr << r << '\n';
  for (std::size_t i = 1; i < n; ++i) {
    if (c[i] == cplx(0)) continue;
    // Working with logarithms avoids forming r^i, which could overflow at high degree. A zero
    // coefficient is skipped above because it has no logarithm, and c[0] must keep its value until
    // this loop ends.
    cplx s = std::exp(std::log(c[i] / c[0]) - static_cast<double>(i) * L);
    // The logarithm of a negative number has imaginary part pi, and exp brings it back with a
    // small imaginary residue, dropped here for a real quotient.
    if (real[0] && real[i]) s = cplx(s.real(), 0);
    c[i] = s;
  }
  c[0] = 1;
  std::vector<cplx> d(n - 1);
  for (std::size_t k = 0; k + 1 < n; ++k) d[k] = c[k] * static_cast<double>(n - 1 - k);
  cplx z = z0 / r;
  double lambda = 1.0;
  int budget = numeric_iteration_limit;
  // Each failed attempt enlarges the budget by half, rounded down: 25, 37, 55 and so on.
  for (int attempt = 0; attempt < 10; ++attempt) {
    cplx f = complex_horner(c, z);
    for (int i = budget; i > 0; --i) {
      const cplx fp = complex_horner(d, z);
      if (fp == cplx(0)) break;
      const cplx dz = f / fp;
      if (std::abs(dz) > 1 / eps) break;
      const cplx z1 = z - lambda * dz;
      // The step is too small to change z in double precision, so no further progress is possible;
      // z is accepted only if the residual is small too.
      if (z1 == z) {
        if (std::abs(f) >= eps) break;
        return gen_from_std_complex(r * z1);
      }
      const cplx f2 = complex_horner(c, z1);
      if (debug_infolevel > 1)
        std::cerr << "proot (j=" << (1 << attempt) << "i=" << i << "), z'=" << z1 << " f(z')=" << f2 << " f(z)=" << f
                  << " " << lambda << '\n';
      // The undamped step dz is tested, so a small lambda cannot pass for convergence. The root is
      // scaled back by r.
      if (std::abs(dz) < eps) return gen_from_std_complex(r * z1);
      // A step that increases |f| is dropped and retried from the same z with half the damping
      // factor; an accepted one lets lambda grow back towards 1.
      if (std::abs(f2) > std::abs(f)) {
        lambda /= 2;
      } else {
        z = z1;
        f = f2;
        lambda = lambda > 0.9 ? 1.0 : lambda * 1.1;
      }
    }
    const double re = proot_random_unit();
    const double im = proot_random_unit();
    z = cplx(re, im);
    budget = budget * 3 / 2;
  }
  if (debug_infolevel != 0) std::cerr << "proot error " << gen_print_default(gen_from_vecteur(coefficients)) << '\n';
  return symbol_undef;
}

// Refines root in nbits-bit arithmetic until the Newton step is at most 2^-bits of its size, and
// returns 1. When the steps run out it returns 0, but root has still been overwritten with the
// last iterate.
int newton_polish_root(const vecteur& coefficients, gen& root, int nbits, int bits) {
  const std::size_t n = coefficients.size();
  if (n < 2) return 0;
  vecteur v = vecteur_to_long_float(coefficients, nbits);
  double rmax = 0;
  for (std::size_t i = 1; i < n; ++i) {
    const gen q = gen_evalf_double(gen_abs(gen_div(coefficients[i], coefficients[0]), nullptr), 1, nullptr);
    if (q.type == _DOUBLE_) rmax = std::max(rmax, std::pow(q.dbl, 1.0 / static_cast<double>(i)));
  }
  gen r(1);
  // Rescales as complex_newton_root does, but only for badly sized roots. For [1, 0, -40000], rmax
  // = 200 and the last coefficient becomes -40000 / 200^2 = -1.
  if (rmax > 10 || rmax < 0.1) {
    r = gen_to_long_float(gen(rmax), nbits);
    if (debug_infolevel != 0) std::cerr << rmax << '\n';
    const gen lead = v[0];
    gen scale = gen(1);
    const gen inv_r = gen_inv(r, nullptr);
    for (std::size_t i = 1; i < n; ++i) {
      scale = gen_mul(scale, inv_r);
      v[i] = gen_mul(gen_div(v[i], lead), scale);
    }
    v[0] = gen(1);
  }
  const vecteur dv = modpoly_derivative(v);
  gen t = gen_to_long_float(gen(1), nbits);
  gen z = gen_div(proot_long_float(root, nbits), r);
  gen u = modpoly_horner(v, z);
  for (std::size_t k = 1; k < n * static_cast<std::size_t>(numeric_iteration_limit); ++k) {
    // Every n steps the search is moved. A real z is pushed off the real axis first, since Newton
    // steps on a real polynomial never leave it; a complex one is replaced by a random point whose
    // scale grows with k / n. The residual u and the damping t belong to the old point and must be
    // reset with it.
    if (k % n == 0) {
      if (gen_is_zero(gen_im(z, nullptr)))
        z = gen_mul(z, gen_from_complex_parts(gen(1), gen(0.01)));
      else
        z = gen_mul(gen(static_cast<int>(k / n)),
                    gen_from_complex_double(proot_random_unit(), proot_random_unit()));
      z = proot_long_float(z, nbits);
      u = modpoly_horner(v, z);
      t = gen_to_long_float(gen(1), nbits);
    }
    const gen g = gen_div(u, modpoly_horner(dv, z));
    const gen E = gen_sub(z, gen_mul(t, g));
    // Compares the full step g, not the damped t*g, so that heavy damping is not mistaken for
    // convergence.
    if (proot_abs_ratio(g, z) <= std::ldexp(1.0, -bits)) {
      root = gen_mul(r, E);
      return 1;
    }
    const gen M = modpoly_horner(v, E);
    if (!proot_abs_less(M, u)) {
      t = gen_div(t, gen(2));
    } else {
      z = E;
      u = M;
      t = gen_mul(t, gen(1.1));
      if (!proot_abs_less(t, gen(1))) t = gen_to_long_float(gen(1), nbits);
    }
  }
  root = z;
  return 0;
}

// Returns all roots, repeated ones included, or raises an error; the leading coefficient must be
// non-zero. Above degree 2, each root starts from a GSL estimate or a Newton search, is refined on
// the deflated polynomial H, confirmed on the full polynomial c, and then divided out of H.
vecteur proot_core(const vecteur& coefficients, double eps, int bits) {
  vecteur v = coefficients;
  const std::size_t n = v.size();
  if (n <= 1) return vecteur();
  if (n == 2) return vecteur{proot_evalf(gen_div(gen_neg(v[1]), v[0]))};
  if (n == 3) {
    // Uses half the linear coefficient: x^2 - 3x + 2 gives h = 3/2, s = 1/2 and the roots 1 and 2.
    const gen h = gen_div(gen_neg(v[1]), gen(2));
    const gen s = cmd_sqrt(gen_sub(gen_mul(h, h), gen_mul(v[0], v[2])), nullptr);
    return vecteur{proot_evalf(gen_div(gen_sub(h, s), v[0])), proot_evalf(gen_div(gen_add(h, s), v[0]))};
  }
  const bool real = gen_is_zero(gen_im(gen_from_vecteur(v), nullptr));
  vecteur G;
  // Up to 49 bits the double-precision roots are returned directly; for more bits they serve as
  // starting points below.
  if (real && poly_roots_gsl(v, G) && G.size() == n - 1 && bits <= 49) return G;
  if (G.size() != n - 1) G.clear();
  // One extra working bit per coefficient leaves room for rounding in the evaluations and
  // deflations.
  const int nbits = bits + static_cast<int>(n);
  vecteur R;
  // A root at 0 defeats the relative tests below: the factors X are taken
  // out first.
  while (v.size() >= 2 && gen_is_exactly_zero(v.back())) {
    v.pop_back();
    proot_append_root(R, gen(0.0), 52);
  }
  // c and d keep the polynomial for the final check, while H and D shrink with each root found.
  const vecteur c = vecteur_to_long_float(v, nbits);
  const vecteur d = modpoly_derivative(c);
  vecteur H = c;
  vecteur D = d;
  const std::size_t m = c.size();
  while (H.size() >= 2) {
    gen e;
    if (!G.empty()) {
      e = G.back();
      G.pop_back();
    } else {
      vecteur Hd;
      for (const gen& g : H) Hd.push_back(gen_evalf_double(g, 1, nullptr));
      e = complex_newton_root(Hd, cplx(0), eps);
    }
    if (debug_infolevel != 0) std::cerr << "Approx float root " << gen_print_default(e) << '\n';
    // A root the Newton search could not find: not every root can be
    // returned, so the whole computation fails.
    if (gen_is_undef(e)) raise_bad_argument_value_msg("Proot error");
    e = proot_long_float(proot_evalf(e), nbits);
    gen t = gen_to_long_float(gen(1), nbits);
    gen u = modpoly_horner(H, e);
    // The same damped iteration as in newton_polish_root, without rescaling. Running out of steps
    // is no error here: e goes on to the check against c, which decides.
    for (std::size_t w = 1; w < m * static_cast<std::size_t>(numeric_iteration_limit); ++w) {
      if (w % m == 0) {
        if (gen_is_zero(gen_im(e, nullptr)))
          e = gen_mul(e, gen_from_complex_parts(gen(1), gen(0.01)));
        else
          e = gen_mul(gen(static_cast<int>(w / m)),
                      gen_from_complex_double(proot_random_unit(), proot_random_unit()));
        e = proot_long_float(e, nbits);
        u = modpoly_horner(H, e);
        t = gen_to_long_float(gen(1), nbits);
      }
      const gen g = gen_div(u, modpoly_horner(D, e));
      const gen E = gen_sub(e, gen_mul(t, g));
      if (proot_abs_ratio(g, e) <= std::ldexp(1.0, -bits)) {
        e = E;
        break;
      }
      const gen M = modpoly_horner(H, E);
      if (!proot_abs_less(M, u)) {
        t = gen_div(t, gen(2));
      } else {
        e = E;
        u = M;
        t = gen_mul(t, gen(1.1));
        if (!proot_abs_less(t, gen(1))) t = gen_to_long_float(gen(1), nbits);
      }
    }
    // Confirm on the full polynomial.
    for (std::size_t i = 0;; ++i) {
      if (i >= m) raise_bad_argument_value_msg("Proot error ");
      const gen g = gen_div(modpoly_horner(c, e), modpoly_horner(d, e));
      if (proot_abs_ratio(gen_mul(gen(1e9), g), e) >= 1) raise_bad_argument_value_msg("Proot error");
      e = gen_sub(e, g);
      if (proot_abs_ratio(g, e) <= std::ldexp(1.0, -bits)) break;
    }
    const gen im = gen_im(e, nullptr);
    const gen im_abs = gen_evalf_double(gen_abs(im, nullptr), 1, nullptr);
    // A real polynomial has its complex roots in conjugate pairs, so one search yields two roots
    // and lowers the degree by 2. An imaginary part below eps is taken as noise and removed.
    if (real && im_abs.type == _DOUBLE_ && im_abs.dbl >= eps) {
      const gen ce = gen_conj(e, nullptr);
      proot_append_root(R, ce, bits);
      H = proot_real_parts(proot_deflate(proot_deflate(H, e), ce));
    } else {
      if (real) e = gen_re(e, nullptr);
      H = proot_deflate(H, e);
    }
    if (debug_infolevel != 0) std::cerr << "Root found " << gen_print_default(proot_evalf(e)) << '\n';
    proot_append_root(R, e, bits);
    // The derivative must follow H before the next root is refined.
    D = modpoly_derivative(H);
    // The tolerance loosens by 10 percent per round, to about 2.6 times its start after ten.
    eps *= 1.1;
  }
  return R;
}

// With 45 bits, a real polynomial above degree 2 normally gets the GSL roots directly, and eps
// matters only when that path is not taken.
vecteur poly_roots_numeric_eps(const vecteur& coefficients, double eps) { return proot_core(coefficients, eps, 45); }

vecteur poly_roots_numeric(const vecteur& coefficients) { return poly_roots_numeric_eps(coefficients, 1e-12); }

vecteur poly_real_roots_numeric(const vecteur& coefficients, double eps, const eval_context* ctx) {
  vecteur out;
  for (const gen& r : poly_roots_numeric_eps(coefficients, eps))
    if (gen_is_real(r, ctx)) out.push_back(r);
  return out;
}

// Gives a single root, and undef rather than an error when the search fails.
gen polynomial_numeric_root(const vecteur& p, const gen& start, double eps) {
  return complex_newton_root(p, gen_to_complex_double(start), eps);
}

gen cmd_proot(const gen& arg, const eval_context* ctx) {
  gen a = arg;
  // A list is read as coefficients, highest power first, unless it is a pair ending in an
  // identifier, which means polynomial and variable. A lone expression is taken as a polynomial in
  // x.
  if (!(a.type == _VECT && !(a.vect().size() == 2 && a.vect()[1].type == _IDNT))) {
    if (a.type != _VECT) a = gen_from_vecteur(vecteur{a, letter_gen('x')}, VECT_SEQUENCE);
    gen h = cmd_e2r(a, ctx);
    // The roots of a fraction are those of its numerator; a result that is no coefficient list has
    // no roots to give.
    if (h.type == _FRAC) h = h.frac().num;
    if (h.type != _VECT) return gen_from_vecteur(vecteur());
    a = h;
  }
  // A coefficient is a value, not a list: a list would make the arithmetic
  // of the root finder act on nested lists without end.
  for (const gen& c : a.vect())
    if (c.type == _VECT) raise_bad_argument_value(ctx);
  const double eps = eval_context_epsilon(ctx);
  // 15 digits give 49 bits, the last count for which proot_core returns the GSL roots unrefined;
  // 16 digits give 52.
  const int bits = static_cast<int>(eval_context_decimal_digits(ctx) * 3.3);
  // A polynomial with huge exact coefficients may have roots that the
  // search finds merged or complex: they are checked, and sought again
  // with long floats when they fail.
  vecteur roots;
  try {
    roots = proot_core(a.vect(), eps, bits);
  } catch (const std::runtime_error&) {
    // An interruption by the user must reach the caller and not start a second, slower search.
    if (interrupted_flag) throw;
    // The search that failed may succeed with long floats.
    const vecteur found = verified_polynomial_roots(a.vect(), vecteur{}, bits);
    // Rethrows the error of the first search when the second finds nothing either.
    if (found.empty()) throw;
    return gen_from_vecteur(found);
  }
  return gen_from_vecteur(verified_polynomial_roots(a.vect(), roots, bits));
}

}  // namespace zarn
