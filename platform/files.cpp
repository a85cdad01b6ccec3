#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    error_ = path + ": " + std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
}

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

bool raw_file::close() {
  if (fd_ < 0) return !failed_;
  const bool closed = ::close(fd_) == 0;
  if (!closed && error_.empty()) error_ = std::strerror(errno);
  fd_ = -1;
  buffered_ = next_ = 0;
  return closed && !failed_;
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
  const bool written = file.write(bytes);
  if (!file.close() || !written) {
    error = path + ": " + file.error();
    return false;
  }
  return true;
}

file_output_stream::file_output_stream(const std::string& path) : std::ostream(nullptr) {
  rdbuf(&buffer_);
  if (!buffer_.file.create_always(path)) setstate(std::ios::failbit);
}

file_output_stream::~file_output_stream() { close(); }

bool file_output_stream::close() {
  if (!buffer_.file.is_open()) return !fail();
  if (buffer_.pubsync() != 0) setstate(std::ios::badbit);
  if (!buffer_.file.close()) setstate(std::ios::badbit);
  return !fail();
}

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
  setp(bytes, bytes + sizeof bytes);
  if (count == 0) return file.is_open() ? 0 : -1;
  return file.write(bytes, count) ? 0 : -1;
}

}  // namespace zarn
