#include "session/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace zarn {

volatile std::sig_atomic_t ctrl_c_flag = 0;
volatile std::sig_atomic_t interrupted_flag = 0;
volatile std::sig_atomic_t& interruption_requested = ctrl_c_flag;
volatile std::sig_atomic_t& interrupted = interrupted_flag;

bool hold_interruption_requests = false;
volatile std::sig_atomic_t termination_requested = 0;

namespace {

// A SIGINT or SIGTERM was received and the front end has not yet finished
// acting on it.
volatile std::sig_atomic_t stop_signal_pending = 0;
// The held request was announced on the error stream already.
bool held_request_announced = false;

extern "C" void on_front_end_signal(int signal_number) {
  const int saved_errno = errno;
  if (signal_number != SIGUSR1) {
    if (stop_signal_pending) {
      // The second stop signal: end now, the way the signal itself ends a
      // program (the signal stays blocked until this handler returns).
      ::signal(signal_number, SIG_DFL);
      ::raise(signal_number);
      errno = saved_errno;
      return;
    }
    stop_signal_pending = 1;
    if (signal_number == SIGTERM) termination_requested = 1;
  }
  ctrl_c_flag = 1;
  errno = saved_errno;
}

}  // namespace

void raise_user_interruption() {
  if (!hold_interruption_requests) ctrl_c_flag = 0;
  interrupted_flag = 1;
  if (!hold_interruption_requests || !held_request_announced) {
    held_request_announced = hold_interruption_requests;
    std::fputs("Throwing exception\n", stderr);
    std::fflush(stderr);
  }
  throw std::runtime_error("Stopped by Ctrl-C");
}

void act_on_user_interruption() {
  if (std::uncaught_exceptions() > 0) return;
  if (hold_interruption_requests && std::current_exception() != nullptr) return;
  raise_user_interruption();
}

void on_ctrl_c() {
  ctrl_c_flag = 1;
  // The handler may run as a signal handler in the middle of any library
  // call: only the async-signal-safe write(2) is used.
  static const char message[] = "Ctrl-C pressed\n";
  const ssize_t written = ::write(2, message, sizeof message - 1);
  (void)written;
}

void install_front_end_signal_handlers() {
  struct sigaction action;
  action.sa_handler = on_front_end_signal;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  // Reads and writes of files go on across a signal; the waits of the
  // named event still wake up (poll is never restarted).
  action.sa_flags = SA_RESTART;
  for (int signal_number : {SIGINT, SIGTERM, SIGUSR1}) sigaction(signal_number, &action, nullptr);
}

bool take_user_interruption() {
  const bool interrupted_input = ctrl_c_flag != 0 || interrupted_flag != 0;
  ctrl_c_flag = 0;
  interrupted_flag = 0;
  held_request_announced = false;
  return interrupted_input;
}

void finish_user_interruption() {
  take_user_interruption();
  stop_signal_pending = 0;
}

}  // namespace zarn
