// Products, powers, composition and division of truncated power series,
// and the series of a rational expression in kernels whose series are
// known.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "arith/parts.h"
#include "calculus/contains.h"
#include "calculus/series.h"
#include "elementary/commands.h"
#include "normal/normal.h"
#include "normal/radicals.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// e + d for exponents and orders, +infinity absorbing.
gen exponent_sum(const gen& e, const gen& d, const eval_context* ctx) {
  if (gen_is_plus_infinity(e) || gen_is_plus_infinity(d)) return plus_infinity;
  return cmd_non_recursive_normal(gen_add(e, d), ctx);
}

// a <= b for exponents, +infinity above everything (checked comparison).
bool exponent_less_equal(const gen& a, const gen& b, const eval_context* ctx) {
  if (gen_is_plus_infinity(b)) return true;
  if (gen_is_plus_infinity(a)) return false;
  return gen_is_greater_equal_checked(b, a, ctx);
}

bool exponent_less(const gen& a, const gen& b, const eval_context* ctx) {
  if (gen_is_plus_infinity(a)) return false;
  if (gen_is_plus_infinity(b)) return true;
  return gen_is_greater_checked(b, a, ctx);
}

// The smaller of two orders; an undecidable comparison raises what (in the
// Bad Argument Value form).
gen order_min(const gen& a, const gen& b, const char* what, const eval_context* ctx) {
  if (gen_is_plus_infinity(a)) return b;
  if (gen_is_plus_infinity(b)) return a;
  const gen m = gen_min(a, b, ctx);
  if (gen_is_symbolic_of(m, fn_min)) raise_bad_argument_value_msg(what);
  return m;
}

bool ends_with_remainder(const series_vector& s) { return !s.empty() && series_term_is_remainder(s.back()); }

}  // namespace

bool series_term_exponent_less(const series_term& a, const series_term& b) {
  return gen_is_greater_checked(b.exponent, a.exponent, nullptr);
}

void pmul(const series_vector& a, const series_vector& b, series_vector& out, bool truncate, const gen& m,
          const eval_context* ctx) {
  if (a.empty() || b.empty()) {
    out.clear();
    return;
  }
  // A one-term factor shifts and scales the other. A factor that is only a
  // remainder makes the product a remainder at the sum of the leading
  // exponents (scaling by undef would turn every term into a remainder).
  if (a.size() == 1 || b.size() == 1) {
    const series_term t = a.size() == 1 ? a.front() : b.front();
    const series_vector& other = a.size() == 1 ? b : a;
    if (series_term_is_remainder(t)) {
      out = series_vector{series_term(symbol_undef, exponent_sum(t.exponent, other.front().exponent, ctx))};
      return;
    }
    series_vector shifted;
    series_shift(other, t.exponent, shifted, ctx);
    series_mul_scalar_into(shifted, t.coeff, out);
    return;
  }
  const gen u = order_min(exponent_sum(a.front().exponent, series_order(b), ctx),
                          exponent_sum(b.front().exponent, series_order(a), ctx), "series/pmul", ctx);
  series_vector entries;
  entries.reserve(a.size() * b.size());
  gen D(0);
  gen C = exponent_sum(a.front().exponent, b.front().exponent, ctx);
  const std::size_t na = a.size(), nb = b.size();
  // All pairs by anti-diagonals of i + j, i decreasing along each.
  for (std::size_t s = 0; s + 2 <= na + nb; ++s) {
    const std::size_t i_first = std::min(s, na - 1);
    const std::size_t i_last = s >= nb - 1 ? s - (nb - 1) : 0;
    for (std::size_t i = i_first + 1; i-- > i_last;) {
      const std::size_t j = s - i;
      const gen F = exponent_sum(a[i].exponent, b[j].exponent, ctx);
      const bool keep = (truncate && exponent_less(F, m, ctx)) || exponent_less_equal(F, u, ctx);
      if (!keep) continue;
      const gen product = gen_mul(a[i].coeff, b[j].coeff);
      if (gen_equal(F, C)) {
        D = gen_add(D, product);
      } else {
        entries.emplace_back(D, C);
        D = product;
        C = F;
      }
    }
  }
  entries.emplace_back(D, C);
  std::sort(entries.begin(), entries.end(), series_term_exponent_less);
  const bool normalise = (eval_context_series_flags(ctx) & 1) != 0;
  series_vector r;
  r.reserve(entries.size() + 1);
  for (std::size_t k = 0; k < entries.size();) {
    if (series_term_is_remainder(entries[k])) {
      r.push_back(entries[k]);
      out = std::move(r);
      return;
    }
    gen sum = entries[k].coeff;
    const gen e = entries[k].exponent;
    ++k;
    for (; k < entries.size() && gen_equal(entries[k].exponent, e); ++k) sum = gen_add(sum, entries[k].coeff);
    if (gen_is_undef(sum)) {
      r.emplace_back(symbol_undef, e);
      out = std::move(r);
      return;
    }
    if (normalise) sum = cmd_normal(sum, ctx);
    if (!gen_is_zero(sum)) r.emplace_back(sum, e);
  }
  if (!gen_is_plus_infinity(u)) r.emplace_back(symbol_undef, u);
  out = std::move(r);
}

