#include "compat/ti_text.h"

#include "values/errors.h"

namespace zarn {

// The translation comes with the reader of calculator files.
std::string ti_text_translate(const std::string&) { not_yet_available("calculator text translation"); }

}  // namespace zarn
