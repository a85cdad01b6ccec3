#include "elementary/modular_commands.h"

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/neg.h"
#include "arith/pow.h"
#include "elementary/commands.h"
#include "elementary/integer_commands.h"
#include "elementary/operator_commands.h"
#include "arith/vector_ops.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "session/context.h"
#include "arith/fraction_pair.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "poly/poly_modular.h"
#include "poly/polynome.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// A value without variables whose normal form modulo an integer is its
// reduced residue: Gaussian integers, modular values of them (which nest
// under another modulus) and lists of these.
bool is_constant_residue(const gen& v) {
  check_stack_depth();
  if (gen_is_gaussian_integer(v)) return true;
  if (v.type == _MODULAR) return gen_is_plain_integer(v.pair()[1]) && is_constant_residue(v.pair()[0]);
  if (v.type != _VECT) return false;
  for (const gen& e : v.vect())
    if (!is_constant_residue(e)) return false;
  return true;
}

}  // namespace

gen cmd_smod(const gen& args) {
  check_2d_vecteur(args);
  const vecteur& v = args.vect();
  if (gen_is_matrix(args)) return apply_elementwise_pair(v[0], v[1], gen_smod);
  if (gen_is_gaussian_integer(v[1])) return gen_smod(v[0], v[1]);
  return gen_symbolic(fn_smod, args);
}

gen cmd_powmod(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 3) return gen_symbolic(fn_powmod, args);
  const vecteur& v = args.vect();
  const gen& n = v[1];
  if (!gen_is_plain_integer(n)) return gen_symbolic(fn_powmod, args);
  if (v.size() == 3 && v[2].type != _SYMB) return gen_powmod(v[0], n, v[2]);
  // A polynomial modulus P and an integer modulus p: powmod(a, n, P) takes
  // p from the modular coefficients of a and answers with modular
  // coefficients; powmod(a, n, P, p [, x]) and powmod(a, n, p, P [, x])
  // answer with plain ones.
  gen a = v[0], P, p, x = default_variable;
  const bool modular_result = v.size() == 3;
  if (modular_result) {
    P = gen_strip_modulus(v[2]);
    p = gen_find_modulus(a);
    a = gen_strip_modulus(a);
    // Without a modular coefficient there is no integer modulus.
    if (gen_is_exactly_zero(p)) raise_bad_argument_value(ctx);
  } else if (gen_is_plain_integer(v[3])) {
    P = v[2];
    p = v[3];
  } else {
    P = v[3];
    p = v[2];
  }
  if (v.size() >= 5) x = v[4];
  eval_context* c = const_cast<eval_context*>(ctx);
  vecteur l = vecteur_of1(x);
  lvar_collect(args, l);
  if (l.size() > 1) raise_bad_argument_value_msg("Too many variables " + gen_print(gen_from_vecteur(l), ctx));
  gen an, ad, Pn, Pd;
  gen_split_num_den(sym2r_gen(a, l, c), an, ad);
  gen_split_num_den(sym2r_gen(P, l, c), Pn, Pd);
  for (const gen* d : {&ad, &Pd})
    if (d->type == _POLYNOME && polynome_first_degree(d->poly()) > 0) raise_bad_argument_value(ctx);
  if (Pn.type != _POLYNOME) raise_bad_argument_value(ctx);
  const modpoly f = an.type == _POLYNOME ? polynome_univariate_to_vecteur(an.poly()) : modpoly{an};
  const modpoly g = polynome_univariate_to_vecteur(Pn.poly());
  modular_environment env;
  env.modulus = p;
  env.field_size = p;
  env.modular = true;
  polynome R = polynome_from_univariate_vecteur(powmod(f, n, g, &env));
  if (modular_result) polynome_make_modular(R, p);
  return gen_div(r2e_gen(gen_from_polynome(R), l, c), gen_pow(r2e_gen(ad, l, c), n, ctx));
}

gen cmd_fracmod(const gen& args) {
  if (!is_pair(args)) return gen_symbolic(fn_fracmod, args);
  return gen_fracmod(args.vect()[0], args.vect()[1]);
}

namespace {

// The test judges a negative number by its absolute value; a prime is
// positive, so -7 is not one.
int primality_answer(const gen& x) {
  const int answer = is_probab_prime_p(x);
  return answer != 0 && gen_is_strictly_positive(gen_neg(x), nullptr) ? 0 : answer;
}

}  // namespace

gen cmd_is_prime(const gen& x) { return gen(primality_answer(x)); }

gen cmd_is_pseudoprime(const gen& x) { return gen(primality_answer(x)); }

gen cmd_nextprime(const gen& x) { return gen_nextprime(gen_add(x, gen_one)); }

gen cmd_prevprime(const gen& x) { return gen_prevprime(gen_sub(x, gen_one)); }

gen cmd_mod(const gen& x, const eval_context* ctx) {
  if (!is_pair(x)) raise_bad_argument_value(nullptr);
  const gen& a = x.vect()[0];
  const gen& b = x.vect()[1];
  gen result;
  if (gen_is_plain_integer(b) && is_constant_residue(a)) {
    // The normal form of a constant modulo an integer is its reduced
    // residue: no variables, so no rational form to go through.
    result = gen_makemod(a, b);
  } else if (gen_is_plain_integer(b) && a.type == _FRAC && gen_is_plain_integer(a.frac().num) && gen_is_plain_integer(a.frac().den)) {
    // A rational number: its numerator times the inverse of its
    // denominator in the ring.
    result = gen_div(gen_makemod(a.frac().num, b), gen_makemod(a.frac().den, b));
  } else {
    result = cmd_non_recursive_normal(gen_from_modular_pair(a, b), ctx);
  }
  if (a.type == _VECT && result.type == _VECT && result.subtype != a.subtype)
    result = gen_with_subtype(result, a.subtype);
  return result;
}

gen gen_strip_modulus(const gen& x) {
  check_stack_depth();
  switch (x.type) {
    case _MODULAR: return x.pair()[0];
    case _VECT: return apply_elementwise(x, gen_strip_modulus);
    case _SYMB: return gen_symbolic(x.symb().operation, gen_strip_modulus(x.symb().argument));
    default: return x;
  }
}

gen gen_find_modulus(const gen& x) {
  check_stack_depth();
  switch (x.type) {
    case _MODULAR: return x.pair()[1];
    case _VECT:
      for (const gen& e : x.vect()) {
        gen m = gen_find_modulus(e);
        if (!gen_is_exactly_zero(m)) return m;
      }
      return gen_zero;
    case _SYMB: return gen_find_modulus(x.symb().argument);
    default: return gen_zero;
  }
}

gen strip_modulus_remultiply(const gen& x) {
  const gen y = gen_strip_modulus(x);
  if (y.type == _SYMB && y.symb().operation == fn_times) return cmd_multiply(y.symb().argument, default_context);
  return y;
}

gen irem_with_quotient(const gen& a, const gen& b) {
  gen q;
  const gen r = gen_irem_quo(a, b, q);
  return gen_from_vecteur(vecteur_of2(q, r));
}

gen irem_value(const gen& a, const gen& b) {
  gen q;
  return gen_irem_quo(a, b, q);
}

}  // namespace zarn
