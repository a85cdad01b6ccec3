// Algebraic extension values: numbers kept exactly as polynomials (value
// lists) in a root of a minimal polynomial, their reduction, inverse and
// arithmetic, their approximation, the closed forms that print them as
// expressions, and the command rootof.
//
// The distinguished root of a minimal polynomial is the root with the
// largest real part (then the largest imaginary part): every numeric value
// of an extension value is taken there.
#include "normal/alg_ext.h"
#include "platform/startup_code.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "arith/fraction_pair.h"
#include "elementary/sqrt_log_commands.h"
#include "linalg/numeric_roots.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/sturm.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

function_ref fn_rootof;

namespace {

// The closed forms of the distinguished roots, by minimal polynomial. The
// key is the printed coefficient list: the total order of values is not a
// strict weak order on lists of different lengths, which a map needs.
std::map<std::string, gen>& closed_form_table() {
  static std::map<std::string, gen> table;
  return table;
}

std::string closed_form_key(const gen& pmin) { return gen_print(pmin, nullptr); }

// v(w): the value list v of a number taken at a root that is itself the
// value list w in a larger extension.
modpoly modpoly_compose(const vecteur& v, const vecteur& w) {
  modpoly acc;
  for (const gen& c : v) acc = modpoly_operator_add(modpoly_operator_mul(acc, w), modpoly{c});
  return acc;
}

gen raw_EXT(const gen& value, const gen& pmin) { return gen(_EXT, 0, new ref_gen_pair(value, pmin)); }

// n/d as a value: d = 1 gives n.
gen quotient_value(const gen& n, const gen& d) { return gen_from_fraction_reduced(fraction(n, d)); }

bool is_list(const gen& g) { return g.type == _VECT; }

// Whether a floating-point number occurs in g.
bool holds_approx(const gen& g) {
  switch (g.type) {
    case _DOUBLE_:
    case _LONGFLOAT: return true;
    case _COMPLEX:
    case _EXT:
    case _FRAC: return holds_approx(g.pair()[0]) || holds_approx(g.pair()[1]);
    case _SYMB: return holds_approx(g.symb().argument);
    case _VECT:
      for (const gen& element : g.vect())
        if (holds_approx(element)) return true;
      return false;
    default: return false;
  }
}

// The sum, product (or difference) of two reduced extension values over one
// minimal polynomial.
enum class ext_operation { add, sub, mul };

gen combine_over_same_pmin(const gen& a, const gen& b, ext_operation op) {
  const gen& va = a.pair()[0];
  const gen& vb = b.pair()[0];
  const gen& pmin = a.pair()[1];
  gen value;
  if (is_list(va) && is_list(vb)) {
    switch (op) {
      case ext_operation::add: value = gen_from_vecteur(modpoly_operator_add(va.vect(), vb.vect())); break;
      case ext_operation::sub: value = gen_from_vecteur(modpoly_operator_sub(va.vect(), vb.vect())); break;
      default: value = gen_from_vecteur(modpoly_operator_mul(va.vect(), vb.vect()));
    }
  } else {
    switch (op) {
      case ext_operation::add: value = gen_add(va, vb); break;
      case ext_operation::sub: value = gen_sub(va, vb); break;
      default: value = gen_mul(va, vb);
    }
  }
  return ext_reduce(value, pmin);
}

gen plain_combination(const gen& a, const gen& b, ext_operation op, const eval_context* ctx) {
  switch (op) {
    case ext_operation::add: return gen_add_ctx(a, b, ctx);
    case ext_operation::sub: return gen_sub_ctx(a, b, ctx);
    default: return gen_mul_ctx(a, b, ctx);
  }
}

}  // namespace

bool holds_polynomial(const gen& g) {
  switch (g.type) {
    case _POLYNOME: return true;
    case _VECT:
      for (const gen& c : g.vect())
        if (holds_polynomial(c)) return true;
      return false;
    case _EXT:
    case _FRAC:
    case _COMPLEX: return holds_polynomial(g.pair()[0]) || holds_polynomial(g.pair()[1]);
    default: return false;
  }
}

namespace {

// The depth of the extensions a minimal polynomial's coefficients lie in:
// 0 over the rational functions, one more than the deepest extension
// coefficient otherwise.
int tower_depth(const gen& pmin) {
  int depth = 0;
  auto visit = [&](const gen& c, auto&& self) -> void {
    switch (c.type) {
      case _EXT: depth = std::max(depth, 1 + tower_depth(c.pair()[1])); return;
      case _FRAC:
      case _COMPLEX:
        self(c.pair()[0], self);
        self(c.pair()[1], self);
        return;
      case _POLYNOME:
        for (const monomial& t : c.poly().coord) self(t.coeff, self);
        return;
      case _VECT:
        for (const gen& x : c.vect()) self(x, self);
        return;
      default: return;
    }
  };
  visit(pmin, visit);
  return depth;
}

// The order of the levels of a tower of extensions over parameters:
// numeric extensions first, then by the depth of the extensions the
// minimal polynomial is written over, its degree and its printed form. Any
// strict total order does, so long as the same one is kept.
bool tower_level_less(const gen& p, const gen& q) {
  const bool pp = holds_polynomial(p), qp = holds_polynomial(q);
  if (pp != qp) return qp;
  const int dp = tower_depth(p), dq = tower_depth(q);
  if (dp != dq) return dp < dq;
  const std::size_t np = p.type == _VECT ? p.vect().size() : 0, nq = q.type == _VECT ? q.vect().size() : 0;
  if (np != nq) return np < nq;
  return closed_form_key(p) < closed_form_key(q);
}

}  // namespace

