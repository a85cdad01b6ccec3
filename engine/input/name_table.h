// The scanner's built-in name table, the identifier table, the keyword
// translations and the namespace tables.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "values/function_ref.h"
#include "input/tokens.h"
#include "values/gen.h"

namespace zarn {

struct localized_text {
  int language;
  std::string text;
};

using keyword_translation_map = std::map<std::string, std::string>;
using keyword_reverse_map = std::multimap<std::string, localized_text>;

std::map<std::string, gen>& builtin_name_table();
// The names of builtin_name_table in the order they were registered.
std::vector<std::string>& builtin_registration_order();
std::map<std::string, gen>& identifier_table();
keyword_translation_map& keyword_translations();
keyword_reverse_map& keyword_reverse();
std::map<std::string, std::vector<std::string>>& namespace_members();
std::map<std::string, std::vector<std::string>>& qualified_names();
std::vector<int>& selected_languages();

// Enters name with its token code (1 is stored as T_UNARY_OP); false when
// the name is already registered (nothing changes).
bool lexer_register_builtin(const function_ref& f, const std::string& name, int token);
// f is the command registered under name: recognises, by its object, a
// command that may not be built yet (false while none is registered).
bool is_registered_command(const function_ref& f, const std::string& name);
// Classifies a name read by the scanner: sets value, returns the token code.
int lexer_lookup_name(const std::string& name, gen& value, eval_context* ctx);
// Rebuilds both keyword maps from the keyword files of the given languages.
void lexer_read_keyword_files(const std::vector<int>& languages, keyword_translation_map& translations,
                              keyword_reverse_map& reverse);

// Creates the tables empty (first step of the engine start-up).
void name_tables_startup();

}  // namespace zarn
