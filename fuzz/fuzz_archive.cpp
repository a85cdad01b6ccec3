// Archive harness: any bytes as a value archive and as a session archive.
// A bad archive is an engine error; a crash, a hang, a leak or an
// allocation beyond the memory limit is a finding, and so is a restore that
// ran a stored command (checked by restore_session_archive).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/checks.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zarn::fuzz_startup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  (void)zarn::read_value_archive(bytes, 0);
  const zarn::session_restore_report r = zarn::restore_session_archive(bytes, 0);
  if (!r.unexpected.empty()) {
    std::fprintf(stderr, "session archive restore ran a stored command: %s\n", r.unexpected.c_str());
    std::abort();
  }
  return 0;
}
