// Start-up of the engine: builds the process-wide tables, constants,
// identifiers and command objects in their fixed order.
#pragma once

namespace zarn {

// Runs once; later calls do nothing. Every front end and test calls it
// before reading any request.
void engine_startup();

}  // namespace zarn
