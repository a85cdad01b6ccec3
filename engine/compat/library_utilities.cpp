#include "compat/library_utilities.h"

#include <gmp.h>

#include <chrono>
#include <cmath>
#include <string>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/neg.h"
#include "compat/library_commands.h"
#include "elementary/command_table.h"
#include "elementary/modular_commands.h"
#include "elementary/sto.h"
#include "normal/commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "poly/fraction.h"
#include "prog/command_table.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

bool is_sequence_of(const gen& g, std::size_t size) {
  return g.type == _VECT && g.subtype == VECT_SEQUENCE && g.vect().size() == size;
}

// The remainder of n by 2 is a recognisable zero.
bool remainder_by_two_is_zero(const gen& n) { return gen_is_zero(gen_smod(n, gen(2))); }

// floor through the registered command, so that every kind of value it
// knows is truncated the same way.
gen floor_of(const gen& x, const eval_context* ctx) { return function_ref_call(fn_floor, x, ctx); }

// The integer nearest to d toward zero; d is finite.
gen double_truncated(double d) {
  mpz_t z;
  mpz_init_set_d(z, std::trunc(d));
  gen result = gen_from_mpz_narrowed(z);
  mpz_clear(z);
  return result;
}

[[noreturn]] void raise_image_error() {
  raise_bad_argument_value_msg("File not found or unrecognized image file format");
}

}  // namespace

namespace {

bool is_real_number(const gen& g) {
  return g.type == _SMALLINT_ || g.type == _BIGINT || g.type == _DOUBLE_ || g.type == _LONGFLOAT || g.type == _FRAC;
}

// The parity of n: 1 for odd, 0 for even, -1 for neither (a number that is
// no integer: 5/2 and 2.5 are neither odd nor even) and -2 when it cannot be
// told (a name, whose remainder by 2 is no number).
int parity(const gen& n) {
  if (is_real_number(n)) {
    if (n.type == _FRAC) return -1;
    // An approximate integer has the parity of that integer (the remainder
    // of a double is not reduced).
    gen integer = n;
    if (n.type == _DOUBLE_) {
      if (!(std::isfinite(n.dbl) && std::trunc(n.dbl) == n.dbl)) return -1;
      integer = double_truncated(n.dbl);
    } else if (n.type == _LONGFLOAT) {
      integer = cmd_trunc(n, nullptr);
      if (!gen_is_integer(integer) || !gen_is_zero(gen_sub(n, integer))) return -1;
    }
    return remainder_by_two_is_zero(integer) ? 0 : 1;
  }
  const gen r = gen_smod(n, gen(2));
  if (gen_is_zero(r)) return 0;
  if (is_real_number(r)) return 1;
  return -2;
}

}  // namespace

gen cmd_odd(const gen& n, const eval_context*) {
  const int p = parity(n);
  if (p == -2) return gen_symbolic(fn_odd, n);
  return gen(p == 1 ? 1 : 0);
}

gen cmd_even(const gen& n, const eval_context*) {
  const int p = parity(n);
  if (p == -2) return gen_symbolic(fn_even, n);
  return gen(p == 0 ? 1 : 0);
}

gen cmd_trunc(const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (x.type == _VECT) {
    vecteur result;
    result.reserve(x.vect().size());
    for (const gen& element : x.vect()) result.push_back(cmd_trunc(element, ctx));
    return gen_from_vecteur(std::move(result), x.subtype);
  }
  // Integers, fractions and finite doubles are truncated directly; this
  // gives what -floor(-x) or floor(x) gives for them.
  if (x.type == _SMALLINT_ || x.type == _BIGINT) return x;
  if (x.type == _FRAC) return gen_iquo(x.frac().num, x.frac().den);
  if (x.type == _DOUBLE_ && std::isfinite(x.dbl)) return double_truncated(x.dbl);
  const gen opposite = gen_neg(x);
  if (gen_is_strictly_positive(opposite, ctx)) return gen_neg(floor_of(opposite, ctx));
  // floor truncates toward zero only where x is not negative: a value of
  // unknown sign keeps its truncation unevaluated.
  if (gen_is_positive(x, ctx)) return floor_of(x, ctx);
  if (x.type == _LONGFLOAT || x.type == _DOUBLE_) return floor_of(x, ctx);
  return gen_symbolic(fn_trunc, x);
}

gen cmd_makemod(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_type(ctx);
  const gen& a = args.vect()[0];
  const gen& m = args.vect()[1];
  if (gen_is_zero(m)) return gen_strip_modulus(a);
  if (!gen_is_integer(a) || !gen_is_integer(m)) raise_bad_argument_type(ctx);
  return gen_makemod(a, m);
}

gen equation_side(const gen& e, int side) {
  if ((gen_is_symbolic_of(e, fn_equal) || gen_is_symbolic_of(e, fn_interval)) && e.symb().argument.type == _VECT &&
      e.symb().argument.vect().size() == 2)
    return e.symb().argument.vect()[side];
  raise_bad_argument_value(nullptr);
}

gen cmd_lhs(const gen& e) { return equation_side(e, 0); }

