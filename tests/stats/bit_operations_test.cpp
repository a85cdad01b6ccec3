// The bit commands against two references: GMP's integer functions on
// random signed integers of every size, and a table of Python's integer
// operators (checked against python3 itself when it is installed).
#include "stats/bit_operations.h"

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

TEST(BitOperations, AgreeWithGmpOnRandomSignedIntegers) {
  std::mt19937_64 rng(20240517);
  mpz_holder a, b, expected, got;
  for (int round = 0; round < 3000; ++round) {
    random_integer(rng, a.z);
    random_integer(rng, b.z);
    // The engine sees the integers as it stores them: immediates when they
    // fit, big integers otherwise.
    const gen args = sequence_of(gen_from_mpz_narrowed(a.z), gen_from_mpz_narrowed(b.z));
    const std::string where = decimal(a.z) + ", " + decimal(b.z);
    struct operation {
      const char* name;
      gen (*command)(const gen&, const eval_context*);
      void (*reference)(mpz_ptr, mpz_srcptr, mpz_srcptr);
    };
    const operation operations[] = {{"bitand", cmd_bitand, mpz_and}, {"bitor", cmd_bitor, mpz_ior},
                                    {"bitxor", cmd_bitxor, mpz_xor}};
    for (const operation& op : operations) {
      op.reference(expected.z, a.z, b.z);
      ASSERT_TRUE(result_as_mpz(op.command(args, nullptr), got.z)) << op.name << "(" << where << ")";
      ASSERT_EQ(mpz_cmp(got.z, expected.z), 0) << op.name << "(" << where << ")";
    }
    // The number of differing bits: the 1 bits of a xor b, which is
    // negative, with infinitely many 1 bits, exactly when the signs differ.
    mpz_xor(expected.z, a.z, b.z);
    const gen distance = cmd_hamdist(args, nullptr);
    if (mpz_sgn(expected.z) < 0) {
      ASSERT_TRUE(gen_is_plus_infinity(distance)) << "hamdist(" << where << ") is " << text(distance);
    } else {
      ASSERT_TRUE(result_as_mpz(distance, got.z)) << "hamdist(" << where << ")";
      ASSERT_EQ(mpz_cmp_ui(got.z, mpz_popcount(expected.z)), 0) << "hamdist(" << where << ")";
    }
  }
}

// Results of Python 3's &, |, ^ and of the count of 1 bits of a ^ b ("inf"
// when a ^ b is negative).
struct python_row {
  const char *a, *b, *and_, *or_, *xor_, *hamdist;
};
const std::vector<python_row> python_table = {
    {"12", "10", "8", "14", "6", "2"},
    {"-1", "1099511627781", "1099511627781", "-1", "-1099511627782", "inf"},
    {"-1099511627776", "1099511627776", "1099511627776", "-1099511627776", "-2199023255552", "inf"},
    {"-1180591620717411303421", "36893488147419103231", "3", "-1143698132569992200193", "-1143698132569992200196",
     "inf"},
    {"1267650600228229401496703217721", "-8589934592", "1267650600228229401496703205376", "-8589922247",
     "-1267650600228229401505293127623", "inf"},
    {"-7", "-18446744073709551617", "-18446744073709551623", "-1", "18446744073709551622", "3"},
    {"0", "-1", "0", "-1", "-1", "inf"},
    {"2147483647", "-2147483648", "0", "-1", "-1", "inf"},
    {"-123456789012345678901234567890", "987654321098765432109876543210", "985710360914275162674813760554",
     "-121512828827855409466171785234", "-1107223189742130572140985545788", "inf"},
    {"-5", "3", "3", "-5", "-8", "inf"},
    {"2147483648", "2147483647", "0", "4294967295", "4294967295", "32"},
    {"-170141183460469231731687303715884105728", "-170141183460469231731687303715884105727",
     "-170141183460469231731687303715884105728", "-170141183460469231731687303715884105727", "1", "1"}};

std::string hamdist_text(const gen& g) { return gen_is_plus_infinity(g) ? "inf" : text(g); }

TEST(BitOperations, AgreeWithThePythonTable) {
  for (const python_row& row : python_table) {
    const gen args = sequence_of(eval_parsed(row.a), eval_parsed(row.b));
    const std::string where = std::string("(") + row.a + ", " + row.b + ")";
    EXPECT_EQ(text(cmd_bitand(args, nullptr)), row.and_) << "bitand" << where;
    EXPECT_EQ(text(cmd_bitor(args, nullptr)), row.or_) << "bitor" << where;
    EXPECT_EQ(text(cmd_bitxor(args, nullptr)), row.xor_) << "bitxor" << where;
    EXPECT_EQ(hamdist_text(cmd_hamdist(args, nullptr)), row.hamdist) << "hamdist" << where;
  }
}

// The table above is what Python computes: recomputed by python3 when it
// is installed.
TEST(BitOperations, PythonTableIsPythons) {
  if (std::system("python3 -c 1 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  std::ostringstream program;
  program << "python3 -c '\n"
          << "for a, b in [";
  for (const python_row& row : python_table) program << "(" << row.a << ", " << row.b << "), ";
  program << "]:\n"
          << "    h = \"inf\" if a ^ b < 0 else str(bin(a ^ b).count(\"1\"))\n"
          << "    print(a & b, a | b, a ^ b, h)\n"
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
