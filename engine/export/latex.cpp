// The LaTeX writer: values by type tag, symbolic nodes by operator, names,
// Greek letters and the escaping of upright text.
#include "export/latex.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/fraction_pair.h"
#include "arith/index.h"
#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "export/number_format.h"
#include "export/pstricks_picture.h"
#include "plot/graphic.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

const char* const latex_upright_open = "\\mathrm{";
const char* const latex_upright_close = "}";

namespace {

std::string upright(const std::string& escaped) { return latex_upright_open + escaped + latex_upright_close; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The replacement of a character that TeX treats specially, the same in
// text and math mode; null for the others.
const char* common_escape(char c) {
  switch (c) {
    case '#': return "\\#";
    case '$': return "\\$";
    case '%': return "\\%";
    case '&': return "\\&";
    case '_': return "\\_";
    case '{': return "\\{";
    case '}': return "\\}";
    case '<': return "{\\tt\\symbol{60}}";
    case '>': return "{\\tt\\symbol{62}}";
    case '^': return "{\\tt\\symbol{94}}";
    case '~': return "{\\tt\\symbol{126}}";
    default: return nullptr;
  }
}

// The text-mode form of a character beyond ASCII (a Unicode code point):
// the accent and symbol commands of the LaTeX kernel and of its TS1 symbols
// for the Latin-1 characters and the common typographic ones, the T1
// encoding (selected for that character only) for the few that the default
// fonts lack; "" for the others.
std::string special_character_command(unsigned code) {
  static const char* const latin1[96] = {
      "~", "\\textexclamdown", "\\textcent", "\\pounds", "\\textcurrency", "\\textyen", "\\textbrokenbar", "\\S",
      "\\textasciidieresis", "\\copyright", "\\textordfeminine", "\\fontencoding{T1}\\selectfont\\guillemotleft",
      "\\textlnot", "-", "\\textregistered", "\\textasciimacron", "\\textdegree", "\\textpm", "\\texttwosuperior",
      "\\textthreesuperior", "\\textasciiacute", "\\textmu", "\\P", "\\textperiodcentered", "\\c{}",
      "\\textonesuperior", "\\textordmasculine", "\\fontencoding{T1}\\selectfont\\guillemotright",
      "\\textonequarter", "\\textonehalf", "\\textthreequarters", "\\textquestiondown",
      // 0xC0
      "\\`A", "\\'A", "\\^A", "\\~A", "\\\"A", "\\AA", "\\AE", "\\c{C}", "\\`E", "\\'E", "\\^E", "\\\"E", "\\`I",
      "\\'I", "\\^I", "\\\"I", "\\fontencoding{T1}\\selectfont\\DH", "\\~N", "\\`O", "\\'O", "\\^O", "\\~O", "\\\"O",
      "\\texttimes", "\\O", "\\`U", "\\'U", "\\^U", "\\\"U", "\\'Y", "\\fontencoding{T1}\\selectfont\\TH", "\\ss",
      // 0xE0
      "\\`a", "\\'a", "\\^a", "\\~a", "\\\"a", "\\aa", "\\ae", "\\c{c}", "\\`e", "\\'e", "\\^e", "\\\"e", "\\`{\\i}",
      "\\'{\\i}", "\\^{\\i}", "\\\"{\\i}", "\\fontencoding{T1}\\selectfont\\dh", "\\~n", "\\`o", "\\'o", "\\^o",
      "\\~o", "\\\"o", "\\textdiv", "\\o", "\\`u", "\\'u", "\\^u", "\\\"u", "\\'y",
      "\\fontencoding{T1}\\selectfont\\th", "\\\"y"};
  if (code >= 0xA0 && code <= 0xFF) return latin1[code - 0xA0];
  switch (code) {
    case 0x152: return "\\OE";
    case 0x153: return "\\oe";
    case 0x160: return "\\v{S}";
    case 0x161: return "\\v{s}";
    case 0x178: return "\\\"Y";
    case 0x17D: return "\\v{Z}";
    case 0x17E: return "\\v{z}";
    case 0x192: return "\\textflorin";
    case 0x2C6: return "\\textasciicircum";
    case 0x2DC: return "\\textasciitilde";
    case 0x2013: return "\\textendash";
    case 0x2014: return "\\textemdash";
    case 0x2018: return "\\textquoteleft";
    case 0x2019: return "\\textquoteright";
    case 0x201A: return "\\quotesinglbase";
    case 0x201C: return "\\textquotedblleft";
    case 0x201D: return "\\textquotedblright";
    case 0x201E: return "\\quotedblbase";
    case 0x2020: return "\\textdagger";
    case 0x2021: return "\\textdaggerdbl";
    case 0x2022: return "\\textbullet";
    case 0x2026: return "\\textellipsis";
    case 0x2030: return "\\textperthousand";
    case 0x2039: return "\\fontencoding{T1}\\selectfont\\guilsinglleft";
    case 0x203A: return "\\fontencoding{T1}\\selectfont\\guilsinglright";
    case 0x20AC: return "\\texteuro";
    case 0x2122: return "\\texttrademark";
    default: return "";
  }
}

// The code point of a byte of 0x80 to 0xFF that does not start a UTF-8
// sequence: the character of the Windows code page 1252, which is Latin-1
// apart from the printable characters it puts at 0x80 to 0x9F (0 where it
// has none: 0x81, 0x8D, 0x8F, 0x90, 0x9D).
unsigned single_byte_code(unsigned char c) {
  static const unsigned cp1252[32] = {0x20AC, 0,      0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                      0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0,      0x17D,  0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0,      0x17E,  0x178};
  return c >= 0x80 && c < 0xA0 ? cp1252[c - 0x80] : c;
}

// The well-formed UTF-8 sequence of two to four bytes at text[i]: its code
// point and length, or false (a lone byte, an overlong form, a surrogate).
bool utf8_sequence(const std::string& text, std::size_t i, unsigned& code, std::size_t& length) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  unsigned minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    minimum = 0x10000;
  } else {
    return false;
  }
  if (i + length > text.size()) return false;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return false;
    code = (code << 6) | (next & 0x3F);
  }
  return code >= minimum && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// A byte or code point in TeX's ^^ notation, in typewriter type: ^^A for
