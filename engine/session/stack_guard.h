// The stack guard: a runaway recursion becomes an engine error, not a crash.
//
// Values can be nested as deep as a user cares to build them (a list put
// into a list a million times in a loop), and a faulty rule can call itself
// for ever; both would overflow the machine stack and kill the program. The
// recursive entry points (evaluation, the arithmetic dispatchers, printing,
// equality and the order, substitution, ...) therefore call
// check_stack_depth() on entry: it compares the address of the current
// frame with a floor set once per thread, and below the floor it raises
// "Recursion too deep Error: Bad Argument Value", which unwinds to
// protected evaluation like any other error.
//
// The floor lies a safety margin above the lowest address the thread's
// stack may grow to (its extent, from the stack rlimit for the main
// thread). The margin leaves room for the code that runs between two
// checks, for the unwinding and for the destructors that run on the way;
// the sanitized build, whose frames are several times larger, keeps a
// larger one. A thread whose floor was never set (0) is never stopped:
// only the threads that evaluate are set up, by engine_startup for the
// thread that starts the engine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zarn {

// The floor of the calling thread: the guarded entry points refuse to run
// with their frame below it. 0 (no check) until the thread is set up.
extern __thread std::uintptr_t stack_guard_floor;

// Raises "Recursion too deep Error: Bad Argument Value".
[[noreturn]] void raise_recursion_too_deep();

// On entry of a recursive function: a compare and a branch. A benchmark
// build made to measure its cost (ZARN_STACK_GUARD=OFF) leaves it out.
inline void check_stack_depth() {
#ifndef ZARN_NO_STACK_GUARD
  if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < stack_guard_floor) raise_recursion_too_deep();
#endif
}

// Sets the floor of the calling thread from the extent of its stack: its
// lowest address, from the thread's attributes and, for the main thread,
// the stack rlimit; with no limit (or none to be found) the stack is given a
// fixed budget below the caller's frame. Called by engine_startup.
void stack_guard_set_up_thread();

// The safety margin kept above the lowest address of the stack.
std::size_t stack_guard_margin();
// The bytes of stack from the caller's frame down to the floor (0 at or
// below it, or when the thread is not set up); for tests and diagnostics.
std::size_t stack_guard_remaining();

// Moves the calling thread's floor up for its lifetime, so that only about
// budget bytes of stack remain below the place where it is made (a floor
// already higher stays where it is); the floor is restored when it ends.
// For tests that make the guard fire without running through the whole
// stack: unwinding a million frames takes far longer than a test may.
class stack_budget_scope {
 public:
  explicit stack_budget_scope(std::size_t budget);
  ~stack_budget_scope();
  stack_budget_scope(const stack_budget_scope&) = delete;
  stack_budget_scope& operator=(const stack_budget_scope&) = delete;

 private:
  std::uintptr_t saved_floor_;
};

}  // namespace zarn