bool holds_parametric_extension(const gen& g) {
  switch (g.type) {
    case _EXT: return holds_polynomial(g.pair()[1]) || holds_parametric_extension(g.pair()[0]);
    case _VECT:
      for (const gen& c : g.vect())
        if (holds_parametric_extension(c)) return true;
      return false;
    case _POLYNOME:
      for (const monomial& t : g.poly().coord)
        if (holds_parametric_extension(t.coeff)) return true;
      return false;
    case _FRAC:
    case _COMPLEX: return holds_parametric_extension(g.pair()[0]) || holds_parametric_extension(g.pair()[1]);
    default: return false;
  }
}

bool is_tower_extension(const gen& e) {
  return e.type == _EXT && (holds_parametric_extension(e.pair()[0]) || holds_parametric_extension(e.pair()[1]));
}

namespace {

// a without its leading zero coefficients.
modpoly without_leading_zeros(modpoly a) {
  std::size_t k = 0;
  while (k < a.size() && gen_is_zero(a[k])) ++k;
  a.erase(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(k));
  return a;
}

// m*a = q*b + r with deg r < deg b by ring operations only: the
// coefficients may be values of lower levels of a tower, which the
// polynomial conversion of the integer Euclid would mix with the
// parameters their minimal polynomials hold.
void ring_pseudo_divrem(modpoly a, const modpoly& b, modpoly& q, modpoly& r, gen& m) {
  const gen& lead = b.front();
  m = gen(1);
  q.clear();
  a = without_leading_zeros(std::move(a));
  while (a.size() >= b.size()) {
    check_user_interruption();
    const gen c = a.front();
    const std::size_t shift = a.size() - b.size();
    modpoly term(shift + 1, gen(0));
    term.front() = c;
    modpoly cb = modpoly_operator_mul_scalar(c, b);
    cb.resize(a.size(), gen(0));
    a = modpoly_operator_sub(modpoly_operator_mul_scalar(lead, a), cb);
    a = without_leading_zeros(std::move(a));
    q = modpoly_operator_add(modpoly_operator_mul_scalar(lead, q), term);
    m = gen_mul(m, lead);
  }
  r = std::move(a);
}

// The inverse of the value list v over p when the coefficients are values
// of lower levels of a tower: the Euclid of p and v by pseudo-remainders
// gives s*v = g modulo p with g of the lower levels, whose inverse is taken
// there in turn.
gen tower_inverse(const vecteur& v, const gen& pmin) {
  const vecteur& p = pmin.vect();
  modpoly r0 = without_leading_zeros(p), r1 = without_leading_zeros(v);
  modpoly s0, s1{gen(1)};
  auto zero_divisor = [] { throw tower_zero_divisor(error_prefix_current_command(nullptr) + "Bad Argument Value"); };
  if (r1.empty()) zero_divisor();
  while (r1.size() > 1) {
    modpoly q, r;
    gen m;
    ring_pseudo_divrem(r0, r1, q, r, m);
    // A common factor of the value and the minimal polynomial.
    if (r.empty()) zero_divisor();
    modpoly s = modpoly_operator_sub(modpoly_operator_mul_scalar(m, s0), modpoly_operator_mul(q, s1));
    r0 = std::move(r1);
    s0 = std::move(s1);
    r1 = std::move(r);
    s1 = without_leading_zeros(std::move(s));
  }
  const gen g = r1.front();
  gen numerator = gen_from_vecteur(std::move(s1)), denominator = g;
  if (g.type == _EXT || (g.type == _FRAC && g.frac().num.type == _EXT)) {
    gen w;
    gen_split_num_den(inv_EXT(g), w, denominator);
    vecteur n = numerator.vect();
    for (gen& c : n) c = gen_mul(c, w);
    numerator = gen_from_vecteur(std::move(n));
  }
  gen_simplify_pair(numerator, denominator);
  return quotient_value(ext_reduce(numerator, pmin), denominator);
}

// outer op inner, inner an extension value of a lower level of the tower:
// a coefficient of outer's value list.
gen combine_over_tower(const gen& outer, const gen& inner, ext_operation op) {
  const gen& pmin = outer.pair()[1];
  const gen& value = outer.pair()[0];
  if (value.type != _VECT) {
    const gen v = op == ext_operation::mul ? gen_mul(value, inner) : gen_add(value, inner);
    return ext_reduce(v, pmin);
  }
  vecteur v = value.vect();
  if (op == ext_operation::mul) {
    for (gen& c : v) c = gen_mul(c, inner);
  } else {
    v.back() = gen_add(v.back(), inner);
  }
  return ext_reduce(gen_from_vecteur(modpoly_trim_mod(v, nullptr)), pmin);
}

gen ext_add_or_mul(const gen& a, const gen& b, ext_operation op, const eval_context* ctx) {
  gen x = ext_reduce_EXT(a);
  gen y = ext_reduce_EXT(b);
  if (x.type != _EXT || y.type != _EXT) return plain_combination(x, y, op, ctx);
  if (gen_equal(x.pair()[1], y.pair()[1])) return combine_over_same_pmin(x, y, op);
  // Roots of polynomials with parameters (sqrt(x) beside sqrt(x+1)) are not
  // brought into one primitive extension: that would need the factors of
  // one minimal polynomial over the field of the other for every value of
  // the parameters, and would name the roots by a polynomial in a
  // primitive element. They stay separate levels of a tower instead: the
  // value of the lower level is a coefficient of the higher one. Roots of
  // different radicands are so kept apart, which is right on every branch.
  if (holds_polynomial(x.pair()[1]) || holds_polynomial(y.pair()[1])) {
    if (tower_level_less(y.pair()[1], x.pair()[1])) return combine_over_tower(x, y, op);
    if (tower_level_less(x.pair()[1], y.pair()[1])) return combine_over_tower(y, x, op);
    // Printed alike: the same polynomial.
    return combine_over_same_pmin(x, y, op);
  }
  // Over different minimal polynomials both numbers must first be written
  // in one common extension.
  // The minimal polynomials are rewritten in place: every value sharing
  // one of the two payloads continues over the common field.
  common_EXT(x.pair()[1], y.pair()[1], ctx);
  return plain_combination(ext_reduce_EXT(x), ext_reduce_EXT(y), op, ctx);
}

gen rootof_derivative_fails(const gen&) { raise_bad_argument_type(nullptr); }

function_ref rootof_derivative_first, rootof_derivative_second;

}  // namespace

