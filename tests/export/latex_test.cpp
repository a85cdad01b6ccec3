// The LaTeX writer on values built directly: the node layouts that
// evaluation does not produce (x^(-1/2) as one power, one-letter calls),
// names and Greek letters, escaping, numbers, containers and failures.
#include "export/latex.h"

#include <gtest/gtest.h>

#include "elementary/commands.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"

namespace zarn {
namespace {

std::string tex(const gen& g) { return gen_to_latex(g, nullptr); }

// A LaTeX printer whose text is a call holding an arrow.
std::string limit_printer(const gen&, const std::string&, const eval_context*) {
  return "\\lim\\left(x\\rightarrow 0\\right)";
}


struct latex_case {
  const char* what;
  gen value;
  const char* expected;
};

TEST(LatexWriter, NodeLayouts) {
  // A command without a LaTeX printer, of a long and a one-letter name.
  static const unary_function_eval ff_object(echo, "ff");
  static const unary_function_eval f_object(echo, "f");
  const function_ref ff = function_ref_from_static(&ff_object), f = function_ref_from_static(&f_object);
  static const unary_function_eval limit_object(echo, "lim", nullptr, limit_printer, 0);
  const gen limit = gen_symbolic(function_ref_from_static(&limit_object), x());
  const gen a = var("a"), b = var("b"), c = var("c");
  const latex_case cases[] = {
      {"square root", power(x(), plus_one_half), "\\sqrt{x}"},
      {"inverse square root, node", power(x(), minus_one_half), "\\frac{1}{\\sqrt{x}}"},
      {"inverse square root, fraction", power(x(), ratio(-1, 2)), "\\frac{1}{\\sqrt{x}}"},
      {"sum base", power(sum({x(), gen(1)}), gen(2)), "\\left(x+1\\right)^{2}"},
      {"call base keeps its brackets", power(eval_parsed("sin(x)"), gen(2)), "\\sin\\left(x\\right)^{2}"},
      // Starts with a call and ends with one, but is a sum.
      {"sum of calls as base", power(sum({eval_parsed("sin(x)"), eval_parsed("cos(x)")}), gen(2)),
       "\\left(\\sin\\left(x\\right)+\\cos\\left(x\\right)\\right)^{2}"},
      {"call holding an arrow", power(limit, gen(2)), "\\lim\\left(x\\rightarrow 0\\right)^{2}"},
      {"sum of calls holding arrows", power(sum({limit, limit}), gen(2)),
       "\\left(\\lim\\left(x\\rightarrow 0\\right)+\\lim\\left(x\\rightarrow 0\\right)\\right)^{2}"},
      {"negative integer base", power(gen(-2), x()), "\\left(-2\\right)^{x}"},
      {"negative double base", power(gen(-0.5), x()), "\\left(    -0.500000\\right)^{x}"},
      {"fraction base", power(ratio(1, 2), x()), "\\left(\\frac{1}{2}\\right)^{x}"},
      {"a-b*c", sum({a, neg(product({b, c}))}), "a-\\left(b c\\right)"},
      {"negative integer term", sum({a, gen(-5)}), "a-5"},
      {"negated inverse", sum({a, neg(inverse(b))}), "a-\\frac{1}{b}"},
      {"negated sum", sum({a, neg(sum({b, c}))}), "a-\\left(b+c\\right)"},
      {"x*inverse(y)", product({x(), inverse(y())}), "\\frac{x}{y}"},
      {"inverse(y)*x", product({inverse(y()), x()}), "\\frac{1}{y} \\cdot x"},
      {"numbers after a factor", product({gen(2), x(), y()}), "2 x y"},
      {"number as next factor", product({x(), gen(2)}), "x\\cdot 2"},
      {"sum factor", product({gen(3), sum({x(), gen(1)})}), "3 (x+1)"},
      {"unary minus of a symbol", neg(x()), "-x"},
      {"unary minus of a product", neg(product({x(), y()})), "-\\left(x y\\right)"},
      {"inverse", inverse(sum({x(), gen(1)})), "\\frac{1}{x+1}"},
      {"no printer, two arguments", gen_symbolic(ff, ints({1, 2})), "\\mathrm{ff}\\left(1,2\\right)"},
      {"one-letter name", gen_symbolic(f, list({x(), y()})), "f\\left(x,y\\right)"},
      {"one argument", gen_symbolic(ff, x()), "\\mathrm{ff}\\left(x\\right)"},
      {"no argument", gen_symbolic(ff, list({})), "\\mathrm{ff}()"},
  };
  for (const latex_case& c : cases) EXPECT_EQ(tex(c.value), c.expected) << c.what;
}

TEST(LatexWriter, NamesAndGreekLetters) {
  const std::pair<const char*, const char*> names[] = {
      {"sin", "\\sin"},          {"ln", "\\ln"},           {"x", "x"},
      {"ab", "\\mathrm{ab}"},    {"x_1", "\\mathrm{x\\_1}"}, {"alpha", "\\alpha"},
      {"alpha12", "\\alpha12"},  {"Omega", "\\Omega"},     {"x12", "\\mathrm{x12}"},
      {"re", "\\Re"},            {"im2", "\\Im2"},         {"epsilon", "\\epsilon"},
      // \product is no TeX command.
      {"product", "\\prod "},
      // One character and the tails of Greek names are escaped too.
      {"%", "\\%"},              {"alpha_1", "\\alpha\\_1"}, {"", "\\mathrm{}"},
  };
  for (const auto& n : names) EXPECT_EQ(function_name_to_latex(n.first), n.second) << n.first;
  bool converted = true;
  EXPECT_EQ(greek_letter_to_latex("gammas", converted), "gammas");
  EXPECT_FALSE(converted);
  EXPECT_EQ(greek_letter_to_latex("mu", converted), "\\mu");
  EXPECT_TRUE(converted);
  EXPECT_EQ(tex(symbol_pi), "\\pi ");
  EXPECT_EQ(tex(symbol_infinity), "\\infty ");
  EXPECT_EQ(tex(symbol_undef), "\\,\\mathrm{undef}\\,");
  EXPECT_EQ(tex(var("pi2")), "\\pi2");
  EXPECT_EQ(tex(str("a_b")), "\\mathrm{a\\_b}");
  EXPECT_EQ(tex(str("x")), "x");
}

TEST(LatexWriter, EscapingInTextAndMathMode) {
  const std::string all = "a#$%&_{}<>^~\\\nb";
  EXPECT_EQ(latex_escape_text(all),
            "a\\#\\$\\%\\&\\_\\{\\}{\\tt\\symbol{60}}{\\tt\\symbol{62}}{\\tt\\symbol{94}}{\\tt\\symbol{126}}"
            "$\\backslash $\\\\\nb");
  EXPECT_EQ(latex_escape_math_text(all),
            "a\\#\\$\\%\\&\\_\\{\\}{\\tt\\symbol{60}}{\\tt\\symbol{62}}{\\tt\\symbol{94}}{\\tt\\symbol{126}}"
            "\\backslash \\ b");
  EXPECT_EQ(latex_escape_text("plain text 123"), "plain text 123");
}

// Bytes beyond printable ASCII: a well-formed UTF-8 sequence is one
// character; any byte that starts none (a lone continuation byte, a lead
// byte without its continuation, an overlong form, a surrogate) is a
// character of the 8-bit code page by itself, and the bytes after it are
// read again from there.
TEST(LatexWriter, EscapingOfBytesBeyondAscii) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"caf\xc3\xa9", "caf{\\'e}"},
      {"caf\xe9", "caf{\\'e}"},
      {"\xdf\xe7", "{\\ss}{\\c{c}}"},           // 0xDF would lead a pair, 0xE7 does not continue it
      {"\xe4\xb8", "{\\\"a}{\\c{}}"},           // a sequence cut short
      {"\xc0\xaf", "{\\`A}{\\textasciimacron}"},  // overlong form of '/'
      {"\xed\xa0\x80", "{\\'{\\i}}{~}{\\texteuro}"},  // a surrogate
      {"\xa9x", "{\\copyright}x"},
      {"\xe2\x82\xac", "{\\texteuro}"},
      {"\xf0\x9f\x98\x80", "{\\tt \\symbol{60}U+1F600\\symbol{62}}"},
      {"\x9d", "{\\tt \\symbol{94}\\symbol{94}9d}"},
      {"a\x1b[", "a{\\tt \\symbol{94}\\symbol{94}[}["},
      {"\x7f", "{\\tt \\symbol{94}\\symbol{94}?}"},
      {"a\tb", "a b"},
  };
  for (const auto& c : cases) EXPECT_EQ(latex_escape_text(c.text), c.expected) << c.text;
  EXPECT_EQ(latex_escape_math_text("\xe9\tx\x01"), "\\mbox{\\'e}\\ x\\mbox{\\tt \\symbol{94}\\symbol{94}A}");
}

