// User interruption (Ctrl-C): a process-wide flag that long computations poll.
//
// The host's interrupt handler (`on_ctrl_c`) only raises `ctrl_c_flag`; the
// costly operations poll it with `check_user_interruption`, which turns a
// pending request into an ordinary engine error that unwinds to protected
// evaluation. The flags are sig_atomic_t so that a signal handler may write
// them; they are read and cleared without a lock (a request lost or doubled
// between the read and the clear is acceptable).
//
// The front ends (pelqcli, pelqserver) install signal handlers that raise
// the flag, and hold a request until the input it stops has ended: every
// poll throws again, so neither a try block of the user nor an engine
// fallback that catches errors and tries another way can swallow the
// request and keep the input running.
// An include guard rather than #pragma once, as in values/gen.h.
#ifndef ZARN_SESSION_INTERRUPT_H
#define ZARN_SESSION_INTERRUPT_H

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

// Clears `ctrl_c_flag` (unless requests are held, see below), sets
// `interrupted_flag`, writes "Throwing exception" on the error stream (once
// per request) and throws std::runtime_error("Stopped by Ctrl-C").
[[noreturn]] void raise_user_interruption();

// What a poll does with a pending request: raise_user_interruption, except
// while an exception is already on its way up (a poll in a destructor that
// unwinding runs must not throw) and, with held requests, while a handler
// of one runs (its clean-up goes on undisturbed): the request then waits
// for the next poll.
void act_on_user_interruption();

// Returns at once when no interruption is pending; otherwise acts on it as
// act_on_user_interruption does. A benchmark build made to measure its cost
// (ZARN_INTERRUPTION_CHECK=OFF) leaves the poll out.
inline void check_user_interruption() {
#ifndef ZARN_NO_INTERRUPTION_CHECK
  if (ctrl_c_flag) act_on_user_interruption();
#endif
}

// The interrupt handler: sets `ctrl_c_flag` and writes "Ctrl-C pressed" on
// the error stream. Safe to call at any moment between two polls.
void on_ctrl_c();

// While true, a request stays raised after the poll that acts on it, until
// finish_user_interruption(). False at start: one poll consumes one
// request. The front ends set it.
extern bool hold_interruption_requests;

// Set by SIGTERM once the front-end handlers are installed: the program is
// asked to end after the input, or the cycle, that is running.
extern volatile std::sig_atomic_t termination_requested;

// Installs the front ends' handlers of SIGINT, SIGTERM and SIGUSR1; they
// only set flags (async-signal-safe):
//   SIGINT, SIGTERM  the first raises `ctrl_c_flag` (SIGTERM also sets
//                    termination_requested); one that arrives while an
//                    earlier SIGINT or SIGTERM is still pending ends the
//                    process at once, by the signal's default action;
//   SIGUSR1          raises `ctrl_c_flag` and nothing else: the request of
//                    `pelq-send --interrupt`, which never ends the process.
void install_front_end_signal_handlers();

// An interruption request is pending (raised and not yet taken).
inline bool user_interruption_pending() { return ctrl_c_flag != 0; }

// Called by a front end as soon as an input's evaluation has returned:
// true when it was stopped by an interruption or a request is pending.
// Clears `ctrl_c_flag` and `interrupted_flag`, so that the front end's own
// work (printing, writing the records) runs undisturbed; a SIGINT or
// SIGTERM that comes now still ends the process at once.
bool take_user_interruption();

// The front end has acted on the request it took: the next SIGINT or
// SIGTERM interrupts again instead of ending the process. Also drops a
// request that came while there was no input to stop.
void finish_user_interruption();

}  // namespace zarn

#endif  // ZARN_SESSION_INTERRUPT_H
