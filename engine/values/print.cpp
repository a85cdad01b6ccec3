#include "values/print.h"

#include "session/context.h"
#include "values/errors.h"

namespace zarn {

std::string gen_print(const gen& g, const eval_context* ctx) {
  // Plain integers in the decimal format are the only values printed so far.
  if (g.type == _SMALLINT_ && g.subtype == 0) {
    const int format = eval_context_integer_format(ctx);
    if (format != 8 && format != 16) return std::to_string(g.val);
  }
  not_yet_available("printing");
}

std::string gen_print_default(const gen& g) { return gen_print(g, default_context); }

std::string gen_print_in_message(const gen& g) {
  try {
    return gen_print(g, nullptr);
  } catch (const std::exception&) {
    return "?";
  }
}

}  // namespace zarn
