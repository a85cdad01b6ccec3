/*
 * Walks a list of variables and prompt strings once, turning each identifier into one click
 * question, and hands back just the last answer.
 */
#include "prog/input_variables.h"

#include "plot/click.h"
#include "values/construct.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// click([prompt, 0, x]), or click([prompt, 0, x, 1]) for a text answer.
gen ask_variable(const gen& prompt, const gen& x, bool as_text, const eval_context* ctx) {
  vecteur question{prompt, gen(0), x};
  if (as_text) question.push_back(gen(1));
  return cmd_click(gen_from_vecteur(std::move(question)), ctx);
}

}  // namespace

gen input_variables(const gen& variables, bool as_text, const eval_context* ctx) {
  const vecteur items = gen_to_vecteur(variables);
  if (items.empty()) return cmd_click(variables, ctx);
  gen result(0);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const gen& item = items[i];
    if (item.type == _IDNT) {
      result = ask_variable(gen_from_string(gen_print(item, ctx), as_text), item, as_text, ctx);
    } else if (item.type == _STRING && i + 1 < items.size() && items[i + 1].type == _IDNT) {
      result = ask_variable(item, items[i + 1], as_text, ctx);
      // Steps past the identifier just asked, which the next round would otherwise ask again under
      // its own name: for ["a", x, y], i goes from 0 to 2.
      ++i;
    }
  }
  return result;
}

}  // namespace zarn
