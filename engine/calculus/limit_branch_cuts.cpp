// Limits across the branch cuts of ln, the powers and the inverse
// trigonometric and hyperbolic functions.
//
// The principal branch of each such function jumps across its cut, and
// its value on the cut is that of one side only: ln(-1 + i*x) tends to
// i*pi as x -> 0 from above but to -i*pi from below, while substitution
// gives ln(-1) = i*pi whatever the side. Each node whose argument tends to
// an inner point of the function's cut is replaced, for one side at a
// time, by a form equal to the function on that side and analytic around
// the point (ln(g) by ln(-g) - i*pi below the negative axis): the
// substitution, series and mrv methods then work on a function without a
// jump. Where the argument runs along the cut itself the node is kept (the
// value on the cut is the limit along it).
#include "calculus/limit_branch_cuts.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "arith/pow.h"
#include "calculus/contains.h"
#include "calculus/limit.h"
#include "calculus/limit_internal.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/exp_command.h"
#include "elementary/inverse_trig_commands.h"
#include "elementary/parts_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "normal/normal.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Where the argument's limit L lies on the cut: on the real axis below
// -1, between -1 and 1, below 0 or above 1; or on the imaginary axis
// above i or below -i.
enum class cut_place { none, real_negative, real_above_one, real_below_minus_one, real_inside_one, imaginary_above_i, imaginary_below_minus_i };

bool on_real_axis(cut_place p) {
  return p != cut_place::none && p != cut_place::imaginary_above_i && p != cut_place::imaginary_below_minus_i;
}

// The sign of a real constant: 1, -1, 0, or 2 when it is not decided.
int constant_sign(const gen& c, const eval_context* ctx) {
  if (gen_is_zero(c)) return 0;
  try {
    return gen_numeric_sign_decision(c, ctx);
  } catch (const std::runtime_error& error) {
    if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
    return 2;
  }
}

// The place of L on the cut of f (none when it is off the cut, at a
// branch point, or not decided).
cut_place place_on_cut(const function_ref& f, const gen& L, const eval_context* ctx) {
  const gen re = cmd_non_recursive_normal(cmd_re(L, ctx), ctx);
  const gen im = cmd_non_recursive_normal(cmd_im(L, ctx), ctx);
  if (f == fn_atan || f == fn_asinh) {
    if (constant_sign(re, ctx) != 0) return cut_place::none;
    if (constant_sign(gen_sub(im, gen(1)), ctx) == 1) return cut_place::imaginary_above_i;
    if (constant_sign(gen_add(im, gen(1)), ctx) == -1) return cut_place::imaginary_below_minus_i;
    return cut_place::none;
  }
  if (constant_sign(im, ctx) != 0) return cut_place::none;
  const int above_one = constant_sign(gen_sub(re, gen(1)), ctx);
  const int above_minus_one = constant_sign(gen_add(re, gen(1)), ctx);
  if (f == fn_ln || f == fn_pow) return constant_sign(re, ctx) == -1 ? cut_place::real_negative : cut_place::none;
  if (f == fn_asin || f == fn_acos || f == fn_atanh) {
    if (above_one == 1) return cut_place::real_above_one;
    if (above_minus_one == -1) return cut_place::real_below_minus_one;
    return cut_place::none;
  }
  if (f == fn_acosh) {
    if (above_minus_one == -1) return cut_place::real_below_minus_one;
    if (above_minus_one == 1 && above_one == -1) return cut_place::real_inside_one;
  }
  return cut_place::none;
}

