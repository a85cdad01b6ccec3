// A polynomial times a power of tan or sec of a linear argument, by the
// reduction formulas of integration by parts:
//   tan^n = tan^(n-2) sec^2 - tan^(n-2), and
//   int P tan^(n-2) sec^2 = P tan^(n-1)/(a (n-1)) - int P' tan^(n-1)/(a (n-1));
//   int P sec^n = P sec^(n-2) tan/(a (n-1)) - int P' sec^(n-2) tan/(a (n-1))
//                 + (n-2)/(n-1) int P sec^(n-2),
//   int Q sec^m tan = Q sec^m/(a m) - int Q' sec^m/(a m),
// for u = a x + b. Each step lowers the power or the degree of the
// polynomial; what is left at the end, int Q tan(u) or int Q sec(u) with Q
// not constant, has no elementary antiderivative and is the remainder.
// The other methods take such products to the exponential form, whose
// result is complex and whose remainder is larger.
#include "arith/arith.h"
#include "calculus/derive.h"
#include "elementary/command_table.h"
#include "integration/integrate_core.h"
#include "integration/linearity.h"
#include "integration/methods.h"
#include "integration/primitives.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "poly/poly_first_var.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/function_ref.h"
#include "values/numbers.h"

namespace zarn {

namespace {

struct trig_power {
  bool sec = false;  // sec(u)^n, else tan(u)^n
  int n = 0;
  gen u, a;          // u = a x + b
};

// P is a polynomial in x (its denominator is free of x).
bool is_polynomial_in(const gen& P, const gen& x, const eval_context* ctx) {
  if (!gen_is_rational_in(P, x)) return false;
  vecteur l{x};
  lvar_collect(P, l);
  const fraction f = sym2r_fraction(P, l, ctx);
  return f.den.type != _POLYNOME || polynome_first_degree(f.den.poly()) == 0;
}

// f is tan(u)^n, tan(u), cos(u)^(-n), 1/cos(u)^n or 1/cos(u), n >= 1 and u
// linear in x.
bool read_trig_power(const gen& f, const gen& x, trig_power& t, const eval_context* ctx) {
  gen base = f;
  int n = 1;
  bool inverted = false;
  if (gen_is_symbolic_of(base, fn_inv)) {
    base = base.symb().argument;
    inverted = true;
  }
  if (gen_is_symbolic_of(base, fn_pow) && is_pair(base.symb().argument)) {
    const gen& k = base.symb().argument.vect()[1];
    if (k.type != _SMALLINT_ || k.val == 0) return false;
    n = k.val;
    base = base.symb().argument.vect()[0];
  }
  if (inverted) n = -n;
  gen b;
  if (gen_is_symbolic_of(base, fn_tan) && n >= 1) {
    t.sec = false;
  } else if (gen_is_symbolic_of(base, fn_cos) && n <= -1) {
    t.sec = true;
    n = -n;
  } else {
    return false;
  }
  t.n = n;
  t.u = base.symb().argument;
  return gen_is_linear_in(t.u, x, t.a, b, ctx) && !gen_is_zero(t.a);
}

class reducer {
 public:
  reducer(const gen& x, const gen& u, const gen& a, const eval_context* ctx)
      : x_(x), a_(a), ctx_(ctx), tan_(function_ref_call(fn_tan, u, ctx)),
        sec_(gen_inv(function_ref_call(fn_cos, u, ctx), ctx)) {}

  // int P tan(u)^n; what has no closed form is added to rest.
  gen tan_power(const gen& P, int n, gen& rest) {
    check_stack_depth();
    check_user_interruption();
    if (gen_is_zero(P)) return gen(0);
    if (n == 0) return polynomial(P);
    if (n == 1) {
      if (gen_is_constant_wrt(P, x_, ctx_))
        return gen_div(gen_mul(P, gen_neg(antiderivative_ln(function_ref_call(fn_cos, u(), ctx_), ctx_))), a_);
      rest = gen_add(rest, gen_mul(P, tan_));
      return gen(0);
    }
    const gen k = gen_mul(a_, gen(n - 1));
    const gen first = gen_div(gen_mul(P, gen_pow_int(tan_, n - 1)), k);
    gen r1(0), r2(0);
    const gen lower = tan_power(cmd_ratnormal(gen_div(derivative(P), k)), n - 1, r1);
    const gen last = tan_power(P, n - 2, r2);
    rest = gen_sub(gen_sub(rest, r1), r2);
    return gen_sub(gen_sub(first, lower), last);
  }

