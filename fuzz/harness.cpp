#include "fuzz/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "fuzz/checks.h"
#include "session/context.h"
#include "startup.h"

namespace zarn {

void fuzz_startup() {
  static bool done = false;
  if (done) return;
  done = true;
  engine_startup();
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
