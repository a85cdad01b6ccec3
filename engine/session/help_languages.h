// Help languages: the selected languages of the translated command names
// and the help database following them. Selecting a language re-reads the
// keyword files and adds, for each help entry, its translated names and
// one entry per translated name; removing a language takes them away.
#pragma once

#include <string>

namespace zarn {

struct eval_context;

// Selects language (1 French, 2 English, 3 Spanish) unless it is selected
// already. When the help database is loaded, reports "Added N synonyms" on
// the standard error stream. Other numbers have no keyword file and are
// ignored.
void add_help_language(int language);
// Deselects language: its entries and translated names leave the help
// database, and the keyword files of the remaining languages are read again.
void remove_help_language(int language);
// Sets the language setting of ctx, selects the language and returns its
// documentation folder ("doc/fr/" ...).
std::string set_help_language(int language, eval_context* ctx);
// The names of the help database's entries, in order, when it is loaded;
// empty otherwise.
void rebuild_help_name_list();

}  // namespace zarn
