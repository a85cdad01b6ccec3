/*
 * Moves a drawing cursor and logs its states. A command typically works out its argument, makes
 * sure the history has room, changes the context's single turtle_state and ends in the recording
 * step, which normalizes the heading, appends a copy and returns the list form. That order
 * matters: a refused argument or a full history must be noticed while the turtle is still
 * unchanged. Compound commands such as the jump and the sidestep are chains of simple ones, so
 * they leave several history entries. Turtle and history belong to the evaluation context and are
 * reached through it on each call.
 */
#include "plot/turtle.h"
#include "platform/startup_code.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/neg.h"
#include "input/tokens.h"
#include "plot/graphic.h"
#include "plot/turtle_figures.h"
#include "prog/commands.h"
#include "prog/printers.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

// Assigned by register_turtle_commands; they refer to no command before it has run.
function_ref fn_avance, fn_recule, fn_position, fn_cap, fn_tourne_droite, fn_tourne_gauche;
function_ref fn_leve_crayon, fn_baisse_crayon, fn_saute, fn_pas_de_cote, fn_cache_tortue;
function_ref fn_montre_tortue, fn_repete, fn_crayon, fn_efface, fn_vers;

namespace {

constexpr double turtle_pi = 3.141592653589793;
constexpr double turtle_degree = 0.017453292519943295;  // pi / 180

// The argument of a move or a turn as a double: an immediate integer as it
// is, anything else approximated at level 1 and required to be a double.
double turtle_number(const gen& arg, const eval_context* ctx) {
  // Immediate integers skip the approximation; an int converts to a double exactly.
  if (arg.type == _SMALLINT_) return arg.val;
  const gen d = gen_evalf_double_inline(arg, 1, ctx);
  if (d.type != _DOUBLE_) raise_bad_argument_value(ctx);
  return d.dbl;
}

// heading - 360 floor(heading / 360), through the exact remainder so that
// a heading of any size keeps its angle (1e20 degrees is 280). A tiny
// negative heading gives 360 exactly once rounded, which is brought to 0 so
// that the result always lies in [0, 360).
double turtle_normal_heading(double heading) {
  // fmod keeps the sign of its first operand, so -90 stays -90 and is raised to 270, while 750
  // gives 30 at once. The last test catches a value like -1e-20, whose sum with 360 rounds to 360.
  double h = std::fmod(heading, 360.0);
  if (h < 0) h += 360.0;
  if (h >= 360.0) h -= 360.0;
  return h;
}

// The end of a plain step: figure 0, then the recording step.
gen turtle_record_plain(const eval_context* ctx) {
  // Clearing the figure keeps a move or turn from repeating the arc, fill or text size that an
  // earlier command left in the state.
  eval_context_turtle(ctx).figure = 0;
  return turtle_record_step(true, ctx);
}

// Steps 1 to 3 of turtle_set_from_list: v completed by the current heading,
// packed word and figure 0 where they are missing; false when its shape
// is wrong.
bool turtle_complete_position_list(vecteur& v, const turtle_state& t) {
  if (v.size() < 2 || v[0].type != _DOUBLE_ || v[1].type != _DOUBLE_) return false;
  // The tests cascade: a list of two grows to three, then four, then five elements in one pass,
  // while a list of five or more is left alone. Elements supplied by the caller are type-checked
  // only at the end, so v may have grown even when the answer is false; the turtle itself is only
  // read.
  if (v.size() == 2) v.push_back(gen(t.heading));
  if (v.size() <= 3) v.push_back(gen(turtle_state_pack_flags(t)));
  if (v.size() <= 4) v.push_back(gen(0));
  return v[2].type == _DOUBLE_ && v[3].type == _SMALLINT_ && v[4].type == _SMALLINT_;
}

}  // namespace

// ---------------------------------------------------------------------------
// State forms

int turtle_state_pack_flags(const turtle_state& t) {
  // Unsigned arithmetic: a negative colour keeps its bits, as the
  // arithmetic shift of the unpacking expects.
  unsigned word = (t.pen_down ? 1u : 0u) | (t.visible ? 2u : 0u) | (t.direct ? 4u : 0u);
  // Eight bits are kept of the size, so a size of 300 is packed as 44. Without the mask the
  // surplus bits would run into the colour field.
  word |= (static_cast<unsigned>(t.size) & 0xffu) << 3;
  // A colour of -1 fills bits 11 to 31 with ones and unpacks to -1 again. Only the low 21 bits of
  // a colour have room.
  word |= static_cast<unsigned>(t.colour) << 11;
  return static_cast<int>(word);
}

