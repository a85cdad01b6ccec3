// Scopes of a command's evaluation: its name on the function-name stack
// (the prefix of the errors raised inside it) and, for a quoted command,
// the evaluation level in force while it runs. Both are undone on every
// exit, also when the command raises.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "session/context.h"

namespace zarn {

// Puts a command's name on the function-name stack and takes it off again
// when the evaluation of the node ends, by a result or by an error.
class function_name_entry {
 public:
  function_name_entry(const eval_context* ctx, const std::string& name)
      : stack_(eval_context_function_name_stack(ctx)), depth_(stack_.size()) {
    stack_.push_back(&name);
  }
  ~function_name_entry() {
    if (stack_.size() > depth_) stack_.resize(depth_);
  }
  function_name_entry(const function_name_entry&) = delete;
  function_name_entry& operator=(const function_name_entry&) = delete;

 private:
  std::vector<const std::string*>& stack_;
  std::size_t depth_;
};

// Sets the context's evaluation level for the duration of a quoted call
// and restores the saved one afterwards, also when the call raises.
class eval_level_override {
 public:
  eval_level_override(const eval_context* ctx, int level)
      : setting_(eval_context_eval_level(ctx)), saved_(setting_) {
    setting_ = level;
  }
  ~eval_level_override() { setting_ = saved_; }
  eval_level_override(const eval_level_override&) = delete;
  eval_level_override& operator=(const eval_level_override&) = delete;

 private:
  int& setting_;
  int saved_;
};

}  // namespace zarn
