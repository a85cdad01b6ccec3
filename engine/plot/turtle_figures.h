// Turtle figures and text: circles and arcs, discs and sectors, filled
// polygons, the turtle's own arrow shape and text. They work on the
// context's turtle (plot/turtle.h) and end with its recording step; what
// they add is the figure word of the recorded state, which tells a renderer
// what to draw at that step:
//
//   0            a plain step
//   -n, n >= 2   fill the polygon through the positions of the n recorded
//                steps before this one
//   arc word     the step moved along an arc: bits 0-8 the radius (0 to
//                511), bits 9-17 the angle where the drawn part starts,
//                bits 18-26 the angle where it ends (degrees 0 to 360,
//                counted along the arc from where the turtle began it),
//                bit 27 set for a filled sector
//   text size    on a step whose text is not empty
//
// An arc is centred on the turtle's left when the state's `direct` is set
// (counterclockwise) and on its right otherwise (clockwise).
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

inline constexpr int turtle_arc_radius_max = 511;
inline constexpr int turtle_arc_filled = 1 << 27;
inline constexpr int turtle_text_default_size = 14;

// Reads the argument of rond, disque and disque_centre and returns the arc
// word; radius, angle and direct receive the move to make.
//   [r, a]      the arc of angle a (drawn whole);
//   [r, a1, a2] the arc of angle a2, drawn from a1 to a2;
//   r           the full circle; no argument: radius 10.
// A negative radius (a radius <= 0 in the single form) turns clockwise,
// negative angles are raised by 360 until they are >= 0. List elements are
// rounded to the nearest integer, a single double radius is truncated.
// A one-element list raises "Invalid dimension", a list element that is
// not a number (or does not fit an int) "Bad Argument Value".
int turtle_parse_arc_argument(const gen& arg, int& radius, int& angle, bool& direct, const eval_context* ctx);

// Moves and turns the context's turtle along the arc of the given radius
// and angle (degrees), on its left when direct is set in the state, on its
// right otherwise. Records nothing. A full turn brings the turtle back to
// its start with its heading unchanged.
void turtle_arc_move(int radius, int angle, const eval_context* ctx);

gen cmd_rond(const gen& arg, const eval_context* ctx);
gen cmd_disque(const gen& arg, const eval_context* ctx);
gen cmd_disque_centre(const gen& arg, const eval_context* ctx);
gen cmd_polygone_rempli(const gen& arg, const eval_context* ctx);
gen cmd_rectangle_plein(const gen& arg, const eval_context* ctx);
gen cmd_triangle_plein(const gen& arg, const eval_context* ctx);
gen cmd_dessine_tortue(const gen& arg, const eval_context* ctx);
gen cmd_ecris(const gen& arg, const eval_context* ctx);
gen cmd_signe(const gen& arg, const eval_context* ctx);

extern function_ref fn_rond, fn_disque, fn_disque_centre, fn_polygone_rempli, fn_rectangle_plein;
extern function_ref fn_triangle_plein, fn_dessine_tortue, fn_ecris, fn_signe;

// Registers the commands above as turtle instructions printed as typed;
// called by register_turtle_commands.
void register_turtle_figure_commands();

}  // namespace zarn
