/*
 * Formats doubles with std::to_chars, which ignores the locale, after non_finite_text has taken
 * out infinities and NaN.
 */
#include "export/number_format.h"

#include <charconv>
#include <cmath>

namespace zarn {

namespace {

// to_chars of the non-finite values: the words printf writes.
bool non_finite_text(double x, std::string& out) {
  if (std::isnan(x)) {
    out = "nan";
    return true;
  }
  if (std::isinf(x)) {
    out = x < 0 ? "-inf" : "inf";
    return true;
  }
  return false;
}

}  // namespace

std::string format_fixed(double x, int decimals, int width) {
  std::string text;
  if (!non_finite_text(x, text)) {
    // The largest double has 309 digits before the point.
    char buffer[400 + 64];
    // A sign, 309 digits and the point take 311 of the 464 bytes, so up to 153 decimals fit.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals).ptr;
    text.assign(buffer, end);
  }
  // Padding covers the non-finite words too. Comparing as int keeps a negative width from becoming
  // a huge unsigned one.
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string format_general(double x, int significant) {
  std::string text;
  if (non_finite_text(x, text)) return text;
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, significant).ptr;
  return std::string(buffer, end);
}

std::string format_scientific(double x, int decimals) {
  std::string text;
  if (non_finite_text(x, text)) return text;
  // Sign, digit, point and exponent need at most 8 bytes, leaving 56 for decimals.
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, decimals).ptr;
  return std::string(buffer, end);
}

}  // namespace zarn
