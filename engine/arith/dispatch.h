// The type-pair dispatch shared by the binary value operations.
//
// Every binary operation (sum, difference, product, quotient) first handles
// two immediate integers inline in 64-bit arithmetic and narrows the result
// with gen_from_int64; any other pair goes to the operation's dispatcher,
// which checks the stack guard (check_stack_depth, session/stack_guard.h:
// the products of nested lists recurse as deep as the lists go), polls the
// user interruption through interruption_poll(), switches
// on dispatch_key(a, b), then applies its ordered general rules and finally
// builds a symbolic result. Each operation keeps its whole switch in one
// function so that its type-pair table reads in one place.
#pragma once

#include <cstdint>

#include "session/interrupt.h"
#include "values/gen.h"

namespace zarn {

// The key of an ordered pair of type tags: (left tag << 8) | right tag.
// Tags lie in 0..20, so e.g. 257 is (_DOUBLE_, _DOUBLE_) and 0 is two
// immediate integers.
constexpr int dispatch_key(int left_tag, int right_tag) { return (left_tag << 8) | right_tag; }
inline int dispatch_key(const gen& a, const gen& b) { return dispatch_key(a.type, b.type); }

// Process-wide count of dispatcher entries (and general in-place steps);
// only grows, wrapping at 2^32. Single evaluating thread: no locking.
extern std::uint32_t interruption_counter;

// Counts one dispatch; every 256th one (low 8 bits back to 0) runs the user
// interruption check, which throws "Stopped by Ctrl-C" when a stop was
// asked for. Sampling keeps tight loops of small sums cheap.
inline void interruption_poll() {
  if ((++interruption_counter & 0xFFu) == 0) check_user_interruption();
}

}  // namespace zarn
