#include "elementary/integer_commands.h"

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/gcd.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/pow.h"
#include "elementary/command_table.h"
#include "elementary/modular_commands.h"
#include "linalg/vector_ops.h"
#include "normal/normal.h"
#include "poly/cyclotomic.h"
#include "poly/fraction.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

gen pair_of(const gen& a, const gen& b) { return gen_from_vecteur(vecteur_of2(a, b)); }

// A big integer that fits is made immediate; other values are unchanged.
gen narrowed(const gen& g) { return g.type == _BIGINT ? gen_from_mpz_narrowed(gen_mpz(g)) : g; }

// A quotient by zero is refused before dividing; a remainder by zero is the
// dividend itself (a = 0 * 0 + a), as for the integer cores.
void refuse_zero_divisor(const gen& b) {
  if (gen_is_exactly_zero(b)) raise_bad_argument_value_msg("Division by 0");
}

gen iquo_truncated(const gen& a, const gen& b) {
  refuse_zero_divisor(b);
  return gen_iquo(a, b);
}

// The truncated division of Gaussian integers: gen_irem_quo for two
// integers; otherwise the quotient of gen_iquo (parts truncated by an
// integer divisor, rounded to the nearest by a complex one) and
// r = a - b q. b is not zero.
gen gaussian_irem_quo(const gen& a, const gen& b, gen& q) {
  if (gen_is_plain_integer(a) && gen_is_plain_integer(b)) {
    const gen r = gen_irem_quo(a, b, q);
    q = narrowed(q);
    return r;
  }
  q = gen_iquo(a, b);
  return gen_sub(a, gen_mul(b, q));
}

// The least common multiple of two integers, never negative when both are
// positive; 0 when either is 0 (the gcd is then not a divisor).
gen integer_lcm(const gen& a, const gen& b) {
  if (gen_is_exactly_zero(a) || gen_is_exactly_zero(b)) return gen_zero;
  return gen_mul(gen_iquo(a, gen_gcd(a, b)), b);
}

gen lcm_value(const gen& a, const gen& b) {
  if (gen_is_plain_integer(a) && gen_is_plain_integer(b)) return integer_lcm(a, b);
  return gen_lcm(a, b);
}

// The remainder of the truncated division, signed like the dividend: the
// pairwise rule of irem on the two rows of a matrix.
gen irem_plain(const gen& a, const gen& b) {
  if (gen_is_exactly_zero(b)) return a;
  if (!gen_is_gaussian_integer(a) || !gen_is_gaussian_integer(b)) return irem_value(a, b);
  gen q;
  return gaussian_irem_quo(a, b, q);
}

// r moved into 0..|b|-1 when it came out negative.
gen non_negative_residue(const gen& r, const gen& b) {
  if (!gen_is_strictly_positive(gen_neg(r), default_context)) return r;
  return gen_is_strictly_positive(b, default_context) ? gen_add(r, b) : gen_sub(r, b);
}

// The inverse of d modulo b, made non-negative.
gen non_negative_inverse(const gen& d, const gen& b) {
  const gen r = gen_invmod(d, b);
  return gen_is_positive(r, default_context) ? r : gen_add(r, b);
}

