// The working directory, the current folder, write/sauve and the
// secure-mode check.
#include "files/session_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "arith/eval.h"
#include "elementary/elementary_builders.h"
#include "platform/files.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "prog/folders.h"
#include "session/context.h"
#include "session/paths.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The working directory, or false when the system cannot give it.
bool working_directory(std::string& out) {
  std::unique_ptr<char, decltype(&std::free)> text(::getcwd(nullptr, 0), &std::free);
  if (!text) return false;
  out = text.get();
  return true;
}

// Announces a change of directory or folder to a graphical front end.
void announce(const gen& node, const eval_context* ctx) {
  if (no_gui_flag == 0) function_ref_call(fn_signal, symb_quote(node), ctx);
}

// Writes all of text to fd, resuming after interruptions and short writes.
bool write_all_to(int fd, const std::string& text) {
  const char* at = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, at, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The file that writing to path really replaces: the target of a symbolic
// link (so that the link stays and its file changes), else path itself.
std::string replaced_file(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (resolved) return resolved.get();
  }
  return path;
}

}  // namespace

bool replace_file_contents(const std::string& path, const std::string& text) {
  // Only a regular file, or a name where nothing is yet, and none of the
  // front end's own files: the rename below would put a regular file in the
  // place of a FIFO, socket or device.
  if (!file_may_be_written(path)) return false;
  const std::string target = replaced_file(path);
  // A fresh name next to the target: the rename below then stays within
  // one file system and one folder.
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  // A replaced file keeps its permissions.
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::fchmod(fd, st.st_mode & 07777);
  bool ok = write_all_to(fd, text) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  // Tested again right before the rename: what took the name while the
  // text was written is not replaced either.
  if (ok) ok = file_may_be_written(target) && std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool read_file_contents(const std::string& path, std::string& text) { return read_regular_file_contents(path, text); }

gen cmd_pwd(const gen&, const eval_context* ctx) {
  require_not_secure_mode();
  std::string path;
  if (!working_directory(path)) raise_bad_argument_value(ctx);
  return gen_from_string(path);
}

std::string cd_target_path(const std::string& start, const std::string& x) {
  std::string path = start;
  std::string name;
  for (std::size_t i = 0; i <= x.size(); ++i) {
    const unsigned char c = i < x.size() ? static_cast<unsigned char>(x[i]) : '/';
    if (c == '/') {
      if (i == 0) {
        path = "/";
      } else if (name == "..") {
        const std::size_t slash = path.size() >= 2 ? path.rfind('/', path.size() - 2) : std::string::npos;
        path = (slash != std::string::npos && slash > 0) ? path.substr(0, slash + 1) : "/";
      } else if (!name.empty() && name[0] == '~') {
        // "~" alone is the home folder; "~user" forms are not looked up.
        path = name.size() == 1 ? home_folder() : "/";
      } else if (!name.empty()) {
        path += name;
        path += '/';
      }
      name.clear();
    } else if (c > ' ' && c != 0x7f) {
      name += static_cast<char>(c);
    }
  }
  return path;
}

gen cmd_cd(const gen& x, const eval_context* ctx) {
  require_not_secure_mode();
  if (x.type != _STRING) raise_bad_argument_type(ctx);
  std::string start;
  if (!working_directory(start)) raise_bad_argument_value(ctx);
  if (start.empty() || start.back() != '/') start += '/';
  const std::string path = cd_target_path(start, x.str());
  // The path goes straight to the system call: no shell sees it.
  if (::chdir(path.c_str()) != 0) raise_bad_argument_value(ctx);
  const gen node = gen_symbolic(fn_cd, cmd_pwd(gen(0), ctx));
  announce(node, ctx);
  return node;
}

gen folder_name(const gen& f) {
  if (f.type != _IDNT && f.type != _VECT && gen_is_zero(f)) return gen_from_string("main");
  return f;
}

gen cmd_SetFold(const gen& x, const eval_context* ctx) {
  // The main folder is a zero number (a list of zeros is not one).
  const bool main_folder = x.type != _IDNT && x.type != _VECT && gen_is_zero(x);
  if (!main_folder && x.type != _IDNT) raise_bad_argument_value(ctx);
  if (!main_folder) {
    const identifier_record& r = x.idnt();
    const bool is_folder = r.value && r.value->type == _VECT && r.value->subtype == VECT_FOLDER;
    if (!is_folder && r.name != "main" && r.name != "home") raise_bad_argument_value_msg("Non existent Folder");
  }
  const gen old = current_folder;
  current_folder = x;
  announce(gen_symbolic(fn_SetFold, x), ctx);
  return folder_name(old);
}

gen cmd_write(const gen& x, const eval_context* ctx) {
  require_not_secure_mode();
  std::string text;
  gen result;
  if (x.type == _VECT) {
    const vecteur items = x.vect();  // a copy: evaluating may change x's owner
    if (items.size() < 2 || items[0].type != _STRING) raise_bad_argument_value(ctx);
    for (std::size_t i = 1; i < items.size(); ++i) {
      if (items[i].type != _IDNT) continue;
      const gen value = gen_eval(items[i], 1, ctx);
      text += gen_print_default(symb_sto(value, items[i], false));
      text += ";\n";
    }
    if (!replace_file_contents(items[0].str(), text)) raise_bad_argument_value(ctx);
    return gen(1);
  }
  if (x.type == _STRING) {
    const vecteur history = *eval_context_input_history(ctx);
    for (const gen& e : history) {
      text += gen_print_default(e);
      text += ";\n";
    }
    if (!replace_file_contents(x.str(), text)) raise_bad_argument_value(ctx);
    return gen(history.empty() ? 0 : 1);
  }
  return gen_symbolic(fn_write, x);
}

}  // namespace zarn
