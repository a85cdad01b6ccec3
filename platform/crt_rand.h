// The 15-bit pseudo-random generator of the target's C run time: values
// 0 to 32767, deterministic from a seed (the linear congruence of the C
// standard's example implementation).
#pragma once

namespace zarn {

constexpr int crt_rand_max = 32767;

int crt_rand();
void crt_srand(unsigned seed);
// One step of the same generator on a state of the caller's own: state
// moves on, the draw (0 to 32767) is returned.
int crt_rand_next(unsigned long& state);

}  // namespace zarn
