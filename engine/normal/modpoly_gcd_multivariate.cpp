// The gcd modulo a prime p of multivariate polynomials by evaluation of the
// last variable xn and interpolation: Brown's dense modular algorithm on
// the folded form (coefficients dense in xn), with Zippel's sparse
// interpolation when the gcd skips powers of xn, and the content in xn
// that it needs.
//
// The images at xn = alpha are gcds of one variable less, computed by the
// same routine down to one variable. A cost estimate chooses between
// interpolating the gcd alone (few points, checked by division) and
// interpolating the gcd and both cofactors (more points, checked by
// degrees only).
#include <algorithm>
#include <cmath>
#include <ctime>
#include <iostream>
#include <utility>
#include <vector>

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "linalg/random_vectors.h"
#include "linalg/rref_modular.h"
#include "normal/ezgcd.h"
#include "normal/modpoly_multivariate.h"
#include "poly/poly_convert.h"
#include "poly/poly_arith.h"
#include "poly/poly_div.h"
#include "poly/poly_div_mod.h"
#include "poly/poly_first_var.h"
#include "poly/poly_modular.h"
#include "poly/poly_mul.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// A trace line "<text><n> <clock>" when debug_infolevel reaches level.
void xn_trace(int level, const char* text, int n) {
  if (debug_infolevel >= level) std::cerr << text << n << " " << std::clock() << '\n';
}

// The machine value of the prime, or a bound no loop reaches for a prime
// beyond machine integers.
long long xn_prime_value(const gen& p) { return p.type == _SMALLINT_ ? p.val : (1LL << 62); }

// The largest degree in xn over the coefficients of a folded polynome.
int folded_last_degree(const polynome& F) {
  int d = 0;
  for (const monomial& t : F.coord)
    if (t.coeff.type == _VECT && static_cast<int>(t.coeff.vect().size()) - 1 > d)
      d = static_cast<int>(t.coeff.vect().size()) - 1;
  return d;
}

// A coefficient of a folded polynome as a list: itself, or [c].
modpoly folded_coefficient_list(const gen& c) {
  if (c.type == _VECT) return c.vect();
  if (gen_is_zero(c)) return modpoly();
  return modpoly{c};
}

// v(alpha) modulo p, on machine integers when both are small.
gen xn_list_value(const modpoly& v, long long alpha, const gen& p, bool machine) {
  if (machine && alpha < 46340 && p.type == _SMALLINT_ && p.val > 0 && p.val <= 46339)
    return gen(intmod_horner(v, static_cast<int>(alpha), p.val));
  return modpoly_horner_smod(v, gen(static_cast<int>(alpha)), p);
}

// The folded polynome U * factor * r: every (integer) coefficient c of U
// becomes the list c * factor * r modulo p.
polynome folded_scaled_product(const polynome& U, const modpoly& r, const gen& factor,
                               const modular_environment& env) {
  polynome out(U.dim);
  out.coord.reserve(U.coord.size());
  for (const monomial& t : U.coord) {
    const gen c = gen_smod(gen_mul(t.coeff, factor), env.modulus);
    if (gen_is_zero(c)) continue;
    modpoly list = modpoly_trim_mod(modpoly_mul_scalar_mod(c, r, &env), &env);
    if (list.empty()) continue;
    out.coord.emplace_back(gen_from_vecteur(std::move(list), VECT_POLY1), t.index);
  }
  return out;
}

// D += N for two folded polynomes, coefficients added modulo p.
void folded_add_assign(polynome& D, const polynome& N, const modular_environment& env) {
  std::vector<monomial> out;
  out.reserve(D.coord.size() + N.coord.size());
  auto a = D.coord.cbegin(), b = N.coord.cbegin();
  const auto a_end = D.coord.cend(), b_end = N.coord.cend();
  while (a != a_end || b != b_end) {
    if (b == b_end || (a != a_end && D.monomial_order(*a, *b))) {
      out.push_back(*a++);
    } else if (a == a_end || D.monomial_order(*b, *a)) {
      out.push_back(*b++);
    } else {
      modpoly sum;
      modpoly_add_into(folded_coefficient_list(a->coeff), folded_coefficient_list(b->coeff), &env, sum);
      if (!sum.empty()) out.emplace_back(gen_from_vecteur(std::move(sum), VECT_POLY1), a->index);
      ++a;
      ++b;
    }
  }
  D.coord = std::move(out);
}

