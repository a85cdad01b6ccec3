// CSV import.
#include "linalg/csv_import.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "session/context.h"
#include "session/paths.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/read_number.h"

namespace zarn {

namespace {

// Leading spaces are dropped but trailing ones are kept, and the first remaining character picks
// the branch: "=", "-" or a digit sends the text to the parser, anything else becomes a string. An
// empty or all-space cell leaves early as an empty string, so text[0] below has a character to
// read.
gen csv_cell_value(std::string text, const eval_context* ctx) {
  const std::size_t first = text.find_first_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first);
  if (text.empty()) return gen_from_string("");
  // This has to come before the tests on the first character: the cell "=1+2" with its quotes
  // becomes =1+2 and is parsed, where the quote branch below would have made it a string.
  if (text.size() > 2 && text[0] == '"' && text[1] == '=' && text.back() == '"') text = text.substr(1, text.size() - 2);
  if (text[0] == '=' || text[0] == '-') return gen_from_text(text, ctx);
  if (text[0] >= '0' && text[0] <= '9') return gen_from_text(text, ctx);
  if (text[0] == '"' && text.size() >= 2) return gen_from_string(text.substr(1, text.size() - 2));
  return gen_from_string(text);
}

// The byte of an option: the first character of a non-empty string.
void csv_option(const vecteur& v, std::size_t i, char& out) {
  // A missing, non-string or empty option leaves out as it was, so the caller's default stands.
  if (i < v.size() && v[i].type == _STRING && !v[i].str().empty()) out = v[i].str()[0];
}

// name relative to the work folder unless absolute.
std::string csv_path(const std::string& name) {
  if (name.empty() || name[0] == '/' || work_folder().empty()) return name;
  return work_folder_path(work_folder(), name.c_str());
}

}  // namespace

vecteur csv_read(std::istream& in, char separator, char line_end, char decimal_mark, char end_of_data,
                 const eval_context* ctx) {
  vecteur result;
  vecteur row;
  std::string cell;
  std::size_t longest = 0;
  auto end_row = [&]() {
    longest = std::max(longest, row.size());
    // longest is updated first because the move gives up the contents of row; the assignment after
    // it makes row a known empty list again.
    result.push_back(gen_from_vecteur(std::move(row)));
    row = vecteur();
  };
  for (;;) {
    if (!in.good()) break;
    const int read = in.get();
    if (read == std::char_traits<char>::eof()) break;
    char c = static_cast<char>(read);
    // Tested before the separators, so reading stops at once; a cell or row begun by then is still
    // kept by the code after the loop.
    if (c == end_of_data) break;
    if (c == '%') c = ' ';
    // A carriage return before a line feed belongs to the line end.
    if (c == '\r' && line_end == '\n' && in.peek() == '\n') continue;
    if (c == separator || c == line_end) {
      // With a space as separator a run of spaces counts as one, and spaces after a line end are
      // skipped too.
      if (separator == ' ') {
        while (in.peek() == ' ') in.get();
      }
      row.push_back(csv_cell_value(cell, ctx));
      cell.clear();
      if (c == line_end) end_row();
      continue;
    }
    // The mark is replaced in text cells as well as numbers: with the default comma, 3,14 becomes
    // 3.14. A separator equal to the mark never gets here, since it has already ended the cell.
    cell.push_back(c == decimal_mark ? '.' : c);
  }
  // A last line without its line end is kept.
  if (!cell.empty() || !row.empty()) {
    row.push_back(csv_cell_value(cell, ctx));
    end_row();
  }
  for (gen& r : result) {
    // Short rows are filled with the integer 0, not with empty strings: 1;2 beside 1;2;3 becomes
    // [1,2,0].
    if (r.vect().size() >= longest) continue;
    vecteur padded = r.vect();
    padded.resize(longest, gen(0));
    r = gen_from_vecteur(std::move(padded));
  }
  return result;
}

gen cmd_csv2gen(const gen& arg, const eval_context* ctx) {
  gen name = arg;
  char separator = ';', line_end = '\n', decimal_mark = ',', end_of_data = 0;
  if (arg.type == _VECT && !arg.vect().empty()) {
    const vecteur& v = arg.vect();
    name = v[0];
    csv_option(v, 1, separator);
    csv_option(v, 2, line_end);
    csv_option(v, 3, decimal_mark);
    csv_option(v, 4, end_of_data);
  }
  if (name.type != _STRING) raise_bad_argument_value_msg("Expecting file name to convert");
  require_not_secure_mode();
  const std::string path = csv_path(name.str());
  struct stat info {};
  // A path that stat cannot find gives an empty list, while a directory or an oversized file
  // raises an error. The size is tested before any byte is loaded.
  if (::stat(path.c_str(), &info) != 0) return gen_from_vecteur(vecteur());
  if (!S_ISREG(info.st_mode)) raise_bad_argument_value_msg("Not a regular file");
  if (info.st_size > csv_max_file_size) raise_bad_argument_value_msg("File too large");
  // Read without blocking: a name swapped for a FIFO after the test above
  // is refused as well.
  std::string bytes;
  if (!read_regular_file_contents(path, bytes)) return gen_from_vecteur(vecteur());
  std::istringstream in(bytes, std::ios::in | std::ios::binary);
  return gen_from_vecteur(csv_read(in, separator, line_end, decimal_mark, end_of_data, ctx));
}

}  // namespace zarn
