// The product dispatcher smallmult and the schoolbook product.
//
// Decision tree, in this order: trivial factors (no term, the constant one,
// a single term); small factors (at most 7 terms on one side and at most 50
// on the other) go schoolbook; otherwise the radices of the product give
// its dense size P. Below 32768, 32-bit words: modulo a small modulus,
// machine integers (with multi-prime completion when 64 bits may
// overflow), doubles, or gen coefficients. Up to 1073676288, 64-bit words:
// machine integers when 64 bits cannot overflow, else gen coefficients.
// Larger: schoolbook. The path decides modular reduction and zero dropping,
// so it is kept as it is.
#include "poly/poly_mul.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iostream>
#include <map>

#include "arith/add.h"
#include "arith/mul.h"
#include "poly/poly_first_var.h"
#include "poly/poly_modular.h"
#include "poly/poly_mul_packed.h"
#include "session/context.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Multiplies two sparse polynomes. polynome_mul and smallmult go through smallmult_traced to the
// dispatcher, which fills out and reports the path taken; the product is then put in order
// whichever path ran. The packed paths share one pattern: both factors are converted with the same
// radix vector, multiplied as lists of coefficient and word, and unpacked into out. A specialised
// conversion that returns false lets control fall through to a more general path, so the order of
// the attempts matters. The schoolbook product needs no packing and collects terms in an ordered
// map.
bool is_integer_type_tag(short t) { return t == _SMALLINT_ || t == _BIGINT; }

void trace_clock(const char* text) {
  if (debug_infolevel > 5) std::cerr << text << std::clock() << std::endl;
}

// The modulus is read by the modular 32-bit path alone. Trivial, schoolbook and the other packed
// products come back unreduced even when a modulus is given.
smallmult_path smallmult_dispatch(const polynome& a, const polynome& b, polynome& out, const gen& modulus) {
  check_user_interruption();
  if (a.coord.empty()) {
    out = a;
    return smallmult_path::trivial;
  }
  if (polynome_is_one(b)) {
    out = a;
    return smallmult_path::trivial;
  }
  if (b.coord.empty()) {
    out = b;
    return smallmult_path::trivial;
  }
  if (polynome_is_one(a)) {
    out = b;
    return smallmult_path::trivial;
  }
  if (a.coord.size() == 1) {
    out = polynome_shift_mul(b, a.coord.front().index, a.coord.front().coeff);
    return smallmult_path::trivial;
  }
  if (b.coord.size() == 1) {
    out = polynome_shift_mul(a, b.coord.front().index, b.coord.front().coeff);
    return smallmult_path::trivial;
  }
  const std::size_t c = a.coord.size(), d = b.coord.size();
  // Schoolbook needs both sides within the large bound and at least one within the small one: 7 by
  // 50 terms qualifies, 8 by 8 and 2 by 51 do not.
  if (!(d > smallmult_large_side || c > smallmult_large_side ||
        (c > smallmult_small_side && d > smallmult_small_side))) {
    polynome_mul_schoolbook(a, b, out);
    return smallmult_path::schoolbook;
  }
  const index_t dega = polynome_degree_vector(a), degb = polynome_degree_vector(b);
  radix_vector radices(static_cast<std::size_t>(a.dim), 0);
  std::uint64_t P = 1;
  for (std::size_t i = 0; i < radices.size(); ++i) {
    // The degree of the product in a variable is at most the sum of the two degrees, so with one
    // more than that sum as radix, adding two packed exponents never carries into the neighbouring
    // variable.
    const std::uint32_t r = static_cast<std::uint32_t>(dega[i]) + static_cast<std::uint32_t>(degb[i]) + 1u;
    radices[i] = static_cast<int>(r);
    P *= r;
    // Stopping here keeps P from overflowing and leaves the later radices at 0. The stop value
    // must therefore not lie below the 64-bit limit, or a packed path would run with unfinished
    // radices.
    if (P > smallmult_radix_stop) break;
  }
  // These tags come from the leading coefficients alone; the result of the conversions has the
  // last word on whether a path is used.
  const short A = a.coord.front().coeff.type, B = b.coord.front().coeff.type;
  // Each term of the shorter factor has at most one partner giving a certain monomial, so at most
  // M products add up in one coefficient.
  const std::size_t M = std::min(c, d);
  if (P < smallmult_dense32_limit) {
    if (modulus.type == _SMALLINT_ && modulus.val > 0 && modulus.val <= smallmult_max_modulus) {
      std::vector<int_term32> fa, fb, product;
      if (to_int_terms32(a, radices, fa, modulus.val) && to_int_terms32(b, radices, fb, modulus.val)) {
        int_terms_mul_map(fa, fb, product, modulus.val);
        from_int_terms32(product, radices, out);
        return smallmult_path::modular32;
      }
    }
    if (is_integer_type_tag(A) && is_integer_type_tag(B)) {
      std::vector<int64_term32> g, h;
      std::uint64_t ma = 0, mb = 0;
      if (to_int64_terms32(a, radices, g, ma) && to_int64_terms32(b, radices, h, mb)) {
        // The bound ma * mb * M on a coefficient, as a fraction of 2^63; doubles keep the estimate
        // itself from overflowing. With ma = mb = 2^20 and M = 2^10, x is 2^-13 and 64 bits
        // suffice.
        const double x = static_cast<double>(ma) * static_cast<double>(mb) * static_cast<double>(M) * std::ldexp(1.0, -63);
        // How many factors of about 31 bits are needed to cover x: for x = 2^40, 40 / 31 rounds up
        // to 2. For x < 1, n is zero or negative and passes the next test.
        const double n = std::ceil(std::log(x) / std::log(2147483647.0));
        // n is a whole number, so this admits up to 4; larger products continue to the gen
        // coefficients below.
        if (n < 4.5) {
          std::vector<int64_term32> image;
          trace_clock("Begin smallmult ");
          int64_mul32(g, h, image, 0);
          trace_clock("End smallmult ");
          // The image is the final product only below this bound; otherwise it is passed on, with
          // x and n, to be completed.
          if (x < 1) {
            from_int64_terms32(image, radices, out);
            return smallmult_path::int64_32;
          }
          smallmult_multiprime(image, g, h, a, b, radices, M, x, n, out);
          return smallmult_path::int64_32_multiprime;
        }
      }
    }
    if (A == _DOUBLE_ && B == _DOUBLE_) {
      std::vector<double_term32> fa, fb, product;
      if (to_double_terms32(a, radices, fa) && to_double_terms32(b, radices, fb)) {
        double_mul32(fa, fb, product, 0);
        from_double_terms32(product, radices, out);
        return smallmult_path::double32;
      }
    }
    // Reached for other coefficient types and also when a conversion above refused or n was too
    // large.
    std::vector<packed_term32> fa, fb, product;
    to_packed32(a, radices, fa);
    to_packed32(b, radices, fb);
    packed_mul32(fa, fb, product, 0);
    from_packed32_sorted(product, radices, out);
    return smallmult_path::general32;
  }
  if (P <= smallmult_dense64_limit) {
    if (is_integer_type_tag(A) && is_integer_type_tag(B)) {
      std::vector<int64_term64> g, h;
      std::uint64_t ma = 0, mb = 0;
      if (to_int64_terms64(a, radices, g, ma) && to_int64_terms64(b, radices, h, mb)) {
        const double x = static_cast<double>(ma) * static_cast<double>(mb) * static_cast<double>(M) * std::ldexp(1.0, -63);
        // There is no multi-prime completion for 64-bit words: from x = 1 on, the product is made
        // with gen coefficients.
        if (x < 1) {
          int64_mul64_unpacked(g, h, radices, out);
          return smallmult_path::int64_64;
        }
      }
    }
    std::vector<packed_term64> fa, fb;
    to_packed64(a, radices, fa);
    to_packed64(b, radices, fb);
    packed_mul64_unpacked(fa, fb, radices, out);
    return smallmult_path::general64;
  }
  // P is past the 64-bit limit here and the radices may be incomplete, which does not matter as
  // the schoolbook product works on whole exponent vectors.
  polynome_mul_schoolbook(a, b, out);
  return smallmult_path::schoolbook;
}

}  // namespace

