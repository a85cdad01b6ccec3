/*
 * Locates the folder of the HTML manuals, loads its cache files into process-wide containers,
 * parses manual pages into index entries, searches files for words and swaps command words between
 * languages. Loading empties the containers first, then reads the caches; when it cannot use them,
 * it writes caches from what the containers hold. Parsing is a separate call that adds to whatever
 * indexes the caller passes. The containers are shared and unlocked, so a load must not overlap
 * with other use of them. The searches and the word replacement use none of this state.
 */
#include "session/doc_index.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "input/name_table.h"
#include "platform/private_files.h"
#include "session/context.h"
#include "session/identifier_chars.h"
#include "session/paths.h"
#include "values/print.h"

namespace zarn {

namespace {

const char* const keyword_cache_name = "html_mtt";
const char* const word_cache_name = "html_mall";
const char* const list_cache_name = "html_vall";
// Ends each field of a cache line. Nothing escapes it, so keys and values must hold neither this
// byte nor a line end.
const char cache_separator = '\xA4';
const char* const navigation_end = "<!--End of Navigation Panel-->";
const std::string index_link_end = "Index</A></B> ";

// The size test must come first: with a shorter text the unsigned subtraction would wrap and
// compare would throw.
bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Needs no size test, because compare clamps the length to the text and a shorter text then
// compares unequal.
bool starts_with(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// "fr/", "en/", "es/" or "local/": the language part of the documentation
// folder "doc/fr/" ...
std::string doc_language_part(int language) { return doc_folder_for_language(language).substr(4); }

// A key sin with the value a.html becomes sin 0xA4 a.html 0xA4 and a line end, the form
// doc_cache_read_pairs splits again. Equal keys give one line per value.
std::string pairs_cache_text(const doc_index& index) {
  std::string text;
  for (const auto& pair : index) text += pair.first + cache_separator + pair.second + cache_separator + "\n";
  return text;
}

std::string list_cache_text(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += item + cache_separator + "\n";
  return text;
}

// Writes the three caches, unless another user could place or replace
// files in the folder: readers of the documentation would then follow that
// user's addresses.
void write_doc_caches(const std::string& folder, bool verbose) {
  if (!folder_is_unshared(folder)) {
    if (verbose) std::cerr << "// Caches not written: other users may write to " << folder << std::endl;
    return;
  }
  // Mode 0644 lets other users read the caches, while only the owner may write to them.
  replace_file_contents(folder + keyword_cache_name, pairs_cache_text(doc_keyword_index()), 0644);
  replace_file_contents(folder + word_cache_name, pairs_cache_text(doc_word_index()), 0644);
  replace_file_contents(folder + list_cache_name, list_cache_text(doc_word_list()), 0644);
}

// The file named by a cached address: the address without its anchor.
std::string address_file(const std::string& address) {
  const std::size_t hash = address.rfind('#');
  // A "/" after the "#" means the "#" belongs to a folder name, so the address is kept whole. Thus
  // "d/a.html#s" gives "d/a.html", but "d#1/a.html" stays as it is.
  if (hash != std::string::npos && hash > 0 && address.find('/', hash) == std::string::npos)
    return address.substr(0, hash);
  return address;
}

// Reads bytes into buffer up to the end of one index entry: a "<DT>" (the
// buffer is cut before its first "</A>") or "</B></A>" (the buffer starts
// at the last "<A" before it).
std::string read_index_entry(std::istream& in) {
  std::string buffer;
  char c;
  // Reading byte by byte leaves the stream right behind the end mark, where the word loop of
  // html_index_parse goes on. At the end of the file the unfinished buffer is returned as it is.
  while (in.get(c)) {
    buffer += c;
    if (ends_with(buffer, "<DT>")) {
      const std::size_t close = buffer.find("</A>");
      if (close != std::string::npos && close > 0) buffer.erase(close);
      break;
    }
    if (buffer.size() >= 9 && ends_with(buffer, "</B></A>")) {
      // The search starts at the 8 bytes of "</B></A>" and goes back, so an earlier link picked up
      // on the way is dropped and the last one is kept.
      const std::size_t open = buffer.rfind("<A", buffer.size() - 8);
      if (open != std::string::npos) buffer.erase(0, open);
      break;
    }
  }
  return buffer;
}

// The link of an entry: the text between HREF=" and the next quote, and
// the position after that quote; false when there is none.
bool entry_link(const std::string& buffer, std::string& link, std::size_t& after) {
  // Both outputs are set only when the closing quote is found too; on false they keep their old
  // values. The 6 added below is the length of HREF=" itself.
  const std::size_t href = buffer.find("HREF=\"");
  if (href == std::string::npos) return false;
  const std::size_t start = href + 6;
  const std::size_t quote = buffer.find('"', start);
  if (quote == std::string::npos) return false;
  link = buffer.substr(start, quote - start);
  after = quote + 1;
  return true;
}

// Lower-cases an ASCII letter.
char lower(int c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The letter of an HTML character reference &#n; in a searched file.
char character_reference_letter(int n) {
  // Accented letters are reduced to their plain letter, so 233 gives 'e'. Any other number gives
  // ';', which holds the place of the character without ending the word.
  if (n == 224) return 'a';
  if (n >= 232 && n <= 234) return 'e';
  if (n == 238) return 'i';
  return ';';
}

}  // namespace

// The order is part of the interface: doc_manual_position returns a place in such a list, counted
// from 1.
const std::string doc_manual_names[7] = {"casref", "casgeo", "casrouge", "cassim", "castor", "tutoriel", "casinter"};

// This index and the two containers after it are built on first call and live until the program
// ends, so the references handed out stay valid. Clearing them still invalidates iterators into
// them.
doc_index& doc_keyword_index() {
  static doc_index index;
  return index;
}

doc_index& doc_word_index() {
  static doc_index index;
  return index;
}

std::vector<std::string>& doc_word_list() {
  static std::vector<std::string> items;
  return items;
}

std::string help_install_folder(const std::string& program_path) {
  if (const char* root = std::getenv("PELQ_ROOT")) {
    std::string folder = root;
    // A variable that is set but empty gives "/", since the empty test guards back() and then adds
    // the slash.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
  }
  const std::size_t slash = program_path.rfind('/');
  // A program directly under the root, such as "/pelq", has its slash at position 0 and goes on to
  // the fixed folders below, as does a bare name without a slash.
  if (slash != std::string::npos && slash > 0) return program_path.substr(0, slash + 1);
  if (file_is_readable("/usr/bin/pelq")) return "/usr/bin/";
  if (file_is_readable("/usr/local/bin/pelq")) return "/usr/local/bin/";
  return "./";
}

std::string html_doc_folder_load(const std::string& program_path, int language, bool verbose, bool rebuild) {
  const std::string install = help_install_folder(program_path);
  std::string folder = install + "doc/";
  if (!file_is_readable(folder.c_str())) {
    if (file_is_readable("/usr/bin/pelq"))
      folder = "/usr/share/zarn/doc/";
    else if (file_is_readable("/usr/local/bin/pelq"))
      folder = "/usr/local/share/zarn/doc/";
  }
  // Last resort for other install prefixes: "/opt/x/bin/" loses its 4 bytes "bin/" and becomes
  // "/opt/x/share/zarn/doc/".
  if (!file_is_readable(folder.c_str()) && install.size() > 4 && ends_with(install, "bin/"))
    folder = install.substr(0, install.size() - 4) + "share/zarn/doc/";
  if (!file_is_readable(folder.c_str())) std::cerr << "Unable to open HTML doc directory " << folder << std::endl;
  // Two languages meet here: the argument picks the first folder, the process-wide setting the
  // second. With "fr/" for both, "doc/" becomes "doc/fr/casref_fr/". This is done even when the
  // folder above was not readable.
  folder += doc_language_part(language) + "casref_" + doc_language_part(eval_context_language(nullptr));

  // The cache readers add to what is already there, so entries of a former load would otherwise
  // remain beside the new ones.
  doc_keyword_index().clear();
  doc_word_index().clear();
  doc_word_list().clear();
  const std::string keyword_cache = folder + keyword_cache_name;
  const std::string word_cache = folder + word_cache_name;
  const std::string list_cache = folder + list_cache_name;
  // The readers run in this order and stop at the first false, so the list is read only after both
  // pair caches have passed their check.
  if (!rebuild && file_is_readable(keyword_cache.c_str()) && file_is_readable(word_cache.c_str()) &&
      file_is_readable(list_cache.c_str()) && doc_cache_read_pairs(keyword_cache, doc_keyword_index(), verbose) &&
      doc_cache_read_pairs(word_cache, doc_word_index(), verbose) &&
      doc_cache_read_list(list_cache, doc_word_list(), verbose))
    return folder;
  write_doc_caches(folder, verbose);
  return folder;
}

void html_index_parse(const std::string& folder, const std::string& page_path, doc_index& keywords,
                      doc_index& words, bool index_page, bool verbose) {
  std::ifstream in(page_path, std::ios::binary);
  if (!in) return;
  std::string line;
  while (std::getline(in, line)) {
    // The line must equal the mark exactly. In a page without it this loop runs to the end of the
    // file, and the word loop below then finds nothing to read.
    if (line == navigation_end) break;
    if (line.size() < 15 || !ends_with(line, index_link_end)) continue;
    const std::size_t href = line.find("HREF");
    if (href == std::string::npos || href + 6 + 16 >= line.size()) continue;
    // Starts after the 6 bytes of HREF=" and leaves out the last 16 bytes: the quote, the ">" and
    // the 14 bytes of the link end. The test above makes sure something remains between them.
    const std::string address = line.substr(href + 6, line.size() - 16 - (href + 6));
    // An index page links to itself: it is read here, not again.
    if (index_page) continue;
    if (verbose) std::cerr << "Using index " << address << std::endl;
    // The index page replaces this page completely: nothing of this page is added, even if the
    // index page cannot be opened. Passing true for index_page keeps the recursion one level deep.
    html_index_parse(folder, folder + address, keywords, words, true, verbose);
    return;
  }
  std::string word;
  while (in >> word) {
    std::string keyword;
    if (index_page) {
      if (word.size() < 13) continue;
      std::size_t prefix = 0;
      // Both openings occur because read_index_entry consumes the "<DT>" that ends an entry, so
      // the following item starts at "<STRONG>". For "<DT><STRONG>sin</STRONG>" the prefix is 12,
      // the end tag is at 15 and the keyword is "sin".
      if (starts_with(word, "<DT><STRONG>"))
        prefix = 12;
      else if (starts_with(word, "<STRONG>"))
        prefix = 8;
      else
        continue;
      const std::size_t close = word.find("</STRONG>", prefix);
      if (close == std::string::npos) continue;
      keyword = word.substr(prefix, close - prefix);
    } else if (!ends_with(word, "<A")) {
      continue;
    }
    // The stream stands right after the word just read, so for a page that is no index the buffer
    // normally begins inside the "<A" tag, with its attributes.
    std::string buffer = read_index_entry(in);
    std::string link;
    std::size_t after = 0;
    if (!entry_link(buffer, link, after)) continue;
    const std::string address = folder + link;
    if (index_page) {
      // The indexes are multimaps: a keyword met in several places keeps one address for each of
      // them.
      keywords.emplace(keyword, address);
      words.emplace(keyword, address);
      continue;
    }
    const std::size_t tt = buffer.find("<TT>");
    if (tt != std::string::npos && tt + 4 + 6 <= buffer.size()) {
      const std::size_t end = buffer.find('<', tt + 4);
      keyword = buffer.substr(tt + 4, end == std::string::npos ? std::string::npos : end - tt - 4);
      keywords.emplace(keyword, address);
      words.emplace(keyword, address);
      // The <TT> part is not a word of the link text.
      std::size_t cut_end = end == std::string::npos ? buffer.size() : end;
      // When no tag follows, cut_end is the buffer size, which compare still accepts as a
      // position, and nothing more is cut.
      if (buffer.compare(cut_end, 5, "</TT>") == 0) cut_end += 5;
      buffer.erase(tt, cut_end - tt);
      // Keeps the position valid after the erase. With tt 10, cut_end 22 and after 40, 12 bytes go
      // and after becomes 28; a position inside the cut part moves to tt.
      if (after > tt) after = after > cut_end ? after - (cut_end - tt) : tt;
    }
    std::size_t at = after;
    while (at < buffer.size()) {
      const std::size_t start = buffer.find_first_not_of(' ', at);
      if (start == std::string::npos) break;
      const std::size_t stop = buffer.find(' ', start);
      words.emplace(buffer.substr(start, stop == std::string::npos ? std::string::npos : stop - start), address);
      at = stop == std::string::npos ? buffer.size() : stop;
    }
  }
}

bool doc_cache_read_pairs(const std::string& file, doc_index& index, bool verbose) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    const std::size_t first = line.find(cache_separator);
    const std::string key = line.substr(0, first);
    std::string value;
    if (first != std::string::npos) {
      const std::size_t second = line.find(cache_separator, first + 1);
      value = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    // Tests entries 0, 100, 200 and so on, which keeps the number of file tests low. One missing
    // file empties the whole index, including what it held before the call. A file that cannot be
    // opened returns false earlier and leaves the index alone.
    if (count % 100 == 0 && !file_is_readable(address_file(value).c_str())) {
      index.clear();
      std::cerr << "Wrong cache! " << file << std::endl;
      in.close();
      if (::unlink(file.c_str()) != 0)
        std::cerr << "You don't have write permissions on " << file
                  << ".\nYou must ask someone who has write permissions to remove " << file << std::endl;
      else
        std::cerr << "Cache file " << file << " has been deleted" << std::endl;
      return false;
    }
    index.emplace(key, value);
    ++count;
  }
  if (verbose) std::cerr << "// Read " << count << " entries from cache " << file << std::endl;
  return true;
}

bool doc_cache_read_list(const std::string& file, std::vector<std::string>& items, bool verbose) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    // A line without the separator is taken whole. Unlike the pair reader this one tests nothing
    // and returns true even for a file it cannot open, so callers check that first.
    items.push_back(line.substr(0, line.find(cache_separator)));
    ++count;
  }
  if (verbose) std::cerr << "// Read " << count << " entries from cache " << file << std::endl;
  return true;
}

