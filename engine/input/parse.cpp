#include "values/errors.h"
#include "values/read_number.h"

namespace zarn {

gen gen_from_text(const std::string&, const eval_context*) { not_yet_available("parsing"); }

}  // namespace zarn
