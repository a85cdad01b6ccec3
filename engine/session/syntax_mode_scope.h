// Sets a context's syntax mode for the lifetime of a scope, then puts the
// former one back, also when an error passes.
#pragma once

#include "session/context.h"

namespace zarn {

class syntax_mode_scope {
 public:
  syntax_mode_scope(int mode, const eval_context* ctx) : ctx_(ctx), saved_(eval_context_syntax_mode(ctx)) {
    eval_context_syntax_mode(ctx) = mode;
  }
  ~syntax_mode_scope() { eval_context_syntax_mode(ctx_) = saved_; }
  syntax_mode_scope(const syntax_mode_scope&) = delete;
  syntax_mode_scope& operator=(const syntax_mode_scope&) = delete;
  // Changes the mode within the scope; the former one still comes back.
  void set(int mode) { eval_context_syntax_mode(ctx_) = mode; }

 private:
  const eval_context* ctx_;
  int saved_;
};

}  // namespace zarn
