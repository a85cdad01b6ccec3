// The table of file handles and the commands on it.
#include "files/file_handles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "platform/files.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// One open file: a stream (fopen) or a descriptor (open), and its name for
// the messages.
struct open_file {
  std::FILE* stream = nullptr;
  int descriptor = -1;
  std::string name;
};

// Closes the file; false when the system reports a failure.
bool close_file(open_file& f) {
  bool ok = true;
  if (f.stream) ok = std::fclose(f.stream) == 0;
  // On Linux the descriptor is released even when close reports an error:
  // it is never closed twice.
  if (f.descriptor >= 0) ok = ::close(f.descriptor) == 0 && ok;
  f.stream = nullptr;
  f.descriptor = -1;
  return ok;
}

// The open files by entry number. The table lives until the process ends
// and closes what is still open then.
class file_handle_table {
 public:
  file_handle_table() = default;
  file_handle_table(const file_handle_table&) = delete;
  file_handle_table& operator=(const file_handle_table&) = delete;
  ~file_handle_table() {
    for (auto& entry : entries_) close_file(entry.second);
  }

  // A new entry for f; its number, or 0 when the numbers are used up.
  int add(const open_file& f) {
    if (next_ == INT_MAX) return 0;
    const int n = next_++;
    entries_[n] = f;
    return n;
  }
  open_file* find(int n) {
    auto at = entries_.find(n);
    return at == entries_.end() ? nullptr : &at->second;
  }
  // Takes the entry out of the table.
  open_file take(int n) {
    auto at = entries_.find(n);
    open_file f = at->second;
    entries_.erase(at);
    return f;
  }
  std::size_t size() const { return entries_.size(); }

 private:
  std::map<int, open_file> entries_;
  int next_ = 1;
};

file_handle_table& handles() {
  static file_handle_table table;
  return table;
}

bool is_stream_handle(const gen& h) { return h.type == _RAWPTR_ && h.subtype == RAWPTR_TABLE_ENTRY; }
bool is_descriptor_handle(const gen& h) { return h.type == _SMALLINT_ && h.subtype == SMALLINT_FILE_HANDLE; }

// The open entry that h names, or 0: the kind of the handle must match the
// kind of the entry.
int open_entry(const gen& h) {
  if (is_stream_handle(h)) {
    const std::uintptr_t n = reinterpret_cast<std::uintptr_t>(h.rawptr());
    if (n == 0 || n >= INT_MAX) return 0;
    const open_file* f = handles().find(static_cast<int>(n));
    return f && f->stream ? static_cast<int>(n) : 0;
  }
  if (is_descriptor_handle(h)) {
    const open_file* f = handles().find(h.val);
    return f && f->descriptor >= 0 ? h.val : 0;
  }
  return 0;
}

const std::string& file_name_argument(const gen& name) {
  require_not_secure_mode();
  if (name.type != _STRING) raise_bad_argument_value(nullptr);
  return name.str();
}

int add_or_close(open_file f) {
  const int n = handles().add(f);
  if (n == 0) {
    close_file(f);
    raise_bad_argument_value_msg("Could not open file");
  }
  return n;
}

// The text without one pair of enclosing double quotes.
std::string string_unquote(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

bool write_all(int fd, const std::string& text) {
  const char* at = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool write_text(open_file& f, const std::string& text) {
  if (f.descriptor >= 0) return write_all(f.descriptor, text);
  const bool ok = std::fwrite(text.data(), 1, text.size(), f.stream) == text.size() && std::fflush(f.stream) == 0;
  std::clearerr(f.stream);
  return ok;
}

}  // namespace

gen cmd_fopen(const gen& name) {
  const std::string& path = file_name_argument(name);
  open_file f;
  f.name = path;
  // Only a regular file, or a name where nothing is yet, and not through a
  // FIFO's blocking open; the descriptor is not handed on to programs the
  // engine starts.
  const int fd = open_user_file_for_writing(path, O_RDWR);
  if (fd < 0) raise_bad_argument_value_msg("Could not open file");
  f.stream = ::fdopen(fd, "w+");
  if (!f.stream) {
    ::close(fd);
    raise_bad_argument_value_msg("Could not open file");
  }
  // Unbuffered: what fprint writes is in the file when it returns, and a
  // failed write is reported by the fprint that made it.
  std::setvbuf(f.stream, nullptr, _IONBF, 0);
  const int n = add_or_close(f);
  return rawptr_gen_ctor(reinterpret_cast<void*>(static_cast<std::uintptr_t>(n)), RAWPTR_TABLE_ENTRY);
}

gen cmd_open(const gen& name) {
  const std::string& path = file_name_argument(name);
  open_file f;
  f.name = path;
  f.descriptor = open_user_file_for_writing(path, O_RDWR | O_APPEND, 0600);
  if (f.descriptor < 0) raise_bad_argument_value_msg("Could not open file");
  gen h(add_or_close(f));
  h.subtype = SMALLINT_FILE_HANDLE;
  return h;
}

gen cmd_fprint(const gen& args, const eval_context* ctx) {
  require_not_secure_mode();
  if (args.type != _VECT || args.vect().empty()) raise_bad_argument_value_msg("1st arg=open result, then other args");
  const vecteur items = args.vect();  // a copy: printing may run user code
  const int n = open_entry(items[0]);
  if (n == 0) return gen(0);
  const bool unquoted = items.size() >= 2 && items[1].type == _IDNT && items[1].idnt().name == "Unquoted";
  std::string text;
  for (std::size_t i = unquoted ? 2 : 1; i < items.size(); ++i) {
    const gen& x = items[i];
    if (unquoted && x.type == _STRING)
      text += x.str();
    else if (unquoted)
      text += string_unquote(gen_print(x, ctx));
    else
      text += gen_print(x, ctx);
  }
  // Printing may have run code that closed the handle: look it up again.
  open_file* f = handles().find(n);
  if (!f) return gen(0);
  if (!write_text(*f, text)) raise_bad_argument_value_msg("Unable to open file " + f->name);
  return gen(1);
}

gen cmd_fclose(const gen& h) {
  const int n = open_entry(h);
  if (n == 0) return gen(0);
  open_file f = handles().take(n);
  if (!close_file(f)) raise_bad_argument_value_msg("Unable to close file " + f.name);
  return gen(1);
}

std::size_t open_file_handle_count() { return handles().size(); }

}  // namespace zarn
