#include "session/archive.h"

#include <gmp.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "arith/add.h"
#include "arith/fraction_pair.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "input/name_table.h"
#include "input/parse.h"
#include "input/tokens.h"
#include "prog/printers.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/longfloat.h"
#include "values/operator_table.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {

namespace {

// ---------------------------------------------------------------------------
// Reading primitives

[[noreturn]] void raise_end_of_stream() { raise_bad_argument_type_msg("End of stream"); }

// A part of an archived complex number: an integer, a double, a long float
// or a fraction of two integers. A fraction of other values (the format
// lets a fraction hold any two values) would run the gcds of the product
// by i on whatever the stream holds, for minutes.
bool is_real_number_part(const gen& g) {
  if (g.type == _FRAC) {
    const gen& num = g.frac().num;
    const gen& den = g.frac().den;
    return (num.type == _SMALLINT_ || num.type == _BIGINT) && (den.type == _SMALLINT_ || den.type == _BIGINT);
  }
  return g.type <= _LONGFLOAT;
}

// A number or a field that is not where the format puts one.
[[noreturn]] void raise_unreadable(const std::string& what) {
  raise_bad_argument_type_msg("Unreadable archive: " + what);
}

template <class T>
T read_number(std::istream& is, const char* what) {
  T n{};
  if (!(is >> n)) {
    if (is.eof()) raise_end_of_stream();
    raise_unreadable(what);
  }
  return n;
}

// Exactly n bytes, in pieces so that a damaged count cannot make the
// reader allocate more than the stream holds.
std::string read_exact_bytes(std::istream& is, long long n) {
  std::string out;
  char buffer[4096];
  while (n > 0) {
    const std::streamsize piece = static_cast<std::streamsize>(n < 4096 ? n : 4096);
    is.read(buffer, piece);
    const std::streamsize got = is.gcount();
    out.append(buffer, static_cast<std::size_t>(got));
    if (got != piece) raise_end_of_stream();
    n -= got;
  }
  return out;
}

// A word of a function field. The writer puts a text that a whitespace-
// delimited read could not give back (blanks inside, empty, or starting
// like this form) as "|length|" followed by the bytes; any other text is
// the word itself.
bool is_counted_word_start(const std::string& text) {
  return text.size() >= 2 && text[0] == '|' && std::isdigit(static_cast<unsigned char>(text[1]));
}

void write_word(std::ostream& os, const std::string& text) {
  bool counted = text.empty() || is_counted_word_start(text);
  for (char c : text)
    if (std::isspace(static_cast<unsigned char>(c))) counted = true;
  if (counted)
    os << '|' << text.size() << '|' << text;
  else
    os << text;
}

std::string read_word(std::istream& is) {
  std::string word;
  if (!(is >> word)) raise_end_of_stream();
  if (!is_counted_word_start(word)) return word;
  const std::size_t bar = word.find('|', 1);
  if (bar == std::string::npos) return word;
  for (std::size_t k = 1; k < bar; ++k)
    if (!std::isdigit(static_cast<unsigned char>(word[k]))) return word;
  const long long length = std::stoll(word.substr(1, bar - 1));
  std::string text = word.substr(bar + 1);
  if (static_cast<long long>(text.size()) > length) raise_unreadable("counted text");
  // The word stopped at a blank of the text: the rest follows unread.
  return text + read_exact_bytes(is, length - static_cast<long long>(text.size()));
}

// The rest of the current line after the blanks that follow the tag: the
// printed text of a value in the default form. Reading the whole line
// keeps texts with blanks in one piece.
std::string read_line_text(std::istream& is) {
  while (is.peek() == ' ' || is.peek() == '\t') is.get();
  if (is.peek() == std::char_traits<char>::eof()) raise_end_of_stream();
  std::string line;
  std::getline(is, line);
  return line;
}

// A text of the archive read into a value: parsed as data, so that
// reading an archive cannot switch the syntax or RPN mode or declare an
// operator, whatever the file holds (blanks alone give undef).
gen value_from_archived_text(const std::string& text, const eval_context* ctx) {
  const parse_as_data_scope as_data;
  return gen_from_text_blank_undef(text, ctx);
}

// The nesting of values being read; containers deeper than
// archive_max_nesting are refused before the stack runs out.
int read_depth = 0;

struct nesting_guard {
  nesting_guard() {
    if (read_depth >= archive_max_nesting) raise_unreadable("values nested too deeply");
    ++read_depth;
  }
  ~nesting_guard() { --read_depth; }
  nesting_guard(const nesting_guard&) = delete;
  nesting_guard& operator=(const nesting_guard&) = delete;
};

// The printer of a name undone: the identifier printer writes the name i
// (I outside the own syntax) as i_i, pi by syntax mode and names with
// blanks between backquotes.
std::string identifier_name_from_text(const std::string& text, const eval_context* ctx) {
  const int mode = eval_context_syntax_mode(ctx);
  if (text == "i_i") return mode == 0 ? "i" : "I";
  if ((mode == 1 && text == "Pi") || (mode == 2 && text == "PI")) return "pi";
  if (text.size() >= 2 && text.front() == '`' && text.back() == '`') {
    const std::string inner = text.substr(1, text.size() - 2);
    if (inner.find(' ') != std::string::npos) return inner;
  }
  return text;
}

// The predefined symbols that the scanner gives as literals: an archived
// identifier of that name is the predefined one (undef and infinity are
// recognised by identity).
bool predefined_symbol(const std::string& name, gen& value) {
  if (name == "pi") value = symbol_pi;
  else if (name == "infinity") value = symbol_infinity;
  else if (name == "undef") value = symbol_undef;
  else if (name == "euler_gamma") value = symbol_euler_gamma;
  else return false;
  return true;
}

// The binary text of a long float: [-]0000.digits E exponent, or MPFR's
// text of NaN or an infinity.
bool is_binary_text(const std::string& t) {
  if (t == "@NaN@" || t == "@Inf@" || t == "-@Inf@") return true;
  std::size_t k = t.compare(0, 1, "-") == 0 ? 1 : 0;
  if (t.compare(k, 5, "0000.") != 0) return false;
  k += 5;
  const std::size_t digits = k;
  while (k < t.size() && (t[k] == '0' || t[k] == '1')) ++k;
  if (k == digits || k >= t.size() || t[k] != 'E') return false;
  ++k;
  if (k < t.size() && t[k] == '-') ++k;
  if (k >= t.size()) return false;
  for (; k < t.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
  return true;
}

// A decimal integer as the writer puts big integers: an optional minus
// sign and digits.
bool is_decimal_integer(const std::string& t) {
  std::size_t k = t.compare(0, 1, "-") == 0 ? 1 : 0;
  if (k >= t.size()) return false;
  for (; k < t.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Writing helpers

void write_double_bytes(std::ostream& os, double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  char bytes[8];
  for (int k = 0; k < 8; ++k) bytes[k] = static_cast<char>((bits >> (8 * k)) & 0xFF);
  os.write(bytes, 8);
}

double read_double_bytes(std::istream& is) {
  const std::string bytes = read_exact_bytes(is, 8);
  std::uint64_t bits = 0;
  for (int k = 7; k >= 0; --k) bits = (bits << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]);
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// The value a double without digits stands for: its printed text read
// back (undef, infinity, -infinity). The sign of an infinity is kept.
gen nonfinite_double_value(double d) {
  if (std::isnan(d)) return symbol_undef;
  return d < 0 ? minus_infinity : symbol_infinity;
}

std::string bigint_decimal_text(const gen& g) {
  char* digits = mpz_get_str(nullptr, 10, gen_mpz(g));
  std::string text(digits);
  void (*release)(void*, std::size_t) = nullptr;
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(digits, std::strlen(digits) + 1);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Names

gen gen_from_name(const std::string& name, const eval_context* ctx) {
  gen value;
  // The lookup records the scanner's last-token state in the settings.
  lexer_lookup_name(name, value, const_cast<eval_context*>(ctx));
  return value;
}

bool builtin_name_is_special(const std::string& name) {
  const auto& table = builtin_name_table();
  const auto found = table.find(name);
  return found != table.end() && found->second.subtype != T_UNARY_OP;
}

// ---------------------------------------------------------------------------
// Writing

std::ostream& archive_write_identifier(std::ostream& os, const identifier& id, const eval_context* ctx) {
  const std::string text = identifier_print(id, ctx);
  return os << text.size() << ' ' << text << ' ';
}

std::ostream& archive_write_vecteur(std::ostream& os, const vecteur& v, const eval_context* ctx) {
  os << v.size() << ' ';
  for (const gen& element : v) archive_write_gen(os, element, ctx);
  return os;
}

std::ostream& archive_write_function(std::ostream& os, const function_ref& f, const eval_context*) {
  const std::string& name = f.name();
  if (builtin_name_is_special(name)) {
    os << "-1 ";
    write_word(os, name);
    return os << ' ';
  }
  const int position = function_ref_table_position(archive_operator_table, f);
  os << position << ' ';
  if (position != 0) return os;
  if (f.object && f.object->printer) {
    const std::string text = f.object->printer(gen(0), name, nullptr);
    if (text.size() > 4 && text.compare(text.size() - 3, 3, "(0)") == 0) {
      write_word(os, text.substr(0, text.size() - 3));
      return os << ' ';
    }
  }
  write_word(os, gen_print(gen_from_function_ref(f, 1), default_context));
  return os << ' ';
}

std::ostream& archive_write_symbolic(std::ostream& os, const symbolic_node& s, const eval_context* ctx) {
  archive_write_function(os, s.operation, ctx);
  return archive_write_gen(os, s.argument, ctx);
}

std::ostream& archive_write_table(std::ostream& os, const gen_map& t, const eval_context* ctx) {
  os << t.size() << ' ';
  for (const auto& entry : t) {
    archive_write_gen(os, entry.first, ctx);
    os << ' ';
    archive_write_gen(os, entry.second, ctx);
  }
  return os;
}

std::ostream& archive_write_gen(std::ostream& os, const gen& g, const eval_context* ctx) {
  check_stack_depth();
  if (g.type == _DOUBLE_ && !std::isfinite(g.dbl))
    return archive_write_gen(os, nonfinite_double_value(g.dbl), ctx);
  os << g.type << ' ';
  switch (g.type) {
    case _SMALLINT_:
      return os << g.val << ' ' << g.subtype << std::endl;
    case _DOUBLE_:
      write_double_bytes(os, g.dbl);
      return os << std::endl;
    case _LONGFLOAT:
      return os << g.lf().precision() << ' ' << real_object_to_binary_text(g.lf()) << std::endl;
    case _COMPLEX:
      archive_write_gen(os, g.pair()[0], ctx);
      return archive_write_gen(os, g.pair()[1], ctx);
    case _IDNT:
      return archive_write_identifier(os, gen_identifier(g), ctx);
    case _VECT:
      os << g.subtype << ' ';
      return archive_write_vecteur(os, g.vect(), ctx);
    case _SYMB:
      os << g.subtype << ' ';
      return archive_write_symbolic(os, g.symb(), ctx);
    case _FRAC:
      archive_write_gen(os, g.frac().num, ctx);
      return archive_write_gen(os, g.frac().den, ctx);
    case _STRING:
      return os << g.str().size() << " |" << g.str() << ' ';
    case _FUNCTION:
      os << g.subtype << ' ';
      return archive_write_function(os, g.func(), ctx);
    case _MODULAR:
      archive_write_gen(os, g.pair()[0], ctx);
      os << ' ';
      archive_write_gen(os, g.pair()[1], ctx);
      return os << ' ';
    case _TABLE:
      archive_write_table(os, g.table().m, ctx);
      return os << ' ';
    case _RAWPTR_:
      return archive_write_gen(os, gen_from_string("Done"), ctx);
    case _BIGINT:
      // The digits themselves: the printer may switch to another base or
      // to a marker text for very long numbers.
      return os << bigint_decimal_text(g) << std::endl;
    default:
      return os << gen_print(g, ctx) << std::endl;
  }
}

// ---------------------------------------------------------------------------
// Reading

gen archive_read_long_float(std::istream& is, const eval_context* ctx) {
  const long precision = read_number<long>(is, "long float precision");
  const std::string word = read_word(is);
  if (precision == 0) return value_from_archived_text(word, ctx);
  // The binary text has one digit per bit: a precision far beyond the text
  // is damage, and would make MPFR allocate it.
  if (precision < 0 || precision > static_cast<long>(word.size()) + (1L << 20))
    raise_unreadable("long float precision");
  if (!is_binary_text(word)) raise_unreadable("long float " + word);
  return real_object_from_binary_text(word, static_cast<int>(precision));
}

gen archive_read_identifier(std::istream& is, int n, const eval_context* ctx) {
  if (n <= 0) raise_unreadable("identifier length");
  char first = 0;
  if (!(is >> first)) raise_end_of_stream();
  const std::string text = std::string(1, first) + read_exact_bytes(is, n - 1);
  const std::string name = identifier_name_from_text(text, ctx);
  gen value;
  if (predefined_symbol(name, value)) return value;
  value = gen_from_name(name, ctx);
  if (value.type == _IDNT) return value;
  return gen_from_name("~" + name, ctx);
}

gen archive_read_string(std::istream& is) {
  const long long n = read_number<long long>(is, "string length");
  if (n < 0) raise_unreadable("string length");
  for (;;) {
    const int c = is.get();
    if (c == std::char_traits<char>::eof()) raise_end_of_stream();
    if (c == '|') break;
  }
  return gen_from_string(read_exact_bytes(is, n));
}

gen archive_read_text_value(std::istream& is, const eval_context* ctx) {
  return value_from_archived_text(read_line_text(is), ctx);
}

gen archive_read_function(std::istream& is, const eval_context* ctx) {
  const long n = read_number<long>(is, "function");
  if (n > 0) {
    if (n > archive_operator_count || archive_operator_table[n - 1].is_null())
      raise_unreadable("function position " + std::to_string(n));
    return gen_from_function_ref(archive_operator_table[n - 1], 1);
  }
  const std::string word = read_word(is);
  if (n < 0) {
    const auto& table = builtin_name_table();
    const auto found = table.find(word);
    if (found == table.end() || found->second.type != _FUNCTION) return symbol_undef;
    return gen_from_function_ref(found->second.func(), 1);
  }
  gen value;
  try {
    value = value_from_archived_text(word, ctx);
  } catch (const std::exception&) {
    return gen_from_string(word);
  }
  if (value.type == _FUNCTION) return gen_from_function_ref(value.func(), 1);
  if (value.type == _SYMB) {
    const function_ref& op = value.symb().operation;
    if (op.object && op.object->printer == prefix_instruction_printer) return gen_from_function_ref(op, 1);
    return value.symb().argument;
  }
  std::cerr << "Unarchive error: " << gen_print_in_message(value) << std::endl;
  return value;
}

vecteur archive_read_vecteur(std::istream& is, const eval_context* ctx) {
  const long long count = read_number<long long>(is, "element count");
  if (count < 0) raise_unreadable("element count");
  vecteur v;
  // Each element takes at least a few bytes: a damaged count must not
  // reserve more than a real stream could hold.
  v.reserve(static_cast<std::size_t>(count < 4096 ? count : 4096));
  for (long long k = 0; k < count; ++k) v.push_back(archive_read_gen(is, ctx));
  return v;
}

symbolic_node archive_read_symbolic(std::istream& is, const eval_context* ctx) {
  const gen f = archive_read_function(is, ctx);
  const gen argument = archive_read_gen(is, ctx);
  if (f.type == _FUNCTION) return symbolic_node(f.func(), argument);
  const gen applied = symb_of(f, argument);
  if (applied.type == _SYMB) return applied.symb();
  return symbolic_node(fn_of, gen_from_vecteur(vecteur_of2(f, argument)));
}

gen_map archive_read_table(std::istream& is, const eval_context* ctx) {
  const long long count = read_number<long long>(is, "table size");
  if (count < 0) raise_unreadable("table size");
  gen_map t;
  for (long long k = 0; k < count; ++k) {
    const gen key = archive_read_gen(is, ctx);
    t[key] = archive_read_gen(is, ctx);
  }
  return t;
}

gen archive_read_gen(std::istream& is, const eval_context* ctx) {
  check_stack_depth();
  if (is.eof()) raise_end_of_stream();
  const nesting_guard guard;
  const int tag = read_number<int>(is, "type tag");
  switch (tag) {
    case _SMALLINT_: {
      const int value = read_number<int>(is, "integer");
      const int subtype = read_number<int>(is, "integer subtype");
      gen g(value);
      g.subtype = static_cast<short>(subtype);
      return g;
    }
    case _DOUBLE_:
      // One separator byte, then exactly the 8 bytes, whatever they are.
      if (is.get() == std::char_traits<char>::eof()) raise_end_of_stream();
      return gen(read_double_bytes(is));
    case _LONGFLOAT:
      return archive_read_long_float(is, ctx);
    case _COMPLEX: {
      const gen re = archive_read_gen(is, ctx);
      const gen im = archive_read_gen(is, ctx);
      // The writer's parts are real numbers; anything else would run the
      // arithmetic on values the stream made up (some never return).
      if (!is_real_number_part(re) || !is_real_number_part(im)) raise_unreadable("complex part");
      return gen_add(re, gen_mul(imaginary_unit, im));
    }
    case _IDNT: {
      const long long n = read_number<long long>(is, "identifier length");
      if (n <= 0 || n > 1000000000LL) raise_unreadable("identifier length");
      return archive_read_identifier(is, static_cast<int>(n), ctx);
    }
    case _VECT: {
      const int subtype = read_number<int>(is, "list subtype");
      return gen_from_vecteur(archive_read_vecteur(is, ctx), static_cast<short>(subtype));
    }
    case _SYMB: {
      const int subtype = read_number<int>(is, "node subtype");
      gen g = gen_from_symbolic_node(archive_read_symbolic(is, ctx));
      g.subtype = static_cast<short>(subtype);
      return g;
    }
    case _FRAC: {
      const gen num = archive_read_gen(is, ctx);
      const gen den = archive_read_gen(is, ctx);
      if (num.type == _SMALLINT_ && num.val == 0) return gen(0);
      if (den.type == _SMALLINT_ && den.val == 1) return num;
      if (den.type == _SMALLINT_ && den.val == -1) return gen_neg(num);
      return gen_from_fraction(fraction(num, den));
    }
    case _STRING:
      return archive_read_string(is);
    case _FUNCTION: {
      const int subtype = read_number<int>(is, "function subtype");
      const gen f = archive_read_function(is, ctx);
      if (f.type == _FUNCTION) return gen_from_function_ref(f.func(), subtype);
      return f;
    }
    case _MODULAR: {
      const gen value = archive_read_gen(is, ctx);
      const gen modulus = archive_read_gen(is, ctx);
      return gen_from_modular_pair(value, modulus);
    }
    case _TABLE:
      return gen_from_table(archive_read_table(is, ctx));
    case _RAWPTR_:
      // The writer puts the string "Done" as a complete archived value.
      return archive_read_gen(is, ctx);
    case _BIGINT: {
      // The writer's decimal digits, read as digits: the parser would make
      // a negative number the node -(n).
      const std::string text = read_line_text(is);
      if (!is_decimal_integer(text)) return value_from_archived_text(text, ctx);
      mpz_t z;
      mpz_init_set_str(z, text.c_str(), 10);
      gen g = gen_from_mpz_narrowed(z);
      mpz_clear(z);
      return g;
    }
    default:
      return archive_read_text_value(is, ctx);
  }
}

}  // namespace zarn
