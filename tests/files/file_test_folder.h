// A fixture for the tests of commands on files: a fresh temporary folder
// that is the working directory during the test (relative names land in
// it), secure mode off, and everything restored afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "arith/eval.h"
#include "session/context.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {

class FileTestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    no_gui_flag = 1;
    secure_mode = false;
    saved_cwd_ = std::filesystem::current_path().string();
    char pattern[] = "/tmp/zarn_files_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = std::filesystem::canonical(pattern).string();
    std::filesystem::current_path(folder_);
    eval_context_set_log_stream(&log_, &ctx_);
  }
  void TearDown() override {
    std::filesystem::current_path(saved_cwd_);
    secure_mode = true;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The printed value of the input text, or the text of its error.
  std::string run(const std::string& text) {
    try {
      const gen parsed = gen_from_text(text, &ctx_);
      return gen_print(gen_eval(parsed, eval_context_eval_level(&ctx_), &ctx_), &ctx_);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }

  static std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void put_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

  std::string saved_cwd_;
  std::string folder_;
  std::ostringstream log_;
  eval_context ctx_;
};

}  // namespace zarn
