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

}  // namespace zarn
