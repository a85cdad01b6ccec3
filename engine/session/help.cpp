/*
 * Reads a command help file into sorted entries, looks names up in them and formats the result as
 * text. Reading gathers the lines under each "#" line and stores one copy per name. A lookup
 * returns either the entry with its examples written as full calls, or, when verbose, the closest
 * names by a similarity score. The database and the name list are process-wide holders that start
 * empty and are filled by callers.
 */
#include "session/help.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/files.h"

#include "values/print.h"

namespace zarn {

namespace {

// Lines of the help file are at most this long; a longer line ends the file
// after its first help_line_max bytes.
constexpr std::size_t help_line_max = 1599;
// A number of more digits than this is no description or see-also number.
constexpr std::size_t help_number_digits_max = 9;

// The lists collected for the entry being read.
struct collected_lists {
  std::vector<localized_text> descriptions;
  std::vector<std::string> examples;
  std::vector<help_see_also> see_also;
};

// The names of a "#" line: the words before each blank, while the blank is
// not the first character of what remains, then what remains.
std::vector<std::string> split_help_names(const std::string& text) {
  std::vector<std::string> names;
  std::string rest = text;
  // "sin cos" gives "sin" and "cos". A blank at the front stops the splitting, so the remainder is
  // kept whole with that blank.
  for (std::size_t blank = rest.find(' '); blank != std::string::npos && blank > 0; blank = rest.find(' ')) {
    names.push_back(rest.substr(0, blank));
    rest.erase(0, blank + 1);
  }
  if (!rest.empty()) names.push_back(rest);
  return names;
}

// Completes the entry read so far: one copy per name goes into out.
void complete_help_entry(help_entry& current, collected_lists& lists, std::vector<help_entry>& out, int& count) {
  current.descriptions = std::move(lists.descriptions);
  current.examples = std::move(lists.examples);
  current.see_also = std::move(lists.see_also);
  // Runs at every "#" line and once at the end of the file. Before the first "#" line the name is
  // empty, so lists gathered until then are dropped.
  if (!current.name.empty()) {
    const std::vector<std::string> names = split_help_names(current.name);
    current.names.clear();
    for (const std::string& name : names) current.names.push_back(localized_text{0, name});
    for (const std::string& name : names) {
      // Each copy has its own name but carries the full list of names, which help_expand_examples
      // needs to recognise examples written for another one.
      help_entry copy = current;
      copy.name = name;
      out.push_back(std::move(copy));
      ++count;
    }
  }
  lists = collected_lists();
}

// The number before the first blank of line: an optional "-" then decimal
// digits; anything else (no blank, no digit, another byte) gives 0.
int help_line_number(const std::string& line, std::size_t blank) {
  if (blank == std::string::npos) return 0;
  std::size_t at = 0;
  const bool negative = !line.empty() && line[0] == '-';
  if (negative) at = 1;
  // Rejects a lone "-" and numbers of more than 9 digits; what passes fits an int without
  // overflow.
  if (at >= blank || blank - at > help_number_digits_max) return 0;
  int value = 0;
  for (; at < blank; ++at) {
    if (line[at] < '0' || line[at] > '9') return 0;
    value = value * 10 + (line[at] - '0');
  }
  return negative ? -value : value;
}

}  // namespace

bool help_entry_less(const help_entry& a, const help_entry& b) { return a.name < b.name; }

std::vector<help_entry> help_file_read(const std::string& file_name, int& count, bool verbose) {
  // Starts with one empty entry at position 0, which lookups skip. It is also all that is returned
  // when the file is not found, with count 0.
  std::vector<help_entry> out(1);
  count = 0;
  // Read without blocking: a FIFO or device under the name is no help file.
  std::string bytes;
  const bool found = read_regular_file_contents(file_name, bytes);
  std::istringstream in(bytes, std::ios::in | std::ios::binary);
  if (!found) {
    if (verbose) std::cerr << "Help file " << file_name << " not found" << std::endl;
    return out;
  }
  help_entry current;
  collected_lists lists;
  std::string line;
  bool last_line = false;
  while (!last_line && std::getline(in, line)) {
    if (line.size() > help_line_max) {
      line.resize(help_line_max);
      last_line = true;
    }
    if (line.empty()) continue;
    if (line[0] == '#') {
      complete_help_entry(current, lists, out, count);
      current.name = line.size() > 2 ? line.substr(2) : std::string();
      continue;
    }
    const std::size_t blank = line.find(' ');
    // Tested before the number is taken, because help_line_number also gives 0 for lines that are
    // examples.
    if (blank == 1 && line[0] == '0') {
      const std::size_t text = line.find_first_not_of(' ', blank);
      current.syntax = text == std::string::npos ? std::string() : line.substr(text);
      continue;
    }
    // The sign selects the list: "2 text" is a description in language 2, "-1 cos" a see-also item
    // numbered 1, and a line without a leading number an example. A nonzero number implies that a
    // blank was found, so blank + 1 is a valid start.
    const int number = help_line_number(line, blank);
    if (number > 0)
      lists.descriptions.push_back(localized_text{number, line.substr(blank + 1)});
    else if (number < 0)
      lists.see_also.push_back(help_see_also{-number, line.substr(blank + 1)});
    else
      lists.examples.push_back(line);
  }
  complete_help_entry(current, lists, out, count);
  // The empty name sorts first, so the empty entry stays at position 0. A stable sort keeps
  // entries of the same name in file order.
  std::stable_sort(out.begin(), out.end(), help_entry_less);
  return out;
}

help_entry help_lookup(const std::string& name, const std::vector<help_entry>& entries, int count, bool verbose) {
  help_entry result;
  // Without verbose the text "NULL" marks a failed lookup, and no similar names are searched for.
  result.syntax = verbose ? "No help available for " + name + "\n" : "NULL";
  const int size = std::min(count, static_cast<int>(entries.size()));
  if (count == 0) return result;
  for (int i = 1; i < size; ++i) {
    if (entries[i].name != name) continue;
    help_entry found = entries[i];
    if (verbose) found.syntax = name + "(" + found.syntax + ")\n";
    return help_expand_examples(found);
  }
  if (!verbose) return result;
  int best = 0;
  std::vector<int> matches;
  for (int i = 1; i < size; ++i) {
    const int score = help_match_score(name, entries[i].name);
    if (score > best) {
      // A new best score restarts the list. Later names up to 4 points below it are added unless
      // their score is negative: with a best of 6, a score of 2 is kept and 1 is not.
      matches.assign(1, i);
      best = score;
    } else if (score >= best - 4 && score >= 0) {
      matches.push_back(i);
    }
  }
  if (best > 0) {
    // Shows at most 9 names. The first has the best score; the others follow in database order,
    // not by score.
    const std::size_t shown = std::min<std::size_t>(matches.size(), 9);
    for (std::size_t k = 0; k < shown; ++k)
      result.see_also.push_back(help_see_also{static_cast<int>(k + 1), entries[matches[k]].name});
  }
  result.syntax += "Best match has score " + int_to_string(best) + "\n";
  result.name = name;
  return result;
}

// Uses the first description in the wanted language and none if there is no such one. The syntax
// gets no line end here, so it must bring its own, as a verbose lookup does.
std::string help_format(const help_entry& entry, int language) {
  std::string text = entry.syntax;
  for (const localized_text& d : entry.descriptions)
    if (d.language == language) {
      text += d.text + "\n";
      break;
    }
  if (!entry.see_also.empty()) {
    text += "See also: ";
    for (const help_see_also& item : entry.see_also) text += int_to_string(item.number) + "/ " + item.name + " ";
    text += "\n";
  }
  for (std::size_t k = 0; k < entry.examples.size(); ++k)
    text += "Ex" + int_to_string(static_cast<int>(k + 1)) + ":" + entry.examples[k] + "\n";
  return text;
}

help_entry help_expand_examples(const help_entry& entry) {
  help_entry out = entry;
  for (std::string& example : out.examples) {
    // A leading blank marks an example that is shown as written.
    if (!example.empty() && example[0] == ' ') continue;
    const std::size_t p = example.find('(');
    bool named = false;
    if (p != std::string::npos && p > 0) {
      const std::string head = example.substr(0, p);
      for (const localized_text& n : entry.names)
        if (n.text == head) named = true;
    }
    // For the entry b with the names a and b, "a(1)" becomes "b(1)", while "sqrt(2)" is taken as
    // an argument and becomes "b(sqrt(2))".
    example = named ? entry.name + example.substr(p) : entry.name + "(" + example + ")";
  }
  return out;
}

int help_match_score(const std::string& query, const std::string& candidate) {
  const std::size_t la = query.size(), lb = candidate.size();
  std::vector<int> previous(lb + 1), row(lb + 1);
  // Leaving out bytes of the candidate costs one point each, so an empty query scores minus the
  // candidate's length.
  for (std::size_t j = 0; j <= lb; ++j) previous[j] = -static_cast<int>(j);
  for (std::size_t i = 0; i < la; ++i) {
    row[0] = -static_cast<int>(i);
    const int x = static_cast<signed char>(query[i]);
    for (std::size_t j = 0; j < lb; ++j) {
      const int y = static_cast<signed char>(candidate[j]);
      // Equal bytes add 2, bytes 32 apart (the two cases of an ASCII letter) add 1, and a mismatch
      // or a skipped byte costs 1. "sin" against "sin" scores 6, "Sin" against "sin" scores 5.
      if (y == x)
        row[j + 1] = std::max({row[j] - 1, previous[j + 1] - 1, previous[j] + 2});
      else if (y - x == 32 || x - y == 32)
        row[j + 1] = std::max({row[j] - 1, previous[j + 1] - 1, previous[j] + 1});
      else
        row[j + 1] = std::max({row[j], previous[j + 1], previous[j]}) - 1;
    }
    // Only two rows are kept. The finished one becomes previous, which is why the result is read
    // from there after the loop.
    std::swap(previous, row);
  }
  return previous[lb];
}

// The pointer is null until a caller stores a database in it, so test it before use.
std::unique_ptr<std::vector<help_entry>>& help_database() {
  static std::unique_ptr<std::vector<help_entry>> database;
  return database;
}

std::vector<std::string>& help_name_list() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace zarn
