// Payloads of big integers: released ones are handed out again holding 0,
// and arithmetic on payloads that held other integers before gives exact
// results, narrowed as before.
#include "values/bigint.h"

#include <gtest/gtest.h>
#include <gmp.h>
#include <mpfr.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "arith/add.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/pow.h"
#include "elementary/operator_commands.h"
#include "prog/protected_eval.h"
#include "session/sanitizer.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/gmp_memory.h"
#include "values/memory_bound.h"
#include "values/print.h"
#include "values/payload_stock_scope.h"

namespace zarn {
namespace {

std::string mpz_text(const mpz_t z) {
  char* digits = mpz_get_str(nullptr, 10, z);
  std::string text(digits);
  void (*release)(void*, size_t) = nullptr;
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(digits, text.size() + 1);
  return text;
}

// A value holding z, immediate when it fits.
gen value_of(const mpz_t z) { return gen_from_mpz_narrowed(z); }

TEST(BigintStock, ReleasedPayloadsComeBackHoldingZero) {
  const payload_stocks_on stocks;
  const ref_counted* first = nullptr;
  {
    const gen big = gen_from_int64(-9000000000000000000LL);
    ASSERT_EQ(big.type, _BIGINT);
    first = big.ref;
  }
  ref_mpz* again = ref_mpz_new();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->ref_count, 1);
  EXPECT_EQ(mpz_sgn(again->z), 0);
  // Narrowing gives the payload back when the integer fits.
  mpz_set_si(again->z, -2147483647);
  const gen small = gen_from_ref_mpz(again);
  EXPECT_EQ(small.type, _SMALLINT_);
  EXPECT_EQ(small.val, -2147483647);
  ref_mpz* edge = ref_mpz_new();
  mpz_set_si(edge->z, -2147483647 - 1);  // 32 binary digits: stays big
  const gen big_edge = gen_from_ref_mpz(edge);
  EXPECT_EQ(big_edge.type, _BIGINT);
  EXPECT_EQ(gen_print(big_edge, nullptr), "-2147483648");
}

// Sums, differences, products and negations of integers around 2^31, 2^63
// and 2^127, of both signs, against GMP; payloads are released and reused
// all along.
TEST(BigintStock, ArithmeticOverReusedPayloadsIsExact) {
  const payload_stocks_on stocks;
  std::mt19937_64 random(35);
  mpz_t bound[3];
  mpz_inits(bound[0], bound[1], bound[2], nullptr);
  mpz_ui_pow_ui(bound[0], 2, 31);
  mpz_ui_pow_ui(bound[1], 2, 63);
  mpz_ui_pow_ui(bound[2], 2, 127);
  gmp_randstate_t state;
  gmp_randinit_default(state);
  gmp_randseed_ui(state, 35);
  mpz_t a, b, expected;
  mpz_inits(a, b, expected, nullptr);
  for (int round = 0; round < 3000; ++round) {
    // A value near a bound: the bound plus or minus a small offset, either
    // sign.
    for (mpz_ptr z : {static_cast<mpz_ptr>(a), static_cast<mpz_ptr>(b)}) {
      mpz_urandomb(z, state, random() % 40);
      if (random() % 2) mpz_add(z, z, bound[random() % 3]);
      if (random() % 2) mpz_sub(z, bound[random() % 3], z);
      if (random() % 2) mpz_neg(z, z);
    }
    const gen ga = value_of(a), gb = value_of(b);
    mpz_add(expected, a, b);
    EXPECT_EQ(gen_print(gen_add(ga, gb), nullptr), mpz_text(expected));
    EXPECT_EQ(gen_add(ga, gb).type, value_of(expected).type);
    mpz_sub(expected, a, b);
    EXPECT_EQ(gen_print(gen_sub(ga, gb), nullptr), mpz_text(expected));
    EXPECT_EQ(gen_sub(ga, gb).type, value_of(expected).type);
    mpz_mul(expected, a, b);
    EXPECT_EQ(gen_print(gen_mul(ga, gb), nullptr), mpz_text(expected));
    EXPECT_EQ(gen_mul(ga, gb).type, value_of(expected).type);
    mpz_neg(expected, a);
    EXPECT_EQ(gen_print(gen_neg(ga), nullptr), mpz_text(expected));
    EXPECT_EQ(gen_neg(ga).type, value_of(expected).type);
  }
  mpz_clears(a, b, expected, bound[0], bound[1], bound[2], nullptr);
  gmp_randclear(state);
}

// The size bound of the integers: a result of at most max_integer_bits
// binary digits passes, one more is refused under the operation's name.
TEST(IntegerSize, BitLengthsAndTheBound) {
  const struct {
    gen value;
    std::uint64_t bits;
  } cases[] = {
      {gen(0), 0},          {gen(1), 1},           {gen(-1), 1},
      {gen(255), 8},        {gen(-256), 9},        {gen(2147483647), 31},
      {gen(-2147483647), 31}, {big("4294967296"), 33}, {gen(2.5), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(integer_bit_length(c.value), c.bits) << gen_print(c.value, nullptr);
  EXPECT_EQ(error_text([] { check_integer_result_bits(max_integer_bits, "Mul"); }), "<no error>");
  EXPECT_EQ(error_text([] { check_integer_result_bits(max_integer_bits + 1, "Mul"); }),
            "Mul Error: Bad Argument Value");
}

// A product of many integer factors is refused before its first product
// when their sizes add up past the bound (the factors share one payload of
// 16 MB here; the product would be half a gigabyte).
TEST(IntegerSize, ProductOfManyFactorsIsRefusedAtOnce) {
  const gen a = gen_pow(gen(2), gen(1 << 27), nullptr);
  ASSERT_EQ(integer_bit_length(a), (std::uint64_t{1} << 27) + 1);
  EXPECT_EQ(error_text([&] { cmd_multiply(gen_from_vecteur(vecteur(33, a), VECT_SEQUENCE), nullptr); }),
            "Mul Error: Bad Argument Value");
  // Within the bound the product is computed.
  const gen b = gen_pow(gen(2), gen(1 << 20), nullptr);
  EXPECT_EQ(integer_bit_length(cmd_multiply(gen_from_vecteur(vecteur{b, b, gen(3)}, VECT_SEQUENCE), nullptr)),
            (std::uint64_t{1} << 21) + 2);
}

// GMP allocates through the engine's functions, which throw instead of
// aborting the process.
TEST(GmpMemory, TheEngineFunctionsAreInstalled) {
  void* (*allocate)(std::size_t) = nullptr;
  void* (*reallocate)(void*, std::size_t, std::size_t) = nullptr;
  void (*release)(void*, std::size_t) = nullptr;
  mp_get_memory_functions(&allocate, &reallocate, &release);
  EXPECT_EQ(allocate, &gmp_allocate);
  EXPECT_EQ(reallocate, &gmp_reallocate);
  EXPECT_EQ(release, &gmp_release);
}

// Limbs of up to 256 bytes come from the small blocks, longer ones from the
// general heap: an integer grown step by step across that size, shrunk
// back and grown again by reallocation keeps its value at every step, and
// once the integers are cleared the count of memory in use is where it
// was (each block is counted and released by the size it was given).
TEST(GmpMemory, LimbsKeepTheirValueAcrossSmallAndLargeBlocks) {
  const std::size_t in_use = memory_bound_in_use();
  {
    mpz_holder grown, fresh;
    mpz_set_ui(grown.z, 1);
    for (unsigned long k = 1; k <= 3000; ++k) {
      mpz_mul_ui(grown.z, grown.z, 3);
      if (k % 97 != 0 && k != 3000) continue;
      mpz_ui_pow_ui(fresh.z, 3, k);
      ASSERT_EQ(mpz_cmp(grown.z, fresh.z), 0) << k;
    }
    // Down to one limb and up again, through the reallocations alone.
    mpz_tdiv_r_2exp(grown.z, grown.z, 61);
    mpz_tdiv_r_2exp(fresh.z, fresh.z, 61);
    for (const mp_bitcnt_t bits : {64, 4096, 128, 1024, 64, 20000, 64}) {
      mpz_realloc2(grown.z, bits);
      ASSERT_EQ(mpz_cmp(grown.z, fresh.z), 0) << bits;
    }
    mpz_mul_2exp(grown.z, grown.z, 5000);
    mpz_mul_2exp(fresh.z, fresh.z, 5000);
    EXPECT_EQ(mpz_cmp(grown.z, fresh.z), 0);
  }
  EXPECT_EQ(memory_bound_in_use(), in_use);
}

// After an allocation failure has unwound through MPFR the exponent range
// of start-up is back.
TEST(GmpMemory, RecoveryRestoresTheExponentRange) {
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  mpfr_set_emin(-100);
  mpfr_set_emax(100);
  gmp_memory_recover();
  EXPECT_EQ(mpfr_get_emin(), emin);
  EXPECT_EQ(mpfr_get_emax(), emax);
}

// Blocks past a bound are refused as a failed malloc would be, for the rest
// of the scope.
class block_limit_scope {
 public:
  explicit block_limit_scope(std::size_t bytes) { gmp_memory_set_block_limit(bytes); }
  ~block_limit_scope() {
    gmp_memory_set_block_limit(0);
    gmp_memory_recover();
  }
  block_limit_scope(const block_limit_scope&) = delete;
  block_limit_scope& operator=(const block_limit_scope&) = delete;
};

// An allocation that fails inside GMP is a std::bad_alloc; every integer it
// leaves behind (fresh, holding limbs of its own, or an operand of its own
// product) is released without a double free, the operands keep their
// values, the evaluation's result is the memory-exhausted error, and the
// arithmetic works again once memory is back. (Under the sanitizers a double
// free or a leak here fails the run.)
TEST(GmpMemory, FailedOperationsLeaveNothingBroken) {
  const gen a = gen_pow(gen(2), gen(1 << 22), nullptr);  // 512 KB
  {
    const block_limit_scope limit(1 << 20);
    EXPECT_THROW(gen_mul(a, a), std::bad_alloc);
    EXPECT_THROW(gen_pow(a, gen(3), nullptr), std::bad_alloc);
    {
      mpz_holder d(big("123456789012345678901"));
      EXPECT_THROW(mpz_mul(d.z, gen_mpz(a), gen_mpz(a)), std::bad_alloc);
    }
    {
      mpz_holder d(a);
      EXPECT_THROW(mpz_mul(d.z, d.z, d.z), std::bad_alloc);
    }
    EXPECT_EQ(text(protected_eval(product({a, a}), 1, nullptr)), "\"Out of memory\"");
    EXPECT_EQ(text(gen_mul(big("4294967296"), big("4294967296"))), "18446744073709551616");
  }
  EXPECT_EQ(integer_bit_length(a), (std::uint64_t{1} << 22) + 1);
  EXPECT_EQ(integer_bit_length(gen_mul(a, a)), (std::uint64_t{1} << 23) + 1);
}

// In a child process with little address space left: a product whose
// result cannot be allocated throws std::bad_alloc out of GMP, the operand
// keeps its value and the arithmetic goes on afterwards. Exits with 0 when
// all of that holds.
[[noreturn]] void product_under_an_address_space_limit() {
  const gen a = gen_pow(gen(2), gen(1 << 29), nullptr);  // 64 MB
  long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  if (pages == 0) _exit(2);
  rlimit limit;
  limit.rlim_cur = limit.rlim_max =
      static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{32} << 20);
  if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
  bool threw = false;
  try {
    const gen b = gen_mul(a, a);  // 128 MB
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  const bool intact = integer_bit_length(a) == (std::uint64_t{1} << 29) + 1;
  const bool goes_on = gen_print(gen_mul(big("4294967296"), big("4294967296")), nullptr) == "18446744073709551616";
  _exit(threw && intact && goes_on ? 0 : 1);
}

// (The address sanitizer reserves far more address space than any such
// limit allows.)
TEST(GmpMemory, AllocationFailureInAProductIsAnException) {
  if (engine_address_sanitizer_build()) GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(product_under_an_address_space_limit(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zarn
