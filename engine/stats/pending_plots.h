// Stand-ins for the statistical plots whose handlers are not built yet:
// the box plot, the histogram and the cumulative frequencies, the plots of
// the four least-squares fits, and the scatter, polygonal, bar, pie, list
// and area plots. Each one answers "NAME: not available yet"; the command
// table points its names at them until the real handlers replace them.
// Names that share a handler share its stand-in.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

// The references of the frequency plots and of the regression plots; the
// other plot names' references are declared with the command table.
extern function_ref fn_moustache, fn_boxwhisker, fn_histogram, fn_cumulated_frequencies;
extern function_ref fn_linear_regression_plot, fn_exponential_regression_plot, fn_logarithmic_regression_plot,
    fn_power_regression_plot;

gen cmd_boxwhisker_standin(const gen& args, const eval_context* ctx);  // moustache, boxwhisker
gen cmd_histogram_standin(const gen& args, const eval_context* ctx);
gen cmd_cumulated_frequencies_standin(const gen& args, const eval_context* ctx);
gen cmd_linear_regression_plot_standin(const gen& args, const eval_context* ctx);
gen cmd_exponential_regression_plot_standin(const gen& args, const eval_context* ctx);
gen cmd_logarithmic_regression_plot_standin(const gen& args, const eval_context* ctx);
gen cmd_power_regression_plot_standin(const gen& args, const eval_context* ctx);
gen cmd_scatterplot_standin(const gen& args, const eval_context* ctx);         // scatterplot, nuage_points
gen cmd_polygonplot_standin(const gen& args, const eval_context* ctx);         // polygonplot, ligne_polygonale
gen cmd_polygonscatterplot_standin(const gen& args, const eval_context* ctx);  // and ligne_polygonale_pointee
gen cmd_bar_plot_standin(const gen& args, const eval_context* ctx);
gen cmd_camembert_standin(const gen& args, const eval_context* ctx);
gen cmd_listplot_standin(const gen& args, const eval_context* ctx);  // listplot, plotlist
gen cmd_areaplot_standin(const gen& args, const eval_context* ctx);  // plotarea, areaplot

}  // namespace zarn
