// One run of pelqcli over a fresh work folder holding the given inputs:
// what it wrote on its console (standard output and error, where the log
// stream of its evaluation goes) and the records of Out.txt.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "e2e/child_process.h"
#include "test_paths.h"

namespace e2e {

struct console_run {
  std::string console, out;
};

inline console_run pelqcli_run(const std::string& inputs) {
  temp_folder work;
  write_file(work.slash() + "Cas.txt", inputs);
  const int code = run_program({zarn::test_paths::pelqcli_program(), work.slash(), "x"}, {},
                               work.slash() + "console.txt", program_timeout_ms, work.slash());
  EXPECT_EQ(code, 0) << read_file(work.slash() + "console.txt");
  return {read_file(work.slash() + "console.txt"), read_file(work.slash() + "Out.txt")};
}

}  // namespace e2e
