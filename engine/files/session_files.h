// Commands of the session that touch the file system or the variable
// folders: the working directory (pwd, cd), the current folder (SetFold),
// saving variables or the input history to a file (write, also named
// sauve), and the secure-mode check shared by every command that writes
// files or changes directory.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// The working directory of the process as a string. Refused in secure mode
// (the directory layout of a restricted host is not shown); the standard
// bad-argument-value error when the system cannot give it. The argument is
// ignored.
gen cmd_pwd(const gen& x, const eval_context* ctx);

// Changes the working directory. x is a path text: "/" restarts at the
// root, ".." drops the last component, "~" alone is the home folder, any
// other component is appended; blanks and control characters are dropped
// from the components and empty components are ignored. The result is the
// node cd(new working directory). A non-string is the bad-argument-type
// error, a directory that cannot be entered the bad-argument-value error.
gen cmd_cd(const gen& x, const eval_context* ctx);

// The path that cmd_cd enters from the directory start (which ends with
// "/") for the text x; the rule above, without any file system access.
std::string cd_target_path(const std::string& start, const std::string& x);

// Makes x the current folder: the integer 0 (the main folder), an
// identifier whose value is a folder, or the identifiers main and home.
// Returns the name of the previous folder (folder_name). x arrives
// unevaluated.
gen cmd_SetFold(const gen& x, const eval_context* ctx);

// The string "main" for the main folder (zero), else f itself.
gen folder_name(const gen& f);

// write and sauve (x unevaluated): [file, id1, id2, ...] writes one line
// "sto(value, id);" per identifier and returns 1; a file name alone writes
// the input history, one entry and ";" a line, and returns 1 (0 when the
// history is empty). The file is replaced as a whole or not at all: a file
// that cannot be written is the bad-argument-value error. Other arguments
// give the node write(x).
gen cmd_write(const gen& x, const eval_context* ctx);

// Replaces the file named path by text: the text goes to a new file in the
// same folder that is then renamed over path, so that a failure leaves any
// former file untouched and no partial file behind. Only a regular file, or
// a name where nothing is yet, is replaced, and never one of the front
// end's own files (see file_may_be_written). False on failure or refusal,
// nothing at path changed.
bool replace_file_contents(const std::string& path, const std::string& text);

// Reads the whole regular file named path into text. False when the file
// cannot be opened or read, or is no regular file (a folder, a FIFO or a
// device would read as empty or block): the readers of command, sound and
// other files then report it as missing.
bool read_file_contents(const std::string& path, std::string& text);

}  // namespace zarn
