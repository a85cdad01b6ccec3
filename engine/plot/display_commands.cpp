#include "plot/display_commands.h"

#include <string>
#include <utility>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/eval.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/function_ref.h"
#include "values/graphic_options.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// A graphic object whose argument is a list (the only shape whose
// attribute can be replaced).
bool is_pnt_with_list(const gen& g) {
  return gen_is_symbolic_of(g, fn_pnt) && g.symb().argument.type == _VECT;
}

gen recolour(const gen& s, const gen& c, const eval_context* ctx) {
  check_stack_depth();
  if (s.type == _VECT) {
    vecteur v = s.vect();
    for (gen& e : v) e = recolour(e, c, ctx);
    return gen_from_vecteur(std::move(v), s.subtype);
  }
  if (is_pnt_with_list(s)) {
    vecteur parts = s.symb().argument.vect();
    // A hand-made object without an attribute slot receives one.
    if (parts.size() < 2) parts.resize(2);
    parts[1] = c;
    gen object = gen_symbolic(fn_pnt, gen_from_vecteur(std::move(parts), VECT_PNT));
    if (eval_context_interactive_echo(ctx) && !fn_interactive.is_null()) function_ref_call(fn_interactive, object, ctx);
    return object;
  }
  return gen_symbolic(fn_color, gen_from_vecteur(vecteur_of2(s, c), VECT_SEQUENCE));
}

// Sets decimal_digits for the scope and restores it however the scope
// ends (an error while printing an item included).
class decimal_digits_guard {
 public:
  decimal_digits_guard(int digits, const eval_context* ctx)
      : ctx_(ctx), saved_(eval_context_decimal_digits(ctx)) {
    eval_context_set_decimal_digits(digits, ctx);
  }
  ~decimal_digits_guard() { eval_context_set_decimal_digits(saved_, ctx_); }
  decimal_digits_guard(const decimal_digits_guard&) = delete;
  decimal_digits_guard& operator=(const decimal_digits_guard&) = delete;

 private:
  const eval_context* ctx_;
  int saved_;
};

// color = c or display = c with c an immediate integer: c is the word part.
bool colour_equation_word(const gen& item, int& word) {
  if (!gen_is_symbolic_of(item, fn_equal) || !is_list_of(item.symb().argument, 2)) return false;
  const gen& key = item.symb().argument.vect()[0];
  const gen& value = item.symb().argument.vect()[1];
  const bool colour_key = gen_is_function_value(key, fn_color) || gen_is_function_value(key, fn_display) ||
                          gen_is_graphic_option(key, option_color);
  if (!colour_key || value.type != _SMALLINT_) return false;
  word = value.val;
  return true;
}

// The text and display word that the items v[1], v[2], ... stand for.
void read_legend_items(const vecteur& v, std::string& text, unsigned& word, const eval_context* ctx) {
  const decimal_digits_guard digits(3, ctx);
  for (std::size_t k = 1; k < v.size(); ++k) {
    const gen& item = v[k];
    int part = 0;
    if (item.type == _STRING)
      text += item.str();
    else if (item.type == _SMALLINT_ && item.subtype == SMALLINT_DISPLAY)
      word |= static_cast<unsigned>(item.val);
    else if (colour_equation_word(item, part))
      word |= static_cast<unsigned>(part);
    else
      text += gen_print(item, ctx);
  }
}

// The place where the legend of geometry a is written.
gen legend_anchor(const gen& a, const eval_context* ctx) {
  gen anchor = a;
  if (gen_is_symbolic_of(a, fn_circle)) {
    // circle(vect_pnt[group[A, B], start, end]): the centre of the diameter.
    const gen& arg = a.symb().argument;
    if (arg.type == _VECT && !arg.vect().empty()) anchor = arg.vect().front();
  } else if (gen_is_symbolic_of(a, fn_curve)) {
    // curve(group[[expression, t, t0, t1, ...], points]): the middle parameter.
    const gen& arg = a.symb().argument;
    if (arg.type == _VECT && !arg.vect().empty() && arg.vect().front().type == _VECT &&
        arg.vect().front().vect().size() >= 4) {
      const vecteur& p = arg.vect().front().vect();
      const gen middle = gen_div(gen_add_ctx(p[2], p[3], ctx), gen(2));
      anchor = subst(p[0], p[1], middle, false, ctx);
    }
  }
  if (anchor.type == _VECT && anchor.vect().size() == 2)
    anchor = gen_div(gen_add_ctx(anchor.vect()[0], anchor.vect()[1], ctx), gen(2));
  return anchor;
}

gen unevaluated_legend(const gen& v) { return gen_symbolic(fn_legend, v); }

}  // namespace

gen cmd_display(const gen& args, const eval_context* ctx) {
  if (args.type == _SMALLINT_) {
    const int previous = eval_context_default_graphic_attributes(ctx);
    eval_context_set_default_graphic_attributes(args.val, ctx);
    return gen(previous);
  }
  if (args.type == _VECT && args.vect().size() >= 2) {
    const vecteur& v = args.vect();
    const gen& c = v.back();
    const gen s = v.size() == 2 ? v.front() : gen_from_vecteur(vecteur(v.begin(), v.end() - 1), VECT_LIST);
    if (s.type == _VECT || is_pnt_with_list(s)) return recolour(s, c, ctx);
    return gen_symbolic(fn_color, args);
  }
  return gen(eval_context_default_graphic_attributes(ctx));
}

gen cmd_legend(const gen& args, const eval_context* ctx) {
  gen v = gen_eval(args, 1, ctx);
  if (args.type == _SYMB) {
    if (v.type != _VECT) {
      const gen& arg = args.symb().argument;
      const gen y = (arg.type == _VECT && !arg.vect().empty()) ? arg.vect().front() : arg;
      v = gen_from_vecteur(vecteur_of2(gen_eval(y, 1, ctx), v), VECT_LIST);
    } else if (v.vect().size() < 2) {
      return unevaluated_legend(v);
    }
  }
  if (v.type != _VECT || v.vect().size() < 2) return unevaluated_legend(v);
  const vecteur items = v.vect();
  std::string text;
  unsigned word = 0;
  read_legend_items(items, text, word, ctx);
  const int signed_word = static_cast<int>(word);
  if (items[0].type == _VECT) {
    const gen node = unevaluated_legend(
        gen_from_vecteur(vecteur{items[0], gen_from_string(text), gen(signed_word)}, VECT_LIST));
    return pnt_make(node, gen(signed_word), ctx);
  }
  const gen anchor = legend_anchor(pnt_geometry(items[0]), ctx);
  // The anchor is drawn as a bare dot: the point-shape field becomes
  // point_point whatever shape the items asked for.
  const unsigned anchored = (word & ~static_cast<unsigned>(display_point_shape_mask)) | display_point_shape_mask;
  return pnt_make_with_legend(anchor, gen(static_cast<int>(anchored)), gen_from_string(text), ctx);
}

}  // namespace zarn