// the control character 1, ^^? for 127, ^^9f, and <U+4E2D> for a character
// beyond what the fonts can show.
std::string visible_code(unsigned code) {
  static const char hex[] = "0123456789abcdef", upper_hex[] = "0123456789ABCDEF";
  const std::string caret = "\\symbol{94}\\symbol{94}";
  if (code < 0x20) return "\\tt " + caret + static_cast<char>(code + 64);
  if (code == 0x7F) return "\\tt " + caret + "?";
  if (code < 0x100) return "\\tt " + caret + hex[code >> 4] + hex[code & 15];
  std::string digits;
  for (unsigned c = code; c != 0 || digits.size() < 4; c >>= 4) digits.insert(digits.begin(), upper_hex[c & 15]);
  return "\\tt \\symbol{60}U+" + digits + "\\symbol{62}";
}

// A text-mode form, grouped so that it neither leaks a font change nor runs
// into the letters after it; in math mode it is set as text by \mbox.
std::string text_mode_group(const std::string& command, bool math) {
  return (math ? "\\mbox{" : "{") + command + "}";
}

// Characters beyond printable ASCII: control characters and the bytes of
// characters that are not ASCII would stop TeX ("invalid character",
// "invalid UTF-8") or print nothing. A tab is a blank; a well-formed UTF-8
// sequence is its character; any other byte of 0x80 and more is the
// character of the 8-bit code page (Latin-1, with the printable characters
// of Windows 1252 at 0x80 to 0x9F). A character with a LaTeX command is
// written with it, any other as its code (visible_code).
std::string escape(const std::string& text, bool math) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const unsigned char byte = static_cast<unsigned char>(c);
    if (const char* r = common_escape(c)) {
      out += r;
    } else if (c == '\\') {
      out += math ? "\\backslash " : "$\\backslash $";
    } else if (c == '\n') {
      out += math ? "\\ " : "\\\\\n";
    } else if (c == '\t') {
      out += math ? "\\ " : " ";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += text_mode_group(visible_code(byte), math);
    } else if (byte < 0x80) {
      out += c;
    } else {
      unsigned code = 0;
      std::size_t length = 1;
      if (!utf8_sequence(text, i, code, length)) {
        code = single_byte_code(byte);
        length = 1;
      }
      const std::string command = code == 0 ? "" : special_character_command(code);
      out += text_mode_group(command.empty() ? visible_code(code == 0 ? byte : code) : command, math);
      i += length - 1;
    }
  }
  return out;
}

