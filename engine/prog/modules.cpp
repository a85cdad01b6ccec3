/*
 * Imports a namespace by moving the qualified names of its members to the end of the short-name
 * lists, and answers the insmod and lsmod commands.
 */
#include "prog/modules.h"

#include <algorithm>
#include <vector>

#include "input/name_table.h"
#include "values/construct.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

std::map<std::string, gen>& module_table() {
  static std::map<std::string, gen> table;
  return table;
}

gen import_namespace(const gen& x) {
  const std::string name = x.type == _STRING ? x.str() : gen_print(x, nullptr);
  auto members = namespace_members().find(name);
  // An unknown name leaves the import lists untouched.
  if (members == namespace_members().end()) return gen(0);
  std::vector<std::string>& names = members->second;
  std::sort(names.begin(), names.end());
  auto& imported = qualified_names();
  for (const std::string& member : names) {
    const std::string qualified = name + "::" + member;
    std::vector<std::string>& list = imported[member];
    const auto found = std::find(list.begin(), list.end(), qualified);
    // The old entry is dropped before the name is appended, so importing again changes the
    // priority without adding a duplicate: [a::f, b::f] becomes [b::f, a::f] when a is imported a
    // second time.
    if (found != list.end()) list.erase(found);
    list.push_back(qualified);
  }
  return gen(1);
}

gen cmd_insmod(const gen& x, const eval_context*) {
  if (x.type == _STRING) return gen(0);
  return import_namespace(x);
}

gen cmd_lsmod(const gen&, const eval_context*) {
  vecteur names;
  for (const auto& entry : module_table()) names.push_back(gen_from_string(entry.first));
  return gen_from_vecteur(std::move(names));
}

}  // namespace zarn
