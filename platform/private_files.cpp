/*
 * Tests the owner and permission bits of folders, and makes folders and files under random names
 * with mkdtemp and mkstemp. The functions share no state and report failure through their result,
 * false or an empty string.
 */
#include "platform/private_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zarn {

bool folder_is_private(const std::string& folder) {
  struct stat st;
  // lstat does not follow links, so a link to a folder fails S_ISDIR below.
  if (folder.empty() || lstat(folder.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

bool folder_is_unshared(const std::string& folder) {
  struct stat st;
  // stat follows links, and only the write bits of others count: mode 0755 passes here but not in
  // folder_is_private.
  if (folder.empty() || stat(folder.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && (st.st_uid == geteuid() || st.st_uid == 0) && (st.st_mode & 022) == 0;
}

std::string create_private_folder(const std::string& parent, const std::string& prefix) {
  std::string base = parent.empty() ? std::string("/tmp") : parent;
  if (base.back() != '/') base += '/';
  std::string pattern = base + prefix + "XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkdtemp creates the folder with mode 0700.
  if (mkdtemp(buffer.data()) == nullptr) return std::string();
  return std::string(buffer.data());
}

bool replace_file_contents(const std::string& path, const std::string& bytes, unsigned mode) {
  // The same folder as path keeps the rename within one file system.
  std::string pattern = path + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkstemp creates the file exclusively, readable and writable by the
  // owner only.
  const int fd = mkstemp(buffer.data());
  if (fd < 0) return false;
  const std::string temporary(buffer.data());
  bool ok = fchmod(fd, static_cast<mode_t>(mode)) == 0;
  std::size_t done = 0;
  // write may take fewer bytes than asked, so each round continues at done.
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  // Closing can still report a failed write, so it comes before the rename.
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace zarn
