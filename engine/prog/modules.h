// Modules and namespaces: insmod, lsmod and the import of a namespace.
//
// Commands registered under a qualified name a::b are members b of the
// namespace a (input/name_table.h keeps both tables). Importing a lets the
// scanner read each member b by its short name: the short name reads as the
// last qualified name of its list, so the namespace imported last wins.
// Modules given by a file name are not loaded by this system: the module
// table stays empty.
#pragma once

#include <map>
#include <string>

#include "values/gen.h"

namespace zarn {

// Loaded modules by name; nothing fills it in this system.
std::map<std::string, gen>& module_table();

// insmod(x): a string (a module file name) gives 0 and loads nothing; any
// other value imports the namespace it names (import_namespace).
gen cmd_insmod(const gen& x, const eval_context* ctx);
// The namespace named by x (a string's text, any other value printed):
// 0 when it has no members; otherwise its member names are sorted (in
// place) and each a::b is put at the end of the import list of b, and the
// result is 1.
gen import_namespace(const gen& x);
// lsmod(): the names of the loaded modules as strings (the empty list).
gen cmd_lsmod(const gen& x, const eval_context* ctx);

}  // namespace zarn
