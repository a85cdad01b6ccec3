/*
 * Steps a 32-bit state and returns its bits 16 to 30, from shared or caller-held state.
 */
#include "platform/crt_rand.h"

namespace zarn {

namespace {
unsigned long crt_rand_state = 1;
}

int crt_rand_next(unsigned long& state) {
  // From state 1 the next state is 1103527590 and the draw 16838.
  state = (state * 1103515245UL + 12345UL) & 0xFFFFFFFFUL;
  return static_cast<int>((state / 65536UL) % 32768UL);
}

int crt_rand() { return crt_rand_next(crt_rand_state); }

void crt_srand(unsigned seed) { crt_rand_state = seed; }

}  // namespace zarn