// The function's value of g beside its cut, on the side sigma (1: above
// the real axis or right of the imaginary one, -1: the other), as a form
// without a cut near the point.
gen form_beside_cut(const function_ref& f, const gen& g, const gen& exponent, cut_place place, int sigma,
                    const eval_context* ctx) {
  const gen i = imaginary_unit;
  const gen s(sigma);
  const gen i_pi_sigma = gen_mul(gen_mul(s, i), symbol_pi);
  const gen root_g2_minus_1 = cmd_sqrt(gen_sub(gen_mul(g, g), gen(1)), ctx);
  if (f == fn_ln) return gen_add(cmd_ln(gen_neg(g), ctx), i_pi_sigma);
  if (f == fn_pow) return gen_mul(gen_pow(gen_neg(g), exponent, ctx), cmd_exp(gen_mul(i_pi_sigma, exponent), ctx));
  if (f == fn_asin || f == fn_acos) {
    // asin: pi/2 + sigma i ln(g + sqrt(g^2 - 1)) beyond 1, and its odd
    // image beyond -1; acos = pi/2 - asin.
    gen arcsine;
    if (place == cut_place::real_above_one)
      arcsine = gen_add(const_half_pi, gen_mul(gen_mul(s, i), cmd_ln(gen_add(g, root_g2_minus_1), ctx)));
    else
      arcsine = gen_add(gen_neg(const_half_pi), gen_mul(gen_mul(s, i), cmd_ln(gen_add(gen_neg(g), root_g2_minus_1), ctx)));
    return f == fn_asin ? arcsine : gen_sub(const_half_pi, arcsine);
  }
  if (f == fn_atanh) {
    // (ln(1 + g) - ln(1 - g))/2 with the logarithm across its cut taken
    // from the side.
    const gen logs = place == cut_place::real_above_one
                         ? gen_sub(cmd_ln(gen_add(gen(1), g), ctx), cmd_ln(gen_sub(g, gen(1)), ctx))
                         : gen_sub(cmd_ln(gen_sub(gen(-1), g), ctx), cmd_ln(gen_sub(gen(1), g), ctx));
    return gen_div(gen_add(logs, i_pi_sigma), gen(2));
  }
  if (f == fn_acosh) {
    if (place == cut_place::real_inside_one) return gen_mul(gen_mul(s, i), cmd_acos(g, ctx));
    return gen_add(cmd_ln(gen_add(gen_neg(g), root_g2_minus_1), ctx), i_pi_sigma);
  }
  if (f == fn_atan) {
    // sigma pi/2 + (i/2)(ln(1 - i g) - ln(-1 - i g)) above i, and with the
    // logarithms' arguments negated below -i.
    const gen ig = gen_mul(i, g);
    const gen logs = place == cut_place::imaginary_above_i
                         ? gen_sub(cmd_ln(gen_sub(gen(1), ig), ctx), cmd_ln(gen_sub(gen(-1), ig), ctx))
                         : gen_sub(cmd_ln(gen_sub(ig, gen(1)), ctx), cmd_ln(gen_add(gen(1), ig), ctx));
    return gen_add(gen_mul(s, const_half_pi), gen_mul(gen_div(i, gen(2)), logs));
  }
  if (f == fn_asinh) {
    // -i asin(i g), the arcsine taken beside its own cut.
    const gen ig = gen_mul(i, g);
    const gen root = cmd_sqrt(gen_sub(gen_neg(gen_mul(g, g)), gen(1)), ctx);
    const gen i_half_pi = gen_mul(i, const_half_pi);
    if (place == cut_place::imaginary_above_i)
      return gen_add(i_half_pi, gen_mul(s, cmd_ln(gen_add(gen_neg(ig), root), ctx)));
    return gen_add(gen_neg(i_half_pi), gen_mul(s, cmd_ln(gen_add(ig, root), ctx)));
  }
  return symbol_undef;
}

bool is_cut_function(const function_ref& f) {
  return f == fn_ln || f == fn_pow || f == fn_asin || f == fn_acos || f == fn_atan || f == fn_asinh || f == fn_acosh ||
         f == fn_atanh;
}

// The limit of g from the side (g continuous there: its own cut nodes are
// already replaced), by substitution where that gives a finite value.
gen argument_limit(const gen& g, const gen& x, const gen& a, int side, const eval_context* ctx) {
  if (!gen_is_inf(a)) {
    try {
      const gen v = cmd_non_recursive_normal(gen_eval(subst(g, x, a, false, ctx), eval_context_eval_level(ctx), ctx), ctx);
      if (!gen_has_inf_or_undef(v) && !gen_contains(v, x)) return v;
    } catch (const std::runtime_error& error) {
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
    }
  }
  return limit_or_undef(g, x, a, side, ctx);
}

// The sign of the imaginary (or the real) part of g at a point beside a
// on the side, computed with long floats apart from the symbolic parts:
// 1 or -1; 3 or -3 for a part too small beside the rest to tell from
// rounding (where the argument runs along the cut), of that sign; 0 for a
// zero part; 2 when g has no numeric value there.
int numeric_side_sign(const gen& g, const gen& x, const gen& a, int side, bool imaginary_part, const eval_context* ctx) {
  gen point;
  if (gen_is_plus_infinity(a))
    point = gen(10000);
  else if (gen_is_minus_infinity(a))
    point = gen(-10000);
  else
    point = gen_add(a, gen_div(gen(side), gen(1000000)));
  gen v;
  try {
    if (!gen_try_evalf_decision(subst(g, x, point, false, ctx), v, ctx)) return 2;
  } catch (const std::runtime_error& error) {
    if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
    return 2;
  }
  gen re = v, im(0);
  if (v.type == _COMPLEX) {
    re = v.pair()[0];
    im = v.pair()[1];
  }
  const gen t = imaginary_part ? im : re;
  if (gen_is_zero(t)) return 0;
  const gen size = gen_add(gen(1), gen_add(gen_abs(re, ctx), gen_abs(im, ctx)));
  const gen noise = gen_mul(size, gen_evalf_digits(gen(1e-20), 100));
  const int tiny = gen_is_strictly_positive(gen_sub(noise, gen_abs(t, ctx)), ctx) ? 3 : 1;
  if (gen_is_strictly_positive(t, ctx)) return tiny;
  if (gen_is_strictly_positive(gen_neg(t), ctx)) return -tiny;
  return 2;
}

