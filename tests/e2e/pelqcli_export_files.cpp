// The LaTeX export commands through pelqcli: latex and graph2tex write
// their files under names relative to the directory that cd enters, while
// the program's own files stay in the work folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/child_process.h"
#include "test_paths.h"

namespace {

using e2e::file_exists;
using e2e::read_file;
using e2e::run_program;
using e2e::temp_folder;
using e2e::write_file;

const std::string pelqcli = zarn::test_paths::pelqcli_program();

// The results of Out.txt, in order.
std::vector<std::string> export_results_of(const std::string& out) {
  std::vector<std::string> results;
  const std::string input_end = "\x20\x0A\x0D", result_end = "\xA4\x20\x0A\x0D";
  for (std::size_t at = out.find(input_end); at != std::string::npos; at = out.find(input_end, at)) {
    at += input_end.size();
    const std::size_t stop = out.find(result_end, at);
    if (stop == std::string::npos) break;
    results.push_back(out.substr(at, stop - at));
    at = stop + result_end.size();
  }
  return results;
}

TEST(PelqcliExport, LatexAndGraph2texWriteTheirFiles) {
  temp_folder work;
  std::filesystem::create_directories(work.slash() + "sub");
  write_file(work.slash() + "Cas.txt",
             "cd(\"" + work.slash() + "sub\");latex(x^2,\"f.tex\");"
             "graph2tex([\"g.tex\",1.2,-5.0,5.0,-2.4,2.1]);graph2tex(\"h.tex\");"
             "quote(pnt([1+2*i,1,\"A\"]));graph2tex(\"k.tex\")");
  ASSERT_EQ(run_program({pelqcli, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  const std::vector<std::string> results = export_results_of(read_file(work.slash() + "Out.txt"));
  ASSERT_EQ(results.size(), 6u) << read_file(work.slash() + "Out.txt");
  EXPECT_EQ(results[1], "1");
  EXPECT_EQ(results[2], "1");
  EXPECT_EQ(results[3], "1");
  EXPECT_EQ(results[5], "1");
  const std::string sub = work.slash() + "sub/";
  EXPECT_EQ(read_file(sub + "f.tex"), "x^{2}\n");
  // The window set by the list stays: the unit min(12/10, 12/4.5) = 1.2.
  EXPECT_NE(read_file(sub + "h.tex").find("\\begin{pspicture}(-6.0000,-2.8800)(6.0000,2.5200)\n"
                                          "\\psset{unit=1.2000cm}\n"),
            std::string::npos);
  EXPECT_TRUE(file_exists(sub + "fltkcol.tex"));
  const std::string with_point = read_file(sub + "k.tex");
  EXPECT_NE(with_point.find("\\psdots[dotstyle=*](1.0000,2.0000)\n"), std::string::npos) << with_point;
  EXPECT_NE(with_point.find("{\\color{red} A}"), std::string::npos);
  EXPECT_NE(with_point.find("%file k.tex\n"), std::string::npos);
  EXPECT_FALSE(file_exists(work.slash() + "f.tex"));
  EXPECT_FALSE(file_exists(sub + "Out.txt"));
  EXPECT_EQ(read_file(work.slash() + "console.txt"), "");
}

}  // namespace