// A term of a sum or a factor of a product that is a unary minus node.
bool is_negation(const gen& g) { return gen_is_symbolic_of(g, fn_minus); }
bool is_inverse(const gen& g) { return gen_is_symbolic_of(g, fn_inv); }

bool is_fraction_minus_half(const gen& e) {
  if (e.type != _FRAC) return false;
  const fraction& f = e.frac();
  return f.num.type == _SMALLINT_ && f.num.val == -1 && f.den.type == _SMALLINT_ && f.den.val == 2;
}

// s has the shape F\left(...\right) of a call: a control word or name,
// then one bracket pair that closes at the very end of s. The pair must be
// one: \sin\left(x\right)+\cos\left(x\right) starts and ends like a call
// but is a sum, which a power has to bracket.
bool has_call_shape(const std::string& s) {
  static const std::string open = "\\left(", close = "\\right)";
  const std::size_t n = s.size();
  std::size_t j = 1;
  while (j < n && is_ascii_letter(s[j])) ++j;
  if (j + 12 >= n || s.compare(j, open.size(), open) != 0) return false;
  if (s.compare(n - close.size(), close.size(), close) != 0) return false;
  // \left and \right as delimiters, not the start of \leftarrow or
  // \rightarrow.
  auto delimiter_word = [&](std::size_t k, const char* word, std::size_t size) {
    return s.compare(k, size, word) == 0 && (k + size >= n || !is_ascii_letter(s[k + size]));
  };
  int depth = 0;
  for (std::size_t k = j; k < n; ++k) {
    if (delimiter_word(k, "\\left", 5)) {
      ++depth;
      k += 4;
    } else if (delimiter_word(k, "\\right", 6)) {
      --depth;
      k += 5;
      if (depth == 0 && k + 2 < n) return false;  // the pair closed before the end
    }
  }
  return depth == 0;
}

std::string sum_to_latex(const vecteur& terms, const std::string& plus, const eval_context* ctx) {
  std::string out;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const gen& t = terms[i];
    if (is_negation(t)) {
      const gen& u = t.symb().argument;
      const bool group = u.type == _COMPLEX || (u.type == _SYMB && !is_inverse(u));
      out += "-";
      out += group ? "\\left(" + gen_to_latex(u, ctx) + "\\right)" : gen_to_latex(u, ctx);
    } else if (gen_is_plain_integer(t) && !gen_is_positive(t, ctx)) {
      out += gen_print(t, ctx);
    } else {
      // A term whose text starts with its own minus sign (a nested sum
      // -y-z, a negative double) needs no plus before it.
      const std::string text = gen_to_latex(t, ctx);
      const std::size_t first = text.find_first_not_of(' ');
      if (i > 0 && (first == std::string::npos || text[first] != '-')) out += plus;
      out += text;
    }
  }
  return out;
}

// f is the power of a negative rational exponent in the form the value
// arithmetic gives it: a radical c^(1/d) raised to a negative integer -n
// (x^(-1/2) is (x^(1/2))^(-1)), or c^(-1/2) itself. positive is then the
// same power with the exponent's sign changed: (c^(1/d))^n, or c^(1/2).
bool negative_rational_power(const gen& f, gen& positive) {
  if (!gen_is_symbolic_of(f, fn_pow) || !is_pair(f.symb().argument)) return false;
  const gen& base = f.symb().argument.vect()[0];
  const gen& exponent = f.symb().argument.vect()[1];
  if (gen_equal(exponent, minus_one_half) || is_fraction_minus_half(exponent)) {
    positive = gen_symbolic2(fn_pow, base, plus_one_half);
    return true;
  }
  const bool radical = gen_is_symbolic_of(base, fn_pow) && is_pair(base.symb().argument) &&
                       base.symb().argument.vect()[1].type == _FRAC;
  if (!radical || exponent.type != _SMALLINT_ || exponent.val >= 0 || exponent.val == INT_MIN) return false;
  positive = exponent.val == -1 ? base : gen_symbolic2(fn_pow, base, gen(-exponent.val));
  return true;
}

