// Elements of GF(p^m): the arithmetic of coefficient lists modulo p and P,
// the field object and the command GF. The search for primitive polynomials
// is in algebra/primitive_polynomial.cpp.
#include "algebra/galois_field.h"

#include "algebra/integer_factors.h"
#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/fraction.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/pow.h"
#include "normal/commands.h"
#include "normal/rational_form.h"
#include "poly/poly_arith.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/small_records.h"

namespace zarn {

namespace {

bool gf_is_integer(const gen& g) { return g.type == _SMALLINT_ || g.type == _BIGINT; }

// The variable of the coefficient lists: x, or the first name of a list.
gen gf_variable(const gen& x) {
  if (x.type == _VECT && !x.vect().empty()) return x.vect().front();
  return x;
}

// v without its leading zeros.
void gf_trim_leading_zeros(vecteur& v) {
  std::size_t k = 0;
  while (k < v.size() && gen_is_exactly_zero(v[k])) ++k;
  if (k) v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k));
}

// The coefficient list of a polynomial in x0 (a list as it is); a
// polynomial with rational coefficients comes from the rational form as a
// list over a common integer denominator. Anything else (a rational
// function of x0) is left as it is.
gen gf_coefficients(const gen& e, const gen& x0, const eval_context* ctx) {
  if (e.type == _VECT) return e;
  const gen r = cmd_e2r(gen_from_vecteur(vecteur_of2(e, x0), VECT_SEQUENCE), ctx);
  if (r.type != _FRAC || !gf_is_integer(r.frac().den)) return r;
  vecteur v = r.frac().num.type == _VECT ? r.frac().num.vect() : vecteur{r.frac().num};
  for (gen& c : v) c = gen_div(c, r.frac().den);
  return gen_from_vecteur(std::move(v));
}

// The reduction step every constructor ends with: the value becomes a
// list of residues without leading zeros, of degree below m (the remainder
// modulo P when it is not), so that equal elements have equal lists.
void galois_field_reduce(galois_field& f) {
  if (gen_is_undef(f.a)) return;
  if (f.p.type != _SMALLINT_ || f.P.type != _VECT) raise_bad_argument_value(nullptr);
  vecteur v = prime_field_residues(f.a.type == _VECT ? f.a.vect() : vecteur{f.a}, f.p);
  if (v.size() >= f.P.vect().size()) {
    const modular_environment env = f.prime_field_environment();
    v = modpoly_rem(v, f.P.vect(), &env);
    gf_trim_leading_zeros(v);
  }
  f.a = gen_from_vecteur(std::move(v), VECT_LIST);
}

}  // namespace

bool prime_field_residue(const gen& c, const gen& p, gen& out) {
  if (gf_is_integer(c)) {
    out = gen_smod(c, p);
    return true;
  }
  if (c.type == _FRAC && gf_is_integer(c.frac().num) && gf_is_integer(c.frac().den)) {
    const gen den = gen_smod(c.frac().den, p);
    if (gen_is_exactly_zero(den)) return false;
    out = gen_smod(gen_mul(c.frac().num, gen_invmod(den, p)), p);
    return true;
  }
  if (c.type == _MODULAR && gen_equal(c.pair()[1], p)) return prime_field_residue(c.pair()[0], p, out);
  return false;
}

vecteur prime_field_residues(const vecteur& v, const gen& p) {
  vecteur out;
  out.reserve(v.size());
  for (const gen& c : v) {
    gen r;
    if (!prime_field_residue(c, p, r)) raise_bad_argument_value(nullptr);
    out.push_back(r);
  }
  gf_trim_leading_zeros(out);
  return out;
}

const galois_field* galois_field_of(const gen& g) {
  if (g.type != _USERTYPE || !g.ref) return nullptr;
  return dynamic_cast<const galois_field*>(&g.user());
}

// ---------------------------------------------------------------------------
// Construction

galois_field::galois_field(const gen& p_, const gen& P_, const gen& x_, const gen& a_) : p(p_), P(P_), x(x_), a(a_) {
  galois_field_reduce(*this);
}

galois_field::galois_field(const galois_field& other)
    : gen_user(other), p(other.p), P(other.P), x(other.x), a(other.a) {
  galois_field_reduce(*this);
}

