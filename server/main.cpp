// pelqserver: the resident server over a work folder.
#include <exception>
#include <iostream>
#include <string>

#include "startup.h"
#include "values/errors.h"

int main(int argc, char** argv) {
  const std::string folder = argc == 3 ? argv[1] : "/";
  try {
    zarn::engine_startup();
    zarn::not_yet_available("the request loop over " + folder);
  } catch (const std::exception& e) {
    std::cerr << "pelqserver: " << e.what() << std::endl;
  }
  return 1;
}
