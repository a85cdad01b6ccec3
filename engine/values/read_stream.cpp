// Values read back from text. The file of a variable is outside input: it
// is opened without following a link and only when it is a regular file,
// its size is bounded, and a text that is not a well-formed value is
// refused as a whole rather than taken as a string.
#include "values/read_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <istream>

#include "input/lexer.h"
#include "input/parse.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"

namespace zarn {

namespace {

// The text of a printed value with the line joins removed: a backslash
// right before a line end goes with it.
std::string joined_lines(const std::string& raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == '\n') {
      ++i;
      continue;
    }
    text += raw[i];
  }
  return text;
}

// g with each identifier named as one of variables replaced by it; the
// parts without such an identifier are kept as they are.
gen with_variables(const gen& g, const vecteur& variables) {
  check_stack_depth();
  if (g.type == _IDNT) {
    for (const gen& v : variables)
      if (v.type == _IDNT && v.idnt().name == g.idnt().name) return v;
    return g;
  }
  if (g.type == _SYMB) {
    const gen argument = with_variables(g.symb().argument, variables);
    if (gen_is_same_object(argument, g.symb().argument)) return g;
    gen rebuilt = gen_symbolic(g.symb().operation, argument);
    rebuilt.subtype = g.subtype;
    return rebuilt;
  }
  if (g.type == _VECT) {
    const vecteur& v = g.vect();
    for (std::size_t k = 0; k < v.size(); ++k) {
      gen changed = with_variables(v[k], variables);
      if (gen_is_same_object(changed, v[k])) continue;
      vecteur w(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k));
      w.push_back(std::move(changed));
      for (std::size_t j = k + 1; j < v.size(); ++j) w.push_back(with_variables(v[j], variables));
      return gen_from_vecteur(std::move(w), g.subtype);
    }
  }
  return g;
}

// Restores the RPN input mode that the parse of a value may switch.
class input_mode_guard {
 public:
  input_mode_guard() : rpn_(rpn_mode), switches_(rpn_mode_switches) {}
  ~input_mode_guard() {
    rpn_mode = rpn_;
    rpn_mode_switches = switches_;
  }
  input_mode_guard(const input_mode_guard&) = delete;
  input_mode_guard& operator=(const input_mode_guard&) = delete;

 private:
  bool rpn_;
  unsigned long switches_;
};

// Closes a file descriptor when it goes away.
class descriptor {
 public:
  explicit descriptor(int fd) : fd_(fd) {}
  ~descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  descriptor(const descriptor&) = delete;
  descriptor& operator=(const descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The bytes of the regular file file_name, at most limit of them; false
// when it is not such a file or cannot be read.
bool read_regular_file(const std::string& file_name, std::size_t limit, std::string& bytes) {
  // O_NOFOLLOW: a link named like the variable may point anywhere.
  // O_NONBLOCK: opening a pipe for reading would wait for a writer.
  const descriptor fd(::open(file_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct stat status;
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > limit) return false;
  bytes.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (bytes.size() + static_cast<std::size_t>(n) > limit) return false;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

gen gen_read_from_stream(std::istream& in, const vecteur& variables, const eval_context* ctx) {
  return with_variables(gen_read_from_stream(in, ctx), variables);
}

bool variable_file_read(const std::string& file_name, const vecteur& variables, gen& value, const eval_context* ctx) {
  std::string bytes;
  if (!read_regular_file(file_name, variable_file_size_limit, bytes)) return false;
  if (bytes.find('\0') != std::string::npos) return false;
  const std::string text = joined_lines(bytes);
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return false;
  // The reader of typed input closes the brackets a text leaves open: a
  // file cut short would read as a shorter value.
  if (!lexer_brackets_balance(text)) return false;
  // The parse reports its syntax errors in the context it is given: a
  // context of its own, with the settings of the one asked for, keeps the
  // caller's error record as it was.
  eval_context parsing;
  eval_settings_copy(*parsing.settings, eval_context_settings(ctx));
  gen parsed;
  int status;
  {
    const input_mode_guard mode;
    status = gen_try_parse(text, parsed, &parsing);
  }
  if (status != PARSE_ACCEPTED || eval_context_parse_error_line(&parsing) != 0) return false;
  value = with_variables(parsed, variables);
  return true;
}

}  // namespace zarn
