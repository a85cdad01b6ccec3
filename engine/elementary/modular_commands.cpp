#include "elementary/modular_commands.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "elementary/command_table.h"
#include "elementary/integer_commands.h"
#include "elementary/operator_commands.h"
#include "linalg/vector_ops.h"
#include "normal/normal.h"
#include "session/context.h"
#include "poly/fraction.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/numbers.h"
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

gen cmd_powmod(const gen& args, const eval_context*) {
  if (args.type != _VECT || args.vect().size() < 3) return gen_symbolic(fn_powmod, args);
  const vecteur& v = args.vect();
  if (!gen_is_plain_integer(v[1])) return gen_symbolic(fn_powmod, args);
  if (v.size() == 3 && v[2].type != _SYMB) return gen_powmod(v[0], v[1], v[2]);
  not_yet_available("powmod of polynomials");
}

gen cmd_fracmod(const gen& args) {
  if (!is_pair(args)) return gen_symbolic(fn_fracmod, args);
  return gen_fracmod(args.vect()[0], args.vect()[1]);
}

gen cmd_is_prime(const gen& x) { return gen(is_probab_prime_p(x)); }

gen cmd_is_pseudoprime(const gen& x) { return gen(is_probab_prime_p(x)); }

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
