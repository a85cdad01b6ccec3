// Turtle graphics: a drawing cursor steered by commands with French names.
//
// Every evaluation context owns one turtle_state (session/context.h) and a
// history of recorded states. A turtle command changes the state, records
// a copy of it in the history and returns the state as a plain list
// [x, y, heading, packed word, figure, text]; a front end draws the picture
// from these lists (the move from one recorded state to the next is a
// stroke when the earlier state has the pen down).
//
// This file holds the state's integer and list forms, the recording step
// and the commands that move, turn, lift the pen, change colour, set the
// position, erase and repeat; the figures and the text commands are in
// plot/turtle_figures.h.
//
// The history holds at most turtle_history_limit states: a command that
// would record past it raises "Turtle history full Error: Bad Argument
// Value" before it changes the turtle. efface() empties the history.
#pragma once

#include <cstddef>
#include <vector>

#include "session/context.h"
#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

inline constexpr std::size_t turtle_history_limit = 1000000;

// The packed word of a state: bit 0 pen_down, bit 1 visible, bit 2 direct,
// bits 3-10 the low 8 bits of size, bits 11 and up the colour. A fresh
// state packs to 3 + (10 << 3) = 83 (direct starts false).
int turtle_state_pack_flags(const turtle_state& t);

// The list form: a plain list of x, y, heading (doubles), the packed word,
// the figure (immediate integers) and the text (a string, possibly empty).
gen turtle_state_to_gen(const turtle_state& t);
// The list form of the context's turtle.
gen turtle_current_gen(const eval_context* ctx);

// The inverse of turtle_state_to_gen. v needs at least five elements, v[0],
// v[1], v[2] doubles and v[3], v[4] immediate integers, else "Bad Argument
// Value"; the word v[3] is unpacked (size from bits 3-10 only), v[5] gives
// the text when it is a string.
turtle_state turtle_state_from_gen(const vecteur& v);
// turtle_state_from_gen of every element of l that is a list, in order;
// other elements are skipped.
std::vector<turtle_state> turtle_states_from_list(const vecteur& l);

// Raises "Turtle history full" (Bad Argument Value) unless the context's
// history has room for count more states.
void turtle_require_history_room(std::size_t count, const eval_context* ctx);

// The recording step: clears the text when clear_text is set, brings the
// heading into [0, 360), appends a copy of the state to the history, tells
// the interactive command of the new state (pnt(-1) right after the history
// was emptied) and returns the state's list form.
gen turtle_record_step(bool clear_text, const eval_context* ctx);

// Used by position: v is [x, y (, heading (, packed word (, figure (, text))))]
// with the missing heading, packed word and figure taken from the current
// state (figure 0). False, and nothing changed, when the shape is wrong;
// otherwise the turtle becomes v and a copy is recorded as it stands.
bool turtle_set_from_list(vecteur& v, const eval_context* ctx);

// The commands; the argument arrives evaluated except for repete's. A
// command written without argument receives the empty sequence, which
// several commands treat as "use the default".
gen cmd_avance(const gen& arg, const eval_context* ctx);
gen cmd_recule(const gen& arg, const eval_context* ctx);
gen cmd_tourne_droite(const gen& arg, const eval_context* ctx);
gen cmd_tourne_gauche(const gen& arg, const eval_context* ctx);
gen cmd_cap(const gen& arg, const eval_context* ctx);
gen cmd_vers(const gen& arg, const eval_context* ctx);
gen cmd_leve_crayon(const gen& arg, const eval_context* ctx);
gen cmd_baisse_crayon(const gen& arg, const eval_context* ctx);
gen cmd_montre_tortue(const gen& arg, const eval_context* ctx);
gen cmd_cache_tortue(const gen& arg, const eval_context* ctx);
gen cmd_crayon(const gen& arg, const eval_context* ctx);
gen cmd_position(const gen& arg, const eval_context* ctx);
gen cmd_efface(const gen& arg, const eval_context* ctx);
gen cmd_saute(const gen& arg, const eval_context* ctx);
gen cmd_pas_de_cote(const gen& arg, const eval_context* ctx);
gen cmd_repete(const gen& arg, const eval_context* ctx);

extern function_ref fn_avance, fn_recule, fn_position, fn_cap, fn_tourne_droite, fn_tourne_gauche;
extern function_ref fn_leve_crayon, fn_baisse_crayon, fn_saute, fn_pas_de_cote, fn_cache_tortue;
extern function_ref fn_montre_tortue, fn_repete, fn_crayon, fn_efface, fn_vers;

// Registers the turtle commands (these and the figures): turtle
// instructions (parser token 382) printed as typed, "avance 30"; repete is
// a quoted calculator instruction (token 333) printed the same way. Called
// by register_graphic_commands; runs once.
void register_turtle_commands();

}  // namespace zarn
