// Folded multivariate polynomials modulo p: the last variable xn gathered
// into dense coefficient lists, the content over x1 .. x(n-1) (a
// polynomial in xn) and its removal, the evaluation of xn and the zero
// patterns of coefficient lists that the gcd modulo p interpolates with.
#include <algorithm>
#include <utility>

#include "arith/equal.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "normal/modpoly_multivariate.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

// In two variables, x y^2 + 5x + y becomes x with the list 1, 0, 5 and a constant term with the
// list 1, 0. F is reset before P is read, so they must be distinct objects.
void polynome_fold_last(const polynome& P, polynome& F) {
  const int n = P.dim;
  F = polynome(n - 1);
  F.coord.reserve(P.coord.size());
  const auto end = P.coord.cend();
  for (auto it = P.coord.cbegin(); it != end;) {
    // A run of terms sharing the exponents of x1 .. x(n-1); plex order puts
    // the highest power of xn first.
    const index_m& head = it->index;
    auto same_head = [&head, n](const index_m& other) {
      for (int k = 0; k < n - 1; ++k)
        if (other[static_cast<std::size_t>(k)] != head[static_cast<std::size_t>(k)]) return false;
      return true;
    };
    // The first term of the run fixes the length of the list. Terms out of order would give a
    // negative position below, or split one head over several terms of F.
    const int top = head[static_cast<std::size_t>(n - 1)];
    vecteur dense(static_cast<std::size_t>(top) + 1, gen(0));
    auto run = it;
    for (; run != end && same_head(run->index); ++run)
      dense[static_cast<std::size_t>(top - run->index[static_cast<std::size_t>(n - 1)])] = run->coeff;
    index_t e(head.begin(), head.begin() + (n - 1));
    F.coord.emplace_back(gen_from_vecteur(std::move(dense), VECT_POLY1), index_m(std::move(e)));
    it = run;
  }
}

void polynome_unfold_last(const polynome& F, polynome& P) {
  const int d = F.dim;
  P = polynome(d + 1);
  P.coord.reserve(F.coord.size());
  for (const monomial& t : F.coord) {
    // A coefficient that is not a list is free of the last variable, so it gets exponent 0 there.
    if (t.coeff.type != _VECT) {
      index_t e(t.index.begin(), t.index.end());
      e.push_back(0);
      P.coord.emplace_back(t.coeff, index_m(std::move(e)));
      continue;
    }
    const vecteur& v = t.coeff.vect();
    const int L = static_cast<int>(v.size());
    for (int k = 0; k < L; ++k) {
      const gen& c = v[static_cast<std::size_t>(k)];
      if (gen_is_zero(c)) continue;
      index_t e(t.index.begin(), t.index.end());
      // Position k of a list of length L stands for the power L-1-k. Going from the front emits
      // the highest power first, the order that polynome_fold_last relies on.
      e.push_back(L - 1 - k);
      P.coord.emplace_back(c, index_m(std::move(e)));
    }
  }
}

void polynome_primitive_part_mod(polynome& F, modpoly& c, const modular_environment* env) {
  // polynome_content_mod takes the gcd with what c already holds, so a leftover value would spoil
  // the content.
  c.clear();
  polynome_content_mod(F, c, env);
  polynome_divide_content_mod(F, c, env);
}

void polynome_divide_content_mod(polynome& F, const modpoly& c, const modular_environment* env) {
  // A constant content only needs a multiplication by its inverse, which also works for
  // coefficients that are not lists. A content of 1 returns before env is needed.
  if (c.size() == 1) {
    if (gen_is_one(c.front())) return;
    if (!env || !env->modular) raise_bad_argument_value(nullptr);
    gen inverse;
    modular_environment_inverse(inverse, c.front(), env);
    for (monomial& t : F.coord) {
      if (t.coeff.type == _VECT) {
        modpoly scaled;
        modpoly_mul_scalar_mod_into(t.coeff.vect(), inverse, env, scaled);
        t.coeff = gen_from_vecteur(std::move(scaled), VECT_POLY1);
      } else {
        t.coeff = gen_smod(gen_mul(t.coeff, inverse), env->modulus);
      }
    }
    return;
  }
  for (monomial& t : F.coord) {
    if (t.coeff.type != _VECT) raise_bad_argument_value(nullptr);
    modpoly q, r;
    // The remainder is dropped without a test, so c must divide each coefficient, as the content
    // computed from F does.
    DivRem(t.coeff.vect(), c, env, q, r, true);
    t.coeff = gen_from_vecteur(std::move(q), VECT_POLY1);
  }
}

// R keeps the dimension and term order of F, without the terms that vanish at alpha. slot carries
// degrees to watch, or nothing if the caller does not track them; it comes back empty when a
// vanishing term had reached one of them.
void polynome_eval_last_mod(polynome& R, const polynome& F, const gen& alpha, const gen& p,
                            std::optional<index_t>& slot, bool fast) {
  // Residues below 46340 multiply within 31 bits.
  const bool machine = fast && alpha.type == _SMALLINT_ && alpha.val < 46340 && p.type == _SMALLINT_ &&
                       p.val > 0 && p.val <= 46339;
  R = polynome(F.dim);
  R.coord.reserve(F.coord.size());
  for (const monomial& t : F.coord) {
    // A coefficient that is not a list does not depend on the last variable and is its own value.
    gen value;
    if (t.coeff.type != _VECT)
      value = t.coeff;
    else if (machine)
      value = gen(intmod_horner(t.coeff.vect(), alpha.val, p.val));
    else
      value = modpoly_horner_smod(t.coeff.vect(), alpha, p);
    if (!gen_is_zero(value)) {
      R.coord.emplace_back(std::move(value), t.index);
      continue;
    }
    if (!slot) continue;
    const index_t& degrees = *slot;
    // One matching exponent is enough. With degrees 3, 2 a vanishing term of exponents 3, 0
    // empties slot, even if another term still reaches degree 3: the test errs on the side of
    // reporting a loss.
    for (std::size_t k = 0; k < degrees.size() && k < t.index.size(); ++k)
      if (t.index[k] == degrees[k]) {
        slot.reset();
        break;
      }
  }
}

// Marks non-zero entries with 1 and zeros with 0, and returns the number of zeros: 4, 0, 1 gives
// the pattern 1, 0, 1 and the result 1. Entries must already be reduced, as a multiple of p would
// count as non-zero.
int zero_pattern(const modpoly& v, index_t& pattern) {
  pattern.assign(v.size(), 1);
  int zeros = 0;
  for (std::size_t k = 0; k < v.size(); ++k)
    if (gen_is_zero(v[k])) {
      pattern[k] = 0;
      ++zeros;
    }
  return zeros;
}

}  // namespace zarn
