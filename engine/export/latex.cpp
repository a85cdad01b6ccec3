// Stand-in until the formula export is built.
#include "export/latex.h"

#include "values/errors.h"

namespace zarn {

std::string gen_to_latex(const gen&, const eval_context*) { not_yet_available("LaTeX export"); }

}  // namespace zarn
