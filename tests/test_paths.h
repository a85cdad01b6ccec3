// Where the tests find their data and the programs they run.
//
// The folders and program paths depend on where the project was checked
// out and built; they are compiled into one small file only, so that every
// other test file compiles to the same object in any checkout (and a
// compiler cache shared between checkouts serves it).
#pragma once

#include <string>

namespace zarn::test_paths {

// tests/data: keyword files and other fixtures.
std::string data_folder();
// data: the files installed with the programs (help file, keyword files,
// documentation pages).
std::string project_data_folder();
// tests/cases: the end-to-end case tables.
std::string cases_folder();
// The programs built with the tests.
std::string pelqcli_program();
std::string pelqserver_program();
std::string pelq_send_program();

}  // namespace zarn::test_paths
