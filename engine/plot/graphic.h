// Graphic objects: the pnt command and the geometry helpers the value model
// uses when it rebuilds a transformed graphic object.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

extern function_ref fn_pnt;       // "pnt": a graphic object
extern function_ref fn_line;      // "line" (Ox and Oy are lines)
extern function_ref fn_color;     // "color" (the scanner's -< gives it)
extern function_ref fn_funcplot;  // "funcplot" (plotfunc2d); quoted
// Reached only through the scanner's own rules: not entered in the name
// table. signal and click are quoted.
extern function_ref fn_signal;
extern function_ref fn_click;
extern function_ref fn_erase;

gen pnt_geometry(const gen& g);
gen parameter2point(const vecteur& args, const eval_context* ctx);
gen point_parameter_on_geometry(const gen& point, const gen& geometry, const eval_context* ctx);

// Builds and registers the plotting commands above.
void register_graphic_commands();

}  // namespace zarn
