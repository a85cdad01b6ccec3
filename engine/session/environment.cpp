/*
 * Applies settings from environment variables to process-wide flags and to the context's syntax
 * mode and language, then returns the documentation folder of that language. The order matters:
 * several variables set the same syntax mode, and the last one applied wins.
 */
#include "session/environment.h"

#include <cctype>
#include <climits>
#include <iostream>

#include "input/lexer.h"
#include "platform/environment.h"
#include "prog/settings_commands.h"
#include "session/context.h"
#include "session/paths.h"

namespace zarn {

namespace {

// A decimal value read as the C library's atoi reads it (leading blanks, a
// sign, the digits up to the first other character, 0 without digits),
// kept within the range of an int instead of overflowing.
int decimal_value(const std::string& text) {
  std::size_t k = 0;
  while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
  bool negative = false;
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
  long long n = 0;
  for (; k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); ++k) {
    n = n * 10 + (text[k] - '0');
    // Holding the value at INT_MAX + 1 stops it from growing however many digits follow, yet still
    // lets a minus sign reach INT_MIN. So "99999999999" gives INT_MAX and "-2147483648" is exact.
    if (n > INT_MAX) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

void tell(bool verbose, const std::string& line) {
  if (verbose) std::cerr << line << std::endl;
}

}  // namespace

std::string read_environment_settings(const eval_context* ctx, bool verbose) {
  std::string value;
  if (environment_has("PELQ_RPN")) {
    rpn_mode = true;
    tell(verbose, "// Setting RPN mode");
  }
  if (environment_variable("ZARN_PELQ_MODE", value)) {
    eval_context_set_syntax_mode(decimal_value(value), ctx);
    // The mode is read back from the context, so the message shows what is in force rather than
    // the text of the variable.
    tell(verbose, "// Setting maple mode " + std::to_string(eval_context_syntax_mode(ctx)));
  }
  const struct {
    const char* variable;
    int mode;
    const char* message;
  } syntax_variables[] = {{"ZARN_C", 0, "// Setting zarn C mode"},
                          {"ZARN_MAPLE", 1, "// Setting zarn maple mode"},
                          {"ZARN_MUPAD", 2, "// Setting zarn mupad mode"},
                          {"ZARN_TI", 3, "// Setting zarn TI mode"}};
  // There is no stop at the first hit: with ZARN_C and ZARN_TI both set, mode 0 is applied, then
  // mode 3 stays. Each also overrides ZARN_PELQ_MODE.
  for (const auto& s : syntax_variables) {
    if (!environment_has(s.variable)) continue;
    eval_context_set_syntax_mode(s.mode, ctx);
    tell(verbose, s.message);
  }
  if (environment_has("ZARN_MONO")) {
    threads_allowed_flag = 0;
    tell(verbose, "// Threads polynomial * disabled");
  }
  if (environment_has("ZARN_MPZCLASS")) {
    mpzclass_allowed_flag = 1;
    tell(verbose, "// mpz_class enabled");
  }
  if (environment_variable("ZARN_DEBUG", value)) {
    debug_infolevel = decimal_value(value);
    tell(true, "// Setting debug_infolevel to " + std::to_string(debug_infolevel));
  }

  std::string lang;
  environment_variable("LANG", lang);
  // "fr_FR" is looked up as "fr"; a LANG of fewer than two bytes, such as "C", gives language 0.
  // The context's language is set in either case.
  const int language = lang.size() < 2 ? 0 : language_code_from_name(lang.substr(0, 2));
  eval_context_set_language(language, ctx);
  return doc_folder_for_language(language);
}

}  // namespace zarn
