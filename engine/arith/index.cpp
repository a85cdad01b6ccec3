// Stand-in until the indexing of values is built.
#include "arith/index.h"

#include "values/errors.h"

namespace zarn {

gen gen_index_int(const gen&, int) { not_yet_available("indexing of values"); }

}  // namespace zarn
