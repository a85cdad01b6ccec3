#include "compat/findhelp.h"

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
  const help_entry entry = help_lookup(help_subject_name(name), entries, static_cast<int>(entries.size()), true);
  return gen_from_string(help_format(entry, language));
}

}  // namespace zarn