galois_field::galois_field(const gen& g) : p(0), P(0), x(0), a(symbol_undef) {
  if (const galois_field* other = galois_field_of(g)) {
    other->copy_to(this);
    return;
  }
  if (g.type == _USERTYPE) raise_bad_argument_value(nullptr);
  if (g.type == _VECT && g.vect().size() >= 2 && g.vect()[0].type == _SMALLINT_ &&
      g.vect()[1].type == _SMALLINT_) {
    const vecteur& v = g.vect();
    // The field needs a prime characteristic: modulo a composite number
    // the coefficient lists do not form a field.
    if (v[0].val <= 1 || !is_probab_prime_p(v[0]))
      raise_bad_argument_value_msg("Bad characteristic: " + gen_print_default(v[0]));
    if (v[1].val <= 1) raise_bad_argument_value_msg("Exponent must be >=2: " + gen_print_default(v[1]));
    p = v[0];
    P = gen_from_vecteur(find_primitive_polynomial(v[0].val, v[1].val), VECT_LIST);
    x = v.size() > 2 ? v[2] : letter_gen('x');
    a = symbol_undef;
    return;
  }
  raise_bad_argument_value_msg("Expecting characteristic p, integer m");
}

gen_user* galois_field::clone() const { return new galois_field(*this); }

void galois_field::copy_to(gen_user* target) const {
  galois_field* f = dynamic_cast<galois_field*>(target);
  if (!f) raise_bad_argument_value(nullptr);
  f->p = p;
  f->P = P;
  f->x = x;
  f->a = a;
}

void galois_field::release(gen_user* object) const { delete object; }

galois_field::~galois_field() = default;

modular_environment galois_field::prime_field_environment() const {
  modular_environment env;
  env.modulus = p;
  env.field_size = p;
  env.modular = true;
  return env;
}

int galois_field::degree() const { return P.type == _VECT ? static_cast<int>(P.vect().size()) - 1 : 0; }

bool galois_field::is_field_object() const { return gen_is_undef(a); }

gen galois_field::element(const gen& v) const { return gen_from_gen_user(galois_field(p, P, x, v)); }

bool galois_field::same_field(const galois_field& other) const {
  return gen_equal(p, other.p) && gen_equal(P, other.P);
}

// ---------------------------------------------------------------------------
// Arithmetic. A scalar of the prime field (integer, fraction, modular
// number modulo p) acts through its residue; an element of another field
// or another user type is "Bad Argument Value"; anything else gives the
// symbolic sum or product.

gen galois_field::add_or_sub(const gen& other, bool subtract) const {
  gen r;
  if (prime_field_residue(other, p, r)) {
    if (is_field_object()) return element(a);
    vecteur v = a.vect();
    if (v.empty())
      v.push_back(subtract ? gen_neg(r) : r);
    else
      v.back() = subtract ? gen_sub(v.back(), r) : gen_add(v.back(), r);
    return element(gen_from_vecteur(std::move(v)));
  }
  if (other.type == _USERTYPE) {
    const galois_field* f = galois_field_of(other);
    if (!f || !same_field(*f)) raise_bad_argument_value(nullptr);
    if (is_field_object() || f->is_field_object()) return element(symbol_undef);
    const modular_environment env = prime_field_environment();
    return element(gen_from_vecteur(subtract ? modpoly_sub(a.vect(), f->a.vect(), &env)
                                             : modpoly_add(a.vect(), f->a.vect(), &env)));
  }
  return gen_add_symbolic(gen_from_gen_user(*this), subtract ? gen_neg(other) : other, nullptr);
}

gen galois_field::add(const gen& other) const { return add_or_sub(other, false); }

gen galois_field::sub(const gen& other) const { return add_or_sub(other, true); }

gen galois_field::neg() const {
  if (is_field_object()) return element(a);
  return element(gen_from_vecteur(modpoly_operator_neg(a.vect())));
}

