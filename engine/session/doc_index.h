// The index of the HTML manuals: the documentation folder of a language,
// the keyword and word indexes read from (or written to) cache files in
// that folder, the parser of the manuals' index pages, the manual a page
// belongs to, word searches in documents and the translation of command
// words in a text between languages.
//
// The manuals are pages in the form a LaTeX-to-HTML converter writes: a
// navigation panel ended by "<!--End of Navigation Panel-->" whose link
// to the manual's index ends its line with "Index</A></B> "; index pages
// list "<DT><STRONG>word</STRONG>" items each followed by a link.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace zarn {

using doc_index = std::multimap<std::string, std::string>;

// The manual names, in order: casref, casgeo, casrouge, cassim, castor,
// tutoriel, casinter.
extern const std::string doc_manual_names[7];

// The keyword index (command names of the index pages -> page addresses),
// the word index (every word of the index entries -> page addresses) and
// the list read from its cache; process-wide.
doc_index& doc_keyword_index();
doc_index& doc_word_index();
std::vector<std::string>& doc_word_list();

// The install folder, ending with "/": $PELQ_ROOT when set; else the folder
// of program_path; else /usr/bin/ or /usr/local/bin/ when pelq is installed
// there; else "./".
std::string help_install_folder(const std::string& program_path);

// Finds the documentation folder of language (install folder + "doc/", or
// the shared data folders), then its manual folder: + "fr/", "en/", "es/"
// or "local/", then "casref_" and the folder part of the language setting.
// Empties the indexes; fills them from the caches "html_mtt", "html_mall"
// and "html_vall" of that folder unless rebuild is asked or a cache is
// missing or stale; otherwise writes the caches afresh from the indexes.
// Caches are only written in a folder other users cannot write to.
// Returns the folder.
std::string html_doc_folder_load(const std::string& program_path, int language, bool verbose, bool rebuild);

// Adds the entries of the page at page_path to the indexes; addresses are
// folder + the link. An index page gives (keyword, address) pairs; another
// page gives the keywords of its links (between <TT> and the next tag) and
// the words of the link texts. A page whose navigation panel links to the
// manual's index is read through that index page instead.
void html_index_parse(const std::string& folder, const std::string& page_path, doc_index& keywords,
                      doc_index& words, bool index_page, bool verbose);

// The caches: one line per pair, key 0xA4 value 0xA4, or per item, item
// 0xA4. A pair cache whose addresses name missing files is wrong: it is
// emptied, reported, deleted and the result is false.
bool doc_cache_read_pairs(const std::string& file, doc_index& index, bool verbose);
bool doc_cache_read_list(const std::string& file, std::vector<std::string>& items, bool verbose);

// The values stored under key, in index order.
std::vector<std::string> doc_index_values(const doc_index& index, const std::string& key);

// The 1-based position among names (7 manual names) of the manual of a
// page: its last path component, cut before its first "_"; 0 when none.
int doc_manual_position(const std::string* names, const std::string& page_path);

// Word searches, ignoring case. file_contains_word: the word occurs in the
// file. file_contains_all_words: every blank-separated query word begins a
// word of the file (file words end at a blank; HTML character references
// &#224; &#232; ... count as the plain letters).
bool file_contains_word(std::FILE* f, const std::string& word);
bool file_contains_all_words(std::FILE* f, const std::string& words);
bool path_contains_all_words(const std::string& path, const std::string& words);

// The command words of text (runs of identifier characters) replaced by
// their names in language (or their first translation when they have none
// in it), or back by the built-in names; every other byte is kept.
std::string text_translate_keywords(const std::string& text, int language);
std::string text_untranslate_keywords(const std::string& text);

}  // namespace zarn
