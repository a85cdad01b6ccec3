// Stand-ins for the statistical plots whose handlers are not built yet:
// the box plot, the histogram and the cumulative frequencies. Each one
// answers "NAME: not available yet"; the command table points its names at
// them until the real handlers replace them. moustache and boxwhisker
// share one stand-in.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

// The references of the frequency plots; the other plot names' references
// are declared with the command table.
extern function_ref fn_moustache, fn_boxwhisker, fn_histogram, fn_cumulated_frequencies;

gen cmd_boxwhisker_standin(const gen& args, const eval_context* ctx);  // moustache, boxwhisker
gen cmd_histogram_standin(const gen& args, const eval_context* ctx);
gen cmd_cumulated_frequencies_standin(const gen& args, const eval_context* ctx);

}  // namespace zarn
