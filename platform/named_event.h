// A named manual-reset event shared by the processes of one user.
//
// The server creates the event and owns it for as long as it lives; a
// client opens it, sets it to start a cycle and waits until the server
// resets it. The event lives in a per-user runtime folder as two files:
//   NAME.lock       the owner holds a write lock on it (an open-file lock,
//                   so the kernel drops it when the owner exits, however it
//                   ends: a crash or SIGKILL leaves no stale owner);
//   NAME.signalled  present while the event is signalled.
// A new owner resets the event, so a signal left by a dead server does not
// start a cycle of the next one. The owner writes its process id into
// NAME.lock, so that a client may send it a signal (signal_owner).
//
// Clients take turns on an event: a third file, NAME.turn, carries an
// exclusive lock of the client whose turn it is (take_turn), from the
// moment it writes its request until it has read the answer.
//
// The runtime folder is PELQ_RUNTIME_DIR when set, else
// $XDG_RUNTIME_DIR/pelq, else /tmp/pelq-UID. It must be a folder of the
// current user that no other user may write to; a missing folder (and its
// missing parents) is created with mode 0700.
#pragma once

#include <csignal>
#include <string>

namespace zarn {

// The folder where the named events of this user live (without a trailing
// slash).
std::string event_runtime_folder();

enum class event_wait_result {
  done,       // the awaited state was reached
  timed_out,  // the time ran out first
  abandoned,  // the owner went away (only when waiting for a reset)
  stopped,    // the stop flag given to the wait was raised
  failed      // the event is not usable (not created or opened)
};

// Why the last create or open of a handle failed.
enum class event_failure {
  none,
  owned,     // create: a live owner holds the event already
  no_owner,  // open: no live process owns the event
  system     // the runtime folder or the event files are unusable
};

class named_event {
 public:
  named_event() = default;
  ~named_event();
  named_event(const named_event&) = delete;
  named_event& operator=(const named_event&) = delete;
  named_event(named_event&& other) noexcept;
  named_event& operator=(named_event&& other) noexcept;

  // Creates the event, unsignalled, and makes this handle its owner.
  // False when a live owner holds it already (another process, or another
  // handle of this one) or when the runtime folder is unusable; error()
  // then says why and failure() tells which case it was.
  bool create(const std::string& name);
  // Opens an event that has a live owner, for a client. False when there is
  // none or on a system failure (see error()).
  bool open(const std::string& name);
  // Gives up ownership (if any) and forgets the event. The destructor does
  // the same; the state is left as it is.
  void close();

  bool set();
  bool reset();
  bool is_signalled() const;
  // A live process owns the event (true for the owning handle itself).
  bool owner_alive() const;

  // Waits until the event is signalled; a negative timeout waits forever.
  // With a stop flag the wait also ends (stopped) once the flag is raised,
  // by a signal handler for instance.
  event_wait_result wait(int timeout_ms, const volatile std::sig_atomic_t* stop = nullptr) const;
  // Waits until the event is reset; abandoned when its owner goes away with
  // the event still signalled.
  event_wait_result wait_reset(int timeout_ms) const;

  // Takes this handle's turn among the clients of the event: waits (at
  // most timeout_ms, forever when negative) until no other handle, in this
  // process or another, holds it. done, timed_out or failed. The turn is
  // held until give_up_turn or close, or until the process ends.
  event_wait_result take_turn(int timeout_ms);
  void give_up_turn();
  bool has_turn() const { return turn_fd_ >= 0; }

  // Sends signal_number to the live owner of the event, named by the
  // process id it wrote into its lock file. The signal reaches that very
  // process or none: not one that took over the id of an owner that
  // ended. False (see error()) when there is no live owner or its id is
  // not written yet.
  bool signal_owner(int signal_number);

  bool is_open() const { return !name_.empty(); }
  event_failure failure() const { return failure_; }
  bool already_exists() const { return failure_ == event_failure::owned; }
  const std::string& error() const { return error_; }

 private:
  std::string lock_path() const;
  std::string signal_path() const;
  std::string turn_path() const;
  // The process id in the lock file; 0 when there is none.
  long owner_process_id() const;
  bool locate(const std::string& name);
  event_wait_result wait_for(bool signalled, int timeout_ms, const volatile std::sig_atomic_t* stop) const;

  std::string folder_;
  std::string name_;
  int lock_fd_ = -1;  // open only in the owning handle
  int turn_fd_ = -1;  // open while this handle holds the clients' turn
  event_failure failure_ = event_failure::none;
  std::string error_;
};

// A live owner holds the event `name` in the runtime folder.
bool named_event_exists(const std::string& name);

}  // namespace zarn
