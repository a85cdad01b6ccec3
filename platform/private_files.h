// Files that other users of the machine may neither read nor replace:
// private folders, and files written through a fresh file of their own
// that then takes the place of the old one.
#pragma once

#include <string>

namespace zarn {

// folder is a real folder (not a link) of the current user that nobody
// else may write to or read.
bool folder_is_private(const std::string& folder);
// folder belongs to the current user or to the administrator and nobody
// else may write to it: a file name in it cannot be taken over by another
// user.
bool folder_is_unshared(const std::string& folder);
// A new folder under parent ("/tmp" when parent is empty), named
// prefix followed by random characters, that only the current user may
// use; the empty text when it can't be made.
std::string create_private_folder(const std::string& parent, const std::string& prefix);
// Writes bytes to a new file created exclusively beside path (never through
// an existing file or link), with the given permission bits, then renames
// it to path, so that readers see the old or the new contents and nothing
// in between. False, leaving path as it was, on any failure.
bool replace_file_contents(const std::string& path, const std::string& bytes, unsigned mode);

}  // namespace zarn
