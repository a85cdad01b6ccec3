// Powers of sparse polynomials and of fraction records: the services of the
// polynomial subsystem that the value powers call.
#pragma once

#include "poly/fraction.h"
#include "poly/polynome.h"

namespace zarn {

// p^n for n >= 0; a negative n raises "Negative polynome power".
polynome polynome_pow(const polynome& p, int n);

// f^n: n = 0 gives 1/1; n < 0 inverts f and raises it to -n; otherwise
// num^n over den^n (den^n skipped when den is one), each by gen_pow_int.
// The record is not reduced: the caller wraps it with gen_from_fraction.
fraction fraction_pow_int(const fraction& f, int n);

}  // namespace zarn
