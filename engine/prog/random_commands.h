// Random numbers: the command rand (also hasard) and the draws between two
// bounds and the samples it is built on. Every draw is one 15-bit value of
// random_draw (session/context.h), which reseeds the generator of the
// settings with the draw itself, so a sequence depends on the seed only.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// rand(n): an integer in 0 .. n-1 (n > 0) or n+1 .. 0 (n < 0), shifted by
// one away from zero in syntax mode 3; rand(big n): a value between 0 and
// n; rand(): the raw draw; rand(n, L): abs(n) distinct elements of the
// list L; rand(a, b): a value between a and b; rand(n, a, b): abs(n)
// distinct integers between a and b; rand(a .. b): a program of no argument
// drawing between a and b at each call. Anything else gives rand(args).
gen cmd_rand(const gen& args, const eval_context* ctx);

// A random value between a = bounds.front() and b = bounds.back(): a itself
// when a equals b; in syntax mode 1 with two integers an integer from the
// smaller to the larger one less; with two long floats a long float between
// them at the precision of a; when both have numeric values the double
// a + d (b - a) / 32768 of one draw d; otherwise the node rand(a, b).
gen random_in_range(const vecteur& bounds, const eval_context* ctx);

// abs(n) distinct elements of list, drawn without replacement: each draw d
// takes the element of index floor(d m / 32768) among the m elements not
// taken yet. More elements than the list holds: "Invalid dimension".
gen random_sample(int n, const vecteur& list, const eval_context* ctx);

}  // namespace zarn