gen make_EXT(const gen& value, const gen& pmin) {
  if (value.type == _VECT) {
    const vecteur& v = value.vect();
    if (v.empty() || vecteur_is_zero(v)) return gen(0);
    if (v.size() == 1) return v.front();
    return raw_EXT(value, pmin);
  }
  if (gen_is_zero(value)) return value;
  if (value.type == _FRAC) return quotient_value(raw_EXT(value.frac().num, pmin), value.frac().den);
  return raw_EXT(value, pmin);
}

gen ext_reduce(const gen& value, const gen& pmin) {
  if (value.type == _FRAC)
    return quotient_value(ext_reduce(value.frac().num, pmin), ext_reduce(value.frac().den, pmin));
  if (value.type != _VECT) return value;
  const vecteur& v = value.vect();
  if (v.empty()) return gen(0);
  if (v.size() == 1) return v.front();
  switch (pmin.type) {
    case _VECT: return make_EXT(gen_from_vecteur(modpoly_operator_rem(v, pmin.vect())), pmin);
    case _FRAC: return modpoly_horner_fraction(v, pmin.frac());
    case _EXT: {
      const gen& w = pmin.pair()[0];
      const gen& q = pmin.pair()[1];
      if (w.type == _FRAC && w.frac().num.type == _VECT) {
        // A root over an integer denominator, u/h (alpha = (theta^3 -
        // 9*theta)/2): v(u/h) = (sum of v_i u^i h^(n-1-i)) / h^(n-1), by
        // the homogeneous Horner scheme, with no fraction in the lists.
        const vecteur& u = w.frac().num.vect();
        const gen& h = w.frac().den;
        modpoly acc{v.front()};
        gen power = h;
        for (std::size_t k = 1; k < v.size(); ++k) {
          acc = modpoly_operator_add(modpoly_operator_mul(acc, u), modpoly{gen_mul(v[k], power)});
          if (k + 1 < v.size()) power = gen_mul(power, h);
        }
        return quotient_value(ext_reduce(gen_from_vecteur(std::move(acc)), q), power);
      }
      if (w.type == _FRAC) return ext_reduce(modpoly_horner_fraction(v, w.frac()), q);
      if (w.type == _VECT) return ext_reduce(gen_from_vecteur(modpoly_compose(v, w.vect())), q);
      if (q.type != _VECT) raise_bad_argument_value_msg("alg_ext/ext_reduce");
      return make_EXT(gen_from_vecteur(modpoly_operator_rem(v, q.vect())), pmin);
    }
    default: raise_bad_argument_type_msg("ext_reduce");
  }
}

gen ext_tower_root(const gen& root) {
  if (root.type != _FRAC || root.frac().num.type != _EXT || !gen_is_integer(root.frac().den)) return root;
  const gen& e = root.frac().num;
  if (e.pair()[0].type != _VECT) return root;
  return raw_EXT(gen_from_fraction(fraction(e.pair()[0], root.frac().den)), e.pair()[1]);
}

gen ext_reduce_EXT(const gen& e) {
  if (e.type != _EXT) raise_bad_argument_value_msg("alg_ext/ext_reduce");
  const gen& value = e.pair()[0];
  const gen& pmin = e.pair()[1];
  if (value.type == _VECT && pmin.type == _VECT && value.vect().size() < pmin.vect().size()) return e;
  return ext_reduce(value, pmin);
}

gen inv_EXT(const gen& e) {
  const gen r = e.type == _EXT ? ext_reduce_EXT(e) : e;
  if (r.type == _FRAC) return gen_mul(r.frac().den, inv_EXT(r.frac().num));
  if (r.type != _EXT) return gen_inv(r, nullptr);
  const gen& v = r.pair()[0];
  const gen& p = r.pair()[1];
  if (v.type != _VECT || p.type != _VECT) raise_bad_argument_type_msg("inv_EXT");
  if (is_tower_extension(r)) return tower_inverse(v.vect(), p);
  modpoly u, w, g;
  modpoly_egcd(v.vect(), p.vect(), nullptr, u, w, g);
  // A common factor of the value and the minimal polynomial: the latter was
  // not irreducible.
  if (g.size() != 1) raise_bad_argument_value(nullptr);
  gen numerator = gen_from_vecteur(std::move(u));
  gen s = g.front();
  gen_simplify_pair(numerator, s);
  return quotient_value(make_EXT(numerator, p), s);
}

