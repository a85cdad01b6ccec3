// csv2gen on files written by the test: the default and the chosen
// separators, line ends with and without a carriage return, a last line
// without its line end, padding, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "linalg/csv_import.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

class CsvImport : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("zarn-csv-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    saved_secure_ = secure_mode_flag;
    secure_mode_flag = false;
  }
  void TearDown() override {
    secure_mode_flag = saved_secure_;
    std::filesystem::remove_all(folder_);
  }
  std::string write(const std::string& name, const std::string& content) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string import(const gen& arg) { return text(cmd_csv2gen(arg, nullptr)); }

  std::filesystem::path folder_;
  bool saved_secure_ = true;
};

TEST_F(CsvImport, ReadsCellsWithTheDefaultOptions) {
  const struct {
    const char* content;
    const char* expected;
  } cases[] = {
      {"1;2,5\n3;x\n", "[[1,2.5],[3,\"x\"]]"},
      {"1;2,5\r\n3;x\r\n", "[[1,2.5],[3,\"x\"]]"},    // CRLF line ends
      {"1;2\n3;4", "[[1,2],[3,4]]"},                  // last line without its line end
      {"a;b\nc\n", "[[\"a\",\"b\"],[\"c\",0]]"},       // short rows padded with 0
      {"\"=1+2\";-5;\"word\"\n", "[[=1+2,-5,\"word\"]]"},  // formulas parsed, never evaluated
      {"x%y\n", "[[\"x y\"]]"},                                // "%" reads as a blank
      {"", "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(import(str(write("t.csv", c.content))), c.expected) << c.content;
}

TEST_F(CsvImport, ChosenSeparatorLineEndAndDecimalMark) {
  const std::string path = write("c.csv", "1.5,2\n3,4\n");
  EXPECT_EQ(import(list(vecteur{str(path), str(","), str("\n"), str(".")})), "[[1.5,2],[3,4]]");
  const std::string blanks = write("b.csv", "1   2\n3 4\n");
  EXPECT_EQ(import(list(vecteur{str(blanks), str(" ")})), "[[1,2],[3,4]]");
}

TEST_F(CsvImport, RefusesWhatIsNotARegularFileAndSecureMode) {
  EXPECT_EQ(error_text([&] { cmd_csv2gen(gen(5), nullptr); }), "Expecting file name to convert Error: Bad Argument Value");
  EXPECT_EQ(import(str((folder_ / "missing.csv").string())), "[]");
  EXPECT_EQ(error_text([&] { cmd_csv2gen(str(folder_.string()), nullptr); }),
            "Not a regular file Error: Bad Argument Value");
  const std::string path = write("s.csv", "1\n");
  secure_mode_flag = true;
  EXPECT_EQ(error_text([&] { cmd_csv2gen(str(path), nullptr); }), "Running in secure mode Error: Bad Argument Value");
}

}  // namespace
}  // namespace zarn
