// Reading the tokens of a calculator variable (TI89/92 files): the cursor
// that walks a variable's bytes from its type tag towards its first content
// byte, and the readers of the token payloads (integers, fractions, floats,
// strings, variable names, numbered names, system variables), the rule that
// turns a name into an identifier, and the builder of a defined function.
//
// A tokenised expression is stored in postfix order, so it is read from its
// last byte downwards: a payload lies below its tag, at lower addresses.
// Every byte is read through the cursor, which refuses to read outside the
// variable ("Truncated TI data Error: Bad Argument Value"), and each reader
// checks that its whole payload is there before it reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "values/gen.h"

namespace zarn {

struct eval_context;

// The deepest nesting of expressions, operands and blocks that the decoder
// follows; past it, "TI data nested too deep Error: Bad Argument Value".
constexpr int ti_nesting_limit = 1000;

// The reading position in the bytes of one variable: bytes[low] is the
// variable's first content byte, bytes[high] its type tag. The position
// starts on the type tag and only moves down; it may end one byte below
// low, when everything was consumed.
class ti_cursor {
 public:
  ti_cursor(const unsigned char* bytes, std::size_t low, std::size_t high)
      : bytes_(bytes), low_(static_cast<std::int64_t>(low)), at_(static_cast<std::int64_t>(high)) {}

  // The byte k places below the position (k = 0: the byte at it).
  unsigned char peek(std::int64_t k = 0) const {
    if (k < 0 || at_ - k < low_) raise_truncated();
    return bytes_[at_ - k];
  }
  // The byte at the position; the position moves one byte down.
  unsigned char take() {
    const unsigned char b = peek();
    --at_;
    return b;
  }
  // Moves k bytes down, over bytes that must be there.
  void step(std::int64_t k = 1) {
    if (k < 0 || at_ - k < low_ - 1) raise_truncated();
    at_ -= k;
  }
  // At least k bytes lie at and below the position.
  bool holds(std::int64_t k) const { return k >= 0 && at_ - k + 1 >= low_; }
  void require(std::int64_t k) const {
    if (!holds(k)) raise_truncated();
  }
  // Nothing is left to read.
  bool exhausted() const { return at_ < low_; }
  // The position, for the reading loops' check that each step consumed.
  std::int64_t position() const { return at_; }
  // The pointer to the byte at the position and the k - 1 bytes below it
  // (k bytes that require(k) checked), lowest first.
  const unsigned char* lowest_of(std::int64_t k) const {
    require(k);
    return bytes_ + (at_ - k + 1);
  }

  // The nesting level of the decoder, counted by ti_nesting.
  int depth = 0;

  [[noreturn]] static void raise_truncated();

 private:
  const unsigned char* bytes_;
  std::int64_t low_;
  std::int64_t at_;
};

// One level of nesting while it lives; refuses to go past ti_nesting_limit.
class ti_nesting {
 public:
  explicit ti_nesting(ti_cursor& c);
  ~ti_nesting() { --cursor_.depth; }
  ti_nesting(const ti_nesting&) = delete;
  ti_nesting& operator=(const ti_nesting&) = delete;

 private:
  ti_cursor& cursor_;
};

// Skips a run of line markers (0xE7 or 0xE8, each optionally followed
// downwards by one 0 byte); true when at least one was skipped.
bool ti_skip_line_markers(ti_cursor& c);
// A length byte n, then n value bytes, most significant first: the
// non-negative integer (a big integer when it does not fit).
gen ti_read_integer(ti_cursor& c, const eval_context* ctx);
// One skipped byte, the numerator, then the denominator (each an integer
// as above): the exact quotient in lowest terms; a zero denominator is
// "Division by 0 Error: Bad Argument Value".
gen ti_read_fraction(ti_cursor& c, const eval_context* ctx);
// The 9 bytes ending at the position: two exponent bytes (biased by
// 0x4000) and 14 packed decimal digits, the value d1.d2...d14 times 10 to
// the exponent.
double ti_read_float(ti_cursor& c);
// The bytes down to a 0 byte, in forward order; a backslash is followed by
// "::" in the text. The 0 byte is consumed.
std::string ti_read_string(ti_cursor& c);
// A variable name down to a 0 byte (bytes 0x80 and above read as "Z" and
// the decimal of 256 - byte): its identifier, or the :: node of folder and
// name for folder\name.
gen ti_read_variable_name(ti_cursor& c, const eval_context* ctx);
// One byte n: what the scanner makes of "at_n" (flag set) or "at_nn"
// (flag clear) followed by the decimal n.
gen ti_numbered_name(ti_cursor& c, bool flag, const eval_context* ctx);
// One byte n: the identifier of system variable n (1 to 113), else
// "Unknown sysvar tagN Error: Bad Argument Value".
gen ti_system_variable(ti_cursor& c, const eval_context* ctx);
// The name of system variable n, or nullptr outside 1 to 113.
const char* ti_system_variable_name(int n);
// The identifier named name; a name that the scanner reads as a command,
// keyword or operator gets "_" in front until it reads as an identifier.
gen ti_identifier_from_name(const std::string& name, const eval_context* ctx);
// An 8-byte name field (characters up to a 0 byte or the eighth): the
// identifier its text reads as; a word (letters, digits, underscores) that
// reads as anything else, the constants pi, infinity, undef and euler_gamma
// among them, names the identifier "_" and the word; any other text is
// "Invalid TI name Error: Bad Argument Value".
gen ti_name_from_8_bytes(const char* field, const eval_context* ctx);
// [of(name, parameters), body]: the unevaluated assignment
// sto(program(parameters, parameters * 0, bloc(body)), name); anything else
// is the standard bad-argument-value error.
gen ti_make_function_definition(const gen& header_and_body, const eval_context* ctx);

}  // namespace zarn
