/*
 * Builds presentation MathML as strings by recursive descent over a value, and wraps the result in
 * an XHTML document for the command. The three-argument gen2mathml chooses by type tag and sends
 * symbolic nodes to node_to_mathml, which chooses by operator and argument shape among the sum,
 * product, power and special-form helpers. Those helpers come back to gen2mathml through M for
 * their operands. The SVG accumulator travels beside this recursion by reference, but M starts a
 * new one, so drawings survive only along a path of lists. The arith and command references
 * compared here, and the two defined here, must be registered before use.
 */
#include "export/mathml.h"
#include "platform/startup_code.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "elementary/commands.h"
#include "export/spreadsheet_html.h"
#include "export/xml_text.h"
#include "calculus/commands.h"
#include "calculus/limit.h"
#include "integration/commands.h"
#include "arith/vector_ops.h"
#include "plot/graphic.h"
#include "arith/fraction_pair.h"
#include "files/session_files.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

function_ref fn_mathml, fn_spread2mathml;

namespace {

constexpr int function_name_token = 1;

// Recursive step of the helpers. The overload it calls supplies a temporary svg_text, so a graphic
// object reached through M leaves its printed text but no drawing.
std::string M(const gen& g, const eval_context* ctx) { return gen2mathml(g, ctx); }

// The printed form of g, XML-escaped.
std::string P(const gen& g, const eval_context* ctx) { return xml_escape(gen_print(g, ctx)); }

// The name of an operator in the context's language, XML-escaped.
std::string operator_name(const function_ref& f, const eval_context* ctx) {
  return xml_escape(function_name_in_language(*f.object, ctx));
}

// f is the command of `command`: the same object, or an alias of it (the
// same handler under another name, such as somme for sum).
bool is_command(const function_ref& f, const function_ref& command) {
  if (f == command) return true;
  // Aliases are distinct objects sharing one handler. A null handler must not count as a match, or
  // two functions without handlers would pass for the same command.
  const eval_handler handler = function_ref_eval_handler(command);
  return handler && function_ref_eval_handler(f) == handler;
}

bool is_node_of(const gen& g, const function_ref& command) {
  return g.type == _SYMB && is_command(g.symb().operation, command);
}

// The limit, sum and four-argument integral forms write their body through this, so the reader
// sees the evaluated expression, while bounds and variables are written as stored.
gen evaluated(const gen& g, const eval_context* ctx) { return gen_eval_default_level(g, ctx); }

// The number text of a double: its printed form, except that a non-zero
// double below 1e-5 in magnitude is written in scientific form whatever
// the context's float format, so that no non-zero number reads as 0.
std::string double_text(const gen& g, const eval_context* ctx) {
  const double d = g.dbl;
  std::string text = gen_print(g, ctx);
  // Text that already has an exponent is kept as printed. With 3 digits in the context, 0.00000123
  // printed in fixed form becomes 1.23e-06 here.
  if (d != 0 && std::fabs(d) < 1e-5 && text.find_first_of("eE") == std::string::npos) {
    // The digit count is clamped to 1..14 because the stream precision below is one less, and must
    // not go negative: scientific form already writes one digit before the point.
    int digits = eval_context_decimal_digits(ctx);
    if (digits < 1) digits = 1;
    if (digits > 14) digits = 14;
    std::ostringstream out;
    // Without the classic locale, the process's global locale could put a comma in place of the
    // decimal point.
    out.imbue(std::locale::classic());
    out.precision(digits - 1);
    out << std::scientific << d;
    text = out.str();
  }
  return xml_escape(text);
}

std::string number_text(const gen& g, const eval_context* ctx) {
  return g.type == _DOUBLE_ ? double_text(g, ctx) : P(g, ctx);
}

// For 3-2i the pieces are 3, a minus sign, 2 and i. The sign is written separately from the
// magnitude, which is why the imaginary part goes through gen_abs later.
std::string complex_to_mathml(const gen& g, const eval_context* ctx) {
  const gen re = gen_re(g, ctx), im = gen_im(g, ctx);
  const bool re_zero = gen_is_zero(re);
  std::string out;
  if (!re_zero) out = "<mn>" + number_text(re, ctx) + "</mn>";
  // A zero imaginary part ends the text here, so a real value stored as complex shows no i.
  if (gen_is_zero(im)) return out;
  const bool im_nonnegative = gen_is_positive(im, ctx);
  if (!im_nonnegative)
    out += "<mo>-</mo>";
  else if (!re_zero)
    out += "<mo>+</mo>";
  // A coefficient of 1 or -1 is left out, giving i or -i, since its sign has been written already.
  if (!gen_is_one(im) && !gen_is_one(gen_neg(im))) out += "<mn>" + number_text(gen_abs(im, ctx), ctx) + "</mn>";
  return out + "<mi>i</mi>";
}

std::string identifier_to_mathml(const gen& g, const eval_context* ctx) {
  // Named entities such as this one are resolved by the MathML DTD that the document head refers
  // to; a fragment used elsewhere depends on its host knowing them.
  if (g == symbol_infinity) return "<mn>&infin;</mn>";
  if (g == symbol_pi) return "<mi>&pi;</mi>";
  if (g == symbol_undef) return "<mo>,</mo><mi>undef</mi>";
  return "<mi>" + P(g, ctx) + "</mi>";
}

std::string matrix_to_mathml(const vecteur& rows, const eval_context* ctx) {
  if (rows.empty()) return "()";
  // The first row fixes the width, and the loops index every row up to it. Callers must therefore
  // pass rows that are all vectors of equal length, which the vecteur_is_matrix test in gen2mathml
  // is there to establish.
  const std::size_t columns = rows.front().vect().size();
  std::string out = "<mrow><mo>(</mo><mtable>";
  for (const gen& row : rows) {
    out += "<mtr>";
    for (std::size_t j = 0; j < columns; ++j) out += "<mtd>" + M(row.vect()[j], ctx) + "</mtd>";
    out += "</mtr>";
  }
  return out + "</mtable><mo>)</mo></mrow>";
}

std::string list_to_mathml(const vecteur& v, svg_text& svg, const eval_context* ctx) {
  std::string out = "<mo>[</mo>";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += "<mo>,</mo>";
    // Passes svg on instead of using M, so the drawings of graphic elements, nested lists
    // included, reach the caller in list order.
    out += gen2mathml(v[i], svg, ctx);
  }
  return out + "<mo>]</mo>";
}

