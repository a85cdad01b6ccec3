/*
 * Answers lookups from the installed table or, when there is none, from getenv. The table replaces
 * the process environment completely: a name it lacks counts as unset.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace zarn {

namespace {

// Borrowed, so the table must stay alive until another or null is installed.
const std::map<std::string, std::string>* environment_table = nullptr;

}  // namespace

bool environment_variable(const std::string& name, std::string& value) {
  if (environment_table) {
    const auto found = environment_table->find(name);
    if (found == environment_table->end()) return false;
    value = found->second;
    return true;
  }
  const char* text = std::getenv(name.c_str());
  if (!text) return false;
  value = text;
  return true;
}

bool environment_has(const std::string& name) {
  std::string value;
  return environment_variable(name, value);
}

void set_environment_table(const std::map<std::string, std::string>* table) { environment_table = table; }

}  // namespace zarn