gen turtle_state_to_gen(const turtle_state& t) {
  vecteur v;
  v.reserve(6);
  v.push_back(gen(t.x));
  v.push_back(gen(t.y));
  v.push_back(gen(t.heading));
  v.push_back(gen(turtle_state_pack_flags(t)));
  v.push_back(gen(t.figure));
  v.push_back(gen_from_string(t.text));
  return gen_from_vecteur(std::move(v), VECT_LIST);
}

gen turtle_current_gen(const eval_context* ctx) { return turtle_state_to_gen(eval_context_turtle(ctx)); }

turtle_state turtle_state_from_gen(const vecteur& v) {
  // The element types are checked before the dbl and val fields are read, because each of those is
  // meaningful only for its own type. Without a context at hand, the error is raised with a null
  // one.
  if (v.size() < 5 || v[0].type != _DOUBLE_ || v[1].type != _DOUBLE_ || v[2].type != _DOUBLE_ ||
      v[3].type != _SMALLINT_ || v[4].type != _SMALLINT_)
    raise_bad_argument_value(nullptr);
  turtle_state t;
  t.x = v[0].dbl;
  t.y = v[1].dbl;
  t.heading = v[2].dbl;
  const int word = v[3].val;
  t.pen_down = (word & 1) != 0;
  t.visible = (word & 2) != 0;
  t.direct = (word & 4) != 0;
  t.size = (word >> 3) & 0xff;
  t.colour = word >> 11;  // arithmetic shift: a negative colour comes back
  t.figure = v[4].val;
  // A missing or non-string text is no error; the new state keeps its initial text.
  if (v.size() > 5 && v[5].type == _STRING) t.text = v[5].str();
  return t;
}

std::vector<turtle_state> turtle_states_from_list(const vecteur& l) {
  std::vector<turtle_state> states;
  for (const gen& g : l)
    if (g.type == _VECT) states.push_back(turtle_state_from_gen(g.vect()));
  return states;
}

// ---------------------------------------------------------------------------
// Recording

void turtle_require_history_room(std::size_t count, const eval_context* ctx) {
  // The room is found by subtraction, so a huge count cannot wrap a sum around. The first
  // comparison keeps the unsigned difference from wrapping when the history is already over the
  // limit.
  const std::size_t size = eval_context_turtle_history(ctx).size();
  if (size > turtle_history_limit || turtle_history_limit - size < count)
    raise_bad_argument_value_msg("Turtle history full");
}

gen turtle_record_step(bool clear_text, const eval_context* ctx) {
  // Checked again although many callers did so before changing the turtle: this is the last point
  // before the push, and it also covers callers that record straight away.
  turtle_require_history_room(1, ctx);
  turtle_state& t = eval_context_turtle(ctx);
  std::vector<turtle_state>& history = eval_context_turtle_history(ctx);
  if (clear_text) t.text.clear();
  // Normalized in the turtle itself and before the push, so that the turtle, its history copy and
  // the returned list agree on the heading.
  t.heading = turtle_normal_heading(t.heading);
  history.push_back(t);
  gen r = turtle_current_gen(ctx);
  // The front end's hook sees every recorded state; it answers 0 in this
  // system and its result is not used.
  if (!fn_interactive.is_null() && !fn_pnt.is_null())
    function_ref_call(fn_interactive, gen_symbolic(fn_pnt, history.size() == 1 ? gen(-1) : r), ctx);
  return r;
}

bool turtle_set_from_list(vecteur& v, const eval_context* ctx) {
  turtle_state& t = eval_context_turtle(ctx);
  // Completes v in place, so the caller's list is modified too. The new state is built in full
  // before it is assigned, and the heading is stored without being normalized.
  if (!turtle_complete_position_list(v, t)) return false;
  turtle_require_history_room(1, ctx);
  t = turtle_state_from_gen(v);
  eval_context_turtle_history(ctx).push_back(t);
  return true;
}

// ---------------------------------------------------------------------------
// Moves and turns

