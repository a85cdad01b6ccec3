// Where the engine finds its installed files: the work, home and help
// folders and the small path helpers they use.
#pragma once

#include <string>
#include <vector>

namespace zarn {

// The server's work folder (empty by default); also where the help and
// configuration files are looked for first. Process-wide, writable.
std::string& work_folder();

// The user's home folder: ZARN_HOME, else PELQ_HOME, else "/", always with a
// trailing "/". The environment is read through platform/environment.h.
std::string home_folder();

// The folder holding "aide_cas" and, below it, the keyword files: the work
// folder when it holds "aide_cas"; else, for a work folder ending in "bin/",
// the sibling "share/zarn/" when that holds "aide_cas"; else the first of
// help_install_folders() that holds "aide_cas"; else "/usr/share/zarn/".
std::string help_folder();
// The data folders of the program itself, in the order help_folder tries
// them: "share/zarn/" beside the folder of the running program (an
// installed PREFIX/bin/pelqcli reads PREFIX/share/zarn/), the project's
// data/ folder the program was built from, and the data folder of the
// build's install prefix. Each ends with "/". Process-wide, writable (the
// tests choose their own).
std::vector<std::string>& help_install_folders();

// Help languages: 1 French, 2 English, 3 Spanish, 0 none or unknown.
// "fr" 1, "en" 2, "sp" or "es" 3, anything else 0 (exact, case-sensitive).
int language_code_from_name(const std::string& name);
// "doc/fr/" for 1, "doc/en/" for 2, "doc/es/" for 3, "doc/local/" otherwise.
std::string doc_folder_for_language(int language);
// "fr/" for 1, "en/" for 2, "es/" for 3, "local/" otherwise.
std::string language_subfolder(int language);

// The path names an existing file or directory that may be read; false for
// a null path. file_is_missing is the negation.
bool file_is_readable(const char* path);
bool file_is_missing(const char* path);

// Appends "/" to a non-empty path that does not end with one.
void ensure_trailing_slash(std::string& path);
// The text up to and including the last "/"; empty when there is none.
std::string path_directory_part(const std::string& path);
// name with its extension replaced: the text before the last "." of its
// file name (a dot of a folder, or at the start of the file name, does not
// count) or the whole name, then "." and extension; an empty name gives
// default_name "." extension.
std::string replace_extension(const std::string& name, const std::string& extension,
                              const std::string& default_name);
// The command of a command line (up to its first blank) is a readable file:
// a relative command is looked for in each non-empty folder of PATH, in
// order; an absolute one, or any command when PATH is not set, as it is.
bool command_in_path(const std::string& command_line);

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
