// Powers of sparse polynomials and the fused product a*b + c*d.
#include "poly/poly_pow.h"

#include <ctime>
#include <iostream>

#include "arith/divide.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "poly/poly_mul.h"
#include "poly/poly_mul_packed.h"
#include "poly/poly_packed.h"
#include "poly/poly_settings.h"
#include "values/construct.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// p = A x_i + B raised to n by the binomial formula (i from 0).
void pow_binomial(const polynome& p, int n, std::size_t i, polynome& out) {
  vecteur v;
  polynome_coeffs_in_var_into(p, static_cast<int>(i) + 1, v);
  // The coefficients come highest power first, so a variable of degree 1 gives exactly the pair A,
  // B. The caller has to pick such a variable, otherwise this check fails.
  if (v.size() != 2) poly_check_failed("v.size()==2", "poly_pow", __LINE__);
  const gen A = v[0], B = v[1];
  // W[k] holds B^k. The table is filled beforehand because the main loop walks j upwards and needs
  // B^(n-j), the powers in falling order.
  std::vector<gen> W(static_cast<std::size_t>(n) + 1);
  W[0] = gen(1);
  if (n >= 1) W[1] = B;
  for (int k = 2; k <= n; ++k) W[static_cast<std::size_t>(k)] = gen_mul(W[static_cast<std::size_t>(k) - 1], B);
  vecteur C = vecteur_zeros(static_cast<std::size_t>(n) + 1);
  // At the top of pass j, m is A^j and q is the binomial coefficient "n over j".
  gen m(1), q(1);
  for (int j = 0; j <= n; ++j) {
    // The coefficient of x_i^j is q A^j B^(n-j). It goes to place n-j because C runs from the
    // highest power down.
    C[static_cast<std::size_t>(n - j)] = gen_mul(gen_mul(m, q), W[static_cast<std::size_t>(n - j)]);
    m = gen_mul(m, A);
    // Multiplying before dividing keeps the division exact: for n = 4, q runs 1, 4, 12/2 = 6, 12/3
    // = 4, 4/4 = 1.
    q = gen_div_inline(gen_mul(q, gen(n - j)), gen(j + 1));
  }
  polynome_from_coeffs_in_var_into(C, static_cast<int>(i) + 1, out, p.dim);
}

// Tries the closed forms before any general product, and returns the path it took. The order of
// the tests matters: from the degree loop on, n is at least 3 and p has at least two terms.
pow_path pow_dispatch(const polynome& p, int n, polynome& out) {
  if (n < 0) raise_bad_argument_value_msg("Negative polynome power");
  if (n == 0) {
    // This comes before the test for an empty p, so the zero polynomial to the power 0 gives 1.
    out = polynome_from_constant(gen(1), p.dim);
    return pow_path::trivial;
  }
  if (n == 1) {
    out = p;
    return pow_path::trivial;
  }
  if (n == 2) {
    out = polynome_mul(p, p);
    return pow_path::trivial;
  }
  check_user_interruption();
  if (p.coord.empty()) {
    out = p;
    return pow_path::trivial;
  }
  if (p.coord.size() == 1) {
    out = p;
    monomial& m = out.coord.front();
    m.coeff = gen_pow_int(m.coeff, n);
    m.index = index_m_mul_int(m.index, n);
    // A coefficient whose power vanishes (a zero divisor) leaves no term.
    if (gen_is_zero(m.coeff)) out.coord.clear();
    return pow_path::trivial;
  }
  const index_t g = polynome_degree_vector(p);
  // The first variable of degree 1 is taken: x + y^2 + 1 is expanded in x, with A = 1 and B = y^2
  // + 1.
  for (std::size_t i = 0; i < g.size(); ++i)
    if (g[i] == 1) {
      pow_binomial(p, n, i, out);
      return pow_path::binomial;
    }
  radix_vector s(g.size(), 0);
  std::uint64_t P = 1;
  for (std::size_t k = 0; k < g.size(); ++k) {
    // The power has degree at most n*g[k] in variable k, so this radix leaves room for every
    // exponent. Degrees 3 and 2 with n = 4 give radices 13 and 9, hence P = 117 and the packed
    // path.
    const std::uint64_t r = static_cast<std::uint64_t>(static_cast<std::uint32_t>(n)) * static_cast<std::uint32_t>(g[k]) + 1;
    s[k] = static_cast<int>(r);
    P *= r;
    // After this break the later radices are still 0. That does no harm, since P is then above the
    // packed limit and s is not read again.
    if (P > 1073709055ull) break;
  }
  if (P < pow_dense32_limit) {
    std::vector<packed_term32> L, Q, next;
    to_packed32(p, s, L);
    Q = L;
    // Q starts as p itself, so n - 1 products by L reach p^n.
    for (int k = 1; k < n; ++k) {
      packed_mul32(Q, L, next, 0);
      Q.swap(next);
    }
    from_packed32(Q, s, out);
    return pow_path::packed;
  }
  out = Tpow(p, n);
  return pow_path::tpow;
}

}  // namespace