std::string product_to_latex(const vecteur& factors, const eval_context* ctx) {
  vecteur numerator, denominator;
  std::string out;
  for (const gen& f : factors) {
    gen positive;
    if (is_inverse(f)) {
      denominator.push_back(f.symb().argument);
      continue;
    }
    if (negative_rational_power(f, positive)) {
      denominator.push_back(positive);
      continue;
    }
    if (!denominator.empty()) {
      out += "\\frac{" + product_factors_to_latex(numerator, ctx) + "}{" +
             product_factors_to_latex(denominator, ctx) + "} \\cdot ";
      numerator.clear();
      denominator.clear();
    }
    numerator.push_back(f);
  }
  if (denominator.empty()) return out + product_factors_to_latex(numerator, ctx);
  return out + "\\frac{" + product_factors_to_latex(numerator, ctx) + "}{" +
         product_factors_to_latex(denominator, ctx) + "}";
}

// A number written with a leading minus sign reads, before ^, as the
// negation of the power: (-2)^x must not become -2^{x}.
bool is_negative_number(const gen& b, const eval_context* ctx) {
  switch (b.type) {
    case _SMALLINT_:
    case _BIGINT:
    case _LONGFLOAT: return !gen_is_exactly_zero(b) && !gen_is_positive(b, ctx);
    case _DOUBLE_: return std::signbit(b.dbl);
    default: return false;
  }
}

std::string power_to_latex(const gen& base, const gen& exponent, const eval_context* ctx) {
  if (gen_equal(exponent, plus_one_half)) return "\\sqrt{" + gen_to_latex(base, ctx) + "}";
  if (gen_equal(exponent, minus_one_half) || is_fraction_minus_half(exponent))
    return "\\frac{1}{\\sqrt{" + gen_to_latex(base, ctx) + "}}";
  // A negative rational power is the inverse of the positive one:
  // x^(-1/3) is \frac{1}{x^{\frac{1}{3}}}, not a power of a bracket.
  gen positive;
  if (negative_rational_power(gen_symbolic2(fn_pow, base, exponent), positive))
    return "\\frac{1}{" + gen_to_latex(positive, ctx) + "}";
  std::string s = gen_to_latex(base, ctx);
  const bool compound = base.type > _LONGFLOAT && base.type != _IDNT && !gen_is_matrix(base);
  if ((compound && !has_call_shape(s)) || is_negative_number(base, ctx)) s = "\\left(" + s + "\\right)";
  return s + "^{" + gen_to_latex(exponent, ctx) + "}";
}

std::string spreadsheet_column_name(int j) {
  std::string name(1, static_cast<char>('A' + j % 26));
  for (j /= 26; j != 0; j /= 26) name.insert(name.begin(), static_cast<char>(64 + j % 26));
  return name;
}

}  // namespace

std::string latex_escape_text(const std::string& text) { return escape(text, false); }

std::string latex_escape_math_text(const std::string& text) { return escape(text, true); }

std::string format_latex_double(double x) { return format_fixed(x, 6, 13); }

std::string latex_formula_double(double x) {
  if (std::isnan(x)) return "\\mathrm{undef}";
  if (std::isinf(x)) return x < 0 ? "-\\infty " : "\\infty ";
  if (x != 0 && std::fabs(x) < 1e-5) {
    // "d.dddddde-XX" split into the mantissa and the exponent.
    const std::string e = format_scientific(x, 6);
    const std::size_t at = e.find('e');
    return e.substr(0, at) + "\\cdot 10^{" + std::to_string(std::atoi(e.c_str() + at + 1)) + "}";
  }
  return format_latex_double(x);
}

