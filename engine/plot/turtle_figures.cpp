/*
 * Builds arcs, filled shapes and texts out of the basic turtle commands. What an entry stands for
 * is carried by the state's figure field: a packed radius and angles for an arc, a negative count
 * for a filled polygon, a size for a text. Plain moves and turns reset that field to 0, so a
 * figure is set after them and directly before its own recording step. Shapes first trace their
 * outline as ordinary entries and then record a fill whose count has to match that outline; adding
 * or dropping a step means changing the count.
 */
#include "plot/turtle_figures.h"
#include "platform/startup_code.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "arith/equal.h"
#include "input/tokens.h"
#include "plot/turtle.h"
#include "prog/printers.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

// Assigned by register_turtle_figure_commands.
function_ref fn_rond, fn_disque, fn_disque_centre, fn_polygone_rempli, fn_rectangle_plein;
function_ref fn_triangle_plein, fn_dessine_tortue, fn_ecris, fn_signe;

namespace {

constexpr double figure_degree = 0.017453292519943295;  // pi / 180

// A double as an int: its value rounded (round to nearest, halves up) or
// truncated towards zero; "Bad Argument Value" when it is not finite or
// does not fit an int with its negation.
int figure_double_to_int(double d, bool rounded, const eval_context* ctx) {
  // Rounding takes 2.5 to 3 and -2.5 to -2; truncation takes -2.7 to -2.
  const double r = rounded ? std::floor(d + 0.5) : std::trunc(d);
  // Written as a negated range test so that a NaN, for which both comparisons are false, is
  // refused as well.
  if (!(r > -2147483647.0 && r < 2147483647.0)) raise_bad_argument_value(ctx);
  return static_cast<int>(r);
}

// An element of the list form of an arc argument.
int figure_arc_element(const gen& g, const eval_context* ctx) {
  if (g.type == _DOUBLE_) return figure_double_to_int(g.dbl, true, ctx);
  // INT_MIN is refused because the radius may be negated by the caller.
  if (g.type == _SMALLINT_ && g.val != INT_MIN) return g.val;
  raise_bad_argument_value(ctx);
}

// An angle raised by 360 until it is >= 0.
int figure_nonnegative_angle(int a) { return a >= 0 ? a : (a % 360 + 360) % 360; }

// |n| for any int n (the magnitude of INT_MIN is taken as INT_MAX).
int figure_magnitude(int n) { return n == INT_MIN ? INT_MAX : std::abs(n); }

// The text a turtle writes for a value: a string's characters, any other
// value's printed form.
std::string figure_text(const gen& g, const eval_context* ctx) {
  return g.type == _STRING ? g.str() : gen_print(g, ctx);
}

bool figure_all_small_integers(const vecteur& v, std::size_t from) {
  for (std::size_t i = from; i < v.size(); ++i)
    if (v[i].type != _SMALLINT_) return false;
  return true;
}

// The shared part of rond and disque: the arc move recorded with its word.
gen figure_arc(const gen& arg, int extra, const eval_context* ctx) {
  int radius = 0, angle = 0;
  bool direct = true;
  // Parsed into locals first, so a bad argument raises before the turtle is touched.
  const int word = turtle_parse_arc_argument(arg, radius, angle, direct, ctx);
  turtle_require_history_room(1, ctx);
  turtle_state& t = eval_context_turtle(ctx);
  t.figure = word + extra;
  // Has to be set before the move, which reads it to choose the side of the centre.
  t.direct = direct;
  turtle_arc_move(radius, angle, ctx);
  return turtle_record_step(true, ctx);
}

}  // namespace

// ---------------------------------------------------------------------------
// Arcs