gen ext_add(const gen& a, const gen& b, const eval_context* ctx) {
  return ext_add_or_mul(a, b, ext_operation::add, ctx);
}

gen ext_mul(const gen& a, const gen& b, const eval_context* ctx) {
  return ext_add_or_mul(a, b, ext_operation::mul, ctx);
}

gen ext_sub(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.type == _EXT && b.type == _EXT && gen_equal(a.pair()[1], b.pair()[1]))
    return combine_over_same_pmin(a, b, ext_operation::sub);
  return ext_add(a, gen_neg(b), ctx);
}

namespace {

// The roots of a linear or quadratic coefficient list whose doubles
// overflow (exp(800)+1) or vanish, computed with long floats in MPFR's
// exponent range; none when a coefficient has no finite value there.
vecteur long_float_small_roots(const vecteur& q, const eval_context* ctx) {
  vecteur c;
  for (const gen& x : q) {
    gen v;
    if (!gen_try_evalf_decision(x, v, ctx) || v.type == _COMPLEX) return {};
    // A double coefficient is carried over exactly: the products below
    // must not overflow.
    c.push_back(v.type == _DOUBLE_ ? gen_to_long_float(v, bits_for_decimal_digits(decision_digits)) : v);
  }
  if (gen_is_exactly_zero(c.front())) return {};
  if (c.size() == 2) return {gen_neg(gen_div(c[1], c[0]))};
  const gen disc = gen_sub(gen_mul(c[1], c[1]), gen_mul(gen(4), gen_mul(c[0], c[2])));
  const gen twice = gen_mul(gen(2), c[0]);
  if (gen_is_strictly_positive(gen_neg(disc), ctx)) {
    const gen s = gen_mul(imaginary_unit, cmd_sqrt(gen_neg(disc), ctx));
    return {gen_div(gen_add(gen_neg(c[1]), s), twice), gen_div(gen_sub(gen_neg(c[1]), s), twice)};
  }
  // Real roots without cancellation: w = -(b + sign(b) sqrt(disc))/2 gives
  // the roots w/a and c/w (x^2 + 10^200 x + 1 has the root -10^-200).
  const gen s = cmd_sqrt(disc, ctx);
  const gen w = gen_div(gen_neg(gen_is_strictly_positive(gen_neg(c[1]), ctx) ? gen_sub(c[1], s) : gen_add(c[1], s)),
                        gen(2));
  if (gen_is_exactly_zero(w)) return {gen(0), gen(0)};
  return {gen_div(w, c[0]), gen_div(c[2], w)};
}

bool all_integers_or_fractions(const vecteur& q) {
  for (const gen& c : q)
    if (!gen_is_integer(c) && !(c.type == _FRAC && gen_is_integer(c.frac().num) && gen_is_integer(c.frac().den)))
      return false;
  return true;
}

// The roots approximate the distinct roots of q when, evaluated with the
// exact coefficients at `bits` bits, n times the Newton correction of each
// (n the degree) is below half its distance to the nearest other one: the
// disc of radius n|q(z)/q'(z)| about z holds a root of q, and these n
// discs are then disjoint. The corrected roots are written to out, and
// fine tells whether doubles still keep them well apart.
bool roots_separated(const vecteur& q, const vecteur& roots, int bits, vecteur& out, bool& fine) {
  if (roots.size() + 1 != q.size()) return false;
  std::vector<std::complex<double>> z0;
  for (const gen& z : roots) {
    const gen d = gen_evalf_double(z, 1, nullptr);
    if (d.type == _DOUBLE_)
      z0.emplace_back(d.dbl, 0.0);
    else if (d.type == _COMPLEX && d.pair()[0].type == _DOUBLE_ && d.pair()[1].type == _DOUBLE_)
      z0.emplace_back(d.pair()[0].dbl, d.pair()[1].dbl);
    else
      return false;
  }
  const vecteur c = vecteur_to_long_float(q, bits);
  const vecteur d = modpoly_derivative(c);
  out.clear();
  fine = true;
  for (std::size_t k = 0; k < roots.size(); ++k) {
    double nearest = HUGE_VAL;
    for (std::size_t j = 0; j < roots.size(); ++j)
      if (j != k) nearest = std::min(nearest, std::abs(z0[j] - z0[k]));
    const gen z = gen_to_long_float_complex(roots[k], bits);
    const gen dz = modpoly_horner(d, z);
    if (gen_is_zero(dz)) return false;
    const gen g = gen_div(modpoly_horner(c, z), dz);
    const gen step = gen_evalf_double(gen_abs(g, nullptr), 1, nullptr);
    if (step.type != _DOUBLE_ || !(2 * static_cast<double>(roots.size()) * step.dbl < nearest)) return false;
    fine = fine && nearest > 1e-9 * std::abs(z0[k]);
    out.push_back(gen_sub(z, g));
  }
  return true;
}

// All roots of q at `bits` bits by the simultaneous iteration of Aberth and
// Ehrlich, from points on a circle that holds every root (turned off the
// real axis so that a real polynomial's roots need not come in conjugate
// starting pairs); none when it does not settle.
vecteur aberth_roots(const vecteur& q, int bits) {
  const std::size_t n = q.size() - 1;
  const vecteur c = vecteur_to_long_float(q, bits);
  const vecteur d = modpoly_derivative(c);
  // Every root lies within twice the largest |q_i/q_0|^(1/i).
  double radius = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    const gen a = gen_evalf_double(gen_abs(gen_div(q[i], q[0]), nullptr), 1, nullptr);
    if (a.type != _DOUBLE_ || !std::isfinite(a.dbl)) return {};
    radius = std::max(radius, std::pow(a.dbl, 1.0 / static_cast<double>(i)));
  }
  radius = radius > 0 ? 2 * radius : 1;
  const gen centre = gen_to_long_float(gen_div(gen_neg(q[1]), gen_mul(gen(static_cast<int>(n)), q[0])), bits);
  vecteur z;
  for (std::size_t k = 0; k < n; ++k) {
    const double angle = 6.283185307179586 * static_cast<double>(k) / static_cast<double>(n) + 0.4;
    z.push_back(gen_add(centre, gen_to_long_float_complex(
                                    gen_from_complex_double(radius * std::cos(angle), radius * std::sin(angle)), bits)));
  }
  const double tolerance = std::ldexp(1.0, 16 - bits);
  double previous = HUGE_VAL;
  for (int round = 0; round < 100 + 20 * static_cast<int>(n); ++round) {
    check_user_interruption();
    double largest = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const gen dz = modpoly_horner(d, z[k]);
      const gen pz = modpoly_horner(c, z[k]);
      if (gen_is_zero(pz)) continue;
      if (gen_is_zero(dz)) return {};
      const gen w = gen_div(pz, dz);
      gen others(0);
      for (std::size_t j = 0; j < n; ++j)
        if (j != k) others = gen_add(others, gen_inv(gen_sub(z[k], z[j]), nullptr));
      const gen step = gen_div(w, gen_sub(gen(1), gen_mul(w, others)));
      z[k] = gen_sub(z[k], step);
      const gen size = gen_evalf_double(gen_div(gen_abs(step, nullptr), gen_add(gen_abs(z[k], nullptr), gen(1))), 1,
                                        nullptr);
      if (size.type != _DOUBLE_ || !std::isfinite(size.dbl)) return {};
      largest = std::max(largest, size.dbl);
    }
    // Converged, or settled at the rounding noise of the precision.
    if (largest < tolerance || (largest < 1e-12 && largest > previous / 2)) return z;
    previous = largest;
  }
  return {};
}

