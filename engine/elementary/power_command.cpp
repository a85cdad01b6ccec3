// Handlers of the power operator, its derivatives, "&^", "&*" and the
// square.
#include "elementary/power_command.h"

#include <functional>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "elementary/operator_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The two elements of the argument of a power derivative.
const vecteur& power_pair(const gen& args) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  if (args.vect().size() != 2) raise_bad_argument_value_msg("bad pow " + gen_print_default(args));
  return args.vect();
}

// A number, or a root of a rational number (sqrt(5) is 5^(1/2)): a factor
// whose integer powers are numbers and roots again.
bool is_numeric_root(const gen& g) {
  if (g.type <= _COMPLEX || g.type == _FRAC) return true;
  if (!gen_is_symbolic_of(g, fn_pow) || !is_pair(g.symb().argument)) return false;
  const gen& base = g.symb().argument.vect()[0];
  return (gen_is_plain_integer(base) || base.type == _FRAC) && g.symb().argument.vect()[1].type == _FRAC;
}

// The product node a whose factors are all numbers, roots of rational
// numbers and their inverses (sqrt(5)/2 is sqrt(5)*inv(2)): the constant
// that the arithmetic keeps as a product. Its power is the product of the
// powers of its factors, a number and roots again.
bool is_numeric_factor(const gen& f) {
  if (gen_is_symbolic_of(f, fn_inv) || gen_is_symbolic_of(f, fn_minus)) return is_numeric_factor(f.symb().argument);
  return is_numeric_root(f);
}

bool is_numeric_product(const gen& a) {
  if (!gen_is_symbolic_of(a, fn_times) || a.symb().argument.type != _VECT) return false;
  for (const gen& f : a.symb().argument.vect())
    if (!is_numeric_factor(f)) return false;
  return true;
}

// f^n for a factor of such a product.
gen numeric_factor_power(const gen& f, int n, const eval_context* ctx) {
  if (gen_is_symbolic_of(f, fn_inv)) return gen_inv(numeric_factor_power(f.symb().argument, n, ctx), ctx);
  if (gen_is_symbolic_of(f, fn_minus)) {
    const gen p = numeric_factor_power(f.symb().argument, n, ctx);
    return n % 2 != 0 ? gen_neg(p) : p;
  }
  return gen_pow(f, gen(n), ctx);
}

bool is_number(const gen& g) { return g.type <= _COMPLEX || g.type == _FRAC; }

// The powers of the factors, split into one number c and the other factors
// (roots); the product written as the arithmetic prints a constant, the
// roots first and a rational c as numerator and denominator around them:
// (sqrt(2)/2)^3 is sqrt(2)/4, (sqrt(5)/2)^3 is 5*sqrt(5)/8.
gen numeric_product_power(const gen& a, int n, const eval_context* ctx) {
  gen c(1);
  vecteur roots;
  std::function<void(const gen&)> take = [&](const gen& f) {
    if (is_number(f)) {
      c = gen_mul(c, f);
    } else if (gen_is_symbolic_of(f, fn_inv) && is_number(f.symb().argument)) {
      c = gen_div(c, f.symb().argument);
    } else if (gen_is_symbolic_of(f, fn_minus)) {
      c = gen_neg(c);
      take(f.symb().argument);
    } else if (gen_is_symbolic_of(f, fn_times) && f.symb().argument.type == _VECT) {
      for (const gen& g : f.symb().argument.vect()) take(g);
    } else {
      roots.push_back(f);
    }
  };
  for (const gen& f : a.symb().argument.vect()) take(numeric_factor_power(f, n, ctx));
  if (roots.empty() || gen_is_zero(c)) return c;
  gen rest = roots.front();
  for (std::size_t i = 1; i < roots.size(); ++i) rest = gen_mul(rest, roots[i]);
  if (c.type == _FRAC && gen_is_plain_integer(c.frac().num) && gen_is_plain_integer(c.frac().den))
    return gen_div(gen_mul(c.frac().num, rest), c.frac().den);
  return gen_mul(c, rest);
}

}  // namespace

gen cmd_pow(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return args;
  const vecteur& v = args.vect();
  if (v.size() != 2) raise_bad_argument_value_msg("bad pow " + gen_print_default(args));
  const gen& a = v[0];
  const gen& b = v[1];
  if (b.type == _SMALLINT_) {
    if (b.val == 1) return a;
    // x^n stays the node x^n: it is never expanded here. The unsigned
    // infinity goes on to gen_pow, which knows its powers.
    if (a.type == _IDNT) {
      if (gen_is_undef(a)) return a;
      if (!gen_is_infinity_symbol(a)) return b.val == 0 ? gen(1) : gen_symbolic(fn_pow, args);
    }
    // (x+1)^n and (x*y)^n stay nodes too; +infinity is a + node in form
    // only. A product of numbers and roots is a constant, whose power is
    // one too: (sqrt(5)/2)^2 is 5/4.
    if (b.val != 0 && is_numeric_product(a)) return numeric_product_power(a, b.val, ctx);
    // The same for the negation of such a constant: (-sqrt(2))^2 is 2.
    if (b.val != 0 && gen_is_symbolic_of(a, fn_minus)) {
      const gen& u = a.symb().argument;
      const bool product = is_numeric_product(u);
      if (product || (u.type == _SYMB && is_numeric_root(u))) {
        const gen p = product ? numeric_product_power(u, b.val, ctx) : gen_pow(u, b, ctx);
        return b.val % 2 != 0 ? gen_neg(p) : p;
      }
    }
    if (a.type == _SYMB && !gen_is_inf(a) && (a.symb().operation == fn_plus || a.symb().operation == fn_times))
      return b.val == 0 ? gen(1) : gen_symbolic(fn_pow, args);
  }
  return gen_pow(a, b, ctx);
}

gen pow_derivative_base(const gen& args, const eval_context* ctx) {
  const vecteur& v = power_pair(args);
  const gen& a = v[0];
  const gen& b = v[1];
  // A symbolic, rational or complex exponent keeps the power as it stands.
  if (b.type > _LONGFLOAT) return gen_mul(gen_div(b, a), gen_symbolic(fn_pow, args));
  return gen_mul(b, gen_pow(a, gen_sub(b, gen(1)), ctx));
}

gen pow_derivative_exponent(const gen& args, const eval_context* ctx) {
  const vecteur& v = power_pair(args);
  return gen_mul(cmd_ln(v[0], ctx), gen_pow(v[0], v[1], ctx));
}

gen cmd_ampersand_power(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_type(nullptr);
  const gen& base = args.vect()[0];
  if (gen_is_matrix(base)) return gen_pow(base, args.vect()[1], ctx);
  return gen_symbolic(fn_pow, args);
}

gen cmd_ampersand_multiply(const gen& args) {
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_value(nullptr);
  return gen_mul(args.vect()[0], args.vect()[1]);
}

gen cmd_sq(const gen& x) { return gen_pow_int(x, 2); }

gen sq_derivative(const gen& x) { return gen_mul(gen(2), x); }

}  // namespace zarn
