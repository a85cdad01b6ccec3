// Root isolation commands and rational roots.
#include "linalg/root_commands.h"
#include "platform/startup_code.h"

#include <cmath>

#include "arith/arith.h"
#include "calculus/series.h"
#include "linalg/rectangle_roots.h"
#include "linalg/sturm_sequence.h"
#include "normal/commands.h"
#include "normal/modfactor.h"
#include "normal/modpoly.h"
#include "normal/variable_lists.h"
#include "arith/fraction_pair.h"
#include "poly/poly_convert.h"
#include "poly/poly_gcd.h"
#include "poly/poly_sqff.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/function.h"

namespace zarn {

namespace {

// The exact value of a number: a double is the rational of its binary
// expansion, long floats go through doubles, complex parts separately.
gen roots_exact_number(const gen& g) {
  // Real and imaginary parts are converted by separate calls and put back together as re + im*i,
  // so a complex number with one double part still comes out exact.
  if (g.type == _COMPLEX) {
    return gen_add(roots_exact_number(gen_re_default(g)),
                   gen_mul(roots_exact_number(gen_im_default(g)), gen_from_complex_int(0, 1)));
  }
  gen d = g;
  if (d.type == _LONGFLOAT) d = gen_longfloat_to_double(d);
  if (d.type != _DOUBLE_) return g;
  // An infinity or NaN has no rational value, so it raises an error here before frexp takes it
  // apart.
  if (!std::isfinite(d.dbl)) raise_bad_argument_value(nullptr);
  int e = 0;
  // frexp gives a fraction of magnitude in [0.5, 1), or 0, and scaling it by 2^53 makes it an
  // integer without rounding, since a double carries 53 significant bits. For 3.5 the fraction is
  // 0.875 and e is 2; after the subtraction e is -51, and 0.875 * 2^53 / 2^51 gives 7/2.
  const double m = std::frexp(d.dbl, &e);
  const gen mant = gen_from_int64(static_cast<std::int64_t>(std::ldexp(m, 53)));
  e -= 53;
  return e >= 0 ? gen_mul(mant, gen_pow_int(gen(2), e)) : gen_div(mant, gen_pow_int(gen(2), -e));
}

vecteur filter_roots_in_rectangle(const vecteur& roots, const gen& x1, const gen& y1, const gen& x2, const gen& y2,
                                  bool with_multiplicity, const eval_context* ctx) {
  vecteur out;
  for (const gen& r : roots) {
    const gen x = gen_re(r, ctx), y = gen_im(r, ctx);
    // All four comparisons admit equality, so a root on a side or at a corner is kept.
    if (gen_is_greater_equal(x, x1, ctx) && gen_is_greater_equal(x2, x, ctx) && gen_is_greater_equal(y, y1, ctx) &&
        gen_is_greater_equal(y2, y, ctx))
      out.push_back(with_multiplicity ? gen_from_vecteur(vecteur{r, gen(1)}) : r);
  }
  return out;
}

// The one variable of e ("Bad Argument Type" unless there is exactly one)
// and e over it as a sparse polynomial (a fraction gives its numerator).
gen roots_polynomial_of(const gen& e, const eval_context* ctx) {
  vecteur l;
  lvar_collect(e, l);
  // A constant expression has no variable and is rejected here just like one with several.
  if (l.size() != 1) raise_bad_argument_type(ctx);
  gen h = cmd_e2r(gen_from_vecteur(vecteur{e, gen_from_vecteur(l)}), ctx);
  if (h.type == _FRAC) h = h.frac().num;
  return h;
}

}  // namespace

vecteur rational_roots_of_polynome(polynome& P, bool complex) {
  modular_environment env;
  // A non-real coefficient switches the search to complex mode even when the caller asked for real
  // roots.
  env.complex = complex || !polynome_is_real(P);
  polynome cofactor(P.dim);
  polynome_vector factors;
  vecteur roots;
  int counter = 1;
  linearfind(P, &env, cofactor, factors, roots, counter);
  P = cofactor;
  return roots;
}

vecteur isolate_roots(const vecteur& P, gen x1, gen y1, gen x2, gen y2, bool complex, double eps,
                      const eval_context* ctx) {
  if (P.empty()) return vecteur();
  // Equal corners stand for no region given. The square then comes from Cauchy's bound: every root
  // has modulus below 1 + max|c| / |leading coefficient|. For x^2 - 5x + 6 the maximum is 6, so w
  // is 7 and the square runs from -7-7i to 7+7i, around the roots 2 and 3.
  if (x1 == x2 && y1 == y2) {
    gen m(0);
    for (const gen& c : P) m = gen_max(m, gen_abs(c, ctx), ctx);
    const gen w = gen_add(gen(1), gen_div(m, gen_abs(P.front(), ctx)));
    x1 = y1 = gen_neg(w);
    x2 = y2 = w;
  } else if (complex && (x1 == x2 || y1 == y2)) {
    raise_bad_argument_value_msg("Square is flat!");
  }
  vecteur exact;
  // The rational root search needs exact integer coefficients, so floats become fractions first
  // and the common denominator is cleared next; scaling by a nonzero constant moves no root.
  for (const gen& c : P) exact.push_back(roots_exact_number(c));
  gen den(1);
  vecteur_common_denominator(exact, den, ctx);
  polynome t = polynome_from_univariate_vecteur(exact);
  // A real root of a polynomial with complex coefficients must cancel its real and imaginary parts
  // at once, so it is a root of their gcd. For x^2 - (1+i)x + i the parts are x^2 - x and -x + 1,
  // whose gcd has the single root 1; the root i drops out. Leading zeros are trimmed because one
  // part may have lower degree than the other.
  if (!complex && !polynome_is_real(t)) {
    vecteur re, im;
    for (const gen& c : exact) {
      re.push_back(gen_re(c, ctx));
      im.push_back(gen_im(c, ctx));
    }
    const gen g = gen_gcd(gen_from_polynome(polynome_from_univariate_vecteur(modpoly_trim_mod(re, nullptr))),
                          gen_from_polynome(polynome_from_univariate_vecteur(modpoly_trim_mod(im, nullptr))));
    // A gcd that is no polynomial is a constant: the two parts share no root, so there is no real
    // root to list.
    if (g.type != _POLYNOME) return vecteur();
    t = g.poly();
  }
  // This call leaves the cofactor in t, so the numeric isolation below works without the linear
  // factors already found and does not list their roots twice.
  const vecteur roots = rational_roots_of_polynome(t, complex);
  vecteur result = filter_roots_in_rectangle(roots, x1, y1, x2, y2, true, ctx);
  vecteur o = polynome_univariate_to_vecteur(t);
  if (o.empty()) return result;
  // Multiplying by the conjugate of the leading coefficient makes that coefficient real and keeps
  // the roots: 1+i becomes 2.
  if (!gen_is_zero(gen_im(o.front(), ctx))) o = modpoly_operator_mul_scalar(gen_conj(o.front(), ctx), o);
  eps = std::fabs(eps);
  if (complex) {
    // The centroid step may shorten o and add to result, so it has to run before the rectangle
    // search reads o.
    extract_centroid_root(o, x1, y1, x2, y2, result, ctx);
    if (!complex_roots_append(o, x1, y1, x2, y2, result, eps, ctx)) raise_bad_argument_value(nullptr);
  } else {
    vecteur d = modpoly_derivative(o);
    vecteur Q, U, W;
    sturm_remainder_sequence(d, o, Q, U, W, ctx);
    sturm_isolate_real_roots(d, o, Q, U, W, gen(0), gen(1), x1, x2, result, eps, ctx);
  }
  return result;
}

gen root_isolation_command(const gen& arg, bool complex, const eval_context* ctx) {
  if (arg.type != _VECT || arg.vect().size() < 2) raise_bad_argument_value(ctx);
  const vecteur& v = arg.vect();
  const gen e = gen_evalf_double(v[1], 1, ctx);
  if (e.type != _DOUBLE_) raise_bad_argument_type(ctx);
  // Corners are read only when the list has at least four entries; otherwise both stay 0, which
  // isolate_roots replaces by a square around all roots.
  const gen a = v.size() > 3 ? v[2] : gen(0);
  const gen b = v.size() > 3 ? v[3] : gen(0);
  gen x1 = gen_re(a, ctx), y1 = gen_im(a, ctx), x2 = gen_re(b, ctx), y2 = gen_im(b, ctx);
  // Sorting x and y independently lets any two opposite corners be given: 2-i and -1+3i become x
  // from -1 to 2 and y from -1 to 3.
  if (gen_is_greater_equal(x1, x2, ctx)) std::swap(x1, x2);
  if (gen_is_greater_equal(y1, y2, ctx)) std::swap(y1, y2);
  const gen& P = v[0];
  // A coefficient list goes straight to isolation, without the square-free factoring applied to
  // expressions below.
  if (P.type == _VECT) return gen_from_vecteur(isolate_roots(P.vect(), x1, y1, x2, y2, complex, e.dbl, ctx));
  const gen h = roots_polynomial_of(P, ctx);
  vecteur result;
  if (h.type == _POLYNOME) {
    for (const polynome_mult& f : polynome_squarefree_factors(h.poly())) {
      vecteur items = isolate_roots(polynome_univariate_to_vecteur(f.fact), x1, y1, x2, y2, complex, e.dbl, ctx);
      for (gen& item : items) {
        if (item.type == _VECT && item.vect().size() == 2) {
          vecteur w = item.vect();
          // Each factor is isolated as square-free, so the count in an item is scaled by the
          // factor's multiplicity: for (x-2)^3 the item [2, 1] becomes [2, 3].
          w[1] = gen_mul(w[1], gen(f.mult));
          item = gen_from_vecteur(std::move(w));
        }
        result.push_back(item);
      }
    }
  }
  return gen_from_vecteur(std::move(result));
}

vecteur rational_roots_command(const gen& arg, bool complex, const eval_context* ctx) {
  gen q = arg, a(0), b(0);
  gen h;
  if (is_sequence(arg)) {
    if (arg.vect().size() != 3) raise_invalid_dimension(ctx);
    q = arg.vect()[0];
    a = arg.vect()[1];
    b = arg.vect()[2];
  } else if (arg.type == _VECT) {
    vecteur exact;
    for (const gen& c : arg.vect()) {
      // A coefficient is a value, not a list: a list would make every
      // operation on the polynomial act on nested lists without end.
      if (c.type == _VECT) raise_bad_argument_value(ctx);
      exact.push_back(c);
    }
    h = gen_from_polynome(polynome_from_univariate_vecteur(exact));
  }
  gen x1, y1, x2, y2;
  rectangle_corners(a, b, x1, y1, x2, y2, ctx);
  if (!(arg.type == _VECT && !is_sequence(arg))) h = roots_polynomial_of(q, nullptr);
  vecteur roots;
  if (h.type != _POLYNOME) return roots;
  for (const polynome_mult& f : polynome_squarefree_factors(h.poly())) {
    // The search overwrites its argument with the cofactor, so it gets a copy; the cofactor is
    // then dropped, as only rational roots are wanted. The multiplicity is not used either:
    // (x-2)^3 lists 2 once.
    polynome copy = f.fact;
    vecteur_append(roots, rational_roots_of_polynome(copy, complex));
  }
  // Equal corners, the default when no region is given, mean no filtering.
  if (!(x1 == x2) || !(y1 == y2)) roots = filter_roots_in_rectangle(roots, x1, y1, x2, y2, false, ctx);
  return roots;
}

gen cmd_complexroot(const gen& arg, const eval_context* ctx) { return root_isolation_command(arg, true, ctx); }
gen cmd_realroot(const gen& arg, const eval_context* ctx) { return root_isolation_command(arg, false, ctx); }
gen cmd_crationalroot(const gen& arg, const eval_context* ctx) {
  return gen_from_vecteur(rational_roots_command(arg, true, ctx));
}
gen cmd_rationalroot(const gen& arg, const eval_context* ctx) {
  return gen_from_vecteur(rational_roots_command(arg, false, ctx));
}

ZARN_STARTUP_CODE void register_root_commands() {
  constexpr int function_name_token = 1;
  // Registration receives the address of each object, so they are static and outlive this
  // function.
  static const unary_function_eval complexroot_object(cmd_complexroot, "complexroot");
  function_ref_register(&complexroot_object, 0, function_name_token);
  static const unary_function_eval realroot_object(cmd_realroot, "realroot");
  function_ref_register(&realroot_object, 0, function_name_token);
  static const unary_function_eval crationalroot_object(cmd_crationalroot, "crationalroot");
  function_ref_register(&crationalroot_object, 0, function_name_token);
  static const unary_function_eval rationalroot_object(cmd_rationalroot, "rationalroot");
  function_ref_register(&rationalroot_object, 0, function_name_token);
}

}  // namespace zarn
