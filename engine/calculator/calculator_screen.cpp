#include "calculator/calculator_screen.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/mul.h"
#include "calculator/commands.h"
#include "elementary/sto.h"
#include "geometry/circles.h"
#include "geometry/lines.h"
#include "geometry/points.h"
#include "plot/display_commands.h"
#include "plot/graphic.h"
#include "prog/settings_commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/errors.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The display attributes of the drawing instructions: draw and erase.
constexpr int draw_attribute = 0;
constexpr int erase_attribute = 7;

void no_pause(unsigned long) {}

calculator_pause_hook& pause_hook() {
  static calculator_pause_hook hook = no_pause;
  return hook;
}

// Hands the node op(arg) to the display hook and gives back its answer.
gen show_node(const function_ref& op, const gen& arg, const eval_context* ctx) {
  return cmd_interactive(gen_symbolic(op, arg), ctx);
}

// The plane point x + i y.
gen plane_point(const gen& x, const gen& y) { return gen_add(x, gen_mul(imaginary_unit, y)); }

// A two-element sequence, the argument list of a geometry command.
gen arguments2(const gen& a, const gen& b) { return gen_from_vecteur(vecteur_of2(a, b), VECT_SEQUENCE); }

// The items of a drawing instruction, at least required of them.
vecteur drawing_items(const gen& args, std::size_t required, const eval_context* ctx) {
  vecteur items = gen_to_vecteur(args);
  if (items.size() < required) raise_bad_argument_value(ctx);
  return items;
}

// The attribute the optional mode item asks for: erase when exactly one item
// follows the required ones and it is the integer 0, else draw.
gen mode_attribute(const vecteur& items, std::size_t required) {
  const bool erase = items.size() == required + 1 && items.back().type == _SMALLINT_ && items.back().val == 0;
  return gen(erase ? erase_attribute : draw_attribute);
}

// The object drawn with the attribute of the mode item.
gen with_mode(const gen& object, const vecteur& items, std::size_t required, const eval_context* ctx) {
  return cmd_display(arguments2(object, mode_attribute(items, required)), ctx);
}

// The value of the picture variable of RclPic and RplcPic: an identifier
// whose value is a list.
gen picture_value(const gen& args, const eval_context* ctx) {
  if (args.type != _IDNT) raise_bad_argument_value(ctx);
  const gen v = gen_eval(args, eval_context_eval_level(ctx), ctx);
  if (v.type != _VECT) raise_bad_argument_value(ctx);
  return v;
}

// |n| for a machine integer, without overflow, and at least 1.
std::int64_t positive_count(int n) {
  const std::int64_t m = n < 0 ? -static_cast<std::int64_t>(n) : n;
  return m < 1 ? 1 : m;
}

// The pause of CyclePic in microseconds: the whole milliseconds of
// |seconds|, limited to what the hook's argument holds (NaN is no pause).
unsigned long pause_microseconds(double seconds) {
  const double ms = std::floor(std::fabs(seconds * 1000.0));
  if (!(ms >= 0)) return 0;
  const double limit = 4294967.0;  // about 71 minutes: fits any unsigned long
  return static_cast<unsigned long>(ms < limit ? ms : limit) * 1000ul;
}

}  // namespace

calculator_pause_hook calculator_set_pause_hook(calculator_pause_hook hook) {
  calculator_pause_hook& current = pause_hook();
  const calculator_pause_hook previous = current;
  current = hook ? hook : no_pause;
  return previous;
}

gen cmd_ClrDraw(const gen&, const eval_context* ctx) { return show_node(fn_erase, gen(0), ctx); }

gen cmd_ClrGraph(const gen&, const eval_context* ctx) { return show_node(fn_erase, gen(0), ctx); }

gen cmd_DispHome(const gen&, const eval_context* ctx) { return show_node(fn_DispHome, gen(0), ctx); }

gen cmd_DispG(const gen&, const eval_context* ctx) { return show_node(fn_DispG, gen(0), ctx); }

gen cmd_ClrIO(const gen&, const eval_context* ctx) { return show_node(fn_ClrIO, gen(0), ctx); }

gen cmd_RclPic(const gen& args, const eval_context* ctx) {
  return show_node(fn_RclPic, picture_value(args, ctx), ctx);
}