void series_pow_int(const series_vector& a, int k, int n, series_vector& out, const eval_context* ctx) {
  if (k == 0) {
    out = series_vector{series_term(gen(1), gen(0))};
    return;
  }
  if (k == 1) {
    if (&out != &a) out = a;
    return;
  }
  const series_vector base = a;
  series_vector t;
  pmul(base, base, t, true, gen(n), ctx);
  series_truncate_relative(t, gen(n), ctx);
  if (k % 2) {
    series_pow_int(t, k / 2, n, t, ctx);
    pmul(t, base, out, true, gen(n), ctx);
  } else {
    series_pow_int(t, k / 2, n, out, ctx);
  }
}

namespace {

// Whether (c h^e)^p = c^p h^(e p) holds on both sides of h = 0 (p not an
// integer, e not zero), the powers on their principal branches: 1 yes, 0
// no, -1 not decided (a coefficient of unknown argument). For h < 0 the
// argument of c h^e is arg(c) + e pi brought into (-pi, pi] by m turns,
// and the two sides agree when m p is an integer: sqrt(x^4) = x^2, but
// sqrt(x^2) = |x| and sqrt(-x) = i sqrt(x) only for x > 0.
int power_holds_on_both_sides(const gen& c, const gen& e, const gen& p, const eval_context* ctx) {
  gen turns;
  if (gen_is_integer(e) && gen_is_integer(gen_div(e, gen(2)))) {
    turns = gen_div(e, gen(2));
  } else {
    const gen re = cmd_non_recursive_normal(gen_re(c, ctx), ctx), im = cmd_non_recursive_normal(gen_im(c, ctx), ctx);
    const int im_sign = gen_is_zero(im) ? 0 : gen_numeric_sign_decision(im, ctx);
    const int re_sign = gen_is_zero(re) ? 0 : gen_numeric_sign_decision(re, ctx);
    if (im_sign == 2 || re_sign == 2 || (im_sign == 0 && re_sign == 0)) return -1;
    gen value;
    if (!gen_try_evalf_decision(e, value, ctx)) return -1;
    const gen ed = gen_evalf_double(value, 1, ctx);
    if (ed.type != _DOUBLE_) return -1;
    // arg(c): exactly 0 or pi for a real c, numerically otherwise.
    double theta;
    if (im_sign == 0) {
      theta = re_sign > 0 ? 0 : M_PI;
    } else {
      const gen v = gen_evalf_double(c, 1, ctx);
      if (v.type != _COMPLEX || v.pair()[0].type != _DOUBLE_ || v.pair()[1].type != _DOUBLE_) return -1;
      theta = std::atan2(v.pair()[1].dbl, v.pair()[0].dbl);
    }
    // m with theta + e pi - 2 m pi in (-pi, pi]; a value on the edge that
    // only rounding tells from it is not decided.
    const double shifted = (theta + ed.dbl * M_PI + M_PI) / (2 * M_PI);
    const double m = std::ceil(shifted) - 1;
    if (std::abs(shifted - std::round(shifted)) < 1e-9 && !(im_sign == 0 && gen_is_integer(e))) return -1;
    turns = gen(static_cast<int>(m));
  }
  const gen mp = gen_mul(turns, p);
  if (gen_is_integer(mp)) return 1;
  return mp.type == _FRAC || mp.type == _SMALLINT_ || mp.type == _BIGINT ? 0 : -1;
}

// Raises the "Try unidirectional series" error where a two-sided
// expansion of (c h^e)^p would hold on one side only.
void check_power_on_both_sides(const gen& c, const gen& e, const gen& p, int direction, const eval_context* ctx) {
  if (direction != 0 || gen_is_integer(p) || gen_is_zero(e)) return;
  if (power_holds_on_both_sides(c, e, p, ctx) == 0) raise_invalid_series_expansion("Try unidirectional series", ctx);
}

}  // namespace