// irem of a symbolic node a by b.
gen irem_symbolic(const gen& a, const gen& b, const eval_context* ctx) {
  const function_ref& op = a.symb().operation;
  const gen& x = a.symb().argument;
  if (op == fn_pow && x.type == _VECT && x.vect().size() == 2) {
    const gen& base = x.vect()[0];
    const gen& e = x.vect()[1];
    const gen r = cmd_irem(pair_of(base, b), ctx);
    // A power of integers is reduced by a modular power, never expanded.
    if (gen_is_plain_integer(base) && gen_is_plain_integer(e)) return gen_powmod(r, e, b);
    return gen_pow(r, e, ctx);
  }
  if (op == fn_minus && x.type != _VECT) {
    // -x is congruent to (|b| - 1) x, whose remainder has no minus sign (b
    // is not 0: that product would be -x again). For a negative integer b
    // the factor b - 1 would be negative as well and the product another
    // negation, without end.
    // With a modulus that is not a number (-y) the remainders of the
    // product's terms meet negations again, and rewriting those grows the
    // expression without end: inside one rewrite, a further negation keeps
    // its remainder unevaluated.
    static thread_local bool rewriting_negation = false;
    if (rewriting_negation) return gen_symbolic(fn_irem, pair_of(a, b));
    const bool negative = gen_is_plain_integer(b) && gen_is_strictly_positive(gen_neg(b), ctx);
    const gen modulus = negative ? gen_neg(b) : b;
    struct rewrite_scope {
      rewrite_scope() { rewriting_negation = true; }
      ~rewrite_scope() { rewriting_negation = false; }
    } scope;
    return cmd_irem(pair_of(gen_mul(gen_sub(modulus, gen_one), x), b), ctx);
  }
  if ((op == fn_times || op == fn_plus) && x.type == _VECT)
    return function_ref_call(op, cmd_irem(pair_of(x, b), ctx), ctx);
  if (op == fn_inv) return non_negative_inverse(x, b);
  gen p = cmd_non_recursive_normal(gen_from_modular_pair(x, b), ctx);
  if (x.type == _VECT && p.type == _VECT && p.subtype != x.subtype) p = gen_with_subtype(p, x.subtype);
  return gen_strip_modulus(function_ref_call(op, p, ctx));
}

// The falling factorial of two immediate integers, with the rules for
// negative operands.
gen perm_integers(int n, int k) {
  if (n < k) return gen(0);
  if (n < 0) return symbol_undef;
  if (k < 0) return gen(0);
  return gen_falling_factorial(static_cast<unsigned>(n), static_cast<unsigned>(k));
}

}  // namespace

void check_2d_vecteur(const gen& g) {
  if (g.type != _VECT) raise_bad_argument_type_msg("check_2d_vecteur");
  if (g.vect().size() != 2) raise_bad_argument_value_msg("check_2d_vecteur");
}

gen cmd_factorial(const gen& x) {
  if (x.type == _VECT) return apply_elementwise(x, cmd_factorial);
  if (x.type == _SMALLINT_) {
    // n! = Gamma(n+1) has a pole at each negative integer, with the two
    // signs on its two sides: the unsigned infinity.
    if (x.val < 0) return symbol_infinity;
    return gen_factorial(static_cast<unsigned>(x.val));
  }
  return gen_symbolic(fn_factorial, x);
}

gen perm_pair(const gen& n, const gen& k) {
  if (n.type == _SMALLINT_ && k.type == _SMALLINT_) return perm_integers(n.val, k.val);
  return gen_symbolic(fn_perm, pair_of(n, k));
}

gen cmd_perm(const gen& args) {
  if (gen_is_matrix(args)) return apply_elementwise_pair(args.vect().front(), args.vect().back(), perm_pair);
  if (args.type == _VECT && args.vect().size() == 2 && args.vect()[0].type == _SMALLINT_ &&
      args.vect()[1].type == _SMALLINT_)
    return perm_integers(args.vect()[0].val, args.vect()[1].val);
  return gen_symbolic(fn_perm, args);
}

gen cmd_legendre_symbol(const gen& args) {
  check_2d_vecteur(args);
  return gen(gen_legendre(args.vect()[0], args.vect()[1]));
}

gen cmd_jacobi_symbol(const gen& args) {
  check_2d_vecteur(args);
  return gen(gen_jacobi(args.vect()[0], args.vect()[1]));
}

gen cmd_rdiv(const gen& args) {
  check_2d_vecteur(args);
  return gen_div(args.vect()[0], args.vect()[1]);
}

