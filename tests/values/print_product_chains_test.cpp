// The parser writes a*b*c as the chain *(*(a,b),c), which prints in one
// pass: the text must be the one printed node by node, in every syntax
// mode, alone and as the terms of a sum large enough to share its
// factors' texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elementary/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "values/print.h"

namespace zarn {
namespace {

struct joining_guard {
  bool saved;
  explicit joining_guard(bool enabled) : saved(print_join_product_chains(enabled)) {}
  ~joining_guard() { print_join_product_chains(saved); }
};

std::string printed_joined(const gen& g, int mode, bool joined) {
  const joining_guard guard(joined);
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = mode;
  return gen_print(g, &ctx);
}

const std::vector<std::string> chain_texts = {
    // Signs of the leading and later factors.
    "2*x*y*z", "-2*x*y*z", "2*(-x)*y*z", "x*(-y)*z", "x*y*(-z)", "-x*y*z", "(-x)*y*z", "-(x*y)*z",
    "-(-x*y)*z", "x*(-2)*y",
    // Big numbers, fractions and floats as factors.
    "123456789012345678901234567890*x^3*y*z", "-123456789012345678901234567890*x*y", "(1/2)*x*y", "-1.5*x*y",
    // Nested powers and powers of products.
    "x^2^3*y*z", "(x*y)^2*z*t", "(x^2)^3*y*z", "x^-2*y*z", "x^(1/2)*y*z", "(-x)^3*y*z", "-x^2*y*z",
    // Names shared with commands and constants.
    "sin*x*y", "D*x*y", "i*x*y", "Pi*x*y*e", "sin(x)*cos(y)*z", "x*y*sin", "x*y*i",
    // Quoted names, which need blanks around the sign between them.
    "'f' * 'g' * 'h'", "x*'g' * 'h'", "'f' * 'g'*x", "'x+1' * 'y+1' * z",
    // Quotients and inverses along the chain.
    "a*b/c*d", "a/b*c*d", "1/a*b*c", "a*b*inv(c)*d", "a*b/(c*d)*e",
    // A product led by an exact zero keeps its grouping.
    "0*i*y*z", "(0*i)*y*z", "-(0*x)*y*z",
    // Sequences, lists, strings, sums, relations and assignments as factors.
    "(a,b)*c*d", "[1,2]*x*y", "\"s\"*x*y", "x*y*(z+t)", "(x+y)*z*t", "(x=1)*y*z", "x*y*(z=1)", "(a:=2)*b*c",
    "x*y*(z%3)", "x*y*z!", "x*y - << 1 >>", "x*(y*z)*t", "((x*y)*z)*t", "2x*y*z", "2x^2*y",
    // The calculator's bare Return as a factor.
    "x*y*Return", "Return*x*y",
    // A chain deeper than the frame's room for its levels.
    "x*y*z*t*u*v*w*a*b*c*d*f*g*h*k*m*n*p*q*r*s",
};

TEST(PrintProductChains, ParsedChainsAreChains) {
  // Without chains the comparison below would show nothing.
  for (const char* text : {"2*x*y*z", "x*y*z*t*u*v*w*a*b*c*d*f*g*h*k*m*n*p*q*r*s", "-2*x*y*z"}) {
    SCOPED_TRACE(text);
    gen g = parse(text);
    if (gen_is_symbolic_of(g, fn_minus)) g = g.symb().argument;
    ASSERT_TRUE(gen_is_symbolic_of(g, fn_times));
    ASSERT_EQ(g.symb().argument.type, _VECT);
    EXPECT_TRUE(gen_is_symbolic_of(g.symb().argument.vect().front(), fn_times));
  }
}

TEST(PrintProductChains, SameTextAsNodeByNode) {
  for (const std::string& text : chain_texts) {
    SCOPED_TRACE(text);
    // As parsed, evaluated, and as each term of a sum of 40 terms.
    std::string sum = text;
    for (int k = 1; k < 40; ++k) sum += (k % 2 ? "-" : "+") + text;
    const gen values[] = {parse(text), eval_parsed(text), parse(sum), parse("[" + text + "," + text + "]")};
    for (const gen& g : values)
      for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(printed_joined(g, mode, true), printed_joined(g, mode, false));
      }
  }
}

// The texts themselves, as they read back.
TEST(PrintProductChains, Texts) {
  const struct {
    const char* input;
    const char* text;
  } cases[] = {
      {"2*x*y*z", "2*x*y*z"},
      {"-2*x*y*z", "-2*x*y*z"},
      {"x*(-y)*z", "x*(-y)*z"},
      {"x^2^3*y*z", "x^(2^3)*y*z"},
      {"'f' * 'g' * 'h'", "quote(f)*quote(g)*quote(h)"},
      {"a*b/c*d", "a*b/c*d"},
      {"(0*i)*y*z", "0*(i)*y*z"},
      {"-(0*x)*y*z", "-(0*x)*y*z"},
      {"x*y - << 1 >>", "x*y - << 1 >>"},
      {"x*y*z*t*u*v*w*a*b*c*d*f*g*h*k*m*n*p*q*r*s", "x*y*z*t*u*v*w*a*b*c*d*f*g*h*k*m*n*p*q*r*s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(printed_joined(parse(c.input), 0, true), c.text);
  }
}

}  // namespace
}  // namespace zarn
