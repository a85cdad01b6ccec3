// The plot options the engine acts on. The scanner reads an option name
// (color, tstep, frames ...) as an immediate integer of subtype
// SMALLINT_GRAPHIC_OPTION, the position of the name in the printer's table
// of option names; an option is written key = value.
#pragma once

#include "values/gen.h"

namespace zarn {

enum graphic_option_key : int {
  option_color = 2,
  option_legend = 6,
  option_style = 11,
  option_thickness = 14,
  option_xstep = 25,
  option_ystep = 26,
  option_zstep = 27,
  option_tstep = 28,
  option_ustep = 29,
  option_vstep = 30,
  option_nstep = 31,
  option_frames = 32,
  option_gl_option = 63,
  option_gl_material = 78,
  option_gl_texture = 99
};

// g is the option key.
inline bool gen_is_graphic_option(const gen& g, int key) {
  return g.type == _SMALLINT_ && g.subtype == SMALLINT_GRAPHIC_OPTION && g.val == key;
}

// The option key as a value.
inline gen graphic_option_gen(int key) {
  gen g(key);
  g.subtype = SMALLINT_GRAPHIC_OPTION;
  return g;
}

}  // namespace zarn
