// The scanner's name tables: built-in names with their token codes, the
// identifiers met so far, keyword translations and namespaces.
#include "input/name_table.h"
#include "platform/startup_code.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_map>

#include "elementary/operators.h"
#include "platform/files.h"
#include "prog/rpn_operators.h"
#include "session/context.h"
#include "session/paths.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {

// The tables are function-local statics: name_tables_startup() constructs
// them before the first command is registered, so they are destroyed after
// every command object at exit.
std::map<std::string, gen>& builtin_name_table() {
  static std::map<std::string, gen> table;
  return table;
}

std::map<std::string, gen>& identifier_table() {
  static std::map<std::string, gen> table;
  return table;
}

keyword_translation_map& keyword_translations() {
  static keyword_translation_map table;
  return table;
}

keyword_reverse_map& keyword_reverse() {
  static keyword_reverse_map table;
  return table;
}

std::map<std::string, std::vector<std::string>>& namespace_members() {
  static std::map<std::string, std::vector<std::string>> table;
  return table;
}

std::map<std::string, std::vector<std::string>>& qualified_names() {
  static std::map<std::string, std::vector<std::string>> table;
  return table;
}

std::vector<int>& selected_languages() {
  static std::vector<int> languages;
  return languages;
}

namespace {

// The names that lexer_lookup_name has read as ordinary identifiers, while
// the built-in table held builtin_count names.
struct identifier_memo {
  std::unordered_map<std::string, gen> names;
  std::size_t builtin_count = 0;
};
constexpr std::size_t identifier_memo_size_max = 4096;

// The predefined identifier of that name among the letters, CST and PICT,
// else the integer 0.
gen predefined_letter_named(const std::string& name) {
  for (const gen& g : letter_variables)
    if (g.type == _IDNT && g.idnt().name == name) return g;
  return gen(0);
}

}  // namespace

ZARN_STARTUP_CODE void name_tables_startup() {
  builtin_name_table();
  identifier_table();
  keyword_translations();
  keyword_reverse();
  namespace_members();
  qualified_names();
  selected_languages();
}

std::vector<std::string>& builtin_registration_order() {
  static std::vector<std::string> order;
  return order;
}

bool lexer_register_builtin(const function_ref& f, const std::string& name, int token) {
  auto& table = builtin_name_table();
  if (table.count(name)) return false;
  // The subtype of the stored function value holds the token code.
  gen value = gen_from_function_ref(f, 1);
  value.subtype = static_cast<short>(token == 1 ? T_UNARY_OP : token);
  table.emplace(name, value);
  builtin_registration_order().push_back(name);
  // a::b is a member b of the namespace a (only the first "::" counts).
  const std::size_t p = name.find("::");
  if (p != std::string::npos) namespace_members()[name.substr(0, p)].push_back(name.substr(p + 2));
  return true;
}

bool is_registered_command(const function_ref& f, const std::string& name) {
  const auto& table = builtin_name_table();
  const auto found = table.find(name);
  return found != table.end() && found->second.type == _FUNCTION && found->second.func() == f;
}

