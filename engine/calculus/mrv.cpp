// The mrv sets, their comparison and the leading term in the mrv variable.
#include "calculus/mrv.h"

#include <algorithm>
#include <utility>

#include "arith/arith.h"
#include "calculus/contains.h"
#include "calculus/derive.h"
#include "calculus/limit.h"
#include "calculus/series.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/commands.h"
#include "elementary/exp_command.h"
#include "elementary/sqrt_log_commands.h"
#include "normal/normal.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/operator_table.h"
#include "values/print.h"

namespace zarn {

// Finds the leading behaviour of an expression as x tends to plus infinity, using the Gruntz
// method of most rapidly varying subexpressions. mrv gathers the fastest class into omega, with
// ratios running parallel to it and slower kernels in discarded; mrv_max joins two classes, asking
// mrv_compare which grows faster. mrv_leading_term rewrites the expression in a variable w that
// tends to 0 and expands it there. It and mrv_compare call each other on simpler quotients, with a
// stack check on the way. The move functions shift the scale by replacing x with exp(x) and back,
// and must be applied equally often.
void mrv_move_up(gen& e, const gen& x, const eval_context* ctx) {
  e = subst_vecteur(e, vecteur{cmd_ln(x, ctx), x}, vecteur{x, cmd_exp(x, ctx)}, false, ctx);
}

// Both replacements go into one call. Done one after the other, the x that comes from exp(x) would
// itself be turned into ln(x).
void mrv_move_down(gen& e, const gen& x, const eval_context* ctx) {
  e = subst_vecteur(e, vecteur{cmd_exp(x, ctx), x}, vecteur{x, cmd_ln(x, ctx)}, false, ctx);
}

// vecteur_position counts from 1 and gives 0 for an absent element, while pos_u and pos_v count
// from 0. They are left untouched when the result is false.
bool find_common_element(const vecteur& u, const vecteur& v, int& pos_u, int& pos_v) {
  for (std::size_t i = 0; i < u.size(); ++i) {
    const int j = vecteur_position(v, u[i]);
    if (j > 0) {
      pos_u = static_cast<int>(i);
      pos_v = j - 1;
      return true;
    }
  }
  return false;
}

namespace {

bool any_element_in(const vecteur& u, const vecteur& v) {
  for (const gen& g : u)
    if (vecteur_position(v, g) > 0) return true;
  return false;
}

vecteur concat3(const vecteur& a, const vecteur& b, const vecteur& c) {
  vecteur r = a;
  r.insert(r.end(), b.begin(), b.end());
  r.insert(r.end(), c.begin(), c.end());
  return r;
}

// The leading exponent goes through the simplifier, so that exponents
// that are equal but written apart compare as equal.
gen leading_exponent_simplified(const gen& e, const eval_context* ctx) { return simplify_core(e, ctx); }

}  // namespace

// q compares the logarithms of the two classes: 0 when the second grows faster, plus infinity when
// the first does, otherwise their finite ratio. The winner's set is kept and the loser's elements
// join discarded; with a finite ratio the sets are joined.
void mrv_max(const vecteur& omega1, const vecteur& ratios1, const vecteur& discarded1, const vecteur& omega2,
             const vecteur& ratios2, const vecteur& discarded2, const gen& x, vecteur& omega, vecteur& ratios,
             vecteur& discarded, const eval_context* ctx) {
  int i = 0, j = 0;
  gen q;
  if (find_common_element(omega1, omega2, i, j)) {
    q = cmd_non_recursive_normal(gen_div(omega1[static_cast<std::size_t>(i)], omega2[static_cast<std::size_t>(j)]), ctx);
  } else {
    // An empty set, or one with an element the other side has already discarded, loses without the
    // cost of a limit.
    if (omega1.empty() || any_element_in(omega1, discarded2))
      q = gen(0);
    else if (omega2.empty() || any_element_in(omega2, discarded1))
      q = plus_infinity;
    else
      q = mrv_compare(omega1.front(), omega2.front(), x, ctx);
    if (gen_is_plus_infinity(q)) {
      // The list is built before the outputs are assigned, since an output may be the same object
      // as an input.
      const vecteur d = concat3(omega2, discarded1, discarded2);
      omega = omega1;
      ratios = ratios1;
      discarded = d;
      return;
    }
    if (gen_is_zero(q)) {
      const vecteur d = concat3(omega1, discarded1, discarded2);
      omega = omega2;
      ratios = ratios2;
      discarded = d;
      return;
    }
  }
  // One class: the set whose first element is smaller gives the reference.
  vecteur o, r, d;
  // Ratios are relative to the first element of their set, so the set that is appended has its
  // ratios rescaled to the new reference. With exp(2x) in omega1, exp(x) in omega2 and q = 2,
  // taking exp(x) as reference gives ratios [1, 2]; taking exp(2x) gives [1, 1/2].
  if (kernel_size(omega2.front()) < kernel_size(omega1.front())) {
    r = ratios2;
    for (const gen& g : ratios1) r.push_back(gen_mul(q, g));
    o = omega2;
    o.insert(o.end(), omega1.begin(), omega1.end());
    d = discarded2;
    d.insert(d.end(), discarded1.begin(), discarded1.end());
  } else {
    r = ratios1;
    const gen inv_q = gen_inv(q, ctx);
    for (const gen& g : ratios2) r.push_back(gen_mul(inv_q, g));
    o = omega1;
    o.insert(o.end(), omega2.begin(), omega2.end());
    d = discarded1;
    d.insert(d.end(), discarded2.begin(), discarded2.end());
  }
  omega = std::move(o);
  ratios = std::move(r);
  discarded = std::move(d);
}

// f when u is c*ln(f) with c free of x (c a product of factors), else
// undef.
gen ln_argument_of_constant_multiple(const gen& u, const gen& x) {
  if (gen_is_symbolic_of(u, fn_ln)) return u.symb().argument;
  if (!gen_is_symbolic_of(u, fn_times) || u.symb().argument.type != _VECT) return symbol_undef;
  gen f = symbol_undef;
  for (const gen& g : u.symb().argument.vect()) {
    if (!gen_contains(g, x)) continue;
    // A second factor that depends on x, or one that is not a logarithm, rules the form out:
    // a*ln(x) gives x, but ln(x)*ln(x+1) gives undef.
    if (!gen_is_undef(f) || !gen_is_symbolic_of(g, fn_ln)) return symbol_undef;
    f = g.symb().argument;
  }
  return f;
}

// Adds to the sets it is given, so recursive calls and successive kernels build one common result.
// For exp(x), the argument first puts x into omega, then exp(x) wins the comparison and x moves to
// discarded.
void mrv(const gen& e, const gen& x, vecteur& omega, vecteur& ratios, vecteur& discarded, const eval_context* ctx) {
  check_stack_depth();
  auto merge_one = [&](const gen& r) {
    // mrv_max gets fresh outputs, because the current sets are its inputs at the same time.
    vecteur o, ra, d;
    mrv_max(omega, ratios, discarded, vecteur{r}, vecteur{gen(1)}, vecteur(), x, o, ra, d, ctx);
    omega = std::move(o);
    ratios = std::move(ra);
    discarded = std::move(d);
  };
  for (const gen& k : lvar_depending_on(e, x, false)) {
    if (vecteur_position(omega, k) > 0 || vecteur_position(discarded, k) > 0) continue;
    if (k.type != _SYMB) {
      merge_one(k);
      continue;
    }
    if (k.symb().operation == fn_ln) {
      // A logarithm does not enter the set itself; what matters is how fast its argument varies.
      mrv(k.symb().argument, x, omega, ratios, discarded, ctx);
      continue;
    }
    gen r = k;
    if (k.symb().operation == fn_pow && is_pair(k.symb().argument)) {
      const vecteur& ab = k.symb().argument.vect();
      // a^b is treated as exp(b*ln(a)), so that powers with x in the exponent are classified like
      // exponentials. The evaluation may simplify this to something that is no longer a function
      // node, which is then examined afresh.
      r = cmd_exp(gen_mul(ab[1], cmd_ln(ab[0], ctx)), ctx);
    }
    if (r.type != _SYMB) {
      mrv(r, x, omega, ratios, discarded, ctx);
      continue;
    }
    const gen& arg = r.symb().argument;
    if (arg.type == _VECT) raise_bad_argument_value_msg("Unable to handle " + gen_print(r, ctx));
    const gen l = limit_core(arg, x, plus_infinity, 1, ctx);
    if (gen_is_undef(l) || gen_is_infinity_symbol(l)) {
      // exp(a*ln(f)) = f^a, a a parameter of unknown sign: it varies as f.
      if (r.symb().operation == fn_exp) {
        const gen f = ln_argument_of_constant_multiple(arg, x);
        if (!gen_is_undef(f)) {
          mrv(f, x, omega, ratios, discarded, ctx);
          continue;
        }
      }
      raise_bad_argument_value_msg("Undef/Unsigned Inf encountered in limit");
    }
    if (gen_is_inf(l)) {
      // An exponential forms a class of its own when its argument is unbounded. With a finite
      // limit, as for exp(1/x), it varies like its argument and is handled by the last line of the
      // loop.
      if (r.symb().operation == fn_exp) {
        mrv(arg, x, omega, ratios, discarded, ctx);
        merge_one(r);
        continue;
      }
      const function_ref& f = r.symb().operation;
      if (!f.object->taylor)
        raise_invalid_series_expansion("no taylor method for " + function_name_in_language(*f.object, ctx), ctx);
      gen shift(0);
      // An expansion of order 0 at the infinite point tests whether the function can be handled
      // there; undef means that it cannot.
      if (gen_is_undef(f.object->taylor(l, 0, f, 0, shift, ctx))) raise_bad_argument_value_msg("series/mrv");
    }
    mrv(arg, x, omega, ratios, discarded, ctx);
  }
}

// Takes the limit of ln(f)/ln(g) from its leading term c*w^e, where w tends to 0 from above: e > 0
// means the quotient vanishes, e < 0 that it is unbounded, and e = 0 that it tends to c. For x
// against exp(x) the quotient is ln(x)/x, which gives 0; for exp(2x) against exp(x) it gives 2.
gen mrv_compare(const gen& f, const gen& g, const gen& x, const eval_context* ctx) {
  if (f.type != _SYMB && g.type != _SYMB) return gen(1);
  const gen lf = gen_is_symbolic_of(f, fn_exp) ? f.symb().argument : cmd_ln(f, ctx);
  const gen lg = gen_is_symbolic_of(g, fn_exp) ? g.symb().argument : cmd_ln(g, ctx);
  gen c(0), w(0), e(0);
  series_vector s;
  mrv_leading_term(gen_div(lf, lg), x, c, w, e, s, limit_start_order, ctx);
  if (gen_is_greater_checked(e, gen(0), ctx)) return gen(0);
  // The sign of c is dropped here, because callers need to know which class is faster and not the
  // direction.
  if (!gen_is_zero(e)) return plus_infinity;
  return c;
}

// Describes e as coefficient*w_out^exponent, with w_out tending to 0, and also returns the series
// in w_out. An expression free of x is its own coefficient with exponent 0.
void mrv_leading_term(const gen& e, const gen& x, gen& coefficient, gen& w_out, gen& exponent, series_vector& series,
                      int start_order, const eval_context* ctx) {
  check_stack_depth();
  if (!gen_contains(e, x)) {
    coefficient = e;
    w_out = x;
    exponent = gen(0);
    series = series_vector{series_term(e, gen(0))};
    return;
  }
  vecteur omega, ratios, discarded;
  gen c = e;
  mrv(c, x, omega, ratios, discarded, ctx);
  int up = 0;
  const gen exp_x = cmd_exp(x, ctx);
  // The expansion needs exponentials in omega, so as long as x itself is there the scale is moved
  // up: x + ln(x) becomes exp(x) + x, with omega now {exp(x)}. The ratios stay valid, since the
  // same replacement is made in all of omega. The count in up is undone at the end.
  while (vecteur_position(omega, x) > 0) {
    mrv_move_up(c, x, ctx);
    if (gen_contains(c, exp_x)) {
      for (gen& o : omega) mrv_move_up(o, x, ctx);
    } else {
      // The moved expression no longer shows exp(x), so the moved set might not match its kernels;
      // the sets are worked out again from c.
      omega.clear();
      discarded.clear();
      ratios.clear();
      mrv(c, x, omega, ratios, discarded, ctx);
    }
    ++up;
  }
  if (omega.empty()) raise_bad_argument_value_msg("series/mrv");
  const bool toward_zero = gen_is_zero(limit_core(omega.front(), x, plus_infinity, 1, ctx));
  // ratios follows the order before sorting, so this copy is needed to find the ratio of an
  // element afterwards.
  const vecteur unsorted = omega;
  // Smaller kernels go first, so an element that contains another one comes after it and can be
  // rewritten with the replacements already in H.
  std::stable_sort(omega.begin(), omega.end(),
                   [](const gen& a, const gen& b) { return kernel_size(a) < kernel_size(b); });
  const gen w = gen_from_identifier(identifier_from_cstring(" w"));
  if (!gen_is_symbolic_of(omega.front(), fn_exp)) raise_bad_argument_value_msg("series/mrv");
  const gen l = omega.front().symb().argument;
  vecteur H{w};
  for (std::size_t i = 1; i < omega.size(); ++i) {
    if (!gen_is_symbolic_of(omega[i], fn_exp)) raise_bad_argument_value_msg("series/mrv");
    const int pos = vecteur_position(unsorted, omega[i]);
    const gen m = pos > 0 && static_cast<std::size_t>(pos) <= ratios.size() ? ratios[static_cast<std::size_t>(pos - 1)] : gen(1);
    const gen o = subst_vecteur(omega[i].symb().argument, omega, H, false, ctx);
    // With l the logarithm of the reference, exp(o) = w^m*exp(o - m*l), which moves the fast
    // growth into the power of w. For the reference exp(x) and the element exp(x + 1/x), m = 1
    // gives w*exp(1/x).
    H.push_back(gen_mul(gen_pow(w, m, ctx), cmd_exp(cmd_non_recursive_normal(gen_sub(o, gen_mul(m, l)), ctx), ctx)));
  }
  gen o = subst_vecteur(c, omega, H, false, ctx);
  // Up to here w stood for the reference itself. If that does not tend to 0, w is inverted so that
  // the expansion can be made at 0.
  if (!toward_zero) o = subst(o, w, gen_inv(w, ctx), false, ctx);
  const gen ln_w = cmd_ln(w, ctx);
  const gen ln_value = toward_zero ? l : gen_neg(l);
  // Starting with a lone remainder term makes the loop below run its first pass.
  series_vector s{series_term(symbol_undef, gen(0))};
  // If leading terms cancel and nothing but a remainder comes out, the expansion is repeated with
  // a higher order: from 5 the orders are 5, 8, 13, 21, 33 and 51.
  for (double order = start_order; order < 64.0; order = order * 1.5 + 1) {
    if (s.empty() || !series_term_is_remainder(s.front())) break;
    s = series_expand_spol1(o, w, gen(0), static_cast<int>(order), 1, ctx).spol1();
    bool inv = false;
    // ln(w) in the coefficients stands for l or -l and has to be put back in terms of x. If that
    // makes the leading coefficient undef, the replacement is done on the reciprocal series, which
    // is then inverted back.
    if (!s.empty() && !series_term_is_remainder(s.front()))
      inv = gen_is_undef(cmd_ratnormal(subst(s.front().coeff, ln_w, ln_value, false, ctx)));
    const series_vector one{series_term(gen(1), gen(0))};
    if (inv) {
      s = series_div(one, s, ctx);
      series_normalize_coefficients(s, ctx);
    }
    s = subst_in_series(s, ln_w, ln_value, false, ctx);
    if (inv) {
      s = series_div(one, s, ctx);
      series_normalize_coefficients(s, ctx);
    }
  }
  // This has to come before the test for a zero exponent below, which decides whether to go on
  // with the coefficient.
  if (!s.empty()) s.front().exponent = leading_exponent_simplified(s.front().exponent, ctx);
  series = s;
  if (!s.empty()) {
    const gen c0 = s.front().coeff;
    bool done = false;
    // With exponent 0 the behaviour lies in the coefficient, which may still vary with x on a
    // slower scale. For x + exp(-x) it is x, and the recursion gives w_out = 1/x with exponent -1.
    // The derivative test stops a constant that merely contains x from being expanded again.
    if (gen_is_zero(s.front().exponent) && !gen_is_undef(c0) && gen_contains(c0, x) &&
        !gen_is_zero(cmd_normal(derive_wrt_identifier(c0, x, ctx), ctx))) {
      series_vector inner;
      mrv_leading_term(c0, x, coefficient, w_out, exponent, inner, start_order, ctx);
      if (!inner.empty()) {
        // The later terms of the outer series are dropped, so a remainder is added to keep the
        // inner series from looking exact.
        if (s.size() > 1 && !series_term_is_remainder(inner.back()))
          inner.emplace_back(symbol_undef, gen_add(inner.back().exponent, gen(start_order)));
        series = inner;
        done = true;
      }
    }
    if (!done) {
      w_out = toward_zero ? omega.front() : gen_inv(omega.front(), ctx);
      coefficient = c0;
      exponent = s.front().exponent;
    }
  }
  // Returns the results to the original scale, one step for each move up. Remainder terms have no
  // coefficient to convert.
  for (int i = 0; i < up; ++i) {
    mrv_move_down(w_out, x, ctx);
    mrv_move_down(coefficient, x, ctx);
    for (series_term& t : series)
      if (!series_term_is_remainder(t)) mrv_move_down(t.coeff, x, ctx);
  }
}

// A series that is one exact term may still have a coefficient varying with x, as in x*exp(-x).
// That coefficient is expanded in its own variable w2 and the result multiplied by the outer power
// of w; other series are converted directly.
gen mrv_series_to_gen(const series_vector& s, const gen& x, const gen& w, int start_order, gen& remainder,
                      bool with_order, const eval_context* ctx) {
  if (s.size() == 1 && !series_term_is_remainder(s.front()) && gen_contains(s.front().coeff, x)) {
    gen c(0), w2(0), e(0);
    series_vector inner;
    mrv_leading_term(s.front().coeff, x, c, w2, e, inner, start_order, ctx);
    return gen_mul(mrv_series_to_gen(inner, x, w2, start_order, remainder, with_order, ctx),
                   gen_pow(w, s.front().exponent, ctx));
  }
  return series_to_gen(s, w, remainder, with_order, ctx);
}

}  // namespace zarn
