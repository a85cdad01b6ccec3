// The logic commands. " && ", " || " and " xor " are quoted: they receive
// their operands unevaluated, turn equations into equality tests first and
// evaluate the operands themselves, so that a longer chain can stop at the
// first deciding operand.
#include "elementary/logic_commands.h"

#include "arith/eval.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

bool is_pair_sequence(const gen& g) {
  return g.type == _VECT && g.subtype == VECT_SEQUENCE && g.vect().size() == 2;
}

// An equation operand is read as the equality test of its sides, then the
// operand is evaluated at the context's level.
gen operand_value(const gen& operand, const eval_context* ctx) {
  return gen_eval(equation_to_equality_test(operand), eval_context_eval_level(ctx), ctx);
}

bool is_nonzero_integer(const gen& g) { return g.type == _SMALLINT_ && g.val != 0; }
bool is_zero_integer(const gen& g) { return g.type == _SMALLINT_ && g.val == 0; }

// The shared body of " || " and " && ": two operands are both evaluated and
// combined element by element; a longer list is evaluated from the left
// until the running value is the deciding immediate integer.
gen connective(const gen& args, gen_fn2 combine, bool (*decided)(const gen&), const eval_context* ctx) {
  if (is_pair_sequence(args)) {
    const gen a = operand_value(args.vect()[0], ctx);
    const gen b = operand_value(args.vect()[1], ctx);
    return apply_elementwise_pair(a, b, combine);
  }
  const gen tests = apply_elementwise(args, equation_to_equality_test);
  if (tests.type != _VECT || tests.vect().empty()) return gen_eval(tests, eval_context_eval_level(ctx), ctx);
  const vecteur& v = tests.vect();
  const int level = eval_context_eval_level(ctx);
  gen s = gen_eval(v.front(), level, ctx);
  for (std::size_t i = 1; i < v.size() && !decided(s); ++i) s = combine(s, gen_eval(v[i], level, ctx));
  return s;
}

}  // namespace

gen cmd_not(const gen& x) {
  if (x.type == _VECT) return apply_elementwise(x, cmd_not);
  return gen_logical_not(equation_to_equality_test(x));
}

gen cmd_or(const gen& args, const eval_context* ctx) {
  return connective(args, logical_or_values, is_nonzero_integer, ctx);
}

gen cmd_and(const gen& args, const eval_context* ctx) {
  return connective(args, logical_and_values, is_zero_integer, ctx);
}

gen cmd_xor(const gen& args, const eval_context* ctx) {
  if (is_pair_sequence(args)) {
    const gen a = operand_value(args.vect()[0], ctx);
    const gen b = operand_value(args.vect()[1], ctx);
    return apply_elementwise_pair(a, b, truth_xor);
  }
  const gen tests = apply_elementwise(args, equation_to_equality_test);
  const gen values = gen_eval(tests, eval_context_eval_level(ctx), ctx);
  // The empty list has no first value to fold from: it is returned as it is.
  if (values.type != _VECT || values.vect().empty()) return values;
  const vecteur& v = values.vect();
  gen s = v.front();
  for (std::size_t i = 1; i < v.size(); ++i) s = gen_is_zero(s) ? v[i] : gen_logical_not(v[i]);
  return s;
}

gen logical_or_values(const gen& a, const gen& b) { return gen_logical_or(a, b); }

gen logical_and_values(const gen& a, const gen& b) { return gen_logical_and(a, b); }

gen truth_xor(const gen& a, const gen& b) { return gen(gen_is_zero(a) != gen_is_zero(b) ? 1 : 0); }

bool gen_is_equation(const gen& g) { return gen_is_symbolic_of(g, fn_equal); }

bool gen_is_relation(const gen& g) {
  return g.type == _SYMB && function_ref_list_position(relation_operators, g.symb().operation) != 0;
}

}  // namespace zarn
