// The end-to-end case tables of pelqcli: reading them and running a case
// through the real program.
//
// A case is "> " and the input text, then one "= " line per expected
// result, in order (a text that parses to a list gives one input, and one
// result, per element; "\n" in a result stands for a line end). "mode N"
// makes the later cases of the table run in syntax mode N (set through a
// session archive that a first run writes); "data FILE" puts a copy of the
// installed data file FILE (data/FILE of the project) into the work folder
// of the later cases; "#" lines and empty lines are skipped. The program
// runs in the work folder, so that the files a case writes and reads by
// relative names are its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <istream>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "test_paths.h"

namespace e2e {

struct cli_case {
  std::string file;
  int line = 0;
  int mode = 0;
  std::vector<std::string> data_files;
  std::string input;
  std::vector<std::string> expected;
};

// The cases of a table read from in; file names the table in the cases and
// in the failures, and the line numbers count from the stream's first line.
inline std::vector<cli_case> read_cli_cases(std::istream& in, const std::string& file) {
  std::vector<cli_case> cases;
  std::string line;
  int number = 0, mode = 0;
  std::vector<std::string> data_files;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("mode ", 0) == 0) {
      mode = std::stoi(line.substr(5));
    } else if (line.rfind("data ", 0) == 0) {
      data_files.push_back(line.substr(5));
    } else if (line.rfind("> ", 0) == 0) {
      cases.push_back({file, number, mode, data_files, line.substr(2), {}});
    } else if (line.rfind("= ", 0) == 0 && !cases.empty()) {
      std::string expected = line.substr(2);
      // "\n" in a result stands for a line end inside the printed text.
      for (std::size_t at = expected.find("\\n"); at != std::string::npos; at = expected.find("\\n", at + 1))
        expected.replace(at, 2, "\n");
      cases.back().expected.push_back(expected);
    } else {
      ADD_FAILURE() << file << ":" << number << ": unreadable case line";
    }
  }
  for (const cli_case& c : cases)
    if (c.expected.empty()) ADD_FAILURE() << file << ":" << c.line << ": input without result";
  return cases;
}

inline std::vector<cli_case> read_cli_cases(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) ADD_FAILURE() << path << ": cannot be read";
  return read_cli_cases(in, path.filename().string());
}

// One record of Out.txt: "// " input 0x20 0x0A 0x0D result 0xA4 0x20 0x0A 0x0D.
struct record {
  std::string input;
  std::string result;
};

// Splits an output file into its records; false when the bytes do not
// follow the layout.
inline bool split_records(const std::string& bytes, std::vector<record>& records) {
  const std::string lead = "// ", input_end = "\x20\x0A\x0D", result_end = "\xA4\x20\x0A\x0D";
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.compare(at, lead.size(), lead) != 0) return false;
    const std::size_t input_stop = bytes.find(input_end, at + lead.size());
    if (input_stop == std::string::npos) return false;
    const std::size_t result_stop = bytes.find(result_end, input_stop + input_end.size());
    if (result_stop == std::string::npos) return false;
    records.push_back({bytes.substr(at + lead.size(), input_stop - at - lead.size()),
                       bytes.substr(input_stop + input_end.size(), result_stop - input_stop - input_end.size())});
    at = result_stop + result_end.size();
  }
  return true;
}

// Runs the case's input in its own work folder and gives the printed
// results of its records; returns "" when the run went through, else what
// went wrong.
inline std::string run_cli_input(const cli_case& c, std::vector<std::string>& results) {
  const std::string program = zarn::test_paths::pelqcli_program();
  temp_folder work;
  if (c.mode != 0) {
    // A first run sets the mode and archives the session; the case's run
    // restores it before it reads its input.
    write_file(work.slash() + "Cas.txt",
               "pelq_mode(" + std::to_string(c.mode) + ");archive(\"" + work.slash() + "pelq.ar\")");
    if (run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt") != 0 ||
        !file_exists(work.slash() + "pelq.ar"))
      return "could not prepare syntax mode " + std::to_string(c.mode) + ": " + read_file(work.slash() + "Out.txt");
  }
  for (const std::string& name : c.data_files) {
    const std::filesystem::path target = work.slash() + name;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(zarn::test_paths::project_data_folder() + "/" + name, target);
  }
  write_file(work.slash() + "Cas.txt", c.input);
  const int code =
      run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt", program_timeout_ms, work.slash());
  if (code != 0) return "pelqcli ended with " + std::to_string(code) + ": " + read_file(work.slash() + "console.txt");
  std::vector<record> records;
  const std::string out = read_file(work.slash() + "Out.txt");
  if (!split_records(out, records)) return "Out.txt does not follow the record layout: " + out;
  results.clear();
  for (const record& r : records) results.push_back(r.result);
  return "";
}

// Runs one case; returns "" when it passes, else what went wrong.
inline std::string run_cli_case(const cli_case& c) {
  std::vector<std::string> results;
  const std::string failure = run_cli_input(c, results);
  if (!failure.empty()) return failure;
  if (results == c.expected) return "";
  std::string got;
  for (const std::string& r : results) got += "\n  = " + r;
  return "results:" + got;
}

}  // namespace e2e
