// Console input of the commands that ask the user for a value (click and
// the input commands built on it). Neither program has a console: the
// question is written as a line to the log stream and the answer comes
// from the answer source, an empty line when none is set. Nothing here
// ever waits on a stream.
#pragma once

#include <functional>
#include <string>

namespace zarn {

struct eval_context;

// Gives the answer line (without its line end) to a question; the question
// is the text written after "// " in the log.
using console_answer_source = std::function<std::string(const std::string& question)>;

// Installs source as the process-wide answer source (an empty function
// removes it) and returns the one it replaces.
console_answer_source console_set_answer_source(console_answer_source source);

// Writes "// " and question as one line to the log stream of ctx and
// returns the answer of the answer source, or the empty line.
std::string console_ask(const std::string& question, const eval_context* ctx);

}  // namespace zarn
