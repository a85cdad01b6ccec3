/*
 * Finds the folder that holds the help file by testing candidates in a fixed order, and supplies
 * the language codes, subfolder names and path text operations around it. The work folder and the
 * list of install folders are process-wide objects handed out by reference, so a caller's change
 * affects later searches. Folders are joined to file names by plain concatenation, which is why
 * the code keeps a trailing slash on them.
 */
#include "session/paths.h"

#include <limits.h>
#include <unistd.h>

#include "platform/environment.h"

// The data folders of this program, compiled into this file only: the one
// it is installed with and the project's data/ it was built from.
#ifndef ZARN_INSTALLED_DATA
#define ZARN_INSTALLED_DATA "/usr/local/share/zarn/"
#endif
#ifndef ZARN_CHECKOUT_DATA
#define ZARN_CHECKOUT_DATA ""
#endif

namespace zarn {

namespace {

const char* const help_file_name = "aide_cas";
const char* const default_install_folder = "/usr/share/zarn/";

bool folder_has_help_file(const std::string& folder) {
  return file_is_readable((folder + help_file_name).c_str());
}

// The folder of the running program, with its trailing "/"; empty when the
// system does not tell it.
std::string running_program_folder() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length n.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  return path_directory_part(std::string(path, static_cast<std::size_t>(n)));
}

std::vector<std::string> program_data_folders() {
  std::vector<std::string> folders;
  // PREFIX/bin/pelqcli reads PREFIX/share/zarn/, wherever PREFIX is.
  const std::string program = running_program_folder();
  // For /opt/z/bin/pelqcli this gives /opt/z/bin/../share/zarn/, and the system resolves the ".."
  // when a file is opened.
  if (!program.empty()) folders.push_back(program + "../share/zarn/");
  if (*ZARN_CHECKOUT_DATA) folders.emplace_back(ZARN_CHECKOUT_DATA);
  if (*ZARN_INSTALLED_DATA) folders.emplace_back(ZARN_INSTALLED_DATA);
  return folders;
}

}  // namespace

std::vector<std::string>& help_install_folders() {
  // Computed once, on the first call; later calls return the same list, including what callers
  // changed in it.
  static std::vector<std::string> folders = program_data_folders();
  return folders;
}

std::string& work_folder() {
  static std::string folder;
  return folder;
}

std::string home_folder() {
  std::string folder = "/";
  std::string value;
  // PELQ_HOME is read only when the lookup of ZARN_HOME fails.
  if (environment_variable("ZARN_HOME", value) || environment_variable("PELQ_HOME", value)) folder = value;
  ensure_trailing_slash(folder);
  return folder;
}

std::string help_folder() {
  const std::string& work = work_folder();
  // An empty work folder tests the bare name, that is, the current directory, and an empty string
  // is returned when the file is there.
  if (folder_has_help_file(work)) return work;
  const std::string bin = "bin/";
  // The length test keeps the subtraction from wrapping around on short texts and leaves out a
  // bare "bin/". For example, "/srv/z/bin/" leads to "/srv/z/share/zarn/".
  if (work.size() > 4 && work.compare(work.size() - bin.size(), bin.size(), bin) == 0) {
    const std::string shared = work.substr(0, work.size() - bin.size()) + "share/zarn/";
    if (folder_has_help_file(shared)) return shared;
  }
  for (const std::string& folder : help_install_folders())
    if (folder_has_help_file(folder)) return folder;
  // Last resort, returned without testing that the help file is there.
  return default_install_folder;
}

int language_code_from_name(const std::string& name) {
  if (name == "fr") return 1;
  if (name == "en") return 2;
  if (name == "sp" || name == "es") return 3;
  return 0;
}

std::string doc_folder_for_language(int language) {
  switch (language) {
    case 1: return "doc/fr/";
    case 2: return "doc/en/";
    case 3: return "doc/es/";
    default: return "doc/local/";
  }
}

std::string language_subfolder(int language) {
  switch (language) {
    case 1: return "fr/";
    case 2: return "en/";
    case 3: return "es/";
    default: return "local/";
  }
}

bool file_is_readable(const char* path) { return path != nullptr && access(path, R_OK) == 0; }

bool file_is_missing(const char* path) { return !file_is_readable(path); }

void ensure_trailing_slash(std::string& path) {
  if (!path.empty() && path.back() != '/') path += '/';
}

std::string path_directory_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "a/b.txt" gives "a/", and "b.txt" gives an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string replace_extension(const std::string& name, const std::string& extension,
                              const std::string& default_name) {
  if (name.empty()) return default_name + "." + extension;
  // Only a dot of the file name counts, not one of a folder, nor the first
  // character of the file name (a hidden file such as .profile).
  const std::size_t slash = name.rfind('/');
  const std::size_t file_start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = name.rfind('.');
  // With the extension "txt", ".profile" has its dot at file_start and becomes ".profile.txt";
  // "a.d/file" has its dot before file_start and becomes "a.d/file.txt".
  if (dot == std::string::npos || dot <= file_start) return name + "." + extension;
  // Only the last extension goes: "plot.tar.gz" with "png" gives "plot.tar.png".
  return name.substr(0, dot) + "." + extension;
}

bool command_in_path(const std::string& command_line) {
  const std::string command = command_line.substr(0, command_line.find(' '));
  std::string path;
  // The PATH lookup stands first because it also fills path, which the loop below splits.
  if (!environment_variable("PATH", path) || (!command.empty() && command[0] == '/'))
    return file_is_readable(command.c_str());
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = path.find(':', start);
    // The last folder has no colon after it, so it runs to the end of the text; the loop ends only
    // after that folder was tried.
    std::string folder = path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!folder.empty()) {
      ensure_trailing_slash(folder);
      if (file_is_readable((folder + command).c_str())) return true;
    }
    if (colon == std::string::npos) return false;
    start = colon + 1;
  }
}

const char* const input_file_name = "Cas.txt";
const char* const output_file_name = "Out.txt";
const char* const log_file_name = "log.txt";
const char* const session_archive_file_name = "pelq.ar";
const char* const plot_script_file_name = "gnuplot.txt";

std::string work_folder_path(const std::string& folder, const char* file_name) { return folder + file_name; }

}  // namespace zarn
