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

void polynome_eval_other_vars(polynome& out, const polynome& P, const vecteur& b, const gen& modulus) {
  if (P.dim != static_cast<int>(b.size()) + 1) raise_bad_argument_value(nullptr);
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
