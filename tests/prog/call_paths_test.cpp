// The direct ways the evaluator takes through the commonest program shapes
// give what the general ways give: a test instruction of a program body
// against the same test run by a loop body, squares of immediates against
// the power command and an independent product, lists of terms over
// immediate bounds against the terms computed apart.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/eval.h"
#include "arith/pow.h"
#include "elementary/commands.h"
#include "prog/protected_eval.h"
#include "prog/settings_commands.h"
#include "session/context.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"

namespace zarn {
namespace {

// The printed value of a text evaluated as a front end evaluates it: an
// error becomes its message.
std::string path_run(const std::string& input) { return text(protected_eval(parse(input), 1, nullptr)); }

// Stores are not reported to a front end; definition reports are kept.
struct CallPaths : ::testing::Test {
  void SetUp() override {
    no_gui_flag = 1;
    saved_log = eval_context_settings(nullptr).log_stream;
    eval_context_set_log_stream(&log, nullptr);
  }
  void TearDown() override {
    eval_context_set_log_stream(saved_log, nullptr);
    no_gui_flag = 0;
    for (const char* name : {"cpf", "cpg", "cph", "cpi", "k"}) {
      identifier id = gen_identifier(parse(name));
      identifier_unassign(id);
    }
  }
  debug_state& d = *eval_context_debug_state(nullptr);
  int level = local_binding_level;
  std::ostringstream log;
  std::ostream* saved_log = nullptr;
};

// if (t) return ... as an instruction of the body (the direct way) and the
// same test run inside a loop body of one round (the general way): the same
// values and the same errors, texts and prefixes included, and nothing left
// bound or stacked.
TEST_F(CallPaths, BodyTestsMatchTheTestsOfALoopBody) {
  path_run("cpf(t):={ if (t) return [t,1]; return 0; }");
  path_run("cpg(t):={ local j; for(j:=0;j<1;j++){ if (t) return [t,1]; }; return 0; }");
  path_run("cph(t):={ if (t) return newList(t); return iquo(1,t); }");
  path_run("cpi(t):={ local j; for(j:=0;j<1;j++){ if (t) return newList(t); }; return iquo(1,t); }");
  const std::vector<std::string> tests{"2",     "0",   "0.0",     "0.5",   "-1",      "i",        "true",
                                       "false", "1/2", "x>0",     "q",     "\"a\"",   "[1]",      "x=x",
                                       "10^20", "-2^40", "sqrt(2)-1", "pi-3", "2147483647", "-2147483647", "2.5"};
  for (const std::string& t : tests) {
    const std::string direct = path_run("cpf(" + t + ")");
    EXPECT_EQ(direct, path_run("cpg(" + t + ")")) << t;
    EXPECT_EQ(local_binding_level, level) << t;
    EXPECT_TRUE(d.call_stack.empty()) << t;
    EXPECT_TRUE(d.saved_instruction_numbers.empty()) << t;
  }
  // Errors of the returned expression (the sizes kept small: newList
  // allocates what it is asked for).
  for (const char* t : {"2.5", "0", "3", "-1", "0.0", "x>0", "q", "\"a\""}) {
    EXPECT_EQ(path_run(std::string("cph(") + t + ")"), path_run(std::string("cpi(") + t + ")")) << t;
    EXPECT_EQ(local_binding_level, level) << t;
  }
  // Values the table must reach: both branches, the undecided test, an
  // error of the returned expression with its command's name.
  EXPECT_EQ(path_run("cpf(2)"), "[2,1]");
  EXPECT_EQ(path_run("cpf(0)"), "0");
  EXPECT_EQ(path_run("cpf(x>0)"), "\"Ifte: Unable to check test Error: Bad Argument Value\"");
  EXPECT_EQ(path_run("cph(2.5)"), "\"newList Bad Argument Value\"");
  EXPECT_EQ(path_run("cph(0)"), "\"Division by 0 Error: Bad Argument Value\"");
}

// The square of an immediate through the evaluation of a^2 is the power
// command's value and the product computed apart, down to its kind
// (immediate below 2^31, big integer from there).
TEST_F(CallPaths, SquaresOfImmediatesMatchThePowerCommand) {
  std::vector<int> values{1, -1, 2, -2, 46340, -46340, 46341, -46341, 65535, 65536, -65536, 2147483647, -2147483647};
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> any(-2147483647, 2147483647);
  for (int k = 0; k < 200; ++k) values.push_back(any(random));
  for (int a : values) {
    if (a == 0) continue;
    const gen node = gen_symbolic(fn_pow, gen_from_vecteur(vecteur{gen(a), gen(2)}));
    const gen direct = gen_eval(node, 1, nullptr);
    const gen general = gen_pow(gen(a), gen(2), nullptr);
    mpz_t z;
    mpz_init_set_si(z, a);
    mpz_mul(z, z, z);
    const gen apart = gen_from_mpz_narrowed(z);
    mpz_clear(z);
    EXPECT_EQ(text(direct), text(general)) << a;
    EXPECT_EQ(text(direct), text(apart)) << a;
    EXPECT_EQ(direct.type, apart.type) << a;
    EXPECT_EQ(direct.subtype, 0) << a;
  }
  EXPECT_EQ(eval_text("0^2"), "0");
  EXPECT_EQ(eval_text("46341^2"), "2147488281");
}

// Lists of terms over immediate bounds and steps (ascending, descending,
// equal bounds, empty, ends at the immediate range) against the running
// values and their squares computed on 64-bit words.
TEST_F(CallPaths, ImmediateRangesGiveTheTermsOfTheirRunningValues) {
  struct range {
    std::int64_t lo, hi, step;
  };
  std::vector<range> ranges{{1, 10, 3},
                            {10, 1, 3},
                            {5, 5, 1},
                            {-3, 3, 1},
                            {2147483640, 2147483647, 5},
                            {2147483640, 2147483647, 7},
                            {-2147483647, -2147483640, 3},
                            {-2147483640, -2147483647, 2},
                            {2147483647, -2147483647, 1073741824},
                            {0, 46345, 9999},
                            {1, 10, -3},
                            {3, -3, -2}};
  std::mt19937 random(1220);
  std::uniform_int_distribution<int> bound(-3000, 3000), step(1, 40);
  for (int k = 0; k < 40; ++k) ranges.push_back({bound(random), bound(random), step(random)});
  for (const range& r : ranges) {
    // The direction comes from the bounds; the step's sign is ignored.
    const std::int64_t size = r.step < 0 ? -r.step : r.step;
    const std::int64_t s = r.lo >= r.hi ? -size : size;
    std::string expected;
    for (std::int64_t k = r.lo; s < 0 ? k >= r.hi : k <= r.hi; k += s) {
      mpz_t z;
      mpz_init_set_si(z, static_cast<long>(k));
      mpz_mul(z, z, z);
      expected += (expected.empty() ? "[" : ",[") + std::to_string(k) + "," + text(gen_from_mpz_narrowed(z)) + "]";
      mpz_clear(z);
      if (k == r.hi) break;
    }
    const std::string input = "'$'([k,k^2],k=" + std::to_string(r.lo) + ".." + std::to_string(r.hi) + "," +
                              std::to_string(r.step) + ")";
    const gen value = gen_eval(parse(input), 1, nullptr);
    ASSERT_EQ(value.type, _VECT) << input;
    std::string got;
    for (const gen& x : value.vect()) got += (got.empty() ? "" : ",") + text(x);
    EXPECT_EQ(got, expected) << input;
    EXPECT_EQ(local_binding_level, level) << input;
  }
  // The running variable's global value is left as it was.
  path_run("k:=7");
  EXPECT_EQ(path_run("[(k^2)$(k=1..3)]"), "[1,4,9]");
  EXPECT_EQ(path_run("k"), "7");
}

}  // namespace
}  // namespace zarn