// ---------------------------------------------------------------------------
// Sums, products and powers

std::string sum_to_mathml(const vecteur& terms, const eval_context* ctx) {
  // Each term brings its own sign, so the loop must decide between minus and plus before writing
  // it. The terms x, -(a+b), -3 come out as x-(a+b)-3.
  const std::string plus = operator_name(fn_plus, ctx);
  std::string out;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const gen& t = terms[i];
    if (gen_is_symbolic_of(t, fn_minus)) {
      const gen& negated = t.symb().argument;
      // A negated sum needs parentheses, because the minus would otherwise bind to its first term
      // alone.
      if (is_node_of(negated, fn_plus))
        out += "<mo>-</mo><mrow><mo>(</mo>" + M(negated, ctx) + "<mo>)</mo></mrow>";
      else
        out += "<mo>-</mo><mrow>" + M(negated, ctx) + "</mrow>";
    } else if (gen_is_plain_integer(t) && !gen_is_positive(t, ctx)) {
      // A negative term carries its own minus, and no plus sign.
      out += "<mo>-</mo><mn>" + P(gen_neg(t), ctx) + "</mn>";
    } else {
      // The first term gets no leading plus.
      if (i) out += "<mo>" + plus + "</mo>";
      out += M(t, ctx);
    }
  }
  return out;
}

// Whether a factor written after another one needs a times sign: numbers
// (after evaluation) and quotients do; anything else is juxtaposed.
bool needs_times_sign(const gen& f, const eval_context* ctx) {
  // Two numbers side by side would read as one: 2, x, 3 is written 2x*3, not 2x3. The test is on
  // the evaluated factor, so an identifier that holds a number also gets the sign.
  if (gen_is_all_numeric(evaluated(f, ctx))) return true;
  return f.type == _SYMB && function_name_in_language(*f.symb().operation.object, ctx) == "/";
}