std::string greek_letter_to_latex(const std::string& name, bool& converted) {
  // The head ends at the last letter; the scan never looks at positions 1
  // and 0, so a name of one or two characters is all head.
  std::size_t i = name.empty() ? 0 : name.size() - 1;
  while (i > 1 && !is_ascii_letter(name[i])) --i;
  const std::string head = name.substr(0, name.empty() ? 0 : i + 1);
  const std::string tail = name.substr(head.size());
  static const char* const letters[] = {
      "mu",    "nu",    "pi",    "xi",    "Xi",    "chi",   "phi",   "Phi",   "eta",   "rho",    "tau",
      "psi",   "Psi",   "beta",  "zeta",  "alpha", "delta", "Delta", "gamma", "Gamma", "kappa",  "theta",
      "Theta", "sigma", "Sigma", "Omega", "omega", "aleph", "lambda", "Lambda", "approx", "epsilon"};
  converted = true;
  for (const char* letter : letters)
    if (head == letter) return "\\" + head + latex_escape_math_text(tail);
  // \product is no TeX control word: the product sign is \prod.
  if (head == "product") return "\\prod " + latex_escape_math_text(tail);
  if (head == "re") return "\\Re" + latex_escape_math_text(tail);
  if (head == "im") return "\\Im" + latex_escape_math_text(tail);
  converted = false;
  return name;
}

std::string function_name_to_latex(const std::string& name) {
  if ((name.size() == 3 && (name == "sin" || name == "cos" || name == "tan" || name == "exp" || name == "log")) ||
      name == "ln")
    return "\\" + name;
  bool converted = false;
  const std::string greek = greek_letter_to_latex(name, converted);
  if (converted) return greek;
  if (name.size() == 1) return latex_escape_math_text(name);
  return upright(latex_escape_math_text(name));
}

std::string identifier_to_latex(const gen& id, const eval_context* ctx) {
  if (same_identifier(id, symbol_infinity)) return "\\infty ";
  if (same_identifier(id, symbol_pi)) return "\\pi ";
  if (same_identifier(id, symbol_undef)) return "\\," + upright("undef") + "\\,";
  return function_name_to_latex(gen_print(id, ctx));
}

std::string product_factors_to_latex(const vecteur& factors, const eval_context* ctx) {
  if (factors.empty()) return "1";
  std::string out;
  for (std::size_t i = 0; i < factors.size(); ++i) {
    const gen& f = factors[i];
    const bool group = f.type == _COMPLEX || gen_is_symbolic_of(f, fn_plus) || is_negation(f);
    out += group ? "(" + gen_to_latex(f, ctx) + ")" : gen_to_latex(f, ctx);
    if (i + 1 < factors.size()) out += factors[i + 1].type <= _POLYNOME ? "\\cdot " : " ";
  }
  return out;
}

std::string list_to_latex(const vecteur& v, int subtype, const eval_context* ctx) {
  std::string out = vecteur_open_bracket(subtype, true, ctx);
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) out += ",";
    out += gen_to_latex(v[i], ctx);
  }
  return out + vecteur_close_bracket(subtype, true, ctx);
}

std::string matrix_to_latex(const vecteur& rows, const eval_context* ctx) {
  if (rows.empty()) return "()";
  const std::size_t columns = rows.front().type == _VECT ? rows.front().vect().size() : 0;
  std::string out = "\\left(\\begin{array}{" + std::string(columns, 'c') + "}\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < columns; ++j) {
      if (j > 0) out += " & ";
      out += gen_to_latex(gen_index_int(rows[i], static_cast<int>(j)), ctx);
    }
    if (i + 1 < rows.size()) out += " \\\\";
    out += "\n";
  }
  return out + "\\end{array}\\right) ";
}

