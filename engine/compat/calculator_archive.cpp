/*
 * The archive commands and the two table functions each end in not_yet_available, before any
 * argument is read.
 */
#include "compat/calculator_archive.h"

#include "values/errors.h"

namespace zarn {

gen cmd_Archive(const gen& args, const eval_context* ctx) { not_yet_available("Archive"); }
gen cmd_Unarchiv(const gen& args, const eval_context* ctx) { not_yet_available("Unarchiv"); }
void archive_table_write(const std::string&, const std::map<std::string, gen>&) { not_yet_available("archive_table_write"); }
// The map is taken by reference and stays as the caller filled it.
void archive_file_read_table(std::map<std::string, gen>&, const std::string&, const eval_context*) { not_yet_available("archive_file_read_table"); }

}  // namespace zarn
