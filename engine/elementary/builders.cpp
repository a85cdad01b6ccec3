#include "elementary/builders.h"

#include "arith/add.h"
#include "elementary/command_table.h"
#include "session/context.h"
#include "values/vecteur.h"

namespace zarn {

gen symb_of(const gen& f, const gen& args) {
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE && args.vect().size() == 1)
    return gen_symbolic2(fn_of, f, args.vect().front());
  return gen_symbolic2(fn_of, f, args);
}

namespace {

// index - 1 for 1-based indexing, as a difference of values (an immediate
// integer stays one).
gen index_minus_one(const gen& index) { return gen_sub(index, gen(1)); }

}  // namespace

gen symb_at_index(const gen& f, const gen& index, const eval_context* ctx) {
  if (eval_context_syntax_mode(ctx) == 0) return gen_symbolic2(fn_at, f, index);
  if (index.type != _VECT) return gen_symbolic2(fn_at, f, index_minus_one(index));
  vecteur shifted;
  shifted.reserve(index.vect().size());
  for (const gen& component : index.vect()) shifted.push_back(index_minus_one(component));
  return gen_symbolic2(fn_at, f, gen_from_vecteur(std::move(shifted), index.subtype));
}

gen symb_at(const gen& arg) { return gen_symbolic(fn_at, arg); }

gen symb_sto(const gen& value, const gen& target, bool array) {
  return gen_symbolic2(array ? fn_array_sto : fn_sto, value, target);
}

namespace {

// The terms of a sum node whose argument is a list; +infinity (a sum node
// over the identifier infinity) is not a sum of terms.
bool is_sum_of_terms(const gen& g) { return gen_is_symbolic_of(g, fn_plus) && g.symb().argument.type == _VECT; }

}  // namespace

gen symb_plus(const gen& a, const gen& b) {
  if (!is_sum_of_terms(a)) return gen_symbolic2(fn_plus, a, b);
  vecteur terms = a.symb().argument.vect();
  if (is_sum_of_terms(b)) {
    const vecteur& more = b.symb().argument.vect();
    terms.insert(terms.end(), more.begin(), more.end());
  } else {
    terms.push_back(b);
  }
  return gen_symbolic(fn_plus, gen_from_vecteur(std::move(terms), VECT_LIST));
}

gen symb_quote(const gen& x) { return gen_symbolic(fn_quote, x); }

gen symb_less(const gen& a, const gen& b) { return gen_symbolic2(fn_less, a, b); }
gen symb_less_equal(const gen& a, const gen& b) { return gen_symbolic2(fn_less_equal, a, b); }
gen symb_greater(const gen& a, const gen& b) { return gen_symbolic2(fn_greater, a, b); }
gen symb_greater_equal(const gen& a, const gen& b) { return gen_symbolic2(fn_greater_equal, a, b); }

}  // namespace zarn
