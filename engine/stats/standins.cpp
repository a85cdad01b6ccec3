// Stand-ins until the services of stats/standin_services.h are built.
#include "stats/standin_services.h"

#include "algebra/integer_factors.h"
#include "arith/arith.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

// Trial division by the primes below 10000 only: what is left over must be
// 1 or a prime below 10000^2, else the factorisation of the integer
// commands is needed.
gen cmd_idivis(const gen& n) {
  if (n.type == _VECT) {
    vecteur out;
    out.reserve(n.vect().size());
    for (const gen& m : n.vect()) out.push_back(cmd_idivis(m));
    return gen_from_vecteur(std::move(out), n.subtype);
  }
  if (!gen_is_plain_integer(n) || gen_is_zero(n)) raise_bad_argument_value(nullptr);
  gen rest = gen_abs(n, nullptr);
  const vecteur factors = small_prime_factors(rest, false);
  vecteur primes = factors;
  if (!gen_is_one(rest)) {
    if (gen_is_greater(rest, gen(99999999), nullptr)) not_yet_available("idivis of integers with large prime factors");
    primes.push_back(rest);
    primes.push_back(gen(1));
  }
  vecteur divisors{gen(1)};
  for (std::size_t i = 0; i + 1 < primes.size(); i += 2) {
    const std::size_t before = divisors.size();
    gen power(1);
    for (int e = 1; e <= primes[i + 1].val; ++e) {
      power = gen_mul(power, primes[i]);
      for (std::size_t j = 0; j < before; ++j) divisors.push_back(gen_mul(divisors[j], power));
    }
  }
  return gen_from_vecteur(std::move(divisors));
}

}  // namespace zarn
