// Test support: the calling thread's payload stocks on for a scope (they
// are off by default in the sanitized build), as they were after it.
#pragma once

#include "values/payload_stock.h"

namespace zarn {

class payload_stocks_on {
 public:
  payload_stocks_on() : was_on_(payload_stocks_enabled()) { payload_stocks_set_enabled(true); }
  ~payload_stocks_on() { payload_stocks_set_enabled(was_on_); }
  payload_stocks_on(const payload_stocks_on&) = delete;
  payload_stocks_on& operator=(const payload_stocks_on&) = delete;

 private:
  bool was_on_;
};

}  // namespace zarn