gen galois_field::mul(const gen& other) const {
  gen r;
  if (prime_field_residue(other, p, r)) {
    // A multiple of the characteristic gives the integer 0, not an element.
    if (gen_is_exactly_zero(r)) return gen(0);
    if (is_field_object()) return element(a);
    const modular_environment env = prime_field_environment();
    return element(gen_from_vecteur(modpoly_mul_scalar_mod(r, a.vect(), &env)));
  }
  if (other.type == _USERTYPE) {
    const galois_field* f = galois_field_of(other);
    if (!f || !same_field(*f) || P.type != _VECT) raise_bad_argument_value(nullptr);
    if (is_field_object() || f->is_field_object()) return element(symbol_undef);
    const modular_environment env = prime_field_environment();
    const modpoly product = modpoly_mul(a.vect(), f->a.vect(), &env);
    return element(gen_from_vecteur(modpoly_rem(product, P.vect(), &env)));
  }
  // A list times an element (the value arithmetic hands over that order):
  // element by element, as for any scalar.
  if (other.type == _VECT) {
    vecteur v;
    v.reserve(other.vect().size());
    for (const gen& e : other.vect()) v.push_back(gen_mul(e, gen_from_gen_user(*this)));
    return gen_from_vecteur(std::move(v), other.subtype);
  }
  return gen_mul_symbolic(gen_from_gen_user(*this), other, nullptr);
}

bool galois_field::is_zero() const {
  return a.type == _VECT && (a.vect().empty() || (a.vect().size() == 1 && gen_is_zero(a.vect().front())));
}

bool galois_field::is_one() const { return a.type == _VECT && a.vect().size() == 1 && gen_is_one(a.vect().front()); }

bool galois_field::is_minus_one() const {
  return a.type == _VECT && a.vect().size() == 1 && gen_is_minus_one(gen_smod(a.vect().front(), p));
}

// The extended Euclidean algorithm on a and P modulo p: u*a + v*P = d with
// d a non-zero constant for any non-zero a, since P is irreducible. The
// inverse of zero is the field object.
gen galois_field::inv() const {
  if (a.type != _VECT || P.type != _VECT) raise_bad_argument_value(nullptr);
  if (a.vect().empty()) return element(symbol_undef);
  const modular_environment env = prime_field_environment();
  modpoly u, v, d;
  modpoly_egcd(a.vect(), P.vect(), &env, u, v, d);
  d = modpoly_trim_mod(d, &env);
  if (d.size() != 1) raise_bad_argument_value_msg("GF inv internal bug");
  if (!gen_is_one(d.front())) u = modpoly_mul_scalar_mod(gen_invmod(d.front(), p), u, &env);
  return element(gen_from_vecteur(std::move(u)));
}

gen galois_field::conj() const { return gen_from_gen_user(*this); }
gen galois_field::re() const { return gen_from_gen_user(*this); }
gen galois_field::im() const { return gen(0); }

// The field object applied to a polynomial in its variable or to a
// coefficient list gives the element (the remainder modulo P); an element
// applied to anything is itself.
gen galois_field::call(const gen& arg, const eval_context* ctx) const {
  if (!is_field_object()) return gen_from_gen_user(*this);
  if (const galois_field* f = galois_field_of(arg)) {
    if (!same_field(*f)) raise_bad_argument_value(nullptr);
    return arg;
  }
  const gen v = gf_coefficients(arg, gf_variable(x), ctx);
  // A rational function of the variable is no polynomial.
  if (v.type != _VECT) raise_bad_argument_value(ctx);
  return element(v);
}

gen galois_field::index(const gen& i) const {
  if (i.type != _SMALLINT_) return symbol_undef;
  const int k = eval_context_syntax_mode(nullptr) != 0 ? i.val - 1 : i.val;
  switch (k) {
    case 0: return p;
    case 1: return P;
    case 2: return x;
    case 3: return a;
    default: return symbol_undef;
  }
}

// A zero element equals every zero (the integer 0, the zero of any field);
// otherwise an element equals an element of the same field with the same
// value, and a plain value g when its list is [g] (g is not reduced modulo
// p first).
bool galois_field::equal(const gen& other) const {
  if (is_zero()) return gen_is_zero(other);
  if (other.type == _USERTYPE) {
    const galois_field* f = galois_field_of(other);
    return f && same_field(*f) && gen_equal(a, f->a);
  }
  return gen_equal(a, gen_from_vecteur(vecteur{other}, VECT_LIST));
}

// The order tests compare the characteristics only: elements of one field
// are never < or > each other and always <= and >= each other.
gen galois_field::greater(const gen& other) const {
  const galois_field* f = galois_field_of(other);
  if (!f || p.type != _SMALLINT_ || f->p.type != _SMALLINT_) return symbol_undef;
  return gen(p.val > f->p.val ? 1 : 0);
}

gen galois_field::less_equal(const gen& other) const {
  const galois_field* f = galois_field_of(other);
  if (!f || p.type != _SMALLINT_ || f->p.type != _SMALLINT_) return symbol_undef;
  return gen(p.val <= f->p.val ? 1 : 0);
}

