#include "values/read_number.h"

#include <gmp.h>
#include <mpfr.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "session/context.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/longfloat.h"

namespace zarn {

namespace {

// Immediate integers are 32-bit; `long` may be wider, so a value strtol
// accepts can still be too large for an immediate. -2147483648 counts as too
// large: the narrowing rule keeps it a big integer.
constexpr long immediate_max = 2147483647L;

bool all_decimal_digits(const char* text) {
  for (; *text; ++text) {
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
  }
  return true;
}

// A decimal or scientific literal that is not an integer: a long float when
// the working precision asks for more than 14 digits and MPFR reads the whole
// text, else a double when strtod reads it, else the parse of the text.
gen gen_from_fractional_text(const char* text, const eval_context* ctx) {
  const int digits = eval_context_decimal_digits(ctx);
  if (digits > 14) {
    // The working precision becomes the default for later long floats too.
    mpfr_set_default_prec(bits_for_decimal_digits(digits));
    real_object value;
    if (mpfr_set_str(value.number, text, 10, MPFR_RNDN) == 0) return gen_from_real_object(value);
  }
  char* end = nullptr;
  const double d = std::strtod(text, &end);
  if (*end == '\0') return gen(d);
  return gen_from_text_blank_undef(text, ctx);
}

}  // namespace

gen gen_from_number_text(char* text, const eval_context* ctx) {
  if (text[0] == '\0') return gen(0);
  // Prefixes: #x is read as 0x, 0o as an octal leading 0, 0b and #b as
  // leading zeros of a binary number. The base stays 0 (strtol's own
  // detection of 0x and leading 0) otherwise.
  int base = 0;
  if (text[0] == '0' || text[0] == '#') {
    if (text[1] == 'x') {
      text[0] = '0';
      base = 16;
    }
    if (text[1] == 'o') {
      text[0] = text[1] = '0';
      base = 8;
    }
  }
  if (text[1] == 'b') {
    text[0] = text[1] = '0';
    base = 2;
  }

  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, base);
  if (*end != '\0') return gen_from_fractional_text(text, ctx);

  const bool overflow = errno == ERANGE || v > immediate_max || v < -immediate_max;
  if (!overflow) return gen(static_cast<int>(v));

  int test_base = base;
  if (base == 0) test_base = all_decimal_digits(text) ? 10 : 16;
  const std::size_t length = std::char_traits<char>::length(text);
  if (test_base == 10 && length < (text[0] == '-' ? 6u : 5u)) return gen(std::atoi(text));

  // GMP detects 0x and a leading 0 itself; the rewritten binary prefix is
  // plain leading zeros, so binary texts need their base.
  mpz_t* z = static_cast<mpz_t*>(std::malloc(sizeof(mpz_t)));
  if (mpz_init_set_str(*z, text, base == 2 ? 2 : 0) != 0) {
    // strtol accepted a form GMP does not (a leading +): not a number here.
    mpz_clear(*z);
    std::free(z);
    return gen_from_text_blank_undef(text, ctx);
  }
  return gen_from_mpz_ptr(z);
}

gen gen_from_text_blank_undef(const std::string& s, const eval_context* ctx) {
  if (s == std::string(s.size(), ' ')) return symbol_undef;
  return gen_from_text(s, ctx);
}

}  // namespace zarn
