// Conversions between polynomes, coefficient lists and values, and the
// exchange of the main variable.
#include "poly/poly_convert.h"

#include <ctime>
#include <iostream>

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/fraction_pair.h"
#include "poly/poly_arith.h"
#include "poly/poly_first_var.h"
#include "poly/poly_eval.h"
#include "poly/poly_records.h"
#include "session/context.h"
#include "poly/poly_settings.h"
#include "poly/polynome.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

void polynome_coeffs_in_var_into(const polynome& p, int var, vecteur& out) {
  out.clear();
  // A polynome of no variable is its constant (its exponents have no first
  // entry to read).
  if (p.dim == 0) {
    out.push_back(polynome_constant_coeff(p));
    return;
  }
  // Sorting happens on a copy, so p keeps its order. The recursive call then finds plex and goes
  // past this branch.
  if (polynome_order_code(p) != order_plex) {
    // The walk needs the runs of one power of x1 together: plex order.
    polynome q(p);
    polynome_set_order(q, order_plex);
    polynome_coeffs_in_var_into(q, var, out);
    return;
  }
  if (var != 1) {
    polynome q(p);
    // var counts from 1, entries from 0. Swapping the wanted variable with x1 reduces the task to
    // var = 1, but the coefficients then hold x1 in the place of the swapped variable: for var = 3
    // of three, they are in (x2, x1).
    polynome_reorder(q, transposition_permutation(0, var - 1, p.dim));
    polynome_coeffs_in_var_into(q, 1, out);
    return;
  }
  const int d = polynome_first_degree(p);
  out.reserve(static_cast<std::size_t>(d) + 1);
  auto it = p.coord.cbegin();
  const auto end = p.coord.cend();
  // Builds a dense list from the highest power down to the constant, one entry per power: x^3 + 2x
  // gives [1, 0, 2, 0].
  for (int k = d; k >= 0; --k) {
    if (it != end && it->index[0] == k) {
      if (p.dim == 1) {
        out.push_back(it->coeff);
        // One entry per power: further terms with this exponent (not a
        // one-variable polynome) are skipped rather than looped on.
        const int e = it->index[0];
        while (it != end && it->index[0] == e) ++it;
      } else {
        // The coefficient is a polynome in the remaining variables, gathered from the whole run of
        // terms with this power. The walk relies on `it` being moved past that run.
        out.push_back(gen_from_polynome(polynome_next_coeff(it, end)));
      }
    } else {
      out.push_back(gen(0));
      // A run out of order can never match again: skip it so the walk ends.
      while (it != end && it->index[0] > k) ++it;
    }
  }
}

vecteur polynome_coeffs_in_var(const polynome& p, int var) {
  vecteur v;
  polynome_coeffs_in_var_into(p, var, v);
  return v;
}

gen gen_coeffs_in_var(const gen& g, int var) {
  if (g.type == _POLYNOME) return gen_from_vecteur(polynome_coeffs_in_var(g.poly(), var), 0);
  if (g.type == _FRAC) {
    // Numerator and denominator are expanded separately, and a denominator that comes out as one
    // is dropped.
    const gen num = gen_coeffs_in_var(g.frac().num, var), den = gen_coeffs_in_var(g.frac().den, var);
    return gen_is_one(den) ? num : gen_from_fraction(fraction(num, den));
  }
  // Other values come back unchanged, not wrapped in a one-entry list.
  return g;
}

int vecteur_poly_dim(const vecteur& v) {
  // The first polynome entry decides: the coefficients lack the main variable, hence the + 1. A
  // list of plain numbers gives dimension 1.
  for (const gen& e : v)
    if (e.type == _POLYNOME) return e.poly().dim + 1;
  return 1;
}

void polynome_from_coeffs_in_var_into(const vecteur& v, int var, polynome& out, int dim) {
  // A dim of 0 asks for the dimension to be worked out from the entries.
  out.dim = dim ? dim : vecteur_poly_dim(v);
  out.coord.clear();
  const int n = static_cast<int>(v.size());
  for (int i = 0; i < n; ++i) {
    const gen& c = v[static_cast<std::size_t>(i)];
    // Highest power first: in [3, 0, 5] the 3 belongs to power 2 and the 5 to power 0. The powers
    // fall as i grows, so the terms come out in plex order if the coefficients are in it.
    const int k = n - 1 - i;
    if (gen_is_zero(c)) continue;
    // Only a polynome with exactly one variable fewer is spread into terms. Any other entry, even
    // a polynome of another dimension, becomes the coefficient of a single term.
    if (c.type == _POLYNOME && c.poly().dim == out.dim - 1) {
      for (const monomial& m : c.poly().coord) out.coord.push_back(monomial_embed(m, k, out.dim));
    } else {
      out.coord.push_back(monomial_variable_power(c, k, 1, out.dim));
    }
  }
  // The list was built on x1, so this moves it to var. A transposition is its own inverse, so this
  // is the same swap that polynome_coeffs_in_var_into uses.
  if (var != 1) polynome_reorder(out, transposition_permutation(0, var - 1, out.dim));
}

