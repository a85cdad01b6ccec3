// The answer side of a front-end exchange: a front end lets a separate
// evaluating process compute an input, reads back the entry, the result and
// its printed text from an answer file, and takes the result over here:
// the side effects that must happen in the front-end process, the
// histories, the graphic display list and, for a terminal front end, the
// answer printed in a framed text protocol.
//
// The answer and entry files live in a private folder (mode 0700, of the
// current user): PELQ_TMP when it names one, else a folder made for the
// process under PELQ_TMP, TMPDIR or /tmp. Files are written through a new
// file created exclusively, readable by the owner only.
//
// Neither program starts such an exchange: nothing calls these operations
// yet, and every flag below stays false.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The next answer is processed in the child protocol (requests of the
// evaluating side are intercepted).
extern bool child_protocol_flag;
// An evaluation runs on the other side: read_child_answer reads only then.
extern bool child_running_flag;
// The last answer has been processed.
extern bool child_done_flag;
// Each answer is printed in the framed terminal protocol.
extern bool terminal_answer_mode;
// A list entry with a list result extends the histories element by element.
extern bool history_concat_mode;
// Set by process_answer when the evaluating side asks for the debugger.
extern bool front_end_debug_requested;

// The answer file (evaluating side to front end) and the entry file (front
// end to evaluating side): "#cas_sortie#0" and "#cas_entree#0" in the
// exchange folder; the empty text when no private folder can be had.
std::string temp_answer_file_name();
std::string temp_entry_file_name();

// "Read error on FILE" on the standard error stream; clears no_gui_flag
// and child_running_flag.
void log_answer_read_error();
// "Archive error on FILE" on the standard error stream.
void log_entry_write_error();

// The value archived in the entry file; an error while reading it (a
// missing or empty file) gives its message as a string value.
gen read_entry_file_value();

// The flag setters of the evaluations; each returns its argument.
gen child_evaluation_start(const gen& g);           // a plain evaluation
gen child_protocol_evaluation_start(const gen& g);  // a child-protocol evaluation
gen child_evaluation_end(const gen& g);

// Reads the answer file (entry, result, then the printed text up to the
// byte 0xA4) while child_running_flag is set and hands entry and result to
// process_answer. A missing, truncated or unreadable file is reported with
// log_answer_read_error and gives false.
bool read_child_answer(gen& entry, gen& result, std::string& text, eval_context* ctx);

// Takes an answer over: in the child protocol the requests of the other
// side (click, debug, inputform, interactive, the front-end request
// commands) are answered and the front-end state changes (SetFold, sto,
// purge, cd, insmod, rmmod, user_operator, xyztrange, cas_setup) applied;
// no other result has an effect here. Then entry and result go into the
// histories of ctx (stack rules in RPN mode) and the display list. False
// when the result was applied as a state change or request.
bool process_answer(gen& entry, gen& result, eval_context* ctx);

// Appends the values to display to the graphic display list: graphic
// objects (and lists that start with one) themselves, erase empties the
// list, any other value a 0 placeholder.
void update_display_list(const vecteur& results);

// The first |n| elements of v, padded with undef when v is shorter.
vecteur vecteur_resize_undef(const vecteur& v, int n);

}  // namespace zarn