void series_power(const series_vector& s_in, const gen& p, int n, int quiet, series_vector& out,
                  const eval_context* ctx) {
  const series_vector s = s_in;  // out may be s_in
  if (s.size() == 1) {
    const series_term& t = s.front();
    if (!series_term_is_remainder(t)) check_power_on_both_sides(t.coeff, t.exponent, p, quiet, ctx);
    out = series_vector{series_term(gen_pow(t.coeff, p, ctx), gen_mul(t.exponent, p))};
    return;
  }
  const gen o = series_order(s);
  if (gen_is_plus_infinity(o) && p.type == _SMALLINT_ && p.val >= 0) {
    series_pow_int(s, p.val, n, out, ctx);
    return;
  }
  if (s.empty()) {
    if (gen_is_positive_checked(p, ctx)) {
      out.clear();
      return;
    }
    raise_division_by_zero(gen_from_spol1(s), ctx);
  }
  // The binomial series: s = c0 h^e0 (1 + t) with t without constant term.
  const gen c0 = s.front().coeff, e0 = s.front().exponent;
  series_vector t(s.begin() + 1, s.end());
  series_shift(t, gen_neg(e0), t, ctx);
  series_div_scalar_into(t, c0, t, ctx);
  if (gen_is_plus_infinity(o) && !t.empty()) t.emplace_back(symbol_undef, gen(n + 1));
  check_power_on_both_sides(c0, e0, p, quiet, ctx);
  if (quiet == 0 && !gen_is_integer(p) && !gen_is_zero(e0))
    eval_context_log_stream(ctx) << "Warning: vanishing non integral power expansion" << std::endl;
  vecteur v{gen(1)};
  gen running(1), factorial(1);
  for (int i = 1; i <= n; ++i) {
    running = gen_mul(running, gen_sub(p, gen(i - 1)));
    factorial = gen_mul(factorial, gen(i));
    v.push_back(gen_div(running, factorial));
  }
  if (p.type != _SMALLINT_ || n < p.val) v.push_back(symbol_undef);
  series_vector composed;
  series_compose(v, t, composed, ctx);
  series_shift(composed, gen_mul(e0, p), composed, ctx);
  series_mul_scalar_into(composed, radicals_extract_powers(gen_pow(c0, p, ctx), ctx), out);
}

namespace {

// The values over their common denominator: each replaced by its
// numerator times the cofactor, as an expression over l; the common
// denominator (an expression) is returned.
gen clear_denominators(std::vector<gen*>& values, const vecteur& l, const eval_context* ctx) {
  std::vector<gen> nums, dens;
  gen lcm(1);
  for (gen* v : values) {
    gen num, den;
    gen_split_num_den(sym2r_gen(*v, l, ctx), num, den);
    lcm = gen_lcm(lcm, den);
    nums.push_back(num);
    dens.push_back(den);
  }
  for (std::size_t k = 0; k < values.size(); ++k)
    *values[k] = r2sym_gen(gen_mul(nums[k], gen_div(lcm, dens[k])), l, ctx);
  return r2sym_gen(lcm, l, ctx);
}

}  // namespace