gen cmd_avance(const gen& arg, const eval_context* ctx) {
  turtle_state& t = eval_context_turtle(ctx);
  // Any list, including the empty sequence of a command typed without argument, stands for a step
  // of the turtle's size. A number is resolved before the room check, so a bad argument is
  // reported first.
  const double step = arg.type == _VECT ? t.size : turtle_number(arg, ctx);
  turtle_require_history_room(1, ctx);
  // The heading is in degrees, counted anticlockwise from the x-axis: at heading 90 a step of 30
  // leaves x in place, up to rounding, and adds 30 to y.
  t.x += step * std::cos(t.heading * turtle_degree);
  t.y += step * std::sin(t.heading * turtle_degree);
  return turtle_record_plain(ctx);
}

gen cmd_recule(const gen& arg, const eval_context* ctx) {
  // A list cannot simply be negated here, since cmd_avance would take the result as a request for
  // the default step forward; the negated size is passed as a number instead.
  if (arg.type == _VECT) return cmd_avance(gen(-eval_context_turtle(ctx).size), ctx);
  return cmd_avance(gen_neg(arg), ctx);
}

gen cmd_tourne_droite(const gen& arg, const eval_context* ctx) {
  turtle_state& t = eval_context_turtle(ctx);
  // A quarter turn is the default for a list argument.
  double angle = 90.0;
  if (arg.type == _SMALLINT_)
    angle = arg.val;
  else if (arg.type != _VECT)
    angle = turtle_number(arg, ctx);
  turtle_require_history_room(1, ctx);
  // May go below zero for the moment: 45 degrees to the right from heading 30 gives -15, which the
  // recording step turns into 345.
  t.heading -= angle;
  return turtle_record_plain(ctx);
}

gen cmd_tourne_gauche(const gen& arg, const eval_context* ctx) {
  // A left turn is a right turn by the negated angle. The list case is handled apart because its
  // default of 90 has to be added instead of subtracted.
  if (arg.type != _VECT) return cmd_tourne_droite(gen_neg(arg), ctx);
  turtle_require_history_room(1, ctx);
  eval_context_turtle(ctx).heading += 90.0;
  return turtle_record_plain(ctx);
}

gen cmd_cap(const gen& arg, const eval_context* ctx) {
  turtle_state& t = eval_context_turtle(ctx);
  const gen h = gen_evalf_double_inline(arg, 1, ctx);
  // An argument that does not reduce to a double, such as the empty sequence, makes this a query:
  // the heading is returned as a number and nothing is recorded.
  if (h.type != _DOUBLE_) return gen(t.heading);
  turtle_require_history_room(1, ctx);
  t.heading = h.dbl;
  return turtle_record_plain(ctx);
}

gen cmd_vers(const gen& arg, const eval_context* ctx) {
  if (!is_list_of(arg, 2)) raise_bad_argument_value(ctx);
  const gen px = gen_evalf_double_inline(arg.vect()[0], 1, ctx);
  const gen py = gen_evalf_double_inline(arg.vect()[1], 1, ctx);
  if (px.type != _DOUBLE_ || py.type != _DOUBLE_) raise_bad_argument_value(ctx);
  const turtle_state& t = eval_context_turtle(ctx);
  // atan2 covers the four quadrants and answers between -180 and 180. From (0, 0) towards (0, -5)
  // it gives -90, which cmd_cap records as 270. Aiming at the turtle's own position gives an angle
  // instead of a division by zero.
  const double heading = std::atan2(py.dbl - t.y, px.dbl - t.x) * 180.0 / turtle_pi;
  return cmd_cap(gen(heading), ctx);
}

gen cmd_saute(const gen& arg, const eval_context* ctx) {
  // Records three entries. The pen must be up in the entry before the move, as that entry decides
  // whether the move is a stroke. The pen is down afterwards even if it was up before the jump.
  cmd_leve_crayon(gen(0), ctx);
  cmd_avance(arg, ctx);
  return cmd_baisse_crayon(gen(0), ctx);
}

gen cmd_pas_de_cote(const gen& arg, const eval_context* ctx) {
  cmd_leve_crayon(gen(0), ctx);
  // Turning right by -90 faces left, so a positive argument shifts the turtle to its left; the
  // opposite turn then restores the heading. At heading 0 an argument of 10 adds 10 to y. Five
  // entries are recorded, and the pen ends down.
  cmd_tourne_droite(gen(-90), ctx);
  cmd_avance(arg, ctx);
  cmd_tourne_droite(gen(90), ctx);
  return cmd_baisse_crayon(gen(0), ctx);
}

