// Multivariate factorisation by integer substitution: the first variable
// is replaced by an integer f above twice the coefficient bound, the image
// is factored recursively, and each factor of the image is lifted back by
// writing its coefficients in the symmetric base f (digit of f^k =
// coefficient of x1^k). A lifted candidate is kept when it divides exactly.
#include "arith/add.h"
#include "arith/iquo.h"
#include "arith/mul.h"
#include "poly/poly_arith.h"
#include "poly/poly_div.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_modular.h"
#include "poly/poly_settings.h"
#include "poly/polynome.h"
#include "session/interrupt.h"

namespace zarn {

namespace {

polynome polynome_constant_one(int dim) { return polynome_from_constant(gen(1), dim); }

}  // namespace

int polynome_factor_substitution(polynome& p, polynome_vector& out, bool with_sqrt, bool complex) {
  check_user_interruption();
  const int D = p.dim;
  if (D < 1 || p.coord.empty()) return 0;
  const int c = polynome_degree_in_var(p, D - 1);
  if (c == 0) return 0;
  if (c == 1) {
    out.push_back(p);
    p = polynome_constant_one(D);
    return 1;
  }
  if (D == 1) {
    std::vector<polynome_mult> L;
    polynome_squarefree_split_univariate(p, L, with_sqrt, complex);
    for (const polynome_mult& f : L) out.push_back(f.fact);
    return static_cast<int>(L.size());
  }
  polynome_remove_content(p);
  gen N;
  if (!polynome_integer_norm(p, N)) return 0;
  gen f = gen_add(gen_mul(gen(2), N), gen(2));
  for (int i = 0;;) {
    if (polynome_first_degree(p) == 0) {
      polynome l = polynome_drop_first_var(p);
      polynome_vector L;
      const int m = polynome_factor_substitution(l, L, with_sqrt, complex);
      if (m == 1) {
        out.push_back(p);
        p = polynome_constant_one(D);
      } else if (m >= 2) {
        for (const polynome& w : L) out.push_back(polynome_prepend_var(w, 0));
        p = polynome_constant_one(D);
      }
      return static_cast<int>(out.size());
    }
    if (++i > heuristic_max_tries) return 0;
    polynome l = polynome_horner_first_var(p, f);
    // A square-free image, so that its factors lift one by one.
    while (polynome_first_degree(polynome_gcd(l, polynome_derivative_first_var(l))) > 0) {
      f = gen_add(f, gen(1));
      l = polynome_horner_first_var(p, f);
    }
    polynome_vector L;
    const int u = polynome_factor_substitution(l, L, with_sqrt, complex);
    if (u == 0) return static_cast<int>(out.size());
    if (u == 1) {
      out.push_back(p);
      p = polynome_constant_one(D);
      return static_cast<int>(out.size());
    }
    for (const polynome& image : L) {
      const polynome w = polynome_symmetric_base_expand(image, f);
      polynome Q, R;
      if (polynome_divrem_recursive(p, w, Q, R, false, false) && R.coord.empty()) {
        out.push_back(w);
        p = std::move(Q);
      }
    }
    // The ratio 73794/27011 is about 1 + sqrt(3).
    f = gen_iquo(gen_mul(f, gen(73794)), gen(27011));
  }
}

}  // namespace zarn