gen galois_field::less(const gen& other) const {
  const galois_field* f = galois_field_of(other);
  if (!f || p.type != _SMALLINT_ || f->p.type != _SMALLINT_) return symbol_undef;
  return gen(p.val < f->p.val ? 1 : 0);
}

gen galois_field::greater_equal(const gen& other) const {
  const galois_field* f = galois_field_of(other);
  if (!f || p.type != _SMALLINT_ || f->p.type != _SMALLINT_) return symbol_undef;
  return gen(p.val >= f->p.val ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Polynomials over the field

namespace {

// A copy of A whose every coefficient is an element of the field of f
// (scalars of the prime field become elements, zeros are dropped); a
// coefficient of another kind is "Bad Argument Value".
polynome coefficients_in_field(const polynome& A, const galois_field& f) {
  polynome out(A.dim);
  out.coord.reserve(A.coord.size());
  const gen one = gen_from_gen_user(galois_field(f.p, f.P, f.x, gen(1)));
  for (const monomial& t : A.coord) {
    gen c;
    if (const galois_field* g = galois_field_of(t.coeff)) {
      if (!gen_equal(g->p, f.p) || !gen_equal(g->P, f.P) || g->is_field_object()) raise_bad_argument_value(nullptr);
      c = t.coeff;
    } else {
      gen r;
      if (!prime_field_residue(t.coeff, f.p, r)) raise_bad_argument_value(nullptr);
      c = gen_mul(one, r);
    }
    if (!gen_is_zero(c)) out.coord.emplace_back(c, t.index);
  }
  return out;
}

}  // namespace

// The subresultant pseudo-remainder gcd, made monic.
bool galois_field::polynomial_gcd(const polynome& A, const polynome& B, polynome& D) const {
  const polynome a1 = coefficients_in_field(A, *this), b1 = coefficients_in_field(B, *this);
  if (a1.coord.empty()) {
    D = b1;
  } else if (b1.coord.empty()) {
    D = a1;
  } else {
    D = polynome_gcd_psr(a1, b1, 0);
  }
  if (!D.coord.empty()) D = polynome_mul_gen(D, gen_inv(D.coord.front().coeff, nullptr));
  return true;
}

// Square-free factorisation in characteristic p, then distinct-degree and
// equal-degree splitting over GF(p^m) of each square-free part; the
// factors are monic and the leading coefficient comes last as a constant.
bool galois_field::polynomial_factor(const polynome& A, std::vector<gen_with_multiplicity>& F) const {
  F.clear();
  const polynome A1 = coefficients_in_field(A, *this);
  if (A1.coord.empty()) return true;
  const gen lc = A1.coord.front().coeff;
  const polynome monic = polynome_mul_gen(A1, gen_inv(lc, nullptr));
  if (monic.dim > 1) raise_invalid_dimension_msg("Multivariate GF factorization not yet implemented");
  if (P.type != _VECT || p.type != _SMALLINT_) raise_bad_argument_value(nullptr);
  const int m = degree();
  const gen q = gen_pow(p, gen(m), nullptr);
  if (q.type != _SMALLINT_) raise_invalid_dimension_msg("Field too large");
  modular_environment env;
  env.modulus = p;
  env.modular = false;
  env.coeff_field = gen_from_gen_user(*this);
  env.field_size = q;
  std::vector<polynome_mult> factors;
  if (monic.dim > 0 && polynome_first_degree(monic) > 0) {
    const std::vector<polynome_mult> squarefree = polynome_squarefree_factors_mod(monic, p.val, m);
    polynome_factor_modular(squarefree, p, &env, factors);
    // In characteristic p the square-free parts of multiplicities that p
    // divides come from a separate deflation step, so one irreducible
    // factor may come out of two parts: its multiplicities add up.
    polynome_mult_merge_equal(factors);
  }
  for (const polynome_mult& f : factors) F.emplace_back(gen_from_polynome(f.fact), f.mult);
  F.emplace_back(gen_from_polynome(polynome_from_constant(lc, A.dim)), 1);
  return true;
}

gen galois_field::gcd(const gen&) const { return gen(1); }
gen galois_field::gcd(const gen_user&) const { return gen(1); }

// GF(p,P,x,a) with P and a as expressions in the variable; an element of a
// field whose variable is a list of names prints as the last name applied
// to its value.
std::string galois_field::print(const eval_context*) const {
  const gen x0 = gf_variable(x);
  const auto expression = [&](const gen& c) { return gen_print_default(orthopoly_coeffs_to_gen(c, x0, nullptr)); };
  if (x.type == _VECT && x.vect().size() > 1 && !is_field_object())
    return gen_print_default(x.vect().back()) + "(" + expression(a) + ")";
  return "GF(" + gen_print_default(p) + "," + expression(P) + "," + gen_print_default(x) + "," + expression(a) + ")";
}

// The element whose coefficients are the base-p digits of n, the lowest
// digit the constant coefficient (at most m digits).
gen galois_field::makegen(int n) const {
  if (P.type != _VECT || p.type != _SMALLINT_) raise_invalid_dimension(nullptr);
  const int m = degree();
  vecteur digits;
  for (int k = 0; k < m; ++k) {
    digits.push_back(gen(n % p.val));
    n /= p.val;
    if (n == 0) break;
  }
  vecteur v(digits.rbegin(), digits.rend());
  return element(gen_from_vecteur(std::move(v)));
}

// ---------------------------------------------------------------------------
// The command

namespace {

[[noreturn]] void raise_argument_count() {
  raise_bad_argument_value_msg(
      "galois_field has 1 or 4 arguments (charac p, irred poly P, var name x, value as a poly of x or as a vector)");
}

// GF(p, P, x, a): P (a list or a polynomial in x) must be irreducible; when
// X is not primitive modulo P the field is built over the minimal
// polynomial Q of a primitive element h, and a, an element written modulo
// P, is written in the powers of h, its coordinates over Q: the same
// element (x over x^2+1 modulo 7 squares to -1 in either form).
gen field_from_polynomial(const gen& args) {
  const vecteur& v = args.vect();
  const gen& p = v[0];
  gen P = v[1];
  const gen& x = v[2];
  gen a = v[3];
  const gen x0 = gf_variable(x);
  if (!gen_is_undef(a)) a = gf_coefficients(a, x0, nullptr);
  P = gf_coefficients(P, x0, nullptr);
  if (P.type != _VECT || a.type == _FRAC) raise_bad_argument_value(nullptr);
  if (p.type != _SMALLINT_ || p.val <= 1 || !is_probab_prime_p(p))
    raise_bad_argument_value_msg("Bad characteristic: " + gen_print_default(p));
  vecteur Q, h;
  const int kind = irreducible_primitive_test(P.vect(), p, Q, &h);
  if (kind == 0)
    raise_bad_argument_value_msg("Not irreducible or not primitive polynomial" + gen_print_default(args));
  if (kind == 2 && !gen_is_undef(a))
    a = gen_from_vecteur(coordinates_in_powers(a.type == _VECT ? a.vect() : vecteur{a}, h, P.vect(), p), VECT_LIST);
  return gen_from_gen_user(galois_field(p, gen_from_vecteur(Q, VECT_LIST), x, a));
}

// GF(q): q must be p^m for a prime p. Only sizes that fit an immediate
// integer can make a field, and those are factored completely, so that a
// prime above the trial-division bound is found too.
gen field_from_size(const gen& q) {
  const gen n = gen_is_positive_checked(q, nullptr) ? q : gen_neg(q);
  if (n.type != _SMALLINT_) raise_bad_argument_value_msg("Characteristic or degree too large p^m=" + gen_print_default(n));
  if (n.val <= 1) raise_bad_argument_value_msg("Not a power of a prime");
  const vecteur factors = integer_factors_list(n);
  if (factors.size() != 2) raise_bad_argument_value_msg("Not a power of a prime");
  return gen_from_gen_user(galois_field(gen_from_vecteur(factors, VECT_LIST)));
}

}  // namespace

gen cmd_GF(const gen& args) {
  if (gf_is_integer(args)) return field_from_size(args);
  if (args.type == _VECT && galois_field_of(args) == nullptr) {
    const vecteur& v = args.vect();
    const std::size_t n = v.size();
    if ((n == 2 || n == 3) && v[1].type == _SMALLINT_) return gen_from_gen_user(galois_field(args));
    if (n == 3) return field_from_polynomial(gen_from_vecteur(vecteur{v[0], v[1], v[2], symbol_undef}, args.subtype));
    if (n == 4) return field_from_polynomial(args);
    raise_argument_count();
  }
  return gen_from_gen_user(galois_field(args));
}

}  // namespace zarn
