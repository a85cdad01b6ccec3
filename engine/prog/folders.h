// Calculator folders: the current folder and the lookup in its list of
// [name, value] pairs.
#pragma once

#include "prog/commands.h"  // fn_program
#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The folder in force, set by the command SetFold: the integer 0 (no
// folder) or the identifier of a folder, that is an identifier whose value
// is a _VECT of subtype VECT_FOLDER holding [name, value] pairs.
extern gen current_folder;

// The value of the first two-element entry [k, v] of pairs whose k equals
// key (gen_equal); key itself when no entry matches. Entries that are not
// two-element lists are skipped.
gen pair_list_lookup(const vecteur& pairs, const gen& key);

}  // namespace zarn
