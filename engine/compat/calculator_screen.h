// Calculator drawing and screen instructions. The engine has no screen: the
// drawing instructions build graphic objects through the geometry commands,
// the screen instructions hand a node of themselves to the display hook
// (interactive), which answers 0.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

gen cmd_ClrDraw(const gen& args, const eval_context* ctx);
gen cmd_ClrGraph(const gen& args, const eval_context* ctx);
gen cmd_DispHome(const gen& args, const eval_context* ctx);
gen cmd_DispG(const gen& args, const eval_context* ctx);
gen cmd_ClrIO(const gen& args, const eval_context* ctx);
gen cmd_RclPic(const gen& args, const eval_context* ctx);
gen cmd_RplcPic(const gen& args, const eval_context* ctx);
gen cmd_Output(const gen& args, const eval_context* ctx);
gen cmd_StoPic(const gen& args, const eval_context* ctx);
gen cmd_CyclePic(const gen& args, const eval_context* ctx);
gen cmd_PtOn(const gen& args, const eval_context* ctx);
gen cmd_PtOff(const gen& args, const eval_context* ctx);
gen cmd_PtText(const gen& args, const eval_context* ctx);
gen cmd_Circle(const gen& args, const eval_context* ctx);
gen cmd_DrawSlp(const gen& args, const eval_context* ctx);
gen cmd_LineVert(const gen& args, const eval_context* ctx);
gen cmd_LineHorz(const gen& args, const eval_context* ctx);
gen cmd_Line(const gen& args, const eval_context* ctx);

// The pause between the pictures of CyclePic: none by default, as on the
// calculator; tests install a recorder. Returns the previous hook.
using calculator_pause_hook = void (*)(unsigned long microseconds);
calculator_pause_hook calculator_set_pause_hook(calculator_pause_hook hook);

}  // namespace zarn
