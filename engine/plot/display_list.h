// What a graphical front end shows: the list of graphic objects of the
// session and the name given to the next unnamed point; the commands that
// erase and extend that list, and the recording of typed instructions as a
// procedure (debut_enregistrement ... fin_enregistrement).
#pragma once

#include <string>

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The values shown by a graphical front end, in order, kept aligned with
// the output history after its last erase (0 for a value that is not
// graphic); erase empties it and signal extends it.
vecteur& graphic_display_list();

// The 1-based position in the output history of ctx of the last erase (a
// call of erase, or the command itself), 0 when there is none.
int history_last_erase_position(const eval_context* ctx);

// The name the next unnamed point gets ("A" at start-up).
std::string& automatic_point_name();
// Advances s as a base-26 numeral of capital letters, the last letter
// least significant: an empty s first becomes "A"; Z carries (Z gives AA,
// AZ gives BA).
void point_name_increment(std::string& s);
// Advances s until it reads as a plain identifier (names the scanner reads
// as commands, constants or keywords are skipped).
void point_name_next_identifier(std::string& s);
// point_name_next_identifier on automatic_point_name.
void automatic_point_name_advance();

// erase(x): empties the display list and answers the node erase(x), which
// prints as the bare name.
gen cmd_erase(const gen& x, const eval_context* ctx);
// signal(x), argument unevaluated: x evaluated one level; the node
// signal(x) and the value join the input and output histories, the value
// the display list. Other commands call it so that a change of session
// state shows in the histories as if it had been typed.
gen cmd_signal(const gen& x, const eval_context* ctx);
// debut_enregistrement(name): the procedure name (an identifier or a
// node), answered as it is; it marks the start of a recording in the input
// history.
gen cmd_debut_enregistrement(const gen& x, const eval_context* ctx);
// fin_enregistrement("file"): refused in secure mode. The inputs after the
// last debut_enregistrement(p) of the input history, up to this command,
// become the procedure p():={ ...; } written whole to the file (or not at
// all: "Unable to open file " + name), and the procedure is defined from
// that text as read would define it from the file.
gen cmd_fin_enregistrement(const gen& x, const eval_context* ctx);

extern function_ref fn_debut_enregistrement, fn_fin_enregistrement;

// Registers debut_enregistrement and fin_enregistrement as turtle
// instructions and sets the first automatic point name (once).
void register_session_graphics_commands();

}  // namespace zarn