gen cmd_rhs(const gen& e) { return equation_side(e, 1); }

gen cmd_assign(const gen& args, const eval_context* ctx) {
  check_stack_depth();
  if (is_sequence_of(args, 2)) return sto_assign(args.vect()[1], args.vect()[0], ctx);
  if (gen_is_symbolic_of(args, fn_equal) && args.symb().argument.type == _VECT &&
      args.symb().argument.vect().size() == 2) {
    const vecteur& sides = args.symb().argument.vect();
    return sto_assign(sides[1], sides[0], ctx);
  }
  if (args.type == _VECT) {
    vecteur results;
    results.reserve(args.vect().size());
    for (const gen& element : args.vect()) results.push_back(cmd_assign(element, ctx));
    return gen_from_vecteur(std::move(results), args.subtype);
  }
  raise_bad_argument_value(ctx);
}

gen cmd_about(const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (x.type == _VECT) {
    vecteur results;
    results.reserve(x.vect().size());
    for (const gen& element : x.vect()) results.push_back(cmd_about(element, ctx));
    return gen_from_vecteur(std::move(results), x.subtype);
  }
  if (x.type == _IDNT) return identifier_eval(gen_identifier(x), 1, x, const_cast<eval_context*>(ctx));
  return x;
}

gen cmd_cat(const gen& args, const eval_context* ctx) {
  std::string text;
  for (const gen& element : gen_to_vecteur(args))
    text += element.type == _STRING ? element.str() : gen_print(element, ctx);
  return gen_from_string(text);
}

gen cmd_divide(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  if (v.size() == 2) return function_ref_call(fn_quorem, args, ctx);
  const gen& selector = v.back();
  const std::size_t operand_count = v.size() == 4 ? 3 : 2;
  const gen operands = gen_from_vecteur(vecteur_from_range(v, 0, operand_count), VECT_SEQUENCE);
  if (gen_equal(selector, gen_from_text("Quo", ctx))) return function_ref_call(fn_quo, operands, ctx);
  if (gen_equal(selector, gen_from_text("Rem", ctx))) return function_ref_call(fn_rem, operands, ctx);
  if (v.size() == 4) return function_ref_call(fn_quorem, operands, ctx);
  if (v.size() == 3 && selector.type == _IDNT) return function_ref_call(fn_quorem, args, ctx);
  raise_bad_argument_value(ctx);
}

gen cmd_time(const gen& args, const eval_context* ctx) {
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE) return gen(eval_context_last_eval_time(ctx));
  using clock = std::chrono::steady_clock;
  const int level = eval_context_eval_level(ctx);
  // Each batch is ten times as long as the one before; a batch of at least
  // this duration gives a usable average.
  const double enough_seconds = 0.02;
  for (long batch = 1;; batch *= 10) {
    const clock::time_point start = clock::now();
    for (long i = 0; i < batch; ++i) gen_eval(args, level, ctx);
    const double seconds = std::chrono::duration<double>(clock::now() - start).count();
    if (seconds >= enough_seconds || batch >= 1000000000L) return gen(seconds / static_cast<double>(batch));
  }
}

gen cmd_Nullspace(const gen& x) { return gen_symbolic(fn_nullspace, x); }

gen cmd_Inverse(const gen& x) { return gen_symbolic(fn_inverse, x); }

gen cmd_Resultant(const gen& x) { return gen_symbolic(fn_resultant, x); }

gen cmd_reverse_rsolve(const gen& v) {
  if (v.type != _VECT) raise_bad_argument_value(nullptr);
  const vecteur c = reverse_rsolve_vecteur(v.vect(), true);
  // The recurrence with leading coefficient 1 (the list is never empty:
  // the empty sequence gives [1], and the first coefficient is not 0);
  // coefficients of a symbolic sequence in normal form.
  vecteur monic = modpoly_operator_div_scalar(c, c.front());
  for (gen& coefficient : monic) coefficient = cmd_ratnormal(coefficient);
  return gen_from_vecteur(std::move(monic), VECT_LIST);
}

gen cmd_readrgb(const gen& args, const eval_context* ctx) {
  const vecteur v = gen_to_vecteur(args);
  if (v.empty() || v.front().type != _STRING) raise_bad_argument_value(ctx);
  raise_image_error();
}

gen cmd_writergb(const gen& args, const eval_context* ctx) {
  const vecteur v = gen_to_vecteur(args);
  if (v.size() != 2 || v[0].type != _STRING || v[1].type != _VECT) raise_bad_argument_value(ctx);
  raise_image_error();
}

bool gen_shape_less(const gen& a, const gen& b) {
  check_stack_depth();
  if (a.type != _VECT || b.type != _VECT) return gen_is_greater(b, a, nullptr);
  const vecteur& u = a.vect();
  const vecteur& w = b.vect();
  if (u.size() != w.size()) return u.size() < w.size();
  for (std::size_t i = 0; i < u.size(); ++i)
    if (!gen_equal(u[i], w[i])) return gen_shape_less(u[i], w[i]);
  return false;
}

}  // namespace zarn
