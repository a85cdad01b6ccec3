// The process environment, read through one hook: the real environment in
// the programs, a table in tests. Every lookup of an environment variable
// goes through it.
#pragma once

#include <map>
#include <string>

namespace zarn {

// True, with the value, when the variable is set (also when set to the
// empty text).
bool environment_variable(const std::string& name, std::string& value);
// True when the variable is set.
bool environment_has(const std::string& name);

// Makes the lookups read the table instead of the process environment, for
// as long as it is installed; null goes back to the process environment.
// The table is not copied.
void set_environment_table(const std::map<std::string, std::string>* table);

}  // namespace zarn
