// Logistic regression of a production series: the cumulative production
// C(t) of a resource whose yearly production y = C' follows the logistic
// model y/C = B + A*C, that is C(t) = Ptotal/(1 + exp(P*t + Q0)). The fit
// estimates the total Ptotal = -B/A, the peak production and the time of
// the peak, and returns the fitted curves as expressions in x, the time.
//
// Productions are fitted approximately: the model goes through logarithms
// of the cumulatives, whose exact forms would only grow into sums of
// logarithms of every sample.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// args is (productions, time) or (productions, time, P0): productions a
// list y_0 .. y_{n-1}; time a start t0 (sample k at t0 + k) or an interval
// t0 .. t1 (the n samples spread over t0 .. t1 inclusive, step
// (t1 + 1 - t0)/n); P0 the cumulative production before the first sample,
// estimated from the first five samples when not given (which needs at
// least 20 samples). The result is the list [Pcumul, Pinstant, Ptotal,
// Pinstantmax, tmax, R]: the cumulative and the instant production as
// expressions in x, the total, the peak production, its time and the
// correlation of the fit of y/C against C. tmin and tmax receive the first
// and last sample times, R the correlation. The estimate and the fits are
// reported in the context's log.
gen logistic_fit(const gen& args, double& tmin, double& tmax, gen& R, const eval_context* ctx);

gen cmd_logistic_regression(const gen& args, const eval_context* ctx);

// The same arguments, then the word correlation (the legend R2=R^2), the
// word equation (no effect) and display options: the graph of the instant
// production from the first sample time to the last plus the span of the
// samples.
gen cmd_logistic_regression_plot(const gen& args, const eval_context* ctx);

}  // namespace zarn
