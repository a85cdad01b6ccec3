// Commands that act on the session rather than on values: clearing the
// one-letter variables (rm_a_z), clearing every variable (rm_all_vars) and
// the engine's version text (version).
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// "zarn " followed by the version number.
std::string version_text();

// rm_a_z(x): removes the values of the predefined letter variables (a..z,
// I, CST, PICT) as purge does, one by one; with variables kept as files
// the files a.cas .. z.cas are deleted first. Returns x unchanged.
gen cmd_rm_a_z(const gen& x, const eval_context* ctx);
// rm_all_vars(): purges every variable listed by VARS(0) except pi and
// returns that list. An error of purge (a locked variable, a non-empty
// folder) stops it; the variables purged before stay purged.
gen cmd_rm_all_vars(const gen& x, const eval_context* ctx);
// version(x): the string value of version_text(); x is ignored.
gen cmd_version(const gen& x);

}  // namespace zarn
