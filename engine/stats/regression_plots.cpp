#include "stats/regression_plots.h"

#include "elementary/builders.h"
#include "elementary/command_table.h"
#include "plot/graphic.h"
#include "prog/builders.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/function_ref.h"
#include "values/identifier.h"

namespace zarn {

namespace {

bool is_option_word(const gen& g, const char* word) {
  if (g.type == _FUNCTION) return g.func().name() == word;
  return g.type == _IDNT && g.idnt().name == word;
}

// A display option: an equation such as color = red or legend = "...", or
// a display constant (red, filled, line_width_2 ...).
bool is_display_option(const gen& g) {
  return gen_is_symbolic_of(g, fn_equal) || (g.type == _SMALLINT_ && g.subtype == SMALLINT_DISPLAY);
}

}  // namespace

gen regression_plot_arguments(const gen& args, vecteur& attributes, bool& show_equation, bool& show_correlation,
                              const eval_context* ctx) {
  show_equation = show_correlation = false;
  if (!is_sequence(args)) {
    attributes = vecteur_of1(gen(eval_context_default_graphic_attributes(ctx)));
    return args;
  }
  vecteur data;
  for (const gen& a : args.vect()) {
    if (is_option_word(a, "equation")) {
      show_equation = true;
    } else if (is_option_word(a, "correlation")) {
      show_correlation = true;
    } else {
      data.push_back(a);
    }
  }
  attributes.clear();
  std::size_t m = data.size();
  // Data without any display option leaves the attributes at their start;
  // only options need the reader of display options.
  bool options = false;
  for (const gen& a : data) options = options || is_display_option(a);
  if (options) {
    m = static_cast<std::size_t>(graphic_attributes_parse(data, attributes, ctx));
  } else {
    attributes.push_back(gen(0));
  }
  data.resize(std::min(m, data.size()));
  if (data.size() == 1) return data.front();
  return gen_from_vecteur(std::move(data), VECT_SEQUENCE);
}

gen regression_curve(const gen& expression, double lo, double hi, const vecteur& attributes, const eval_context* ctx) {
  const gen x = gen_from_identifier(identifier_from_cstring("x"));
  const gen range = symb_equal(x, interval_make(gen(lo), gen(hi)));
  const gen curve =
      function_ref_call(fn_plotfunc, gen_from_vecteur(vecteur_of2(expression, range), VECT_SEQUENCE), ctx);
  return pnt_with_attributes_deep(curve, attributes, ctx);
}

}  // namespace zarn
