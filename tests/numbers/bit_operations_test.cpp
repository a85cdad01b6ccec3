// The bit commands against two references: GMP's integer functions on
// random signed integers of every size, and a table of Python's integer
// operators (checked against python3 itself when it is installed). Two
// machine integers are combined as 32-bit patterns; a machine integer met
// with a big integer stands for its 32-bit pattern read as unsigned; two
// big integers are taken in two's complement with an infinite sign
// extension, and differ in 4294967295 bits when their signs differ.
#include "numbers/bit_operations.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "test_util.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

gen sequence_of(const gen& a, const gen& b) { return gen_from_vecteur(vecteur_of2(a, b), VECT_SEQUENCE); }

// The integer of a result, false when the result is not an integer.
bool result_as_mpz(const gen& g, mpz_t out) {
  if (g.type == _SMALLINT_) {
    mpz_set_si(out, g.val);
    return true;
  }
  if (g.type == _BIGINT) {
    mpz_set(out, gen_mpz(g));
    return true;
  }
  return false;
}

std::string decimal(mpz_srcptr z) {
  std::string text(mpz_sizeinbase(z, 10) + 2, '\0');
  mpz_get_str(&text[0], 10, z);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Random integers biased towards the corners: 0, +-1, the edges of the
// machine range, powers of 2 and their neighbours, and values of up to
// 300 bits.
void random_integer(std::mt19937_64& rng, mpz_t out) {
  const int kind = static_cast<int>(rng() % 6);
  const bool negative = rng() % 2;
  switch (kind) {
    case 0: mpz_set_si(out, static_cast<long>(rng() % 3)); break;
    case 1: mpz_set_ui(out, 2147483647u + static_cast<unsigned long>(rng() % 3)); break;
    case 2:
      mpz_set_ui(out, 0);
      mpz_setbit(out, rng() % 200);
      if (rng() % 2) mpz_sub_ui(out, out, 1);
      break;
    case 3: mpz_set_ui(out, static_cast<unsigned long>(rng() % 100000)); break;
    default: {
      const int words = 1 + static_cast<int>(rng() % 5);
      mpz_set_ui(out, 0);
      for (int w = 0; w < words; ++w) {
        mpz_mul_2exp(out, out, 60);
        mpz_add_ui(out, out, static_cast<unsigned long>(rng() >> 4));
      }
      break;
    }
  }
  if (negative) mpz_neg(out, out);
}

// An integer that the engine stores as a machine integer.
bool is_machine(mpz_srcptr z) { return mpz_cmp_si(z, -2147483647) >= 0 && mpz_cmp_si(z, 2147483647) <= 0; }

TEST(BitOperations, AgreeWithGmpOnRandomSignedIntegers) {
  std::mt19937_64 rng(20240517);
  mpz_holder a, b, x, y, expected, got;
  for (int round = 0; round < 3000; ++round) {
    random_integer(rng, a.z);
    random_integer(rng, b.z);
    // The engine sees the integers as it stores them: immediates when they
    // fit, big integers otherwise.
    const gen args = sequence_of(gen_from_mpz_narrowed(a.z), gen_from_mpz_narrowed(b.z));
    const std::string where = decimal(a.z) + ", " + decimal(b.z);
    const bool machines = is_machine(a.z) && is_machine(b.z);
    // The operands as the operations read them: beside a big integer a
    // machine integer is its 32-bit pattern, unsigned.
    mpz_set(x.z, a.z);
    mpz_set(y.z, b.z);
    if (!machines) {
      if (is_machine(a.z)) mpz_fdiv_r_2exp(x.z, a.z, 32);
      if (is_machine(b.z)) mpz_fdiv_r_2exp(y.z, b.z, 32);
    }
    struct operation {
      const char* name;
      gen (*command)(const gen&, const eval_context*);
      void (*reference)(mpz_ptr, mpz_srcptr, mpz_srcptr);
    };
    const operation operations[] = {{"bitand", cmd_bitand, mpz_and}, {"bitor", cmd_bitor, mpz_ior},
                                    {"bitxor", cmd_bitxor, mpz_xor}};
    for (const operation& op : operations) {
      op.reference(expected.z, x.z, y.z);
      ASSERT_TRUE(result_as_mpz(op.command(args, nullptr), got.z)) << op.name << "(" << where << ")";
      ASSERT_EQ(mpz_cmp(got.z, expected.z), 0) << op.name << "(" << where << ")";
    }
    // The number of differing bits: of the 32-bit patterns for two machine
    // integers; otherwise the 1 bits of x xor y, which is negative, with
    // infinitely many 1 bits, exactly when the signs differ.
    mpz_xor(expected.z, x.z, y.z);
    if (machines) mpz_fdiv_r_2exp(expected.z, expected.z, 32);
    ASSERT_TRUE(result_as_mpz(cmd_hamdist(args, nullptr), got.z)) << "hamdist(" << where << ")";
    if (mpz_sgn(expected.z) < 0)
      ASSERT_EQ(mpz_cmp_ui(got.z, 4294967295ul), 0) << "hamdist(" << where << ")";
    else
      ASSERT_EQ(mpz_cmp_ui(got.z, mpz_popcount(expected.z)), 0) << "hamdist(" << where << ")";
  }
}

// Results of Python 3's &, |, ^ and of the count of 1 bits of a ^ b, with
// the operands read as above (w below).
struct python_row {
  const char *a, *b, *and_, *or_, *xor_, *hamdist;
};
const std::vector<python_row> python_table = {
    {"12", "10", "8", "14", "6", "2"},
    {"-1", "0", "0", "-1", "-1", "32"},
    {"-1", "-2", "-2", "-1", "1", "1"},
    {"-5", "3", "3", "-5", "-8", "29"},
    {"0", "-1", "0", "-1", "-1", "32"},
    {"-1", "1099511627781", "5", "1103806595071", "1103806595066", "31"},
    {"-1", "1099511627776", "0", "1103806595071", "1103806595071", "33"},
    {"-2", "-1099511627776", "0", "-1095216660482", "-1095216660482", "4294967295"},
    {"-1099511627776", "1099511627776", "1099511627776", "-1099511627776", "-2199023255552", "4294967295"},
    {"-1180591620717411303421", "36893488147419103231", "3", "-1143698132569992200193", "-1143698132569992200196",
     "4294967295"},
    {"1267650600228229401496703217721", "-8589934592", "1267650600228229401496703205376", "-8589922247",
     "-1267650600228229401505293127623", "4294967295"},
    {"-7", "-18446744073709551617", "4294967289", "-18446744073709551617", "-18446744078004518906", "4294967295"},
    {"2147483647", "-2147483648", "0", "-1", "-1", "4294967295"},
    {"-123456789012345678901234567890", "987654321098765432109876543210", "985710360914275162674813760554",
     "-121512828827855409466171785234", "-1107223189742130572140985545788", "4294967295"},
    {"2147483648", "2147483647", "0", "4294967295", "4294967295", "32"},
    {"-170141183460469231731687303715884105728", "-170141183460469231731687303715884105727",
     "-170141183460469231731687303715884105728", "-170141183460469231731687303715884105727", "1", "1"}};

TEST(BitOperations, AgreeWithThePythonTable) {
  for (const python_row& row : python_table) {
    const gen args = sequence_of(eval_parsed(row.a), eval_parsed(row.b));
    const std::string where = std::string("(") + row.a + ", " + row.b + ")";
    EXPECT_EQ(text(cmd_bitand(args, nullptr)), row.and_) << "bitand" << where;
    EXPECT_EQ(text(cmd_bitor(args, nullptr)), row.or_) << "bitor" << where;
    EXPECT_EQ(text(cmd_bitxor(args, nullptr)), row.xor_) << "bitxor" << where;
    EXPECT_EQ(text(cmd_hamdist(args, nullptr)), row.hamdist) << "hamdist" << where;
  }
}

// The table above is what Python computes: recomputed by python3 when it
// is installed.
TEST(BitOperations, PythonTableIsPythons) {
  if (std::system("python3 -c 1 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  std::ostringstream program;
  program << "python3 -c '\n"
          << "M = 0xFFFFFFFF\n"
          << "def machine(v): return -2147483647 <= v <= 2147483647\n"
          << "def w(v, other): return v & M if machine(v) and not machine(other) else v\n"
          << "for a, b in [";
  for (const python_row& row : python_table) program << "(" << row.a << ", " << row.b << "), ";
  program << "]:\n"
          << "    x, y = w(a, b), w(b, a)\n"
          << "    d = (x ^ y) & M if machine(a) and machine(b) else x ^ y\n"
          << "    h = 4294967295 if d < 0 else bin(d).count(\"1\")\n"
          << "    print(x & y, x | y, x ^ y, h)\n"
          << "'";
  FILE* out = popen(program.str().c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string lines;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) lines += buffer;
  ASSERT_EQ(pclose(out), 0) << lines;
  std::istringstream read(lines);
  for (const python_row& row : python_table) {
    std::string and_, or_, xor_, hamdist;
    ASSERT_TRUE(static_cast<bool>(read >> and_ >> or_ >> xor_ >> hamdist));
    EXPECT_EQ(and_, row.and_);
    EXPECT_EQ(or_, row.or_);
    EXPECT_EQ(xor_, row.xor_);
    EXPECT_EQ(hamdist, row.hamdist) << row.a << ", " << row.b;
  }
}

TEST(BitOperations, FoldAndShapes) {
  EXPECT_EQ(text(cmd_bitand(parse("[12,10,9]"), nullptr)), "8");
  EXPECT_EQ(text(cmd_hamdist(parse("[12,10,1]"), nullptr)), "2");  // hamdist(2, 1): 2 xor 1 is 3
  EXPECT_EQ(text(cmd_bitxor(parse("[[1,2],[3,3]]"), nullptr)), "[2,1]");
  EXPECT_EQ(text(cmd_bitor(parse("[7]"), nullptr)), "7");
  // A pair that is not of two integers stays the node over the sequence.
  const gen node = cmd_bitand(parse("[1.5,2]"), nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(node, fn_bitand));
  EXPECT_EQ(node.symb().argument.subtype, VECT_SEQUENCE);
  EXPECT_EQ(error_text([] { cmd_bitand(gen(7), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_bitand(parse("[]"), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_bitor(parse("[[1,2],[4]]"), nullptr); }), "Invalid dimension");
}

}  // namespace
}  // namespace zarn
