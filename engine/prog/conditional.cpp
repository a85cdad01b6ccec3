#include "prog/conditional.h"

#include <cstring>
#include <ostream>
#include <stdexcept>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "elementary/commands.h"
#include "normal/normal.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

gen equality_test_to_equation(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_same)) return g;
  return gen_symbolic(fn_equal, g.symb().argument);
}

namespace {

bool is_numeric_truth(const gen& t) { return t.type == _DOUBLE_ || t.type == _COMPLEX; }

// A value that names an identifier somewhere: its value may be anything.
bool names_identifier(const gen& g) {
  switch (g.type) {
    case _IDNT: return true;
    case _SYMB: return names_identifier(g.symb().argument);
    case _FRAC: return names_identifier(g.frac().num) || names_identifier(g.frac().den);
    case _VECT:
      for (const gen& e : g.vect())
        if (names_identifier(e)) return true;
      return false;
    default: return false;
  }
}

// The decision of an equality test a == b or a != b whose sides name an
// identifier. The command == answers only whether the two sides are the
// same value now; x == 1 with x unassigned may hold for some values of x
// and not for others, so it is not decided, while x^2 == x*x holds for all
// (their difference has the normal form 0). 1 or 0 for a test decided
// that way, -1 for one that is undecided, 2 for the tests that the numeric
// evaluation decides (numbers, equal values, values without identifiers,
// any other kind of test).
int equality_test_decision(const gen& t, int level, const eval_context* ctx) {
  const bool same = gen_is_symbolic_of(t, fn_same);
  if (!(same || gen_is_symbolic_of(t, fn_unequal)) || !is_pair(t.symb().argument)) return 2;
  const gen a = gen_eval(t.symb().argument.vect()[0], level, ctx);
  const gen b = gen_eval(t.symb().argument.vect()[1], level, ctx);
  if (gen_equal(a, b) || !(names_identifier(a) || names_identifier(b))) return 2;
  if (gen_is_all_numeric(gen_evalf_double(a, 1, ctx)) && gen_is_all_numeric(gen_evalf_double(b, 1, ctx))) return 2;
  if (a.type == _VECT || b.type == _VECT) return -1;
  try {
    if (gen_is_exactly_zero(cmd_normal(gen_sub(a, b), ctx))) return same ? 1 : 0;
  } catch (const std::runtime_error& error) {
    // Sides without a normal form (graphic objects, say) leave the test
    // undecided; an interruption stops the command.
    if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
  }
  return -1;
}

// An equality or inequality test a = b, a == b or a != b.
bool is_equality_kind_test(const gen& e) {
  return (gen_is_symbolic_of(e, fn_same) || gen_is_symbolic_of(e, fn_unequal) || gen_is_symbolic_of(e, fn_equal)) &&
         is_pair(e.symb().argument);
}

// The node piecewise(...) of conditions that are not decided, its
// arguments evaluated; an equality or inequality test keeps its form with
// its sides evaluated (evaluating x != 0 as a whole would answer whether x
// and 0 are the same value now, 1, and lose the condition).
gen undecided_piecewise(const gen& x, int level, const eval_context* ctx) {
  const vecteur& v = x.vect();
  vecteur out;
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const gen& e = v[i];
    const bool condition = i % 2 == 0 && i + 1 < v.size();
    if (condition && is_equality_kind_test(e))
      out.push_back(gen_symbolic2(e.symb().operation, gen_eval(e.symb().argument.vect()[0], level, ctx),
                                  gen_eval(e.symb().argument.vect()[1], level, ctx)));
    else
      out.push_back(gen_eval(e, level, ctx));
  }
  return gen_symbolic(fn_piecewise, gen_from_vecteur(std::move(out), x.subtype));
}

}  // namespace

gen cmd_piecewise(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT) return x;
  const int level = eval_context_eval_level(ctx);
  const vecteur& v = x.vect();
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n / 2; ++i) {
    gen t = equation_to_equality_test(gen_eval(v[2 * i], level, ctx));
    const int decision = equality_test_decision(t, level, ctx);
    if (decision == -1) return undecided_piecewise(x, level, ctx);
    if (decision == 2) {
      t = gen_evalf_double(gen_eval(t, level, ctx), level, ctx);
      if (!is_numeric_truth(t)) return undecided_piecewise(x, level, ctx);
    } else {
      t = gen(decision);
    }
    if (!gen_is_zero(t)) return gen_eval(v[2 * i + 1], level, ctx);
  }
  if (n % 2 == 1) return gen_eval(v[n - 1], level, ctx);
  raise_bad_argument_value(ctx);
}