void series_compose(const vecteur& v_in, const series_vector& s, series_vector& out, const eval_context* ctx) {
  if (v_in.empty()) {
    out.clear();
    return;
  }
  if (s.empty()) {
    if (gen_is_zero(v_in.front()))
      out.clear();
    else
      out = series_vector{series_term(v_in.front(), gen(0))};
    return;
  }
  // The known coefficients, and whether the next ones are unknown.
  vecteur v = v_in;
  const bool has_remainder = gen_is_undef(v.back());
  if (has_remainder) v.pop_back();
  vecteur l;
  lvar_collect_vecteur(v, l);
  lvar_collect_series(s, l);
  // S = L*s and H = M*v, numerators over the variables l: the Horner steps
  // multiply polynomials, not nested fractions.
  series_vector S = s;
  std::vector<gen*> slots;
  for (series_term& t : S)
    if (!series_term_is_remainder(t)) slots.push_back(&t.coeff);
  const gen L = clear_denominators(slots, l, ctx);
  slots.clear();
  for (gen& c : v) slots.push_back(&c);
  const gen M = clear_denominators(slots, l, ctx);
  std::reverse(v.begin(), v.end());  // highest degree first
  bool truncate = false;
  gen u(0);
  if (has_remainder) {
    truncate = true;
    u = cmd_non_recursive_normal(gen_mul(gen(static_cast<int>(v.size())), S.front().exponent), ctx);
    const gen o = series_order(S);
    if (exponent_less(u, o, ctx)) {
      while (!S.empty() && exponent_less(u, S.back().exponent, ctx)) S.pop_back();
      if (!ends_with_remainder(S)) S.emplace_back(symbol_undef, u);
    }
  }
  std::size_t k = 0;
  while (k < v.size() && gen_is_zero(v[k])) ++k;
  if (k == v.size()) {
    // Every known coefficient is zero: f(s) is O(s^N), or exactly 0.
    if (has_remainder)
      out = series_vector{series_term(symbol_undef, u)};
    else
      out.clear();
    return;
  }
  series_vector r{series_term(v[k], gen(0))};
  gen W(1);
  for (++k; k < v.size(); ++k) {
    W = gen_mul(W, L);
    pmul(r, S, r, truncate, u, ctx);
    if (truncate) {
      std::size_t cut = 0;
      while (cut < r.size() && exponent_less(r[cut].exponent, u, ctx)) ++cut;
      r.erase(r.begin() + static_cast<std::ptrdiff_t>(cut), r.end());
      if (!ends_with_remainder(r)) r.emplace_back(symbol_undef, u);
    }
    if (!gen_is_zero(v[k])) series_add_into(r, series_vector{series_term(gen_mul(v[k], W), gen(0))}, r, ctx);
  }
  // Only the constant coefficient was nonzero (cos(2*x) at order 1): the
  // loop above never ran, yet f(s) is still known only up to O(s^N).
  if (truncate && !ends_with_remainder(r)) r.emplace_back(symbol_undef, u);
  const gen scale = gen_mul(M, W);
  for (series_term& t : r)
    if (!series_term_is_remainder(t)) t.coeff = cmd_normal(gen_div(t.coeff, scale), ctx);
  series_vector cleaned;
  cleaned.reserve(r.size());
  for (series_term& t : r)
    if (!gen_is_zero(t.coeff)) cleaned.push_back(std::move(t));
  out = std::move(cleaned);
}

