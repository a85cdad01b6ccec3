// Calculator program text (escape words between backslashes, "@"
// comments) rewritten into the engine's own input language.
#pragma once

#include <string>

namespace zarn {

// One line of calculator program text in the engine's calculator syntax;
// the empty text when the result is blanks only.
std::string ti_text_translate(const std::string& text);

}  // namespace zarn