gen cmd_evalb(const gen& x, const eval_context* ctx) {
  const int level = eval_context_eval_level(ctx);
  const gen test = equation_to_equality_test(x);
  const int decision = equality_test_decision(test, level, ctx);
  if (decision == -1) return gen_symbolic(fn_evalb, x);
  if (decision != 2) return gen(decision);
  gen t = cmd_non_recursive_normal(test, ctx);
  t = gen_eval(t, level, ctx);
  t = gen_evalf_double(t, 1, ctx);
  if (is_numeric_truth(t)) return gen(gen_is_zero(t) ? 0 : 1);
  return gen_symbolic(fn_evalb, x);
}

namespace {

gen convert_when_to_piecewise(const gen& args, const eval_context*) { return when_to_piecewise(args); }

}  // namespace

gen rewrite_when_as_piecewise(const gen& e, const eval_context* ctx) {
  return rewrite_by_operator_table(e, when_operator_list, {convert_when_to_piecewise}, false, ctx);
}

gen rewrite_piecewise_as_when(const gen& e, const eval_context* ctx) {
  return rewrite_by_operator_table(e, piecewise_operator_list, {piecewise_to_when}, false, ctx);
}

gen rewrite_when_by_assumption(const gen& e, const eval_context* ctx) {
  return rewrite_by_operator_table(e, when_operator_list, {when_by_assumption}, false, ctx);
}

namespace {

gen tests_to_equations(const gen& x) {
  if (x.type != _VECT) return equality_test_to_equation(x);
  vecteur v;
  v.reserve(x.vect().size());
  for (const gen& e : x.vect()) v.push_back(equality_test_to_equation(e));
  return gen_from_vecteur(std::move(v), x.subtype);
}

}  // namespace

gen symb_subst_equations(const gen& x) { return gen_symbolic(fn_subst, tests_to_equations(x)); }
gen symb_subs_equations(const gen& x) { return gen_symbolic(fn_subs, tests_to_equations(x)); }
gen symb_subs2_equations(const gen& x) { return gen_symbolic(fn_maple_subs, tests_to_equations(x)); }

gen piecewise_to_when(const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (x.type != _VECT) return x;
  const vecteur& v = x.vect();
  if (v.size() < 2) raise_bad_argument_value(ctx);
  if (v.size() == 2) return when_make(v[0], v[1], symbol_undef);
  if (v.size() == 3) return gen_symbolic(fn_when, x);
  const gen rest = gen_from_vecteur(vecteur_from_range(v, 2, v.size()));
  return when_make(v[0], v[1], piecewise_to_when(rest, ctx));
}

gen when_by_assumption(const gen& x, const eval_context* ctx) {
  if (!is_list_of(x, 3)) raise_bad_argument_value(ctx);
  const gen& c = x.vect()[0];
  const gen& a = x.vect()[1];
  const gen& b = x.vect()[2];
  if (gen_is_symbolic_of(c, fn_equal) || gen_is_symbolic_of(c, fn_same)) {
    eval_context_log_stream(ctx) << "Assuming false condition " << gen_print(c, ctx) << '\n';
    return b;
  }
  if (gen_is_symbolic_of(c, fn_unequal)) {
    eval_context_log_stream(ctx) << "Assuming true condition " << gen_print(c, ctx) << '\n';
    return a;
  }
  const bool greater = gen_is_symbolic_of(c, fn_greater) || gen_is_symbolic_of(c, fn_greater_equal);
  const bool less = gen_is_symbolic_of(c, fn_less) || gen_is_symbolic_of(c, fn_less_equal);
  if ((!greater && !less) || !is_pair(c.symb().argument))
    raise_bad_argument_value_msg("Unable to handle when condition " + gen_print(c, ctx));
  const gen& l = c.symb().argument.vect()[0];
  const gen& r = c.symb().argument.vect()[1];
  // sign(d) is 1 where the condition holds and -1 where it does not.
  const gen d = greater ? gen_sub(l, r) : gen_sub(r, l);
  const gen half_difference = gen_div(gen_sub(a, b), gen(2));
  const gen half_sum = gen_div(gen_add(a, b), gen(2));
  return gen_add(gen_mul(gen_symbolic(fn_sign, d), half_difference), half_sum);
}

}  // namespace zarn
