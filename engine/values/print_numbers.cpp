// Printing of numbers: machine integers, big integers, doubles, the binary
// text of long floats, and the modular inverse of integers whose failure
// message prints its operands. (The decimal text of a long float is its own
// virtual print, in longfloat.cpp.)
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "arith/compare.h"
#include "arith/neg.h"
#include "session/context.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// The magnitude of n as an unsigned value (defined for INT_MIN too).
unsigned magnitude(int n) { return n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n); }

std::string unsigned_text(unsigned u, const char* conversion) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, conversion, u);
  return buffer;
}

// printf of d with the given precision and conversion letter. The letter
// always comes from a fixed set, the precision is a bounded int passed as
// an argument, and the text goes into a buffer of the size snprintf asks
// for: no user text ever reaches the format.
std::string format_double(double d, int precision, char conversion) {
  char format[] = "%.*g";
  format[3] = conversion;
  const int length = std::snprintf(nullptr, 0, format, precision, d);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(&text[0], text.size(), format, precision, d);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Largest precision accepted from a float_format setting ("g8", "e12"...).
constexpr int float_format_max_precision = 99;

// The conversion letter and precision of a float_format setting: the first
// character chooses the conversion (a, e, f, g in either case, anything
// else g), the rest must be a decimal precision of at most two digits.
// Anything else raises Bad Argument Value, as a one-character setting does.
void parse_float_format(const std::string& format, char& conversion, int& precision) {
  if (format.size() < 2 || format.size() > 3) raise_bad_argument_value(nullptr);
  const char c = format[0];
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  conversion = (lower == 'a' || lower == 'e' || lower == 'f' || lower == 'g') ? c : 'g';
  precision = 0;
  for (std::size_t i = 1; i < format.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(format[i]))) raise_bad_argument_value(nullptr);
    precision = precision * 10 + (format[i] - '0');
  }
  if (precision > float_format_max_precision) raise_bad_argument_value(nullptr);
}

// The digits of z in base 8, 10 or 16 with the sign first and the prefix
// after it, or the marker text when z has too many digits.
std::string bigint_text(const mpz_t z, int base, const char* prefix) {
  const std::size_t digits = mpz_sizeinbase(z, base);
  if (digits + 2 > static_cast<std::size_t>(integer_print_digit_limit))
    return base == 10 ? "Integer_too_large_for_display" : "Integer_too_large";
  // mpz_get_str needs the digits, a possible sign and the terminator.
  std::string buffer(digits + 2, '\0');
  mpz_get_str(&buffer[0], base, z);
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  if (buffer[0] == '-') return "-" + std::string(prefix) + buffer.substr(1);
  return prefix + buffer;
}