std::vector<std::string> doc_index_values(const doc_index& index, const std::string& key) {
  std::vector<std::string> values;
  // An unknown key has an empty range and gives an empty vector. Equal keys come back in the order
  // they were inserted.
  const auto range = index.equal_range(key);
  for (auto it = range.first; it != range.second; ++it) values.push_back(it->second);
  return values;
}

int doc_manual_position(const std::string* names, const std::string& page_path) {
  const std::size_t slash = page_path.rfind('/');
  std::string last = slash == std::string::npos ? page_path : page_path.substr(slash + 1);
  // "doc/fr/casgeo_fr" is cut to "casgeo" and gives 2 with the standard names. A path that ends in
  // "/" has an empty last component.
  last = last.substr(0, last.find('_'));
  for (int i = 0; i < 7; ++i)
    if (names[i] == last) return i + 1;
  return 0;
}

// Reads from the current position and moves it, stopping right behind a match; the caller still
// owns the stream and must close it. The match may lie inside a longer word.
bool file_contains_word(std::FILE* f, const std::string& word) {
  if (word.empty() || !f) return false;
  std::string target;
  for (char c : word) target += lower(c);
  std::size_t matched = 0;
  int c;
  while ((c = std::getc(f)) != EOF) {
    const char b = lower(c);
    if (b == target[matched]) {
      if (++matched == target.size()) return true;
    } else {
      matched = b == target[0] ? 1 : 0;
    }
  }
  return false;
}