// ---------------------------------------------------------------------------
// Pen, visibility and colour

namespace {

// Sets a switch of the turtle (pen down, visible) and records the state.
gen turtle_set_switch(bool turtle_state::*field, bool value, const eval_context* ctx) {
  // The member pointer selects which switch is set, so the four pen and visibility commands share
  // this check and recording. An entry is added even if the switch already has the value.
  turtle_require_history_room(1, ctx);
  eval_context_turtle(ctx).*field = value;
  return turtle_record_plain(ctx);
}

}  // namespace

gen cmd_leve_crayon(const gen&, const eval_context* ctx) {
  return turtle_set_switch(&turtle_state::pen_down, false, ctx);
}

gen cmd_baisse_crayon(const gen&, const eval_context* ctx) {
  return turtle_set_switch(&turtle_state::pen_down, true, ctx);
}

gen cmd_montre_tortue(const gen&, const eval_context* ctx) {
  return turtle_set_switch(&turtle_state::visible, true, ctx);
}

gen cmd_cache_tortue(const gen&, const eval_context* ctx) {
  return turtle_set_switch(&turtle_state::visible, false, ctx);
}

gen cmd_crayon(const gen& arg, const eval_context* ctx) {
  turtle_state& t = eval_context_turtle(ctx);
  if (arg.type != _SMALLINT_) {
    // Without an integer the command is a query: the colour comes back marked with the display
    // subtype, and nothing is recorded.
    gen colour(t.colour);
    colour.subtype = SMALLINT_DISPLAY;
    return colour;
  }
  turtle_require_history_room(1, ctx);
  t.colour = arg.val;
  return turtle_record_plain(ctx);
}

// ---------------------------------------------------------------------------
// Position, erase, repetition

gen cmd_position(const gen& arg, const eval_context* ctx) {
  const turtle_state& t = eval_context_turtle(ctx);
  if (arg.type != _VECT || arg.vect().empty()) return gen_from_vecteur(vecteur_of2(gen(t.x), gen(t.y)), VECT_LIST);
  vecteur v = arg.vect();
  // Only x, y and the heading are approximated. The packed word and the figure must stay immediate
  // integers, or the shape check would refuse the list.
  for (std::size_t i = 0; i < v.size() && i < 3; ++i) v[i] = gen_evalf_double_inline(v[i], 1, ctx);
  // A wrong shape answers 0 with the turtle unchanged. On success v is complete, so the second
  // completion inside turtle_set_from_list adds nothing.
  if (!turtle_complete_position_list(v, t)) return gen(0);
  // Both entries or neither.
  turtle_require_history_room(2, ctx);
  turtle_set_from_list(v, ctx);
  // The second entry repeats the new position with its text cleared and its heading normalized;
  // the first holds the list as given.
  return turtle_record_step(true, ctx);
}

gen cmd_efface(const gen& arg, const eval_context* ctx) {
  if (arg.type == _SMALLINT_) {
    // Backs up over the given length in colour 7 and then selects colour 0, whatever the colour
    // was before. From x = 100 at heading 0, an argument of 30 ends at x = 70 after three entries.
    cmd_crayon(gen(7), ctx);
    cmd_recule(arg, ctx);
    return cmd_crayon(gen(0), ctx);
  }
  // Starts over with a default state. The history is emptied before the recording step, which
  // therefore finds a single entry and sends -1 to the hook.
  eval_context_turtle(ctx) = turtle_state();
  eval_context_turtle_history(ctx).clear();
  return turtle_record_step(true, ctx);
}