// A list of factors; a list of one factor is written alone when
// `single_alone`, "<mn>1</mn>" stands for no factor.
std::string factors_to_mathml(const vecteur& factors, bool single_alone, const eval_context* ctx) {
  // Reached for the numerator when a product starts with an inverse: inv(b) alone becomes 1 over
  // b.
  if (factors.empty()) return "<mn>1</mn>";
  // This shortcut skips the parentheses below, so it suits places where the surrounding element
  // already groups the factor.
  if (single_alone && factors.size() == 1) return M(factors.front(), ctx);
  std::string out;
  for (std::size_t i = 0; i < factors.size(); ++i) {
    const gen& f = factors[i];
    if (i && needs_times_sign(f, ctx)) out += "<mo>*</mo>";
    // Sums and negations bind more loosely than the product, so they are parenthesised, as is a
    // complex number with both parts non-zero, which prints like a sum.
    if (is_node_of(f, fn_plus) || gen_is_symbolic_of(f, fn_minus))
      out += " <mo>(</mo>" + M(f, ctx) + " <mo>)</mo>";
    else if (f.type == _COMPLEX && !gen_is_zero(gen_re(f, ctx)) && !gen_is_zero(gen_im(f, ctx)))
      out += "<mo>(</mo>" + M(f, ctx) + "<mo>)</mo>";
    else
      out += M(f, ctx);
  }
  return out;
}

// For either side of a fraction bar. The bar groups its content, so a lone a+b needs no
// parentheses there.
std::string fraction_factors_to_mathml(const vecteur& factors, const eval_context* ctx) {
  return factors_to_mathml(factors, true, ctx);
}

// For factors outside a fraction. A lone sum keeps its parentheses, because a fraction and a times
// sign may stand before it.
std::string product_factors_to_mathml(const vecteur& factors, const eval_context* ctx) {
  return factors_to_mathml(factors, false, ctx);
}

// The factors in order, each run of inverses closing a fraction over the
// factors before it.
std::string product_to_mathml(const vecteur& factors, const eval_context* ctx) {
  vecteur numerator, denominator;
  std::string out;
  // Captures the two lists by reference and reads them when called, so it must run before they are
  // cleared.
  const auto fraction_text = [&]() {
    return "<mfrac><mrow>" + fraction_factors_to_mathml(numerator, ctx) + "</mrow><mrow>" +
           fraction_factors_to_mathml(denominator, ctx) + "</mrow></mfrac>";
  };
  for (const gen& f : factors) {
    if (is_node_of(f, fn_inv)) {
      denominator.push_back(f.symb().argument);
      continue;
    }
    // An ordinary factor after a run of inverses closes the fraction. For a, inv(b), c, the
    // arrival of c writes a/b and a times sign, empties both lists, and c starts the next
    // numerator, giving a/b*c.
    if (!denominator.empty()) {
      out += fraction_text() + "<mo>*</mo>";
      numerator.clear();
      denominator.clear();
    }
    numerator.push_back(f);
  }
  // Reached when the last factor was not an inverse, so the pending factors follow any finished
  // fractions on the line. Otherwise the final fraction is still open and is written below.
  if (denominator.empty()) return out + product_factors_to_mathml(numerator, ctx);
  return out + fraction_text();
}

bool is_minus_one_half(const gen& x) {
  // The exponent can be the shared constant or an explicit fraction -1/2; both must select the
  // inverse root form.
  if (x == const_minus_half) return true;
  return x.type == _FRAC && x.frac().num == gen(-1) && x.frac().den == gen(2);
}