int turtle_parse_arc_argument(const gen& arg, int& radius, int& angle, bool& direct, const eval_context* ctx) {
  direct = true;
  angle = 360;
  if (arg.type == _VECT && !arg.vect().empty()) {
    const vecteur& v = arg.vect();
    if (v.size() < 2) raise_invalid_dimension(ctx);
    // The sign of the radius gives the direction: -20 means an arc of radius 20 with direct false.
    int r = figure_arc_element(v[0], ctx);
    if (r < 0) {
      direct = false;
      r = -r;
    }
    const int a1 = figure_nonnegative_angle(figure_arc_element(v[1], ctx));
    radius = r;
    // Only the packed word gets the limited radius; the move uses the full one.
    const int r_field = std::min(r, turtle_arc_radius_max);
    if (v.size() == 2) {
      angle = a1;
      // The shift binds tighter than the bitwise or. A list [20, 90] packs to 20 + 90 * 262144 =
      // 23592980 if 20 is within the radius limit.
      return r_field | std::min(a1, 360) << 18;
    }
    // With three elements the turtle travels along the second angle, while the first is only
    // packed, at bit 9. Angles are cut to 360 in the word, which fits nine bits, so the first
    // cannot run into the field at bit 18.
    const int a2 = figure_nonnegative_angle(figure_arc_element(v[2], ctx));
    angle = a2;
    return r_field | std::min(a1, 360) << 9 | std::min(a2, 360) << 18;
  }
  // An argument of another type, or an empty list, gives a full circle of radius 10.
  int r = 10;
  if (arg.type == _SMALLINT_)
    r = arg.val == INT_MIN ? -INT_MAX : arg.val;
  else if (arg.type == _DOUBLE_)
    r = figure_double_to_int(arg.dbl, false, ctx);
  // Negation cannot overflow, since INT_MIN was replaced above and converted doubles stay clear of
  // it.
  if (r <= 0) {
    direct = false;
    r = -r;
  }
  radius = r;
  return std::min(r, turtle_arc_radius_max) | 360 << 18;
}

void turtle_arc_move(int radius, int angle, const eval_context* ctx) {
  turtle_state& t = eval_context_turtle(ctx);
  double a = angle;
  double phi;
  if (t.direct) {
    // phi is the direction from the centre to the turtle. At heading 0 with radius 10, angle 90
    // and direct set, phi is -90; the turtle moves by (10, 10) and ends at heading 90, a quarter
    // circle to the left.
    phi = t.heading - 90.0;
  } else {
    phi = t.heading + 90.0;
    a = -a;
  }
  // The centre is the start minus r (cos phi, sin phi): on the turtle's
  // left when direct, on its right otherwise.
  const double r = radius;
  t.x += r * (std::cos((a + phi) * figure_degree) - std::cos(phi * figure_degree));
  t.y += r * (std::sin((a + phi) * figure_degree) - std::sin(phi * figure_degree));
  t.heading += a;
  // One correction is enough for arcs up to a full turn. A heading of exactly 360, or one from a
  // longer arc, is brought into range by the recording step that the callers run next.
  if (t.heading < 0) {
    t.heading += 360.0;
  } else if (t.heading > 360.0) {
    t.heading -= 360.0;
  }
}

gen cmd_rond(const gen& arg, const eval_context* ctx) { return figure_arc(arg, 0, ctx); }

gen cmd_disque(const gen& arg, const eval_context* ctx) { return figure_arc(arg, turtle_arc_filled, ctx); }

gen cmd_disque_centre(const gen& arg, const eval_context* ctx) {
  int radius = 0, angle = 0;
  bool direct = true;
  const int word = turtle_parse_arc_argument(arg, radius, angle, direct, ctx);
  // From the centre to the circle, along the arc, and back to the centre.
  cmd_saute(gen(radius), ctx);
  // Faces along the circle with the centre on the side the arc expects. From (0, 0) at heading 0
  // with radius 10, the jump ends at (10, 0) and the turn at heading 90, so the centre is (0, 0).
  cmd_tourne_gauche(gen(direct ? 90 : -90), ctx);
  turtle_require_history_room(1, ctx);
  turtle_state& t = eval_context_turtle(ctx);
  // Set only now, because the jump and the turn above reset the figure to 0.
  t.figure = word;
  t.direct = direct;
  turtle_arc_move(radius, angle, ctx);
  t.figure += turtle_arc_filled;
  turtle_record_step(true, ctx);
  cmd_tourne_droite(gen(direct ? 90 : -90), ctx);
  // After the turn back the turtle faces away from the centre, so a negative jump returns to it.
  // The heading has then changed by the arc's angle.
  return cmd_saute(gen(-radius), ctx);
}

// ---------------------------------------------------------------------------
// Filled polygons

