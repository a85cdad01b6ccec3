#include "compat/findhelp.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "elementary/command_table.h"
#include "prog/small_commands.h"
#include "session/context.h"
#include "session/help.h"
#include "session/paths.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

const char* const help_file_name = "aide_cas";
const char* const installed_help_file = "/usr/local/share/zarn/aide_cas";

bool is_named(const function_ref& f, const char* name) { return f.object && f.object->name == name; }

// Loads the help database unless it holds entries already.
void load_help_database() {
  auto& database = help_database();
  if (database && database->size() > 1) return;
  for (const std::string& path : help_file_locations()) {
    int count = 0;
    std::vector<help_entry> entries = help_file_read(path, count, false);
    if (count == 0) continue;
    database = std::make_unique<std::vector<help_entry>>(std::move(entries));
    return;
  }
  raise_bad_argument_value_msg("No help file found");
}

// The name looked up: 'name' loses its quotes, a call f(x) gives f.
std::string help_subject_name(std::string name) {
  if (name.size() > 2 && name.front() == '\'' && name.back() == '\'') name = name.substr(1, name.size() - 2);
  if (!name.empty() && name.back() == ')') {
    const std::size_t open = name.rfind('(');
    if (open != std::string::npos) name.erase(open);
  }
  return name;
}

// Names other systems give to commands of this one: a lookup of such a
// name that finds no entry proposes these commands first, before the
// close matches by spelling (which rarely find them: "determinant" is far
// from "det").
struct other_system_name {
  const char* name;
  const char* commands[3];
};

const other_system_name other_system_names[] = {
    {"help", {"findhelp"}},           {"man", {"findhelp"}},
    {"apropos", {"findhelp"}},        {"integral", {"integrate"}},
    {"antiderivative", {"integrate"}}, {"primitive", {"integrate"}},
    {"derivative", {"diff"}},         {"differentiate", {"diff"}},
    {"determinant", {"det"}},         {"numerator", {"numer"}},
    {"denominator", {"denom"}},       {"factorint", {"ifactor", "ifactors"}},
    {"primefactors", {"ifactors", "ifactor"}}, {"choose", {"comb"}},
    {"binom", {"comb"}},              {"average", {"mean"}},
    {"avg", {"mean"}},                {"std", {"stddev"}},
    {"stdev", {"stddev"}},            {"var", {"variance"}},
    {"tex", {"latex"}},               {"lim", {"limit"}},
    {"nsolve", {"fsolve"}},           {"findroot", {"fsolve"}},
    {"nroots", {"proot"}},            {"polyroots", {"proot"}},
    {"matrixrank", {"rank"}},         {"numeric", {"evalf"}},
    {"N", {"evalf"}},                 {"gcdext", {"gcdex"}},
};

// A failed lookup of a name other systems use: their commands go first
// among the proposals, which keep their numbering from 1 and their limit of
// nine.
void propose_commands_of_other_systems(const std::string& name, const std::vector<help_entry>& entries,
                                       help_entry& result) {
  std::vector<std::string> proposed;
  for (const other_system_name& row : other_system_names) {
    if (name != row.name) continue;
    for (const char* command : row.commands) {
      if (command == nullptr) break;
      for (std::size_t i = 1; i < entries.size(); ++i)
        if (entries[i].name == command) {
          proposed.push_back(command);
          break;
        }
    }
  }
  if (proposed.empty()) return;
  for (const help_see_also& item : result.see_also)
    if (std::find(proposed.begin(), proposed.end(), item.name) == proposed.end()) proposed.push_back(item.name);
  result.see_also.clear();
  for (std::size_t k = 0; k < proposed.size() && k < 9; ++k)
    result.see_also.push_back({static_cast<int>(k) + 1, proposed[k]});
}

}  // namespace

std::vector<std::string> help_file_locations() {
  return {help_file_name, installed_help_file, help_folder() + help_file_name};
}

gen cmd_findhelp(const gen& args, const eval_context* ctx) {
  gen subject = args;
  int language = eval_context_language(ctx);
  if (is_sequence(args) && args.vect().size() == 2 && args.vect()[1].type == _SMALLINT_) {
    subject = args.vect()[0];
    language = std::abs(args.vect()[1].val);
  }
  // findhelp receives its argument unevaluated: 'sin(x)' arrives quoted.
  if (gen_is_symbolic_of(subject, fn_quote)) subject = subject.symb().argument;
  if ((subject.type == _FUNCTION && is_named(subject.func(), "pari")) ||
      (subject.type == _SYMB && is_named(subject.symb().operation, "pari")))
    return gen_from_string(pari_help_text());
  std::string name = value_text(subject, ctx);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.size() > 5 && name.compare(0, 5, "pari_") == 0) return gen_from_string(pari_help_text());
  load_help_database();
  const std::vector<help_entry>& entries = *help_database();
  const std::string looked_up = help_subject_name(name);
  help_entry entry = help_lookup(looked_up, entries, static_cast<int>(entries.size()), true);
  if (entry.names.empty()) propose_commands_of_other_systems(looked_up, entries, entry);
  return gen_from_string(help_format(entry, language));
}

}  // namespace zarn
