#include "geometry/locus.h"

#include "geometry/construction_history.h"

namespace zarn {

void register_locus_commands() { register_construction_history_commands(); }

}  // namespace zarn
