#include "session/interrupt.h"

#include <iostream>
#include <stdexcept>

namespace zarn {

volatile std::sig_atomic_t interruption_requested = 0;
volatile std::sig_atomic_t interrupted = 0;

void raise_user_interruption() {
  interruption_requested = 0;
  interrupted = 1;
  std::cout << "Throwing exception" << std::endl;
  throw std::runtime_error("Stopped by Ctrl-C");
}

}  // namespace zarn