TEST(LatexWriter, Doubles) {
  const std::pair<double, const char*> formula[] = {
      {0.5, "     0.500000"},      {-3.25, "    -3.250000"},          {0.0, "     0.000000"},
      {1e-5, "     0.000010"},     {1e-7, "1.000000\\cdot 10^{-7}"}, {-2.5e-9, "-2.500000\\cdot 10^{-9}"},
      {9.9999999e-6, "1.000000\\cdot 10^{-5}"},                      {123456789.25, "123456789.250000"},
  };
  for (const auto& d : formula) EXPECT_EQ(tex(gen(d.first)), d.second) << d.first;
  // Picture coordinates keep six decimals whatever the size.
  EXPECT_EQ(format_latex_double(1e-7), "     0.000000");
  EXPECT_EQ(latex_formula_double(1.0 / 0.0), "\\infty ");
}

TEST(LatexWriter, ValueKinds) {
  EXPECT_EQ(tex(ratio(1, 2)), "\\frac{1}{2}");
  EXPECT_EQ(tex(big("123456789012345678901234567890")), "123456789012345678901234567890");
  EXPECT_EQ(tex(modular(gen(3), gen(7))), "3\\%7");
  EXPECT_EQ(tex(gen_from_function_ref(fn_sin, 1)), "\\sin");
  EXPECT_EQ(tex(list({})), "[]");
  EXPECT_EQ(tex(seq({x(), gen(1)})), "x,1");
  EXPECT_EQ(tex(list({x(), gen(1)})), "[x,1]");
  // An algebraic number shows its text rather than nothing.
  EXPECT_EQ(tex(ext(ints({1, 0}), ints({1, 0, -2}))).rfind("\\mathrm{", 0), 0u);
}