// The numeric roots of an exact polynomial of degree three or more. The
// roots of a polynomial with huge coefficients found in doubles may be
// far off (roots that agree to six digits come out merged or complex):
// they are kept only when they pass roots_separated, otherwise they are
// sought again with long floats, the precision doubled until they do.
// Roots closer to one another than doubles resolve stay long floats; the
// real roots are made real.
vecteur exact_polynomial_roots_uncached(const vecteur& q, const vecteur& approx) {
  vecteur roots;
  try {
    roots = poly_roots_numeric(approx);
  } catch (const std::runtime_error&) {
    roots.clear();
  }
  vecteur polished;
  bool fine = false;
  if (roots_separated(q, roots, 128, polished, fine) && fine) {
    for (gen& z : polished) z = gen_evalf_double(z, 1, nullptr);
    return polished;
  }
  // Multiple roots never separate: the search is not started for them.
  if (modpoly_gcd(q, modpoly_derivative(q), nullptr).size() > 1) return poly_roots_numeric(approx);
  for (int bits = 128; bits <= 1024; bits *= 2) {
    roots = aberth_roots(q, bits);
    if (!roots_separated(q, roots, bits, polished, fine)) continue;
    const double n = static_cast<double>(q.size() - 1);
    const vecteur c = vecteur_to_long_float(q, bits);
    const vecteur dc = modpoly_derivative(c);
    for (std::size_t k = 0; k < polished.size(); ++k) {
      gen& z = polished[k];
      if (z.type == _COMPLEX) {
        // A non-real root and its conjugate passed the separation test, so
        // its imaginary part is above n times its correction: a corrected
        // root much closer to the real axis is a real one.
        const gen step = gen_evalf_double(
            gen_abs(gen_div(modpoly_horner(c, roots[k]), modpoly_horner(dc, roots[k])), nullptr), 1, nullptr);
        const gen im = gen_evalf_double(gen_abs(gen_im(z, nullptr), nullptr), 1, nullptr);
        if (step.type == _DOUBLE_ && im.type == _DOUBLE_ && im.dbl <= n * step.dbl / 2) z = gen_re(z, nullptr);
      }
      if (fine) z = gen_evalf_double(z, 1, nullptr);
    }
    return polished;
  }
  // Not separated at any precision tried: the answer of the double search,
  // as before.
  return poly_roots_numeric(approx);
}

// exact_polynomial_roots_uncached, kept per polynomial: the normal forms
// over one common extension ask for the roots of its minimal polynomial
// again and again. At most 256 of them, then the table starts again.
vecteur exact_polynomial_roots(const vecteur& q, const vecteur& approx) {
  static std::map<std::string, vecteur> table;
  const std::string key = closed_form_key(gen_from_vecteur(q));
  const auto found = table.find(key);
  if (found != table.end()) return found->second;
  vecteur roots = exact_polynomial_roots_uncached(q, approx);
  if (table.size() >= 256) table.clear();
  table.emplace(key, roots);
  return roots;
}

}  // namespace

