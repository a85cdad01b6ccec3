// User interruption (Ctrl-C): a process-wide flag that long computations poll.
//
// The host's interrupt handler (`on_ctrl_c`) only raises `ctrl_c_flag`; the
// costly operations poll it with `check_user_interruption`, which turns a
// pending request into an ordinary engine error that unwinds to protected
// evaluation. The flags are sig_atomic_t so that a signal handler may write
// them; they are read and cleared without a lock (a request lost or doubled
// between the read and the clear is acceptable).
#pragma once

#include <csignal>

namespace zarn {

// An interruption was requested and not yet acted on.
extern volatile std::sig_atomic_t ctrl_c_flag;
// The last computation was stopped by an interruption; cleared by the
// spreadsheet evaluator when it starts.
extern volatile std::sig_atomic_t interrupted_flag;
// Older names of the two flags (the same objects).
extern volatile std::sig_atomic_t& interruption_requested;
extern volatile std::sig_atomic_t& interrupted;

// Clears `ctrl_c_flag`, sets `interrupted_flag`, writes "Throwing exception"
// on the error stream and throws std::runtime_error("Stopped by Ctrl-C").
[[noreturn]] void raise_user_interruption();

// Returns at once when no interruption is pending; otherwise acts on it as
// raise_user_interruption does. A benchmark build made to measure its cost
// (ZARN_INTERRUPTION_CHECK=OFF) leaves the poll out.
inline void check_user_interruption() {
#ifndef ZARN_NO_INTERRUPTION_CHECK
  if (ctrl_c_flag) raise_user_interruption();
#endif
}

// The interrupt handler: sets `ctrl_c_flag` and writes "Ctrl-C pressed" on
// the error stream. Safe to call at any moment between two polls.
void on_ctrl_c();

}  // namespace zarn
