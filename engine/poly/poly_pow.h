// Powers of sparse polynomials and the fused product foisplus.
#pragma once

#include "arith/fraction_pair.h"
#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

// Above this dense size a power leaves the packed repeated product for
// Tpow (32-bit words).
constexpr std::uint64_t pow_dense32_limit = 32768;

// The path polynome_pow_into takes, for tests.
enum class pow_path { trivial, binomial, packed, tpow };

// p^n like p; n < 0 raises "Negative polynome power".
polynome polynome_pow(const polynome& p, int n);
void polynome_pow_into(const polynome& p, int n, polynome& out);
pow_path polynome_pow_traced(const polynome& p, int n, polynome& out);
// a*b + c*d (same dim) in one pass over packed exponents, as a polynome
// value (an empty or constant result stays a polynome on the packed paths).
gen foisplus(const polynome& a, const polynome& b, const polynome& c, const polynome& d);

}  // namespace zarn
