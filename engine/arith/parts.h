// Real and imaginary parts, conjugates, moduli and arguments of values.
//
// Two settings steer the parts: complex_variables (off by default:
// identifiers are real) and reim_expand (on by default: symbolic nodes are
// split by rules per operator; off: they stay the nodes re(g) and im(g)).
// The modulus also reads complex_mode, abs_by_re_im and
// ln_abs_antiderivative.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct polynome;

// While one lives, a real radicand of unknown sign counts as making its
// powers real (re(u^(1/3)) = u^(1/3), conj(sqrt(u)) = sqrt(u)): the
// integrator pairs the roots of a factorisation with parameters this way,
// a form that stays an antiderivative as an identity in the radical. Out of
// such a scope those parts stay the nodes re(...), im(...) and conj(...).
class formal_real_radicals_scope {
 public:
  formal_real_radicals_scope();
  ~formal_real_radicals_scope();
  formal_real_radicals_scope(const formal_real_radicals_scope&) = delete;
  formal_real_radicals_scope& operator=(const formal_real_radicals_scope&) = delete;
};
// A formal_real_radicals_scope is open.
bool formal_real_radicals();

// The real and imaginary parts. Tags without a rule raise "Re" ("Im")
// followed by " Error: Bad Argument Type".
gen gen_re(const gen& g, const eval_context* ctx);
gen gen_im(const gen& g, const eval_context* ctx);
// Both parts in one pass. An identifier is real when complex_variables is
// off or when it is euler_gamma or pi; tags without a rule raise "reim"
// followed by " Error: Bad Argument Type". Writes re and im on every path
// that returns.
void gen_reim(const gen& g, gen& re, gen& im, const eval_context* ctx);

// The parts of a symbolic node, expanded by the rule of its operator.
gen symbolic_re(const symbolic_node& s, const eval_context* ctx);
gen symbolic_im(const symbolic_node& s, const eval_context* ctx);
void symbolic_reim(const symbolic_node& s, gen& re, gen& im, const eval_context* ctx);

// Element by element; both results are _VECT values of the given subtype,
// dense polynomials (subtype 10) stripped of leading zeros.
void vecteur_reim(const vecteur& v, gen& re, gen& im, short subtype, const eval_context* ctx);
// Coefficient by coefficient; zero parts are left out.
void polynome_reim(const polynome& p, gen& re, gen& im, const eval_context* ctx);
// re(num/den) (real_part set) or im(num/den), through the conjugate of den.
gen fraction_re_or_im(const gen& num, const gen& den, bool real_part, const eval_context* ctx);
// The elements' imaginary parts.
vecteur vecteur_im(const vecteur& v, const eval_context* ctx);

// g has a zero imaginary part.
bool gen_is_real(const gen& g, const eval_context* ctx);
bool gen_is_real_inline(const gen& g, const eval_context* ctx);  // the same test
// Every coefficient passes gen_is_real (no context).
bool polynome_is_real(const polynome& p);

gen gen_conj(const gen& g, const eval_context* ctx);

// The absolute value or modulus of any value (core of the command abs).
// Tags without a rule raise "Abs" followed by " Error: Bad Argument Type".
gen gen_abs(const gen& g, const eval_context* ctx);
// The modulus of an identifier, or of a symbolic value no operator rule
// applies to: +infinity for an infinity, undef for undef, then through the
// parts when abs_by_re_im is on, else the node abs(g).
gen gen_abs_general(const gen& g, const eval_context* ctx);
// The modulus of a symbolic node by its operator.
gen symbolic_abs(const symbolic_node& s, const eval_context* ctx);

// Handler of the command arg: the argument (angle, in radians) of g. In
// degree mode raises "This function works only in radian mode"; tags without
// a rule raise "Arg" followed by " Error: Bad Argument Type".
gen cmd_arg(const gen& g, const eval_context* ctx);
// The argument of a complex, identifier or symbolic value from its real and
// imaginary parts (exact unless a part is a double).
gen gen_arg_general(const gen& g, const eval_context* ctx);
// The plain list (subtype 0) of the elements' arguments.
gen vecteur_arg(const vecteur& v, const eval_context* ctx);

}  // namespace zarn
