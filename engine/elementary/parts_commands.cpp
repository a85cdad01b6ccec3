/*
 * Sends re, im and conj to both sides of an equation, and maps abs and sign over lists, leaving
 * the computation itself to the value arithmetic.
 */
#include "elementary/parts_commands.h"

#include "arith/compare.h"
#include "arith/parts.h"
#include "elementary/commands.h"
#include "elementary/equation_sides.h"
#include "normal/normal.h"
#include "values/elementwise.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

bool is_equation(const gen& x) { return gen_is_symbolic_of(x, fn_equal); }

}  // namespace

gen cmd_re(const gen& x, const eval_context* ctx) {
  // The handler passes itself rather than gen_re, so a side that is again an equation is split in
  // turn.
  if (is_equation(x)) return equation_apply_to_sides(x, cmd_re, ctx);
  return gen_re(x, ctx);
}

gen cmd_im(const gen& x, const eval_context* ctx) {
  if (is_equation(x)) return equation_apply_to_sides(x, cmd_im, ctx);
  return gen_im(x, ctx);
}

gen cmd_conj(const gen& x, const eval_context* ctx) {
  if (is_equation(x)) return equation_apply_to_sides(x, cmd_conj, ctx);
  return gen_conj(x, ctx);
}

gen cmd_abs(const gen& x, const eval_context* ctx) { return apply_elementwise_ctx(x, gen_abs, ctx); }

gen cmd_sign(const gen& x, const eval_context* ctx) {
  // sign answers 1 or -1 only where its argument cannot vanish.
  const strict_sign_scope strict;
  // The guard above lives until this call has returned, so it covers every element of a list.
  return apply_elementwise_ctx(x, gen_sign, ctx);
}

}  // namespace zarn