pow_path polynome_pow_traced(const polynome& p, int n, polynome& out) {
  const pow_path path = pow_dispatch(p, n, out);
  // The binomial and packed paths build plex order: a power kept in another
  // order is sorted by it.
  polynome_resort(out);
  return path;
}

void polynome_pow_into(const polynome& p, int n, polynome& out) { polynome_pow_traced(p, n, out); }

polynome polynome_pow(const polynome& p, int n) {
  // The order pair is copied from p first, because the final polynome_resort goes by the pair
  // found in out.
  polynome out = polynome_ctor_dim_like(p.dim, p);
  polynome_pow_into(p, n, out);
  return out;
}

gen foisplus(const polynome& a, const polynome& b, const polynome& c, const polynome& d) {
  const bool trace = debug_infolevel != 0 && a.dim >= trace_dim_threshold;
  if (trace) std::cerr << "foisplus begin " << std::clock() << std::endl;
  const index_t da = polynome_degree_vector(a), db = polynome_degree_vector(b), dc = polynome_degree_vector(c),
                dd = polynome_degree_vector(d);
  radix_vector r(static_cast<std::size_t>(a.dim), 0);
  std::uint64_t P = 1;
  for (std::size_t k = 0; k < r.size(); ++k) {
    // Both products share one set of radices so that their packed terms can be added directly.
    // Degrees 3 and 4 need 8, degrees 5 and 1 need 7, and the larger, 8, serves both.
    const std::uint32_t r1 = static_cast<std::uint32_t>(da[k]) + static_cast<std::uint32_t>(db[k]) + 1u;
    const std::uint32_t r2 = static_cast<std::uint32_t>(dc[k]) + static_cast<std::uint32_t>(dd[k]) + 1u;
    r[k] = static_cast<int>(std::max(r1, r2));
    P *= static_cast<std::uint32_t>(r[k]);
    // Leaving early keeps P from wrapping: it is below 2^31 before each multiplication and a radix
    // is below 2^32. The radices not yet set stay 0, but such a P is above both packed limits.
    if (P > 1073709055ull) break;
  }
  if (P < 32768) {
    std::vector<packed_term32> pa, pb, pc, pd, ab, cd, s;
    to_packed32(a, r, pa);
    to_packed32(b, r, pb);
    to_packed32(c, r, pc);
    to_packed32(d, r, pd);
    packed_mul32(pa, pb, ab, 0);
    packed_mul32(pc, pd, cd, 0);
    packed_add32(ab, cd, s);
    polynome* R = new polynome(a.dim);
    from_packed32(s, r, *R);
    if (trace) std::cerr << "foisplus end " << std::clock() << std::endl;
    return gen_from_polynome_ptr(R);
  }
  if (P <= 1073676288ull) {
    std::vector<packed_term64> pa, pb, pc, pd, ab, cd, s;
    to_packed64(a, r, pa);
    to_packed64(b, r, pb);
    to_packed64(c, r, pc);
    to_packed64(d, r, pd);
    packed_mul64(pa, pb, ab, 0);
    packed_mul64(pc, pd, cd, 0);
    packed_add64(ab, cd, s);
    polynome* R = new polynome(a.dim);
    from_packed64(s, r, *R);
    return gen_from_polynome_ptr(R);
  }
  // The dense size is too large for either packed form, so the two products are made and added
  // separately.
  return gen_from_polynome(polynome_add(polynome_mul(a, b), polynome_mul(c, d)));
}

}  // namespace zarn