// A folded polynome at a point w of x1 .. x(n-1): a modpoly in xn, reduced
// modulo p, without leading zeros.
modpoly folded_value_at_point(const polynome& F, const vecteur& w, const modular_environment& env) {
  const gen& p = env.modulus;
  const int top = folded_last_degree(F);
  const std::size_t length = static_cast<std::size_t>(top) + 1;
  const index_t degrees = polynome_degree_vector(F);
  bool machine = p.type == _SMALLINT_ && p.val > 0 && p.val <= 46339;
  for (const gen& x : w) machine = machine && x.type == _SMALLINT_;
  if (machine) {
    const std::int64_t m = p.val;
    std::vector<std::vector<std::int64_t>> powers(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
      powers[i].assign(static_cast<std::size_t>(degrees[i]) + 1, 1);
      for (std::size_t k = 1; k < powers[i].size(); ++k) powers[i][k] = (powers[i][k - 1] * (w[i].val % m)) % m;
    }
    std::vector<std::int64_t> acc(length, 0);
    bool done = true;
    for (const monomial& t : F.coord) {
      std::int64_t s = 1;
      for (std::size_t i = 0; i < w.size() && s; ++i) s = (s * powers[i][static_cast<std::size_t>(t.index[i])]) % m;
      if (!s) continue;
      const modpoly list = folded_coefficient_list(t.coeff);
      const std::size_t offset = length - list.size();
      for (std::size_t k = 0; k < list.size(); ++k) {
        if (list[k].type != _SMALLINT_) {
          done = false;
          break;
        }
        acc[offset + k] = (acc[offset + k] + (list[k].val % m) * s) % m;
      }
      if (!done) break;
    }
    if (done) {
      modpoly out;
      out.reserve(length);
      for (std::int64_t c : acc) {
        const int r = int_smod(static_cast<int>(c), static_cast<int>(m));
        if (out.empty() && r == 0) continue;
        out.push_back(gen(r));
      }
      return out;
    }
  }
  std::vector<vecteur> powers(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) {
    powers[i].assign(static_cast<std::size_t>(degrees[i]) + 1, gen(1));
    for (std::size_t k = 1; k < powers[i].size(); ++k) powers[i][k] = gen_smod(gen_mul(powers[i][k - 1], w[i]), p);
  }
  modpoly acc;
  for (const monomial& t : F.coord) {
    gen s(1);
    for (std::size_t i = 0; i < w.size(); ++i) s = gen_smod(gen_mul(s, powers[i][static_cast<std::size_t>(t.index[i])]), p);
    if (gen_is_zero(s)) continue;
    modpoly term, sum;
    modpoly_mul_scalar_mod_into(folded_coefficient_list(t.coeff), s, &env, term);
    modpoly_add_into(acc, term, &env, sum);
    acc = std::move(sum);
  }
  return modpoly_trim_mod(acc, &env);
}

// Two points of the same length, entry by entry.
bool xn_same_point(const vecteur& a, const vecteur& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!gen_equal(a[i], b[i])) return false;
  return true;
}

polynome xn_product_mod(const polynome& a, const polynome& b, const gen& p) {
  polynome out(a.dim);
  smallmult(a, b, out, p);
  return polynome_smod(out, p);
}

// q = a / b modulo p when the division leaves no remainder.
bool xn_divides(const polynome& a, const polynome& b, const gen& p, polynome& q) {
  polynome r(a.dim);
  q = polynome(a.dim);
  return hashdivrem(a, b, p, q, r) && r.coord.empty();
}

