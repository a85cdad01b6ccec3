// Denesting of square roots whose radicand is built from square roots of
// rational numbers, such as sqrt(5+2*sqrt(6)) = sqrt(2)+sqrt(3) or
// sqrt(10+2*sqrt(6)+2*sqrt(10)+2*sqrt(15)) = sqrt(2)+sqrt(3)+sqrt(5).
#pragma once

#include "values/gen.h"

namespace zarn {

// True when the radicand u is a rational combination of products of
// square roots of positive rational numbers, holds at least one square
// root, is positive, and its square root is a rational combination of
// square roots of integers; out is then that combination (positive). False
// otherwise (u is left to the caller as it is).
bool denest_square_root(const gen& u, gen& out, const eval_context* ctx);

// True when g is a power u^(k/2) whose radicand u is built from the square
// roots of rational numbers with at least two different primes: the
// extension its root generates has degree 8 or more, where the algebraic
// normal form grows beyond use.
bool is_wide_nested_square_root(const gen& g);

}  // namespace zarn
