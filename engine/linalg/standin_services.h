// Services of other subsystems that linear algebra calls and that are not
// built yet. Each has a stand-in definition in linalg/standins.cpp,
// deleted when the real definition lands.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// e rewritten with exponentials (trigonometric functions through exp and
// ln in radian mode) and simplified as a rational function of them.
gen tsimplify_core(const gen& e, const eval_context* ctx);

}  // namespace zarn
