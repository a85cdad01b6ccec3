// The gcd commands by method: the arguments in rational form over one
// variable list, the chosen gcd of the numerators, the result back as an
// expression.
#include "normal/ezgcd_commands.h"
#include "platform/startup_code.h"

#include "arith/gcd.h"
#include "normal/ezgcd.h"
#include "normal/normal.h"
#include "poly/poly_arith.h"
#include "poly/poly_gcd.h"
#include "poly/poly_gcd_modular.h"
#include "poly/polynome.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/vecteur.h"

namespace zarn {

// Runs a gcd by a method the user names rather than one picked automatically. A command handler
// passes its arguments and a method code to gcd_by_method, which turns both into numerators and
// denominators, hands the numerators to numerators_gcd and converts the answer back. The
// denominators take no part in the result. The function references filled in at registration let a
// handler rebuild its own unevaluated node.
function_ref fn_ezgcd, fn_modgcd, fn_heugcd, fn_psrgcd;

namespace {

// A value without variables to collect: a number, a fraction of numbers or
// a polynomial value, which is its own rational form.
bool is_own_rational_form(const gen& g) {
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX:
    case _POLYNOME:
      return true;
    case _FRAC:
      return is_own_rational_form(g.frac().num) && is_own_rational_form(g.frac().den);
    default:
      return false;
  }
}

// The gcd of two numerators: the method on two polynomials of one dim,
// the gcd of values otherwise.
gen numerators_gcd(const gen& a, const gen& b, int method) {
  // The method is ignored here: numbers, or polynomials whose dims differ, go to the general gcd.
  if (a.type != _POLYNOME || b.type != _POLYNOME || a.poly().dim != b.poly().dim || a.poly().dim == 0)
    return gen_gcd(a, b);
  const polynome& A = a.poly();
  const polynome& B = b.poly();
  polynome D(A.dim);
  bool done = false;
  switch (method) {
    case gcd_method_heuristic: {
      polynome p_prim(A.dim), q_prim(A.dim);
      gen p_cont, q_cont, d_cont;
      done = gcdheu(A, B, p_prim, p_cont, q_prim, q_cont, D, d_cont, true, true);
      // The heuristic gcd delivers the polynomial part and the content gcd separately, so the
      // content is multiplied back in.
      if (done) D = polynome_mul_gen(D, d_cont);
      break;
    }
    case gcd_method_psr:
      D = polynome_gcd_psr(A, B, 0);
      done = true;
      break;
    case gcd_method_ez:
      // No budget (-1.0) and no degree limit, since no other method is tried if this one declines.
      done = polynome_gcd_ez(A, B, D, false, 0, -1.0);
      break;
    case gcd_method_modular: {
      // Working copies, so the polynomials held by the arguments stay unchanged.
      polynome p = A, q = B;
      done = polynome_gcd_modular(p, q, D, false);
      break;
    }
    default:
      break;
  }
  // Also reached for a method code outside the enum, as done is then still false.
  if (!done) raise_bad_argument_value_msg("GCD not successfull");
  return gen_from_polynome(D);
}

}  // namespace

gen gcd_by_method(const gen& args, int method, const eval_context* ctx) {
  const vecteur& v = args.vect();
  const gen& a = v[0];
  const gen& b = v[1];
  gen an, ad, bn, bd;
  // Needs no variable list, and the result is not converted back: 3/4 and 5/6 give the gcd of 3
  // and 5, which is 1.
  if (is_own_rational_form(a) && is_own_rational_form(b)) {
    gen_split_num_den(a, an, ad);
    gen_split_num_den(b, bn, bd);
    return numerators_gcd(an, bn, method);
  }
  eval_context* c = const_cast<eval_context*>(ctx);
  vecteur l;
  if (v.size() == 3 && v[2].type == _VECT) l = v[2].vect();
  // Both arguments are collected before either is converted: with x in a and x, y in b, both
  // numerators must be written over the same list, or their dims would not match in
  // numerators_gcd.
  lvar_collect(a, l);
  lvar_collect(b, l);
  gen_split_num_den(sym2r_gen(a, l, c), an, ad);
  gen_split_num_den(sym2r_gen(b, l, c), bn, bd);
  return r2e_gen(numerators_gcd(an, bn, method), l, c);
}

namespace {

gen gcd_command(const gen& args, int method, const function_ref& self, const eval_context* ctx) {
  if (args.type == _VECT && args.vect().size() > 1) return gcd_by_method(args, method, ctx);
  return gen_symbolic(self, args);
}

}  // namespace

gen cmd_ezgcd(const gen& args, const eval_context* ctx) { return gcd_command(args, gcd_method_ez, fn_ezgcd, ctx); }
gen cmd_modgcd(const gen& args, const eval_context* ctx) {
  return gcd_command(args, gcd_method_modular, fn_modgcd, ctx);
}
gen cmd_heugcd(const gen& args, const eval_context* ctx) {
  return gcd_command(args, gcd_method_heuristic, fn_heugcd, ctx);
}
gen cmd_psrgcd(const gen& args, const eval_context* ctx) { return gcd_command(args, gcd_method_psr, fn_psrgcd, ctx); }

ZARN_STARTUP_CODE void register_ezgcd_commands() {
  // Static because its address is registered and must outlive this call.
  static const unary_function_eval ezgcd_object(cmd_ezgcd, "ezgcd");
  fn_ezgcd = function_ref_register(&ezgcd_object, 0, 1);
  static const unary_function_eval modgcd_object(cmd_modgcd, "modgcd");
  fn_modgcd = function_ref_register(&modgcd_object, 0, 1);
  static const unary_function_eval heugcd_object(cmd_heugcd, "heugcd");
  fn_heugcd = function_ref_register(&heugcd_object, 0, 1);
  static const unary_function_eval psrgcd_object(cmd_psrgcd, "psrgcd");
  fn_psrgcd = function_ref_register(&psrgcd_object, 0, 1);
}

}  // namespace zarn
