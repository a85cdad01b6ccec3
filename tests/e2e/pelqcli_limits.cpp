// End-to-end limits of pelqcli: long and deeply nested input files, and a
// crafted session archive in the work folder, through the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "session/archive.h"
#include "session/session_archive.h"
#include "startup.h"
#include "test_paths.h"
#include "values/construct.h"
#include "values/read_number.h"

namespace {
namespace cli_limits {

using e2e::read_file;
using e2e::run_program;
using e2e::temp_folder;
using e2e::write_file;

const std::string program = zarn::test_paths::pelqcli_program();

struct output_record {
  std::string input;
  std::string result;
};

// The records of Out.txt: "// " input 0x20 0x0A 0x0D result 0xA4 0x20 0x0A
// 0x0D; an empty list when the bytes do not follow the layout.
std::vector<output_record> records_of(const std::string& bytes) {
  const std::string lead = "// ", input_end = "\x20\x0A\x0D", result_end = "\xA4\x20\x0A\x0D";
  std::vector<output_record> records;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t input_stop = bytes.find(input_end, at + lead.size());
    const std::size_t result_stop =
        input_stop == std::string::npos ? input_stop : bytes.find(result_end, input_stop + input_end.size());
    if (bytes.compare(at, lead.size(), lead) != 0 || result_stop == std::string::npos) return {};
    records.push_back({bytes.substr(at + lead.size(), input_stop - at - lead.size()),
                       bytes.substr(input_stop + input_end.size(), result_stop - input_stop - input_end.size())});
    at = result_stop + result_end.size();
  }
  return records;
}

std::string nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
  std::string text;
  for (int k = 0; k < depth; ++k) text += open;
  text += inner;
  for (int k = 0; k < depth; ++k) text += close;
  return text;
}

// Runs pelqcli on Cas.txt holding text; the records it wrote.
std::vector<output_record> run_on(const temp_folder& work, const std::string& text) {
  write_file(work.slash() + "Cas.txt", text);
  const int code = run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt");
  EXPECT_EQ(code, 0) << read_file(work.slash() + "console.txt");
  return records_of(read_file(work.slash() + "Out.txt"));
}

// Every input of a long file is evaluated and written, in order.
TEST(CliLimits, TenThousandInputsAreAllEvaluated) {
  temp_folder work;
  std::string text;
  for (int k = 0; k < 10000; ++k) text += std::to_string(k) + "+1;";
  const std::vector<output_record> records = run_on(work, text);
  ASSERT_EQ(records.size(), 10000u);
  for (int k = 0; k < 10000; ++k) {
    ASSERT_EQ(records[static_cast<std::size_t>(k)].input, std::to_string(k) + "+1") << k;
    ASSERT_EQ(records[static_cast<std::size_t>(k)].result, std::to_string(k + 1)) << k;
  }
}

// Brackets of every kind nested a thousand deep are read and evaluated.
TEST(CliLimits, AThousandLevelsAreReadAndEvaluated) {
  temp_folder work;
  const std::string list = nested("[", "1", "]", 1000);
  const std::string calls = nested("f(", "x", ")", 1000);
  const std::vector<output_record> records =
      run_on(work, nested("(", "1", ")", 1000) + ";" + list + ";" + calls + ";" + nested("1+(", "1", ")", 1000) +
                       ";size(" + list + ")");
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].result, "1");
  EXPECT_EQ(records[1].input, list);
  EXPECT_EQ(records[1].result, list);
  EXPECT_EQ(records[2].result, calls);
  EXPECT_EQ(records[3].result, "1001");
  EXPECT_EQ(records[4].result, "1");
}

// A million levels are refused with a clear message, the program ends
// normally, and nothing of the text is evaluated.
TEST(CliLimits, AMillionLevelsGiveAClearError) {
  temp_folder work;
  const std::string refused = "\"Input nested too deeply: nothing was evaluated\"";
  for (const std::string& text : {nested("(", "1", ")", 1000000), nested("[", "1", "]", 1000000),
                                  "a:=1;" + nested("f(", "x", ")", 1000000) + ";b:=2"}) {
    const std::vector<output_record> records = run_on(work, text);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].result, refused);
    EXPECT_EQ(read_file(work.slash() + "console.txt"), "");
  }
}

// A session archive crafted to hold assignments of calls of the commands
// that read or write files, change the folder, load modules or run texts
// (sto(write(["../x.txt",y]),z) and the like), and the calls themselves as
// items: restoring it runs none of them, nothing is written outside the
// work folder, and the input is evaluated as usual.
TEST(CliLimits, ACraftedSessionArchiveRunsNothing) {
  using namespace zarn;
  engine_startup();
  temp_folder outside;
  const std::string work_path = outside.slash() + "work";
  std::filesystem::create_directory(work_path);
  const std::string work_slash = work_path + "/";
  const std::string target = outside.slash() + "x.txt";
  write_file(outside.slash() + "data.csv", "1,2\n");
  const std::vector<std::string> assignments = {
      "z:=write([\"" + target + "\",y])",
      "h:=save_history(\"" + outside.slash() + "history.txt\")",
      "a:=archive([\"" + outside.slash() + "archived.ar\",1])",
      "c:=csv2gen(\"" + outside.slash() + "data.csv\")",
      "u:=unarchive(\"" + outside.slash() + "data.csv\")",
      "d:=cd(\"/\")",
      "m:=insmod(\"" + outside.slash() + "module.so\")",
      "e:=execute(\"write(\\\"" + outside.slash() + "executed.txt\\\",1)\")",
      "t:=expr(\"write(\\\"" + outside.slash() + "expr.txt\\\",1)\")",
  };
  vecteur items = {gen(0), gen(0), gen_from_vecteur(vecteur{}), gen_from_vecteur(vecteur{})};
  for (const std::string& text : assignments) {
    const gen assignment = gen_from_text(text, nullptr);
    ASSERT_TRUE(gen_is_symbolic_of(assignment, fn_sto)) << text;
    items.push_back(assignment);
    items.push_back(assignment.symb().argument.vect()[0]);
  }
  items.push_back(gen_symbolic(fn_pelq_mode, gen(0)));
  {
    std::ofstream archive(work_slash + "pelq.ar", std::ios::binary);
    archive << session_archive_header << "\n";
    archive_write_gen(archive, gen_from_vecteur(items), nullptr);
  }
  const std::string folder = std::filesystem::current_path().string();

  write_file(work_slash + "Cas.txt", "1+1;pwd()");
  ASSERT_EQ(run_program({program, work_slash, "x"}, {}, work_slash + "console.txt"), 0);
  const std::vector<output_record> records = records_of(read_file(work_slash + "Out.txt"));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].result, "2");
  EXPECT_EQ(records[1].result, "\"" + folder + "\"");
  for (const char* written : {"x.txt", "history.txt", "archived.ar", "executed.txt", "expr.txt"})
    EXPECT_FALSE(e2e::file_exists(outside.slash() + written)) << written;
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(outside.path()))
    entries.push_back(entry.path().filename().string());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"data.csv", "work"}));
  const std::string log = read_file(work_slash + "log.txt");
  EXPECT_NE(log.find("\nAfter unarchive Vector [0] Vector [0]\n"), std::string::npos) << log;
}

}  // namespace cli_limits
}  // namespace