gen cmd_polygone_rempli(const gen& arg, const eval_context* ctx) {
  if (arg.type != _SMALLINT_) raise_bad_argument_value_msg("Argument entier >= 2");
  // The sign is ignored: 8 and -8 both give the figure -8. The turtle does not move.
  const int n = figure_magnitude(arg.val);
  turtle_state& t = eval_context_turtle(ctx);
  if (n >= 2) turtle_require_history_room(1, ctx);
  t.figure = -n;
  if (n < 2) raise_bad_argument_value_msg("Argument entier >= 2");
  return turtle_record_step(true, ctx);
}

gen cmd_rectangle_plein(const gen& arg, const eval_context* ctx) {
  // A single value serves as both sides and gives a square.
  gen a = arg, b = arg;
  if (is_list_of(arg, 2)) {
    a = arg.vect()[0];
    b = arg.vect()[1];
  }
  // Two rounds of two sides, each side followed by a left turn, come to eight entries and a full
  // turn, so the turtle is back where it began. The fill of 8 covers exactly these.
  for (int k = 0; k < 2; ++k) {
    cmd_avance(a, ctx);
    cmd_tourne_droite(gen(-90), ctx);
    cmd_avance(b, ctx);
    cmd_tourne_droite(gen(-90), ctx);
  }
  return cmd_polygone_rempli(gen(-8), ctx);
}

gen cmd_triangle_plein(const gen& arg, const eval_context* ctx) {
  // One value gives two equal sides at 60 degrees, an equilateral triangle. Two values give a
  // right angle between the sides, and a third sets the angle.
  gen a = arg, b = arg, c = gen(60);
  if (arg.type == _VECT && arg.vect().size() > 1) {
    const vecteur& v = arg.vect();
    a = v[0];
    b = v[1];
    c = v.size() > 2 ? v[2] : gen(90);
  }
  turtle_state& t = eval_context_turtle(ctx);
  // A copy, not a reference: t changes with each command below, and this state is restored at the
  // end.
  const turtle_state start = t;
  cmd_avance(a, ctx);
  const double x1 = t.x, y1 = t.y;
  // Back to the starting vertex, so that the second side leaves from there too. For [30, 40] at
  // heading 0 the positions are (30, 0), (0, 0), (0, 40), then (30, 0) and (0, 0) again; the last
  // three are the vertices to fill.
  cmd_recule(a, ctx);
  cmd_tourne_gauche(c, ctx);
  cmd_avance(b, ctx);
  // The side from the second vertex back to the first.
  turtle_require_history_room(1, ctx);
  t.x = x1;
  t.y = y1;
  turtle_record_step(true, ctx);
  // Back at the start, then the fill of the three vertices.
  turtle_require_history_room(1, ctx);
  t = start;
  t.figure = 0;
  turtle_record_step(true, ctx);
  return cmd_polygone_rempli(gen(-3), ctx);
}

gen cmd_dessine_tortue(const gen& arg, const eval_context* ctx) {
  turtle_state& t = eval_context_turtle(ctx);
  const double x0 = t.x, y0 = t.y;
  // The turns add up to -90 + 106 + 148 + 106 + 90 = 360, so the heading comes back as well. Four
  // turn and move pairs and the closing turn make the nine entries that the fill counts.
  cmd_tourne_droite(gen(90), ctx);
  cmd_avance(gen(5), ctx);
  cmd_tourne_gauche(gen(106), ctx);
  cmd_avance(gen(18), ctx);
  cmd_tourne_gauche(gen(148), ctx);
  cmd_avance(gen(18), ctx);
  cmd_tourne_gauche(gen(106), ctx);
  cmd_avance(gen(5), ctx);
  // The exact start is put back, since the rounded moves need not meet it; the closing turn
  // records it.
  t.x = x0;
  t.y = y0;
  const gen outline = cmd_tourne_gauche(gen(90), ctx);
  // An argument equal to one leaves the outline unfilled.
  if (gen_is_one(arg)) return outline;
  return cmd_polygone_rempli(gen(-9), ctx);
}

// ---------------------------------------------------------------------------
// Text

