/*
 * Gives separately compiled callers the engine build's own sanitizer setting.
 */
#include "session/sanitizer.h"

namespace zarn {

bool engine_address_sanitizer_build() noexcept { return address_sanitizer_build; }

}  // namespace zarn
