/*
 * Wraps path macros as strings; test_paths.h defines none of them, so the compile command must
 * supply each, as a quoted literal.
 */
#include "test_paths.h"

namespace zarn::test_paths {

std::string data_folder() { return ZARN_TEST_DATA; }
std::string project_data_folder() { return ZARN_PROJECT_DATA; }
std::string cases_folder() { return ZARN_CASES; }
std::string pelqcli_program() { return PELQCLI_PROGRAM; }
std::string pelqserver_program() { return PELQSERVER_PROGRAM; }
std::string pelq_send_program() { return PELQ_SEND_PROGRAM; }

}  // namespace zarn::test_paths