smallmult_path smallmult_traced(const polynome& a, const polynome& b, polynome& out, const gen& modulus) {
  const smallmult_path path = smallmult_dispatch(a, b, out, modulus);
  // The packed paths emit plex order; a product kept in another order is
  // sorted by it.
  polynome_resort(out);
  return path;
}

void smallmult(const polynome& a, const polynome& b, polynome& out, const gen& modulus) {
  smallmult_traced(a, b, out, modulus);
}

// The result takes its orders from a. A zero modulus fails the test for the modular path, so
// nothing is reduced.
polynome polynome_mul(const polynome& a, const polynome& b) {
  polynome out = polynome_ctor_dim_like(a.dim, a);
  smallmult(a, b, out, gen(0));
  return out;
}

// The map is ordered by the exponent order of a, so walking it yields the terms already sorted by
// that order. Each pair of terms costs one lookup.
void polynome_mul_schoolbook(const polynome& a, const polynome& b, polynome& out) {
  const exponent_order_fn greater = a.exponent_order;
  std::map<index_t, gen, exponent_order_fn> products(greater);
  gen product;
  for (const monomial& x : a.coord) {
    for (const monomial& y : b.coord) {
      index_t e = index_t_add(x.index.exponents(), y.index.exponents());
      auto found = products.find(e);
      if (found == products.end()) {
        products.emplace(std::move(e), gen_mul(x.coeff, y.coeff));
      } else {
        product = gen_mul(x.coeff, y.coeff);
        // A sum may cancel to zero here and stays in the map, since a later pair can still add to
        // it. In (x + 1)(x - 1) the x entry ends as 0 and is skipped when out is filled.
        gen_add_inplace_default_ctx(found->second, product);
      }
    }
  }
  // out is first written after all products are formed, so it may be the same object as a or b.
  out.coord.clear();
  out.coord.reserve(products.size());
  for (auto& entry : products)
    if (!gen_is_zero(entry.second)) out.coord.emplace_back(entry.second, index_m(entry.first));
}

}  // namespace zarn
