// Stand-ins for the statistical plots not built yet.
#include "stats/pending_plots.h"

#include "values/errors.h"

namespace zarn {

function_ref fn_moustache, fn_boxwhisker, fn_histogram, fn_cumulated_frequencies;

gen cmd_boxwhisker_standin(const gen&, const eval_context*) { not_yet_available("boxwhisker"); }
gen cmd_histogram_standin(const gen&, const eval_context*) { not_yet_available("histogram"); }
gen cmd_cumulated_frequencies_standin(const gen&, const eval_context*) {
  not_yet_available("cumulated_frequencies");
}

}  // namespace zarn
