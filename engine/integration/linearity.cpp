// Dependency and linearity tests.
#include "integration/linearity.h"

#include <algorithm>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/rewrite.h"
#include "elementary/command_table.h"
#include "normal/normal.h"
#include "session/stack_guard.h"
#include "values/function_ref.h"
#include "values/numbers.h"

namespace zarn {

bool gen_is_constant_wrt(const gen& e, const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (e.type == _VECT)
    return std::all_of(e.vect().begin(), e.vect().end(),
                       [&](const gen& element) { return gen_is_constant_wrt(element, x, ctx); });
  if (gen_equal(e, x)) return false;
  if (e.type == _SYMB) return gen_is_zero(derive_wrt_identifier(e, x, ctx));
  return true;
}

bool gen_is_integration_constant(const gen& e, const gen& x, const eval_context* ctx) {
  if (!gen_is_constant_wrt(e, x, ctx)) return false;
  for (const function_ref* step : {&fn_sign, &fn_floor, &fn_ceil, &fn_round})
    for (const gen& node : gen_collect_nodes_of_op(e, *step))
      if (gen_contains_identifier(node, x)) return false;
  return true;
}

bool gen_is_linear_in(const gen& e, const gen& x, gen& a, gen& b, const eval_context* ctx) {
  a = derive_wrt_identifier(e, x, ctx);
  if (!gen_is_constant_wrt(a, x, ctx)) return false;
  b = cmd_ratnormal(gen_sub(e, gen_mul(a, x)));
  return true;
}

void split_constant_factors(const vecteur& factors, const gen& x, vecteur& dependent, gen& constant,
                            const eval_context* ctx) {
  dependent.clear();
  constant = gen(1);
  for (const gen& f : factors) {
    if (gen_is_constant_wrt(f, x, ctx))
      constant = gen_mul(constant, f);
    else
      dependent.push_back(f);
  }
}

void split_constant_terms(const vecteur& terms, const gen& x, vecteur& dependent, gen& constant,
                          const eval_context* ctx) {
  dependent.clear();
  constant = gen(0);
  for (const gen& t : terms) {
    if (gen_is_constant_wrt(t, x, ctx))
      constant = gen_add(constant, t);
    else
      dependent.push_back(t);
  }
}

vecteur lvar_containing(const gen& e, const gen& x) {
  vecteur kept;
  for (const gen& k : lvar_list(e))
    if (gen_contains_identifier(k, x)) kept.push_back(k);
  return lvar_list(gen_from_vecteur(kept));
}

bool gen_is_rational_in(const gen& e, const gen& x) {
  for (const gen& k : lvar_list(e))
    if (gen_contains_identifier(k, x) && !gen_equal(k, x)) return false;
  return true;
}

}  // namespace zarn