polynome xn_quotient(const polynome& a, const polynome& b, const gen& p) {
  polynome q(a.dim), r(a.dim);
  hashdivrem(a, b, p, q, r);
  return q;
}

// c * target / lc(c) modulo p: c with the leading coefficient target.
polynome xn_with_leading_coefficient(const polynome& c, const gen& target, const gen& p) {
  if (c.coord.empty()) return c;
  return polynome_smod(polynome_mul_gen(c, gen_mul(target, gen_invmod(c.coord.front().coeff, p))), p);
}

// U * value / lc(U) modulo p.
polynome xn_image_scaled(const polynome& U, const gen& value, const gen& p) {
  return xn_with_leading_coefficient(U, gen_smod(value, p), p);
}

// The folded polynome sum of (entry of row j) * xn^(power j) for the
// reduced rows of the sparse solve.
polynome xn_sparse_candidate(const vecteur& reduced, const std::vector<int>& powers, int dim,
                             const modular_environment& env) {
  polynome H(dim);
  for (std::size_t j = 0; j < powers.size() && j < reduced.size(); ++j) {
    const gen& x = reduced[j].vect().back();
    modpoly monomial_list(static_cast<std::size_t>(powers[j]) + 1, gen(0));
    monomial_list.front() = gen(1);
    const polynome entry = polynome_from_gen(x, dim);
    folded_add_assign(H, folded_scaled_product(entry, monomial_list, gen(1), env), env);
  }
  return H;
}

}  // namespace

bool polynome_content_last_mod(polynome& F, const gen& p, polynome& c) {
  const int d = F.dim;
  const int top = folded_last_degree(F);
  std::vector<polynome> T(static_cast<std::size_t>(top) + 1, polynome(d));
  for (const monomial& t : F.coord) {
    if (t.coeff.type != _VECT) {
      T[0].coord.emplace_back(t.coeff, t.index);
      continue;
    }
    const vecteur& v = t.coeff.vect();
    const int L = static_cast<int>(v.size());
    for (int k = 0; k < L; ++k)
      if (!gen_is_zero(v[static_cast<std::size_t>(k)]))
        T[static_cast<std::size_t>(L - 1 - k)].coord.emplace_back(v[static_cast<std::size_t>(k)], t.index);
  }
  c = polynome(d);
  for (int e = top; e >= 0; --e) {
    polynome& Te = T[static_cast<std::size_t>(e)];
    polynome_sort(Te);
    polynome next(d), unused_p(d), unused_q(d);
    // A failed gcd leaves no content to divide by: the caller gives up.
    if (!xn_gcdmod(c, Te, p, next, unused_p, unused_q, false)) return false;
    c = std::move(next);
    if (polynome_is_constant(c)) {
      c.coord.front().coeff = gen(1);
      return true;
    }
  }
  if (c.coord.empty()) return true;
  polynome P(d + 1), Q(d + 1), R(d + 1);
  polynome_unfold_last(F, P);
  polynome divisor = c;
  polynome_set_dimension(divisor, d + 1);
  hashdivrem(P, divisor, p, Q, R);
  polynome_fold_last(Q, F);
  return true;
}

