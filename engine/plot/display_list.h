// What a graphical front end shows: the list of graphic objects of the
// session and the name given to the next unnamed point.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The values shown by a graphical front end, in order; erase empties it.
vecteur& graphic_display_list();

// The 1-based position in the output history of ctx of the last erase (a
// call of erase, or the command itself), 0 when there is none.
int history_last_erase_position(const eval_context* ctx);

// The name the next unnamed point gets.
std::string& automatic_point_name();
// Moves automatic_point_name on to the next name that is still free; the
// naming of points comes with the plane geometry.
void automatic_point_name_advance();

}  // namespace zarn
