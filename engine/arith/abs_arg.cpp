// Modulus and argument of values.
//
// Numbers have their own rules; complex numbers go through sqrt(x^2 + y^2)
// and the angle through atan(y/x) corrected by quadrant. Symbolic nodes are
// looked at by operator first (abs(-x) = abs(x), abs(u^v) = abs(u)^v for a
// real v, abs of a product is the product of the moduli); what no rule
// covers goes through the real and imaginary parts when abs_by_re_im is on.
#include <algorithm>
#include <cstdint>

#include <mpfr.h>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "calculus/rewrite.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/index.h"
#include "arith/parts.h"
#include "arith/pow.h"
#include "elementary/commands.h"
#include "elementary/equation_sides.h"
#include "elementary/parts_commands.h"
#include "normal/normal.h"
#include "arith/fraction_pair.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The angle functions are defined in radians only.
void check_radian_mode(const eval_context* ctx) {
  if (!eval_context_angle_radian(ctx)) raise_bad_argument_value_msg("This function works only in radian mode");
}

// The rational normal form of a part. A real number (or an exact rational)
// is its own normal form, so it is kept as it is.
gen part_normal_form(const gen& x, const eval_context* ctx) {
  if (x.type <= _LONGFLOAT) return x;
  if (x.type == _FRAC && x.frac().num.type <= _LONGFLOAT && x.frac().den.type <= _LONGFLOAT) return x;
  return cmd_non_recursive_normal(x, ctx);
}

// pi/2 as a double: the approximate value of the constant pi/2.
constexpr double half_pi_double = 1.5707963267948966;

// The angle of x + i y for real numbers of which one at least is a long
// float, not both zero: atan2 at the larger precision of the two. (The
// general way loses it: the signs of long floats are doubles, and a
// quotient of equal long floats is the exact 1, whose atan is pi/4.)
gen long_float_angle(const gen& x, const gen& y) {
  long bits = 2;
  for (const gen* part : {&x, &y})
    if (part->type == _LONGFLOAT) bits = std::max(bits, part->lf().precision());
  const real_object rx = real_object_from_gen(x, static_cast<int>(bits));
  const real_object ry = real_object_from_gen(y, static_cast<int>(bits));
  mpfr_t a;
  mpfr_init2(a, static_cast<mpfr_prec_t>(bits));
  mpfr_atan2(a, ry.number, rx.number, MPFR_RNDN);
  const real_object r(a);
  mpfr_clear(a);
  return gen_from_real_object(r);
}

// The sign of a real number (tags 0 to 3): 1, -1, or 0 for zero.
int real_number_sign(const gen& g, const eval_context* ctx) {
  if (gen_is_zero(g)) return 0;
  return gen_is_positive(g, ctx) ? 1 : -1;
}

// g holds a node im(u^v) or im(sqrt(u)): a part left open because the
// sign of the radicand is not known.
bool has_open_radical_part(const gen& g) {
  for (const gen& n : gen_collect_nodes_of_op(g, fn_im)) {
    const gen& a = n.symb().argument;
    if (gen_is_symbolic_of(a, fn_pow) || gen_is_symbolic_of(a, fn_sqrt)) return true;
  }
  return false;
}

// g holds a node re(u) or im(u) of a u other than an identifier: a part
// left open, which may vanish at some points and not at others.
bool has_open_part(const gen& g) {
  for (const function_ref& op : {fn_re, fn_im})
    for (const gen& n : gen_collect_nodes_of_op(g, op))
      if (n.symb().argument.type != _IDNT) return true;
  return false;
}

}  // namespace

