// Numbers of the export writers are in the C locale's form whatever the
// locale of the process: TeX reads 0.5, not 0,5.
#include "export/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "export/latex.h"
#include "test_util.h"

namespace zarn {
namespace {

TEST(NumberFormat, PrintfForms) {
  EXPECT_EQ(format_fixed(0.5, 6, 13), "     0.500000");
  EXPECT_EQ(format_fixed(-3.25, 4), "-3.2500");
  EXPECT_EQ(format_fixed(1234567.0, 6, 13), "1234567.000000");  // not cut
  EXPECT_EQ(format_fixed(-0.00001, 4), "-0.0000");
  EXPECT_EQ(format_fixed(1.0 / 0.0, 4), "inf");
  EXPECT_EQ(format_general(255 / 256.0, 4), "0.9961");
  EXPECT_EQ(format_general(128 / 256.0, 4), "0.5");
  EXPECT_EQ(format_general(13 / 256.0, 4), "0.05078");
  EXPECT_EQ(format_general(0.0, 4), "0");
  EXPECT_EQ(format_scientific(1e-7, 6), "1.000000e-07");
}

// A locale with a decimal comma, made for the test in a private folder
// (LOCPATH), with LC_NUMERIC only.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zarn_locale_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::ofstream(folder_ + "/source") << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
                                          "grouping 3;3\nEND LC_NUMERIC\n";
    // -c: the categories left out only bring warnings (and exit code 1).
    const std::string command = "localedef -c -i " + folder_ + "/source -f ANSI_X3.4-1968 " + folder_ +
                                "/comma >/dev/null 2>&1";
    (void)std::system(command.c_str());
    if (!std::filesystem::exists(folder_ + "/comma/LC_NUMERIC"))
      GTEST_SKIP() << "localedef cannot make a locale here";
    setenv("LOCPATH", folder_.c_str(), 1);
    if (!std::setlocale(LC_NUMERIC, "comma")) GTEST_SKIP() << "the made locale does not load";
  }
  void TearDown() override {
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  std::string folder_;
};

TEST_F(CommaLocale, WritersKeepThePoint) {
  char printed[32];
  std::snprintf(printed, sizeof printed, "%.4f", 0.5);
  ASSERT_STREQ(printed, "0,5000");  // the locale is in force
  EXPECT_EQ(format_fixed(0.5, 4), "0.5000");
  EXPECT_EQ(format_general(0.75, 4), "0.75");
  EXPECT_EQ(gen_to_latex(gen(0.5), nullptr), "     0.500000");
  EXPECT_EQ(gen_to_latex(gen(1e-7), nullptr), "1.000000\\cdot 10^{-7}");
}

}  // namespace
}  // namespace zarn
