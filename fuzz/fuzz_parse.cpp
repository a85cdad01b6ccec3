// Parse harness: any bytes as an input text, in each of the four syntax
// modes. A syntax error is a normal result; a crash, a hang or a leak is a
// finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/checks.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zarn::fuzz_startup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (int mode = 0; mode < 4; ++mode) zarn::parse_any_text(text, mode);
  return 0;
}
