// The calculator's variable archive: Archive and Unarchiv keep named values
// in the text file "archive" of the current folder.
#pragma once

#include "values/gen.h"
#include <map>
#include <string>


namespace zarn {

struct eval_context;

gen cmd_Archive(const gen& args, const eval_context* ctx);
gen cmd_Unarchiv(const gen& args, const eval_context* ctx);

// Writes the table of archived values to file_name, replacing its contents.
void archive_table_write(const std::string& file_name, const std::map<std::string, gen>& table);
// Clears table and fills it from the named file.
void archive_file_read_table(std::map<std::string, gen>& table, const std::string& path, const eval_context* ctx);

}  // namespace zarn