TEST(LatexWriter, Matrices) {
  EXPECT_EQ(tex(list({ints({1, 2}), ints({3, 4})})),
            "\\left(\\begin{array}{cc}\n1 & 2 \\\\\n3 & 4\n\\end{array}\\right) ");
  EXPECT_EQ(matrix_to_latex(vecteur(), nullptr), "()");
  // Rows of different lengths are no matrix: a list of lists.
  EXPECT_EQ(tex(list({ints({1, 2}), ints({3})})), "[[1,2],[3]]");
  EXPECT_NE(error_text([] { matrix_to_latex(vecteur{ints({1, 2}), ints({3})}, nullptr); }), "<no error>");
}

// A sheet of rows of cells [formula, value, ...]: the value is shown; a rule
// follows rows 4 and 5 of six.
TEST(LatexWriter, Spreadsheets) {
  EXPECT_EQ(spreadsheet_to_latex_table(vecteur(), 1, nullptr), "\\mbox{empty_spread}");
  vecteur rows;
  for (int l = 0; l < 6; ++l) rows.push_back(list({list({x(), gen(l), gen(2)})}));
  EXPECT_EQ(tex(list(rows, VECT_SPREADSHEET)),
            "\\ \\mbox{\\begin{tabular}{|r|r|}\\hline\n & A \\\\\\hline\n"
            "0 & $0$ \\\\\n1 & $1$ \\\\\n2 & $2$ \\\\\n3 & $3$ \\\\\n4 & $4$ \\\\\\hline\n5 & $5$ \\\\\\hline\n"
            "\\end{tabular} } ");
  // Column names: A..Z, then AA, AB, ..., BA.
  vecteur wide(53, list({gen(0), gen(0), gen(2)}));
  const std::string table = spreadsheet_to_latex_table(vecteur{list(wide)}, 1, nullptr);
  EXPECT_NE(table.find(" & Z & AA & AB & "), std::string::npos);
  EXPECT_NE(table.find(" & AZ & BA \\\\\\hline"), std::string::npos);
  // A first row without columns: the row numbers alone, still a valid table.
  EXPECT_EQ(spreadsheet_to_latex_table(vecteur{list({})}, 1, nullptr),
            "\\ \\mbox{\\begin{tabular}{|r|}\\hline\n \\\\\\hline\n0 \\\\\\hline\n\\end{tabular} } ");
}

TEST(LatexWriter, ValuesWithoutLatexFormAreErrors) {
  const gen table = eval_parsed("table(1=2)");
  EXPECT_EQ(error_text([&] { tex(table); }), "Tex convert table(\n1 = 2\n) Error: Bad Argument Type");
  // Also from inside a larger value.
  EXPECT_EQ(error_text([&] { tex(list({x(), table})); }), "Tex convert table(\n1 = 2\n) Error: Bad Argument Type");
}

// A list ending with a plane graphic object is one picture; a 3-D one is
// written as a list.
TEST(LatexWriter, GraphicObjectsArePictures) {
  const gen point = gen_symbolic(fn_pnt, list({gauss(1, 2), gen(0)}, VECT_PNT));
  EXPECT_EQ(tex(point).rfind("\\begin{pspicture}", 0), 0u);
  EXPECT_EQ(tex(list({x(), point})).rfind("\\begin{pspicture}", 0), 0u);
  const gen space_point = gen_symbolic(fn_pnt, list({list({gen(1), gen(2), gen(3)}, VECT_POINT), gen(0)}, VECT_PNT));
  EXPECT_EQ(tex(space_point).find("pspicture"), std::string::npos);
}

}  // namespace
}  // namespace zarn
