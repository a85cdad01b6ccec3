// The LaTeX writer: values by type tag, symbolic nodes by operator, names,
// Greek letters and the escaping of upright text.
#include "export/latex.h"

#include <cmath>
#include <cstdlib>

#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/index.h"
#include "elementary/command_table.h"
#include "export/number_format.h"
#include "export/pstricks_picture.h"
#include "linalg/vector_ops.h"
#include "plot/graphic.h"
#include "poly/fraction.h"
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

std::string escape(const std::string& text, bool math) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (const char* r = common_escape(c)) {
      out += r;
    } else if (c == '\\') {
      out += math ? "\\backslash " : "$\\backslash $";
    } else if (c == '\n') {
      out += math ? "\\ " : "\\\\\n";
    } else {
      out += c;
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

std::string product_to_latex(const vecteur& factors, const eval_context* ctx) {
  vecteur numerator, denominator;
  std::string out;
  for (const gen& f : factors) {
    if (is_inverse(f)) {
      denominator.push_back(f.symb().argument);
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