polynome polynome_from_coeffs_in_var(const vecteur& v, int var, int dim) {
  polynome p;
  polynome_from_coeffs_in_var_into(v, var, p, dim);
  return p;
}

vecteur polynome_univariate_to_vecteur(const polynome& p) {
  // The zero polynome gives [0], so callers get at least one entry.
  if (p.coord.empty()) return vecteur{gen(0)};
  vecteur v;
  polynome_coeffs_in_var_into(p, 1, v);
  return v;
}

polynome polynome_from_univariate_vecteur(const vecteur& v) { return polynome_from_dense_first_var(v, 1); }

polynome polynome_from_dense_first_var(const vecteur& v, int dim) {
  polynome p(dim);
  const int n = static_cast<int>(v.size());
  for (int i = 0; i < n; ++i)
    if (!gen_is_zero(v[static_cast<std::size_t>(i)]))
      p.coord.push_back(monomial_variable_power(v[static_cast<std::size_t>(i)], n - 1 - i, 1, dim));
  return p;
}

gen gen_times_first_var_power(const gen& c, int k, int dim) {
  switch (c.type) {
    case _POLYNOME: return gen_from_polynome(polynome_embed(c.poly(), k, dim));
    case _VECT: {
      vecteur r;
      r.reserve(c.vect().size());
      // A vector is handled entry by entry, and the result is again a vector.
      for (const gen& e : c.vect()) r.push_back(gen_times_first_var_power(e, k, dim));
      return gen_from_vecteur(std::move(r), 0);
    }
    case _FRAC:
      return gen_from_fraction(
          fraction(gen_times_first_var_power(c.frac().num, k, dim), gen_times_first_var_power(c.frac().den, k, dim)));
    default: return gen_from_polynome(polynome_from_monomial(monomial_variable_power(c, k, 1, dim)));
  }
}

gen coeff_vecteur_to_gen_poly(const vecteur& v, int dim) {
  // Sums with gen_add instead of pushing terms, because a coefficient may itself be a polynome or
  // a vector. If all the entries are zero, the result is the plain number 0, not a polynome.
  gen s(0);
  const int n = static_cast<int>(v.size());
  for (int i = 0; i < n; ++i)
    if (!gen_is_zero(v[static_cast<std::size_t>(i)]))
      s = gen_add(s, gen_times_first_var_power(v[static_cast<std::size_t>(i)], n - 1 - i, dim));
  return s;
}

polynome polynome_from_gen(const gen& g, int dim) {
  // A polynome keeps its own dimension; dim serves only to build a constant.
  if (g.type == _POLYNOME) return g.poly();
  return polynome_from_constant(g, dim);
}

vecteur polynome_vector_to_vecteur(const std::vector<polynome>& list) {
  vecteur v;
  v.reserve(list.size());
  for (const polynome& p : list) v.push_back(gen_from_polynome(p));
  return v;
}