std::string power_to_mathml(const gen& base, const gen& exponent, const eval_context* ctx) {
  if (exponent == const_half) return "<msqrt>" + M(base, ctx) + "</msqrt>";
  if (is_minus_one_half(exponent)) return "<mfrac><mn>1</mn><msqrt>" + M(base, ctx) + "</msqrt></mfrac>";
  // A node applied to one plain argument, f(x) written f[x], goes without
  // parentheses; other nodes and fractions get them.
  bool grouped = base.type == _FRAC;
  if (base.type == _SYMB) {
    const gen& a = base.symb().argument;
    // A sum a+b holds a vector of two terms, so (a+b)^2 is grouped. An argument that is not a
    // vector at all, as x in sin(x), is grouped too, giving (sin(x))^2.
    grouped = !(a.type == _VECT && a.vect().size() == 1 && a.vect().front().type != _VECT);
  }
  if (grouped)
    return "<msup><mrow><mo>(</mo>" + M(base, ctx) + "<mo>)</mo></mrow><mrow>" + M(exponent, ctx) + "</mrow></msup>";
  return "<msup><mrow>" + M(base, ctx) + "</mrow><mrow>" + M(exponent, ctx) + "</mrow></msup>";
}

// ---------------------------------------------------------------------------
// Special forms

std::string relation_to_mathml(const gen& a, const std::string& op, const eval_context* ctx) {
  // With no operand list there is nothing to put the sign between, so the argument is written as
  // plain printed text.
  if (a.type != _VECT) return "<mi>" + P(a, ctx) + "</mi>";
  const vecteur& v = a.vect();
  if (v.empty()) return "";
  // Equality is recognised by the exact text of op, so this string must stay the same as the one
  // special_form_to_mathml passes for fn_equal.
  const bool equality = op == "<mo>=</mo>";
  const gen& first = v.front();
  std::string out;
  // Sides of an equality are written bare. In the other relations a symbolic side is
  // parenthesised, as in (x+1)<y, and so is a first number that does not test as positive.
  if (first.type == _FRAC || first.type == _IDNT || (first.type != _SYMB && gen_is_positive(first, ctx)) || equality)
    out = M(first, ctx);
  else
    out = "<mo>(</mo>" + M(first, ctx) + "<mo>)</mo>";
  for (std::size_t i = 1; i < v.size(); ++i) {
    if (v[i].type != _SYMB || equality)
      out += op + M(v[i], ctx);
    else
      out += op + "<mo>(</mo>" + M(v[i], ctx) + "<mo>)</mo>";
  }
  return out;
}

std::string derivative_to_mathml(const gen& a, const eval_context* ctx) {
  // A list is read as expression first, variable last, and gives the partial derivative fraction.
  // A bare expression names no variable and takes a prime instead.
  if (a.type == _VECT && !a.vect().empty())
    return "<mfrac><mrow><mo>&part;</mo><mo>(</mo>" + M(a.vect().front(), ctx) +
           "<mo>)</mo></mrow><mrow><mo>&part;</mo>" + M(a.vect().back(), ctx) + "</mrow></mfrac>";
  return "<msup><mrow><mo>(</mo>" + M(a, ctx) + "<mo>)</mo></mrow><mi>'</mi></msup>";
}

std::string integral_to_mathml(const gen& a, const eval_context* ctx) {
  const std::string sign = "<mo>&int;</mo>";
  if (a.type != _VECT) return sign + M(a, ctx);
  const vecteur& v = a.vect();
  // The count tells the form: integrand, then variable, then the two bounds. integrate(f,x,0,1)
  // has v[2]=0 and v[3]=1 as lower and upper limits of the sign.
  switch (v.size()) {
    case 1:
      return sign + M(v[0], ctx);
    case 2:
      return sign + M(v[0], ctx) + "<mi>d</mi>" + M(v[1], ctx);
    case 4:
      return "<msubsup>" + sign + "<mi>" + P(v[2], ctx) + "</mi><mi>" + P(v[3], ctx) + "</mi></msubsup>" +
             M(evaluated(v[0], ctx), ctx) + "<mi>d</mi><mi>" + P(v[1], ctx) + "</mi>";
    default:
      return sign;
  }
}

std::string assignment_to_mathml(const gen& a, const eval_context* ctx) {
  const std::string op = "<mi>:=</mi>";
  if (!is_pair(a)) return op + "<mo>(</mo>" + M(a, ctx) + "<mo>)</mo>";
  // The pair stores the value before the target, the reverse of the written order target:=value.
  const gen& value = a.vect()[0];
  const gen& target = a.vect()[1];
  if (value.type == _DOUBLE_) return M(target, ctx) + op + "<mo>(</mo>" + M(value, ctx) + "<mo>)</mo>";
  return M(target, ctx) + op + M(value, ctx);
}

