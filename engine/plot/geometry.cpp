// Stand-ins until the plane geometry is built.
#include "plot/geometry.h"

#include "values/errors.h"

namespace zarn {

gen implicit_curve_plot(const gen&, const gen&, const gen&, double, double, double, double, int, int, double,
                        const vecteur&, bool, const eval_context*) {
  not_yet_available("implicit curve plot");
}

}  // namespace zarn
