// The memory bound: the sizes its variable takes, the count of the heap's
// and GMP's blocks, and the refusal past the bound, which the protected
// evaluation turns into "Out of memory".
#include "values/memory_bound.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "prog/protected_eval.h"
#include "test_util.h"
#include "values/bigint.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// Sets a bound for the test's duration, the former one back afterwards.
class bound_scope {
 public:
  explicit bound_scope(std::size_t bytes) : saved_(memory_bound()) { memory_bound_set(bytes); }
  ~bound_scope() { memory_bound_set(saved_); }
  bound_scope(const bound_scope&) = delete;
  bound_scope& operator=(const bound_scope&) = delete;

 private:
  std::size_t saved_;
};

TEST(MemoryBound, SizesOfTheVariable) {
  struct size_case {
    const char* text;
    bool valid;
    std::size_t bytes;
  };
  const size_case cases[] = {
      {"0", true, 0},
      {"none", true, 0},
      {"4096", true, 4096},
      {"8K", true, 8192},
      {"3k", true, 3072},
      {"100M", true, std::size_t{100} << 20},
      {"2G", true, std::size_t{2} << 30},
      {"2g", true, std::size_t{2} << 30},
      {"", false, 0},
      {"M", false, 0},
      {"-5M", false, 0},
      {"12Q", false, 0},
      {"1.5G", false, 0},
      {"10 M", false, 0},
      {"1MB", false, 0},
      {"99999999999999999999", false, 0},
      {"99999999999999G", false, 0},
  };
  for (const size_case& c : cases) {
    std::size_t bytes = 12345;
    EXPECT_EQ(memory_bound_parse(c.text, bytes), c.valid) << c.text;
    if (c.valid) { EXPECT_EQ(bytes, c.bytes) << c.text; }
  }
}

TEST(MemoryBound, BlocksAreCountedAndGivenBack) {
  const std::size_t before = memory_bound_in_use();
  auto block = std::make_unique<char[]>(1 << 20);
  EXPECT_GE(memory_bound_in_use(), before + (1 << 20));
  block.reset();
  EXPECT_LT(memory_bound_in_use(), before + (1 << 20));
  // GMP's limbs too.
  mpz_t big;
  mpz_init(big);
  mpz_setbit(big, 8 << 20);  // a million bytes
  EXPECT_GE(memory_bound_in_use(), before + (1 << 20));
  mpz_clear(big);
  EXPECT_LT(memory_bound_in_use(), before + (1 << 20));
}

TEST(MemoryBound, AllocationsPastTheBoundAreRefused) {
  const bound_scope bound(memory_bound_in_use() + (std::size_t{8} << 20));
  EXPECT_THROW(std::vector<char>(std::size_t{16} << 20), std::bad_alloc);
  std::vector<char> fits(std::size_t{1} << 20);
  EXPECT_EQ(fits.size(), std::size_t{1} << 20);
  EXPECT_EQ(::operator new(std::size_t{16} << 20, std::nothrow), nullptr);
  // Builders ask first, by count of values.
  EXPECT_THROW(check_list_size(1e6, nullptr), std::bad_alloc);
  EXPECT_NO_THROW(check_list_size(1e4, nullptr));
  EXPECT_THROW(check_matrix_size(1e4, 1e4), std::bad_alloc);
  EXPECT_THROW(check_matrix_size(1e15, 1e15), std::bad_alloc);
  EXPECT_THROW(memory_bound_require(~std::size_t{0} / 2, 4), std::bad_alloc);
  // A GMP integer past the bound: its input's error, the session intact.
  const gen result = protected_eval(gen_from_text_blank_undef("2^(2*10^8)", nullptr), 25, nullptr);
  EXPECT_EQ(gen_print_default(result), "\"Out of memory\"");
}

TEST(MemoryBound, TheCleanUpOfAFailureIsNotRefused) {
  const bound_scope bound(memory_bound_in_use() + (std::size_t{1} << 20));
  struct allocates_on_unwinding {
    std::size_t* size;
    ~allocates_on_unwinding() { *size = std::vector<char>(std::size_t{4} << 20).size(); }
  };
  std::size_t size = 0;
  try {
    const allocates_on_unwinding guard{&size};
    throw std::runtime_error("failure");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(size, std::size_t{4} << 20);
}

}  // namespace
}  // namespace zarn
