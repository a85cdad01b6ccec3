/*
 * Restricts a variable by storing under it a list marked VECT_ASSUME: a type code alone, a type
 * code and a value, or a type code, a list of intervals and a list of excluded points. The command
 * settles the (variable, type) form itself and passes the rest to assume_core, which recurses
 * through "and" and "or". For an inequality, assume_core reads the stored record, has
 * assumption_add_bound cut or widen it, and stores the result. Conditions are thus combined
 * through the variable's stored state, and their order matters.
 */
#include "elementary/assume_commands.h"

#include <utility>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "elementary/commands.h"
#include "elementary/sto.h"
#include "input/name_table.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

constexpr int real_type_code = 1;  // printed DOM_FLOAT

gen type_code(int tag) {
  gen code(tag);
  code.subtype = SMALLINT_TYPE_TAG;
  return code;
}

gen assumption_record(vecteur&& elements) { return gen_from_vecteur(std::move(elements), VECT_ASSUME); }

// t is the function value of the registered command real.
bool is_real_command(const gen& t) {
  if (t.type != _FUNCTION) return false;
  const auto& table = builtin_name_table();
  const auto it = table.find("real");
  return it != table.end() && it->second.type == _FUNCTION && it->second.func() == t.func();
}

// The value of the identifier id evaluated at level, or id itself when it
// has none.
gen identifier_value(const gen& id, int level, const eval_context* ctx) {
  gen value;
  if (identifier_value_eval(gen_identifier(id), level - 1, id, value, ctx)) return value;
  return id;
}

bool contains_value(const vecteur& v, const gen& g, const eval_context* ctx) {
  for (const gen& e : v)
    if (gen_equal_ctx(e, g, ctx)) return true;
  return false;
}

gen interval(const gen& lo, const gen& hi) { return gen_from_vecteur(vecteur_of2(lo, hi), VECT_LINE); }

// The kind of the half-line of a relation node, 0 for another operator.
int relation_kind(const function_ref& op) {
  // The sign gives the side, negative for values below the bound, and an even number means a
  // strict relation; assumption_add_bound relies on both.
  if (op == fn_less) return -2;
  if (op == fn_less_equal) return -1;
  if (op == fn_greater) return 2;
  if (op == fn_greater_equal) return 1;
  return 0;
}

}  // namespace

gen cmd_assume(const gen& args, const eval_context* ctx) {
  if (args.type == _VECT && args.vect().size() == 2) {
    const gen& x = args.vect()[0];
    const gen& t = args.vect()[1];
    if (t.type == _SMALLINT_ || is_real_command(t)) {
      // The one-field record replaces whatever x held, earlier ranges included.
      const gen code = type_code(t.type == _SMALLINT_ ? t.val : real_type_code);
      sto_assign(assumption_record(vecteur_of1(code)), x, ctx);
      return code;
    }
    // assume(x > 3, or) passes the condition as its own partner: the partner's leftmost variable
    // matches, so x > 3 is united with the stored range instead of cutting it.
    if (t.type == _FUNCTION && t.func() == fn_or) return assume_core(x, x, ctx);
  }
  return assume_core(args, gen(0), ctx);
}