gen gen_abs(const gen& g, const eval_context* ctx) {
  check_stack_depth();
  if (gen_is_symbolic_of(g, fn_equal)) return equation_apply_to_sides(g, gen_abs, ctx);
  switch (g.type) {
    case _SMALLINT_: return g.val >= 0 ? g : gen_neg(g);
    case _DOUBLE_: {
      // The sign bit cleared: -0.0 gives 0.0, a NaN keeps its payload.
      gen r(g.dbl);
      r.bits &= ~(std::uint64_t(1) << 63);
      return r;
    }
    case _BIGINT: return mpz_sgn(gen_mpz(g)) < 0 ? gen_neg(g) : g;
    case _LONGFLOAT: return gen_from_real_object(g.lf().abs());
    case _COMPLEX:
      return function_ref_call(fn_sqrt, gen_add(gen_square(g.pair()[0]), gen_square(g.pair()[1])), ctx);
    case _IDNT: return gen_abs_general(g, ctx);
    case _VECT: return vecteur_max_abs(g.vect(), ctx);
    case _SYMB: return symbolic_abs(g.symb(), ctx);
    // The modulus of a Gaussian integer may share a factor with the
    // denominator (|3+4i|/5 is 1): the quotient is reduced.
    case _FRAC: return gen_div_ctx(gen_abs(g.frac().num, ctx), gen_abs(g.frac().den, ctx), ctx);
    case _USERTYPE: return g.user().abs(ctx);
    default: raise_bad_argument_type_msg("Abs");
  }
}

gen gen_abs_general(const gen& g, const eval_context* ctx) {
  if (gen_is_inf(g)) return plus_infinity;
  if (gen_is_undef(g)) return g;
  if (!eval_context_abs_by_re_im(ctx)) return gen_symbolic(fn_abs, g);
  const gen y = cmd_im(g, ctx);
  if (gen_is_zero(y)) return gen_abs_by_sign(g, ctx);
  // With real variables an imaginary part still holding a node im(...)
  // is undecided (a root of a real of unknown sign): the modulus stays
  // the node abs(g), true at every point, rather than a form through
  // parts nothing further resolves.
  if (!eval_context_complex_variables(ctx) && has_open_radical_part(y)) return gen_symbolic(fn_abs, g);
  return function_ref_call(fn_sqrt, gen_add(gen_pow_int(cmd_re(g, ctx), 2), gen_pow_int(y, 2)), ctx);
}

gen symbolic_abs(const symbolic_node& s, const eval_context* ctx) {
  const function_ref& op = s.operation;
  const gen& x = s.argument;
  if (op == fn_abs) return gen_from_symbolic_node(s);
  if (op == fn_minus) return gen_abs(x, ctx);
  if (eval_context_complex_mode(ctx)) {
    if (op == fn_ln && eval_context_ln_abs_antiderivative(ctx)) return gen_symbolic(fn_abs, gen_from_symbolic_node(s));
    if (op == fn_exp) return function_ref_call(fn_exp, cmd_re(x, ctx), ctx);
  } else {
    // ln(u) is real only for u > 0; |exp(u)| = exp(re(u)) and
    // |sqrt(u)| = sqrt(|u|) hold for every u, a real u of either sign too.
    if (op == fn_ln) {
      if (gen_is_strictly_positive(x, ctx)) return gen_abs_by_sign(gen_from_symbolic_node(s), ctx);
      return gen_symbolic(fn_abs, gen_from_symbolic_node(s));
    }
    if (op == fn_exp && !gen_contains_complex(gen_from_symbolic_node(s))) {
      const gen r = cmd_re(x, ctx);
      if (gen_equal(r, x)) return gen_from_symbolic_node(s);
      return function_ref_call(fn_exp, r, ctx);
    }
    if (op == fn_sqrt && !gen_contains_complex(gen_from_symbolic_node(s))) {
      const gen m = gen_abs(x, ctx);
      if (gen_equal(m, x)) return gen_from_symbolic_node(s);
      return function_ref_call(fn_sqrt, m, ctx);
    }
  }
  // Rules by the shape of the node.
  if (op == fn_pow && x.type == _VECT && x.vect().size() == 2 && gen_is_zero(cmd_im(x.vect()[1], ctx))) {
    const gen base = gen_abs(x.vect()[0], ctx);
    // A base that came out a number (an exact 0 proven from a constant)
    // is raised at once: abs(sqrt(u)) for u = 0 is 0, not sqrt(0).
    if (base.type <= _LONGFLOAT) return gen_pow(base, x.vect()[1], ctx);
    return gen_symbolic(op, gen_from_vecteur(vecteur_of2(base, x.vect()[1]), VECT_LIST));
  }
  if (op == fn_inv) return gen_inv(gen_abs(x, ctx), ctx);
  if (op == fn_times) return gen_symbolic(fn_times, apply_elementwise_ctx_ref(x, ctx, gen_abs));
  return gen_abs_general(gen_from_symbolic_node(s), ctx);
}