std::string limit_approach_to_mathml(const gen& x, const eval_context* ctx) {
  if (gen_is_symbolic_of(x, fn_equal)) {
    const gen& a = x.symb().argument;
    // The mrow keeps the approach a single element, as munder and msup each take exactly two
    // children.
    if (is_pair(a)) return "<mrow>" + M(a.vect()[0], ctx) + "<mo>&rarr;</mo>" + M(a.vect()[1], ctx) + "</mrow>";
  }
  return M(x, ctx);
}

std::string limit_to_mathml(const gen& a, const eval_context* ctx) {
  const std::string lim = "<mo>lim</mo>";
  if (a.type != _VECT) return lim + M(a, ctx);
  const vecteur& v = a.vect();
  if (v.size() == 1) return lim + M(v[0], ctx);
  // The accepted lists are body, approach and an optional direction; other lengths give the bare
  // operator name.
  if (v.size() != 2 && v.size() != 3) return lim;
  const std::string body = M(evaluated(v[0], ctx), ctx);
  const std::string approach = limit_approach_to_mathml(v[1], ctx);
  if (v.size() == 3) {
    const gen& direction = v[2];
    if (gen_is_one(direction))
      return "<munder>" + lim + "<mrow><msup>" + approach + "<mo>+</mo></msup></mrow></munder>" + body;
    // Detects -1 by adding 1 and evaluating, so a direction that is still an unevaluated
    // expression equal to -1 is recognised as well. A direction that is neither 1 nor -1 falls
    // through to the two-sided form.
    if (gen_is_zero(evaluated(gen_add_ctx(direction, gen(1), ctx), ctx)))
      return "<munder>" + lim + "<mrow><msup>" + approach + "<mo>-</mo></msup></mrow></munder>" + body;
  }
  return "<munder>" + lim + approach + "</munder>" + body;
}

std::string sum_node_to_mathml(const gen& g, const eval_context* ctx) {
  const gen& a = g.symb().argument;
  // The layout needs term, index, lower and upper bound. sum(k^2,k,1,n) puts k=1 under the sigma,
  // n over it and k^2 after it; another argument shape is written as its printed text.
  if (!is_list_of(a, 4)) return "<mtext>" + P(g, ctx) + "</mtext>";
  const vecteur& v = a.vect();
  return "<munderover><mi>&Sigma;</mi><mrow>" + M(v[1], ctx) + "<mo>=</mo>" + M(v[2], ctx) + "</mrow><mrow>" +
         M(v[3], ctx) + "</mrow></munderover>" + M(evaluated(v[0], ctx), ctx);
}

// Relations are matched by the reference itself, the other operators also through aliases that
// share a handler.
std::string special_form_to_mathml(const symbolic_node& s, const eval_context* ctx) {
  const function_ref& op = s.operation;
  const gen& a = s.argument;
  if (op == fn_equal) return relation_to_mathml(a, "<mo>=</mo>", ctx);
  if (op == fn_less_equal) return relation_to_mathml(a, "<mo>&le;</mo>", ctx);
  if (op == fn_greater_equal) return relation_to_mathml(a, "<mo>&ge;</mo>", ctx);
  if (op == fn_less) return relation_to_mathml(a, "<mo>&lt;</mo>", ctx);
  if (op == fn_greater) return relation_to_mathml(a, "<mo>&gt;</mo>", ctx);
  if (is_command(op, fn_re)) return "<mi>Re</mi><mrow><mo>(</mo>" + M(a, ctx) + "<mo>)</mo></mrow>";
  if (is_command(op, fn_im)) return "<mi>Im</mi><mrow><mo>(</mo>" + M(a, ctx) + "<mo>)</mo></mrow>";
  if (is_command(op, fn_exp)) return "<msup><mi>e</mi><mrow>" + M(a, ctx) + "</mrow></msup>";
  if (is_command(op, fn_sqrt)) return "<msqrt>" + M(a, ctx) + "</msqrt>";
  if (is_command(op, fn_integrate)) return integral_to_mathml(a, ctx);
  if (is_command(op, fn_diff)) return derivative_to_mathml(a, ctx);
  if (is_command(op, fn_sto)) return assignment_to_mathml(a, ctx);
  if (is_command(op, fn_limit)) return limit_to_mathml(a, ctx);
  // Fallback for an operator that has a tex_printer but no case above: its printed form goes out
  // as text on one line.
  std::string text = xml_escape(symbolic_node_print(s, ctx));
  newlines_to_blanks(text);
  return "<mtext>" + text + "</mtext>";
}

