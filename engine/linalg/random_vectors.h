// Vectors of random entries.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// max(n, 1) random entries. Law 0 (anything the zero test accepts): the
// immediate integer (int)(d * 200 / 32768 - 100) of a draw d of the
// engine's 15-bit generator, so -100..99; a non-zero immediate integer k:
// rand(k) as the command computes it. Other laws are not built yet.
vecteur vecteur_random(int n, const gen& law, const eval_context* ctx);

}  // namespace zarn
