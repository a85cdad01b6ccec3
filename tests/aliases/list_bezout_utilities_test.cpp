// copy, revlist, accumulate_head_tail, zip and the extended gcds: copies
// share no storage at any level, and the Bezout cofactors stored by igcdex
// satisfy u*a + v*b = gcd(a, b) on seeded random integers.
#include "aliases/list_bezout_utilities.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "arith/arith.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"
#include "values/payloads.h"

namespace zarn {
namespace {

// True when no list or table payload of a is also one of b's.
bool shares_storage(const gen& a, const gen& b) {
  if (a.type != b.type) return false;
  if (a.type == _TABLE) return a.ref == b.ref;
  if (a.type != _VECT) return false;
  if (a.ref == b.ref) return true;
  for (std::size_t i = 0; i < a.vect().size() && i < b.vect().size(); ++i)
    if (shares_storage(a.vect()[i], b.vect()[i])) return true;
  return false;
}

TEST(Copy, NewStorageAtEveryLevelSubtypesKept) {
  const gen nested = list({list({gen(1), list({gen(2)}, VECT_SET)}), gen(3)}, VECT_SEQUENCE);
  const gen c = cmd_copy(nested);
  EXPECT_EQ(text(c), text(nested));
  EXPECT_FALSE(shares_storage(nested, c));
  EXPECT_EQ(c.subtype, VECT_SEQUENCE);
  EXPECT_EQ(c.vect()[0].vect()[1].subtype, VECT_SET);
  // A change in place of the copy leaves the argument alone.
  c.vect()[0].vect()[0] = gen(9);
  EXPECT_EQ(text(nested.vect()[0].vect()[0]), "1");
  const gen table = eval_parsed("table(1=2)");
  const gen t = cmd_copy(table);
  EXPECT_NE(t.ref, table.ref);
  EXPECT_EQ(text(t), text(table));
  const gen e = eval_parsed("x+1");
  EXPECT_EQ(cmd_copy(e).ref, e.ref);
}

TEST(Revlist, ReversedWithTheSubtype) {
  EXPECT_EQ(text(cmd_revlist(ints({1, 2, 3}))), "[3,2,1]");
  const gen s = cmd_revlist(seq({gen(1), gen(2)}));
  EXPECT_EQ(s.subtype, VECT_SEQUENCE);
  EXPECT_EQ(text(gen_from_vecteur(s.vect())), "[2,1]");
  EXPECT_EQ(text(cmd_revlist(gen(5))), "5");
  EXPECT_EQ(text(cmd_revlist(ints({}))), "[]");
}

TEST(AccumulateHeadTail, SumsOfTheEnds) {
  EXPECT_EQ(text(cmd_accumulate_head_tail(seq({ints({1, 2, 3, 4, 5}), gen(2), gen(1)}))), "[3,3,4,5]");
  EXPECT_EQ(text(cmd_accumulate_head_tail(seq({ints({1, 2, 3}), gen(1), gen(2)}))), "[1,5]");
  EXPECT_EQ(text(cmd_accumulate_head_tail(gen(5))), "accumulate_head_tail(5)");
  const gen bad[] = {seq({ints({1, 2, 3}), gen(2), gen(2)}), seq({ints({1, 2, 3}), gen(0), gen(1)}),
                     seq({gen(1), gen(1), gen(1)}), seq({ints({1, 2}), x(), gen(1)})};
  for (const gen& b : bad) EXPECT_EQ(error_text([&] { cmd_accumulate_head_tail(b); }), "Bad Argument Value") << text(b);
}

TEST(Zip, PairsNestedListsAndFillers) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"('+',[1,2,3],[4,5])", "[5,7]"},
      {"('+',[1,2,3],[4,5],0)", "[5,7,3]"},
      {"('+',[1],[4,5,6],10)", "[5,15,16]"},
      {"(f,[[1,2],[3]],[[4,5],[6]])", "[[f(1,4),f(2,5)],[f(3,6)]]"},
      {"(f,[[1,2]],[[3]],0)", "[[f(1,3)]]"},  // the filler is for the top level only
      {"(f,1,2)", "f(1,2)"},
      {"(f,[1])", "zip(f,[1])"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(cmd_zip(eval_parsed(c.input), nullptr)), c.expected) << c.input;
}

TEST(Gcdex, CofactorsSatisfyBezoutAndAreStored) {
  const int saved_no_gui = no_gui_flag;
  no_gui_flag = 1;
  const gen u = var("gcdex_test_u"), v = var("gcdex_test_v");
  std::mt19937 g(151);
  std::uniform_int_distribution<int> value(-100000, 100000);
  for (int trial = 0; trial < 50; ++trial) {
    const int a = value(g), b = trial % 10 ? value(g) : 0;
    const gen d = cmd_igcdex(seq({gen(a), gen(b), u, v}), nullptr);
    const gen cu = gen_eval(u, 1, nullptr), cv = gen_eval(v, 1, nullptr);
    const std::string at = std::to_string(a) + ", " + std::to_string(b);
    EXPECT_EQ(text(d), std::to_string(std::gcd(a, b))) << at;
    EXPECT_EQ(text(gen_add(gen_mul(cu, gen(a)), gen_mul(cv, gen(b)))), text(d)) << at;
  }
  // Three arguments: egcd's list, nothing stored.
  EXPECT_EQ(text(cmd_gcdex(eval_parsed("(x^2-1,x+1,x)"), nullptr)), "[0,1,x+1]");
  const gen p = cmd_gcdex(seq({eval_parsed("x^2+1"), eval_parsed("x+1"), x(), u, v}), nullptr);
  // Coprime: the gcd is a non-zero constant, and u*a + v*b is that constant.
  ASSERT_TRUE(gen_is_integer(p) && !gen_is_zero(p)) << text(p);
  const gen bezout = gen_add(gen_mul(gen_eval(u, 1, nullptr), eval_parsed("x^2+1")),
                             gen_mul(gen_eval(v, 1, nullptr), eval_parsed("x+1")));
  EXPECT_EQ(text(eval_parsed("normal(" + text(bezout) + ")")), text(p));
  // A cofactor place that is not an identifier: the whole list comes back.
  EXPECT_EQ(text(cmd_igcdex(seq({gen(12), gen(18), gen(3), v}), nullptr)), "[-1,1,6]");
  EXPECT_EQ(error_text([] { cmd_igcdex(gen(12), nullptr); }), "Bad Argument Value");
  no_gui_flag = saved_no_gui;
}

}  // namespace
}  // namespace zarn
