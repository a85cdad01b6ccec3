#include "session/interrupt.h"

#include <cstdio>
#include <stdexcept>

#include <unistd.h>

namespace zarn {

volatile std::sig_atomic_t ctrl_c_flag = 0;
volatile std::sig_atomic_t interrupted_flag = 0;
volatile std::sig_atomic_t& interruption_requested = ctrl_c_flag;
volatile std::sig_atomic_t& interrupted = interrupted_flag;

void raise_user_interruption() {
  ctrl_c_flag = 0;
  interrupted_flag = 1;
  std::fputs("Throwing exception\n", stderr);
  std::fflush(stderr);
  throw std::runtime_error("Stopped by Ctrl-C");
}

void on_ctrl_c() {
  ctrl_c_flag = 1;
  // The handler may run as a signal handler in the middle of any library
  // call: only the async-signal-safe write(2) is used.
  static const char message[] = "Ctrl-C pressed\n";
  const ssize_t written = ::write(2, message, sizeof message - 1);
  (void)written;
}

}  // namespace zarn