gen cmd_RplcPic(const gen& args, const eval_context* ctx) {
  return show_node(fn_RplcPic, picture_value(args, ctx), ctx);
}

gen cmd_Output(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 3 || args.vect()[0].type != _SMALLINT_ ||
      args.vect()[1].type != _SMALLINT_)
    raise_bad_argument_type(ctx);
  return cmd_interactive(args, ctx);
}

gen cmd_StoPic(const gen& args, const eval_context* ctx) {
  if (args.type != _IDNT) raise_bad_argument_value(ctx);
  return sto_assign(cmd_interactive(gen(0), ctx), args, ctx);
}

gen cmd_CyclePic(const gen& args, const eval_context* ctx) {
  const vecteur items = gen_to_vecteur(args);
  if (items.size() < 2 || items[0].type != _STRING || items[1].type != _SMALLINT_) raise_bad_argument_value(ctx);
  const std::string prefix = items[0].str();
  const std::int64_t count = positive_count(items[1].val);
  const double delay = items.size() > 2 && items[2].type == _DOUBLE_ ? items[2].dbl : 1.0;
  const unsigned long pause = pause_microseconds(delay);
  const std::int64_t repetitions = items.size() > 3 && items[3].type == _SMALLINT_ ? positive_count(items[3].val) : 1;
  const bool backwards = items.size() > 4 && gen_equal(items[4], gen(-1));
  for (std::int64_t r = 0; r < repetitions; ++r) {
    for (std::int64_t k = 1; k <= count; ++k) {
      check_user_interruption();
      const std::int64_t j = backwards ? count + 1 - k : k;
      const gen name = gen_from_text_blank_undef(prefix + std::to_string(j), ctx);
      if (name.type == _IDNT) cmd_RplcPic(name, ctx);
      pause_hook()(pause);
    }
  }
  return gen(0);
}

gen cmd_PtOn(const gen& args, const eval_context* ctx) { return cmd_point(args, ctx); }

gen cmd_PtOff(const gen& args, const eval_context* ctx) {
  const gen p = cmd_point(args, ctx);
  if (!gen_is_symbolic_of(p, fn_pnt)) return p;
  const gen& data = p.symb().argument;
  if (data.type != _VECT || data.vect().empty()) return p;
  return pnt_make(data.vect().front(), gen(erase_attribute), ctx);
}

gen cmd_PtText(const gen& args, const eval_context* ctx) {
  const vecteur items = drawing_items(args, 3, ctx);
  return cmd_legend(arguments2(plane_point(items[1], items[2]), items[0]), ctx);
}

gen cmd_Circle(const gen& args, const eval_context* ctx) {
  const vecteur items = drawing_items(args, 3, ctx);
  const gen circle = cmd_circle(arguments2(plane_point(items[0], items[1]), items[2]), ctx);
  return with_mode(circle, items, 3, ctx);
}

gen cmd_DrawSlp(const gen& args, const eval_context* ctx) {
  const vecteur items = drawing_items(args, 3, ctx);
  const gen p = plane_point(items[0], items[1]);
  return cmd_line(arguments2(p, gen_add(p, plane_point(gen(1), items[2]))), ctx);
}

gen cmd_LineVert(const gen& args, const eval_context* ctx) {
  const vecteur items = drawing_items(args, 1, ctx);
  const gen& x = items[0];
  return with_mode(cmd_line(arguments2(x, gen_add(x, imaginary_unit)), ctx), items, 1, ctx);
}

gen cmd_LineHorz(const gen& args, const eval_context* ctx) {
  const vecteur items = drawing_items(args, 1, ctx);
  const gen& y = items[0];
  return with_mode(cmd_line(arguments2(plane_point(gen(0), y), plane_point(gen(1), y)), ctx), items, 1, ctx);
}

gen cmd_Line(const gen& args, const eval_context* ctx) {
  const vecteur items = drawing_items(args, 4, ctx);
  const gen segment = cmd_segment(arguments2(plane_point(items[0], items[1]), plane_point(items[2], items[3])), ctx);
  return with_mode(segment, items, 4, ctx);
}

}  // namespace zarn
