#include "prog/protected_eval.h"

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>
#include <system_error>

#include "arith/eval.h"
#include "arith/evalf.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/gmp_memory.h"

namespace zarn {

namespace {

// Text of the result when something that is not a standard exception
// escapes the evaluation.
const char* const unknown_failure_text = "Unknown error during evaluation";

// The result when not even the message of a failure can be stored. It is
// built on the first protected evaluation, while memory is still available;
// handing out a copy then only raises its count.
// The result of an input that exhausted the memory.
const char* const out_of_memory_text = "Out of memory";

// The result of a failure the standard library raised outside any command
// (inside one it is that command's bad-argument error).
const char* const library_failure_text = "Bad Argument Value";

bool is_library_runtime_error(const std::runtime_error& err) {
  return dynamic_cast<const std::range_error*>(&err) || dynamic_cast<const std::overflow_error*>(&err) ||
         dynamic_cast<const std::underflow_error*>(&err) || dynamic_cast<const std::system_error*>(&err);
}

const gen& out_of_memory_result() {
  static const gen result = gen_from_string(out_of_memory_text, false);
  return result;
}

// The failure's text as a _STRING, exactly as it is (no quotes stripped).
gen failure_result(const char* text) noexcept {
  try {
    return gen_from_string(text, false);
  } catch (...) {
  }
  try {
    return out_of_memory_result();
  } catch (...) {
    return gen(0);  // the fixed text itself could not be built
  }
}

// Commands push their names while they run and normally pop them as the
// error passes; whatever is still above the length noted on entry is stale.
void restore_function_name_stack(const eval_context* ctx, std::size_t length) noexcept {
  std::vector<const std::string*>& stack = eval_context_function_name_stack(ctx);
  if (stack.size() > length) stack.resize(length);
}

}  // namespace

gen protected_eval(const gen& e, int level, const eval_context* ctx) {
  try {
    out_of_memory_result();
  } catch (...) {
    // Built again on a later call; failure_result copes without it.
  }
  const std::size_t stack_length = eval_context_function_name_stack(ctx).size();
  try {
    if (eval_context_approx_mode(ctx)) return gen_evalf(e, level, ctx);
    return gen_eval(e, level, ctx);
  } catch (const std::length_error&) {
    // A size past what a container can hold: memory that cannot be had.
    gmp_memory_recover();
    restore_function_name_stack(ctx, stack_length);
    return failure_result(out_of_memory_text);
  } catch (const std::runtime_error& err) {
    // Every engine error; its text is the whole message shown to the user.
    // The standard library's own (a range or a system error) say nothing
    // to the user: they are a bad argument.
    restore_function_name_stack(ctx, stack_length);
    if (is_library_runtime_error(err)) return failure_result(library_failure_text);
    return failure_result(err.what());
  } catch (const std::bad_alloc&) {
    // Memory exhausted, in the run time or in GMP (values/gmp_memory.h):
    // the unwinding has already released what the evaluation built, so the
    // session goes on with the next input.
    gmp_memory_recover();
    restore_function_name_stack(ctx, stack_length);
    return failure_result(out_of_memory_text);
  } catch (const std::exception&) {
    // Anything else the run time raises (its text is no message for the
    // user): the session goes on likewise.
    restore_function_name_stack(ctx, stack_length);
    return failure_result(library_failure_text);
  } catch (...) {
    restore_function_name_stack(ctx, stack_length);
    return failure_result(unknown_failure_text);
  }
}

gen protected_eval(const gen& e, const eval_context* ctx) {
  return protected_eval(e, eval_context_eval_level(ctx), ctx);
}

int program_body_eval_level(const eval_context* ctx) {
  const int level = eval_context_program_eval_level(ctx);
  if (level != 0) return level;
  return std::max(1, eval_context_eval_level(ctx));
}

gen eval_at_context_level(const gen& e, const eval_context* ctx) {
  return gen_eval(e, eval_context_eval_level(ctx), ctx);
}

}  // namespace zarn
