#include "prog/user_operator.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "arith/equal.h"
#include "elementary/elementary_builders.h"
#include "input/name_table.h"
#include "input/tokens.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/construct.h"

namespace zarn {

namespace {

// The operator kinds, immediate integers of subtype SMALLINT_OPERATOR_KIND.
enum operator_kind { kind_delete = 0, kind_prefix = 1, kind_postfix = 2, kind_binary = 3, kind_nary = 4 };

// Operators declared by the parser and not yet confirmed by an evaluated
// call (their function is the unevaluated text of the definition).
std::vector<const unary_function_abstract*>& provisional_operators() {
  static std::vector<const unary_function_abstract*> objects;
  return objects;
}

bool is_provisional(const function_ref& f) {
  const auto& p = provisional_operators();
  return std::find(p.begin(), p.end(), f.object) != p.end();
}

void confirm(const function_ref& f) {
  auto& p = provisional_operators();
  p.erase(std::remove(p.begin(), p.end(), f.object), p.end());
}

// Token codes a user may give as kind: those whose grammar rules take the
// token's value as the operator of the node they build. Any other code
// would hand a function value to a rule that expects a number, a name or
// a delimiter.
bool is_operator_token(int token) {
  switch (token) {
    case 1:
    case T_UNARY_OP:
    case T_NOT:
    case T_PLUS:
    case T_TIMES:
    case T_DIV:
    case T_POW:
    case T_TEST_EQUAL:
    case T_INTERVAL:
    case T_AND_OP:
    case T_FACTORIAL:
    case T_PIPE:
      return true;
    default:
      return false;
  }
}

gen user_operator_call(const gen& args, const eval_context* ctx, bool declared_by_parser) {
  if (args.type != _VECT || args.vect().size() <= 2) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  if (v[0].type != _STRING) return gen_from_string("Operator name must be of type string");
  const std::string& name = v[0].str();
  const gen& definition = v[1];

  for (const function_ref& f : user_operator_list) {
    if (f.name() != name) continue;
    auto* user = dynamic_cast<unary_function_user*>(f.object);
    if (!user) return gen(0);
    // The parser declared it from the text of this very call: the
    // evaluated function replaces the text.
    if (!declared_by_parser && is_provisional(f)) {
      user->value = definition;
      confirm(f);
      return gen(1);
    }
    return gen(gen_equal(user->value, definition) ? 1 : 0);
  }

  const gen& kind = v[2];
  if (kind.type != _SMALLINT_) return gen(0);
  int token;
  bool infix = true;
  if (kind.subtype == SMALLINT_OPERATOR_KIND) {
    switch (kind.val) {
      case kind_binary: token = T_TIMES; break;
      case kind_prefix: token = T_NOT; infix = false; break;
      case kind_postfix: token = T_FACTORIAL; infix = false; break;
      default: return gen(0);  // Delete and Nary are not supported
    }
  } else {
    token = kind.val;
    if (!is_operator_token(token)) return gen(0);
  }
  const unary_function_user object = infix ? unary_function_user(definition, name)
                                           : unary_function_user(definition, name, nullptr, nullptr, 0);
  const function_ref f = function_ref_from_clone(object);
  // Refused when the name is already there (a built-in command, say): the
  // object is then released with f.
  if (!lexer_register_builtin(f, name, token)) return gen(0);
  user_operator_list.push_back(f);
  if (declared_by_parser) {
    provisional_operators().push_back(f.object);
  } else if (!no_gui_flag) {
    // A graphical front end records the definition and replays it.
    function_ref_call(fn_signal, symb_quote(gen_symbolic(fn_user_operator, args)), ctx);
  }
  return gen(1);
}

}  // namespace

gen cmd_user_operator(const gen& args, const eval_context* ctx) {
  return user_operator_call(args, ctx, false);
}

void user_operator_declare(const gen& args, eval_context* ctx) {
  try {
    user_operator_call(args, ctx, true);
  } catch (const std::runtime_error&) {
    // Reported by the evaluated call.
  }
}

}  // namespace zarn
