// The session archive: the state of one evaluation context (settings,
// graphic window, histories, assigned variables, syntax mode) written after
// the header line "zarn archive" as one archived value, and restored from a
// file or a text.
//
// Restoring is deliberately narrow: besides the histories it performs only
// the items the writer produces, that is the window xyztrange(...) when it
// holds only numbers, assignments sto(value, name) of a plain identifier
// and the final pelq_mode(integer); the display list of a graphical front
// end is rebuilt from the restored output history. The stored values are
// data: each is assigned as it is, unevaluated (a stored program is a
// value), and the texts inside the archive are parsed as data, without the
// mode switches that reading them would otherwise make. Any other item is
// skipped and reported on the context's log stream, so a crafted archive
// cannot run commands, read or write files or change modes.
#pragma once

#include <iosfwd>
#include <string>

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The header line of a session archive, without its line end.
extern const char* const session_archive_header;

// The 11 items of the cas_setup command for the settings of ctx.
vecteur eval_context_settings_vecteur(const eval_context* ctx);
// The node xyztrange(...) of the plot window and display settings.
gen session_window_value(const eval_context* ctx);

// The session vecteur with the first two items given (session_snapshot
// gives them as cas_setup(settings) and xyztrange(window)): those two, the
// input and output histories (empty lists when with_history is false), one
// sto(value, name) per assigned variable (the entries of the context's
// symbol table, or without a context the global identifiers that have a
// value, in name order; names beginning with a blank are internal and
// left out) and pelq_mode(syntax mode).
vecteur session_vecteur_with(const gen& settings_item, const gen& window_item, bool with_history,
                             const eval_context* ctx);

// Writes the header line and session_snapshot as one list value; returns
// that list value.
gen archive_write_session(bool with_history, std::ostream& os, const eval_context* ctx);
// The same for session items already built.
gen archive_write_session_vecteur(const vecteur& items, std::ostream& os, const eval_context* ctx);
// The same into a file (created or truncated). A file that cannot be
// opened or written raises an error instead of reporting success.
gen session_archive_to_file(bool with_history, const std::string& file_name, const eval_context* ctx);
// The same into a text.
std::string session_archive_to_string(bool with_history, const eval_context* ctx);

// Restores a session from a stream: puts the histories back, performs the
// stored assignments and the syntax-mode item, then places entry at history
// position level (appended when level < 0 or beyond the histories, else
// replacing that input and re-evaluating the outputs from there on).
// Returns the list of the archived values that follow the session vecteur,
// or the integer 0 when the stream is not a session archive (nothing is
// changed then).
gen session_archive_read(std::istream& is, int level, const gen& entry, eval_context* ctx);
// session_archive_read on a file; the integer 0 when it cannot be opened.
gen session_archive_read_file(const std::string& path, int level, const gen& entry, eval_context* ctx);
// session_archive_read on a text.
gen session_archive_read_text(const std::string& text, int level, const gen& entry, eval_context* ctx);

// The archive commands. archive writes the session (a file name) or one
// value ([file name, value]) and is refused in secure mode; unarchive reads
// one value back; erase3d answers -1.
gen cmd_archive(const gen& arg, const eval_context* ctx);
gen cmd_unarchive(const gen& arg, const eval_context* ctx);
gen cmd_erase3d(const gen& arg);

extern function_ref fn_archive, fn_unarchive, fn_erase3d;
// Registers "archive", "unarchive" and "erase3d" as ordinary named
// functions (once); meant for the plotting commands' start-up.
void register_archive_commands();

}  // namespace zarn
