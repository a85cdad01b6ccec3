#include "plot/click.h"

#include "arith/eval.h"
#include "elementary/sto.h"
#include "session/console_input.h"
#include "values/construct.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_click(const gen& args, const eval_context* ctx) {
  const vecteur v = gen_to_vecteur(args);
  const std::size_t n = v.size();
  // The default answer is only shown with the question; its evaluation may
  // still raise.
  if (n >= 2) gen_eval_default_level(v[1], ctx);
  const std::string line = console_ask(gen_print(args, ctx), ctx);
  const gen answer = n == 4 ? gen_from_string(line) : gen_from_text_blank_undef(line, ctx);
  if (n < 3 || gen_is_zero(v[2])) return answer;
  // Any answer, a list too, becomes the target's value as typed: the value
  // is evaluated when the variable is used, as after an assignment of the
  // same text.
  return sto_assign(answer, v[2], ctx);
}

}  // namespace zarn
