#include "elementary/operator_commands.h"

#include <cstdint>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Terms that the two-term shortcut of the sum keeps together unevaluated.
bool is_nonzero_integer_or_symbolic(const gen& g) {
  switch (g.type) {
    case _SMALLINT_: return g.val != 0;
    case _BIGINT: return true;
    case _SYMB: return !gen_is_inf(g);
    case _IDNT: return !gen_is_undef(g) && !gen_is_infinity_symbol(g);
    default: return false;
  }
}

bool is_sum_node_of_several(const gen& g) {
  return gen_is_symbolic_of(g, fn_plus) && g.symb().argument.type == _VECT && g.symb().argument.vect().size() > 1;
}

// Extends the sum node s with terms[next...], folding numbers into a
// numeric last term; stops before an infinity, undef or a sum node and
// returns the position reached.
std::size_t extend_sum_node(gen& s, const vecteur& terms, std::size_t next, const eval_context* ctx) {
  const vecteur& current = s.symb().argument.vect();
  vecteur v;
  v.reserve(current.size() + terms.size() - next);
  v.insert(v.end(), current.begin(), current.end());
  for (; next < terms.size(); ++next) {
    const gen& e = terms[next];
    if (e.type == _USERTYPE && v.front().type == _USERTYPE) {
      v.front() = gen_add_ctx(v.front(), e, ctx);
    } else if (e.type < _IDNT && v.back().type <= _POLYNOME) {
      v.back() = gen_add_ctx(v.back(), e, ctx);
    } else if (gen_is_inf(e) || gen_is_undef(e) || gen_is_symbolic_of(e, fn_plus)) {
      break;
    } else if (!gen_is_zero(e)) {
      v.push_back(e);
    }
  }
  if (!v.empty() && gen_is_zero(v.back())) v.pop_back();
  if (v.size() == 1)
    s = v.front();
  else
    s = gen_symbolic(fn_plus, gen_from_vecteur(std::move(v), VECT_LIST));
  return next;
}

}  // namespace

gen cmd_plus(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT) return gen_is_infinity_symbol(x) ? const_plus_infinity : x;
  const vecteur& terms = x.vect();
  if (terms.empty()) return gen(0);
  if (terms.size() == 1) return terms.front();
  if (terms.size() == 2) {
    const gen& a = terms[0];
    const gen& b = terms[1];
    if ((is_nonzero_integer_or_symbolic(b) && gen_is_plain_summand(a)) ||
        (is_nonzero_integer_or_symbolic(a) && gen_is_plain_summand(b)))
      return gen_symbolic(fn_plus, x);
    return gen_add_ctx(a, b, ctx);
  }
  gen s = gen_add_ctx(terms[0], terms[1], ctx);
  std::size_t next = 2;
  while (next < terms.size()) {
    if (is_sum_node_of_several(s)) {
      next = extend_sum_node(s, terms, next, ctx);
      if (next == terms.size()) break;
    }
    gen_add_inplace(s, terms[next], ctx);
    ++next;
  }
  return s;
}

gen cmd_multiply(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT) return x;
  // The integer factors multiply into one integer of at most the sum of
  // their sizes: one past the size bound is refused before the first
  // product, not after the first few have taken their minutes.
  std::uint64_t bits = 0;
  for (const gen& e : x.vect()) bits += integer_bit_length(e);
  check_integer_result_bits(bits, "Mul");
  gen r(1);
  for (const gen& e : x.vect()) {
    if (gen_is_symbolic_of(e, fn_inv) && e.symb().argument.type != _VECT)
      r = gen_div(r, e.symb().argument);
    else
      r = gen_mul_ctx(r, e, ctx);
  }
  return r;
}

gen cmd_neg(const gen& x) { return gen_neg(x); }

gen cmd_id(const gen& x) { return x; }

gen cmd_equal(const gen& args) {
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_type(nullptr);
  return gen_make_equation(args.vect()[0], args.vect()[1]);
}

gen cmd_equal_equal(const gen& args, const eval_context* ctx) {
  if (args.type == _VECT && args.vect().size() == 2)
    return gen(gen_equal_ctx(args.vect()[0], args.vect()[1], ctx) ? 1 : 0);
  return gen_symbolic(fn_same, args);
}

}  // namespace zarn