gen cmd_repete(const gen& arg, const eval_context* ctx) {
  if (arg.type != _VECT || arg.vect().size() < 2) raise_bad_argument_value(ctx);
  const vecteur args = arg.vect();  // kept: the body may reassign what holds it
  // The arguments arrive unevaluated, so the count is evaluated here, once, while the body is
  // evaluated anew in each round.
  const gen n = gen_eval_default_level(args[0], ctx);
  if (n.type != _SMALLINT_) raise_bad_argument_type(ctx);
  const gen body = gen_from_vecteur(vecteur(args.begin() + 1, args.end()), VECT_LIST);
  // Widened before the absolute value is taken, because the magnitude of the most negative int
  // does not fit an int. A count of -3 runs three rounds; a count of 0 runs none and returns 0.
  const long long rounds = std::llabs(static_cast<long long>(n.val));
  gen result(0);
  for (long long k = 0; k < rounds; ++k) {
    // Lets the user stop a long repetition between two rounds.
    check_user_interruption();
    result = gen_eval_default_level(body, ctx);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Registration

ZARN_STARTUP_CODE void register_turtle_commands() {
  // The flag makes a second call return at once. The command objects are static because their
  // addresses are handed to the registry and have to outlive this function.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Turtle instructions print as typed: "avance 30", "leve_crayon ".
  static const unary_function_eval avance_object(cmd_avance, "avance", prefix_instruction_printer, nullptr, 0);
  fn_avance = function_ref_register(&avance_object, 0, T_TURTLE);
  static const unary_function_eval recule_object(cmd_recule, "recule", prefix_instruction_printer, nullptr, 0);
  fn_recule = function_ref_register(&recule_object, 0, T_TURTLE);
  static const unary_function_eval position_object(cmd_position, "position", prefix_instruction_printer, nullptr,
                                                   0);
  fn_position = function_ref_register(&position_object, 0, T_TURTLE);
  static const unary_function_eval cap_object(cmd_cap, "cap", prefix_instruction_printer, nullptr, 0);
  fn_cap = function_ref_register(&cap_object, 0, T_TURTLE);
  static const unary_function_eval tourne_droite_object(cmd_tourne_droite, "tourne_droite",
                                                        prefix_instruction_printer, nullptr, 0);
  fn_tourne_droite = function_ref_register(&tourne_droite_object, 0, T_TURTLE);
  static const unary_function_eval tourne_gauche_object(cmd_tourne_gauche, "tourne_gauche",
                                                        prefix_instruction_printer, nullptr, 0);
  fn_tourne_gauche = function_ref_register(&tourne_gauche_object, 0, T_TURTLE);
  static const unary_function_eval leve_crayon_object(cmd_leve_crayon, "leve_crayon", prefix_instruction_printer,
                                                      nullptr, 0);
  fn_leve_crayon = function_ref_register(&leve_crayon_object, 0, T_TURTLE);
  static const unary_function_eval baisse_crayon_object(cmd_baisse_crayon, "baisse_crayon",
                                                        prefix_instruction_printer, nullptr, 0);
  fn_baisse_crayon = function_ref_register(&baisse_crayon_object, 0, T_TURTLE);
  static const unary_function_eval saute_object(cmd_saute, "saute", prefix_instruction_printer, nullptr, 0);
  fn_saute = function_ref_register(&saute_object, 0, T_TURTLE);
  static const unary_function_eval pas_de_cote_object(cmd_pas_de_cote, "pas_de_cote", prefix_instruction_printer,
                                                      nullptr, 0);
  fn_pas_de_cote = function_ref_register(&pas_de_cote_object, 0, T_TURTLE);
  static const unary_function_eval cache_tortue_object(cmd_cache_tortue, "cache_tortue",
                                                       prefix_instruction_printer, nullptr, 0);
  fn_cache_tortue = function_ref_register(&cache_tortue_object, 0, T_TURTLE);
  static const unary_function_eval montre_tortue_object(cmd_montre_tortue, "montre_tortue",
                                                        prefix_instruction_printer, nullptr, 0);
  fn_montre_tortue = function_ref_register(&montre_tortue_object, 0, T_TURTLE);
  // repete takes its instructions unevaluated and is read as a calculator
  // instruction.
  static const unary_function_eval repete_object(cmd_repete, "repete", prefix_instruction_printer, nullptr, 0);
  fn_repete = function_ref_register(&repete_object, 1, T_RETURN);
  static const unary_function_eval crayon_object(cmd_crayon, "crayon", prefix_instruction_printer, nullptr, 0);
  fn_crayon = function_ref_register(&crayon_object, 0, T_TURTLE);
  static const unary_function_eval efface_object(cmd_efface, "efface", prefix_instruction_printer, nullptr, 0);
  fn_efface = function_ref_register(&efface_object, 0, T_TURTLE);
  static const unary_function_eval vers_object(cmd_vers, "vers", prefix_instruction_printer, nullptr, 0);
  fn_vers = function_ref_register(&vers_object, 0, T_TURTLE);
  // The figure commands are registered from here, so one call sets up both groups.
  register_turtle_figure_commands();
}

}  // namespace zarn
