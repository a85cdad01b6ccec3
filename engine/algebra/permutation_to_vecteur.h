// The 0- or 1-based list of a sequence of machine integers that the
// permutation commands return. This file is a local stand-in for the
// helper that comes with the matrix row statistics (the same signature);
// it goes away when that helper is built.
#pragma once

#include <vector>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The integers of v as a list, each increased by 1 outside the engine's own
// syntax mode, so that positions read 1-based in the other syntaxes.
vecteur permutation_to_vecteur(const std::vector<int>& v, const eval_context* ctx);

}  // namespace zarn
