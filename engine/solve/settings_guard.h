// Restores the solver-switched settings of a context on every exit from a
// scope, errors included.
#pragma once

#include "session/context.h"

namespace zarn {

class settings_guard {
 public:
  explicit settings_guard(const eval_context* ctx)
      : ctx_(ctx),
        complex_mode_(eval_context_complex_mode(ctx)),
        complex_variables_(eval_context_complex_variables(ctx)) {}
  ~settings_guard() {
    eval_context_set_complex_mode(complex_mode_, ctx_);
    eval_context_set_complex_variables(complex_variables_, ctx_);
  }
  settings_guard(const settings_guard&) = delete;
  settings_guard& operator=(const settings_guard&) = delete;

 private:
  const eval_context* ctx_;
  bool complex_mode_;
  bool complex_variables_;
};

}  // namespace zarn
