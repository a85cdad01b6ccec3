// Constructions read back from the input history: the function of the
// free object replays the typed statements (checked by applying it to
// seeded points and comparing with the construction typed directly), and
// the cases the history does not support.
#include "geometry/construction_history.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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

}  // namespace locus_tests
}  // namespace zarn
