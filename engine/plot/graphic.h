// Graphic objects: the pnt command and the geometry helpers the value model
// uses when it rebuilds a transformed graphic object.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

extern function_ref fn_pnt;

gen pnt_geometry(const gen& g);
gen parameter2point(const vecteur& args, const eval_context* ctx);
gen point_parameter_on_geometry(const gen& point, const gen& geometry, const eval_context* ctx);

void register_graphic_commands();

}  // namespace zarn