gen assume_core(const gen& condition, const gen& partner, const eval_context* ctx) {
  check_stack_depth();
  const int level = eval_context_eval_level(ctx);
  if (condition.type == _IDNT) return identifier_value(condition, level, ctx);
  if (condition.type != _SYMB || condition.symb().argument.type != _VECT) raise_bad_argument_value(ctx);

  // A partner condition stands for its leftmost variable.
  gen other = partner;
  while (other.type == _SYMB) {
    // Held as a copy, because assigning to other may release the node that owns the argument.
    const gen argument = other.symb().argument;
    other = argument.type == _VECT && !argument.vect().empty() ? argument.vect().front() : argument;
  }

  const function_ref& op = condition.symb().operation;
  const vecteur& sides = condition.symb().argument.vect();
  if (sides.empty()) raise_bad_argument_value(ctx);
  const bool is_sto = op == fn_sto;

  // The conditions of an "and" cut the range one after the other; those of
  // an "or" are united with the range the first one left.
  if (op == fn_and) {
    // Each call stores its record before the next one reads it: x > 1 and x < 5 on a fresh x
    // stores [1, +infinity], then [1, 5], with 1 and 5 excluded.
    gen last;
    for (const gen& c : sides) last = assume_core(c, gen(0), ctx);
    return last;
  }
  if (op == fn_or) {
    // An inequality returns its variable, which then serves as the partner that makes the next
    // call unite. On a fresh x, x < 1 or x > 5 stores [-infinity, 1] and [5, +infinity], with 1
    // and 5 excluded.
    gen united = assume_core(sides.front(), gen(0), ctx);
    for (std::size_t i = 1; i < sides.size(); ++i) united = assume_core(sides[i], united, ctx);
    return united;
  }

  // sto([v, x]) is assume(x := v): the variable is the last side.
  gen variable = is_sto ? sides.back() : sides.front();
  if (variable.type != _IDNT) {
    variable = gen_eval(variable, level, ctx);
    if (variable.type != _IDNT) raise_bad_argument_value(ctx);
  }
  // A partner of 0 means there is none and the condition cuts the range; any other partner must be
  // the same variable.
  const bool has_partner = !gen_is_zero(other);
  if (has_partner && !gen_equal_ctx(other, variable, ctx)) raise_bad_argument_value(ctx);
  const bool unite = has_partner;

  gen old = identifier_value(variable, level, ctx);
  // A plain value, or no value at all, is replaced by a list of two empty lists.
  // assumption_add_bound reads ranges only from three fields, so it starts afresh from this, and
  // likewise from a one-field type record or a two-field equation record.
  if (old.type != _VECT || old.subtype != VECT_ASSUME)
    old = gen_from_vecteur(vecteur_of2(gen_from_vecteur(vecteur()), gen_from_vecteur(vecteur())));

  if (sides.size() != 2) raise_bad_argument_value(ctx);
  gen bound = gen_eval(is_sto ? sides.front() : sides.back(), level, ctx);

  gen min(current_plot_window().xmin), max(current_plot_window().xmax), step(0);
  gen record;
  const bool is_equation = is_sto || op == fn_equal || op == fn_same;
  if (is_equation) {
    // A list [v, lo, hi (, step)] gives the slider's range and step.
    if (bound.type == _VECT && bound.vect().size() > 2) {
      // A copy, since bound is overwritten below while the fields are still being read.
      const vecteur fields = bound.vect();
      min = gen_evalf_double(fields[1], 1, ctx);
      max = gen_evalf_double(fields[2], 1, ctx);
      // Without a fourth field the step is a hundredth of the range: 0 to 10 gives 0.1.
      step = fields.size() > 3 ? gen_evalf_double(fields[3], 1, ctx) : gen_div(gen_sub(max, min), gen(100));
      bound = gen_evalf_double(fields[0], 1, ctx);
    }
    // An equation does not use the old record: the value replaces earlier ranges.
    record = assumption_record(vecteur_of2(type_code(bound.type), bound));
  } else {
    const int kind = relation_kind(op);
    if (kind == 0) raise_bad_argument_value(ctx);
    record = assumption_add_bound(old, bound, kind, unite, ctx);
  }
  sto_assign(record, variable, ctx);
  if (is_equation) return cmd_parameter(gen_from_vecteur(vecteur{variable, min, max, bound, step}), ctx);
  return variable;
}

gen assumption_add_bound(const gen& record, const gen& bound, int kind, bool unite, const eval_context* ctx) {
  vecteur intervals, excluded;
  if (record.type == _VECT && record.vect().size() == 3 && record.vect()[1].type == _VECT &&
      record.vect()[2].type == _VECT) {
    intervals = record.vect()[1].vect();
    excluded = record.vect()[2].vect();
  }
  const bool strict = kind % 2 == 0;
  // Intervals do not record whether their ends are open, so a strict bound is kept out by listing
  // it here, once.
  if (strict && !contains_value(excluded, bound, ctx)) excluded.push_back(bound);

  if (unite) {
    // A point the new half-line covers is no longer excluded. The bound
    // itself stays excluded when the new condition is strict: it was just
    // excluded by it, whatever the earlier conditions said.
    vecteur kept;
    for (const gen& p : excluded) {
      // Uniting with x >= 0 drops the excluded points 1 and 5, which the half-line covers, but
      // keeps -2, which lies outside it.
      const bool keep = gen_equal_ctx(p, bound, ctx)
                            ? strict
                            : (gen_is_greater_equal_checked(bound, p, ctx) ? kind >= 0 : kind <= 0);
      if (keep) kept.push_back(p);
    }
    excluded = std::move(kept);
  }

  if (intervals.empty() || unite) {
    // A united half-line is appended without merging, so the intervals may overlap and need not be
    // in order.
    intervals.push_back(kind < 0 ? interval(const_minus_infinity, bound) : interval(bound, const_plus_infinity));
  } else {
    vecteur cut;
    for (const gen& range : intervals) {
      if (range.type != _VECT || range.subtype != VECT_LINE || range.vect().size() != 2)
        raise_bad_argument_value(ctx);
      const gen& lo = range.vect()[0];
      const gen& hi = range.vect()[1];
      // For the range [1, 5], a bound of 7 keeps it under "less" and drops it under "greater"; a
      // bound of 3 leaves [1, 3] or [3, 5]; a bound of 0 drops it under "less" and keeps it under
      // "greater".
      if (gen_is_greater_equal_checked(bound, hi, ctx)) {
        if (kind < 0) cut.push_back(range);
      } else if (gen_is_greater_equal_checked(bound, lo, ctx)) {
        cut.push_back(kind < 0 ? interval(lo, bound) : interval(bound, hi));
      } else if (kind > 0) {
        cut.push_back(range);
      }
    }
    intervals = std::move(cut);
  }
  vecteur fields;
  fields.reserve(3);
  // The three fields must stay in this order, since the test at the top of this function looks for
  // the two lists at positions 1 and 2 when the record is read back.
  fields.push_back(type_code(real_type_code));
  fields.push_back(gen_from_vecteur(std::move(intervals)));
  fields.push_back(gen_from_vecteur(std::move(excluded)));
  return assumption_record(std::move(fields));
}

}  // namespace zarn