// The form of the side whose values the function takes on its cut at L,
// for g running along the cut: the expansions of an inverse
// trigonometric function there mixed the branches (the value of asin at 2
// is that from above, the derivative its Taylor coefficients take from
// 1/sqrt(1 - x^2) that from below). The node itself when no side's value
// is told apart.
gen form_along_cut(const gen& node, const function_ref& f, const gen& g, const gen& exponent, const gen& L,
                   cut_place place, const eval_context* ctx) {
  gen on_cut;
  if (!gen_try_evalf_decision(function_ref_call(f, L, ctx), on_cut, ctx)) return node;
  for (int sigma : {1, -1}) {
    gen beside;
    if (!gen_try_evalf_decision(form_beside_cut(f, L, exponent, place, sigma, ctx), beside, ctx)) continue;
    const gen gap = gen_abs(gen_sub(beside, on_cut), ctx);
    const gen scale = gen_add(gen(1), gen_abs(on_cut, ctx));
    if (gen_is_strictly_positive(gen_sub(gen_mul(scale, gen_evalf_digits(gen(1e-20), 100)), gap), ctx))
      return form_beside_cut(f, g, exponent, place, sigma, ctx);
  }
  return node;
}

// The node f(g) (f(g, exponent) for a power) replaced for the side, or the
// node itself when g does not tend to an inner point of the cut. With
// match_along_cut, an argument running along the cut takes the form of
// the side the values on the cut belong to.
gen node_beside_cut(const gen& node, const gen& x, const gen& a, int side, bool match_along_cut,
                    const eval_context* ctx) {
  const function_ref& f = node.symb().operation;
  const gen& arg = node.symb().argument;
  gen g = arg, exponent;
  if (f == fn_pow) {
    if (!is_pair(arg)) return node;
    g = arg.vect()[0];
    exponent = arg.vect()[1];
    if (!gen_contains(g, x)) return node;
    if (!gen_contains(exponent, x)) {
      // Integer powers have no cut; an exponent of unknown value is left.
      if (gen_is_integer(exponent)) return node;
      gen e;
      if (!gen_try_evalf_decision(exponent, e, ctx)) return node;
      const gen ed = gen_evalf_double(e, 1, ctx);
      if (ed.type != _DOUBLE_ || ed.dbl == std::round(ed.dbl)) return node;
    }
  } else if (arg.type == _VECT) {
    return node;
  }
  const gen L = argument_limit(g, x, a, side, ctx);
  if (gen_has_inf_or_undef(L) || gen_contains(L, x)) return node;
  const cut_place place = place_on_cut(f, L, ctx);
  if (place == cut_place::none) return node;
  const bool real_axis = on_real_axis(place);
  gen t = real_axis ? cmd_im(g, ctx) : cmd_re(g, ctx);
  t = cmd_non_recursive_normal(limit_resolve_signs(t, x, a, side, ctx), ctx);
  const int numeric = numeric_side_sign(g, x, a, side, real_axis, ctx);
  if (gen_is_zero(t)) {
    // Along the cut: the value on it is the limit.
    if (numeric != 0 && numeric != 3 && numeric != -3) raise_limit_undecided("the side of a branch cut", ctx);
    if (!match_along_cut || f == fn_ln || f == fn_pow) return node;
    return form_along_cut(node, f, g, exponent, L, place, ctx);
  }
  const gen s = sign_near_zero(t, x, a, side, ctx);
  if (!(gen_is_one(s) || gen_is_minus_one(s)) || (numeric != s.val && numeric != 3 * s.val))
    raise_limit_undecided("the side of a branch cut", ctx);
  return form_beside_cut(f, g, exponent, place, s.val, ctx);
}

gen rewrite_beside_cuts(const gen& e, const gen& x, const gen& a, int side, bool match_along_cut,
                        const eval_context* ctx) {
  check_stack_depth();
  if (!gen_contains(e, x)) return e;
  if (e.type == _VECT) {
    vecteur v;
    for (const gen& g : e.vect()) v.push_back(rewrite_beside_cuts(g, x, a, side, match_along_cut, ctx));
    return gen_from_vecteur(std::move(v), e.subtype);
  }
  if (e.type != _SYMB) return e;
  const gen arg = rewrite_beside_cuts(e.symb().argument, x, a, side, match_along_cut, ctx);
  const gen node = gen_equal(arg, e.symb().argument) ? e : gen_symbolic(e.symb().operation, arg);
  if (!is_cut_function(node.symb().operation)) return node;
  return node_beside_cut(node, x, a, side, match_along_cut, ctx);
}

bool has_cut_function(const gen& e, const gen& x) {
  for (const gen& node : gen_collect_nodes_of_ops(e, std::vector<function_ref>{fn_ln, fn_pow, fn_asin, fn_acos, fn_atan,
                                                                                fn_asinh, fn_acosh, fn_atanh}))
    if (gen_contains(node, x)) return true;
  return false;
}

}  // namespace

gen limit_beside_cuts(const gen& h, const gen& x, const gen& a, int side, const eval_context* ctx, bool match_along_cut) {
  if (!eval_context_angle_radian(ctx) || !has_cut_function(h, x)) return h;
  return rewrite_beside_cuts(h, x, a, side, match_along_cut, ctx);
}

}  // namespace zarn
