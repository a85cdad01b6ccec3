// Four commands of the programming language: tablefunc (a spreadsheet
// template that tabulates a function), inter (the intersection of two
// geometric objects), double_deux_points (the qualified name a::b) and
// breakpoint (a breakpoint in a program).
#pragma once

#include "values/gen.h"

namespace zarn {

// tablefunc(e) or tablefunc(e, v, a, h, b): the four rows of two cells
//   [v, e]
//   [h, =plotfunc(the expression above, the variable above = a..b)]
//   [a, =evalf(subst(expression, variable, the number on the left))]
//   [=the number above + the step, the formula of the row above]
// whose formulas refer to other cells relatively, so that filling the last
// row downwards continues the table. The defaults are v = x and, from the
// plot window, a = xmin, h = (xmax - xmin)/10 and b = xmax. An empty list
// raises "Too few arguments: ".
gen cmd_tablefunc(const gen& args, const eval_context* ctx);

// inter(a, b, display options ...): the group of the intersection objects
// of a and b, with the display attributes (the context's defaults, then
// the options); anything but two objects raises "Invalid dimension".
gen cmd_inter(const gen& args, const eval_context* ctx);

// a::b (argument [a, b] unevaluated). The built-in name a::b, applied to
// b's arguments when b is a call a::f(...); else b itself when it is a
// function value, b evaluated when it is a node, the value of the first
// pair [b, value] when a evaluates to a list (b when there is none), and
// otherwise the unevaluated node a::b. Not a pair: "Bad Argument Value".
gen cmd_double_deux_points(const gen& args, const eval_context* ctx);

// breakpoint(program name, instruction number): adds the breakpoint to the
// debugger's list and gives the list (0 for any other argument). Without a
// connected debugger (no graphical front end) it gives its argument back
// and sets nothing.
gen cmd_breakpoint(const gen& args, const eval_context* ctx);

}  // namespace zarn