void pdiv(const series_vector& a_in, const series_vector& b, series_vector& out, int n, const eval_context* ctx) {
  const series_vector a = a_in;  // out may be a_in
  series_vector d = b;
  series_truncate_relative(d, gen(n), ctx);
  if (d.empty()) raise_division_by_zero(gen_from_spol1(a), ctx);
  const gen q0 = d.front().coeff;
  if (gen_is_undef(q0)) {
    // A divisor known only as O(h^m) may be as small as it likes: nothing
    // is known of the quotient (1/O(h^2) is no O(h^2)).
    out = series_vector{series_term(symbol_undef, minus_infinity)};
    return;
  }
  if (d.size() == 1) {
    series_shift(a, gen_neg(d.front().exponent), out, ctx);
    series_div_scalar_into(out, q0, out, ctx);
    return;
  }
  const gen r = d.front().exponent;
  const gen ord = order_min(order_min(series_order(a), exponent_sum(series_order(d), gen_neg(r), ctx), "series/pdiv", ctx),
                            gen(n), "series/pdiv", ctx);
  series_vector q;
  if (a.empty()) {
    out.clear();
    return;
  }
  // The stop is taken relative to the dividend's first exponent, so that a
  // dividend that does not start at h^0 gets as many terms and its
  // remainder lands after the last computed term.
  const gen a0 = a.front().exponent;
  const gen stop = exponent_sum(exponent_sum(a0, r, ctx), ord, ctx);
  series_vector rem = a;
  for (;;) {
    if (rem.empty()) break;
    if (series_term_is_remainder(rem.front())) {
      q.emplace_back(symbol_undef, exponent_sum(rem.front().exponent, gen_neg(r), ctx));
      break;
    }
    const gen c = gen_div(rem.front().coeff, q0);
    const gen e = exponent_sum(rem.front().exponent, gen_neg(r), ctx);
    q.emplace_back(c, e);
    series_vector shifted, scaled;
    series_shift(d, e, shifted, ctx);
    scalar_mul_series_into(gen_neg(c), shifted, scaled);
    series_add_into(rem, scaled, rem, ctx);
    if (!rem.empty() && !series_term_is_remainder(rem.front()) && exponent_less(stop, rem.front().exponent, ctx)) {
      const gen next = exponent_sum(rem.front().exponent, gen_neg(r), ctx);
      const gen bound = exponent_sum(exponent_sum(a0, ord, ctx), gen(1), ctx);
      q.emplace_back(symbol_undef, exponent_less(next, bound, ctx) ? next : bound);
      break;
    }
  }
  out = std::move(q);
}

void in_series__SPOL1(const gen& e, const gen& x, const vecteur& kernels, const vecteur& kernel_series, int n,
                      int direction, series_vector& out, const eval_context* ctx) {
  out.clear();
  const int k = vecteur_position(kernels, e);
  if (k > 0 && static_cast<std::size_t>(k) <= kernel_series.size()) {
    const gen& s = kernel_series[static_cast<std::size_t>(k - 1)];
    if (s.type == _SPOL1) {
      out = s.spol1();
      return;
    }
    if (s.type == _VECT) {
      series_from_dense_into(s.vect(), out);
      return;
    }
    raise_bad_argument_type(ctx);
  }
  if (e.type != _SYMB || !gen_contains(e, x)) {
    out = series_vector{series_term(e, gen(0))};
    return;
  }
  const symbolic_node& node = e.symb();
  const gen& arg = node.argument;
  auto series_of = [&](const gen& g) {
    series_vector s;
    in_series__SPOL1(g, x, kernels, kernel_series, n, direction, s, ctx);
    return s;
  };
  if (node.operation == fn_plus) {
    if (arg.type != _VECT) {
      out = series_of(arg);
      return;
    }
    for (const gen& term : arg.vect()) series_add_into(out, series_of(term), out, ctx);
    return;
  }
  if (node.operation == fn_minus) {
    if (arg.type != _VECT) {
      out = series_neg(series_of(arg));
      return;
    }
    for (const gen& term : arg.vect()) series_add_into(out, series_neg(series_of(term)), out, ctx);
    return;
  }
  if (node.operation == fn_times) {
    if (arg.type != _VECT) {
      out = series_of(arg);
      return;
    }
    out = series_vector{series_term(gen(1), gen(0))};
    for (const gen& factor : arg.vect()) pmul(out, series_of(factor), out, true, gen(n), ctx);
    return;
  }
  if (node.operation == fn_inv) {
    if (arg.type == _VECT) raise_bad_argument_value_msg("series/in_series__SPOL1");
    pdiv(series_vector{series_term(gen(1), gen(0))}, series_of(arg), out, n, ctx);
    return;
  }
  if (node.operation == fn_pow && is_pair(arg)) {
    series_power(series_of(arg.vect()[0]), arg.vect()[1], n, direction, out, ctx);
    return;
  }
  raise_invalid_series_expansion("unknown rational operator", ctx);
}

}  // namespace zarn
