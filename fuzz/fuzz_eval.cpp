// Evaluation harness: inputs built from the language's tokens are parsed,
// evaluated and the result printed. A crash is a finding; a time-out, an
// engine error or running out of memory is not.
//
// The first byte chooses the syntax mode (its two low bits) and the form of
// the rest (bit 2): either plain text, for the seeds taken from the
// end-to-end cases, or a token sequence. A token sequence decodes byte by
// byte: a byte below the count of the fixed tokens (operators, keywords,
// numbers, a few names) is that token; any other byte and the next one
// select one of the names registered in the scanner's name table, so every
// command of the engine is two bytes away.
//
// Each evaluation is limited in time by a watchdog thread that raises the
// engine's interruption flag, which evaluation polls, once the input's time
// is up (FUZZ_EVAL_SECONDS, 2 by default). scripts/fuzz runs this harness in
// libFuzzer's fork mode: the inputs run in child processes under a memory
// limit, and a child that times out or runs out of memory is replaced
// without counting as a finding. Secure mode is on and the working folder
// is a private temporary one (fuzz_startup), so an input cannot write or
// delete files.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/checks.h"
#include "fuzz/harness.h"
#include "input/name_table.h"
#include "prog/protected_eval.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/print.h"

namespace zarn {
namespace {

const char* const fixed_tokens[] = {
    // operators and punctuation
    "+", "-", "*", "/", "^", ":=", "=", "==", "!=", "<", ">", "<=", ">=", "(", ")", "[", "]", "{", "}", ",", ";",
    ":", "'", "!", "%", "$", "@", "@@", "..", "->", "&&", "||", "&", "|", ".*", "./", ".^", "+=", "-=", "*=", "/=",
    "++", "--", "=>", "::", "#", "_", "\"", "%{", "%}", "[[", "]]", "%%{", "%%}", "`",
    // keywords
    "and", "or", "not", "xor", "mod", "if", "then", "else", "elif", "end", "fi", "for", "from", "to", "step",
    "do", "od", "while", "repeat", "until", "local", "return", "proc", "program", "begin", "try", "catch",
    "case", "switch", "default", "break", "continue", "in", "of", "union", "intersect", "minus", "true", "false",
    // numbers
    "0", "1", "2", "3", "5", "7", "10", "100", "-1", "1/2", "0.5", "1.5", "3.14159", "1e-10", "1e308", "1e400",
    "123456789012345678901234567890", "2^64", "10^20", "0x1F", "0b101", "#x1F", "2.0",
    // names and constants
    "x", "y", "z", "a", "b", "c", "f", "g", "n", "k", "t", "L", "M", "i", "pi", "e", "inf", "undef",
    "infinity", "\"abc\"", "\"\"",
};
constexpr std::size_t fixed_count = sizeof(fixed_tokens) / sizeof(fixed_tokens[0]);
static_assert(fixed_count < 256, "a fixed token is one byte");

std::vector<std::string>& registered_names() {
  static std::vector<std::string> names;
  return names;
}

std::string decode_tokens(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string>& names = registered_names();
  std::string text;
  for (std::size_t k = 0; k < size; ++k) {
    if (!text.empty()) text += ' ';
    if (data[k] < fixed_count || names.empty()) {
      text += fixed_tokens[data[k] % fixed_count];
      continue;
    }
    std::size_t index = data[k] - fixed_count;
    if (k + 1 < size) index = index * 256 + data[++k];
    text += names[index % names.size()];
  }
  return text;
}

// The watchdog: raises the interruption flag when the armed deadline passes.
std::atomic<long long> deadline_ms{0};  // 0: not armed

long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void start_watchdog() {
  std::thread([] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const long long d = deadline_ms.load();
      if (d != 0 && now_ms() > d) ctrl_c_flag = 1;
    }
  }).detach();
}

long long time_limit_ms() {
  const char* s = std::getenv("FUZZ_EVAL_SECONDS");
  const double seconds = s ? std::atof(s) : 2.0;
  return seconds > 0 ? static_cast<long long>(seconds * 1000) : 2000;
}

}  // namespace
}  // namespace zarn

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zarn::fuzz_startup();
  for (const auto& entry : zarn::builtin_name_table()) zarn::registered_names().push_back(entry.first);
  zarn::start_watchdog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zarn;
  if (size == 0) return 0;
  const int mode = data[0] & 3;
  const std::string text = (data[0] & 4) ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                                         : decode_tokens(data + 1, size - 1);
  static const long long limit = time_limit_ms();
  // FUZZ_EVAL_SHOW=1 writes each decoded text: how a finding is turned
  // into a text for the end-to-end tables.
  static const bool show = std::getenv("FUZZ_EVAL_SHOW") != nullptr;
  if (show) std::fprintf(stderr, "mode %d: %s\n", mode, text.c_str());
  ctrl_c_flag = 0;
  quiet_context context(mode);
  deadline_ms = now_ms() + limit;
  try {
    const gen parsed = gen_from_text(text, context.get());
    const gen result = protected_eval(parsed, eval_context_eval_level(context.get()), context.get());
    (void)gen_print(result, context.get());
  } catch (const std::runtime_error&) {
    // An error that escaped protected evaluation (printing, or the parse).
  }
  deadline_ms = 0;
  ctrl_c_flag = 0;
  interrupted_flag = 0;
  return 0;
}
