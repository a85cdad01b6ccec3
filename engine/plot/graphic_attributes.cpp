// Display options of the plotting and geometry commands: the reader that
// splits data arguments from options and folds the options into an
// attribute list, and the application of such a list to a geometry.
#include <cmath>
#include <limits>
#include <utility>

#include "arith/add.h"
#include "arith/eval.h"
#include "elementary/commands.h"
#include "linalg/euclidean_norm.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/function_ref.h"
#include "values/graphic_options.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// style = point: the point command, or the bare name read as an
// identifier.
bool is_point_marker(const gen& g) {
  if (g.type == _FUNCTION) return g.func().name() == "point";
  return g.type == _IDNT && g.idnt().name == "point";
}

// A double becomes its integer part when that fits an immediate integer.
gen truncated_double(const gen& g) {
  if (g.type != _DOUBLE_ || !std::isfinite(g.dbl)) return g;
  const double t = std::trunc(g.dbl);
  if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) return g;
  return gen(static_cast<int>(t));
}

// word with the bits of mask cleared, then addend added. The word is a
// 32-bit integer: the sum wraps as one (the hidden-name bit is its sign
// bit). A list word is changed element by element; any other word (a sum
// left by a symbolic colour) is not masked, and the result is the sum.
gen replace_field(const gen& word, unsigned mask, const gen& addend) {
  check_stack_depth();
  if (word.type == _SMALLINT_) {
    const unsigned cleared = static_cast<unsigned>(word.val) & ~mask;
    if (addend.type == _SMALLINT_) return gen(static_cast<int>(cleared + static_cast<unsigned>(addend.val)));
    return gen_add(gen(static_cast<int>(cleared)), addend);
  }
  if (word.type == _VECT) {
    vecteur v = word.vect();
    for (gen& e : v) e = replace_field(e, mask, addend);
    return gen_from_vecteur(std::move(v), word.subtype);
  }
  return gen_add(word, addend);
}

// The legend slot must exist before a 3-D option is stored after it.
void reserve_legend_slot(vecteur& attrs) {
  if (attrs.size() == 1) attrs.push_back(gen_from_string("", false));
}

// key an immediate integer; the pair of a 3-D option keeps it as it is
// (named when it is an option key).
void apply_option(const gen& key, const gen& value, vecteur& attrs) {
  switch (key.val) {
    case option_color: attrs[0] = replace_field(attrs[0], display_colour_mask, value); break;
    case option_legend:
      if (attrs.size() >= 2)
        attrs[1] = value;
      else
        attrs.push_back(value);
      break;
    case option_style:
      if (is_point_marker(value)) attrs[0] = replace_field(attrs[0], display_line_style_mask, gen(int(display_dashdot_line)));
      break;
    case option_thickness:
      // Widths 1 to 8 fit the three bits of the field; others are brought
      // to the nearest of them. A thickness that is not a number changes
      // nothing.
      if (value.type == _SMALLINT_) {
        const int t = value.val < 1 ? 1 : (value.val > 8 ? 8 : value.val);
        attrs[0] = replace_field(attrs[0], display_line_width_mask, gen(int(display_line_width_unit) * (t - 1)));
      }
      break;
    case option_gl_option:
      reserve_legend_slot(attrs);
      attrs.push_back(value);
      attrs.push_back(gen_from_vecteur(vecteur_of2(key, value)));
      break;
    case option_gl_material:
    case option_gl_texture:
      reserve_legend_slot(attrs);
      attrs.push_back(gen_from_vecteur(vecteur_of2(key, value)));
      break;
    default: break;
  }
}

int parse_attributes(const vecteur& args, vecteur& attrs, const eval_context* ctx) {
  check_stack_depth();
  if (attrs.empty()) attrs.push_back(gen(0));
  const int n = static_cast<int>(args.size());
  int p = n;
  for (int i = 0; i < n; ++i) {
    const gen& a = args[i];
    if (gen_is_function_value(a, fn_normalize)) {
      p = i;
      attrs.push_back(a);
      continue;
    }
    if (a.type == _VECT) {
      if (parse_attributes(a.vect(), attrs, ctx) != static_cast<int>(a.vect().size())) p = i;
      continue;
    }
    if (!gen_is_symbolic_of(a, fn_equal) || !is_list_of(a.symb().argument, 2)) continue;
    // Copies: the evaluation may run code that changes the arguments' holders.
    gen key = a.symb().argument.vect()[0];
    gen value = gen_eval(a.symb().argument.vect()[1], 1, ctx);
    if (gen_is_function_value(key, fn_color) || gen_is_function_value(key, fn_display))
      key = gen(option_color);
    else if (gen_is_function_value(key, fn_legend))
      key = gen(option_legend);
    key = truncated_double(key);
    value = truncated_double(value);
    if (key.type != _SMALLINT_) continue;
    if (p == n) p = i;
    apply_option(key, value, attrs);
  }
  return p;
}

}  // namespace

int graphic_attributes_parse(const vecteur& args, vecteur& attributes, const eval_context* ctx) {
  return parse_attributes(args, attributes, ctx);
}

gen pnt_with_attributes_deep(const gen& g, const vecteur& attributes, const eval_context* ctx) {
  check_stack_depth();
  if (gen_is_symbolic_of(g, fn_program)) return g;
  const gen geometry = pnt_geometry(g);
  // A space point is one object, not a list of three to wrap one by one.
  if (gen_is_symbolic_of(g, fn_pnt) || geometry.type != _VECT || geometry.subtype == VECT_LINE ||
      geometry.subtype == VECT_VECTOR || geometry.subtype == VECT_PNT || geometry.subtype == VECT_HALFLINE ||
      geometry.subtype == VECT_POINT)
    return pnt_make_with_attributes(geometry, attributes, ctx);
  vecteur v = geometry.vect();
  for (gen& e : v) e = pnt_with_attributes_deep(e, attributes, ctx);
  return gen_from_vecteur(std::move(v), geometry.subtype);
}

}  // namespace zarn