int lexer_lookup_name(const std::string& name, gen& value, eval_context* ctx) {
  // The one-character operators are answered directly.
  if (name.size() == 1) {
    const function_ref* op = nullptr;
    switch (name[0]) {
      case '*': op = &fn_times; break;
      case '+': op = &fn_plus; break;
      case '^': op = &fn_pow; break;
      case '-': op = &fn_minus; break;
      case '/': op = &fn_rpn_divide; break;
      default: break;
    }
    if (op) {
      value = gen_from_function_ref(*op, 1);
      return T_UNARY_OP;
    }
  }
  // A name met before as an ordinary identifier is answered from the
  // thread's memo while no translation or imported name could turn it into
  // another word and no command has been registered since (the memo is
  // dropped when the built-in table grows): a long input names the same
  // few variables thousands of times.
  const auto& translations = keyword_translations();
  const auto& qualified = qualified_names();
  const auto& builtins = builtin_name_table();
  thread_local identifier_memo memo;
  const bool memo_applies = translations.empty() && qualified.empty();
  if (memo_applies) {
    if (memo.builtin_count != builtins.size()) {
      memo.names.clear();
      memo.builtin_count = builtins.size();
    }
    const auto remembered = memo.names.find(name);
    if (remembered != memo.names.end()) {
      value = remembered->second;
      return T_SYMBOL;
    }
  }
  std::string s = name;
  const auto translated = translations.find(s);
  if (translated != translations.end()) s = translated->second;
  const auto imported = qualified.find(s);
  if (imported != qualified.end() && !imported->second.empty()) s = imported->second.back();

  const auto builtin = builtins.find(s);
  if (builtin != builtins.end()) {
    const int token = builtin->second.subtype;
    // The word registered as T_TO reads as the integer 1.
    value = token == T_TO ? gen(1) : builtin->second;
    value.subtype = 1;
    eval_context_lexer_last_was_identifier(ctx) = token == T_UNARY_OP ? 1 : 0;
    return token;
  }

  // An ordinary identifier: the name as typed, one record per name. The
  // letters, CST and PICT are the predefined identifiers themselves, so
  // that the variable x of a command called without one is the x the user
  // typed, with its value and its assumptions.
  auto& identifiers = identifier_table();
  const auto known = identifiers.find(name);
  if (known != identifiers.end()) {
    value = known->second;
  } else {
    value = predefined_letter_named(name);
    if (value.type != _IDNT) value = gen_from_identifier(identifier_from_string(name));
    identifiers.emplace(name, value);
  }
  // The identifier table only grows, and an entry keeps its value.
  if (memo_applies && memo.names.size() < identifier_memo_size_max) memo.names.emplace(name, value);
  return T_SYMBOL;
}

namespace {

// Lines are read as into a buffer of 1024 bytes: the text, its line end and
// the terminating zero.
constexpr std::size_t keyword_line_max = 1022;

void enter_keyword(int language, const std::string& builtin, const std::string& word,
                   keyword_translation_map& translations, keyword_reverse_map& reverse) {
  translations[word] = builtin;
  reverse.emplace(builtin, localized_text{language, word});
}

// One line: the built-in name, then its words in this language, separated
// by single blanks (two blanks in a row enter the empty word).
void read_keyword_line(int language, const std::string& line, keyword_translation_map& translations,
                       keyword_reverse_map& reverse) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string::npos) return;
  const std::string builtin = line.substr(0, blank);
  std::string word;
  for (std::size_t i = blank + 1; i < line.size(); ++i) {
    if (line[i] == ' ') {
      enter_keyword(language, builtin, word, translations, reverse);
      word.clear();
    } else {
      word += line[i];
    }
  }
  if (!word.empty()) enter_keyword(language, builtin, word, translations, reverse);
}

}  // namespace

void lexer_read_keyword_files(const std::vector<int>& languages, keyword_translation_map& translations,
                              keyword_reverse_map& reverse) {
  translations.clear();
  reverse.clear();
  for (const int language : languages) {
    if (language < 1 || language > 3) continue;
    const std::string path = help_folder() + doc_folder_for_language(language) + "keywords";
    // Read without blocking: a FIFO or device under the name is no file.
    std::string bytes;
    const bool found = read_regular_file_contents(path, bytes);
    std::istringstream in(bytes);
    if (!found) {
      std::cout << "// Unable to find keyword file " << path << std::endl;
      continue;
    }
    std::cout << "// Using keyword file " << path << std::endl;
    std::string line;
    // A last line without its line end is not used; a line too long for
    // the buffer ends the file.
    while (std::getline(in, line) && !in.eof()) {
      if (line.size() > keyword_line_max) break;
      if (line.size() < 4 || line[0] == '#') continue;
      read_keyword_line(language, line, translations, reverse);
    }
  }
}

}  // namespace zarn
