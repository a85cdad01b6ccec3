#include "platform/crt_rand.h"

namespace zarn {

namespace {
unsigned long crt_rand_state = 1;
}

int crt_rand() {
  crt_rand_state = (crt_rand_state * 1103515245UL + 12345UL) & 0xFFFFFFFFUL;
  return static_cast<int>((crt_rand_state / 65536UL) % 32768UL);
}

void crt_srand(unsigned seed) { crt_rand_state = seed; }

}  // namespace zarn
