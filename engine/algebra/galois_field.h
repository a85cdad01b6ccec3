// Finite fields GF(p^m) = (Z/pZ)[x]/(P) as a user number type.
//
// A galois_field value is an element of the field (its coefficient list
// `a`) or, with `a` undef, the field itself: calling the field on a
// polynomial or a coefficient list gives the element of that field. The
// value arithmetic hands sums, products, inverses, equality and the order
// tests of such values to the virtual operations below; polynomials with
// field elements as coefficients are factored and their gcds taken through
// polynomial_factor and polynomial_gcd.
//
// Representation (kept by every constructor): p is a prime as an immediate
// integer; P is the monic minimal polynomial of the field over Z/pZ, a
// coefficient list (highest degree first, subtype 0) of degree m >= 2 with
// every coefficient a symmetric residue in (-p/2, p/2]; a is undef or a
// coefficient list of the same kind, without leading zeros (zero is the
// empty list) and of degree below m. Two elements of one field are equal
// exactly when their lists are.
#pragma once

#include <string>
#include <vector>

#include "normal/modpoly.h"
#include "values/gen.h"
#include "values/gen_user.h"
#include "values/vecteur.h"

namespace zarn {

class galois_field : public gen_user {
 public:
  gen p;  // the characteristic
  gen P;  // the minimal polynomial of the field
  gen x;  // the variable: a name, or a list [variable, ..., printed name]
  gen a;  // the value, undef for the field itself

  // The field or element as given, then the reduction step (galois_field_reduce).
  galois_field(const gen& p, const gen& P, const gen& x, const gen& a);
  galois_field(const galois_field& other);
  galois_field& operator=(const galois_field&) = default;
  // One value: a galois_field value is copied; a list [p, m] or [p, m, x]
  // of immediate integers builds the field of p^m elements over the
  // primitive polynomial of find_primitive_polynomial ("Bad characteristic: "
  // p unless p is a prime, "Exponent must be >=2: " m unless m >= 2);
  // another user type is "Bad Argument Value"; anything else "Expecting
  // characteristic p, integer m".
  explicit galois_field(const gen& g);

  gen_user* clone() const override;
  void copy_to(gen_user* target) const override;
  void release(gen_user* object) const override;
  ~galois_field() override;

  gen add(const gen& other) const override;
  gen sub(const gen& other) const override;
  gen neg() const override;
  gen mul(const gen& other) const override;
  bool is_zero() const override;
  bool is_one() const override;
  bool is_minus_one() const override;
  gen inv() const override;
  gen conj() const override;
  gen re() const override;
  gen im() const override;
  gen call(const gen& arg, const eval_context* ctx) const override;
  gen index(const gen& i) const override;
  bool equal(const gen& other) const override;
  gen greater(const gen& other) const override;
  gen less_equal(const gen& other) const override;
  bool polynomial_gcd(const polynome& A, const polynome& B, polynome& D) const override;
  bool polynomial_factor(const polynome& A, std::vector<gen_with_multiplicity>& F) const override;
  gen gcd(const gen& other) const override;
  gen gcd(const gen_user& other) const override;
  std::string print(const eval_context* ctx) const override;
  gen makegen(int n) const override;
  // The strict order and its complement, beside the two tests the value
  // arithmetic asks for: both compare the characteristics only.
  gen less(const gen& other) const;
  gen greater_equal(const gen& other) const;

  // The dense-polynomial environment of the element arithmetic: modulus p,
  // field size p, modular.
  modular_environment prime_field_environment() const;
  // The degree m of the field over Z/pZ.
  int degree() const;
  // The field itself (a undef) or an element.
  bool is_field_object() const;

 private:
  // An element of this field with the value v (reduced).
  gen element(const gen& v) const;
  // The same field as other (same p and P); other must hold a galois_field.
  bool same_field(const galois_field& other) const;
  // add (subtract false) or sub (subtract true).
  gen add_or_sub(const gen& other, bool subtract) const;
};

// The galois_field held by g, or null.
const galois_field* galois_field_of(const gen& g);

// The value of a coefficient of the prime field Z/pZ: an integer or a
// fraction of integers whose denominator p does not divide, as its
// symmetric residue. False for anything else.
bool prime_field_residue(const gen& c, const gen& p, gen& out);
// The residues of the coefficients of v without leading zeros; a
// coefficient outside the prime field is "Bad Argument Value".
vecteur prime_field_residues(const vecteur& v, const gen& p);

// 0 when P (a coefficient list over Z/pZ of degree m >= 2) is reducible; 1
// when it is irreducible and X is a primitive element of the field (Q =
// the monic P); 2 when it is irreducible but X is not primitive (Q = the
// minimal polynomial of the first primitive element found, a primitive
// polynomial of the same field). Q starts as a copy of P.
// "irreducibility: degree too short" for m <= 1; "Characteristic or degree
// too large p^m=" when p^m is not an immediate integer. With the answer 2,
// primitive_element (when given) receives that element as a coefficient
// list modulo P.
int irreducible_primitive_test(const vecteur& P, const gen& p, vecteur& Q, vecteur* primitive_element = nullptr);
// The coordinates of a (a coefficient list modulo P) in the basis 1, h,
// ..., h^(m-1) of the field Z/pZ[X]/(P), h a primitive element: the list
// c(m-1), ..., c0 with a = sum c(k) h^k, the same element written over
// the minimal polynomial of h.
vecteur coordinates_in_powers(const vecteur& a, const vecteur& h, const vecteur& P, const gen& p);
// The first primitive polynomial of degree m over Z/pZ in a fixed order of
// candidates (X^m + d0 X^(m-1) + ... with d0, d1, ... the base-p digits of
// 0, 1, 2, ...); a candidate that is irreducible but not primitive gives
// the minimal polynomial of a primitive element instead. Deterministic.
modpoly find_primitive_polynomial(int p, int m);

// GF(q) for a prime power q; GF(p, m), GF(p, m, x); GF(p, P, x) and
// GF(p, P, x, a) over an explicit polynomial P; GF(g) copies a field value.
gen cmd_GF(const gen& args);

}  // namespace zarn