// ---------------------------------------------------------------------------
// Nodes

std::string node_to_mathml(const symbolic_node& s, svg_text& svg, const eval_context* ctx) {
  const function_ref& op = s.operation;
  // The raw name is kept for the comparison with "/", and the escaped one is used for output.
  const std::string plain_name = function_name_in_language(*op.object, ctx);
  const std::string name = xml_escape(plain_name);
  const bool quotient = plain_name == "/";
  const gen& a = s.argument;
  // Quotients are held back from the special forms even when their operator has a tex_printer, so
  // that they reach the fraction layout below.
  if (!quotient && op.object->tex_printer) return special_form_to_mathml(s, ctx);
  if (op == fn_pnt) {
    // The drawing goes into the caller's accumulator, labels apart from elements, while the
    // formula receives just the printed text of the object.
    svg.elements += graphic_node_to_svg(s, svg.labels, ctx);
    return "<mtext>" + xml_escape(symbolic_node_print(s, ctx)) + "</mtext>";
  }
  if (a.type == _VECT) {
    const vecteur& v = a.vect();
    if (v.empty()) return "<mi>" + name + "()</mi>";
    // A first element that is itself a vector means the argument is one matrix or list of lists,
    // not several arguments, so it skips to the one-argument forms below.
    if (v.front().type != _VECT) {
      if (is_command(op, fn_plus)) return sum_to_mathml(v, ctx);
      if (is_command(op, fn_times)) return product_to_mathml(v, ctx);
      // A power or quotient without exactly two operands is written as an ordinary function
      // application.
      if (is_command(op, fn_pow) && v.size() == 2) return power_to_mathml(v[0], v[1], ctx);
      if (quotient && v.size() == 2)
        return "<mfrac><mrow>" + M(v[0], ctx) + "</mrow><mrow>" + M(v[1], ctx) + "</mrow></mfrac>";
      // A function application; the arguments are separated by bare commas.
      std::string out = "<mi>" + name + "</mi><mrow><mo>(</mo>";
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ",";
        out += M(v[i], ctx);
      }
      return out + "<mo>)</mo></mrow>";
    }
  }
  // One argument (a list of lists counts as one).
  if (op == fn_minus || is_command(op, fn_plus)) {
    // Inverses and powers bind tighter than the sign, so -x^2 stays bare, while a product or sum
    // as operand gives -(...).
    if (a.type == _SYMB && !is_command(a.symb().operation, fn_inv) && !is_command(a.symb().operation, fn_pow))
      return "<mo>" + name + "</mo><mrow><mo>(</mo>" + M(a, ctx) + "<mo>)</mo></mrow>";
    return "<mo>" + name + "</mo>" + M(a, ctx);
  }
  if (is_command(op, fn_inv)) return "<mfrac><mrow><mn>1</mn></mrow><mrow>" + M(a, ctx) + "</mrow></mfrac>";
  return "<mi>" + name + "</mi><mrow><mo>(</mo>" + M(a, ctx) + "<mo>)</mo></mrow>";
}

}  // namespace