vecteur small_degree_roots(const vecteur& p, const eval_context* ctx) {
  const vecteur q = modpoly_trim_mod(p, nullptr);
  std::vector<double> c;
  bool real = q.size() >= 2 && q.size() <= 3;
  bool finite = true;
  for (const gen& x : q) {
    if (!real) break;
    const gen d = gen_evalf_double(x, 1, ctx);
    if (d.type != _DOUBLE_)
      real = false;
    else
      c.push_back(d.dbl);
    finite = finite && d.type == _DOUBLE_ && std::isfinite(d.dbl);
  }
  if (real && !finite) {
    vecteur roots = long_float_small_roots(q, ctx);
    // Coefficients that are already infinite doubles: their own roots.
    if (!roots.empty()) return roots;
  }
  if (!real) {
    const gen approx = gen_evalf(gen_from_vecteur(q), 1, ctx);
    // The numeric root finder starts from doubles: coefficients out of
    // their range give no roots (an undecided choice), never a made-up one.
    if (approx.type == _VECT)
      for (const gen& x : approx.vect())
        if (!gen_is_finite_number(gen_evalf_double(x, 1, ctx))) return {};
    if (approx.type == _VECT && q.size() > 3 && all_integers_or_fractions(q))
      return exact_polynomial_roots(q, approx.vect());
    return poly_roots_numeric(approx.type == _VECT ? approx.vect() : q);
  }
  if (c.size() == 2) return {gen(-c[1] / c[0])};
  const std::complex<double> s = std::sqrt(std::complex<double>(c[1] * c[1] - 4 * c[0] * c[2]));
  // The discriminant overflows although the coefficients do not.
  if (finite && (!std::isfinite(s.real()) || !std::isfinite(s.imag()))) {
    vecteur roots = long_float_small_roots(q, ctx);
    if (!roots.empty()) return roots;
  }
  auto as_gen = [](std::complex<double> z) {
    return z.imag() == 0 ? gen(z.real()) : gen_from_complex_double(z.real(), z.imag());
  };
  return {as_gen((-c[1] + s) / (2 * c[0])), as_gen((-c[1] - s) / (2 * c[0]))};
}

gen select_largest_root(const vecteur& roots, const eval_context* ctx) {
  if (roots.empty()) return symbol_undef;
  // Real and imaginary parts as numbers (long floats too: a root out of the
  // range of doubles); a part without a numeric value reads as 0.
  auto numeric_part = [&](const gen& p) {
    // A number is kept as it is: a long float above the range of doubles
    // must not become an infinite double.
    const gen v = gen_is_finite_number(p) ? p : gen_evalf(p, 1, ctx);
    return gen_is_finite_number(v) ? v : gen(0);
  };
  auto parts = [&](const gen& z, gen& re, gen& im) {
    re = numeric_part(gen_re(z, ctx));
    im = numeric_part(gen_im(z, ctx));
  };
  std::size_t best = 0;
  gen best_re, best_im;
  parts(roots.front(), best_re, best_im);
  for (std::size_t k = 1; k < roots.size(); ++k) {
    gen re, im;
    parts(roots[k], re, im);
    if (gen_is_greater(re, best_re, ctx) || (!gen_is_greater(best_re, re, ctx) && gen_is_greater(im, best_im, ctx))) {
      best = k;
      best_re = re;
      best_im = im;
    }
  }
  return roots[best];
}

int nearest_candidate(const vecteur& candidates, const gen& z, const eval_context* ctx) {
  gen at;
  if (!gen_try_evalf_decision(z, at, ctx)) return -1;
  int best = -1;
  bool tie = false;
  gen nearest;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    gen c;
    if (!gen_try_evalf_decision(candidates[k], c, ctx)) return -1;
    const gen d = gen_abs(gen_sub(c, at), ctx);
    if (!gen_is_finite_number(d)) return -1;
    if (best < 0 || gen_is_greater(nearest, d, ctx)) {
      best = static_cast<int>(k);
      nearest = d;
      tie = false;
    } else if (!gen_is_greater(d, nearest, ctx)) {
      tie = true;
    }
  }
  return tie ? -1 : best;
}

gen largest_root(const vecteur& coefficients, const eval_context* ctx) {
  return select_largest_root(small_degree_roots(coefficients, ctx), ctx);
}