std::string spreadsheet_to_latex_table(const vecteur& rows, int component, const eval_context* ctx) {
  if (rows.empty()) return "\\mbox{empty_spread}";
  const std::size_t columns = rows.front().type == _VECT ? rows.front().vect().size() : 0;
  std::string out = "\\ \\mbox{\\begin{tabular}{|";
  for (std::size_t j = 0; j <= columns; ++j) out += "r|";
  out += "}\\hline\n";
  // The corner cell, then one name per column; a sheet without columns has
  // the row numbers only.
  for (std::size_t j = 0; j < columns; ++j) out += " & " + spreadsheet_column_name(static_cast<int>(j));
  out += " \\\\\\hline\n";
  for (std::size_t l = 0; l < rows.size(); ++l) {
    out += int_to_string(static_cast<int>(l));
    for (std::size_t j = 0; j < columns; ++j) {
      const gen cell = gen_index_int(rows[l], static_cast<int>(j));
      const gen shown = cell.type == _VECT && static_cast<int>(cell.vect().size()) > component
                            ? cell.vect()[static_cast<std::size_t>(component)]
                            : cell;
      out += " & $" + gen_to_latex(shown, ctx) + "$";
    }
    out += (l + 1 == rows.size() || l % 5 == 4) ? " \\\\\\hline" : " \\\\";
    out += "\n";
  }
  return out + "\\end{tabular} } ";
}

std::string node_to_latex(const symbolic_node& s, const eval_context* ctx) {
  const function_ref& f = s.operation;
  const gen& a = s.argument;
  if (f == fn_pnt && a.type == _VECT) {
    const gen node = gen_from_symbolic_node(s);
    if (!gen_is_3d_graphic(node)) return pstricks_picture_text(node, ctx);
  }
  if (f.object->tex_printer) return f.object->tex_printer(a, f.name(), ctx);
  const std::string F = function_name_to_latex(function_name_in_language(*f.object, ctx));
  if (a.type == _VECT && a.vect().empty()) return F + "()";
  if (a.type == _VECT && (a.vect().front().type != _VECT || f == fn_pow)) {
    const vecteur& v = a.vect();
    if (f == fn_plus) return sum_to_latex(v, F, ctx);
    if (f == fn_times) return product_to_latex(v, ctx);
    if (f == fn_pow) return power_to_latex(v.front(), v.back(), ctx);
    std::string out = F + "\\left(";
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i > 0) out += ",";
      out += gen_to_latex(v[i], ctx);
    }
    return out + "\\right)";
  }
  if (f == fn_minus || f == fn_plus) {
    if (a.type != _SYMB || is_inverse(a)) return F + gen_to_latex(a, ctx);
    return F + "\\left(" + gen_to_latex(a, ctx) + "\\right)";
  }
  if (f == fn_inv) return "\\frac{1}{" + gen_to_latex(a, ctx) + "}";
  return F + "\\left(" + gen_to_latex(a, ctx) + "\\right)";
}

std::string gen_to_latex(const gen& g, const eval_context* ctx) {
  switch (g.type) {
    case _SMALLINT_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX: return gen_print(g, ctx);
    case _DOUBLE_: return latex_formula_double(g.dbl);
    case _POLYNOME: return upright("polynome") + " ";
    case _IDNT: return identifier_to_latex(g, ctx);
    case _VECT: {
      const vecteur& v = g.vect();
      if (g.subtype == VECT_SPREADSHEET) return spreadsheet_to_latex_table(v, 1, ctx);
      if (!v.empty() && gen_is_symbolic_of(v.back(), fn_pnt) && !gen_is_3d_graphic(v.back()))
        return pstricks_picture_text(g, ctx);
      if (vecteur_is_matrix(v)) return matrix_to_latex(v, ctx);
      return list_to_latex(v, g.subtype, ctx);
    }
    case _SYMB: return node_to_latex(g.symb(), ctx);
    case _FRAC: return "\\frac{" + gen_to_latex(g.frac().num, ctx) + "}{" + gen_to_latex(g.frac().den, ctx) + "}";
    // An algebraic number has no layout of its own: its text in upright
    // type, so that the formula still shows the value.
    case _EXT:
    case _ROOTOF: return upright(latex_escape_math_text(gen_print(g, ctx)));
    case _STRING: return function_name_to_latex(g.str());
    // The command's name: its printed form is quoted ('sin').
    case _FUNCTION: return function_name_to_latex(function_name_in_language(*g.func().object, ctx));
    case _MODULAR: return gen_to_latex(g.pair()[0], ctx) + "\\%" + gen_to_latex(g.pair()[1], ctx);
    case _USERTYPE: return g.user().texprint(ctx);
    case _RAWPTR_: return "Done";
    default: raise_bad_argument_type_msg("Tex convert " + gen_print_in_message(g));
  }
}

}  // namespace zarn
