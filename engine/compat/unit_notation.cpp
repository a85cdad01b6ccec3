#include "compat/unit_notation.h"

#include "calculus/subst.h"
#include "compat/identifiers.h"
#include "elementary/command_table.h"
#include "input/name_table.h"
#include "prog/command_table.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// unit with each identifier replaced by what the scanner reads for its name
// passed through rename, all at once. The scanner's flag of the last name
// read is left as it was: printing must not change how the next text is
// read.
template <class Rename>
gen rename_unit_identifiers(const gen& unit, Rename rename, eval_context* ctx) {
  const vecteur names = expression_identifiers(unit);
  if (names.empty()) return unit;
  const int saved_flag = eval_context_lexer_last_was_identifier(ctx);
  vecteur values;
  values.reserve(names.size());
  for (const gen& x : names) {
    gen value;
    lexer_lookup_name(rename(x.idnt().name), value, ctx);
    values.push_back(value);
  }
  eval_context_lexer_last_was_identifier(ctx) = saved_flag;
  return subst_vecteur(unit, names, values, false, ctx);
}

}  // namespace

gen make_unit_value(const gen& value, const gen& unit, eval_context* ctx) {
  const gen u = rename_unit_identifiers(unit, [](const std::string& name) { return "_" + name; }, ctx);
  return gen_symbolic2(fn_unit, value, u);
}

std::string print_unit_value(const gen& args, const std::string&, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_value(ctx);
  const gen& value = args.vect()[0];
  const gen& unit = args.vect()[1];
  const gen shown = rename_unit_identifiers(
      unit, [](const std::string& name) { return !name.empty() && name[0] == '_' ? name.substr(1) : name; },
      const_cast<eval_context*>(ctx));
  const std::string u = gen_print(shown, ctx);
  const bool grouped = (!u.empty() && u[0] == 'c') || (unit.type == _SYMB && unit.symb().operation != fn_pow);
  const std::string unit_part = grouped ? "_(" + u + ")" : "_" + u;
  const std::string value_text = gen_print(value, ctx);
  return (value.type > _COMPLEX ? "(" + value_text + ")" : value_text) + unit_part;
}

}  // namespace zarn
