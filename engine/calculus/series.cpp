// Truncated power series: conversion, order, sign, truncation, scalar
// operations, sums, comparison and common denominators.
#include "calculus/series.h"

#include <utility>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "integration/commands.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

// Handles series held as lists of coefficient and exponent terms, ordered by increasing exponent,
// where an undef coefficient marks the remainder, closes the series and carries its order as
// exponent. A series without such a term is exact. Sign, order and truncation read only the ends
// of the list, so they depend on that order and on leading terms that are not hidden zeros.
// Addition merges two lists and stops at the first remainder; subtraction and comparison are built
// on it. The operations that fill an output parameter mostly build a local list and move it out
// last, so the output may be the input itself.
bool series_term_is_remainder(const series_term& t) { return gen_is_undef(t.coeff); }

namespace {

// Bit 1 of the series flags turns on simplification of coefficients in scalar division and
// addition; bit 2, read by series_truncate_relative, is independent of it.
bool normalise_coefficients(const eval_context* ctx) { return (eval_context_series_flags(ctx) & 1) != 0; }

}  // namespace

// Sums the terms up to the remainder. For 1 + 2x with a remainder at exponent 3, remainder becomes
// x^3 and the result is 1 + 2x, or 1 + 2x + x^3 times the order symbol when with_order is set. For
// an exact series remainder stays 0.
gen series_to_gen(const series_vector& s, const gen& var, gen& remainder, bool with_order, const eval_context* ctx) {
  remainder = gen(0);
  gen sum(0);
  for (const series_term& t : s) {
    if (series_term_is_remainder(t)) {
      remainder = gen_pow(var, t.exponent, ctx);
      if (with_order) return gen_add(sum, gen_mul(remainder, symb_order_size(var)));
      return sum;
    }
    sum = gen_add(sum, gen_mul(t.coeff, gen_pow(var, t.exponent, ctx)));
  }
  return sum;
}

// An exact series, the empty one included, has infinite order. Only the last term is tested, so a
// remainder must be last.
gen series_order(const series_vector& s) {
  if (!s.empty() && series_term_is_remainder(s.back())) return s.back().exponent;
  return plus_infinity;
}

namespace {

// The sign of a series whose leading coefficient has the given sign: that
// sign from one side; on both sides only when the leading exponent is even.
int series_sign_of_leading(int sign, const series_vector& s, int direction) {
  // A nonzero direction means one side only, where the parity of the exponent does not matter.
  if (sign == 0 || direction != 0) return sign;
  const gen& e = s.front().exponent;
  // Negative even exponents pass too, since -2 % 2 is 0. Fractional or symbolic exponents have no
  // parity here and leave the sign undecided.
  if (e.type == _SMALLINT_ && e.val % 2 == 0) return sign;
  return 0;
}

}  // namespace

// Returns 0 both for an empty series and for a sign that cannot be decided, so callers cannot tell
// the two apart.
int series_sign(const series_vector& s, int direction, const eval_context* ctx) {
  if (s.empty()) return 0;
  return series_sign_of_leading(gen_fast_sign(s.front().coeff, ctx), s, direction);
}

int series_sign_with_assumptions(const series_vector& s, int direction, const eval_context* ctx) {
  if (s.empty()) return 0;
  // gen_sign may answer with an expression; only an exact 1 or -1 counts as a decided sign.
  const gen g = gen_sign(s.front().coeff, ctx);
  return series_sign_of_leading(gen_is_one(g) ? 1 : gen_is_minus_one(g) ? -1 : 0, s, direction);
}

// The limit n is counted from the leading exponent, not from 0. With exponents -1, 0, 2, 3, 5 and
// n = 3, the distance of 3 is 4, so that term becomes the remainder and 5 is dropped; 2, at
// distance exactly 3, stays. Nothing happens unless bit 2 of the series flags is set.
void series_truncate_relative(series_vector& s, const gen& n, const eval_context* ctx) {
  if (!(eval_context_series_flags(ctx) & 2) || s.empty()) return;
  const gen e0 = s.front().exponent;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (series_term_is_remainder(s[i])) return;
    if (gen_is_greater_checked(gen_sub(s[i].exponent, e0), n, ctx)) {
      // The exponent is kept while the coefficient becomes undef, so the order of the result is
      // that of the first term given up.
      s[i].coeff = symbol_undef;
      s.erase(s.begin() + static_cast<std::ptrdiff_t>(i) + 1, s.end());
      return;
    }
  }
}

void series_div_scalar_into(const series_vector& s, const gen& c, series_vector& out, const eval_context* ctx) {
  if (gen_is_zero(c)) raise_division_by_zero(gen_from_spol1(s), ctx);
  // Dividing by one copies the terms as they are, even when normalisation is switched on.
  if (gen_is_one(c)) {
    if (&out != &s) out = s;
    return;
  }
  const bool normalise = normalise_coefficients(ctx);
  series_vector r;
  r.reserve(s.size());
  for (const series_term& t : s) {
    // The remainder has no coefficient to divide; copying it keeps both the mark and the order.
    if (series_term_is_remainder(t)) {
      r.push_back(t);
      continue;
    }
    gen q = gen_div(t.coeff, c);
    if (normalise) q = cmd_non_recursive_normal(q, ctx);
    r.emplace_back(q, t.exponent);
  }
  out = std::move(r);
}

