// Calculator drawing and screen instructions. The engine has no screen: the
// drawing instructions build graphic objects through the geometry commands,
// the screen instructions hand a node of themselves to the display hook
// (interactive), which answers 0.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// Screen instructions: each hands a node to the display hook (the command
// interactive) and returns its answer. ClrDraw and ClrGraph hand erase(0);
// DispHome, DispG and ClrIO a node of themselves applied to 0; the argument
// is not looked at.
gen cmd_ClrDraw(const gen& args, const eval_context* ctx);
gen cmd_ClrGraph(const gen& args, const eval_context* ctx);
gen cmd_DispHome(const gen& args, const eval_context* ctx);
gen cmd_DispG(const gen& args, const eval_context* ctx);
gen cmd_ClrIO(const gen& args, const eval_context* ctx);
// RclPic(p) and RplcPic(p), p unevaluated: p must be an identifier whose
// value (at the context's evaluation level) is a list; the hook gets the
// node RclPic(value) or RplcPic(value). Anything else: bad argument value.
gen cmd_RclPic(const gen& args, const eval_context* ctx);
gen cmd_RplcPic(const gen& args, const eval_context* ctx);
// Output(row, column, expression): the list handed to the hook as it is;
// not three items or non-integer positions: bad argument type.
gen cmd_Output(const gen& args, const eval_context* ctx);
// StoPic(p), p unevaluated: stores the hook's answer (0) into the
// identifier p and returns what the store returns.
gen cmd_StoPic(const gen& args, const eval_context* ctx);
// CyclePic(prefix, n [, seconds [, repetitions [, direction]]]): RplcPic on
// the names prefix1 ... prefix|n| (backwards when direction is -1), the
// whole run repeated, with the pause hook called after each name (a text
// that is no identifier is skipped, its pause kept) and the interruption
// flag polled before each. The prefix must be a string and n a machine
// integer (bad argument value); returns 0.
gen cmd_CyclePic(const gen& args, const eval_context* ctx);
// Drawing instructions: graphic objects built by the geometry commands.
// PtOn(x, y) is point(x, y); PtOff(x, y) the same point with the erase
// attribute 7. PtText(text, x, y) a legend at x + i y. Circle(x, y, r),
// LineVert(x), LineHorz(y) and Line(x1, y1, x2, y2) (a segment) take one
// more item, the mode: exactly the integer 0 draws with the erase
// attribute 7, anything else with 0. DrawSlp(x, y, m) is the line through
// x + i y with slope m. Too few items: bad argument value.
gen cmd_PtOn(const gen& args, const eval_context* ctx);
gen cmd_PtOff(const gen& args, const eval_context* ctx);
gen cmd_PtText(const gen& args, const eval_context* ctx);
gen cmd_Circle(const gen& args, const eval_context* ctx);
gen cmd_DrawSlp(const gen& args, const eval_context* ctx);
gen cmd_LineVert(const gen& args, const eval_context* ctx);
gen cmd_LineHorz(const gen& args, const eval_context* ctx);
gen cmd_Line(const gen& args, const eval_context* ctx);

// The pause between the pictures of CyclePic: none by default, as on the
// calculator; tests install a recorder. The hook gets the pause's length in
// microseconds. A null hook restores the default. Returns the previous hook.
using calculator_pause_hook = void (*)(unsigned long microseconds);
calculator_pause_hook calculator_set_pause_hook(calculator_pause_hook hook);

}  // namespace zarn
