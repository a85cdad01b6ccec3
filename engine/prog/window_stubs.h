// Commands that need a windowed front end (dialogs, window switches, user
// input). The server has none: each of them gives a fixed, harmless result
// so that programs using them still run.
#pragma once

#include "values/gen.h"

namespace zarn {

// Dialog(x): what inputform(x) gives, the text "inputform may be used in a
// window environment only" (also written to the log).
gen cmd_Dialog(const gen& x, const eval_context* ctx);
// Popup, DropDown, Request, Title, Text, output and choosebox (also the
// calculator word PopUp): inputform applied to the node of the command
// itself over x.
gen cmd_Popup(const gen& x, const eval_context* ctx);
gen cmd_DropDown(const gen& x, const eval_context* ctx);
gen cmd_Request(const gen& x, const eval_context* ctx);
gen cmd_Title(const gen& x, const eval_context* ctx);
gen cmd_Text(const gen& x, const eval_context* ctx);
gen cmd_output(const gen& x, const eval_context* ctx);
gen cmd_choosebox(const gen& x, const eval_context* ctx);
// window_switch, current_sheet, keyboard, widget_size: 0, x ignored.
gen cmd_window_switch(const gen& x);
gen cmd_current_sheet(const gen& x, const eval_context* ctx);
gen cmd_keyboard(const gen& x);
gen cmd_widget_size(const gen& x);
// geo2d, geo3d, spreadsheet: x unchanged.
gen cmd_identity(const gen& x, const eval_context* ctx);
// backquote(x): x unchanged.
gen cmd_backquote(const gen& x);
// nop (also ti_not_implemented, ti_endtag, resultat): a sequence comes back
// as a plain list of the same elements, anything else unchanged.
gen cmd_nop(const gen& x);

}  // namespace zarn
