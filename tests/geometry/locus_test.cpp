// Constructions read back from the input history: the function of the
// free object replays the typed statements (checked by applying it to
// seeded points and comparing with the construction typed directly), and
// the cases the history does not support; the locus of a construction
// gives back the settings it switches on every way out.
#include "geometry/construction_history.h"
#include "geometry/locus.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "elementary/sto.h"
#include "input/lexer.h"
#include "plot/graphic.h"
#include "test_util.h"

namespace zarn {
namespace locus_tests {

gen value(const std::string& s) { return eval_parsed(s); }

// Inputs typed into a session: each one joins the process-wide input
// history and is evaluated, as the front ends do; each store adds its
// signal record after it, as with a graphical front end. The histories are
// given back their earlier state afterwards.
class TypedSession : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_inputs_ = *eval_context_input_history(nullptr);
    saved_outputs_ = *eval_context_output_history(nullptr);
  }
  void TearDown() override {
    for (const char* name : {"A", "B", "C", "M", "N", "P", "f"}) value("purge(" + std::string(name) + ")");
    *eval_context_input_history(nullptr) = saved_inputs_;
    *eval_context_output_history(nullptr) = saved_outputs_;
  }
  gen type(const std::string& input) {
    const gen e = parse(input);
    eval_context_input_history(nullptr)->push_back(e);
    return eval_parsed(input);
  }

 private:
  vecteur saved_inputs_, saved_outputs_;
};

std::string rational(std::mt19937& rng) {
  std::uniform_int_distribution<int> num(-9, 9), den(1, 5);
  return "(" + std::to_string(num(rng)) + "/" + std::to_string(den(rng)) + ")";
}

// The body of the program: the locals and the statements of its block.
void block_parts(const gen& program, gen& locals, gen& statements) {
  ASSERT_EQ(program.type, _SYMB);
  const gen& body = program.symb().argument.vect().back();
  ASSERT_EQ(body.type, _SYMB);
  locals = body.symb().argument.vect()[0];
  statements = body.symb().argument.vect()[1];
}

TEST_F(TypedSession, TheMidpointAsAFunctionOfItsFirstPoint) {
  type("A:=point(0)");
  type("B:=point(1)");
  type("M:=midpoint(A,B)");
  const gen f = type("f:=as_function_of(M,A)");
  gen locals, statements;
  block_parts(f, locals, statements);
  EXPECT_EQ(text(locals), "seq[B]");
  EXPECT_EQ(text(statements), "[(B:=point(1)),return(midpoint(A,B))]");
  // Applied to seeded points, the program gives the midpoint with 1.
  std::mt19937 rng(134);
  for (int round = 0; round < 5; ++round) {
    const std::string P = "(" + rational(rng) + "+" + rational(rng) + "*i)";
    EXPECT_EQ(text(value("simplify(affix(f(point(" + P + ")))-(" + P + "+1)/2)")), "0") << P;
  }
  // The replay leaves the global B alone.
  type("B:=point(7)");
  EXPECT_EQ(text(value("affix(f(point(3)))")), "2");
  EXPECT_EQ(text(value("affix(B)")), "7");
}

TEST_F(TypedSession, PlainCommandsAreReplayedAndNamesAssignedTwiceListedTwice) {
  type("A:=point(0)");
  type("B:=point(1)");
  type("1+1");
  type("B:=point(2)");
  type("C:=point(3)");
  type("M:=midpoint(A,B)");
  gen locals, statements;
  block_parts(type("as_function_of(M,A)"), locals, statements);
  EXPECT_EQ(text(locals), "B,B,C");
  EXPECT_EQ(text(statements), "[(B:=point(1)),1+1,(B:=point(2)),(C:=point(3)),return(midpoint(A,B))]");
  // Only the latest assignment of the free object counts.
  block_parts(type("as_function_of(M,C)"), locals, statements);
  EXPECT_EQ(statements.vect().size(), 1u);
}

TEST_F(TypedSession, HistoriesWithoutTheTwoAssignmentsInOrder) {
  type("A:=point(0)");
  type("M:=midpoint(A,point(2))");
  type("A:=point(1)");
  // A was assigned again after M: no pair after its latest assignment.
  EXPECT_EQ(error_text([&] { type("as_function_of(M,A)"); }), "as_function_of Bad Argument Value");
  EXPECT_EQ(error_text([&] { type("as_function_of(M,N)"); }), "as_function_of Bad Argument Value");
  EXPECT_EQ(error_text([&] { type("as_function_of(N,A)"); }), "as_function_of Bad Argument Value");
  gen body = value("N"), found;
  EXPECT_EQ(error_text([&] { history_function_body(value("A0"), body, found, nullptr); }), "Bad Argument Value");
  EXPECT_EQ(text(found), "undef");
  // The value last assigned to the free object comes back.
  type("N:=midpoint(A,point(4))");
  body = parse("N");
  history_function_body(parse("A"), body, found, nullptr);
  EXPECT_EQ(text(found), "point(1)");
}