gen polynome_restrict_to_var(const polynome& p, int v, int& d) {
  if (v == 0) {
    // v counts from 0 here. For the main variable, the other dim - 1 variables are evaluated at
    // zero.
    const gen r = polynome_peval(p, vecteur_zeros(static_cast<std::size_t>(p.dim - 1)), gen(0));
    const polynome lead = polynome_first_coeff(p);
    d = index_t_total_degree(polynome_degree_vector(lead));
    return r;
  }
  d = 0;
  int best = 0;
  bool any = false;
  std::vector<gen> entries;  // entries[e]: power e
  for (const monomial& m : p.coord) {
    const int e = m.index[static_cast<std::size_t>(v)];
    const int rest = index_m_total_degree(m.index) - e;
    // best is the highest power of variable v so far, and d the largest degree in the other
    // variables among the terms with that power. For x^2y^3 + xy^3 + y^5 and v = 1, d is 2 after
    // the first term and 0 once y^5 raises best to 5.
    if (!any || e > best) {
      best = e;
      d = rest;
      any = true;
    } else if (e == best && rest > d) {
      d = rest;
    }
    bool pure = true;
    for (std::size_t k = 0; k < m.index.size(); ++k)
      if (k != static_cast<std::size_t>(v) && m.index[k] != 0) pure = false;
    // Setting the other variables to zero keeps just the terms free of them, so only these are
    // collected. xy + 3y^2 + 5 with v = 1 gives entries 5, 0, 3, reversed below to [3, 0, 5].
    if (pure && e >= 0) {
      if (entries.size() <= static_cast<std::size_t>(e)) entries.resize(static_cast<std::size_t>(e) + 1, gen(0));
      entries[static_cast<std::size_t>(e)] = gen_add(entries[static_cast<std::size_t>(e)], m.coeff);
    }
  }
  vecteur r(entries.rbegin(), entries.rend());
  // Coefficients added for the same power may cancel, so leading zeros are stripped. With no pure
  // term the list is empty.
  std::size_t lead = 0;
  while (lead < r.size() && gen_is_zero(r[lead])) ++lead;
  r.erase(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(lead));
  return gen_from_vecteur(std::move(r), 0);
}

bool polynome_exchange_main_var(polynome& p, polynome& q, index_t& perm) {
  if (p.dim < 2 || q.dim != p.dim) return false;
  const index_t dp = polynome_degree_vector(p), dq = polynome_degree_vector(q);
  std::vector<int> candidates{0};
  // Looks for the variable whose smaller degree in p and q is lowest, keeping ties. Degrees (4, 2,
  // 3) and (5, 3, 2) have minima 4, 2, 2, so candidates becomes {1, 2}.
  int best = std::min(dp[0], dq[0]);
  for (int i = 1; i < p.dim; ++i) {
    const int m = std::min(dp[static_cast<std::size_t>(i)], dq[static_cast<std::size_t>(i)]);
    if (m < best) {
      candidates.assign(1, i);
      best = m;
    } else if (m == best) {
      candidates.push_back(i);
    }
  }
  int chosen = candidates.front();
  if (candidates.size() > 1) {
    int dS = 0, dT = 0;
    gen S = polynome_restrict_to_var(p, chosen, dS);
    gen T = polynome_restrict_to_var(q, chosen, dT);
    for (std::size_t k = 1; k < candidates.size(); ++k) {
      int d1 = 0, d2 = 0;
      const gen S1 = polynome_restrict_to_var(p, candidates[k], d1);
      const gen T1 = polynome_restrict_to_var(q, candidates[k], d2);
      // A tied candidate wins only if both its restrictions are non-zero and either the current
      // choice has a zero one or p's leading coefficient has a lower degree with the candidate. On
      // equal degrees the earlier variable stays.
      if (!gen_is_zero(S1) && !gen_is_zero(T1) && (gen_is_zero(S) || gen_is_zero(T) || d1 < dS)) {
        chosen = candidates[k];
        S = S1;
        T = T1;
        dS = d1;
      }
    }
  }
  // The main variable is already the best choice, so p, q and perm are left untouched.
  if (chosen == 0) return false;
  if (debug_infolevel != 0 && p.dim >= trace_dim_threshold) {
    std::cerr << "Exchange " << std::clock() << " " << p.dim << " ";
    int_vector_print_stream(std::cerr, dp) << " " << p.coord.size() << " ";
    int_vector_print_stream(std::cerr, dq) << " " << q.coord.size() << std::endl;
  }
  // Both operands get the same swap, so they stay in matching variables. Applying perm again
  // restores the old numbering, which the caller needs for results computed after a true return.
  perm = transposition_permutation(0, chosen, p.dim);
  polynome_reorder(p, perm);
  polynome_reorder(q, perm);
  return true;
}

}  // namespace zarn

namespace zarn {

// The three polynomes are stored as dense coefficient lists in x1, highest power first, so an x^2
// - 1 is held as [1, 0, -1].
modpoly_partial_fraction_term::modpoly_partial_fraction_term(const polynome& n, const polynome& d, const polynome& f,
                                                             int m)
    : num(polynome_coeffs_in_var(n, 1)), den(polynome_coeffs_in_var(d, 1)), fact(polynome_coeffs_in_var(f, 1)), mult(m) {}

}  // namespace zarn