bool xn_gcdmod(const polynome& P, const polynome& Q, const gen& p, polynome& D, polynome& cofP, polynome& cofQ,
               bool cofactors) {
  check_stack_depth();
  const int n = P.dim;
  // 1. Trivial cases.
  if (P.coord.empty() || polynome_is_one(Q)) {
    D = Q;
    if (cofactors) {
      cofP = P;
      cofQ = D.coord.empty() ? Q : xn_quotient(Q, D, p);
    }
    return true;
  }
  if (Q.coord.empty() || polynome_is_one(P)) {
    D = P;
    if (cofactors) {
      cofQ = Q;
      cofP = xn_quotient(P, D, p);
    }
    return true;
  }
  // 2. One variable: the univariate gcd modulo p.
  D = polynome(n);
  cofP = polynome(n);
  cofQ = polynome(n);
  if (n <= 1) {
    if (n == 0) {
      // Two non-zero constants: a unit.
      D = polynome_from_constant(gen(1), 0);
      cofP = P;
      cofQ = Q;
      return true;
    }
    bool is_real = true;
    return polynome_gcdmod_dim1(P, Q, p, D, cofP, cofQ, cofactors, is_real);
  }
  const bool real = polynome_is_real(P) && polynome_is_real(Q);
  modular_environment env;
  env.modulus = p;
  env.modular = true;
  env.field_size = p;
  env.complex = !real;

  // 3-4. Contents: over x1 .. x(n-1) (lists in xn) and in xn.
  xn_trace(1, "xn_gcdmod content/x1..xn-1 dim ", n);
  polynome Pn(n - 1), Qn(n - 1);
  polynome_fold_last(P, Pn);
  polynome_fold_last(Q, Qn);
  modpoly cP, cQ, cG;
  polynome_primitive_part_mod(Pn, cP, &env);
  polynome_primitive_part_mod(Qn, cQ, &env);
  modpoly_gcd_euclid_mod(cP, cQ, &env, cG);
  polynome lP(n - 1), lQ(n - 1), lG(n - 1);
  if (!polynome_content_last_mod(Pn, p, lP) || !polynome_content_last_mod(Qn, p, lQ)) return false;
  {
    polynome unused_p(n - 1), unused_q(n - 1);
    if (!xn_gcdmod(lP, lQ, p, lG, unused_p, unused_q, false)) return false;
  }
  polynome l(n);
  polynome_unfold_last(folded_scaled_product(lG, cG, gen(1), env), l);
  // The content parts of the cofactors.
  polynome CP(n), CQ(n);
  if (cofactors) {
    polynome_unfold_last(folded_scaled_product(xn_quotient(lP, lG, p), modpoly_quo(cP, cG, &env), gen(1), env), CP);
    polynome_unfold_last(folded_scaled_product(xn_quotient(lQ, lG, p), modpoly_quo(cQ, cG, &env), gen(1), env), CQ);
  }
  const gen lcP_input = polynome_lcoeff(P), lcQ_input = polynome_lcoeff(Q);
  // The exits where the primitive parts are coprime: the gcd is l.
  auto coprime_exit = [&] {
    D = l;
    if (cofactors) {
      polynome J(n), K(n);
      polynome_unfold_last(Pn, J);
      polynome_unfold_last(Qn, K);
      cofP = xn_product_mod(CP, J, p);
      cofQ = xn_product_mod(CQ, K, p);
    }
    return true;
  };
  // The cofactor from the cofactor of a primitive part, with P's (Q's)
  // leading coefficient.
  auto cofactor_from = [&](const polynome& C, const polynome& part, const gen& lc_input) {
    return xn_with_leading_coefficient(xn_product_mod(C, part, p), lc_input, p);
  };

  // 5. The degree of the gcd in xn from images at points of x1 .. x(n-1).
  const int dP = folded_last_degree(Pn), dQ = folded_last_degree(Qn);
  int deg_g = 0, zeros = 0;
  index_t zpat;
  {
    vecteur w(static_cast<std::size_t>(n - 1), gen(0));
    bool counted = false;
    evaluation_points points;
    for (;;) {
      check_user_interruption();
      const modpoly H = folded_value_at_point(Pn, w, env), I = folded_value_at_point(Qn, w, env);
      vecteur next = points.next(static_cast<std::size_t>(n - 1));
      while (xn_same_point(next, w)) next = points.next(static_cast<std::size_t>(n - 1));
      w = std::move(next);
      if (static_cast<int>(H.size()) != dP + 1 || static_cast<int>(I.size()) != dQ + 1) continue;
      modpoly g;
      modpoly_gcd_euclid_mod(H, I, &env, g);
      const int k = static_cast<int>(g.size()) - 1;
      if (k == 0) {
        deg_g = 0;
        break;
      }
      if (!counted || k < deg_g) {
        counted = true;
        deg_g = k;
        zeros = zero_pattern(g, zpat);
        continue;
      }
      if (k > deg_g) continue;
      index_t gpat;
      if (zero_pattern(g, gpat) > 0) {
        zpat = index_t_or(zpat, gpat);
        zeros = static_cast<int>(std::count(zpat.begin(), zpat.end(), 0));
      } else {
        zeros = 0;
      }
      break;
    }
  }
  // 6. Coprime primitive parts.
  if (deg_g == 0) return coprime_exit();

  // 7. Leading coefficients and the choice of the lift.
  xn_trace(1, "gcdmod lcoeffn dim ", n - 1);
  const gen& lead_P = Pn.coord.front().coeff;
  const gen& lead_Q = Qn.coord.front().coeff;
  modpoly G{gen(1)}, lcP{gen(1)}, lcQ{gen(1)};
  if (lead_P.type == _VECT) lcP = lead_P.vect();
  if (lead_Q.type == _VECT) lcQ = lead_Q.vect();
  if (lead_P.type == _VECT && lead_Q.type == _VECT) modpoly_gcd_euclid_mod(lcP, lcQ, &env, G);
  const int d_G = static_cast<int>(G.size()) - 1;
  const int B_full = std::max(dP, dQ) + d_G;
  const int B_cof = std::max(B_full - deg_g, deg_g + d_G);
  const double c_full = dP + dQ;
  const double x = static_cast<double>(deg_g) / std::min(dP, dQ);
  const double t = static_cast<double>(P.coord.size()) + static_cast<double>(Q.coord.size());
  const double c_gcd = (deg_g + std::pow(x, n) * std::pow(1 - x, n) * t) / (n + 1);
  const bool full = c_full < c_gcd;
  if (debug_infolevel >= 1)
    std::cerr << "dim " << n << ", full lift:" << c_full << " , gcdlift:" << c_gcd
              << " compute cofactors=" << (full ? 1 : 0) << '\n';
  polynome J(n), K(n);
  if (!full) {
    polynome_unfold_last(Pn, J);
    polynome_unfold_last(Qn, K);
  }
  polynome Dn(n - 1), L(n - 1), M(n - 1);
  modpoly r{gen(1)};
  int count = 0;
  index_t bound = index_gcd(polynome_degree_vector(Pn), polynome_degree_vector(Qn));
  const index_t degP = polynome_degree_vector(Pn), degQ = polynome_degree_vector(Qn);
  const bool P_free_of_others = index_t_is_zero(degP), Q_free_of_others = index_t_is_zero(degQ);
  std::vector<int> alphas;
  std::vector<polynome> images;
  std::optional<index_t> no_slot;
  xn_trace(2, "gcdmod find alpha dim ", n - 1);

  // The gcd-lift exit: E (unfolded, primitive) divides both primitive
  // parts.
  auto gcd_lift_exit = [&](const polynome& E, const polynome& qJ, const polynome& qK) {
    D = xn_product_mod(E, l, p);
    D = xn_with_leading_coefficient(D, gen(1), p);
    if (cofactors) {
      cofP = cofactor_from(CP, qJ, lcP_input);
      cofQ = cofactor_from(CQ, qK, lcQ_input);
    }
    return true;
  };

  // 8. The evaluation points alpha = 0, 1, 2 ...
  const long long limit = xn_prime_value(p);
  for (long long a = 0;; ++a) {
    if (a >= limit) {
      if (debug_infolevel != 0) std::cerr << "Modgcd: no suitable evaluation point" << '\n';
      return false;
    }
    if (debug_infolevel >= 2)
      std::cerr << "gcdmod eval " << a << " dim " << n - 1 << " " << std::clock() << '\n';
    const gen alpha(static_cast<int>(a));
    polynome R(n - 1), S(n - 1);
    std::optional<index_t> slot = degP;
    polynome_eval_last_mod(R, Pn, alpha, p, slot, real);
    if (R.coord.empty()) continue;
    if (polynome_is_constant(R)) {
      if (P_free_of_others) return coprime_exit();
      continue;
    }
    if (!slot) continue;
    slot = degQ;
    polynome_eval_last_mod(S, Qn, alpha, p, slot, real);
    if (S.coord.empty()) continue;
    if (polynome_is_constant(S)) {
      if (Q_free_of_others) return coprime_exit();
      continue;
    }
    if (!slot) continue;
    xn_trace(2, "gcdmod gcd at ", n - 1);

    // e. A point where the interpolants already agree is only counted.
    if (full && B_cof < count && count <= B_full) {
      polynome U(n - 1), V(n - 1), W(n - 1);
      polynome_eval_last_mod(U, Dn, alpha, p, no_slot, real);
      polynome_eval_last_mod(V, L, alpha, p, no_slot, real);
      polynome_eval_last_mod(W, M, alpha, p, no_slot, real);
      if (!U.coord.empty() && !V.coord.empty() && !W.coord.empty()) {
        const gen lcU = U.coord.front().coeff;
        V = xn_image_scaled(V, gen_mul(R.coord.front().coeff, gen_invmod(lcU, p)), p);
        W = xn_image_scaled(W, gen_mul(S.coord.front().coeff, gen_invmod(lcU, p)), p);
        if (polynome_smod(polynome_sub(xn_product_mod(U, V, p), R), p).coord.empty() &&
            polynome_smod(polynome_sub(xn_product_mod(U, W, p), S), p).coord.empty()) {
          ++count;
          continue;
        }
      }
    }

    // f. The image gcd, one variable less.
    polynome U(n - 1), V(n - 1), W(n - 1);
    if (!xn_gcdmod(R, S, p, U, V, W, full)) return false;
    const gen G_alpha = xn_list_value(G, a, p, real);
    const index_t F = polynome_degree_vector(U);

    // g. Unlucky points and restarts.
    if (F != bound) {
      if (F[0] > bound[0]) continue;
      bound = F;
      alphas.assign(1, static_cast<int>(a));
      images.assign(1, U);
      Dn = folded_scaled_product(xn_image_scaled(U, G_alpha, p), modpoly{gen(1)}, gen(1), env);
      if (full) {
        L = folded_scaled_product(xn_image_scaled(V, xn_list_value(lcP, a, p, real), p), modpoly{gen(1)}, gen(1), env);
        M = folded_scaled_product(xn_image_scaled(W, xn_list_value(lcQ, a, p, real), p), modpoly{gen(1)}, gen(1), env);
      }
      r = modpoly{gen(1), gen_smod(gen(static_cast<int>(-a)), p)};
      count = 1;
      continue;
    }

    // h. Sparse interpolation when the gcd skips powers of xn.
    if (!full && zeros > 0) {
      alphas.push_back(static_cast<int>(a));
      images.push_back(U);
      if (count == deg_g - zeros) {
        std::vector<int> powers;
        for (std::size_t k = 0; k < zpat.size(); ++k)
          if (zpat[k]) powers.push_back(deg_g - static_cast<int>(k));
        vecteur rows;
        for (std::size_t m = 0; m < alphas.size() && m < powers.size(); ++m) {
          vecteur row;
          for (int k : powers) {
            gen power(1);
            for (int j = 0; j < k; ++j) power = gen_smod(gen_mul(power, gen(alphas[m])), p);
            row.push_back(power);
          }
          row.push_back(gen_from_polynome(images[m]));
          rows.push_back(gen_from_vecteur(std::move(row)));
        }
        // The sparse solve's timing lines are debugging output, written only
        // when debugging is on.
        if (debug_infolevel != 0) std::cerr << "SPMOD " << std::clock() << '\n';
        vecteur reduced, pivots;
        gen det(0);
        const int size = static_cast<int>(powers.size());
        modular_rref(rows, reduced, pivots, det, 0, size, 0, size, 1, 0, p, 0);
        if (debug_infolevel != 0) std::cerr << "SPMODend " << std::clock() << '\n';
        bool solved = !gen_is_zero(det);
        if (solved) {
          polynome H = xn_sparse_candidate(reduced, powers, n - 1, env);
          modpoly content;
          polynome_primitive_part_mod(H, content, &env);
          polynome E(n), qJ(n), qK(n);
          polynome_unfold_last(H, E);
          if (!E.coord.empty() && xn_divides(J, E, p, qJ) && xn_divides(K, E, p, qK))
            return gcd_lift_exit(E, qJ, qK);
        }
        zeros = 0;
      }
    }

    // i. The dense Newton step.
    xn_trace(2, "gcdmod interp dim ", n - 1);
    const gen r_inverse = gen_invmod(xn_list_value(r, a, p, real), p);
    auto newton = [&](polynome& interpolant, const polynome& image, const gen& value) {
      polynome at(n - 1);
      polynome_eval_last_mod(at, interpolant, alpha, p, no_slot, real);
      const polynome N = polynome_smod(polynome_sub(xn_image_scaled(image, value, p), at), p);
      if (!N.coord.empty()) folded_add_assign(interpolant, folded_scaled_product(N, r, r_inverse, env), env);
      return N.coord.empty();
    };
    if (full) {
      newton(L, V, xn_list_value(lcP, a, p, real));
      newton(M, W, xn_list_value(lcQ, a, p, real));
    }
    const bool settled = newton(Dn, U, G_alpha);
    r = modpoly_mul(r, modpoly{gen(1), gen_smod(gen(static_cast<int>(-a)), p)}, &env);
    ++count;

    if (!full) {
      // j. The gcd lift: a candidate checked by division.
      if (count <= deg_g && !settled) continue;
      xn_trace(1, "gcdmod pp1mod dim ", n);
      polynome H = Dn;
      modpoly content;
      polynome_primitive_part_mod(H, content, &env);
      polynome E(n), qJ(n), qK(n);
      polynome_unfold_last(H, E);
      xn_trace(1, "gcdmod check dim ", n);
      if (!E.coord.empty() && xn_divides(J, E, p, qJ) && xn_divides(K, E, p, qK)) {
        gcd_lift_exit(E, qJ, qK);
        xn_trace(1, "gcdmod found dim ", n);
        return true;
      }
      if (debug_infolevel >= 1) std::cerr << "Gcdmod bad guess " << '\n';
      continue;
    }

    // k. The full lift: gcd and cofactors checked by degrees.
    if (count <= B_full) continue;
    polynome Dp = Dn, Lp = L, Mp = M;
    modpoly content;
    polynome_primitive_part_mod(Dp, content, &env);
    polynome_primitive_part_mod(Lp, content, &env);
    polynome_primitive_part_mod(Mp, content, &env);
    const int dD = folded_last_degree(Dp);
    if (dP == dD + folded_last_degree(Lp) && dQ == dD + folded_last_degree(Mp)) {
      polynome E(n), part(n);
      polynome_unfold_last(Dp, E);
      D = xn_product_mod(E, l, p);
      if (cofactors) {
        polynome_unfold_last(Lp, part);
        cofP = cofactor_from(CP, part, lcP_input);
        polynome_unfold_last(Mp, part);
        cofQ = cofactor_from(CQ, part, lcQ_input);
      }
      xn_trace(1, "gcdmod end dim ", n);
      return true;
    }
    Dn = polynome(n - 1);
    L = polynome(n - 1);
    M = polynome(n - 1);
    r = modpoly{gen(1)};
    count = 0;
  }
}

}  // namespace zarn
