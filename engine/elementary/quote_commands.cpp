/*
 * Returns the argument untouched, or builds a call node when a function value leads a sequence.
 */
#include "elementary/quote_commands.h"

#include "arith/eval.h"
#include "session/context.h"
#include "values/function_ref.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_quote(const gen& args, const eval_context* ctx) {
  // The emptiness test must come before front(), which is undefined on an empty vector.
  if (args.type != _VECT || args.subtype != VECT_SEQUENCE || args.vect().empty() ||
      args.vect().front().type != _FUNCTION)
    return args;
  const vecteur& v = args.vect();
  // With f alone, rest is an empty sequence.
  const gen rest = gen_from_vecteur(vecteur(v.begin() + 1, v.end()), VECT_SEQUENCE);
  return gen_symbolic(v.front().func(), gen_eval(rest, eval_context_eval_level(ctx), ctx));
}

}  // namespace zarn
