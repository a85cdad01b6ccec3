#include "elementary/evalc.h"

#include "arith/arith.h"
#include "calculus/exp_rewrite.h"
#include "calculus/linearise.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/parts_commands.h"
#include "normal/normal.h"
#include "values/elementwise.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_evalc(const gen& x, const eval_context* ctx) {
  // A list is split element by element: the sum of its real list and i
  // times its imaginary list would be no list at all.
  if (x.type == _VECT) return apply_elementwise_ctx(x, cmd_evalc, ctx);
  gen e = cmd_exp2pow(cmd_lin(x, ctx), ctx);
  // arg(u) is replaced by its value from the parts of u before the split:
  // left as a node, re and im would see an opaque real function.
  const vecteur args = gen_collect_nodes_of_op(e, fn_arg);
  if (!args.empty()) {
    vecteur angles;
    angles.reserve(args.size());
    for (const gen& a : args) angles.push_back(gen_arg_general(symbolic_argument_or_self(a), ctx));
    e = subst_vecteur(e, args, angles, false, ctx);
  }
  e = cmd_normal(e, ctx);
  // The parts come back as sums of the parts of each term: in normal form
  // again, a part that cancels (re and im of (exp(i*x)+exp(-i*x))/2) is
  // seen to be zero.
  const gen re = cmd_normal(cmd_re(e, ctx), ctx);
  const gen im = cmd_normal(cmd_im(e, ctx), ctx);
  if (gen_is_zero(im)) return re;
  const gen imaginary = gen_mul(imaginary_unit, im);
  if (gen_is_zero(re)) return imaginary;
  return gen_symbolic2(fn_plus, re, imaginary);
}

}  // namespace zarn