bool file_contains_all_words(std::FILE* f, const std::string& words) {
  std::vector<std::string> queries;
  std::size_t at = 0;
  while (at < words.size()) {
    // The minimum turns "not found" into the end of the text, so the last query needs no blank
    // after it.
    const std::size_t stop = std::min(words.find(' ', at), words.size());
    std::string q;
    for (std::size_t i = at; i < stop; ++i) q += lower(words[i]);
    // Repeated blanks give empty queries. They are left out because any word begins with an empty
    // one, so a query of blanks alone gives false.
    if (!q.empty()) queries.push_back(q);
    at = stop + 1;
  }
  if (queries.empty() || !f) return false;
  std::string word;
  // A file word ended by a blank removes the queries it begins with.
  const auto word_ends = [&]() {
    // One file word may settle several queries: "cosine" removes both "co" and "cos". The search
    // succeeds as soon as no query is left.
    queries.erase(std::remove_if(queries.begin(), queries.end(),
                                 [&](const std::string& q) { return starts_with(word, q); }),
                  queries.end());
    word.clear();
    return queries.empty();
  };
  int c;
  while ((c = std::getc(f)) != EOF) {
    if (c == ' ') {
      if (word_ends()) return true;
      continue;
    }
    if (c != '&') {
      word += lower(c);
      continue;
    }
    // &#n; stands for a letter; & before any other byte takes that byte as
    // it is.
    int d = std::getc(f);
    if (d == EOF) break;
    if (d != '#') {
      word += static_cast<char>(d);
      continue;
    }
    // At most 9 digits are gathered, which keeps the value within an int for atoi. A tenth digit
    // ends the loop in e and is handled as an ordinary byte.
    std::string digits;
    int e;
    while ((e = std::getc(f)) != EOF && e >= '0' && e <= '9' && digits.size() < 9) digits += static_cast<char>(e);
    if (e == ';' && !digits.empty()) {
      word += character_reference_letter(std::atoi(digits.c_str()));
      continue;
    }
    // Not a complete reference: the bytes read ahead are put back into the word without the "&",
    // and a blank among them still ends the word.
    word += '#';
    word += digits;
    if (e == EOF) break;
    if (e == ' ') {
      if (word_ends()) return true;
    } else {
      word += lower(e);
    }
  }
  return false;
}