series_vector series_div_scalar(const series_vector& s, const gen& c, const eval_context* ctx) {
  series_vector out;
  series_div_scalar_into(s, c, out, ctx);
  return out;
}

// Amounts to multiplying by the variable to the power d. The remainder moves with the other terms:
// a shift by -2 turns a remainder at exponent 3 into one at 1.
void series_shift(const series_vector& s, const gen& d, series_vector& out, const eval_context* ctx) {
  if (gen_is_zero(d)) {
    if (&out != &s) out = s;
    return;
  }
  series_vector r;
  r.reserve(s.size());
  for (const series_term& t : s) r.emplace_back(t.coeff, cmd_non_recursive_normal(gen_add(t.exponent, d), ctx));
  out = std::move(r);
}

void series_neg_into(const series_vector& s, series_vector& out) {
  series_vector r;
  r.reserve(s.size());
  for (const series_term& t : s) r.emplace_back(series_term_is_remainder(t) ? t.coeff : gen_neg(t.coeff), t.exponent);
  out = std::move(r);
}

series_vector series_neg(const series_vector& s) {
  series_vector out;
  series_neg_into(s, out);
  return out;
}

// With no context to read flags from, each known coefficient is simplified by cmd_ratnormal
// whatever the settings.
void series_mul_scalar_into(const series_vector& s, const gen& c, series_vector& out) {
  series_vector r;
  r.reserve(s.size());
  for (const series_term& t : s)
    r.emplace_back(series_term_is_remainder(t) ? t.coeff : cmd_ratnormal(gen_mul(t.coeff, c)), t.exponent);
  out = std::move(r);
}

void scalar_mul_series_into(const gen& c, const series_vector& s, series_vector& out) {
  series_mul_scalar_into(s, c, out);
}

series_vector series_mul_scalar(const series_vector& s, const gen& c) {
  series_vector out;
  series_mul_scalar_into(s, c, out);
  return out;
}

series_vector scalar_mul_series(const gen& c, const series_vector& s) { return series_mul_scalar(s, c); }

// The index is the exponent and zeros are skipped: [3, 0, 5] gives coefficient 3 at exponent 0 and
// 5 at exponent 2.
void series_from_dense_into(const vecteur& v, series_vector& out) {
  out.clear();
  out.reserve(v.size());
  for (std::size_t k = 0; k < v.size(); ++k)
    if (!gen_is_zero(v[k])) out.emplace_back(v[k], gen(static_cast<int>(k)));
}

series_vector series_from_dense(const vecteur& v) {
  series_vector out;
  series_from_dense_into(v, out);
  return out;
}

// Merges by exponent, like two sorted lists. Adding 1 + 2x with a remainder at 2 to -1 + x + 4x^3
// cancels the constants, gives 3x, then meets the remainder at 2 and stops, so 4x^3 is absorbed.
void series_add_into(const series_vector& a_in, const series_vector& b_in, series_vector& out,
                     const eval_context* ctx) {
  if (a_in.empty()) {
    if (&out != &b_in) out = b_in;
    return;
  }
  if (b_in.empty()) {
    if (&out != &a_in) out = a_in;
    return;
  }
  // The operands may be out itself: work on copies when they are.
  const series_vector a_copy = (&out == &a_in) ? a_in : series_vector();
  const series_vector b_copy = (&out == &b_in) ? b_in : series_vector();
  const series_vector& a = (&out == &a_in) ? a_copy : a_in;
  const series_vector& b = (&out == &b_in) ? b_copy : b_in;
  series_vector r;
  r.reserve(a.size() + b.size());
  const bool normalise = normalise_coefficients(ctx);
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const gen& ea = a[i].exponent;
    const gen& eb = b[j].exponent;
    if (gen_is_greater_checked(eb, ea, ctx)) {
      r.push_back(a[i]);
      // Terms of higher exponent in the other series are below the precision of this remainder and
      // must not be appended.
      if (series_term_is_remainder(a[i])) {
        out = std::move(r);
        return;
      }
      ++i;
    } else if (gen_is_greater_checked(ea, eb, ctx)) {
      r.push_back(b[j]);
      if (series_term_is_remainder(b[j])) {
        out = std::move(r);
        return;
      }
      ++j;
    } else {
      gen c = gen_add(a[i].coeff, b[j].coeff);
      // The first term is always normalised so that a cancelled leading
      // term is seen.
      if (r.empty() || normalise) c = cmd_normal(c, ctx);
      // When either term is a remainder the sum is expected to be undef as well, which ends the
      // merge at this exponent.
      const bool remainder = gen_is_undef(c);
      // Cancelled terms are dropped, so the next surviving term becomes the leading one; full
      // cancellation of exact series leaves an empty list.
      if (!gen_is_zero(c)) r.emplace_back(c, ea);
      if (remainder) {
        out = std::move(r);
        return;
      }
      ++i;
      ++j;
    }
  }
  // At most one of these loops has work. The list that ran out had no remainder and is therefore
  // exact, so the tail of the other is kept whole, its remainder included.
  for (; i < a.size(); ++i) r.push_back(a[i]);
  for (; j < b.size(); ++j) r.push_back(b[j]);
  out = std::move(r);
}

