// pelqcli: the one-shot evaluator.
//
// With the single argument -v or --version it prints the version. With no
// argument it works in the root folder, with exactly two arguments in the
// folder named by the first; any other single argument, or more than two,
// does nothing.
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "startup.h"
#include "values/errors.h"

namespace {

const char* const pelq_version = "0.8.2";

int run_work_folder(const std::string& folder) {
  try {
    zarn::engine_startup();
    zarn::not_yet_available("evaluation of the work folder " + folder);
  } catch (const std::exception& e) {
    std::cerr << "pelqcli: " << e.what() << std::endl;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) {
    if (std::strcmp(argv[1], "-v") == 0 || std::strcmp(argv[1], "--version") == 0) {
      std::cout << pelq_version << std::endl;
      return 0;
    }
    return 0;
  }
  if (argc == 1) return run_work_folder("/");
  if (argc == 3) return run_work_folder(argv[1]);
  return 0;
}
