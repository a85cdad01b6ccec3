// A long run of terms inside a call's parentheses (a polynomial's expanded
// text) is read as one operand: the values, statuses and messages must be
// the ones the parser gives token by token, whatever surrounds the run and
// whatever it holds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "input/parse.h"
#include "session/context.h"
#include "test_util.h"
#include "values/function_ref.h"
#include "values/print.h"

namespace zarn {
namespace {

struct runs_guard {
  bool saved;
  explicit runs_guard(bool enabled) : saved(parse_read_term_runs(enabled)) {}
  ~runs_guard() { parse_read_term_runs(saved); }
};

// Everything that tells two parsed values apart: tags, subtypes, the
// operators with their quoting, the very identifier records, the numbers'
// texts.
void shape_of(const gen& g, std::string& out) {
  out += "<" + std::to_string(g.type) + "." + std::to_string(g.subtype);
  switch (g.type) {
    case _SMALLINT_: out += ":" + std::to_string(g.val); break;
    case _IDNT: out += ":" + std::to_string(reinterpret_cast<std::uintptr_t>(g.ref)); break;
    case _SYMB:
      out += ":" + g.symb().operation.name() + (g.symb().operation.quoted ? "'" : "");
      shape_of(g.symb().argument, out);
      break;
    case _VECT:
      for (const gen& e : g.vect()) shape_of(e, out);
      break;
    default: out += ":" + gen_print(g, nullptr); break;
  }
  out += ">";
}

struct parse_outcome {
  int status = 0;
  bool syntax_error = false;
  std::string message, unread, shapes, printed, parse_error_token;
  int parse_error_line = 0;
};

parse_outcome parsed(const std::string& text, bool runs, int mode) {
  const runs_guard guard(runs);
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = mode;
  const parsed_commands p = parse_input_commands(text, &ctx);
  parse_outcome o;
  o.status = p.status;
  o.syntax_error = p.syntax_error;
  o.message = p.message;
  o.unread = p.unread_text;
  for (const gen& c : p.commands) {
    shape_of(c, o.shapes);
    o.printed += gen_print(c, &ctx) + "\n";
  }
  o.parse_error_line = eval_context_parse_error_line(&ctx);
  o.parse_error_token = eval_context_parse_error_token(&ctx);
  return o;
}

void expect_same(const std::string& text, int mode = 0) {
  SCOPED_TRACE(text.substr(0, 160));
  SCOPED_TRACE(mode);
  const parse_outcome a = parsed(text, true, mode), b = parsed(text, false, mode);
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.syntax_error, b.syntax_error);
  EXPECT_EQ(a.message, b.message);
  EXPECT_EQ(a.unread, b.unread);
  EXPECT_EQ(a.shapes, b.shapes);
  EXPECT_EQ(a.printed, b.printed);
  EXPECT_EQ(a.parse_error_line, b.parse_error_line);
  EXPECT_EQ(a.parse_error_token, b.parse_error_token);
}

// A run of random terms: signed, big and zero-led coefficients, names with
// digits and underscores, powers.
std::string random_run(std::mt19937& rng, int terms, const std::vector<std::string>& names) {
  std::string s;
  for (int k = 0; k < terms; ++k) {
    const bool minus = rng() % 2 == 0;
    if (minus) s += "-";
    else if (k > 0) s += "+";
    bool first = true;
    switch (rng() % 5) {
      case 0: s += std::to_string(rng() % 1000 + 1); first = false; break;
      case 1: s += "123456789012345678901234567890"; first = false; break;
      case 2: s += "0" + std::to_string(rng() % 7 + 1); first = false; break;
      default: break;
    }
    const int factors = static_cast<int>(rng() % 4) + (first ? 1 : 0);
    for (int f = 0; f < factors; ++f) {
      if (!first) s += "*";
      first = false;
      s += names[rng() % names.size()];
      if (rng() % 2) s += "^" + std::to_string(rng() % 20 + 1);
    }
    if (first) s += "1";
  }
  return s;
}

TEST(TermRuns, RandomRunsGiveTheParsersValues) {
  std::mt19937 rng(20261228);
  const std::vector<std::string> names = {"x", "y", "z", "t", "x1", "a_2", "abc"};
  const unsigned long before = parse_term_runs_read();
  for (int k = 0; k < 12; ++k) {
    const std::string a = random_run(rng, 40, names), b = random_run(rng, 30, names);
    expect_same("gcd(" + a + "," + b + ")");
    expect_same("f(" + a + ")");
  }
  // The comparison above is not empty: the runs were read directly.
  EXPECT_GE(parse_term_runs_read() - before, 12u * 3);
}

// The run at the places of a text where it is read directly, where it is
// not, and around errors.
TEST(TermRuns, EveryPlaceGivesTheParsersValues) {
  std::mt19937 rng(7);
  const std::string r = random_run(rng, 30, {"x", "y", "z"});
  const std::string m = "-" + random_run(rng, 30, {"x", "y"});
  const std::string places[] = {
      "gcd(R,M)", "f(R)", "f(a,R)", "f(R,a)", "f(sin(x),R,M)", "f(g(R),M)", "f(R,,M)", "f(a*b+c,R)", "f(-R)",
      "f(R)+R", "f(R)^2", "f(R)(M)", "(R)", "[R,M]", "{R}", "R", "a,R", "f(R=0)", "f(a=1,R)", "f(a:=1,R)",
      "f(R,a:=1)", "x:=f(R);y:=g(M);", "f(R):=1", "f(x):={local a,R; a}", "f(x):={local a,b; R}",
      "g(x,{local a,R;a})", "g(local a,R)", "g(a,b->{local c,R;c})", "g(x:=1,R)", "g(x$2,R)",
      "f(R R)", "f(R.5)", "f(R 2)", "f(R2x)", "f(R^2)", "f(Re)", "f(R", "f(R,)", "f(,R)", "f(R))", "f(R;",
      "f(a b,R)", "f(*,R)", "f(R,+)", "f(R, M)", "f( R)", "f(R\nM)", "f(`a`,R)", "f([a],R)", "f(a->a,R)",
      "f(R) ; g(M) : h(R)", "f(2x,R)", "seq(R,M)", "x[R]", "f(R)[M]", "d(R,x)", "'f'(R)", "f('R')",
      "f(\"s\",R)", "f(R)!", "f(R,<< 1 >>)", "<< f(R) >>", "f(R,a)=g(M)", "f(R||M)",
  };
  for (const std::string& place : places) {
    std::string text;
    for (char c : place) text += c == 'R' ? r : c == 'M' ? m : std::string(1, c);
    expect_same(text);
  }
  // Outside the own syntax the parser reads every run.
  for (int mode : {1, 2, 3}) expect_same("gcd(" + r + "," + m + ")", mode);
}

// What the runs hold: names of commands and constants, numbers running on
// into names or exponents, longer operators, which the scanner reads
// differently from the run's tokens.
TEST(TermRuns, RunsHoldingOtherTokensGiveTheParsersValues) {
  std::mt19937 rng(11);
  const std::string r = random_run(rng, 30, {"x", "y"});
  const std::string inserts[] = {
      "e*x",   "i*y",   "pi*x",    "D*x",    "sin*x", "gcd*x", "float*x", "set*x",  "x**2",  "x*=2",
      "x+=2",  "x++y",  "x--y",    "x->y",   "x-<y",  "2e3*x", "2.5*x",   "1e*x",   "0x1F*x", "09*x",
      "x^-2",  "x^y",   "x^2^3",   "2^3*x",  "x.y",   "x~",    "undef*x", "infinity*x", "x_",  "_x*y",
      "x^0",   "0*x",   "-0*x",    "x*0",    "x^00",  "Digits*x", "inf*x", "true*x", "list*x", "x^123456789012",
  };
  const unsigned long before = parse_term_runs_read();
  for (const std::string& insert : inserts) {
    expect_same("f(" + r + "+" + insert + ")");
    expect_same("f(" + insert + "-" + r + ")");
    expect_same("f(" + r + "-" + insert + "," + r + ")");
  }
  // Runs of plain names and numbers only, as a run's own edge cases.
  expect_same("f(-123456789012345678901234567890*x^2*y+" + r + ")");
  expect_same("f(-x^14*y+" + r + ")");
  expect_same("f(-x*y*z+" + r + ")");
  expect_same("f(-7+" + r + ")");
  expect_same("f(" + r + "-1)");
  EXPECT_GE(parse_term_runs_read() - before, 5u);
}

// The value of a run read directly evaluates and prints as the parser's.
TEST(TermRuns, EvaluatedAndPrinted) {
  std::mt19937 rng(3);
  const std::string a = random_run(rng, 30, {"x", "y", "z"}), b = random_run(rng, 20, {"x", "y", "z"});
  for (const std::string& text : {"gcd(" + a + "," + b + ")", "factor(" + a + ")", "expand(" + b + ")"}) {
    SCOPED_TRACE(text.substr(0, 80));
    std::string on, off;
    {
      const runs_guard guard(true);
      on = gen_print(eval_parsed(text), nullptr);
    }
    {
      const runs_guard guard(false);
      off = gen_print(eval_parsed(text), nullptr);
    }
    EXPECT_EQ(on, off);
  }
}

}  // namespace
}  // namespace zarn
