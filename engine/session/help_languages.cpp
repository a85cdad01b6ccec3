/*
 * Keeps the selected languages, the keyword tables and the help database with its name list in
 * step. Adding a language re-reads the tables first, then uses them to extend the database;
 * removing one cleans the database first and re-reads the tables last. With no database loaded,
 * only the languages and tables change.
 */
#include "session/help_languages.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "input/name_table.h"
#include "session/context.h"
#include "session/help.h"
#include "session/paths.h"

namespace zarn {

namespace {

// Languages that have keyword files. Language 0 marks the help file's own
// entries: selecting or removing it must never touch those.
bool is_help_language(int language) { return language >= 1 && language <= 3; }

void reread_keyword_files() { lexer_read_keyword_files(selected_languages(), keyword_translations(), keyword_reverse()); }

}  // namespace

void rebuild_help_name_list() {
  std::vector<std::string>& names = help_name_list();
  names.clear();
  const auto& database = help_database();
  if (!database) return;
  for (const help_entry& entry : *database) names.push_back(entry.name);
}

void add_help_language(int language) {
  if (!is_help_language(language)) return;
  std::vector<int>& languages = selected_languages();
  if (std::find(languages.begin(), languages.end(), language) != languages.end()) return;
  languages.push_back(language);
  reread_keyword_files();
  auto& database = help_database();
  if (!database || database->empty()) return;
  std::vector<help_entry>& entries = *database;
  const keyword_reverse_map& reverse = keyword_reverse();
  // Element 0 is the empty entry that lookups skip.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const auto range = reverse.equal_range(entries[i].name);
    for (auto it = range.first; it != range.second; ++it)
      if (it->second.language == language) entries[i].names.push_back(it->second);
  }
  // n is fixed before copies are appended, so the loop does not visit its own additions. The pass
  // above has already extended names, so each copy carries the translated names too.
  const std::size_t n = entries.size();
  int added = 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto range = reverse.equal_range(entries[i].name);
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second.language != language) continue;
      help_entry copy = entries[i];
      copy.name = it->second.text;
      copy.language = language;
      entries.push_back(std::move(copy));
      ++added;
    }
  }
  std::cerr << "Added " << added << " synonyms" << std::endl;
  // The copies were appended at the end, so the order must be restored before the name list is
  // rebuilt from it. Element 0 stays first, and entries with equal names keep their relative
  // order.
  std::stable_sort(entries.begin() + 1, entries.end(), help_entry_less);
  rebuild_help_name_list();
}

void remove_help_language(int language) {
  if (!is_help_language(language)) return;
  std::vector<int>& languages = selected_languages();
  const auto selected = std::find(languages.begin(), languages.end(), language);
  if (selected == languages.end()) return;
  auto& database = help_database();
  if (database && !database->empty()) {
    std::vector<help_entry>& entries = *database;
    // The range starts after element 0, and the survivors keep their order, so no new sort is
    // needed.
    entries.erase(std::remove_if(entries.begin() + 1, entries.end(),
                                 [language](const help_entry& e) { return e.language == language; }),
                  entries.end());
    rebuild_help_name_list();
    for (help_entry& entry : entries)
      entry.names.erase(std::remove_if(entry.names.begin(), entry.names.end(),
                                       [language](const localized_text& t) { return t.language == language; }),
                        entry.names.end());
  }
  // The language must leave the list before the re-read, which takes that list as its input.
  languages.erase(selected);
  reread_keyword_files();
}

std::string set_help_language(int language, eval_context* ctx) {
  // A number outside 1 to 3 still reaches ctx, though add_help_language ignores it; 7, for
  // example, returns "doc/local/".
  eval_context_set_language(language, ctx);
  add_help_language(language);
  return doc_folder_for_language(language);
}

}  // namespace zarn
