/*
 * Logs a question and gets its answer from one process-wide function object that callers can
 * replace. Installing a source hands back the old one, so that a caller can put it back
 * afterwards.
 */
#include "session/console_input.h"

#include <ostream>
#include <utility>

#include "session/context.h"

namespace zarn {

namespace {

console_answer_source& answer_source() {
  static console_answer_source source;
  return source;
}

}  // namespace

console_answer_source console_set_answer_source(console_answer_source source) {
  console_answer_source previous = std::move(answer_source());
  answer_source() = std::move(source);
  return previous;
}

std::string console_ask(const std::string& question, const eval_context* ctx) {
  eval_context_log_stream(ctx) << "// " << question << std::endl;
  const console_answer_source& source = answer_source();
  // The question is already logged at this point, even without a source.
  if (!source) return std::string();
  std::string answer = source(question);
  // One line: whatever follows a line end is not part of the answer.
  const std::size_t end = answer.find_first_of("\r\n");
  // "3\r\n4" becomes "3".
  if (end != std::string::npos) answer.erase(end);
  return answer;
}

}  // namespace zarn
