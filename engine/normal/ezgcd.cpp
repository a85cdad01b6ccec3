// The evaluation helpers of the EZ gcd, and the stand-ins of the
// multivariate gcds until they are built.
#include "normal/ezgcd.h"

#include <algorithm>
#include <ctime>
#include <iostream>

#include "linalg/random_vectors.h"
#include "poly/poly_eval.h"
#include "poly/poly_first_var.h"
#include "values/vecteur.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

void polynome_set_dimension(polynome& P, int d) {
  for (monomial& m : P.coord) {
    if (static_cast<int>(m.index.size()) == d) continue;
    index_t e(static_cast<std::size_t>(d), 0);
    const std::size_t n = std::min(e.size(), m.index.size());
    for (std::size_t k = 0; k < n; ++k) e[k] = m.index[k];
    m.index = index_m(std::move(e));
  }
  P.dim = d;
}

namespace {

// The evaluation of every coefficient in x1 at b modulo a small modulus on
// machine integers: the same values as the evaluation of each coefficient
// by polynome_peval (symmetric residues; at the zero point the constant
// terms as they are, without reduction), without building the coefficient
// polynomes. For immediate integer coefficients and values and an
// immediate modulus 0 < m <= 46339.
bool eval_other_vars_machine(polynome& out, const polynome& P, const vecteur& b, const gen& modulus) {
  if (modulus.type != _SMALLINT_ || modulus.val <= 0 || modulus.val > 46339) return false;
  bool zero_point = true;
  for (const gen& v : b) {
    if (v.type != _SMALLINT_) return false;
    if (v.val != 0) zero_point = false;
  }
  for (const monomial& t : P.coord)
    if (t.coeff.type != _SMALLINT_) return false;
  const int m = modulus.val;
  const std::size_t n = b.size();
  out = polynome(1);
  if (zero_point) {
    for (const monomial& t : P.coord) {
      bool constant = true;
      for (std::size_t k = 1; k <= n && constant; ++k) constant = t.index[k] == 0;
      if (constant) out.coord.emplace_back(t.coeff, index_m(index_t{t.index[0]}));
    }
    return true;
  }
  const index_t deg = polynome_degree_vector(P);
  std::vector<std::vector<std::int64_t>> powers(n);
  for (std::size_t j = 0; j < n; ++j) {
    std::vector<std::int64_t>& pw = powers[j];
    pw.resize(static_cast<std::size_t>(deg[j + 1]) + 1);
    pw[0] = 1;
    for (std::size_t k = 1; k < pw.size(); ++k) pw[k] = (pw[k - 1] * (b[j].val % m)) % m;
  }
  auto it = P.coord.cbegin();
  while (it != P.coord.cend()) {
    const int e = it->index[0];
    std::int64_t sum = 0;
    for (; it != P.coord.cend() && it->index[0] == e; ++it) {
      std::int64_t c = it->coeff.val % m;
      for (std::size_t j = 0; j < n && c; ++j) c = (c * powers[j][static_cast<std::size_t>(it->index[j + 1])]) % m;
      sum = (sum + c) % m;
    }
    const int value = int_smod(static_cast<int>(sum), m);
    if (value) out.coord.emplace_back(gen(value), index_m(index_t{e}));
  }
  return true;
}

}  // namespace

void polynome_eval_other_vars(polynome& out, const polynome& P, const vecteur& b, const gen& modulus) {
  if (P.dim != static_cast<int>(b.size()) + 1) raise_bad_argument_value(nullptr);
  if (eval_other_vars_machine(out, P, b, modulus)) return;
  out = polynome(1);
  auto it = P.coord.cbegin();
  const auto end = P.coord.cend();
  while (it != end) {
    const int e = it->index[0];
    const polynome coefficient = polynome_next_coeff(it, end);
    gen v = polynome_peval(coefficient, b, modulus);
    if (v.type == _POLYNOME) {
      const polynome& value = v.poly();
      v = value.coord.empty() ? gen(0) : value.coord.front().coeff;
    }
    if (!gen_is_zero(v)) out.coord.emplace_back(std::move(v), index_m(index_t{e}));
  }
}

bool Find_good_eval(const polynome& F, const polynome& G, polynome& Fb, polynome& Gb, vecteur& b, bool trace,
                    const gen& modulus) {
  const int dF = polynome_first_degree(F), dG = polynome_first_degree(G);
  // With a modulus m at most m + 1 points are tried; a modulus that does
  // not fit a machine integer bounds nothing in practice.
  long long limit = -1;
  if (modulus.type == _SMALLINT_ && modulus.val != 0) limit = modulus.val;
  for (long long i = 0;; ++i) {
    if (limit >= 0 && limit < i) return false;
    if (trace) std::cerr << "Find_good_eval " << std::clock() << " " << gen_print_default(gen_from_vecteur(b)) << '\n';
    polynome_eval_other_vars(Fb, F, b, modulus);
    if (trace) std::cerr << "Fb= " << std::clock() << " " << polynome_to_string(Fb) << '\n';
    if (&G == &F)
      Gb = Fb;
    else
      polynome_eval_other_vars(Gb, G, b, modulus);
    if (trace) std::cerr << "Gb= " << std::clock() << " " << polynome_to_string(Gb) << '\n';
    if (polynome_first_degree(Fb) == dF && polynome_first_degree(Gb) == dG) {
      if (trace) std::cerr << "FOUND good eval" << std::clock() << " " << gen_print_default(gen_from_vecteur(b)) << '\n';
      return true;
    }
    b = vecteur_random(static_cast<int>(b.size()), gen(0), nullptr);
  }
}

// Stand-ins until the multivariate gcd is built. The sparse gcds take a
// refusal of either as a declined route.
bool ezgcd_polynome(const polynome&, const polynome&, polynome&, int, bool, int, double) {
  not_yet_available("EZ gcd");
}

bool xn_gcdmod(const polynome&, const polynome&, const gen&, polynome&, polynome&, polynome&, bool) {
  not_yet_available("multivariate gcd modulo a prime");
}

}  // namespace zarn
