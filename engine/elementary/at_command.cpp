#include "elementary/at_command.h"

#include "arith/eval.h"
#include "arith/index.h"
#include "elementary/builders.h"
#include "elementary/command_table.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/payloads.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_at(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return symb_at(args);
  const vecteur& v = args.vect();
  if (v.size() != 2) raise_bad_argument_value(ctx);
  const int level = eval_context_eval_level(ctx);
  const gen container = gen_eval(v.front(), level, ctx);
  const gen index = gen_eval(v.back(), level, ctx);
  if (container.type == _TABLE) {
    const gen_map& table = container.table().m;
    const auto found = table.find(index);
    if (found != table.end()) return found->second;
    // The container is shown as it was written.
    return gen_symbolic2(fn_at, v.front(), index);
  }
  return gen_index_gen_ctx(container, index, ctx);
}

}  // namespace zarn
