// Powers printed in the four syntaxes read back as the same value: every
// kind of base (a call, a sum, a product, a negation, a power, a unit, a
// name) with every kind of exponent that an operator or a sign holds
// together (a fraction, a negative number, a sum, a product, a negation, a
// quotient, a complex number). The exponents are values as evaluation
// leaves them (a fraction is a number, not a quotient node), which the
// parse round trip of the fuzzing harness never builds.
#include <gtest/gtest.h>

#include <string>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "fuzz/checks.h"
#include "values/construct.h"

namespace zarn {
namespace {

gen read(const std::string& text, int mode) {
  quiet_context context(mode);
  gen value;
  EXPECT_TRUE(parse_without_error(text, value, context.get())) << "mode " << mode << ": " << text;
  return value;
}

std::string print_in(const gen& g, int mode) {
  quiet_context context(mode);
  return gen_print(g, context.get());
}

gen evaluated(const gen& g) {
  quiet_context context(0);
  return gen_eval(g, 1, context.get());
}

// The exponents, as evaluation leaves them.
vecteur exponents() {
  return {
      evaluated(read("1/6", 0)),                      // the fraction 1/6
      evaluated(read("-1/3", 0)),                     // the fraction -1/3
      gen(-2),                                        // a negative integer
      gen(-1.5),                                      // a negative float
      gen_from_complex_int(1, 2),                     // 1+2*i
      read("a+b", 0),                                 // a sum
      read("a*b", 0),                                 // a product
      read("-a", 0),                                  // a negation
      read("a/b", 0),                                 // a quotient
      read("a-1", 0),                                 // a difference
      evaluated(read("3%5", 0)),                      // a modular value (own syntax only)
      evaluated(read("-12345678901234567890", 0)),    // a negative big integer
      read("a=b", 0),                                 // an equation
      read("[1,2]", 0),                               // a list
  };
}

// The bases, read unevaluated so that each keeps its kind.
const char* const bases[] = {"abs(x)", "sin(x)", "f(x)", "sqrt(x)", "x+1", "2*x", "-x", "x^2", "x",
                             "1_m",    "3_(m/s)", "x_m", "2",      "1/2", "-3"};

// Each power prints as a text that reads back, in the same syntax, as a
// value that evaluates to the same value.
TEST(PowerRoundTrip, EveryBaseWithEveryExponentReadsBack) {
  for (const char* base_text : bases) {
    for (const gen& exponent : exponents()) {
      const gen power = gen_symbolic(fn_pow, gen_from_vecteur(vecteur_of2(read(base_text, 0), exponent)));
      for (int mode = 0; mode <= 3; ++mode) {
        // Only the own syntax reads a modular value back (% is irem or the
        // percent sign in the others).
        if (mode != 0 && exponent.type == _MODULAR) continue;
        const std::string printed = print_in(power, mode);
        const gen again = read(printed, mode);
        EXPECT_EQ(print_in(evaluated(again), 0), print_in(evaluated(power), 0)) << "mode " << mode << ": " << printed;
        // The value read back may be built otherwise (-1.5 reads as the
        // negation of 1.5, which prints grouped): its own text is stable.
        const std::string reprinted = print_in(again, mode);
        EXPECT_EQ(print_in(read(reprinted, mode), mode), reprinted) << "mode " << mode << ": " << printed;
      }
    }
  }
}

// The printed forms of the family, in the own syntax: a fractional, complex
// or compound exponent of a call keeps its parentheses (abs(x)^1/6 read
// back as abs(x)/6), and a call base stays bare.
TEST(PowerRoundTrip, ExponentsOfACallKeepTheirParentheses) {
  struct row {
    const char* text;  // evaluated in the own syntax
    const char* printed;
  };
  const row rows[] = {
      {"abs(x)^(1/6)", "abs(x)^(1/6)"},
      {"sin(x)^(-1/3)", "(sin(x)^(1/3))^-1"},
      {"sin(x)^(2/3)", "(sin(x)^(1/3))^2"},
      {"ln(x)^(1+2*i)", "ln(x)^(1+2*i)"},
      {"sin(x)^(-2)", "sin(x)^-2"},
      {"sin(x)^(a+b)", "sin(x)^(a+b)"},
      {"x^(1/6)", "x^(1/6)"},
      {"(x+1)^(1/6)", "(x+1)^(1/6)"},
  };
  for (const row& r : rows) {
    quiet_context context(0);
    const gen value = gen_eval(read(r.text, 0), 1, context.get());
    EXPECT_EQ(gen_print(value, context.get()), r.printed) << r.text;
  }
}

}  // namespace
}  // namespace zarn