gen cmd_arg(const gen& g, const eval_context* ctx) {
  check_stack_depth();
  if (gen_is_symbolic_of(g, fn_equal)) return equation_apply_to_sides(g, cmd_arg, ctx);
  check_radian_mode(ctx);
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT: return gen_is_positive(g, ctx) ? gen(0) : symbol_pi;
    case _COMPLEX:
    case _IDNT:
    case _SYMB: return gen_arg_general(g, ctx);
    case _VECT: return vecteur_arg(g.vect(), ctx);
    case _FRAC: {
      const gen& num = g.frac().num;
      const gen& den = g.frac().den;
      // A rational number lies on the real axis: its angle is 0 or pi,
      // whichever part carries the sign (1/-2 is negative, its angle pi and
      // not arg(1) - arg(-2) = -pi).
      if (num.type <= _LONGFLOAT && den.type <= _LONGFLOAT)
        return real_number_sign(num, ctx) * real_number_sign(den, ctx) < 0 ? symbol_pi : gen(0);
      return gen_sub(cmd_arg(num, ctx), cmd_arg(den, ctx));
    }
    case _USERTYPE: return g.user().arg();
    default: raise_bad_argument_type_msg("Arg");
  }
}

gen gen_arg_general(const gen& g, const eval_context* ctx) {
  const gen x = part_normal_form(gen_re(g, ctx), ctx);
  const gen y = part_normal_form(gen_im(g, ctx), ctx);
  if ((x.type == _LONGFLOAT || y.type == _LONGFLOAT) && x.type <= _LONGFLOAT && y.type <= _LONGFLOAT &&
      x.type != _DOUBLE_ && y.type != _DOUBLE_ && !(gen_is_zero(x) && gen_is_zero(y)))
    return long_float_angle(x, y);
  if (gen_is_zero(x)) {
    if (gen_is_zero(y)) return symbol_undef;
    return gen_mul(half_pi, gen_sign(y, ctx));
  }
  if (gen_is_zero(y)) return gen_mul(gen_sub(gen_one, gen_sign(x, ctx)), half_pi);
  // atan(y/x) lies in (-pi/2, pi/2); a left half-plane point turns by pi
  // towards the side of y.
  // An imaginary part left open, or written through signs (the angle of a
  // real of unknown sign), may be 0 where x < 0, where the angle is pi: its
  // sign then counts as 1 (sign(y) + 1 - sign(y)^2).
  gen side = gen_sign(y, ctx);
  if (has_open_part(y) || !gen_collect_nodes_of_op(y, fn_sign).empty()) side = gen_sub(gen_add(side, gen_one), gen_pow_int(side, 2));
  const gen turn = gen_mul(gen_sub(gen_one, gen_sign(x, ctx)), side);
  const gen principal = function_ref_call(fn_atan, gen_div(y, x), ctx);
  if (x.type == _DOUBLE_ || y.type == _DOUBLE_)
    return gen_eval(gen_add(principal, gen_mul(turn, gen(half_pi_double))), 1, ctx);
  return gen_add(principal, gen_mul(turn, half_pi));
}

gen vecteur_arg(const vecteur& v, const eval_context* ctx) {
  check_stack_depth();
  vecteur out;
  out.reserve(v.size());
  for (const gen& e : v) out.push_back(cmd_arg(e, ctx));
  return gen_from_vecteur(std::move(out), VECT_LIST);
}

}  // namespace zarn
