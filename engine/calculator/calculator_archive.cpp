#include "calculator/calculator_archive.h"

#include <sstream>

#include "arith/eval.h"
#include "elementary/sto.h"
#include "files/session_files.h"
#include "session/context.h"
#include "session/server_loop.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The archive is a file of the current folder, named as the other file
// commands name theirs: relative to the process's working directory.
const char* const archive_file_name = "archive";

// A name written as a string value of the command language.
std::string quoted_name(const std::string& name) {
  std::string text = "\"";
  for (const char c : name) {
    if (c == '"') text += '"';
    text += c;
  }
  return text + "\"";
}

gen archived_value(const std::map<std::string, gen>& table, const std::string& name) {
  const auto found = table.find(name);
  return found == table.end() ? gen(0) : found->second;
}

}  // namespace

void archive_table_write(const std::string& file_name, const std::map<std::string, gen>& table) {
  require_not_secure_mode();
  std::string text;
  if (table.empty()) {
    text = "[ ]\n";
  } else {
    text = "[";
    bool first = true;
    for (const auto& [name, value] : table) {
      if (!first) text += ",\n";
      first = false;
      text += quoted_name(name) + "," + gen_print_default(value);
    }
    text += "]\n";
  }
  // All or nothing: the text goes to a new file renamed over the old one,
  // so a failed write leaves the former archive as it was.
  if (!replace_file_contents(file_name, text)) raise_bad_argument_value_msg("Unable to open file " + file_name);
}

void archive_file_read_table(std::map<std::string, gen>& table, const std::string& path, const eval_context* ctx) {
  vecteur values;
  std::string text;
  // The text is only parsed: nothing of it is evaluated.
  if (read_file_contents(path, text)) {
    std::istringstream in(text);
    vecteur_read_from_stream(in, values, const_cast<eval_context*>(ctx));
  }
  table.clear();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].type != _STRING) continue;
    if (i + 1 == values.size()) break;
    table[values[i].str()] = values[i + 1];
    ++i;
  }
}

gen cmd_Unarchiv(const gen& args, const eval_context* ctx) {
  require_not_secure_mode();
  if (args.type != _IDNT && args.type != _VECT) raise_bad_argument_value(ctx);
  std::map<std::string, gen> table;
  archive_file_read_table(table, archive_file_name, ctx);
  if (args.type == _IDNT) return sto_assign(archived_value(table, args.idnt().name), args, ctx);
  const vecteur names = args.vect();
  for (const gen& name : names)
    if (name.type == _IDNT) sto_assign(archived_value(table, name.idnt().name), name, ctx);
  return gen(1);
}

gen cmd_Archive(const gen& args, const eval_context* ctx) {
  require_not_secure_mode();
  if (args.type != _IDNT && args.type != _VECT) raise_bad_argument_value(ctx);
  std::map<std::string, gen> table;
  archive_file_read_table(table, archive_file_name, ctx);
  const int level = eval_context_eval_level(ctx);
  if (args.type == _IDNT) {
    table[args.idnt().name] = gen_eval(args, level, ctx);
  } else {
    const vecteur names = args.vect();
    for (const gen& name : names)
      if (name.type == _IDNT) table[name.idnt().name] = gen_eval(name, level, ctx);
  }
  archive_table_write(archive_file_name, table);
  return gen(1);
}

}  // namespace zarn
