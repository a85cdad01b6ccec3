// The axes switch, which re-applies the plot window through its value,
// and the session value the archive saves.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// switch_axes(n): the axes setting of ctx becomes n (an integer, stored as
// it is); with anything else (no argument, a real number, a sequence) it
// is turned off when on and on when off. The window value with the new
// setting is then evaluated, which applies it and gives the list of its
// sixteen entries.
gen cmd_switch_axes(const gen& arg, const eval_context* ctx);

// The elements of the session value: cas_setup(settings), the window value
// (the plot window with the axes setting of ctx), the input and output
// histories (two empty lists without with_history), one sto(value, name)
// per assigned variable and pelq_mode(syntax mode). Names that begin with
// a blank are internal and left out.
vecteur session_snapshot(bool with_history, const eval_context* ctx);

// Registers switch_axes (not quoted).
void register_switch_axes_commands();

}  // namespace zarn
