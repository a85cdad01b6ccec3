// Process-wide settings of the polynomial engine, fixed at start-up.
#pragma once

namespace zarn {

// Traces of products, variable exchange and gcds are written for
// polynomes of at least this many variables.
constexpr int trace_dim_threshold = 20;
// Evaluation points of the heuristic gcd.
constexpr int heuristic_max_tries = 5;

}  // namespace zarn
