// Helpers shared by the unit tests.
#pragma once

#include <stdexcept>
#include <string>

namespace zarn {

// The text of the std::runtime_error that f raises, or "<no error>".
template <class F>
std::string error_text(F&& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "<no error>";
}

}  // namespace zarn
