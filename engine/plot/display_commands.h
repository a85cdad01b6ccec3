// Commands that change the display attributes of values after the fact:
// display (also named color) and legend.
#pragma once

#include "values/gen.h"

namespace zarn {

// display(w) with w an immediate integer makes w the session's default
// display word and returns the previous one; display(objects ..., c) gives
// each graphic object the attribute c (the whole attribute is replaced, the
// legend stays), a list element by element keeping its subtype; another
// value with an attribute is the unevaluated color(args). Any other call
// returns the current default word.
gen cmd_display(const gen& args, const eval_context* ctx);
// legend(anchor, items ...): a text made of the items (strings as they are,
// other values printed with 3 digits; attribute constants and color = c
// are or-ed into the display word). A list anchor (a screen position)
// gives the graphic object of the node legend([anchor, text, word]); any
// other anchor a point object at the anchor's place (a circle's centre, a
// curve's middle point, a two-point object's midpoint) with the text as
// its legend. Too few items: the unevaluated legend(v). Quoted: args is
// evaluated here once.
gen cmd_legend(const gen& args, const eval_context* ctx);

}  // namespace zarn
