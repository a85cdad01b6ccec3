// Stand-ins until the services of linalg/standin_services.h are built.
#include "linalg/standin_services.h"

#include "values/errors.h"

namespace zarn {

}  // namespace zarn
