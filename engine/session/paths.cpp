#include "session/paths.h"

#include <unistd.h>

#include <cstdlib>

namespace zarn {

namespace {

const char* const help_file_name = "aide_cas";
const char* const default_install_folder = "/usr/share/zarn/";

bool folder_has_help_file(const std::string& folder) {
  return file_is_readable((folder + help_file_name).c_str());
}

}  // namespace

std::string& work_folder() {
  static std::string folder;
  return folder;
}

std::string home_folder() {
  std::string folder = "/";
  if (const char* zarn_home = std::getenv("ZARN_HOME"))
    folder = zarn_home;
  else if (const char* pelq_home = std::getenv("PELQ_HOME"))
    folder = pelq_home;
  ensure_trailing_slash(folder);
  return folder;
}

std::string help_folder() {
  const std::string& work = work_folder();
  if (folder_has_help_file(work)) return work;
  const std::string bin = "bin/";
  if (work.size() > 4 && work.compare(work.size() - bin.size(), bin.size(), bin) == 0) {
    const std::string shared = work.substr(0, work.size() - bin.size()) + "share/zarn/";
    if (folder_has_help_file(shared)) return shared;
  }
  return default_install_folder;
}

std::string language_doc_folder(int language) {
  switch (language) {
    case 1: return "doc/fr/";
    case 2: return "doc/en/";
    case 3: return "doc/es/";
    default: return "doc/local/";
  }
}

bool file_is_readable(const char* path) { return path != nullptr && access(path, R_OK) == 0; }

void ensure_trailing_slash(std::string& path) {
  if (!path.empty() && path.back() != '/') path += '/';
}

const char* const input_file_name = "Cas.txt";
const char* const output_file_name = "Out.txt";
const char* const log_file_name = "log.txt";
const char* const session_archive_file_name = "pelq.ar";
const char* const plot_script_file_name = "gnuplot.txt";

std::string work_folder_path(const std::string& folder, const char* file_name) { return folder + file_name; }

}  // namespace zarn