TEST_F(TypedSession, MalformedCallsAndRpnModeStayUnevaluated) {
  type("A:=point(0)");
  type("M:=midpoint(A,point(2))");
  EXPECT_EQ(text(type("as_function_of(M)")), "as_function_of(M)");
  EXPECT_EQ(text(type("as_function_of(M,2)")), "as_function_of(M,2)");
  EXPECT_EQ(text(type("as_function_of(M,A,A)")), "as_function_of(M,A,A)");
  rpn_mode = true;
  const gen kept = cmd_as_function_of(parse("[M,A]"), nullptr);
  rpn_mode = false;
  EXPECT_EQ(text(kept), "as_function_of(M,A)");
}

// The interactive echo, the signalling of stores and the secure flag are
// switched while locus replays a construction and come back as they were,
// after a result and after an error raised inside the replay.
TEST_F(TypedSession, LocusGivesTheSettingsBackOnEveryWayOut) {
  struct settings_row {
    bool echo, signal, secure;
  };
  const settings_row rows[] = {{true, true, false}, {false, true, true}, {true, false, false}};
  const settings_row saved{eval_context_interactive_echo(nullptr), signal_store_flag, secure_mode};
  type("P:=element(circle(0,1))");
  type("M:=midpoint(P,point(2))");
  for (const settings_row& row : rows) {
    eval_context_interactive_echo(nullptr) = row.echo;
    signal_store_flag = row.signal;
    secure_mode = row.secure;
    const gen found = type("locus(M,P)");
    EXPECT_EQ(text(pnt_geometry(found)), "circle(pnt[group[1/2,3/2],0,2*pi])");
    EXPECT_EQ(eval_context_interactive_echo(nullptr), row.echo);
    EXPECT_EQ(signal_store_flag, row.signal);
    EXPECT_EQ(secure_mode, row.secure);
  }
  // A file command in the construction is refused during the replay.
  type("P:=element(circle(0,1))");
  secure_mode = false;
  type("pwd()");
  type("M:=midpoint(P,point(2))");
  for (const settings_row& row : rows) {
    eval_context_interactive_echo(nullptr) = row.echo;
    signal_store_flag = row.signal;
    secure_mode = row.secure;
    EXPECT_EQ(error_text([&] { type("locus(M,P)"); }), "Running in secure mode Error: Bad Argument Value");
    EXPECT_EQ(eval_context_interactive_echo(nullptr), row.echo);
    EXPECT_EQ(signal_store_flag, row.signal);
    EXPECT_EQ(secure_mode, row.secure);
  }
  eval_context_interactive_echo(nullptr) = saved.echo;
  signal_store_flag = saved.signal;
  secure_mode = saved.secure;
}

// In a session context the assumptions on the replay's parameter live in
// its symbol table: none is left there, after a result or an error.
TEST(LocusInAContext, NoAssumptionOnTheParameterIsLeft) {
  eval_context ctx;
  const bool was_secure = secure_mode;
  secure_mode = false;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  const auto type = [&](const std::string& input) {
    eval_context_input_history(&ctx)->push_back(parse(input, &ctx));
    return eval_parsed(input, &ctx);
  };
  type("P:=element(segment(0,2))");
  type("M:=midpoint(P,point(2*i))");
  EXPECT_EQ(text(pnt_geometry(type("locus(M,P)"))), "group[i,1+i]");
  EXPECT_EQ(ctx.symbols.count(" t"), 0u);
  type("P:=element(circle(0,1))");
  type("pwd()");
  type("M:=midpoint(P,point(2))");
  EXPECT_EQ(error_text([&] { type("locus(M,P)"); }), "Running in secure mode Error: Bad Argument Value");
  EXPECT_EQ(ctx.symbols.count(" t"), 0u);
  EXPECT_FALSE(secure_mode);
  secure_mode = was_secure;
  eval_context_set_log_stream(nullptr, &ctx);
}

// The exact locus reports the eliminated equation on the log.
TEST_F(TypedSession, TheEquationOfAnExactLocusGoesToTheLog) {
  std::ostringstream log;
  std::ostream* const saved = eval_context_settings(nullptr).log_stream;
  eval_context_set_log_stream(&log, nullptr);
  type("P:=element(circle(0,1))");
  type("M:=midpoint(P,point(2))");
  type("locus(M,P)");
  eval_context_set_log_stream(saved, nullptr);
  EXPECT_NE(log.str().find("Equation 0 = 4*x^2-8*x+4*y^2+3\n"), std::string::npos) << log.str();
}

TEST_F(TypedSession, LocusInRpnModeStaysUnevaluated) {
  type("P:=element(circle(0,1))");
  type("M:=midpoint(P,point(2))");
  rpn_mode = true;
  const gen kept = eval_parsed("locus(M,P)");
  rpn_mode = false;
  EXPECT_EQ(text(kept), "locus(M,P)");
}

}  // namespace locus_tests
}  // namespace zarn
