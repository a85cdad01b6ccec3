/*
 * Does file input and output on bare descriptors, turning away FIFOs, devices and folders by an
 * fstat made after the open. raw_file is the base: its open calls go through open_regular, which
 * also refuses a link as the last component, and read_regular_file, write_regular_file and
 * file_output_stream run on top of it. open_user_file_for_writing and read_regular_file_contents
 * work separately and follow links. The list filled by set_front_end_files is process-wide state,
 * which is_front_end_file and, through it, file_may_be_written consult; raw_file does not look at
 * it.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace zarn {

const char* const root_folder = "/";

namespace {

std::string open_failure_text(const std::string& path, int error) {
  // O_NOFOLLOW reports a link in the last component as ELOOP; a FIFO
  // without a reader opened for writing without blocking as ENXIO.
  if (error == ELOOP) return path + ": is a symbolic link, not a regular file";
  if (error == ENXIO || error == EISDIR) return path + ": not a regular file";
  return path + ": " + std::strerror(error);
}

}  // namespace

raw_file::~raw_file() { close(); }

// Callers close first, because success overwrites fd_ without closing what it held. On failure fd_
// is untouched and errno tells the reason.
bool raw_file::open_regular(const std::string& path, int flags) {
  // O_NONBLOCK: opening a FIFO must not wait for its other end. It is
  // cleared again once the file is known to be a regular one.
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  const bool examined = fstat(fd, &st) == 0;
  if (!examined || !S_ISREG(st.st_mode)) {
    // A folder or device gets ENXIO, which open_failure_text words as "not a regular file". errno
    // is set after the close, which may change it.
    const int failure = examined ? ENXIO : errno;
    ::close(fd);
    errno = failure;
    return false;
  }
  const int status = fcntl(fd, F_GETFL);
  if (status >= 0) fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  fd_ = fd;
  return true;
}

// Keeps the contents and creates a missing file. Where writing is not permitted it settles for
// reading, so a true result does not promise that write will succeed.
bool raw_file::open_always(const std::string& path) {
  close();
  error_.clear();
  failed_ = not_found_ = false;
  if (!open_regular(path, O_RDWR | O_CREAT) && (errno == EACCES || errno == EROFS || errno == EPERM))
    open_regular(path, O_RDONLY);
  if (fd_ < 0) error_ = open_failure_text(path, errno);
  return fd_ >= 0;
}

bool raw_file::open_existing(const std::string& path) {
  close();
  error_.clear();
  failed_ = not_found_ = false;
  if (!open_regular(path, O_RDONLY)) {
    not_found_ = errno == ENOENT;
    error_ = open_failure_text(path, errno);
  }
  return fd_ >= 0;
}

bool raw_file::create_always(const std::string& path) {
  close();
  error_.clear();
  failed_ = not_found_ = false;
  // Emptied only once it is known to be a regular file: O_TRUNC would act
  // before the check.
  if (!open_regular(path, O_WRONLY | O_CREAT)) {
    error_ = open_failure_text(path, errno);
    return false;
  }
  int truncated;
  do {
    truncated = ftruncate(fd_, 0);
  } while (truncated != 0 && errno == EINTR);
  if (truncated != 0) {
    // The message is built before the close, which may change errno.
    error_ = path + ": " + std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
}

// Hands out bytes from buffer_ and refills it once next_ reaches buffered_. False means end of
// file or a failed read; only the failed read sets error_.
bool raw_file::read_byte(char& c) {
  if (fd_ < 0) return false;
  if (next_ == buffered_) {
    ssize_t got;
    do {
      got = ::read(fd_, buffer_, sizeof buffer_);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      if (got < 0) error_ = std::strerror(errno);
      return false;
    }
    buffered_ = static_cast<std::size_t>(got);
    next_ = 0;
  }
  c = buffer_[next_++];
  return true;
}

bool raw_file::read_all(std::string& bytes) {
  if (fd_ < 0) return false;
  // Bytes that read_byte fetched but did not hand out come first, or they would be lost.
  // Everything is appended, so earlier contents of bytes stay, and a failed read leaves what came
  // before it.
  bytes.append(buffer_ + next_, buffered_ - next_);
  next_ = buffered_ = 0;
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      error_ = std::strerror(errno);
      return false;
    }
    bytes.append(buffer_, static_cast<std::size_t>(got));
  }
}

bool raw_file::write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }

// Goes on after a short write: if 4 of 10 bytes are taken, the next call gets the other 6. A
// failure sets failed_, which blocks later writes and makes close return false, so a file with
// missing bytes does not pass for a complete one.
bool raw_file::write(const char* bytes, std::size_t count) {
  if (fd_ < 0 || failed_) return false;
  while (count > 0) {
    const ssize_t done = ::write(fd_, bytes, count);
    if (done < 0) {
      if (errno == EINTR) continue;
      error_ = std::strerror(errno);
      failed_ = true;
      return false;
    }
    bytes += done;
    count -= static_cast<std::size_t>(done);
  }
  return true;
}

// This is the descriptor's offset, so after read_byte it counts the whole block fetched, not just
// the bytes handed out.
long long raw_file::position() const {
  if (fd_ < 0) return -1;
  return static_cast<long long>(lseek(fd_, 0, SEEK_CUR));
}

bool raw_file::truncate_to(long long size) {
  if (fd_ < 0 || failed_) return false;
  int truncated;
  do {
    truncated = ftruncate(fd_, static_cast<off_t>(size));
  } while (truncated != 0 && errno == EINTR);
  // ftruncate leaves the offset alone: at offset 100 in a file cut to 40, the next write would
  // leave 60 zero bytes before it.
  if (truncated != 0 || lseek(fd_, static_cast<off_t>(size), SEEK_SET) != static_cast<off_t>(size)) {
    error_ = std::strerror(errno);
    failed_ = true;
    return false;
  }
  return true;
}

// Also returns false when an earlier write failed, although the descriptor is given up either way.
// An error text already stored is kept, as it names the first cause.
bool raw_file::close() {
  if (fd_ < 0) return !failed_;
  const bool closed = ::close(fd_) == 0;
  if (!closed && error_.empty()) error_ = std::strerror(errno);
  fd_ = -1;
  buffered_ = next_ = 0;
  return closed && !failed_;
}

namespace {

struct front_end_file {
  std::string path;  // absolute, its folder resolved
  bool session_archive;
};

std::vector<front_end_file>& front_end_file_list() {
  static std::vector<front_end_file> files;
  return files;
}

// path with its folder part resolved through realpath (links, "." and ".."
// gone); the last component stays as it is. Empty when the folder cannot
// be resolved.
std::string resolved_folder_path(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "Cas.txt" has the folder ".", "/a" has "/", and "work/a" has "work".
  const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr), &std::free);
  if (!resolved) return std::string();
  std::string out = resolved.get();
  // The root folder already ends in a slash; a second one would make equal files compare as
  // different.
  if (out.empty() || out.back() != '/') out += '/';
  return out + name;
}

// The path a write through path ends at: symbolic links in the last
// component followed as far as they resolve, the folder part resolved.
std::string written_path(const std::string& path) {
  std::string at = path;
  // The bound ends a cycle of links.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t n = ::readlink(at.c_str(), target.data(), PATH_MAX);
    if (n <= 0) break;
    const std::string link(target.data(), static_cast<std::size_t>(n));
    if (link[0] == '/') {
      at = link;
    } else {
      // A relative target counts from the folder of the link: "work/a" pointing to "../b" becomes
      // "work/../b".
      const std::size_t slash = at.rfind('/');
      at = slash == std::string::npos ? link : at.substr(0, slash + 1) + link;
    }
  }
  const std::string resolved = resolved_folder_path(at);
  return resolved.empty() ? at : resolved;
}

}  // namespace

// Replaces the whole list. Paths are resolved against the working folder of this moment, so a
// later change of folder does not alter what a resolved entry means. A path whose folder cannot be
// resolved is kept as given.
void set_front_end_files(const std::vector<std::string>& records, const std::string& session_archive) {
  std::vector<front_end_file>& files = front_end_file_list();
  files.clear();
  const auto add = [&files](const std::string& p, bool archive) {
    const std::string resolved = resolved_folder_path(p);
    files.push_back({resolved.empty() ? p : resolved, archive});
  };
  for (const std::string& p : records) add(p, false);
  if (!session_archive.empty()) add(session_archive, true);
}

// Compares by name first, which also works for a file that does not exist yet, then by device and
// inode.
bool is_front_end_file(const std::string& path, bool saving_session) {
  const std::vector<front_end_file>& files = front_end_file_list();
  if (files.empty() || path.empty()) return false;
  const std::string target = written_path(path);
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  for (const front_end_file& f : files) {
    // Saving the session may write the session archive itself; the record files stay barred.
    if (saving_session && f.session_archive) continue;
    if (f.path == target) return true;
    struct stat own;
    // The same file under another name (a hard link, a bind mount).
    if (exists && ::stat(f.path.c_str(), &own) == 0 && own.st_dev == st.st_dev && own.st_ino == st.st_ino)
      return true;
  }
  return false;
}

// A name that does not exist yet passes, since writing would create it. Any other stat failure
// refuses.
bool file_may_be_written(const std::string& path, bool saving_session) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
  } else if (errno != ENOENT) {
    return false;
  }
  return !is_front_end_file(path, saving_session);
}

// Returns a descriptor the caller must close, or -1. The file is emptied even with O_APPEND, and
// only after fstat has shown it to be regular, so O_TRUNC is not passed to open.
int open_user_file_for_writing(const std::string& path, int flags, unsigned mode) {
  if (!file_may_be_written(path)) return -1;
  // Access other than O_RDWR becomes O_WRONLY; of the remaining flags only O_APPEND is taken over.
  const int access = (flags & O_RDWR) ? O_RDWR : O_WRONLY;
  int fd;
  do {
    fd = ::open(path.c_str(), access | (flags & O_APPEND) | O_CREAT | O_NONBLOCK | O_CLOEXEC,
                static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  // The test is made again on the opened file: a name swapped for a FIFO or
  // device after the test by name is not written either.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  const int status = fcntl(fd, F_GETFL);
  if (status >= 0) fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

// lstat and unlink act on the name itself, so for a link the link goes and its target stays.
bool remove_regular_file(const std::string& path) {
  struct stat st;
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

// bytes is replaced only after a complete read; on failure it keeps its old contents.
bool read_regular_file_contents(const std::string& path, std::string& bytes) {
  if (path.empty()) return false;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  // The test is made on the opened file: a name swapped for a FIFO after a
  // test by name would still block the read.
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::string text;
  char buffer[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (ok) bytes = std::move(text);
  return ok;
}

bool read_regular_file(const std::string& path, std::string& bytes, std::string& error, bool& not_found) {
  raw_file file;
  not_found = false;
  if (!file.open_existing(path)) {
    not_found = file.not_found();
    error = file.error();
    return false;
  }
  if (!file.read_all(bytes)) {
    // read_all reports only the system's text, so the path is added here; the text from
    // open_existing already has it.
    error = path + ": " + file.error();
    return false;
  }
  return true;
}

bool write_regular_file(const std::string& path, const std::string& bytes, std::string& error) {
  raw_file file;
  if (!file.create_always(path)) {
    error = file.error();
    return false;
  }
  // The result is held back so that close runs in either case, since an error may show up only
  // there. A failure can leave the file empty or partly written.
  const bool written = file.write(bytes);
  if (!file.close() || !written) {
    error = path + ": " + file.error();
    return false;
  }
  return true;
}

file_output_stream::file_output_stream(const std::string& path) : std::ostream(nullptr) {
  // The base is built before buffer_ exists, so it starts with a null buffer and badbit set.
  // Attaching the buffer here clears that state, and a failed open then sets failbit.
  rdbuf(&buffer_);
  if (!buffer_.file.create_always(path)) setstate(std::ios::failbit);
}

// Flushes while buffer_ still exists. The result is lost here, so a caller that needs it calls
// close first.
file_output_stream::~file_output_stream() { close(); }

// The buffered bytes must be flushed before the descriptor goes. A repeated call returns the
// outcome already recorded in the stream state.
bool file_output_stream::close() {
  if (!buffer_.file.is_open()) return !fail();
  if (buffer_.pubsync() != 0) setstate(std::ios::badbit);
  if (!buffer_.file.close()) setstate(std::ios::badbit);
  return !fail();
}

// Runs when the put area has no room: sync writes it out and resets it, then c becomes its first
// byte.
int file_output_stream::file_buffer::overflow(int c) {
  if (sync() != 0) return traits_type::eof();
  if (c != traits_type::eof()) {
    *pptr() = static_cast<char>(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int file_output_stream::file_buffer::sync() {
  const std::size_t count = static_cast<std::size_t>(pptr() - pbase());
  // The area is reset before the write, so bytes of a failed write are not sent again by a later
  // flush.
  setp(bytes, bytes + sizeof bytes);
  // With no open file even an empty flush fails, so overflow does not collect bytes that could go
  // nowhere.
  if (count == 0) return file.is_open() ? 0 : -1;
  return file.write(bytes, count) ? 0 : -1;
}

}  // namespace zarn
