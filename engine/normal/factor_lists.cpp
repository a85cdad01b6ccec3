// Factor lists of expressions.
#include "normal/factor_lists.h"

#include "arith/arith.h"
#include "elementary/commands.h"
#include "normal/factor.h"
#include "prog/identifiers.h"
#include "session/context.h"
#include "session/stack_guard.h"

namespace zarn {

namespace {

// Both halves of each pair are appended, with only the multiplicity multiplied; a trailing entry
// without a partner would be dropped.
void append_scaled(const vecteur& list, int scale, vecteur& out) {
  for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
    out.push_back(list[i]);
    out.push_back(gen_mul(list[i + 1], gen(scale)));
  }
}

// Pairs are appended in traversal order and equal factors are not merged, so a*a gives [a, 1, a,
// 1].
void append_product_factors(const gen& e, vecteur& out) {
  check_stack_depth();
  if (e.type == _SYMB) {
    const gen& arg = e.symb().argument;
    if (gen_is_symbolic_of(e, fn_minus) && arg.type != _VECT) {
      append_product_factors(arg, out);
      out.push_back(gen(-1));
      out.push_back(gen(1));
      return;
    }
    if (gen_is_symbolic_of(e, fn_inv) && arg.type != _VECT) {
      // The argument gets its own list so that the scaling cannot touch pairs already in out:
      // inv(a*b^2) gives [a, -1, b, -2].
      append_scaled(product_factors_list(arg), -1, out);
      return;
    }
    // The size test must precede the indexing. A power with any other kind of exponent stays
    // whole, as one factor of multiplicity 1.
    if (gen_is_symbolic_of(e, fn_pow) && arg.type == _VECT && arg.vect().size() == 2 &&
        arg.vect()[1].type == _SMALLINT_) {
      append_scaled(product_factors_list(arg.vect()[0]), arg.vect()[1].val, out);
      return;
    }
    if (gen_is_symbolic_of(e, fn_times) && arg.type == _VECT) {
      for (const gen& factor : arg.vect()) append_product_factors(factor, out);
      return;
    }
  }
  out.push_back(e);
  out.push_back(gen(1));
}

}  // namespace

vecteur product_factors_list(const gen& e) {
  vecteur out;
  append_product_factors(e, out);
  return out;
}

vecteur factors_list(const gen& e, const gen& vars, const eval_context* ctx) {
  const vecteur flat = product_factors_list(factor_wrt_variables(e, vars, false, ctx));
  if (eval_context_syntax_mode(ctx) != 1) return flat;
  gen constant(1);
  vecteur nested;
  for (std::size_t i = 0; i + 1 < flat.size(); i += 2) {
    // The test ignores vars, so a factor holding any identifier stays in nested. For example, [-1,
    // 1, 2, 3, x, 2] gives constant -8 and nested [[x, 2]].
    if (expression_identifiers(flat[i]).empty())
      constant = gen_mul_ctx(constant, gen_pow(flat[i], flat[i + 1], ctx), ctx);
    else
      nested.push_back(gen_from_vecteur({flat[i], flat[i + 1]}));
  }
  return {constant, gen_from_vecteur(nested)};
}

}  // namespace zarn