std::string gen2mathml(const gen& g, svg_text& svg, const eval_context* ctx) {
  // Runs at each level of the recursion, since helpers come back here for nested operands: deep
  // nesting is caught by the depth check and a long conversion can be interrupted.
  check_stack_depth();
  check_user_interruption();
  switch (g.type) {
    case _SMALLINT_:
    case _BIGINT:
      return "<mn>" + P(g, ctx) + "</mn>";
    case _DOUBLE_:
      // A floating zero keeps a decimal point to differ from the integer 0. Negative zero compares
      // equal to 0 and loses its sign here.
      if (g.dbl == 0) return "<mn>0.0</mn>";
      return "<mn>" + double_text(g, ctx) + "</mn>";
    case _COMPLEX:
      return complex_to_mathml(g, ctx);
    case _POLYNOME:
      return "<mi>polynome</mi>";
    case _IDNT:
      return identifier_to_mathml(g, ctx);
    case _VECT: {
      const vecteur& v = g.vect();
      // Tested before the matrix case, because a spreadsheet is also a vector of rows and would
      // otherwise lose its table form. The result is an HTML table, not MathML.
      if (g.subtype == VECT_SPREADSHEET) return spreadsheet_to_html_table(v, 1, ctx);
      if (vecteur_is_matrix(v)) return matrix_to_mathml(v, ctx);
      return list_to_mathml(v, svg, ctx);
    }
    case _SYMB:
      // Sums and absolute values are taken out before node_to_mathml, which would write them by
      // its general rules.
      if (is_node_of(g, fn_sum)) return sum_node_to_mathml(g, ctx);
      if (is_node_of(g, fn_abs))
        return "<mo>&VerticalBar;</mo>" + M(g.symb().argument, ctx) + "<mo>&VerticalBar;</mo>";
      return node_to_mathml(g.symb(), svg, ctx);
    case _FRAC:
      return "<mfrac><mrow>" + M(g.frac().num, ctx) + "</mrow><mrow>" + M(g.frac().den, ctx) + "</mrow></mfrac>";
    case _EXT:
    case _ROOTOF:
      return "";
    case _STRING:
      return "<mi>" + xml_escape(g.str()) + "</mi>";
    case _FUNCTION:
      return "<mi>" + P(g, ctx) + "</mi>";
    case _MODULAR:
      return M(g.pair()[0], ctx) + "<mo>%</mo>" + M(g.pair()[1], ctx);
    case _USERTYPE:
      return "<mi>" + xml_escape(g.user().texprint(ctx)) + "</mi>";
    default:
      // This call has to raise, as no value is returned after it.
      raise_bad_argument_type_msg("MathMl convert " + gen_print(g, ctx));
  }
}

std::string gen2mathml(const gen& g, const eval_context* ctx) {
  svg_text dropped;
  return gen2mathml(g, dropped, ctx);
}

std::string mathml_document(const gen& g, const eval_context* ctx) {
  // The leading std::string makes the chain a string concatenation, since two character arrays
  // cannot be added. The formula goes through M, so the document holds no SVG.
  return std::string(mathml_document_head) + "\n" + mathml_display_start + "\n\n" + M(g, ctx) + "\n\n" +
         mathml_display_end + "<br/>\n" + mathml_document_foot + "\n";
}

std::string square_to_mathml(const gen& x, const eval_context* ctx) {
  return "<msup><mrow>" + M(x, ctx) + "</mrow><mn>2</mn></msup>";
}

gen write_document_file(const std::string& name, const std::string& text) {
  // A text from mathml_document already ends with a line end, so its file ends with two.
  if (!replace_file_contents(name, text + "\n")) raise_bad_argument_value_msg("Unable to open file " + name);
  return gen(1);
}

gen cmd_mathml(const gen& args, const eval_context* ctx) {
  // Only a string in second place selects the file form. Otherwise the whole argument is
  // converted, so mathml(x,2) gives the document of the sequence x,2.
  if (is_sequence(args) && args.vect().size() > 1 && args.vect()[1].type == _STRING) {
    // Comes first so that a refused call neither evaluates nor formats anything.
    require_not_secure_mode();
    return write_document_file(args.vect()[1].str(), mathml_document(args.vect()[0], ctx));
  }
  return gen_from_string(mathml_document(args, ctx));
}

ZARN_STARTUP_CODE void register_mathml_commands() {
  // Static because its address is handed to the registration and the object must outlive this
  // call.
  static const unary_function_eval mathml_object(cmd_mathml, "mathml");
  fn_mathml = function_ref_register(&mathml_object, 0, function_name_token);
  static const unary_function_eval spread2mathml_object(cmd_spread2mathml, "spread2mathml");
  fn_spread2mathml = function_ref_register(&spread2mathml_object, 0, function_name_token);
}

}  // namespace zarn
