// Start-up of the engine: builds the process-wide tables, constants,
// identifiers and command objects in their fixed order.
#pragma once

#include <string>
#include <vector>

namespace zarn {

// Runs once; later calls do nothing. Every front end and test calls it
// before reading any request.
void engine_startup();

// The names that one registration entry point of the start-up entered in
// the scanner's name table (its group: "elementary", "stats", ...), sorted.
struct command_group {
  std::string group;
  std::vector<std::string> names;
};

// The groups in registration order, once engine_startup has run; names
// that a later entry point registers again belong to the first.
const std::vector<command_group>& command_groups();

}  // namespace zarn
