// Text preparation and the life of a scanner instance. The rules themselves
// are in scanner.l.
#include "input/lexer.h"

#include <cstdio>
#include <stdexcept>

#include "input/name_table.h"
#include "session/context.h"

namespace zarn {

// Kept here until the RPN mode has a home of its own: the scanner is its
// main reader.
bool rpn_mode = false;
unsigned long rpn_mode_switches = 0;

namespace {

// Bracket balance of the text: ( ) and [ ] outside string literals and
// backquoted names (outside RPN mode, where a backquote is a word of its
// own), a backslash hiding the character after it (anywhere, as a blank or
// as an escape). The walk always runs to the end of the text.
struct bracket_count {
  int parentheses = 0;
  int squares = 0;
};

// The bytes the bracket walk looks at; every other byte leaves its state
// as it is, so runs of them are passed over whole.
struct bracket_walk_stops {
  bool stop[256] = {};
  bracket_walk_stops() {
    for (const unsigned char c : {'\\', '"', '`', '(', ')', '[', ']'}) stop[c] = true;
  }
};

bracket_count count_brackets(const std::string& t) {
  static const bracket_walk_stops stops;
  bracket_count c;
  const std::size_t n = t.size();
  bool in_string = false;
  bool in_name = false;
  for (std::size_t i = 0; i < n; ++i) {
    while (i < n && !stops.stop[static_cast<unsigned char>(t[i])]) ++i;
    if (i >= n) break;
    // Each backslash hides the character after it, a backslash too ("\\\\"
    // is a string of two backslashes, closed by its last quote).
    while (i < n && t[i] == '\\') i += 2;
    if (i >= n) break;
    const char ch = t[i];
    if (in_string) {
      if (ch == '"') in_string = false;
      continue;
    }
    if (ch == '`' && !rpn_mode) in_name = !in_name;
    if (in_name) continue;
    switch (ch) {
      case '"': in_string = true; break;
      case '(': ++c.parentheses; break;
      case ')': --c.parentheses; break;
      case '[': ++c.squares; break;
      case ']': --c.squares; break;
      default: break;
    }
  }
  return c;
}

// Rewrites outside string literals and backquoted names (strings are
// recognised as the bracket counter recognises them, so their contents stay
// exactly as typed; so do a name's, `a...b` is the name a...b):
// "x..y" becomes "x ..y" so that a range between numbers is not read as the
// decimals "x." and ".y", and in maple-like modes '#' becomes the line
// comment "//". In RPN mode a backquote is a word of its own, no name.
// A character that the rewriting copies as it is outside string literals
// and backquoted names.
bool is_plain_outside_strings(char ch) {
  return ch != '\\' && ch != '"' && ch != '`' && ch != '.' && ch != '#';
}

std::string rewrite_outside_strings(const std::string& t, int mode) {
  const std::size_t n = t.size();
  const bool hash_is_comment = !(mode < 1 || mode == 3);
  std::string r;
  r.reserve(n + 8);
  bool in_string = false;
  bool in_name = false;
  for (std::size_t i = 0; i < n; ++i) {
    // A backslash and the character it hides are copied as they are; the
    // character after them is examined in the same step.
    while (i < n && t[i] == '\\') {
      r.append(t, i, 2);
      i += 2;
    }
    if (i >= n) break;
    const char ch = t[i];
    if (ch == '"' && !in_name) {
      in_string = !in_string;
      r += ch;
      continue;
    }
    if (ch == '`' && !in_string && !rpn_mode) in_name = !in_name;
    if (in_string || in_name) {
      r += ch;
      continue;
    }
    // A run of characters that no rule below looks at (the '.' rule looks
    // at the characters around a dot in t itself) is copied at once.
    if (is_plain_outside_strings(ch)) {
      std::size_t end = i + 1;
      while (end < n && is_plain_outside_strings(t[end])) ++end;
      r.append(t, i, end - i);
      i = end - 1;
      continue;
    }
    // '..' (the range operator between apostrophes) stays one token.
    const bool quoted_range = i > 0 && t[i - 1] == '\'' && i + 2 < n && t[i + 2] == '\'';
    if (ch == '.' && i > 0 && i + 1 < n && t[i - 1] != ' ' && t[i + 1] == '.' && !quoted_range) {
      r += " ..";
      ++i;
      continue;
    }
    if (ch == '#' && hash_is_comment) {
      r += "//";
      continue;
    }
    r += ch;
  }
  return r;
}

}  // namespace

std::string lexer_prepare_text(const std::string& text, const eval_context* ctx) {
  std::string t = text;

  // Balance the brackets: excess closers at the very end are dropped, the
  // others reported and left for the grammar; missing closers are appended,
  // square brackets first.
  bracket_count c = count_brackets(t);
  std::size_t e = t.size();
  while (c.parentheses < 0 && e > 0 && t[e - 1] == ')') {
    ++c.parentheses;
    --e;
  }
  while (c.squares < 0 && e > 0 && t[e - 1] == ']') {
    ++c.squares;
    --e;
  }
  t.resize(e);
  if (c.squares < 0) std::fputs("Too many ]\n", stderr);
  if (c.parentheses < 0) std::fputs("Too many )\n", stderr);
  if (c.squares > 0) t.append(static_cast<std::size_t>(c.squares), ']');
  if (c.parentheses > 0) t.append(static_cast<std::size_t>(c.parentheses), ')');

  // Trailing spaces, then the endings ";:;" (shown as a hidden statement
  // end ":;") and ":;:;" (one ":;" is enough).
  std::size_t n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  while (n > 3 && t[n - 3] == ';' && t[n - 2] == ':' && t[n - 1] == ';') {
    if (t[n - 4] == ':') {
      n -= 2;
    } else {
      t[n - 3] = ':';
      t[n - 2] = ';';
      --n;
    }
  }
  t.resize(n);

  std::string r = rewrite_outside_strings(t, eval_context_syntax_mode(ctx));
  // The grammar ends every text on the token of the byte 0xA4.
  r += "\n\xA4";
  return r;
}

bool lexer_brackets_balance(const std::string& text) {
  const bracket_count c = count_brackets(text);
  return c.parentheses == 0 && c.squares == 0;
}

bool lexer_inside_formula(const eval_context* ctx) { return eval_context_lexer_pending_pointer(ctx) > 0; }

void lexer_formula_equal_sign(bool after_operand, const eval_context* ctx) {
  long& pending = eval_context_lexer_pending_pointer(ctx);
  const long depth = (pending + 1) / 2;
  if (!after_operand) {
    pending = 2 * (depth + 1);
  } else if (pending > 0 && pending % 2 == 0) {
    pending -= 1;
  }
}

void lexer_formula_equal_was_equation(const eval_context* ctx) {
  long& pending = eval_context_lexer_pending_pointer(ctx);
  if (pending > 0 && pending % 2 == 0) pending = pending > 2 ? pending - 3 : 0;
}

void lexer_formula_closed(const eval_context* ctx) {
  long& pending = eval_context_lexer_pending_pointer(ctx);
  const long depth = (pending + 1) / 2;
  pending = depth > 1 ? 2 * (depth - 1) - 1 : 0;
}

scanner_buffer_handle* lexer_open_text(const std::string& text, scanner_handle* out, eval_context* ctx) {
  const std::string prepared = lexer_prepare_text(text, ctx);
  eval_context_set_lexer_last_was_identifier(0, ctx);
  eval_context_set_lexer_delimiter_open(0, ctx);
  eval_context_set_lexer_nesting_depth(0, ctx);
  eval_context_set_lexer_line(1, ctx);
  eval_context_set_parse_error_line(0, ctx);
  eval_context_set_lexer_pending_pointer(0, ctx);
  if (zarn_scanner_create(out) != 0) scanner_fatal_error("out of dynamic memory in zarn_scanner_create()");
  zarn_scanner_set_extra(ctx, *out);
  // Handed over as a zero-terminated text: a zero byte inside ends it.
  return zarn_yy_scan_text(prepared.c_str(), *out);
}

int lexer_close(scanner_buffer_handle** buffer, scanner_handle* scanner) {
  zarn_buffer_delete(*buffer, *scanner);
  *buffer = nullptr;
  zarn_scanner_destroy(*scanner);
  *scanner = nullptr;
  return 1;
}

bool lexer_builtin_is_keyword(const std::string& name) {
  const auto& table = builtin_name_table();
  const auto found = table.find(name);
  return found != table.end() && found->second.subtype != T_UNARY_OP;
}

}  // namespace zarn
