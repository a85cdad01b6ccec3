// The command that opens a document in a web browser. It is given as a
// program and its arguments, each argument one word: no shell ever reads
// them, so a quote or a blank in a file name or an address cannot change
// what runs. Nothing in the engine starts the program.
#pragma once

#include <string>
#include <vector>

namespace zarn {

struct browser_invocation {
  std::string program;
  std::vector<std::string> arguments;
};

// The browser and the target for url: an address of the hypertext
// transfer protocol as it is; any other name is a local file, put under
// the help folder unless absolute, and given as "file:" and its path. A
// path in the drive form of a POSIX layer on another system
// ("/cygdrive/c/...") becomes a drive path ("c:/..."), as does a relative
// one (under the work folder when that is in drive form, else under
// "c:/pelq/"). The program is the first installed of two desktop
// browsers, else the BROWSER variable (as one program name), else a third
// browser; without an installed browser a drive path uses backslashes.
browser_invocation browser_command(const std::string& url);
// The path of a documentation file named name: under the help folder
// unless absolute; a drive-form or relative path as a drive path with each
// "/" written as two backslashes.
std::string browser_file_path(const std::string& name);

}  // namespace zarn