// Decides by the leading term of a - b. For x and x^2 the difference leads with x: a direction of
// 1 gives true, while direction 0 has an odd exponent, hence sign 0 and an error. Equal series
// also raise instead of giving false.
bool series_greater(const series_vector& a, const series_vector& b, int direction, const eval_context* ctx) {
  series_vector d;
  series_add_into(a, series_neg(b), d, ctx);
  const int s = series_sign(d, direction, ctx);
  if (s == 0) raise_unable_to_check_sign(gen_from_spol1(d), ctx);
  return s == 1;
}

// Coefficients that simplify to zero are removed, so that a hidden zero is not taken for the
// leading term.
void series_normalize_coefficients(series_vector& s, const eval_context* ctx) {
  series_vector r;
  r.reserve(s.size());
  for (const series_term& t : s) {
    const gen c = cmd_normal(t.coeff, ctx);
    if (!gen_is_zero(c)) r.emplace_back(c, t.exponent);
  }
  s = std::move(r);
}

namespace {

// Each value over the common denominator of all of them, in rational form
// over the variables l; the values are replaced by their numerators times
// the cofactors, den receives the common denominator.
void values_over_common_denominator(std::vector<gen*>& values, const vecteur& l, gen& den,
                                    const eval_context* ctx) {
  std::vector<gen> nums, dens;
  // The denominators must all be read before any value can be rescaled, hence two passes. For 1/2
  // and 1/3 the lcm is 6, the values become 3 and 2, and den is 6.
  gen lcm(1);
  for (gen* v : values) {
    gen num, d;
    gen_split_num_den(sym2r_gen(*v, l, ctx), num, d);
    lcm = gen_lcm(lcm, d);
    nums.push_back(num);
    dens.push_back(d);
  }
  den = r2sym_gen(lcm, l, ctx);
  for (std::size_t k = 0; k < values.size(); ++k)
    *values[k] = r2sym_gen(gen_mul(nums[k], gen_div(lcm, dens[k])), l, ctx);
}

}  // namespace

// Only the coefficients of known terms are scaled; exponents and remainder stay as they are. An
// empty series gives den = 1.
void series_common_denominator(series_vector& s, gen& den, const eval_context* ctx) {
  den = gen(1);
  if (s.empty()) return;
  const std::size_t known = series_term_is_remainder(s.back()) ? s.size() - 1 : s.size();
  // The variables are collected from a copy without the remainder, which keeps undef out of the
  // variable list.
  series_vector head(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(known));
  vecteur l;
  lvar_collect_series(head, l);
  // These point into s itself, so s must not grow or shrink until the new numerators have been
  // written through them.
  std::vector<gen*> values;
  for (series_term& t : s)
    if (!series_term_is_remainder(t)) values.push_back(&t.coeff);
  values_over_common_denominator(values, l, den, ctx);
}

void vecteur_common_denominator(vecteur& v, gen& den, const eval_context* ctx) {
  den = gen(1);
  if (v.empty()) return;
  // Here an undef mark is looked for at the front, not at the back as in a series; it is left in
  // place and takes no part in the scaling.
  const std::size_t first = gen_is_undef(v.front()) ? 1 : 0;
  const vecteur rest(v.begin() + static_cast<std::ptrdiff_t>(first), v.end());
  vecteur l;
  lvar_collect_vecteur(rest, l);
  std::vector<gen*> values;
  for (std::size_t k = first; k < v.size(); ++k) values.push_back(&v[k]);
  values_over_common_denominator(values, l, den, ctx);
}

// Exponents do not change: this integrates each known coefficient in var and is not an integration
// in the variable of the series.
void series_integrate_coefficients(series_vector& s, const gen& var, const eval_context* ctx) {
  for (series_term& t : s)
    if (!series_term_is_remainder(t)) t.coeff = integrate_wrt(t.coeff, var, ctx);
}

series_vector series_add(const series_vector& a, const series_vector& b, const eval_context* ctx) {
  series_vector out;
  series_add_into(a, b, out, ctx);
  return out;
}

// Negation keeps the remainder of b, so the difference is cut at the lower of the two orders.
series_vector series_sub(const series_vector& a, const series_vector& b, const eval_context* ctx) {
  return series_add(a, series_neg(b), ctx);
}

series_vector series_mul(const series_vector& a, const series_vector& b, const eval_context* ctx) {
  series_vector out;
  pmul(a, b, out, false, gen(0), ctx);
  return out;
}

series_vector series_div(const series_vector& a, const series_vector& b, const eval_context* ctx) {
  series_vector out;
  pdiv(a, b, out, 20, ctx);
  return out;
}

}  // namespace zarn
