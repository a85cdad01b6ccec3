#include "fuzz/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "fuzz/checks.h"
#include "session/context.h"
#include "startup.h"
#include "values/memory_bound.h"

namespace zarn {

void fuzz_startup() {
  static bool done = false;
  if (done) return;
  done = true;
  engine_startup();
  // The engine's own memory bound, below the fuzzer's limit: an input that
  // needs more ends with "Out of memory" as in the programs, instead of
  // ending the process as out of memory (FUZZ_MEMORY_BOUND_MB, 1024).
  const char* bound = std::getenv("FUZZ_MEMORY_BOUND_MB");
  const long megabytes = bound && *bound ? std::atol(bound) : 1024;
  memory_bound_set(megabytes > 0 ? static_cast<std::size_t>(megabytes) << 20 : 0);
  secure_mode_flag = true;
  no_gui_flag = 1;
  std::cout.rdbuf(discarding_stream().rdbuf());
  std::cerr.rdbuf(discarding_stream().rdbuf());
  std::clog.rdbuf(discarding_stream().rdbuf());
  const char* base = std::getenv("TMPDIR");
  std::string folder = std::string(base && *base ? base : "/tmp") + "/zarn-fuzz-XXXXXX";
  if (!::mkdtemp(&folder[0]) || ::chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "fuzz: no private work folder %s\n", folder.c_str());
    std::abort();
  }
}

}  // namespace zarn
