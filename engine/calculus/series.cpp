// Stand-ins until the series arithmetic is built.
#include "calculus/series.h"

#include "values/errors.h"

namespace zarn {

series_vector series_sum(const series_vector&, const series_vector&, const eval_context*) {
  not_yet_available("sum of series");
}

series_vector series_difference(const series_vector&, const series_vector&, const eval_context*) {
  not_yet_available("difference of series");
}

series_vector series_product(const series_vector&, const series_vector&, const eval_context*) {
  not_yet_available("product of series");
}

series_vector series_negation(const series_vector&, const eval_context*) { not_yet_available("negation of series"); }

series_vector series_quotient(const series_vector&, const series_vector&, const eval_context*) {
  not_yet_available("quotient of series");
}

}  // namespace zarn
