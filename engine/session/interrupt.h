// User interruption (Ctrl-C): a process-wide flag that long computations poll.
#pragma once

#include <csignal>

namespace zarn {

// Set asynchronously (signal handler or client request) to ask the evaluating
// thread to stop; cleared by the check that acts on it.
extern volatile std::sig_atomic_t interruption_requested;
// Set by the check when it has acted on a request.
extern volatile std::sig_atomic_t interrupted;

[[noreturn]] void raise_user_interruption();

// Throws std::runtime_error("Stopped by Ctrl-C") when an interruption was
// requested (clearing the request and setting `interrupted`); otherwise
// returns at once.
inline void check_user_interruption() {
  if (interruption_requested) raise_user_interruption();
}

}  // namespace zarn
