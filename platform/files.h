// File access of the handheld platform, on POSIX files.
//
// Files are raw bytes: nothing is translated on the way in or out. The
// handheld's root folder "\" is the root "/" here.
//
// The front ends' own files (the input, output, log and session archive
// of a work folder) are opened only as regular files and never through a
// symbolic link in the last component of their path: a link planted in the
// work folder cannot make a program read or truncate a file elsewhere, and
// a FIFO, device or folder under such a name is refused at once instead of
// blocking the program or being written to.
#pragma once

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace zarn {

// The work folder used when none is given: the handheld's root folder.
extern const char* const root_folder;

class raw_file {
 public:
  raw_file() = default;
  ~raw_file();
  raw_file(const raw_file&) = delete;
  raw_file& operator=(const raw_file&) = delete;

  // Opens an existing regular file, or creates it empty, for reading and
  // writing; a file that may be read but not written is opened for reading
  // only.
  bool open_always(const std::string& path);
  // Opens an existing regular file for reading; not_found() tells a missing
  // file from one that is there but refused.
  bool open_existing(const std::string& path);
  // Creates the regular file, or empties an existing one, for writing.
  bool create_always(const std::string& path);

  bool is_open() const { return fd_ >= 0; }
  // The last open failed because nothing has that name.
  bool not_found() const { return not_found_; }
  // The next byte; false at the end of the file or on a read failure.
  bool read_byte(char& c);
  // Appends the rest of the file to bytes; false on a read failure.
  bool read_all(std::string& bytes);
  // Writes every byte; false on a failure (the error stays set, and later
  // writes are refused).
  bool write(const std::string& bytes);
  bool write(const char* bytes, std::size_t count);
  // The offset of the next write (-1 when the file is not open or the
  // system cannot tell).
  long long position() const;
  // Cuts the file to its first size bytes and writes on from there; false
  // on a failure (the error stays set, and later writes are refused).
  bool truncate_to(long long size);
  // Closes the file; false when a write or the close itself failed, so the
  // file may not hold what was written.
  bool close();
  // The last failure ("" when none), the path first for a failed open.
  const std::string& error() const { return error_; }

 private:
  // Opens path with flags (plus no-follow and close-on-exec) and keeps the
  // descriptor only when it names a regular file.
  bool open_regular(const std::string& path, int flags);

  int fd_ = -1;
  bool failed_ = false;
  bool not_found_ = false;
  std::string error_;
  char buffer_[4096];
  std::size_t buffered_ = 0;
  std::size_t next_ = 0;
};

// The whole contents of an existing regular file (see raw_file::open_existing);
// false with error set otherwise, and not_found set when it is missing.
bool read_regular_file(const std::string& path, std::string& bytes, std::string& error, bool& not_found);
// Creates or empties the regular file path and writes bytes to it; false
// with error set when it cannot be opened or the bytes do not all reach it.
bool write_regular_file(const std::string& path, const std::string& bytes, std::string& error);

// The files a front end keeps for itself, by absolute path: its input,
// output and log (records), and its session archive. The user's own file
// commands may not write them: a command aimed at one of them, under any
// name that reaches it (a relative name, "..", a symbolic link, a hard
// link), is refused. The session archive is the one exception: the command
// that saves the session as an archive may write it (that is how a session
// is kept for the next run).
void set_front_end_files(const std::vector<std::string>& records, const std::string& session_archive);
// path names one of the front end's own files; with saving_session, one of
// its records only.
bool is_front_end_file(const std::string& path, bool saving_session = false);

// A user's file command may write path: nothing is there yet, or a regular
// file (through symbolic links, the file they end at), and it is none of
// the front end's own files (see is_front_end_file). A folder, FIFO,
// socket or device is refused, so that writing never blocks on a FIFO,
// never writes into a device and never replaces one by a regular file.
bool file_may_be_written(const std::string& path, bool saving_session = false);

// Opens path for writing as a user's file command does: created when
// missing, else an existing regular file (through symbolic links), emptied
// only once it is known to be one. Never blocks on a FIFO. The descriptor,
// or -1 when file_may_be_written refuses path or the open fails. flags adds
// to O_WRONLY: O_RDWR (given instead) and O_APPEND are kept; a created file
// gets the permission bits mode, less the umask.
int open_user_file_for_writing(const std::string& path, int flags, unsigned mode = 0666);

// Removes path when it is a regular file or a symbolic link (the link
// alone); a folder, FIFO, socket or device stays. False when nothing was
// removed.
bool remove_regular_file(const std::string& path);

// The whole contents of path when it is a regular file (through symbolic
// links), opened without blocking: a FIFO, device or folder is refused at
// once. False, bytes unchanged, on any failure.
bool read_regular_file_contents(const std::string& path, std::string& bytes);

// An output stream into a file opened by raw_file::create_always, buffered.
// A failed open or write sets the stream's failbit.
class file_output_stream : public std::ostream {
 public:
  explicit file_output_stream(const std::string& path);
  ~file_output_stream() override;
  bool is_open() const { return buffer_.file.is_open(); }
  // Flushes and closes; false when anything failed on the way.
  bool close();
  const std::string& error() const { return buffer_.file.error(); }

 private:
  struct file_buffer : std::streambuf {
    raw_file file;
    char bytes[4096];
    file_buffer() { setp(bytes, bytes + sizeof bytes); }
    int overflow(int c) override;
    int sync() override;
  };
  file_buffer buffer_;
};

}  // namespace zarn
