#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zarn {

const char* const root_folder = "/";

raw_file::~raw_file() { close(); }

bool raw_file::open_always(const std::string& path) {
  close();
  error_.clear();
  failed_ = false;
  do {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    do {
      fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
  }
  if (fd_ < 0) error_ = path + ": " + std::strerror(errno);
  return fd_ >= 0;
}

bool raw_file::create_always(const std::string& path) {
  close();
  error_.clear();
  failed_ = false;
  do {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) error_ = path + ": " + std::strerror(errno);
  return fd_ >= 0;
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

}  // namespace zarn
