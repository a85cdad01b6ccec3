// Helpers shared by the unit tests.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <initializer_list>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "arith/eval.h"
#include "arith/evalf.h"
#include "platform/environment.h"
#include "session/console_input.h"
#include "session/context.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {

// Lowers the process's file size limit to bytes while it lives: a write
// beyond fails with EFBIG (the signal it would raise is ignored meanwhile),
// so that a test can make a write to a regular file of its own fail.
class file_size_limit {
 public:
  explicit file_size_limit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~file_size_limit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_handler_);
  }
  file_size_limit(const file_size_limit&) = delete;
  file_size_limit& operator=(const file_size_limit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = SIG_DFL;
};

// The text of the std::runtime_error that f raises, or "<no error>".
template <class F>
std::string error_text(F&& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "<no error>";
}

// Sets an environment variable (unsets it when value is null) for the
// life of the guard, then restores it.
class env_guard {
 public:
  env_guard(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) {
      had_ = true;
      old_ = old;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~env_guard() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// Collects what is written to a stream (std::cout, std::cerr) while it
// lives.
class stream_capture {
 public:
  explicit stream_capture(std::ostream& stream) : stream_(stream), saved_(stream.rdbuf(text_.rdbuf())) {}
  ~stream_capture() { stream_.rdbuf(saved_); }
  stream_capture(const stream_capture&) = delete;
  stream_capture& operator=(const stream_capture&) = delete;
  std::string text() const { return text_.str(); }

 private:
  std::ostream& stream_;
  std::ostringstream text_;
  std::streambuf* saved_;
};

// Gives a variable a value for the life of the guard, then restores it.
template <class T>
class scoped_value {
 public:
  scoped_value(T& variable, T value) : variable_(variable), saved_(variable) { variable_ = value; }
  ~scoped_value() { variable_ = saved_; }
  scoped_value(const scoped_value&) = delete;
  scoped_value& operator=(const scoped_value&) = delete;

 private:
  T& variable_;
  T saved_;
};

// Answers the console questions of click and the input commands with the
// given lines, in order (the empty line once they are used up), and keeps
// the questions asked, for the life of the guard.
class console_answers {
 public:
  explicit console_answers(std::vector<std::string> lines)
      : lines_(std::move(lines)), saved_(console_set_answer_source([this](const std::string& question) {
          questions_.push_back(question);
          return next_ < lines_.size() ? lines_[next_++] : std::string();
        })) {}
  ~console_answers() { console_set_answer_source(std::move(saved_)); }
  console_answers(const console_answers&) = delete;
  console_answers& operator=(const console_answers&) = delete;
  const std::vector<std::string>& questions() const { return questions_; }

 private:
  std::vector<std::string> lines_;
  std::vector<std::string> questions_;
  std::size_t next_ = 0;
  console_answer_source saved_;
};

// Sets the trace level debug_infolevel for the life of the guard.
class debug_level_guard {
 public:
  explicit debug_level_guard(int level) : saved_(debug_infolevel) { debug_infolevel = level; }
  ~debug_level_guard() { debug_infolevel = saved_; }
  debug_level_guard(const debug_level_guard&) = delete;
  debug_level_guard& operator=(const debug_level_guard&) = delete;

 private:
  int saved_;
};

// The value a text reads as, unevaluated.
inline gen parse(const std::string& text, const eval_context* ctx = nullptr) { return gen_from_text(text, ctx); }

// The value a text reads as, evaluated one level in ctx.
inline gen eval_parsed(const std::string& text, const eval_context* ctx = nullptr) {
  return gen_eval(parse(text, ctx), 1, ctx);
}

// The numeric value of g at level 1 with the default settings, as a double
// (NaN when it is not one).
inline double numeric_value(const gen& g) {
  const gen v = gen_evalf(g, 1, nullptr);
  return v.type == _DOUBLE_ ? v.dbl : std::nan("");
}

// The numeric value of g at level 1 with the default settings as a complex
// double, long floats rounded (NaN parts when it has none).
inline std::complex<double> complex_numeric_value(const gen& g) {
  const gen v = gen_evalf_double(g, 1, nullptr);
  if (v.type == _DOUBLE_) return {v.dbl, 0.0};
  if (v.type == _COMPLEX && v.pair()[0].type == _DOUBLE_ && v.pair()[1].type == _DOUBLE_)
    return {v.pair()[0].dbl, v.pair()[1].dbl};
  return {std::nan(""), std::nan("")};
}

// The printed text of a value with the default settings.
inline std::string text(const gen& g) { return gen_print(g, nullptr); }

// The path of a program found on PATH, or "" (tests that run an outside
// consumer such as latex or rsvg-convert skip without it).
inline std::string program_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0) return folder + "/" + name;
  return "";
}
// The printed text of the list of the elements of v.
inline std::string text(const vecteur& v) { return gen_print(gen_from_vecteur(v), nullptr); }

// A command handler that gives its argument back, for commands registered
// by the tests.
inline gen echo(const gen& g, const eval_context*) { return g; }

// The text read with the default settings, evaluated one level in ctx and
// printed in ctx.
inline std::string eval_text(const std::string& input, const eval_context* ctx = nullptr) {
  return gen_print(gen_eval(parse(input), 1, ctx), ctx);
}

// Secure mode off while the guard lives, for tests whose commands write
// files (documents, plot scripts).
class secure_mode_off_guard {
 public:
  secure_mode_off_guard() : saved_(secure_mode_flag) { secure_mode_flag = false; }
  ~secure_mode_off_guard() { secure_mode_flag = saved_; }
  secure_mode_off_guard(const secure_mode_off_guard&) = delete;
  secure_mode_off_guard& operator=(const secure_mode_off_guard&) = delete;

 private:
  bool saved_;
};

// The environment seen by the engine while it lives: exactly the given
// variables.
class environment_guard {
 public:
  environment_guard(std::initializer_list<std::pair<const std::string, std::string>> variables)
      : variables_(variables) {
    set_environment_table(&variables_);
  }
  explicit environment_guard(const std::map<std::string, std::string>& variables) : variables_(variables) {
    set_environment_table(&variables_);
  }
  ~environment_guard() { set_environment_table(nullptr); }
  environment_guard(const environment_guard&) = delete;
  environment_guard& operator=(const environment_guard&) = delete;

 private:
  std::map<std::string, std::string> variables_;
};

}  // namespace zarn
