// pelq_client: starts one cycle of a running pelqserver, for tests.
//
//   pelq_client [--timeout MILLISECONDS] [--event NAME]
//
// Waits until a server owns the event (default "PelqRunning"), sets it and
// waits until the server resets it at the end of its cycle. It writes no
// file: the caller prepares Cas.txt and reads Out.txt.
//
// Exit codes: 0 the cycle ended; 1 bad arguments or an unusable event
// folder; 2 the time ran out (no server, or no reset); 3 the server went
// away before it reset the event.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/named_event.h"

namespace {

int usage() {
  std::cerr << "usage: pelq_client [--timeout MILLISECONDS] [--event NAME]" << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int timeout_ms = 5000;
  std::string name = "PelqRunning";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != 0 || value < 0 || value > 3600000) return usage();
      timeout_ms = static_cast<int>(value);
    } else if (std::strcmp(argv[i], "--event") == 0 && i + 1 < argc) {
      name = argv[++i];
    } else {
      return usage();
    }
  }

  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
  zarn::named_event event;
  // The server may still be starting: wait for it to own the event.
  while (!event.open(name)) {
    if (event.failure() != zarn::event_failure::no_owner) {
      std::cerr << "pelq_client: " << event.error() << std::endl;
      return 1;
    }
    if (clock::now() >= deadline) {
      std::cerr << "pelq_client: no server owns the event " << name << std::endl;
      return 2;
    }
    usleep(5000);
  }
  if (!event.set()) {
    std::cerr << "pelq_client: cannot set the event " << name << std::endl;
    return 1;
  }
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
  switch (event.wait_reset(left > 0 ? static_cast<int>(left) : 0)) {
    case zarn::event_wait_result::done:
      return 0;
    case zarn::event_wait_result::timed_out:
      std::cerr << "pelq_client: the server did not end its cycle in time" << std::endl;
      return 2;
    case zarn::event_wait_result::abandoned:
      std::cerr << "pelq_client: the server went away during its cycle" << std::endl;
      return 3;
    default:
      std::cerr << "pelq_client: cannot wait for the event " << name << std::endl;
      return 1;
  }
}
