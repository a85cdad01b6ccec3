// File access of the handheld platform, on POSIX files.
//
// Files are raw bytes: nothing is translated on the way in or out. The
// handheld's root folder "\" is the root "/" here.
#pragma once

#include <cstddef>
#include <string>

namespace zarn {

// The work folder used when none is given: the handheld's root folder.
extern const char* const root_folder;

class raw_file {
 public:
  raw_file() = default;
  ~raw_file();
  raw_file(const raw_file&) = delete;
  raw_file& operator=(const raw_file&) = delete;

  // Opens an existing file, or creates it empty, for reading and writing;
  // a file that may be read but not written is opened for reading only.
  bool open_always(const std::string& path);
  // Creates the file, or truncates an existing one, for writing.
  bool create_always(const std::string& path);

  bool is_open() const { return fd_ >= 0; }
  // The next byte; false at the end of the file or on a read failure.
  bool read_byte(char& c);
  // Writes every byte; false on a failure (the error stays set, and later
  // writes are refused).
  bool write(const std::string& bytes);
  bool write(const char* bytes, std::size_t count);
  // Closes the file; false when a write or the close itself failed, so the
  // file may not hold what was written.
  bool close();
  // The last failure ("" when none).
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  bool failed_ = false;
  std::string error_;
  char buffer_[4096];
  std::size_t buffered_ = 0;
  std::size_t next_ = 0;
};

}  // namespace zarn
