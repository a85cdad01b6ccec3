// The MathML writer: the text of each kind of value and of the special
// forms of symbolic nodes, the escaping of text from values, and the
// document of the mathml command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculus/commands.h"
#include "calculus/limit.h"
#include "elementary/commands.h"
#include "export/mathml.h"
#include "integration/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/function.h"
#include "values/identifier.h"

namespace zarn {
namespace {

// A command without a special form, printed f(...).
gen cmd_test_f(const gen& g, const eval_context*) { return g; }
// Nodes made by f_of point at this object, so it has static storage and outlives them; a local
// object would leave a node with a dangling reference.
const unary_function_eval f_object(cmd_test_f, "f");
// The arguments travel as one value: a list for two or more, the bare value for one, an empty list
// for none. FunctionApplications relies on these three shapes to get f(x,y), f(x) and f().
gen f_of(const gen& args) { return gen_symbolic(function_ref_from_static(&f_object), args); }

// Wraps the operands in a list even when there is one, so node(fn_integrate, {y()}) holds a
// one-element list. Forms that take a bare operand, such as fn_re or fn_sqrt of x, are built with
// gen_symbolic directly instead.
gen node(const function_ref& op, const vecteur& args) { return gen_symbolic(op, list(args)); }
gen a() { return var("a"); }
gen b() { return var("b"); }
gen c() { return var("c"); }
// A std::string and not a char pointer, so that X + "..." in the expected texts concatenates.
const std::string X = "<mi>x</mi>";

struct mathml_case {
  // Put into the failure message. All rows are compared at the same source line, so this label
  // tells which one failed.
  const char* what;
  gen value;
  std::string expected;
};

// A mismatch does not stop the loop, because EXPECT_EQ lets the remaining rows run. The rows are
// built before the call, however, so a value whose construction throws ends the test before the
// first comparison. The context is null here; a test that needs its own settings must call
// gen2mathml itself.
void check_cases(const std::vector<mathml_case>& cases) {
  for (const mathml_case& t : cases) EXPECT_EQ(gen2mathml(t.value, nullptr), t.expected) << t.what;
}

// A set and a sequence get the same square brackets as a list, so their kind is not visible in the
// output. In complex numbers a part that is zero is dropped and a coefficient of 1 or -1 leaves
// just its sign: 0-1i gives "-" and "i", while 1-3i gives 1, "-", 3, "i". A list of two lists
// becomes an mtable instead of nested brackets.
TEST(MathmlAtoms, NumbersIdentifiersAndContainers) {
  check_cases({
      {"integer", gen(-7), "<mn>-7</mn>"},
      {"big integer", big("123456789012345678901234567890"), "<mn>123456789012345678901234567890</mn>"},
      {"zero double", gen(0.0), "<mn>0.0</mn>"},
      // A non-zero double is never written as 0.
      {"tiny double", gen(1e-6), "<mn>1e-06</mn>"},
      {"tiny negative double", gen(-3e-7), "<mn>-3e-07</mn>"},
      {"small double", gen(1.1e-05), "<mn>1.1e-05</mn>"},
      {"double", gen(2.5), "<mn>2.5</mn>"},
      {"3+2i", gauss(3, 2), "<mn>3</mn><mo>+</mo><mn>2</mn><mi>i</mi>"},
      {"-i", gauss(0, -1), "<mo>-</mo><mi>i</mi>"},
      {"2i", gauss(0, 2), "<mn>2</mn><mi>i</mi>"},
      {"1-3i", gauss(1, -3), "<mn>1</mn><mo>-</mo><mn>3</mn><mi>i</mi>"},
      {"complex double without imaginary part", complex(gen(2.0), gen(0.0)), "<mn>2.0</mn>"},
      {"polynomial", poly1({{gen(1), 2}, {gen(1), 0}}), "<mi>polynome</mi>"},
      {"infinity", symbol_infinity, "<mn>&infin;</mn>"},
      {"pi", symbol_pi, "<mi>&pi;</mi>"},
      {"undef", symbol_undef, "<mo>,</mo><mi>undef</mi>"},
      {"identifier", x(), X},
      {"list", ints({1, 2}), "<mo>[</mo><mn>1</mn><mo>,</mo><mn>2</mn><mo>]</mo>"},
      {"empty list", list({}), "<mo>[</mo><mo>]</mo>"},
      {"set", list({x(), gen(1)}, VECT_SET), "<mo>[</mo><mi>x</mi><mo>,</mo><mn>1</mn><mo>]</mo>"},
      {"sequence", seq({x(), gen(1)}), "<mo>[</mo><mi>x</mi><mo>,</mo><mn>1</mn><mo>]</mo>"},
      {"matrix", list({ints({1, 2}), ints({3, 4})}),
       "<mrow><mo>(</mo><mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>2</mn></mtd></mtr><mtr><mtd><mn>3</mn></mtd>"
       "<mtd><mn>4</mn></mtd></mtr></mtable><mo>)</mo></mrow>"},
      {"fraction", ratio(3, 4), "<mfrac><mrow><mn>3</mn></mrow><mrow><mn>4</mn></mrow></mfrac>"},
      {"modular", modular(gen(3), gen(5)), "<mn>3</mn><mo>%</mo><mn>5</mn>"},
      {"extension", ext(ints({1, 0}), ints({1, 0, -2})), ""},
      {"string", str("ab"), "<mi>ab</mi>"},
  });
}

// Markup characters are replaced exactly once: the "<" of the string becomes "&lt;", not
// "&amp;lt;", which a second pass over the ampersand would give. The last row has a string where a
// relation expects its operand list; it is written in printed form, so its quotes appear as
// &quot;, whereas a plain string value is written without quotes.
TEST(MathmlAtoms, TextFromValuesIsEscaped) {
  check_cases({
      {"string with markup", str("a<b&c>\"d'"), "<mi>a&lt;b&amp;c&gt;&quot;d&apos;</mi>"},
      // " && " has a LaTeX printer but no MathML form: its printed text.
      {"logical and", node(fn_and, {x(), y()}), "<mtext>(x &amp;&amp; y)</mtext>"},
      {"relation of one operand", gen_symbolic(fn_less, str("<")), "<mi>&quot;&lt;&quot;</mi>"},
  });
}

// With three fixed decimals 2.5 keeps its value, but 1e-6 would round to nothing, so the writer
// must leave the requested format for such a number. The mantissa then has eleven decimals, unlike
// the short 1e-06 written under a null context.
TEST(MathmlAtoms, TinyDoubleStaysScientificUnderAFixedFormat) {
  eval_context ctx;
  // Must come before the conversions, which read the format from this context. The context is
  // local, so the setting ends with the test.
  eval_context_float_format(&ctx) = "f3";
  EXPECT_EQ(gen2mathml(gen(2.5), &ctx), "<mn>2.500</mn>");
  // The fixed format would print 0.000.
  EXPECT_EQ(gen2mathml(gen(1e-6), &ctx), "<mn>1.00000000000e-06</mn>");
}

TEST(MathmlAtoms, ValuesWithoutMathmlFormAreRefused) {
  // The lambda delays the conversion so that error_text can run it and hand back the message. The
  // comparison covers the whole message, including the printed form of the refused value.
  EXPECT_EQ(error_text([] { gen2mathml(long_float(1.5), nullptr); }),
            "MathMl convert 1.500000000000000 Error: Bad Argument Type");
}

// The rows fix where signs, fractions and brackets go. A negative term turns the plus into a
// minus: x + (-3) gives x, "-", 3. A later inverse factor joins one fraction with the factors
// before it, so a*b*(1/c) is ab over c, but a leading 1/a stays a fraction of its own, followed by
// "*". A number before an identifier needs no operator, while x times 2 does. Exponents 1/2 and
// -1/2 become roots, the latter under 1, whether -1/2 is a fraction or a node.
TEST(MathmlNodes, SumsProductsAndPowers) {
  const gen s = sum({x(), gen(1)});
  // The text of s above; the two must change together, since rows embed S wherever s is an
  // operand.
  const std::string S = "<mi>x</mi><mo>+</mo><mn>1</mn>";
  check_cases({
      {"sum with a negative integer", sum({x(), gen(-3)}), X + "<mo>-</mo><mn>3</mn>"},
      {"sum with a negation", sum({x(), neg(y())}), X + "<mo>-</mo><mrow><mi>y</mi></mrow>"},
      {"sum with a negated sum", sum({x(), neg(s)}), X + "<mo>-</mo><mrow><mo>(</mo>" + S + "<mo>)</mo></mrow>"},
      {"a b / c", product({a(), b(), inverse(c())}),
       "<mfrac><mrow><mi>a</mi><mi>b</mi></mrow><mrow><mi>c</mi></mrow></mfrac>"},
      {"1/a * b", product({inverse(a()), b()}),
       "<mfrac><mrow><mn>1</mn></mrow><mrow><mi>a</mi></mrow></mfrac><mo>*</mo><mi>b</mi>"},
      {"2 x", product({gen(2), x()}), "<mn>2</mn>" + X},
      {"x 2", product({x(), gen(2)}), X + "<mo>*</mo><mn>2</mn>"},
      {"2 (x+1)", product({gen(2), s}), "<mn>2</mn> <mo>(</mo>" + S + " <mo>)</mo>"},
      {"(1+i) x", product({gauss(1, 1), x()}), "<mo>(</mo><mn>1</mn><mo>+</mo><mi>i</mi><mo>)</mo>" + X},
      {"sqrt by the exponent 1/2", power(x(), ratio(1, 2)), "<msqrt>" + X + "</msqrt>"},
      {"exponent -1/2", power(x(), ratio(-1, 2)), "<mfrac><mn>1</mn><msqrt>" + X + "</msqrt></mfrac>"},
      {"exponent -(1/2) as a node", power(x(), const_minus_half),
       "<mfrac><mn>1</mn><msqrt>" + X + "</msqrt></mfrac>"},
      {"identifier base", power(x(), gen(3)), "<msup><mrow>" + X + "</mrow><mrow><mn>3</mn></mrow></msup>"},
      {"negative integer base", power(gen(-3), gen(2)),
       "<msup><mrow><mn>-3</mn></mrow><mrow><mn>2</mn></mrow></msup>"},
      {"function base", power(gen_symbolic(fn_sin, x()), gen(2)),
       "<msup><mrow><mo>(</mo><mi>sin</mi><mrow><mo>(</mo>" + X +
           "<mo>)</mo></mrow><mo>)</mo></mrow><mrow><mn>2</mn></mrow></msup>"},
      {"fraction base", power(ratio(1, 2), x()),
       "<msup><mrow><mo>(</mo><mfrac><mrow><mn>1</mn></mrow><mrow><mn>2</mn></mrow></mfrac><mo>)</mo></mrow><mrow>" +
           X + "</mrow></msup>"},
      {"negation", neg(x()), "<mo>-</mo>" + X},
      {"negated sum", neg(s), "<mo>-</mo><mrow><mo>(</mo>" + S + "<mo>)</mo></mrow>"},
      {"inverse", inverse(x()), "<mfrac><mrow><mn>1</mn></mrow><mrow>" + X + "</mrow></mfrac>"},
  });
}

// The arguments are joined by a bare comma, not by the <mo>,</mo> used between list elements, and
// a call without arguments is a single <mi> with the parentheses inside it.
TEST(MathmlNodes, FunctionApplications) {
  check_cases({
      {"two arguments", f_of(list({x(), y()})), "<mi>f</mi><mrow><mo>(</mo>" + X + ",<mi>y</mi><mo>)</mo></mrow>"},
      {"no argument", f_of(list({})), "<mi>f()</mi>"},
      {"one argument", f_of(x()), "<mi>f</mi><mrow><mo>(</mo>" + X + "<mo>)</mo></mrow>"},
  });
}

// The number of operands often selects the form. An integral with two has no bounds, with four it
// gets them from the third and fourth; a sum needs its four operands here, and with two it falls
// back to printed text in <mtext>. For a limit the third operand is the side: 1 adds "+", -1 adds
// "-", and 0 gives the same text as no side at all. Relations bracket sums, negations and the
// integer -1, but not 2 or x. An assignment node holds the value first and the target second, so
// {1, x} is written x := 1.
TEST(MathmlNodes, SpecialForms) {
  const std::string one = "<mn>1</mn>";
  // Serves both as the equation row and as the second operand of the limits, where the same node
  // is written with an arrow, as in approach, instead of an equals sign.
  const gen x_to_0 = node(fn_equal, {x(), gen(0)});
  const std::string approach = "<mrow>" + X + "<mo>&rarr;</mo><mn>0</mn></mrow>";
  check_cases({
      {"equation", x_to_0, X + "<mo>=</mo><mn>0</mn>"},
      {"x+1 <= 2", node(fn_less_equal, {sum({x(), gen(1)}), gen(2)}),
       "<mo>(</mo><mi>x</mi><mo>+</mo><mn>1</mn><mo>)</mo><mo>&le;</mo><mn>2</mn>"},
      {"x >= -y", node(fn_greater_equal, {x(), neg(y())}), X + "<mo>&ge;</mo><mo>(</mo><mo>-</mo><mi>y</mi><mo>)</mo>"},
      {"-1 < x", node(fn_less, {gen(-1), x()}), "<mo>(</mo><mn>-1</mn><mo>)</mo><mo>&lt;</mo>" + X},
      {"2 > x", node(fn_greater, {gen(2), x()}), "<mn>2</mn><mo>&gt;</mo>" + X},
      {"re", gen_symbolic(fn_re, x()), "<mi>Re</mi><mrow><mo>(</mo>" + X + "<mo>)</mo></mrow>"},
      {"im", gen_symbolic(fn_im, x()), "<mi>Im</mi><mrow><mo>(</mo>" + X + "<mo>)</mo></mrow>"},
      {"exp", gen_symbolic(fn_exp, x()), "<msup><mi>e</mi><mrow>" + X + "</mrow></msup>"},
      {"sqrt", gen_symbolic(fn_sqrt, x()), "<msqrt>" + X + "</msqrt>"},
      {"abs", gen_symbolic(fn_abs, x()), "<mo>&VerticalBar;</mo>" + X + "<mo>&VerticalBar;</mo>"},
      {"integral", node(fn_integrate, {y(), x()}), "<mo>&int;</mo><mi>y</mi><mi>d</mi>" + X},
      {"integral of one element", node(fn_integrate, {y()}), "<mo>&int;</mo><mi>y</mi>"},
      {"definite integral", node(fn_integrate, {y(), x(), gen(0), gen(1)}),
       "<msubsup><mo>&int;</mo><mi>0</mi><mi>1</mi></msubsup><mi>y</mi><mi>d</mi>" + X},
      {"integral of three elements", node(fn_integrate, {y(), x(), gen(0)}), "<mo>&int;</mo>"},
      {"derivative", node(fn_diff, {y(), x()}),
       "<mfrac><mrow><mo>&part;</mo><mo>(</mo><mi>y</mi><mo>)</mo></mrow><mrow><mo>&part;</mo>" + X +
           "</mrow></mfrac>"},
      {"derivative of one argument", gen_symbolic(fn_diff, y()),
       "<msup><mrow><mo>(</mo><mi>y</mi><mo>)</mo></mrow><mi>'</mi></msup>"},
      {"assignment", node(fn_sto, {gen(1), x()}), X + "<mi>:=</mi>" + one},
      {"assignment of a double", node(fn_sto, {gen(1.5), x()}), X + "<mi>:=</mi><mo>(</mo><mn>1.5</mn><mo>)</mo>"},
      {"limit", node(fn_limit, {y(), x_to_0}), "<munder><mo>lim</mo>" + approach + "</munder><mi>y</mi>"},
      {"limit from the right", node(fn_limit, {y(), x_to_0, gen(1)}),
       "<munder><mo>lim</mo><mrow><msup>" + approach + "<mo>+</mo></msup></mrow></munder><mi>y</mi>"},
      {"limit from the left", node(fn_limit, {y(), x_to_0, gen(-1)}),
       "<munder><mo>lim</mo><mrow><msup>" + approach + "<mo>-</mo></msup></mrow></munder><mi>y</mi>"},
      {"limit with another direction", node(fn_limit, {y(), x_to_0, gen(0)}),
       "<munder><mo>lim</mo>" + approach + "</munder><mi>y</mi>"},
      {"sum", node(fn_sum, {y(), x(), gen(1), var("n")}),
       "<munderover><mi>&Sigma;</mi><mrow>" + X + "<mo>=</mo>" + one +
           "</mrow><mrow><mi>n</mi></mrow></munderover><mi>y</mi>"},
      {"sum of another shape", node(fn_sum, {y(), x()}), "<mtext>sum(y,x)</mtext>"},
  });
}

TEST(MathmlDocument, MathmlCommandReturnsTheDocument) {
  const std::string formula = "<mo>[</mo><mn>1</mn><mo>,</mo><mn>2</mn><mo>]</mo>";
  // Compared character for character, so blank lines and the final newline count as much as the
  // tags.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\"\n"
      "\"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\" [\n"
      "<!ENTITY mathml \"http://www.w3.org/1998/Math/MathML\">\n"
      "]>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
      "<body>\n"
      "\n<math mode=\"display\" xmlns=\"http://www.w3.org/1998/Math/MathML\">\n\n" +
      formula + "\n\n</math><br/>\n\n</body>\n</html>\n";
  const gen result = cmd_mathml(ints({1, 2}), nullptr);
  // ASSERT ends the test on a wrong type, so that str() below is not called on a value that is no
  // string.
  ASSERT_EQ(result.type, _STRING);
  EXPECT_EQ(result.str(), expected);
  // Yields a bare fragment without the document around it. The exponent stands directly in <mn>,
  // without the <mrow> that a power node puts around its exponent.
  EXPECT_EQ(square_to_mathml(x(), nullptr), "<msup><mrow><mi>x</mi></mrow><mn>2</mn></msup>");
}

}  // namespace
}  // namespace zarn
