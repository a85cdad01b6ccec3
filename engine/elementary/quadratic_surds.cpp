// Exact arithmetic on quadratic surds.
#include "elementary/quadratic_surds.h"

#include "arith/arith.h"
#include "arith/fraction_pair.h"
#include "elementary/commands.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// A small integer with a nonzero subtype is refused, and so is a fraction whose parts are not
// plain integers.
bool is_rational_number(const gen& g) {
  return (g.type == _SMALLINT_ && g.subtype == 0) || g.type == _BIGINT ||
         (g.type == _FRAC && gen_is_plain_integer(g.frac().num) && gen_is_plain_integer(g.frac().den));
}

// The common radicand of a and b: the one of the surd that has one.
bool common_radicand(const quadratic_surd& a, const quadratic_surd& b, gen& k) {
  const bool a_has = !gen_is_exactly_zero(a.q), b_has = !gen_is_exactly_zero(b.q);
  // Radicands are compared as they stand, never reduced: sqrt(2) with sqrt(3) is refused, and so
  // is sqrt(8) with sqrt(2).
  if (a_has && b_has && !gen_equal(a.k, b.k)) return false;
  k = a_has ? a.k : (b_has ? b.k : gen(0));
  return true;
}

// Keeps the rule that q = 0 implies k = 0. The square of sqrt(2) becomes {2, 0, 0} and can then be
// combined with a surd of any other radicand.
quadratic_surd normalised(const gen& p, const gen& q, const gen& k) {
  if (gen_is_exactly_zero(q)) return quadratic_surd{p, gen(0), gen(0)};
  return quadratic_surd{p, q, k};
}

// Powers are expanded up to this exponent only: beyond it the parts grow
// too large to be worth it for the rules that read surds.
constexpr int max_expanded_power = 64;

bool surd_power(const quadratic_surd& base, int n, quadratic_surd& out) {
  // Testing the range first also keeps the negation of n below from overflowing.
  if (n > max_expanded_power || n < -max_expanded_power) return false;
  quadratic_surd b = base;
  if (n < 0) {
    if (!quadratic_surd_inverse(base, b)) return false;
    n = -n;
  }
  quadratic_surd result = quadratic_surd_rational(gen(1));
  // Binary powering: b runs through base, base^2, base^4 and so on, and result takes those whose
  // bit is set in n. For (1+sqrt(2))^3, result is 1+sqrt(2), b becomes 3+2*sqrt(2), and their
  // product is 7+5*sqrt(2).
  while (n > 0) {
    if (n % 2 == 1 && !quadratic_surd_mul(result, b, result)) return false;
    n /= 2;
    if (n > 0 && !quadratic_surd_mul(b, b, b)) return false;
  }
  out = result;
  return true;
}

}  // namespace

quadratic_surd quadratic_surd_rational(const gen& r) { return quadratic_surd{r, gen(0), gen(0)}; }

quadratic_surd quadratic_surd_negate(const quadratic_surd& a) { return normalised(gen_neg(a.p), gen_neg(a.q), a.k); }

bool quadratic_surd_add(const quadratic_surd& a, const quadratic_surd& b, quadratic_surd& out) {
  gen k;
  if (!common_radicand(a, b, k)) return false;
  out = normalised(gen_add(a.p, b.p), gen_add(a.q, b.q), k);
  return true;
}

bool quadratic_surd_mul(const quadratic_surd& a, const quadratic_surd& b, quadratic_surd& out) {
  gen k;
  if (!common_radicand(a, b, k)) return false;
  // (p1 + q1 sqrt k)(p2 + q2 sqrt k) = p1 p2 + k q1 q2 + (p1 q2 + p2 q1) sqrt k
  const gen p = gen_add(gen_mul(a.p, b.p), gen_mul(k, gen_mul(a.q, b.q)));
  const gen q = gen_add(gen_mul(a.p, b.q), gen_mul(b.p, a.q));
  // p, q and k are complete before out is written, so out may be the same object as a or b, as
  // surd_power and quadratic_surd_from require.
  out = normalised(p, q, k);
  return true;
}

bool quadratic_surd_inverse(const quadratic_surd& a, quadratic_surd& out) {
  // Multiplies by the conjugate: 1/(p + q sqrt k) = (p - q sqrt k)/(p^2 - k q^2). For 1+sqrt(2)
  // the norm is -1, which gives -1+sqrt(2). A zero norm has no inverse here and returns false.
  const gen norm = gen_sub(gen_mul(a.p, a.p), gen_mul(a.k, gen_mul(a.q, a.q)));
  if (gen_is_exactly_zero(norm)) return false;
  out = normalised(gen_div(a.p, norm), gen_neg(gen_div(a.q, norm)), a.k);
  return true;
}

bool quadratic_surd_equals(const quadratic_surd& a, const gen& p, const gen& q, const gen& k) {
  if (!gen_equal(a.p, p) || !gen_equal(a.q, q)) return false;
  // With q zero the radicand carries no meaning, so k is not compared.
  return gen_is_exactly_zero(q) || gen_equal(a.k, k);
}

// Reads the node recursively, bottom up, and evaluates nothing else. On false, out is left
// untouched, because each branch writes it only after its last test has passed.
bool quadratic_surd_from(const gen& g, quadratic_surd& out) {
  if (is_rational_number(g)) {
    out = quadratic_surd_rational(g);
    return true;
  }
  if (g.type != _SYMB) return false;
  const function_ref& op = g.symb().operation;
  const gen& arg = g.symb().argument;
  if (op == fn_pow) {
    if (!is_pair(arg)) return false;
    const gen& base = arg.vect()[0];
    const gen& exponent = arg.vect()[1];
    // Only the square root of an integer above 1 is a basic surd. A power such as 2^(3/2) fails
    // this test and then the integer exponent test below, so it is refused.
    if (exponent.type == _FRAC && gen_is_one(exponent.frac().num) && gen_equal(exponent.frac().den, gen(2)) &&
        gen_is_plain_integer(base) && gen_is_greater(base, gen(1), nullptr)) {
      out = quadratic_surd{gen(0), gen(1), base};
      return true;
    }
    quadratic_surd b;
    if (exponent.type != _SMALLINT_ || !quadratic_surd_from(base, b)) return false;
    return surd_power(b, exponent.val, out);
  }
  if (op == fn_minus && arg.type != _VECT) {
    quadratic_surd a;
    if (!quadratic_surd_from(arg, a)) return false;
    out = quadratic_surd_negate(a);
    return true;
  }
  if (op == fn_inv && arg.type != _VECT) {
    quadratic_surd a;
    return quadratic_surd_from(arg, a) && quadratic_surd_inverse(a, out);
  }
  if (op == fn_plus || op == fn_times) {
    // Starts from the neutral element, 0 for a sum and 1 for a product; being rational, it accepts
    // the radicand of the first surd it meets.
    quadratic_surd acc = quadratic_surd_rational(gen(op == fn_plus ? 0 : 1));
    for (const gen& term : gen_to_vecteur(arg)) {
      quadratic_surd t;
      if (!quadratic_surd_from(term, t)) return false;
      // Each partial result must itself be a surd, so the order of the terms matters:
      // sqrt(2)*sqrt(2)*sqrt(3) passes through 2 and gives 2*sqrt(3), while
      // sqrt(2)*sqrt(3)*sqrt(2) fails at the second factor.
      if (!(op == fn_plus ? quadratic_surd_add(acc, t, acc) : quadratic_surd_mul(acc, t, acc))) return false;
    }
    out = acc;
    return true;
  }
  return false;
}

}  // namespace zarn
