// Stand-ins for the statistical plots not built yet.
#include "stats/pending_plots.h"

#include "values/errors.h"

namespace zarn {

function_ref fn_moustache, fn_boxwhisker, fn_histogram, fn_cumulated_frequencies;
function_ref fn_linear_regression_plot, fn_exponential_regression_plot, fn_logarithmic_regression_plot,
    fn_power_regression_plot;

gen cmd_boxwhisker_standin(const gen&, const eval_context*) { not_yet_available("boxwhisker"); }
gen cmd_histogram_standin(const gen&, const eval_context*) { not_yet_available("histogram"); }
gen cmd_cumulated_frequencies_standin(const gen&, const eval_context*) {
  not_yet_available("cumulated_frequencies");
}
gen cmd_linear_regression_plot_standin(const gen&, const eval_context*) {
  not_yet_available("linear_regression_plot");
}
gen cmd_exponential_regression_plot_standin(const gen&, const eval_context*) {
  not_yet_available("exponential_regression_plot");
}
gen cmd_logarithmic_regression_plot_standin(const gen&, const eval_context*) {
  not_yet_available("logarithmic_regression_plot");
}
gen cmd_power_regression_plot_standin(const gen&, const eval_context*) {
  not_yet_available("power_regression_plot");
}
gen cmd_scatterplot_standin(const gen&, const eval_context*) { not_yet_available("scatterplot"); }
gen cmd_polygonplot_standin(const gen&, const eval_context*) { not_yet_available("polygonplot"); }
gen cmd_polygonscatterplot_standin(const gen&, const eval_context*) { not_yet_available("polygonscatterplot"); }
gen cmd_bar_plot_standin(const gen&, const eval_context*) { not_yet_available("bar_plot"); }
gen cmd_camembert_standin(const gen&, const eval_context*) { not_yet_available("camembert"); }
gen cmd_listplot_standin(const gen&, const eval_context*) { not_yet_available("listplot"); }
gen cmd_areaplot_standin(const gen&, const eval_context*) { not_yet_available("areaplot"); }

}  // namespace zarn
