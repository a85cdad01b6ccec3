#include "session/session_archive.h"
#include "platform/startup_code.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "elementary/elementary_builders.h"
#include "geometry/window_commands.h"
#include "platform/files.h"
#include "plot/display_list.h"
#include "plot/plot_window.h"
#include "elementary/commands.h"
#include "input/name_table.h"
#include "prog/commands.h"
#include "prog/protected_eval.h"
#include "session/answer_exchange.h"
#include "session/archive.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/print.h"

namespace zarn {

const char* const session_archive_header = "zarn archive";

function_ref fn_archive, fn_unarchive, fn_erase3d;

gen session_window_value(const eval_context* ctx) { return plot_window_value(ctx); }

namespace {

// The line the reader compares with the header: at most 16383 bytes.
constexpr std::streamsize header_buffer_size = 16384;

// Writes text to a new or emptied regular file (never through a symbolic
// link, nor into a FIFO or device); an error when the file cannot be
// opened or the bytes do not all reach it.
// None of the front end's own files is written either, except its session
// archive by the saving of the session (saving_session).
void write_file(const std::string& file_name, const std::string& text, bool saving_session) {
  std::string error;
  if (!file_may_be_written(file_name, saving_session) || !write_regular_file(file_name, text, error))
    raise_bad_argument_value_msg("Unable to write " + file_name);
}

// An item of the form the writer produces for an assigned variable:
// sto(value, name) with a plain identifier that is not a predefined
// constant.
bool is_stored_assignment(const gen& item) {
  if (!gen_is_symbolic_of(item, fn_sto)) return false;
  const gen& args = item.symb().argument;
  if (args.type != _VECT || args.vect().size() != 2) return false;
  const gen& target = args.vect()[1];
  return target.type == _IDNT && !is_predefined_symbol(target);
}

bool is_syntax_mode_item(const gen& item) {
  return gen_is_symbolic_of(item, fn_pelq_mode) && item.symb().argument.type == _SMALLINT_;
}

// Puts a stored value back where the writer took it from, unevaluated:
// with a context into the symbol table of the nearest context of the chain
// that holds the name, else into the top-level table; without one as the
// identifier's global value.
void restore_assignment(const gen& value, const gen& target, eval_context* ctx) {
  const std::string& name = target.idnt().name;
  if (ctx) {
    for (eval_context* c = ctx; c; c = c->parent) {
      const auto found = c->symbols.find(name);
      if (found != c->symbols.end()) {
        found->second = value;
        return;
      }
    }
    (ctx->top ? ctx->top : ctx)->symbols[name] = value;
    return;
  }
  identifier_record& rec = target.idnt();
  if (rec.value)
    *rec.value = value;
  else
    rec.value = new gen(value);
}

void log_skipped_item(std::size_t index, const gen& item, const char* why, const eval_context* ctx) {
  eval_context_log_stream(ctx) << "Session archive: item " << index << " skipped (" << why
                               << "): " << gen_print_in_message(item) << std::endl;
}

// Steps 4 to 6 of the restore: the histories, the stored assignments and
// syntax mode, then the entry.
void restore_session(const vecteur& items, int level, const gen& entry, eval_context* ctx) {
  vecteur& inputs = *eval_context_input_history(ctx);
  vecteur& outputs = *eval_context_output_history(ctx);
  inputs = items[2].vect();
  outputs = items[3].vect();
  const int m = static_cast<int>(inputs.size());
  // The window item is applied when it holds only numbers, as the writer
  // makes it; applying it then evaluates nothing.
  if (is_plain_window_value(items[1])) plot_window_set(items[1].symb().argument.vect(), ctx);
  // The display list follows the restored output history after its last
  // erase.
  graphic_display_list().clear();
  update_display_list(vecteur(outputs.begin() + history_last_erase_position(ctx), outputs.end()));

  // Only what the writer produces is performed, and without evaluating
  // the stored values: a crafted archive cannot run commands.
  const std::size_t n = items.size();
  for (std::size_t k = 4; k < n; ++k) {
    const gen& item = items[k];
    if (is_stored_assignment(item)) {
      const vecteur& args = item.symb().argument.vect();
      restore_assignment(args[0], args[1], ctx);
    } else if (k == n - 1 && is_syntax_mode_item(item)) {
      eval_context_syntax_mode(ctx) = item.symb().argument.val;
    } else {
      log_skipped_item(k, item, "not a stored assignment or syntax mode", ctx);
    }
  }

  const int eval_level = eval_context_eval_level(ctx);
  if (level < 0 || level >= m) {
    inputs.push_back(entry);
    outputs.push_back(protected_eval(entry, eval_level, ctx));
    return;
  }
  inputs[static_cast<std::size_t>(level)] = entry;
  outputs[static_cast<std::size_t>(level)] = protected_eval(entry, eval_level, ctx);
  // The later inputs are commands stored in the archive: they are not run
  // again, their stored results stay.
  if (level + 1 < m)
    eval_context_log_stream(ctx) << "Session archive: inputs " << level + 1 << " to " << m - 1
                                 << " keep their stored results (stored commands are not run)" << std::endl;
}

}  // namespace

// ---------------------------------------------------------------------------
// Writing

vecteur session_vecteur_with(const gen& settings_item, const gen& window_item, bool with_history,
                             const eval_context* ctx) {
  vecteur items;
  items.push_back(settings_item);
  items.push_back(window_item);
  if (with_history) {
    items.push_back(gen_from_vecteur(*eval_context_input_history(ctx)));
    items.push_back(gen_from_vecteur(*eval_context_output_history(ctx)));
  } else {
    items.push_back(gen_from_vecteur(vecteur()));
    items.push_back(gen_from_vecteur(vecteur()));
  }
  // Names that begin with a blank are internal: they are not saved.
  const auto internal = [](const std::string& name) { return !name.empty() && name[0] == ' '; };
  if (ctx) {
    for (const auto& entry : ctx->symbols) {
      if (internal(entry.first)) continue;
      gen name = gen_from_name(entry.first, ctx);
      if (name.type != _IDNT) name = gen_from_identifier(identifier_from_string(entry.first));
      items.push_back(symb_sto(entry.second, name, false));
    }
  } else {
    for (const auto& entry : identifier_table()) {
      const gen& id = entry.second;
      if (id.type == _IDNT && id.idnt().value && !internal(id.idnt().name))
        items.push_back(symb_sto(*id.idnt().value, id, false));
    }
  }
  items.push_back(gen_symbolic(fn_pelq_mode, gen(eval_context_syntax_mode(ctx))));
  return items;
}

gen archive_write_session_vecteur(const vecteur& items, std::ostream& os, const eval_context* ctx) {
  const gen session = gen_from_vecteur(items);
  os << session_archive_header << std::endl;
  archive_write_gen(os, session, ctx);
  return session;
}

gen archive_write_session(bool with_history, std::ostream& os, const eval_context* ctx) {
  // Built before anything is written, so that a failure leaves no header.
  return archive_write_session_vecteur(session_snapshot(with_history, ctx), os, ctx);
}

gen session_archive_to_file(bool with_history, const std::string& file_name, const eval_context* ctx) {
  // The archive is made in memory first: a failure while making it leaves
  // an existing file alone.
  std::ostringstream text(std::ios::out | std::ios::binary);
  const gen session = archive_write_session(with_history, text, ctx);
  write_file(file_name, text.str(), true);
  return session;
}

std::string session_archive_to_string(bool with_history, const eval_context* ctx) {
  std::ostringstream text(std::ios::out | std::ios::binary);
  archive_write_session(with_history, text, ctx);
  return text.str();
}

// ---------------------------------------------------------------------------
// Reading

gen session_archive_read(std::istream& is, int level, const gen& entry, eval_context* ctx) {
  char line[header_buffer_size];
  is.getline(line, header_buffer_size);
  if (is.fail() || std::strcmp(line, session_archive_header) != 0) return gen(0);

  const gen session = archive_read_gen(is, ctx);
  if (is.fail()) return gen(0);
  if (session.type != _VECT) return gen(0);
  const vecteur& items = session.vect();
  if (items.size() <= 3 || items[2].type != _VECT || items[3].type != _VECT ||
      items[2].vect().size() != items[3].vect().size())
    return gen(0);

  restore_session(items, level, entry, ctx);

  vecteur rest;
  for (;;) {
    is >> std::ws;
    if (is.peek() == std::char_traits<char>::eof()) break;
    rest.push_back(archive_read_gen(is, ctx));
  }
  return gen_from_vecteur(std::move(rest));
}

gen session_archive_read_file(const std::string& path, int level, const gen& entry, eval_context* ctx) {
  // Only a regular file, not through a symbolic link: a FIFO under the
  // archive's name must not block the reader.
  std::string text, error;
  bool missing = false;
  if (!read_regular_file(path, text, error, missing)) return gen(0);
  return session_archive_read_text(text, level, entry, ctx);
}

gen session_archive_read_text(const std::string& text, int level, const gen& entry, eval_context* ctx) {
  std::istringstream in(text, std::ios::in | std::ios::binary);
  return session_archive_read(in, level, entry, ctx);
}

// ---------------------------------------------------------------------------
// Commands

gen cmd_archive(const gen& arg, const eval_context* ctx) {
  require_not_secure_mode();
  if (arg.type == _STRING) return session_archive_to_file(true, arg.str(), ctx);
  if (arg.type == _VECT && arg.vect().size() == 2 && arg.vect()[0].type == _STRING) {
    const gen value = arg.vect()[1];
    std::ostringstream text(std::ios::out | std::ios::binary);
    archive_write_gen(text, value, ctx);
    write_file(arg.vect()[0].str(), text.str(), false);
    return value;
  }
  raise_bad_argument_value(ctx);
}

gen cmd_unarchive(const gen& arg, const eval_context* ctx) {
  if (arg.type != _STRING) raise_bad_argument_value(ctx);
  // Opened without blocking, a regular file only: a FIFO under the name
  // would otherwise hold the open for ever.
  std::string bytes;
  if (!read_regular_file_contents(arg.str(), bytes)) raise_bad_argument_value_msg("Unable to read " + arg.str());
  std::istringstream in(bytes, std::ios::in | std::ios::binary);
  return archive_read_gen(in, ctx);
}

gen cmd_erase3d(const gen&) { return gen(-1); }

ZARN_STARTUP_CODE void register_archive_commands() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  static const unary_function_eval archive_object(cmd_archive, "archive");
  fn_archive = function_ref_register(&archive_object, 0, 1);
  static const unary_function_eval unarchive_object(cmd_unarchive, "unarchive");
  fn_unarchive = function_ref_register(&unarchive_object, 0, 1);
  static const unary_function_unary erase3d_object(cmd_erase3d, "erase3d");
  fn_erase3d = function_ref_register(&erase3d_object, 0, 1);
}

}  // namespace zarn
