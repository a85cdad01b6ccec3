// Error raising. Every engine error is a std::runtime_error whose what() is
// the whole message shown to the user.
//
// Message helpers append a fixed suffix to the caller's text; prefix helpers
// start with the name of the innermost command being evaluated and a blank
// (nothing outside any command).
#pragma once

#include <stdexcept>
#include <string>

namespace zarn {

struct eval_context;

[[noreturn]] void raise_invalid_dimension_msg(const std::string& message);
[[noreturn]] void raise_bad_argument_value_msg(const std::string& message);
[[noreturn]] void raise_bad_argument_type_msg(const std::string& message);

[[noreturn]] void raise_invalid_dimension(const eval_context* ctx);
[[noreturn]] void raise_bad_argument_value(const eval_context* ctx);
[[noreturn]] void raise_bad_argument_type(const eval_context* ctx);
[[noreturn]] void raise_too_many_arguments(const std::string& detail, const eval_context* ctx);
[[noreturn]] void raise_too_few_arguments(const std::string& detail, const eval_context* ctx);
[[noreturn]] void raise_invalid_series_expansion(const std::string& detail, const eval_context* ctx);

// The name of the innermost command being evaluated followed by a blank, or
// the empty text when no command is being evaluated.
std::string error_prefix_current_command(const eval_context* ctx);

// The error of a stand-in: a runtime error like every other, of its own
// type so that an algorithm with another route can tell "this service is
// not built yet" from a failure of the service, and take the other route.
struct not_available_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The one entry point of the stand-ins for services whose subsystem is not
// built yet: throws "what: not available yet" as a not_available_error.
// Nothing else may call it.
[[noreturn]] void not_yet_available(const std::string& what);

}  // namespace zarn
