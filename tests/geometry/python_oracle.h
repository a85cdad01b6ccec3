// The geometry tests' outside oracle: SymPy's geometry through python3.
// The tests write one python program holding every case, run it once and
// read its verdicts.
#pragma once

#include <cstdlib>
#include <string>

#include "e2e/child_process.h"
#include "test_util.h"

namespace zarn {

// Whether python3 with SymPy is installed.
inline bool sympy_available() {
  const std::string python = program_on_path("python3");
  return !python.empty() && std::system(("'" + python + "' -c 'import sympy' >/dev/null 2>&1").c_str()) == 0;
}

// Runs the python3 program in a fresh folder: its exit status, with what it
// wrote (output and errors) in out. SymPy's symbolic work on every case
// takes some seconds, many more on a loaded machine of two cores: the
// program is stopped (-1) only after ten minutes, against a hang.
inline int run_python_program(const std::string& program, std::string& out) {
  constexpr int oracle_timeout_ms = 600000;
  e2e::temp_folder folder;
  e2e::write_file(folder.slash() + "oracle.py", program);
  const int status = e2e::run_program({program_on_path("python3"), folder.slash() + "oracle.py"}, {},
                                      folder.slash() + "out.txt", oracle_timeout_ms);
  out = e2e::read_file(folder.slash() + "out.txt");
  return status;
}

}  // namespace zarn
