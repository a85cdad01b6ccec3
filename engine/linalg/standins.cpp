// Stand-ins until the services of linalg/standin_services.h are built.
#include "linalg/standin_services.h"

#include "values/errors.h"

namespace zarn {

gen tsimplify_core(const gen&, const eval_context*) { not_yet_available("tsimplify"); }

}  // namespace zarn