gen cmd_ecris(const gen& arg, const eval_context* ctx) {
  turtle_state& t = eval_context_turtle(ctx);
  // The form [text, size, px, py]. A list of four whose last three are not immediate integers
  // falls through and is printed as a whole.
  if (arg.type == _VECT && arg.vect().size() == 4 && figure_all_small_integers(arg.vect(), 1)) {
    // Written at (px, py); the turtle comes back with the pen up on the
    // way, so that the return is not drawn.
    const vecteur& v = arg.vect();
    const gen text = v[0];
    const int size = figure_magnitude(v[1].val);
    // Five entries: one for the pen, two for the position, one for the text and one for the
    // return. Reserving them together keeps a full history from stopping the command halfway.
    turtle_require_history_room(5, ctx);
    const turtle_state start = t;
    cmd_leve_crayon(gen(0), ctx);
    cmd_position(gen_from_vecteur(vecteur_of2(v[2], v[3]), VECT_LIST), ctx);
    // Size and text follow the positioning, which clears both; the recording step is then told to
    // keep the text.
    t.figure = size;
    t.text = figure_text(text, ctx);
    turtle_record_step(false, ctx);
    t = start;
    t.figure = 0;  // a plain step: the text was written at the entry before
    return turtle_record_step(true, ctx);
  }
  turtle_require_history_room(1, ctx);
  if (is_list_of(arg, 2) && arg.vect()[1].type == _SMALLINT_) {
    // The text is formed before the state changes, so an error while printing leaves the turtle as
    // it was.
    const std::string text = figure_text(arg.vect()[0], ctx);
    t.figure = figure_magnitude(arg.vect()[1].val);
    t.text = text;
    return turtle_record_step(false, ctx);
  }
  const std::string text = figure_text(arg, ctx);
  t.figure = turtle_text_default_size;
  t.text = text;
  return turtle_record_step(false, ctx);
}

gen cmd_signe(const gen& arg, const eval_context* ctx) {
  // Four elements with three integers select the positioned form of cmd_ecris: size 20 at the
  // point (10, 10), after which the turtle returns.
  vecteur v{arg, gen(20), gen(10), gen(10)};
  return cmd_ecris(gen_from_vecteur(std::move(v), VECT_LIST), ctx);
}

// ---------------------------------------------------------------------------
// Registration

ZARN_STARTUP_CODE void register_turtle_figure_commands() {
  // Reached through register_turtle_commands; the flag turns a repeated call into a no-op. The
  // static objects outlive the call because the registry is given their addresses.
  static bool registered = false;
  if (registered) return;
  registered = true;
  static const unary_function_eval ecris_object(cmd_ecris, "ecris", prefix_instruction_printer, nullptr, 0);
  fn_ecris = function_ref_register(&ecris_object, 0, T_TURTLE);
  static const unary_function_eval signe_object(cmd_signe, "signe", prefix_instruction_printer, nullptr, 0);
  fn_signe = function_ref_register(&signe_object, 0, T_TURTLE);
  static const unary_function_eval rond_object(cmd_rond, "rond", prefix_instruction_printer, nullptr, 0);
  fn_rond = function_ref_register(&rond_object, 0, T_TURTLE);
  static const unary_function_eval disque_object(cmd_disque, "disque", prefix_instruction_printer, nullptr, 0);
  fn_disque = function_ref_register(&disque_object, 0, T_TURTLE);
  static const unary_function_eval disque_centre_object(cmd_disque_centre, "disque_centre",
                                                        prefix_instruction_printer, nullptr, 0);
  fn_disque_centre = function_ref_register(&disque_centre_object, 0, T_TURTLE);
  static const unary_function_eval polygone_rempli_object(cmd_polygone_rempli, "polygone_rempli",
                                                          prefix_instruction_printer, nullptr, 0);
  fn_polygone_rempli = function_ref_register(&polygone_rempli_object, 0, T_TURTLE);
  static const unary_function_eval rectangle_plein_object(cmd_rectangle_plein, "rectangle_plein",
                                                          prefix_instruction_printer, nullptr, 0);
  fn_rectangle_plein = function_ref_register(&rectangle_plein_object, 0, T_TURTLE);
  static const unary_function_eval triangle_plein_object(cmd_triangle_plein, "triangle_plein",
                                                         prefix_instruction_printer, nullptr, 0);
  fn_triangle_plein = function_ref_register(&triangle_plein_object, 0, T_TURTLE);
  static const unary_function_eval dessine_tortue_object(cmd_dessine_tortue, "dessine_tortue",
                                                         prefix_instruction_printer, nullptr, 0);
  fn_dessine_tortue = function_ref_register(&dessine_tortue_object, 0, T_TURTLE);
}

}  // namespace zarn