bool path_contains_all_words(const std::string& path, const std::string& words) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return false;
  const bool found = file_contains_all_words(f, words);
  std::fclose(f);
  return found;
}

namespace {

// Applies replace to every maximal run of identifier characters of text.
template <class Replace>
std::string replace_words(const std::string& text, Replace replace) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    if (!is_identifier_char(static_cast<unsigned char>(text[at]))) {
      out += text[at++];
      continue;
    }
    // Each run is replaced once and the result is not scanned again, so a replacement that is
    // itself a command word stays as it is.
    std::size_t stop = at;
    while (stop < text.size() && is_identifier_char(static_cast<unsigned char>(text[stop]))) ++stop;
    out += replace(text.substr(at, stop - at));
    at = stop;
  }
  return out;
}

}  // namespace

std::string text_translate_keywords(const std::string& text, int language) {
  const keyword_reverse_map& reverse = keyword_reverse();
  return replace_words(text, [&](const std::string& word) {
    const auto range = reverse.equal_range(word);
    // Words without an entry are returned unchanged, so ordinary names in the text survive the
    // translation.
    if (range.first == range.second) return word;
    for (auto it = range.first; it != range.second; ++it)
      if (it->second.language == language) return it->second.text;
    return range.first->second.text;
  });
}

std::string text_untranslate_keywords(const std::string& text) {
  const keyword_translation_map& translations = keyword_translations();
  return replace_words(text, [&](const std::string& word) {
    const auto found = translations.find(word);
    return found == translations.end() ? word : found->second;
  });
}

}  // namespace zarn
