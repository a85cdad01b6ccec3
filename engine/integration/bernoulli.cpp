// Bernoulli numbers by the recurrence of their defining sum.
#include "integration/bernoulli.h"

#include <vector>

#include "arith/arith.h"
#include "session/interrupt.h"
#include "values/errors.h"

namespace zarn {

namespace {

// B_n for an even n >= 2 from the even numbers below it (table[j] = B_2j):
//   B_n = -1/(n+1) sum_{k<n} C(n+1, k) B_k.
// The terms k = 0 and k = 1 together give (1 - n)/2; the odd k > 1 vanish;
// C(n+1, k) is carried from one even k to the next by exact integer
// quotients.
gen even_bernoulli_from_table(int n, const std::vector<gen>& table) {
  gen r = gen_div(gen(1 - n), gen(2));
  gen q(1);
  int m = n;
  for (int k = 2; k < n - 1; k += 2) {
    q = gen_iquo(gen_mul(gen_mul(q, gen(m + 1)), gen(m)), gen_mul(gen(k), gen(k - 1)));
    r = gen_add(r, gen_mul(q, table[static_cast<std::size_t>(k / 2)]));
    m -= 2;
  }
  return gen_neg(gen_div(r, gen(n + 1)));
}

}  // namespace

gen bernoulli_number(const gen& n) {
  if (n.type != _SMALLINT_ || n.subtype != 0 || n.val < 0) raise_bad_argument_value(nullptr);
  const int index = n.val;
  if (index == 0) return gen(1);
  if (index == 1) return gen_div(gen(-1), gen(2));
  if (index % 2 == 1) return gen(0);
  // The recurrence needs every even number below n: they are kept in a
  // process-wide table (table[j] = B_2j) that grows on demand, so that each
  // is computed once for the whole run and bernoulli(100) answers at once.
  static std::vector<gen> table{gen(1)};
  const std::size_t wanted = static_cast<std::size_t>(index / 2);
  while (table.size() <= wanted) {
    check_user_interruption();
    table.push_back(even_bernoulli_from_table(static_cast<int>(table.size()) * 2, table));
  }
  return table[wanted];
}

}  // namespace zarn