  // int P sec(u)^n.
  gen sec_power(const gen& P, int n, gen& rest) {
    check_stack_depth();
    check_user_interruption();
    if (gen_is_zero(P)) return gen(0);
    if (n == 0) return polynomial(P);
    if (n == 1) {
      if (gen_is_constant_wrt(P, x_, ctx_))
        return gen_div(gen_mul(P, antiderivative_ln(gen_add(sec_, tan_), ctx_)), a_);
      rest = gen_add(rest, gen_mul(P, sec_));
      return gen(0);
    }
    if (n == 2) {
      gen r1(0);
      const gen lower = tan_power(cmd_ratnormal(gen_div(derivative(P), a_)), 1, r1);
      rest = gen_sub(rest, r1);
      return gen_sub(gen_div(gen_mul(P, tan_), a_), lower);
    }
    const gen k = gen_mul(a_, gen(n - 1));
    const gen first = gen_div(gen_mul(gen_mul(P, gen_pow_int(sec_, n - 2)), tan_), k);
    const gen w = gen_div(gen(n - 2), gen(n - 1));
    gen r1(0), r2(0);
    const gen middle = sec_tan(cmd_ratnormal(gen_div(derivative(P), k)), n - 2, r1);
    const gen last = gen_mul(w, sec_power(P, n - 2, r2));
    rest = gen_add(gen_sub(rest, r1), gen_mul(w, r2));
    return gen_add(gen_sub(first, middle), last);
  }

 private:
  const gen& u() const { return tan_.symb().argument; }

  gen derivative(const gen& P) { return derive_wrt_identifier(P, x_, ctx_); }

  gen polynomial(const gen& P) {
    gen r(0);
    return integrate_by_linearity(P, x_, r, ctx_);
  }

  // int Q sec(u)^m tan(u), m >= 1.
  gen sec_tan(const gen& Q, int m, gen& rest) {
    if (gen_is_zero(Q)) return gen(0);
    const gen k = gen_mul(a_, gen(m));
    gen r1(0);
    const gen lower = sec_power(cmd_ratnormal(gen_div(derivative(Q), k)), m, r1);
    rest = gen_sub(rest, r1);
    return gen_sub(gen_div(gen_mul(Q, gen_pow_int(sec_, m)), k), lower);
  }

  const gen& x_;
  gen a_;
  const eval_context* ctx_;
  gen tan_, sec_;
};

}  // namespace

bool integrate_polynomial_tan_sec(const gen& e, const gen& x, gen& remains, gen& result, const eval_context* ctx) {
  if (!gen_is_symbolic_of(e, fn_times) || e.symb().argument.type != _VECT) return false;
  trig_power t;
  bool found = false;
  gen P(1);
  for (const gen& f : e.symb().argument.vect()) {
    trig_power candidate;
    if (!found && read_trig_power(f, x, candidate, ctx)) {
      t = candidate;
      found = true;
      continue;
    }
    P = gen_mul(P, f);
  }
  if (!found || gen_is_constant_wrt(P, x, ctx) || !is_polynomial_in(P, x, ctx)) return false;
  // A tan or sec in the polynomial's factors, or a power of one there, is
  // no polynomial: gen_is_rational_in has seen to that.
  reducer r(x, t.u, t.a, ctx);
  gen rest(0);
  // The steps leave many terms of one kind (x^2*tan(x)^2 from two
  // branches): collected in one normal form over the kernels.
  result = cmd_ratnormal(t.sec ? r.sec_power(P, t.n, rest) : r.tan_power(P, t.n, rest));
  remains = gen_add(remains, cmd_ratnormal(rest));
  return true;
}

}  // namespace zarn
