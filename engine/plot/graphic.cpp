#include "plot/graphic.h"

#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_pnt;

namespace {

gen cmd_pnt(const gen&, const eval_context*) { not_yet_available("pnt"); }

}  // namespace

gen pnt_geometry(const gen& g) {
  if (gen_is_symbolic_of(g, fn_pnt)) {
    const gen& arg = g.symb().argument;
    if (arg.type == _VECT && !arg.vect().empty()) return arg.vect().front();
  }
  return g;
}

gen parameter2point(const vecteur&, const eval_context*) { not_yet_available("parameter2point"); }

gen point_parameter_on_geometry(const gen&, const gen&, const eval_context*) {
  not_yet_available("point parameter on a geometry");
}

void register_graphic_commands() {
  static const unary_function_eval pnt_object(cmd_pnt, "pnt");
  fn_pnt = function_ref_register(&pnt_object, 0, 1);
}

}  // namespace zarn
