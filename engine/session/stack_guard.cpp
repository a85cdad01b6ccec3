#include "session/stack_guard.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "session/sanitizer.h"
#include "values/errors.h"

namespace zarn {

__thread std::uintptr_t stack_guard_floor = 0;

namespace {

// The room kept below the floor. Between two guarded entry points the
// engine may run a chain of unguarded calls (a command body, GMP's
// temporary buffers on the stack, the standard library), and below the
// deepest check the error is built and thrown, the unwinder runs and the
// destructors of the abandoned frames release their values. A few hundred
// kilobytes cover this in the optimised build; the margin is several times
// that, and the sanitized build's frames (red zones around every local)
// are several times larger again.
constexpr std::size_t guard_margin = address_sanitizer_build ? std::size_t{3} << 20 : std::size_t{1} << 20;

// The stack used when its extent is unbounded (an unlimited stack rlimit)
// or cannot be found: the main thread's stack then grows as far as the
// memory below it allows, which is far more than any sound computation
// needs.
constexpr std::size_t unbounded_stack_budget = std::size_t{256} << 20;

std::uintptr_t frame_address() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }

bool is_main_thread() { return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid(); }

bool stack_rlimit_unbounded() {
  rlimit limit{};
  return ::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY;
}

// The bytes of stack below `here` that the thread may use: down to the
// lowest address of its stack as the thread's attributes give it (for the
// main thread, glibc derives it from the stack rlimit and the nearest
// mapping below). Without attributes, or with an unlimited main stack, a
// fixed budget.
std::size_t usable_stack_below(std::uintptr_t here) {
  std::size_t usable = 0;
  pthread_attr_t attributes;
  if (::pthread_getattr_np(::pthread_self(), &attributes) == 0) {
    void* low = nullptr;
    std::size_t size = 0;
    if (::pthread_attr_getstack(&attributes, &low, &size) == 0 && low != nullptr) {
      const std::uintptr_t bottom = reinterpret_cast<std::uintptr_t>(low);
      if (bottom < here) usable = here - bottom;
    }
    ::pthread_attr_destroy(&attributes);
  }
  if (usable == 0) return unbounded_stack_budget;
  if (is_main_thread() && stack_rlimit_unbounded()) usable = std::min(usable, unbounded_stack_budget);
  return usable;
}

}  // namespace

void raise_recursion_too_deep() { raise_bad_argument_value_msg("Recursion too deep"); }

void stack_guard_set_up_thread() {
  const std::uintptr_t here = frame_address();
  const std::size_t usable = usable_stack_below(here);
  // A stack too small for the margin keeps half of itself in reserve.
  const std::size_t margin = std::min(guard_margin, usable / 2);
  stack_guard_floor = here - usable + margin;
}

std::size_t stack_guard_margin() { return guard_margin; }

std::size_t stack_guard_remaining() {
  const std::uintptr_t here = frame_address();
  return here > stack_guard_floor && stack_guard_floor != 0 ? here - stack_guard_floor : 0;
}

stack_budget_scope::stack_budget_scope(std::size_t budget) : saved_floor_(stack_guard_floor) {
  const std::uintptr_t here = frame_address();
  if (here > budget && here - budget > stack_guard_floor) stack_guard_floor = here - budget;
}

stack_budget_scope::~stack_budget_scope() { stack_guard_floor = saved_floor_; }

}  // namespace zarn
