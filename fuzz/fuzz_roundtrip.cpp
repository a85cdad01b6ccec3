// Round-trip harness: when a text parses without a syntax error in a
// syntax mode, the value's print must read back, in the same mode, as a
// value that prints the same: print(parse(print(v))) = print(v). Any other
// outcome is a finding (the printer or the reader is wrong) and aborts with
// the texts involved.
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
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (int mode = 0; mode < 4; ++mode) {
    const zarn::round_trip_report r = zarn::check_round_trip(text, mode);
    if (!zarn::round_trip_is_finding(r)) continue;
    std::fprintf(stderr, "round trip, mode %d: %s\n  print(v):               %s\n  print(parse(print(v))): %s\n", mode,
                 zarn::round_trip_outcome_name(r.outcome), r.first.c_str(), r.second.c_str());
    std::abort();
  }
  return 0;
}
