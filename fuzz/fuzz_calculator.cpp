// Calculator file harness: any bytes as a calculator variable file, and as
// the token stream of one variable read from its last byte. A bad file is
// an engine error; a crash, a hang, a leak or an allocation beyond the
// memory limit is a finding, and so is a file whose reading changed the
// syntax or input mode (reading evaluates nothing and switches nothing).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "calculator/ti_decoder.h"
#include "calculator/ti_files.h"
#include "fuzz/checks.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zarn::fuzz_startup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zarn;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  quiet_context context(0);
  try {
    (void)gen_print(ti_archive_decode(bytes, context.get()), context.get());
  } catch (const std::runtime_error&) {
  }
  if (size > 0) {
    try {
      ti_cursor c(data, 0, size - 1);
      (void)gen_print(ti_decode_expression(c, context.get()), context.get());
    } catch (const std::runtime_error&) {
    }
  }
  if (eval_context_syntax_mode(context.get()) != 0 || rpn_mode) {
    std::fprintf(stderr, "reading a calculator file switched a mode\n");
    std::abort();
  }
  return 0;
}