namespace {

bool is_rational_number(const gen& c) {
  return gen_is_integer(c) || (c.type == _FRAC && gen_is_integer(c.frac().num) && gen_is_integer(c.frac().den));
}

bool is_rational_list(const gen& g) {
  if (g.type != _VECT || g.vect().size() < 2) return false;
  for (const gen& c : g.vect())
    if (!is_rational_number(c)) return false;
  return true;
}

// The value list v at the root of the rational list p that z0 approximates,
// to the working precision of ctx. The value of a common extension of
// several radicals is a polynomial of high degree with huge coefficients
// whose terms cancel to many digits: evaluated in doubles it is noise. The
// root is refined by Newton's method and the exact coefficients evaluated
// with long floats, the precision doubled until the rounding error bound,
// (2n+4)(S + |z| S') 2^-bits with S and S' the values of |v| and of its
// derivative at |z|, is below the value's last bit. far is the distance
// under which the refined root must stay from z0 (half the distance to
// the nearest other root): a refinement that wanders off to another root
// gives up. False when no such value is found.
// The bits of a double as a text.
std::string double_key(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return std::to_string(bits);
}

// A root of p polished from z to `bits` bits, with deg more bits of working
// precision, or twice as many when these do not reach it (a root of a
// cluster, whose value the rounding of p's coefficients moves further).
int polish_with_margin(const vecteur& p, gen& z, int bits) {
  gen start = z;
  if (newton_polish_root(p, z, bits + static_cast<int>(p.size()), bits)) return 1;
  z = start;
  return newton_polish_root(p, z, 2 * bits + static_cast<int>(p.size()), bits);
}

// polish_with_margin(p, z, bits) from the approximation z: the
// same minimal polynomial's root is polished to the same precision from the
// same double approximation by one normal form after another (the sign of
// every leading coefficient of an antiderivative over the extension asks
// for it), and the polishing is the costly part of that check. Its result
// is kept per polynomial, precision and start (a double or a complex of
// doubles, taken bit by bit; other starts are polished each time), at most
// 1024 of them, then the table starts again.
int polished_root(const vecteur& p, gen& z, int bits) {
  std::string start;
  if (z.type == _DOUBLE_)
    start = double_key(z.dbl);
  else if (z.type == _COMPLEX && z.pair()[0].type == _DOUBLE_ && z.pair()[1].type == _DOUBLE_)
    start = double_key(z.pair()[0].dbl) + "," + double_key(z.pair()[1].dbl);
  if (start.empty()) return polish_with_margin(p, z, bits);
  static std::map<std::string, std::pair<int, gen>> table;
  const std::string key = closed_form_key(gen_from_vecteur(p)) + "|" + std::to_string(bits) + "|" + start;
  const auto found = table.find(key);
  if (found != table.end()) {
    z = found->second.second;
    return found->second.first;
  }
  const int polished = polish_with_margin(p, z, bits);
  if (table.size() >= 1024) table.clear();
  table.emplace(key, std::make_pair(polished, z));
  return polished;
}

bool accurate_algebraic_value(const vecteur& v, const vecteur& p, const gen& z0, const gen& far, gen& out,
                              const eval_context* ctx) {
  const int digits = eval_context_decimal_digits(ctx);
  const int target = bits_for_decimal_digits(std::max(digits, 15)) + 8;
  vecteur abs_v;
  for (const gen& c : v) abs_v.push_back(gen_abs(c, ctx));
  const vecteur abs_dv = modpoly_derivative(abs_v);
  const gen margin(static_cast<int>(2 * v.size() + 4));
  for (int bits = target + 64; bits <= 16384; bits *= 2) {
    check_user_interruption();
    gen z = z0;
    if (!polished_root(p, z, bits)) return false;
    const gen drift = gen_evalf_double(gen_abs(gen_sub(z, z0), ctx), 1, ctx);
    if (drift.type != _DOUBLE_ || !gen_is_greater(far, drift, ctx)) return false;
    const gen at = modpoly_horner(vecteur_to_long_float(v, bits), z);
    const gen size = gen_abs(at, ctx);
    const gen az = gen_abs(z, ctx);
    const gen bound = gen_mul(margin, gen_add(modpoly_horner(abs_v, az), gen_mul(az, modpoly_horner(abs_dv, az))));
    if (gen_is_greater(gen_mul(size, gen_pow_int(gen(2), bits - target)), bound, ctx)) {
      out = digits > 14 ? gen_to_long_float_complex(at, bits_for_decimal_digits(digits)) : gen_evalf_double(at, 1, ctx);
      return true;
    }
  }
  return false;
}

// Half the distance from z to the nearest other root among roots, or a
// millionth of |z| (at least of 1) when there is no other.
gen half_distance_to_other_roots(const vecteur& roots, const gen& z, const eval_context* ctx) {
  double nearest = -1;
  for (const gen& x : roots) {
    if (gen_equal(x, z)) continue;
    const gen d = gen_evalf_double(gen_abs(gen_sub(x, z), ctx), 1, ctx);
    if (d.type == _DOUBLE_ && (nearest < 0 || d.dbl < nearest)) nearest = d.dbl;
  }
  if (nearest > 0) return gen(nearest / 2);
  const gen a = gen_evalf_double(gen_abs(z, ctx), 1, ctx);
  return gen(1e-6 * std::max(1.0, a.type == _DOUBLE_ ? a.dbl : 1.0));
}

}  // namespace

vecteur verified_polynomial_roots(const vecteur& p, const vecteur& roots, int bits) {
  const vecteur q = modpoly_trim_mod(p, nullptr);
  if (q.size() <= 3 || !all_integers_or_fractions(q)) return roots;
  vecteur polished;
  bool fine = false;
  if (roots_separated(q, roots, std::max(bits, 128), polished, fine)) return roots;
  const gen approx = gen_evalf_double(gen_from_vecteur(q), 1, nullptr);
  if (approx.type != _VECT) return roots;
  vecteur found = exact_polynomial_roots(q, approx.vect());
  if (!roots_separated(q, found, std::max(bits, 128), polished, fine)) return roots;
  if (bits <= 52) {
    for (gen& z : found) z = gen_evalf_double(z, 1, nullptr);
    return found;
  }
  // More digits: all the roots again at 64 bits more than asked (a root of
  // a cluster loses some of the last bits), then rounded.
  const vecteur precise = aberth_roots(q, bits + 64);
  if (!roots_separated(q, precise, bits + 64, polished, fine)) return roots;
  for (gen& z : polished) {
    if (z.type == _COMPLEX) {
      const gen im = gen_evalf_double(gen_abs(gen_im(z, nullptr), nullptr), 1, nullptr);
      const gen re = gen_evalf_double(gen_abs(gen_re(z, nullptr), nullptr), 1, nullptr);
      if (im.type == _DOUBLE_ && re.type == _DOUBLE_ && im.dbl <= std::ldexp(re.dbl, -bits)) z = gen_re(z, nullptr);
    }
    z = gen_to_long_float_complex(z, bits);
  }
  return polished;
}

