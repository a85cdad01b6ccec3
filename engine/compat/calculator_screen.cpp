/*
 * Drawing and screen instructions, plus the setter of the pause hook, each consisting of one
 * not_yet_available call with its own name. No graphic object is built and no display hook is
 * called on the way. The functions promise a value but have no return statement, so control must
 * leave through that call.
 */
#include "compat/calculator_screen.h"

#include "values/errors.h"

namespace zarn {

gen cmd_ClrDraw(const gen& args, const eval_context* ctx) { not_yet_available("ClrDraw"); }
gen cmd_ClrGraph(const gen& args, const eval_context* ctx) { not_yet_available("ClrGraph"); }
gen cmd_DispHome(const gen& args, const eval_context* ctx) { not_yet_available("DispHome"); }
gen cmd_DispG(const gen& args, const eval_context* ctx) { not_yet_available("DispG"); }
gen cmd_ClrIO(const gen& args, const eval_context* ctx) { not_yet_available("ClrIO"); }
gen cmd_RclPic(const gen& args, const eval_context* ctx) { not_yet_available("RclPic"); }
gen cmd_RplcPic(const gen& args, const eval_context* ctx) { not_yet_available("RplcPic"); }
gen cmd_Output(const gen& args, const eval_context* ctx) { not_yet_available("Output"); }
gen cmd_StoPic(const gen& args, const eval_context* ctx) { not_yet_available("StoPic"); }
gen cmd_CyclePic(const gen& args, const eval_context* ctx) { not_yet_available("CyclePic"); }
gen cmd_PtOn(const gen& args, const eval_context* ctx) { not_yet_available("PtOn"); }
gen cmd_PtOff(const gen& args, const eval_context* ctx) { not_yet_available("PtOff"); }
gen cmd_PtText(const gen& args, const eval_context* ctx) { not_yet_available("PtText"); }
gen cmd_Circle(const gen& args, const eval_context* ctx) { not_yet_available("Circle"); }
gen cmd_DrawSlp(const gen& args, const eval_context* ctx) { not_yet_available("DrawSlp"); }
gen cmd_LineVert(const gen& args, const eval_context* ctx) { not_yet_available("LineVert"); }
gen cmd_LineHorz(const gen& args, const eval_context* ctx) { not_yet_available("LineHorz"); }
gen cmd_Line(const gen& args, const eval_context* ctx) { not_yet_available("Line"); }
// The parameter is unnamed because the hook is not stored, and no previous hook is handed back. A
// caller that means to restore the old hook later gets nothing to restore from this call.
calculator_pause_hook calculator_set_pause_hook(calculator_pause_hook) { not_yet_available("calculator_set_pause_hook"); }

}  // namespace zarn
