/*
 * Answers window and dialog commands in a process that has no windows. One group passes its
 * argument on to cmd_inputform, mostly after wrapping it in a node of the calling command; the
 * others return 0 or hand their argument back. No state is kept between calls, so the order of
 * calls doesn't matter.
 */
#include "prog/window_stubs.h"

#include "prog/commands.h"
#include "prog/settings_commands.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The input dialog a window would open for the command's own node.
gen inputform_of(const function_ref& command, const gen& x, const eval_context* ctx) {
  // The node is only built here, so Popup(x) reaches cmd_inputform as the node Popup(x) and not as
  // the bare x that cmd_Dialog passes.
  return cmd_inputform(gen_symbolic(command, x), ctx);
}

}  // namespace

gen cmd_Dialog(const gen& x, const eval_context* ctx) { return cmd_inputform(x, ctx); }

gen cmd_Popup(const gen& x, const eval_context* ctx) { return inputform_of(fn_Popup, x, ctx); }
gen cmd_DropDown(const gen& x, const eval_context* ctx) { return inputform_of(fn_DropDown, x, ctx); }
gen cmd_Request(const gen& x, const eval_context* ctx) { return inputform_of(fn_Request, x, ctx); }
gen cmd_Title(const gen& x, const eval_context* ctx) { return inputform_of(fn_Title, x, ctx); }
gen cmd_Text(const gen& x, const eval_context* ctx) { return inputform_of(fn_Text, x, ctx); }
gen cmd_output(const gen& x, const eval_context* ctx) { return inputform_of(fn_output, x, ctx); }
gen cmd_choosebox(const gen& x, const eval_context* ctx) { return inputform_of(fn_choosebox, x, ctx); }

gen cmd_window_switch(const gen&) { return gen(0); }
gen cmd_current_sheet(const gen&, const eval_context*) { return gen(0); }
gen cmd_keyboard(const gen&) { return gen(0); }
gen cmd_widget_size(const gen&) { return gen(0); }

gen cmd_identity(const gen& x, const eval_context*) { return x; }

gen cmd_backquote(const gen& x) { return x; }

gen cmd_nop(const gen& x) {
  // The elements stay the same and only the subtype becomes VECT_LIST; a vector of another subtype
  // falls through and keeps its own.
  if (x.type == _VECT && x.subtype == VECT_SEQUENCE) return gen_from_vecteur(x.vect(), VECT_LIST);
  return x;
}

}  // namespace zarn