gen cmd_irem(const gen& args, const eval_context* ctx) {
  check_stack_depth();
  check_2d_vecteur(args);
  const gen& a = args.vect()[0];
  const gen& b = args.vect()[1];
  // Two immediates: what the Gaussian-integer route below gives them.
  if (a.type == _SMALLINT_ && b.type == _SMALLINT_) return gen(irem_of_immediates(a.val, b.val));
  if (gen_is_matrix(args)) return apply_elementwise_pair(a, b, irem_plain);
  if (gen_is_exactly_zero(b)) return a;
  switch (a.type) {
    case _SYMB:
      return irem_symbolic(a, b, ctx);
    case _FRAC:
      return cmd_irem(pair_of(gen_mul(a.frac().num, non_negative_inverse(a.frac().den, b)), b), ctx);
    case _VECT: {
      vecteur out;
      out.reserve(a.vect().size());
      for (const gen& e : a.vect()) out.push_back(cmd_irem(pair_of(e, b), ctx));
      return gen_from_vecteur(std::move(out), a.subtype);
    }
    case _IDNT:
      return a;
    default:
      break;
  }
  if (gen_is_gaussian_integer(a) && gen_is_gaussian_integer(b)) {
    gen q;
    return non_negative_residue(gaussian_irem_quo(a, b, q), b);
  }
  return gen_symbolic(fn_irem, args);
}

gen gen_iquo_euclidean(const gen& a, const gen& b) {
  if (!gen_is_gaussian_integer(a) || !gen_is_gaussian_integer(b)) raise_bad_argument_value(nullptr);
  refuse_zero_divisor(b);
  const gen r = cmd_irem(pair_of(a, b), default_context);
  return gen_div(gen_sub(a, r), b);
}

gen cmd_iquo(const gen& args) {
  check_2d_vecteur(args);
  const gen& a = args.vect()[0];
  const gen& b = args.vect()[1];
  if (gen_is_matrix(args)) return apply_elementwise_pair(a, b, iquo_truncated);
  return gen_iquo_euclidean(a, b);
}

gen cmd_iquorem(const gen& args) {
  check_2d_vecteur(args);
  const gen& a = args.vect()[0];
  const gen& b = args.vect()[1];
  if (!gen_is_gaussian_integer(a) || !gen_is_gaussian_integer(b)) return gen_symbolic(fn_iquorem, args);
  if (gen_is_exactly_zero(b)) return pair_of(gen_zero, a);
  gen q;
  const gen r = gaussian_irem_quo(a, b, q);
  return pair_of(q, r);
}

gen cmd_iegcd(const gen& args) {
  check_2d_vecteur(args);
  gen u, v, d;
  gen_iegcd(args.vect()[0], args.vect()[1], u, v, d);
  return gen_from_vecteur(vecteur{narrowed(u), narrowed(v), narrowed(d)});
}

gen cmd_lcm(const gen& args) {
  if (args.type != _VECT) return args;
  const vecteur& v = args.vect();
  if (v.empty()) return gen_one;
  if (gen_is_matrix(args) && v.size() == 2) return apply_elementwise_pair(v[0], v[1], lcm_value);
  gen r = v.front();
  for (std::size_t i = 1; i < v.size(); ++i) r = lcm_value(r, v[i]);
  return r;
}

gen cmd_cyclotomic(const gen& n) {
  if (n.type != _SMALLINT_) return gen_symbolic(fn_cyclotomic, n);
  return gen_from_vecteur(cyclotomic(n.val));
}

bool gen_is_integer_valued(const gen& g, const eval_context* ctx) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_:
    case _BIGINT:
      return true;
    case _IDNT: {
      const gen value = identifier_eval(gen_identifier(g), 1, g, const_cast<eval_context*>(ctx));
      if (value.type == _VECT && value.subtype == VECT_ASSUME && !value.vect().empty()) {
        const gen& kind = value.vect().front();
        // The type codes of immediate and big integers.
        return kind.type == _SMALLINT_ && (kind.val == _SMALLINT_ || kind.val == _BIGINT);
      }
      return gen_is_plain_integer(value);
    }
    case _SYMB: {
      const function_ref& op = g.symb().operation;
      const gen& x = g.symb().argument;
      if (op == fn_minus || op == fn_abs) return gen_is_integer_valued(x, ctx);
      if (op != fn_plus && op != fn_times) return false;
      if (x.type != _VECT) return gen_is_integer_valued(x, ctx);
      for (const gen& e : x.vect())
        if (!gen_is_integer_valued(e, ctx)) return false;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace zarn
