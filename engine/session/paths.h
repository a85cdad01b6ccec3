// Where the engine finds its installed files: the work, home and help
// folders and the small path helpers they use.
#pragma once

#include <string>

namespace zarn {

// The server's work folder (empty by default); also where the help and
// configuration files are looked for first. Process-wide, writable.
std::string& work_folder();

// The user's home folder: ZARN_HOME, else PELQ_HOME, else "/", always with a
// trailing "/".
std::string home_folder();

// The folder holding "aide_cas" and, below it, the keyword files: the work
// folder when it holds "aide_cas"; else, for a work folder ending in "bin/",
// the sibling "share/zarn/" when that holds "aide_cas"; else the fixed
// install folder "/usr/share/zarn/".
std::string help_folder();

// "doc/fr/" for 1, "doc/en/" for 2, "doc/es/" for 3, "doc/local/" otherwise.
std::string language_doc_folder(int language);

// The path names an existing file or directory that may be read; false for
// a null path.
bool file_is_readable(const char* path);

// Appends "/" to a non-empty path that does not end with one.
void ensure_trailing_slash(std::string& path);

// The files of a work folder. A path is the folder text followed directly
// by the file name, with no separator added: a folder text must end with
// its separator ("dir/"), else the names are glued to the folder's own name
// ("dir" gives "dirCas.txt").
extern const char* const input_file_name;             // "Cas.txt"
extern const char* const output_file_name;            // "Out.txt"
extern const char* const log_file_name;               // "log.txt"
extern const char* const session_archive_file_name;   // "pelq.ar"
extern const char* const plot_script_file_name;       // "gnuplot.txt"
std::string work_folder_path(const std::string& folder, const char* file_name);

}  // namespace zarn