gen evalf_algebraic_number(const gen& value, const gen& pmin, const eval_context* ctx) {
  if (value.type == _FRAC)
    return gen_div(evalf_algebraic_number(value.frac().num, pmin, ctx),
                   evalf_algebraic_number(value.frac().den, pmin, ctx));
  const gen v = gen_evalf(value, 1, ctx);
  const gen p = gen_evalf(pmin, 1, ctx);
  if (v.type != _VECT) return v;
  if (p.type != _VECT) return make_EXT(v, p);
  // A recorded closed form (a sum of radicals) gives the distinguished root
  // directly.
  // The roots are sought from the exact coefficients when there are any:
  // their doubles may overflow (exp(800)+1), which the root finder then
  // redoes with long floats.
  gen closed;
  const bool has_closed_form = pmin.type == _VECT && closed_form_lookup(pmin, closed);
  const vecteur roots = has_closed_form ? vecteur{} : small_degree_roots(pmin.type == _VECT ? pmin.vect() : p.vect(), ctx);
  const gen r = has_closed_form ? gen_evalf(closed, 1, ctx) : select_largest_root(roots, ctx);
  if (gen_is_undef(r)) return make_EXT(v, p);
  // Exact lists of degree above two: the value is computed with the
  // precision its cancellation needs.
  gen accurate;
  if (is_rational_list(pmin) && pmin.vect().size() > 3 && is_rational_list(value) && gen_is_finite_number(r) &&
      accurate_algebraic_value(value.vect(), pmin.vect(), r, half_distance_to_other_roots(roots, r, ctx), accurate,
                               ctx))
    return accurate;
  return modpoly_horner(v.vect(), r);
}

vecteur min_pol(const gen& g) {
  if (g.type == _VECT) return g.vect();
  if (g.type == _EXT && g.pair()[1].type == _VECT) return g.pair()[1].vect();
  raise_bad_argument_value_msg("alg_ext/min_pol");
}

gen horner_closed_form(const vecteur& coefficients, const gen& root, const eval_context* ctx) {
  if (root.type == _SYMB && root.symb().argument.type == _VECT &&
      static_cast<int>(root.symb().argument.vect().size()) > eval_context_rootof_eval_limit(ctx))
    return modpoly_to_expression(coefficients, root);
  gen acc(0);
  for (const gen& c : coefficients) acc = cmd_ratnormal(gen_add(gen_mul(acc, root), c));
  // The radicals of the root are variables of the rational normal form: a
  // power of one that is a number ((5^(1/6))^6) comes back as a factor of
  // its term, which one more pass adds to the other numbers.
  return cmd_ratnormal(cmd_ratnormal(acc));
}

gen ext_to_expression(const gen& value, const gen& pmin, const eval_context* ctx) {
  if (value.type != _VECT) return value;
  gen root;
  if (!closed_form_lookup(pmin, root)) return gen_symbolic(fn_rootof, gen_from_vecteur(vecteur_of2(value, pmin)));
  return horner_closed_form(value.vect(), root, ctx);
}

gen rootof_from_lists(const gen& value, const gen& pmin, const eval_context* ctx) {
  return ext_to_expression(value, pmin, ctx);
}

void closed_form_record(const gen& pmin, const gen& closed_form) {
  closed_form_table().emplace(closed_form_key(pmin), closed_form);
}

bool closed_form_lookup(const gen& pmin, gen& closed_form) {
  const auto found = closed_form_table().find(closed_form_key(pmin));
  if (found == closed_form_table().end()) return false;
  closed_form = found->second;
  return true;
}

gen rootof_evalf(const gen& argument, const eval_context* ctx) {
  if (!is_pair(argument)) raise_bad_argument_value(ctx);
  return evalf_algebraic_number(argument.vect()[0], argument.vect()[1], ctx);
}

bool rootof_exact_evalf(const gen& argument, gen& out, const eval_context* ctx) {
  if (!is_pair(argument) || !is_rational_list(argument.vect()[0]) || !is_rational_list(argument.vect()[1]))
    return false;
  out = rootof_evalf(argument, ctx);
  return gen_is_finite_number(out);
}

gen cmd_rootof(const gen& argument, const eval_context* ctx) {
  if (argument.type != _VECT) raise_bad_argument_type_msg("rootof");
  if (argument.vect().size() != 2) raise_invalid_dimension_msg("rootof");
  if (holds_approx(argument)) return rootof_evalf(argument, ctx);
  return gen_symbolic(fn_rootof, argument);
}

function_ref rootof_partial_derivative(int index) {
  if (index == 1) return rootof_derivative_first;
  if (index == 2) return rootof_derivative_second;
  raise_bad_argument_value(nullptr);
}

ZARN_STARTUP_CODE void register_alg_ext_commands() {
  constexpr int function_name_token = 1;
  closed_form_table().clear();
  static const unary_function_unary first_object(rootof_derivative_fails, "");
  rootof_derivative_first = function_ref_from_static(&first_object);
  static const unary_function_unary second_object(rootof_derivative_fails, "");
  rootof_derivative_second = function_ref_from_static(&second_object);
  static const partial_derivative_multiargs rootof_derivative(rootof_partial_derivative);
  static const unary_function_eval rootof_object(cmd_rootof, &rootof_derivative, "rootof");
  fn_rootof = function_ref_register(&rootof_object, 0, function_name_token);
  register_sturm_commands();
}

}  // namespace zarn
