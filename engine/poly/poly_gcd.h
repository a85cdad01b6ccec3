// Greatest common divisors of sparse polynomials.
//
// The entry (poly_gcd.cpp) handles zero and constant operands, operands
// that do not share all their variables, the choice of the main variable,
// the contents in the first variable and the reduction of a pair by its
// gcd. The work is done by the heuristic gcd gcdheu (poly_gcd_heuristic.cpp),
// which disposes of the easy cases and chooses by a cost estimate among the
// EZ gcd, the pseudo-remainder gcd (poly_gcd_psr.cpp), the modular gcd
// (poly_gcd_modular.h) and its own evaluation at a large integer. The
// one-variable extended gcd is in poly_egcd.cpp.
#pragma once

#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

// The gcd of two polynomes of the same dim; polls the user interruption.
// Operands and result are in plex order. Over a finite field the gcd is
// made monic.
polynome polynome_gcd(const polynome& p, const polynome& q);
// The gcd of all coefficients of p in the first variable, free of it, of
// p's dim; the constant 1 for a zero p.
polynome polynome_lgcd(const polynome& p);
// g (free of x1) becomes the gcd of itself and every coefficient of p in
// x1, embedded back at exponent 0; the constant 1 when nothing remains.
void polynome_lgcd_into(const polynome& p, polynome& g);
// The same over the coefficients of both p and q, alternately, so that a
// trivial gcd is found early.
void polynome_lgcd_pair(const polynome& p, const polynome& q, polynome& g);
// True with g the gcd when some variables occur in only one operand: the
// gcd is then that of the coefficients over those variables (as long as
// the table of coefficients stays small).
bool polynome_gcd_separate_vars(const polynome& p, const polynome& q, polynome& g);
// g = gcd(a, b); a and b are replaced by a/g and b/g.
void polynome_simplify_into(polynome& a, polynome& b, polynome& g);
// The same, returning g.
polynome polynome_simplify(polynome& a, polynome& b);

// The route a call of gcdheu ended on, for tests and benchmarks.
enum class gcd_route {
  none,
  modular_coefficients,  // coefficients modulo a prime
  user_type,             // the coefficients' own gcd
  easy,                  // constant, exact division, one term, free of x1
  evaluation,            // degree estimate 0, or a primitive part dividing
  degree_check,          // one variable: degree 0 modulo small primes
  ez,
  psr,
  modular,
  heuristic,
  failed                 // false: the caller falls back on the psr gcd
};

// The heuristic gcd of two non-zero polynomes of one dim. On true,
// gcd(p, q) = d_cont * d up to a unit; p_prim and q_prim are the primitive
// parts and, wherever the branch divides them (always with
// with_cofactors), the cofactors; p_cont, q_cont the contents. On false,
// p_prim and q_prim are the primitive parts and the caller uses the
// pseudo-remainder gcd. heuristic_only: no evaluation test, no choice of
// method, evaluation at a large integer only (recursively so). route, when
// given, receives the route taken.
bool gcdheu(const polynome& p, const polynome& q, polynome& p_prim, gen& p_cont, polynome& q_prim, gen& q_cont,
            polynome& d, gen& d_cont, bool heuristic_only, bool with_cofactors, gcd_route* route = nullptr);

// The pseudo-remainder (subresultant) gcd, for any coefficient domain with
// exact division. deg_hint: the expected degree of the gcd in x1, 0 when
// unknown (then estimated by evaluation, and in three variables or more
// the main variable of the sequence chosen by a trial of its first steps).
polynome polynome_gcd_psr(const polynome& p, const polynome& q, int deg_hint);
// The same with x1 as main variable whatever the hint.
polynome polynome_gcd_psr_main_var(const polynome& p, const polynome& q, int deg_hint);
polynome polynome_psrgcd(const polynome& p, const polynome& q, int deg_hint);
// cont = gcd of the contents of p and q in x1, prim = the primitive gcd of
// the primitive parts (the last remainder of the subresultant sequence).
void polynome_psrgcd_split(const polynome& p, const polynome& q, polynome& cont, polynome& prim, int deg_hint);

// u*p1 + v*p2 = d, d a gcd of p1 and p2 in x1 times a factor free of x1,
// by a primitive pseudo-remainder sequence (no normalisation of d).
void polynome_egcd_pseudo(const polynome& p1, const polynome& p2, polynome& u, polynome& v, polynome& d);
// u a + v b = d for two polynomials of the same dimension, d a gcd of a
// and b in x1 times a factor free of x1: one variable through
// polynome_egcd_pseudo, several through polynome_egcd_impl.
void polynome_egcd(const polynome& a, const polynome& b, polynome& u, polynome& v, polynome& d);
// The same by a subresultant pseudo-remainder sequence that carries the
// cofactor of its first element; only the final division by the common
// content of u, v and d lets rational coefficients in.
void polynome_egcd_impl(const polynome& a, const polynome& b, polynome& u, polynome& v, polynome& d);
// u a + v b = d c with d free of x1 and deg1(u) < deg1(b): the extended
// gcd of a and b, then polynome_abcuv_impl. Meant for a and b coprime in
// x1 (or c a multiple of their gcd up to a power of its leading
// coefficient); otherwise an internal check fails.
void polynome_abcuv(const polynome& a, const polynome& b, const polynome& c, polynome& u, polynome& v, polynome& d);
// From u a + v b = g on entry (the extended gcd of a and b): u and v
// become the solution of u a + v b = d c, u reduced below b's degree in x1.
void polynome_abcuv_impl(const polynome& a, const polynome& b, const polynome& c, polynome& u, polynome& v,
                         const polynome& g, polynome& d);

}  // namespace zarn
