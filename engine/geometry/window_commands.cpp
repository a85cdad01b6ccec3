/*
 * Changes the axes setting in the context and applies it by evaluating the window value; the
 * session snapshot takes that same window value unevaluated, beside the settings.
 */
#include "geometry/window_commands.h"
#include "platform/startup_code.h"

#include "arith/eval.h"
#include "plot/plot_window.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/session_archive.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/function_ref.h"

namespace zarn {

gen cmd_switch_axes(const gen& arg, const eval_context* ctx) {
  // A stored 0 flips to 1; any other stored value, say 2, flips to 0.
  const int axes = arg.type == _SMALLINT_ ? arg.val : (eval_context_show_axes(ctx) == 0 ? 1 : 0);
  // Stored before the window value is built, since that value carries the context's axes setting.
  eval_context_set_show_axes(axes, ctx);
  // Evaluating the window value runs xyztrange, which stores it back and
  // signals the change.
  return gen_eval_default_level(plot_window_value(ctx), ctx);
}

vecteur session_snapshot(bool with_history, const eval_context* ctx) {
  // Builds the cas_setup call without running it, so taking a snapshot doesn't reapply the
  // settings.
  const gen settings = gen_symbolic(fn_cas_setup, gen_from_vecteur(eval_context_settings_vecteur(ctx)));
  return session_vecteur_with(settings, plot_window_value(ctx), with_history, ctx);
}

ZARN_STARTUP_CODE void register_switch_axes_commands() {
  // Static, so the address registered below stays valid after return.
  static const unary_function_eval switch_axes_object(cmd_switch_axes, "switch_axes");
  function_ref_register(&switch_axes_object, 0, 1);
}

}  // namespace zarn
