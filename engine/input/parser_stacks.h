// The parser's stacks beyond the arrays it starts with.
//
// The generated parser starts on two arrays of its initial depth in its own
// frame (the states and the values) and calls its overflow hook when they
// are full. The hook hands both to grow(), which moves them into heap
// storage of twice the size, kept here until the parse ends: the values are
// gens, moved one by one (a gen must never be copied bytewise, which is why
// the parser's own relocation is not used), the states small integers,
// copied. The parser itself does not recurse, so its depth costs heap, not
// machine stack; the bound is the nesting that the recursive walks of the
// parsed value (sums joined, evaluation, printing) could still go through
// above the stack guard's floor. Past it grow() refuses and the parse ends
// with "memory exhausted", status 2.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "values/gen.h"

namespace zarn {

// The value of a grammar symbol: a gen whose assignment from another
// symbol's value, which the parser makes for every token shifted and twice
// for every reduction, shares the payload inline (copy, then swap) instead
// of going through the general assignment with its interruption poll.
// Everything else is the gen's own.
struct parse_value : gen {
  using gen::gen;
  parse_value() = default;
  parse_value(const gen& g) : gen(g) {}
  parse_value(gen&& g) : gen(std::move(g)) {}
  parse_value(const parse_value&) = default;
  parse_value(parse_value&&) = default;
  using gen::operator=;
  parse_value& operator=(const parse_value& other) {
    gen shared(other);
    gen_swap(*this, shared);
    return *this;
  }
};
static_assert(sizeof(parse_value) == sizeof(gen), "a parse value is a gen");

class parser_stacks {
 public:
  // At most depth_limit entries in each stack (never fewer than the
  // parser's initial arrays hold).
  explicit parser_stacks(std::size_t depth_limit) : limit_(depth_limit) {}
  parser_stacks(const parser_stacks&) = delete;
  parser_stacks& operator=(const parser_stacks&) = delete;

  std::size_t depth_limit() const { return limit_; }
  // Whether a growth was refused during this parse: the stacks were full
  // at the limit.
  bool limit_reached() const { return limit_reached_; }

  // The parser's overflow hook: *states and *values hold used entries out
  // of *size. Moves them into storage of twice the size (at most the
  // limit) and points the three at it; false, nothing changed, when the
  // stacks are already at the limit.
  template <class State>
  bool grow(State** states, parse_value** values, std::ptrdiff_t used, std::ptrdiff_t* size) {
    static_assert(std::is_trivially_copyable<State>::value, "parser states are copied bytewise");
    const std::size_t current = static_cast<std::size_t>(*size);
    if (current >= limit_) {
      limit_reached_ = true;
      return false;
    }
    const std::size_t grown = current > limit_ / 2 ? limit_ : 2 * current;
    const std::size_t count = static_cast<std::size_t>(used);

    std::unique_ptr<State[]> new_states(new State[grown]);
    std::memcpy(new_states.get(), *states, count * sizeof(State));
    std::vector<parse_value> new_values;
    new_values.reserve(grown);
    for (std::size_t k = 0; k < count; ++k) new_values.emplace_back(std::move((*values)[k]));
    // The parser assigns into the slots above its top: they must be gens.
    new_values.resize(grown);

    // The old storage (the parser's first arrays, or the previous growth)
    // now holds only moved-from integers.
    state_storage_ = std::shared_ptr<void>(new_states.release(), [](void* p) { delete[] static_cast<State*>(p); });
    value_storage_ = std::move(new_values);
    *states = static_cast<State*>(state_storage_.get());
    *values = value_storage_.data();
    *size = static_cast<std::ptrdiff_t>(grown);
    return true;
  }

  // The texts of the last two tokens read: a production that needs the
  // word as typed (findhelp(and)) reads the one before the lookahead when
  // the parser has read a lookahead already. Each is kept as its place in
  // the scanner's buffer, which holds the whole text, unchanged where a
  // token was read, until the parse ends; the word is copied out only when
  // a production asks for it.
  void note_token_text(const char* text, std::size_t length) {
    last_ ^= 1;
    texts_[last_] = token_place{text, text ? length : 0};
  }
  std::string token_text(bool lookahead_read) const {
    const token_place& t = texts_[lookahead_read ? last_ ^ 1 : last_];
    return t.text ? std::string(t.text, t.length) : std::string();
  }

  // What the grammar's token reader keeps to read a long run of terms as
  // one operand token (see there): the open parentheses, each true while
  // it is a call's holding only plain operands and their operators so far;
  // the last token; whether a run may be read as the next one; whether an
  // error was reported; the values of the names met in runs.
  struct term_runs {
    std::vector<bool> open_calls;
    int last_token = 0;
    bool may_follow = false;
    bool error_seen = false;
    std::vector<std::pair<std::string, gen>> names;
  };
  term_runs& runs() { return runs_; }

 private:
  std::size_t limit_;
  struct token_place {
    const char* text = nullptr;
    std::size_t length = 0;
  };
  token_place texts_[2];
  term_runs runs_;
  unsigned last_ = 0;
  bool limit_reached_ = false;
  std::shared_ptr<void> state_storage_;
  std::vector<parse_value> value_storage_;
};

// The depth limit of a parse started here: the entries that the stack
// left above the guard's floor can follow (see above), between the
// parser's initial depth and a fixed ceiling that keeps the heap used by a
// hostile text bounded; a thread without a guard gets a fixed depth.
std::size_t parser_depth_limit();

}  // namespace zarn
