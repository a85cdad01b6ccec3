// The on-line help: the help file "aide_cas" read into a database of
// entries, the lookup of a name (with best matches when the name is
// unknown) and the text findhelp shows for an entry.
//
// The help file is plain text, one item a line (at most 1599 bytes; empty
// lines are skipped; lines before the first entry are ignored):
//   "# " names          starts an entry found under each of the names
//   "0 " syntax         the argument description (kept for the entries
//                       after it until the next syntax line)
//   n text  (n > 0)     the description in language n (1 French,
//                       2 English, 3 Spanish)
//   -n name             see-also item number n
//   any other line      an example
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "input/name_table.h"

namespace zarn {

struct help_see_also {
  int number = 0;
  std::string name;
};

struct help_entry {
  std::string name;                          // the name the entry is found under
  std::string syntax;                        // the argument description
  std::vector<localized_text> descriptions;  // one per language
  std::vector<std::string> examples;
  std::vector<localized_text> names;         // every name of the entry (0: from the file)
  std::vector<help_see_also> see_also;
  int language = 0;                          // 0 from the file, else the language of a translated name
};

// Entries in byte-wise order of their names.
bool help_entry_less(const help_entry& a, const help_entry& b);

// The database of a help file: element 0 an empty entry, then one entry per
// name of each file entry, sorted by name. count receives the number of
// entries read (element 0 not counted). A file that can't be read gives the
// empty database, and when verbose the line "Help file NAME not found" on
// the standard error stream.
std::vector<help_entry> help_file_read(const std::string& file_name, int& count, bool verbose);

// The entry of name among entries[1 .. count-1] (count is the size of the
// database). Found: a copy with its examples written as calls of the name
// and, when verbose, the syntax as "name(syntax)" and a line end. Not
// found: an entry with the syntax "NULL" (not verbose), or "No help
// available for NAME", the best match score and up to 9 numbered
// proposals (verbose).
help_entry help_lookup(const std::string& name, const std::vector<help_entry>& entries, int count, bool verbose);

// The help text: the syntax, the description in language and a line end,
// "See also: " with the numbered items, then "Ex1:", "Ex2:" ... examples.
std::string help_format(const help_entry& entry, int language);

// The entry with every example not starting with a blank written as a call
// of entry.name: an example f(...) whose f is one of the entry's names gets
// entry.name for f; any other example e becomes name(e).
help_entry help_expand_examples(const help_entry& entry);

// Similarity of a query with a candidate name: an alignment score, +2 for
// each character matched, +1 for a letter matched in the other case, -1
// for each character skipped in either text.
int help_match_score(const std::string& query, const std::string& candidate);

// The process-wide help database: null until findhelp first loads it; the
// help languages add and remove entries in it.
std::unique_ptr<std::vector<help_entry>>& help_database();
// The names of the database's entries, in database order (rebuilt by
// rebuild_help_name_list after every change).
std::vector<std::string>& help_name_list();

}  // namespace zarn
