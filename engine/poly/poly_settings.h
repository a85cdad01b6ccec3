// Process-wide settings of the polynomial engine, fixed at start-up.
#pragma once

namespace zarn {

// Traces of products, variable exchange and gcds are written for
// polynomes of at least this many variables.
constexpr int trace_dim_threshold = 20;
// Evaluation points of the heuristic gcd.
constexpr int heuristic_max_tries = 5;
// Set while the heuristic gcd runs (each call saves the previous value and
// puts it back on every exit); the evaluation traces stay silent meanwhile.
extern bool gcdheu_active;

}  // namespace zarn
