/*
 * Builds the text of an engine error and throws it, in two families: one works from the caller's
 * text alone, the other looks up the running command through error_prefix_current_command. Only
 * the first puts "Error:" before the reason.
 */
#include "values/errors.h"

#include <stdexcept>

#include "session/context.h"

namespace zarn {

void raise_invalid_dimension_msg(const std::string& message) {
  // The suffix brings its own leading blank: "f" gives "f Error: Invalid dimension".
  throw std::runtime_error(message + " Error: Invalid dimension");
}

void raise_bad_argument_value_msg(const std::string& message) {
  throw std::runtime_error(message + " Error: Bad Argument Value");
}

void raise_bad_argument_type_msg(const std::string& message) {
  throw std::runtime_error(message + " Error: Bad Argument Type");
}

std::string error_prefix_current_command(const eval_context* ctx) {
  const auto& stack = eval_context_function_name_stack(ctx);
  // The empty test must come first, as back() on an empty stack is undefined. A null top entry
  // also gives no prefix, even when outer commands have names.
  if (stack.empty() || stack.back() == nullptr) return std::string();
  return *stack.back() + " ";
}

void raise_invalid_dimension(const eval_context* ctx) {
  throw std::runtime_error(error_prefix_current_command(ctx) + "Invalid dimension");
}

void raise_bad_argument_value(const eval_context* ctx) {
  throw std::runtime_error(error_prefix_current_command(ctx) + "Bad Argument Value");
}

void raise_bad_argument_type(const eval_context* ctx) {
  throw std::runtime_error(error_prefix_current_command(ctx) + "Bad Argument Type");
}

void raise_too_many_arguments(const std::string& detail, const eval_context* ctx) {
  // With "det" on top and detail "3", what() is "det Too many arguments: 3".
  throw std::runtime_error(error_prefix_current_command(ctx) + "Too many arguments: " + detail);
}

void raise_too_few_arguments(const std::string& detail, const eval_context* ctx) {
  throw std::runtime_error(error_prefix_current_command(ctx) + "Too few arguments: " + detail);
}

void raise_invalid_series_expansion(const std::string& detail, const eval_context* ctx) {
  throw std::runtime_error(error_prefix_current_command(ctx) + "Invalid series expansion: " + detail);
}

}  // namespace zarn