// The integer value of an immediate or big integer, copied into z.
void integer_to_mpz(const gen& g, mpz_t z) {
  if (g.type == _SMALLINT_)
    mpz_set_si(z, g.val);
  else if (g.type == _BIGINT)
    mpz_set(z, gen_mpz(g));
  else
    raise_bad_argument_type(nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// Machine integers

std::string int_to_string(int n) {
  // to_chars: no format parsing, the hot path of printing long sums.
  char buffer[16];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
  return std::string(buffer, end);
}

std::string int_to_octal_string(int n) {
  return (n < 0 ? "-0" : "0") + unsigned_text(magnitude(n), "%o");
}

std::string int_to_hex_string(int n) {
  return (n < 0 ? "-0x" : "0x") + unsigned_text(magnitude(n), "%x");
}

// ---------------------------------------------------------------------------
// Big integers

std::string bigint_to_string(const mpz_t z) { return bigint_text(z, 10, ""); }

std::string bigint_to_octal_string(const mpz_t z) { return bigint_text(z, 8, "0"); }

std::string bigint_to_hex_string(const mpz_t z) { return bigint_text(z, 16, "0x"); }

// ---------------------------------------------------------------------------
// Doubles

std::string double_print(double d, const eval_context* ctx) {
  if (std::isnan(d)) return "undef";
  if (std::isinf(d)) return d < 0 ? "-infinity" : "infinity";

  const std::string& user_format = eval_context_float_format(ctx);
  if (!user_format.empty()) {
    char conversion = 'g';
    int precision = 0;
    parse_float_format(user_format, conversion, precision);
    return format_double(d, precision, conversion);
  }

  // The calculator syntax writes integral values without a decimal point.
  if (eval_context_syntax_mode(ctx) == 3 && d >= INT_MIN && d <= INT_MAX) {
    const int truncated = static_cast<int>(d);
    if (static_cast<double>(truncated) == d) return int_to_string(truncated);
  }

  int precision = eval_context_decimal_digits(ctx);
  if (precision > 14) precision = 14;
  if (precision < 0) precision = 0;
  const int scientific = eval_context_scientific_format(ctx);
  const char conversion = scientific == 1 ? 'e' : scientific == 3 ? 'a' : 'g';

  if (scientific == 2) {
    // Engineering: a mantissa times a power of ten that is a multiple of 3.
    // Zero has no logarithm and takes the exponent 0; a negative value the
    // exponent of its absolute value.
    int k = 0;
    if (d != 0) k = static_cast<int>(std::floor(std::log10(std::fabs(d)) + 0.5)) / 3 * 3;
    return format_double(d / std::pow(10.0, k), precision, conversion) + "e" + int_to_string(k);
  }

  std::string text = format_double(d, precision, conversion);
  // A text of the general format without a point or an exponent gets
  // ".0" so that it still reads as a floating-point number: an integral
  // value, and also one rounded to an integer by the digits shown
  // (150 + 1e-13 at 12 digits).
  if (scientific == 0 && text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

// ---------------------------------------------------------------------------
// Long floats as binary text (session archive)

std::string real_object_to_binary_text(const real_object& x) {
  // NaN and the infinities have no digits; MPFR's own texts for them read
  // back through mpfr_strtofr like the digit form does.
  if (mpfr_nan_p(x.number)) return "@NaN@";
  if (mpfr_inf_p(x.number)) return mpfr_sgn(x.number) < 0 ? "-@Inf@" : "@Inf@";
  mpfr_exp_t exponent = 0;
  char* digits = mpfr_get_str(nullptr, &exponent, 2, static_cast<std::size_t>(x.precision()), x.number, MPFR_RNDN);
  if (!digits || !*digits) {
    if (digits) mpfr_free_str(digits);
    raise_bad_argument_value_msg("MPFR print binary error " + x.print(default_context));
  }
  std::string text = digits[0] == '-' ? "-0000." + std::string(digits + 1) : "0000." + std::string(digits);
  mpfr_free_str(digits);
  return text + "E" + std::to_string(static_cast<long>(exponent));
}

gen real_object_from_binary_text(const std::string& text, int nbits) {
  // MPFR aborts the process on a precision outside its range.
  if (nbits < MPFR_PREC_MIN || static_cast<long>(nbits) > static_cast<long>(MPFR_PREC_MAX))
    raise_bad_argument_value(nullptr);
  real_object r;
  mpfr_set_prec(r.number, nbits);
  mpfr_strtofr(r.number, text.c_str(), nullptr, 2, MPFR_RNDN);
  return gen_from_real_object(r);
}

// ---------------------------------------------------------------------------
// Signs of parts (complex numbers, inverses)

gen print_negate(const gen& g) {
  switch (g.type) {
    case _SMALLINT_: return gen_from_int64(-static_cast<std::int64_t>(g.val));
    case _DOUBLE_: return gen(-g.dbl);
    case _BIGINT: {
      mpz_t z;
      mpz_init(z);
      mpz_neg(z, gen_mpz(g));
      gen r = gen_from_mpz_narrowed(z);
      mpz_clear(z);
      return r;
    }
    case _LONGFLOAT: return gen_from_real_object(g.lf().neg());
    default: return gen_neg(g);
  }
}

bool print_negation_is_nonnegative(const gen& g, const eval_context* ctx) {
  switch (g.type) {
    case _SMALLINT_: return g.val <= 0;
    // -d >= 0 is decided as "not 0 > -d", so NaN passes as it does there.
    case _DOUBLE_: return !(g.dbl > 0);
    case _BIGINT: return mpz_sgn(gen_mpz(g)) <= 0;
    case _LONGFLOAT: return g.lf().neg().is_nonnegative();
    default: return gen_is_positive(gen_neg(g), ctx);
  }
}

// ---------------------------------------------------------------------------
// Modular inverse of integers

void bigint_invmod(const gen& a, const gen& m, mpz_t*& result) {
  result = nullptr;
  mpz_t za, zm;
  mpz_init(za);
  mpz_init(zm);
  mpz_t* r = mpz_new();
  bool invertible = false;
  try {
    integer_to_mpz(a, za);
    integer_to_mpz(m, zm);
    // GMP leaves the inverse modulo 0 undefined: no inverse.
    invertible = mpz_sgn(zm) != 0 && mpz_invert(*r, za, zm) != 0;
  } catch (...) {
    mpz_clear(za);
    mpz_clear(zm);
    mpz_clear(*r);
    std::free(r);
    throw;
  }
  mpz_clear(za);
  mpz_clear(zm);
  if (!invertible) {
    mpz_clear(*r);
    std::free(r);
    raise_bad_argument_value_msg("Not invertible " + gen_print(a, default_context) + " mod " +
                                 gen_print(m, default_context));
  }
  result = r;
}

}  // namespace zarn
