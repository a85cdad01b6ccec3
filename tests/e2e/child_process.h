// Running the real programs from end-to-end tests.
//
// A child_process is started with fork and execve; its standard output and
// error go to one file. It is killed with SIGKILL when the handle goes away
// and, on Linux, also when the test program itself dies, so no test leaves
// a program running behind it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "session/sanitizer.h"

extern char** environ;

namespace e2e {

class child_process {
 public:
  // argv[0] is the program's path. env_overrides replace or add variables
  // of the test's own environment. The program starts in
  // working_directory, or in the test's own current folder when it is empty.
  child_process(const std::vector<std::string>& argv,
                const std::vector<std::pair<std::string, std::string>>& env_overrides,
                const std::string& output_path, const std::string& working_directory = "") {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      bool replaced = false;
      for (const auto& o : env_overrides)
        if (entry.compare(0, o.first.size() + 1, o.first + "=") == 0) replaced = true;
      if (!replaced) env.push_back(entry);
    }
    for (const auto& o : env_overrides) env.push_back(o.first + "=" + o.second);
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
#if defined(__linux__)
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(126);
#else
      (void)parent;
#endif
      const int fd = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
      }
      if (!working_directory.empty() && chdir(working_directory.c_str()) != 0) _exit(126);
      execve(args[0], args.data(), envp.data());
      _exit(127);
    }
  }
  ~child_process() { kill_now(); }
  child_process(const child_process&) = delete;
  child_process& operator=(const child_process&) = delete;

  pid_t pid() const { return pid_; }
  // Sends a signal to the program while it runs.
  void send(int signal_number) {
    if (pid_ > 0) kill(pid_, signal_number);
  }
  bool running() {
    reap(false);
    return pid_ > 0;
  }
  // Waits at most ms milliseconds for the end; true when it ended.
  bool wait_exit(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (pid_ > 0) {
      if (reap(false)) break;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Exit code, or 128 + signal number; -1 while it runs.
  int exit_code() const { return exit_code_; }
  void kill_now() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    reap(true);
  }

 private:
  bool reap(bool block) {
    if (pid_ <= 0) return true;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (done != pid_) return false;
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
    return true;
  }

  pid_t pid_ = -1;
  int exit_code_ = -1;
};

// How long one run of a program may take before it counts as hung: far
// beyond what any run takes, even on a loaded machine, so that a test
// decides by what the program did and never by its speed. The sanitized
// programs run several times slower and get the longer limit.
inline const int program_timeout_ms = zarn::engine_address_sanitizer_build() ? 400000 : 120000;

// Runs a program to its end (killing it after timeout_ms), in
// working_directory when one is given; returns its exit code, or -1 when it
// had to be killed.
inline int run_program(const std::vector<std::string>& argv,
                       const std::vector<std::pair<std::string, std::string>>& env_overrides,
                       const std::string& output_path, int timeout_ms = program_timeout_ms,
                       const std::string& working_directory = "") {
  child_process child(argv, env_overrides, output_path, working_directory);
  if (!child.wait_exit(timeout_ms)) return -1;
  return child.exit_code();
}

// A fresh private folder, removed with everything in it at the end.
class temp_folder {
 public:
  temp_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelq-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~temp_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;
  // The folder with a trailing slash, as the programs take it.
  std::string slash() const { return path_ + "/"; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits until the file holds text; false after the time a run may take.
inline bool wait_for_text(const std::string& path, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(program_timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (read_file(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline bool file_exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

}  // namespace e2e
