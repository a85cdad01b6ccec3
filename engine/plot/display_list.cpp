#include "plot/display_list.h"

#include "plot/graphic.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/function_ref.h"

namespace zarn {

vecteur& graphic_display_list() {
  static vecteur list;
  return list;
}

int history_last_erase_position(const eval_context* ctx) {
  const vecteur* history = eval_context_output_history(ctx);
  if (!history) return 0;
  for (std::size_t i = history->size(); i-- > 0;) {
    const gen& v = (*history)[i];
    if (gen_is_symbolic_of(v, fn_erase) || (v.type == _FUNCTION && v.func() == fn_erase)) return static_cast<int>(i + 1);
  }
  return 0;
}

std::string& automatic_point_name() {
  static std::string name;
  return name;
}

void automatic_point_name_advance() { not_yet_available("automatic point names"); }

}  // namespace zarn
