// The message box of the handheld platform: here a line on the standard
// error stream, "TITLE: TEXT". There is no one to press a button, so the
// call returns at once with the answer of the single OK button.
#pragma once

#include <string>

namespace zarn {

constexpr int message_box_ok = 1;

int message_box(const std::string& text, const std::string& title);

}  // namespace zarn
