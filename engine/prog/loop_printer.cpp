#include "prog/loop_printer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/numeric_constant.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/operator_printers.h"
#include "normal/normal.h"
#include "prog/commands.h"
#include "prog/conditional.h"
#include "prog/construct_printers.h"
#include "prog/printers.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// g is the node f([a, b]).
bool loop_node_pair(const gen& g, const function_ref& f, gen& a, gen& b) {
  if (!gen_is_symbolic_of(g, f) || !is_pair(g.symb().argument)) return false;
  a = g.symb().argument.vect()[0];
  b = g.symb().argument.vect()[1];
  return true;
}

bool is_machine_integer(const gen& g, int n) { return g.type == _SMALLINT_ && g.val == n; }
bool is_integer_value(const gen& g) { return g.type == _SMALLINT_ || g.type == _BIGINT; }
bool is_exact_number(const gen& g) { return is_integer_value(g) || g.type == _FRAC; }
bool ends_with_brace(const std::string& s) { return !s.empty() && s.back() == '}'; }

// The sum of the terms of a list from position first on: the term itself
// when there is one.
gen sum_of_terms(const vecteur& terms, std::size_t first) {
  if (terms.size() == first + 1) return terms[first];
  const auto from = terms.begin() + static_cast<std::ptrdiff_t>(first);
  return gen_symbolic(fn_plus, gen_from_vecteur(vecteur(from, terms.end())));
}

// The increment k of the step v := next: when next is a sum that starts
// with v, the terms after v: their value when they are numbers (the normal
// form of a number is the number itself), else the terms as they stand
// (the reader makes v + k of the printed k: a normal form of next - v
// printed another step each time, the sums of its terms reordered, and a
// string step has none); else the normal form of next - v.
gen loop_increment(const gen& next, const gen& v, const eval_context* ctx) {
  if (gen_is_symbolic_of(next, fn_plus)) {
    const gen& sum = next.symb().argument;
    gen k;
    if (sum.type == _VECT && sum.vect().size() >= 2 && gen_equal(sum.vect()[0], v)) {
      const gen terms = sum_of_terms(sum.vect(), 1);
      return numeric_constant_value(terms, k) ? k : terms;
    }
  }
  return cmd_non_recursive_normal(gen_sub(next, v), ctx);
}

// s printed as a factor: a value that is not a plain number or name goes
// between parentheses, so that s/2 halves all of it.
std::string factor_text(const gen& s, const eval_context* ctx) {
  const std::string text = gen_print(s, ctx);
  if (gen_is_real_number(s) && !(s.type == _FRAC)) return text;
  if (s.type == _IDNT) return text;
  return "(" + text + ")";
}

// A part of a loop's head outside the own syntax (start, bound, step or
// test). In Maple and MuPAD a part whose text ends with ";" (a loop's od;,
// a procedure's end;) would end the head there: it is grouped. In the
// calculator syntax, whose head separates its parts by commas, a store or
// an update (which prints as a store) is grouped (For x,1 => a,3 did not
// read back), and so are a row separator (For x,1,9,t;2 ends the head at the
// ";"), a substitution (For x,a|b,9 did not read) and what takes the rest of
// the text (Disp a).
std::string head_part(const gen& g, int mode, const eval_context* ctx) {
  const std::string text = gen_print(g, ctx);
  if (mode != 3) return ends_with_instruction_end(text) ? "(" + text + ")" : text;
  const bool grouped = prints_as_assignment(g, ctx) || gen_is_symbolic_of(g, fn_semicolon) ||
                       gen_is_symbolic_of(g, fn_pipe) || takes_rest_of_text(g, ctx);
  return grouped ? "(" + text + ")" : text;
}

// The step's body as it follows a loop head. A block gives one instruction
// per line followed by ";", except in the calculator syntax, which has no
// ";" between instructions. A single instruction is written as the block
// of one instruction it reads back as (do ... od reads its instructions as
// a block), on a line of its own.
std::string counted_body(const gen& body, int mode, const eval_context* ctx) {
  if (gen_is_symbolic_of(body, fn_bloc)) return program_print_block(body, ctx) + (mode == 3 ? "" : ";");
  if (mode == 3) return program_print_block(body, ctx);
  if (mode == 1 || mode == 2) return program_print_newline(ctx) + gen_print(body, ctx) + ";";
  return gen_print(body, ctx);
}

// The body of a calculator For whose test is no bound of its variable: the
// loop runs toward infinity and the body starts with If not(test) Exit. It
// is built as the block it reads back as, so that it prints as that block
// does (the If's branch indented on its own line).
gen body_leaving_when_false(const gen& test, const gen& body) {
  vecteur instructions{gen_symbolic(fn_ifte, gen_from_vecteur(vecteur{gen_symbolic(fn_not, test),
                                                                     gen_symbolic(fn_break, gen(0)), symbol_undef}))};
  if (!gen_is_symbolic_of(body, fn_bloc))
    instructions.push_back(body);
  else if (body.symb().argument.type == _VECT)
    instructions.insert(instructions.end(), body.symb().argument.vect().begin(), body.symb().argument.vect().end());
  else
    instructions.push_back(body.symb().argument);
  return gen_symbolic(fn_bloc, gen_from_vecteur(instructions));
}

std::string print_while_loop(const gen& test, const gen& body, const loop_dialect& d, const eval_context* ctx) {
  const int mode = d.mode;
  std::string text;
  if (mode < 1 || mode > 3) {
    text = "while(" + gen_print(test, ctx) + ")";
    {
      indentation_step step(ctx);
      const braced_block_scope braced;
      text += body_after_head(gen_print(body, ctx));
    }
    if (!ends_with_brace(text) || !gen_is_symbolic_of(body, fn_bloc)) text += "; ";
    return text;
  }
  if (mode == 3 && is_machine_integer(test, 1))
    return "Loop" + program_print_block(body, ctx) + program_print_newline(ctx) + "EndLoop";
  // The calculator's While ends its test at the line's end: only Maple's
  // and MuPAD's heads need a grouped test.
  const gen equation = equality_test_to_equation(test);
  const std::string condition = mode == 3 ? gen_print(equation, ctx) : head_part(equation, mode, ctx);
  text = mode == 3 ? "While " + condition : d.while_word + condition + d.do_word;
  {
    indentation_step step(ctx);
    text += counted_body(body, mode, ctx);
  }
  text += program_print_newline(ctx);
  text += mode == 3 ? " EndWhile" : d.end_while;
  return text;
}

}  // namespace

std::string print_for_own_syntax(const vecteur& v, const std::string& word, const eval_context* ctx) {
  std::string text = word + " (" + gen_print(v[0], ctx) + ";" + gen_print(v[1], ctx) + ";" + gen_print(v[2], ctx) + ") ";
  {
    indentation_step step(ctx);
    const braced_block_scope braced;
    text += body_after_head(gen_print(v[3], ctx));
  }
  // Only a braced block ends the loop at its "}": any other body is an
  // expression that takes its ";", a function whose body is a block, an if
  // or a loop ending with braces (while(a) if (b) {x;} did not read).
  if (!ends_with_brace(text) || !gen_is_symbolic_of(v[3], fn_bloc)) text += "; ";
  return text;
}

namespace {

// The comparison of a counted loop's test with its variable.
struct loop_bound {
  bool expressible = false;
  bool ascending = true;
  bool strict = true;
  gen bound;
};

loop_bound bound_of(const gen& test, const gen& variable, bool downto_bounds) {
  loop_bound b;
  gen lhs, rhs;
  if (loop_node_pair(test, fn_less_equal, lhs, rhs)) {
    b = {true, true, false, gen()};
  } else if (loop_node_pair(test, fn_less, lhs, rhs)) {
    b = {true, true, true, gen()};
  } else if (loop_node_pair(test, fn_greater, lhs, rhs)) {
    b = {downto_bounds, false, true, gen()};
  } else if (loop_node_pair(test, fn_greater_equal, lhs, rhs)) {
    b = {downto_bounds, false, false, gen()};
  }
  // A comparison of anything but the variable stays a test: its right side
  // is no bound of the variable.
  if (b.expressible && !gen_equal(lhs, variable)) b.expressible = false;
  if (b.expressible) b.bound = rhs;
  return b;
}

// The bound written so that the loop runs the rounds its test allows. A
// strict test (< or >) has no bound of its own in these loop forms: it
// stops half a step short of its bound, which drops a round that falls on
// the bound. A non-strict test (<= or >=) is its bound; in Maple and MuPAD
// the bound moves half a step beyond a round that falls on it. Whether a
// round falls on the bound is known when start, bound and step are exact
// numbers: when none does, the bound itself is exact for both tests. When
// it is not known, a non-strict test keeps its bare bound (the same test)
// and a strict one the half step.
std::string bound_text(const loop_bound& b, const gen& start, const gen& s, const loop_dialect& d,
                       const eval_context* ctx) {
  const int mode = d.mode;
  gen first, last;
  const bool known = numeric_constant_value(start, first) && numeric_constant_value(b.bound, last) &&
                     is_exact_number(first) && is_exact_number(last) && is_exact_number(s) && !gen_is_zero(s);
  const bool on_a_round = known && is_integer_value(gen_div(gen_sub(last, first), s));
  int half = 0;  // +1: half a step above the bound, -1: below
  if (b.strict && (on_a_round || !known))
    half = b.ascending ? -1 : 1;
  else if (!b.strict && d.inclusive_half_step && on_a_round)
    half = b.ascending ? 1 : -1;
  std::string text = head_part(b.bound, mode, ctx);
  // "to" and "downto" leave the scanner's operand flag as the start set it:
  // a bound that opens with a bracket or a quote read as an index or a
  // prime of the start (to [1,2], to 'sin' did not read).
  if (mode != 3 && !text.empty() && (text[0] == '[' || text[0] == '\'')) text = "(" + text + ")";
  if (half != 0) text += (half > 0 ? "+" : "-") + factor_text(s, ctx) + "/2";
  return text;
}

// The quick sign test of a step, undecided (0) where evaluating the step
// fails (decrement(sqrt(2))(x)): printing the loop does not fail on it.
int fast_sign_or_zero(const gen& k, const eval_context* ctx) {
  try {
    return gen_fast_sign(k, ctx);
  } catch (const std::runtime_error&) {
    return 0;
  }
}

std::string print_counted_loop(const vecteur& v, const loop_dialect& d, const eval_context* ctx) {
  const int mode = d.mode;
  gen start, variable, next, target;
  if (!loop_node_pair(v[0], fn_sto, start, variable) || variable.type != _IDNT) return loop_unable_to_convert;
  const gen step = for_step_to_assignment(v[2]);
  if (!loop_node_pair(step, fn_sto, next, target) || !gen_equal(target, variable)) return loop_unable_to_convert;
  // A step whose increment has no normal form (j:=j*"a"): the loop has no
  // counted form, the message stands in its place.
  gen k;
  try {
    k = loop_increment(next, variable, ctx);
  } catch (const std::runtime_error&) {
    return loop_unable_to_convert;
  }
  loop_bound b = bound_of(v[1], variable, d.downto_bounds);
  // The reader makes the bound's test from the direction of the printed
  // step, by its own rule (the calculator's For by the sign test, which
  // the reader runs on the same step): a bound is written only where that
  // direction is the test's. The step printed is k, except after MuPAD's
  // downto, whose reader negates a step that is not negative: there k
  // prints negated unless it is negative, and a positive k has no downto
  // form.
  const bool reads_negative = mode == 3 ? calculator_step_is_negative(k, ctx) : loop_step_is_negative(k, ctx);
  const bool downto_step_negated = mode != 3 && d.downto_bounds && !b.ascending && !reads_negative;
  if (b.expressible && (mode == 3 || b.ascending) && reads_negative == b.ascending) b.expressible = false;
  // Negated twice the step must come back (a string does not: -"s" is
  // "-s", and "--s" negated once more).
  if (downto_step_negated && (loop_step_is_negative(gen_neg(k), ctx) || !gen_equal(gen_neg(gen_neg(k)), k)))
    b.expressible = false;
  // The size of the step, by the quick sign test only: printing does no
  // algebra (deciding the sign of a large polynomial step by Sturm
  // sequences took longer than any reader waits).
  const int direction = fast_sign_or_zero(k, ctx);
  const gen s = gen_is_real_number(k) ? (gen_is_positive(k, ctx) ? k : gen_neg(k))
                : direction > 0         ? k
                : direction < 0         ? gen_neg(k)
                                        : gen_symbolic(fn_abs, k);

  std::string text;
  if (mode == 3) {
    // The calculator's For splices a sequence among its head's parts (For
    // x,(a,b),3 reads as For x,a,b,3): a part that is one has no form.
    if (is_sequence(start) || is_sequence(k) || (b.expressible && is_sequence(b.bound))) return loop_unable_to_convert;
    // Without a bound the loop runs toward the infinity of the direction
    // the reader takes from the step.
    const gen endless = reads_negative ? minus_infinity : symbol_infinity;
    text = "For " + gen_print(variable, ctx) + "," + head_part(start, mode, ctx) + "," +
           (b.expressible ? bound_text(b, start, s, d, ctx) : gen_print(endless, ctx));
    if (!gen_is_one(k)) text += "," + head_part(k, mode, ctx);
  } else {
    text = d.for_word + gen_print(variable, ctx) + d.from + head_part(start, mode, ctx);
    if (b.expressible) text += (b.ascending ? d.to : d.downto) + bound_text(b, start, s, d, ctx);
    const gen printed_step = b.expressible && downto_step_negated ? gen_neg(k) : k;
    if (!gen_is_one(b.expressible ? s : k))
      text += d.by + head_part(printed_step, mode, ctx);
    if (!b.expressible) text += d.while_clause + head_part(v[1], mode, ctx);
    text += d.do_word;
  }
  text += counted_body(mode == 3 && !b.expressible ? body_leaving_when_false(v[1], v[3]) : v[3], mode, ctx);
  text += program_print_newline(ctx);
  text += mode == 3 ? "EndFor" : d.end_for;
  return text;
}

}  // namespace

const char* const loop_unable_to_convert = "Maple/Mupad/TI For: unable to convert";

namespace {

const loop_dialect own_words{0, "", "", "", "", "", "", "", "", "", "", false, false};
const loop_dialect maple_words{1,        "for ", " from ", " to ",   " downto ", " by ", " while ",
                               " do ",   " od;", "while ", " od;", false,      true};
const loop_dialect mupad_words{2,          "for ", " from ",      " to ",   " downto ", " step ", " while ",
                               " do ",     " end_for;", "while ", " end_while;", true,     true};
// The calculator's For and While have words of their own, written where
// the printers test for mode 3.
const loop_dialect calculator_words{3, "", "", "", "", "", "", "", "", "", "", true, false};

}  // namespace

std::string print_loop_in_words(const vecteur& v, const loop_dialect& d, const eval_context* ctx) {
  if (is_integer_value(v[0]) && is_integer_value(v[2])) return print_while_loop(v[1], v[3], d, ctx);
  return print_counted_loop(v, d, ctx);
}

bool loop_step_is_negative(const gen& step, const eval_context* ctx) {
  gen approx;
  // A step whose evaluation fails (decrement(sqrt(2))(x)) has no numeric
  // value.
  try {
    if (!gen_try_evalf(step, approx, 1, ctx)) return false;
  } catch (const std::runtime_error&) {
    return false;
  }
  return calculator_step_is_negative(approx, ctx);
}

namespace {

// An upper estimate of the work the sign test's algebra does on g, counted
// up to budget (a larger count is returned as soon as it is passed, so the
// walk visits at most budget nodes). Splitting the parts of u^n expands a
// binomial of n terms whose coefficients have n bits: n^2 times the work
// on u; an exact power of an integer grows with its bits.
double sign_test_work(const gen& g, double budget) {
  check_stack_depth();
  switch (g.type) {
    case _BIGINT: return 1.0 + static_cast<double>(mpz_sizeinbase(gen_mpz(g), 2)) / 64.0;
    case _VECT: {
      double work = 0;
      for (const gen& element : g.vect()) {
        work += sign_test_work(element, budget - work);
        if (work > budget) break;
      }
      return work;
    }
    case _SYMB: break;
    default: return 1.0;
  }
  const gen& a = g.symb().argument;
  if (g.symb().operation == fn_pow && is_pair(a) && gen_is_plain_integer(a.vect()[1])) {
    const gen& n = a.vect()[1];
    if (n.type == _BIGINT) return budget + 1;
    const double magnitude = std::max(1.0, std::fabs(static_cast<double>(n.val)));
    const double squared = magnitude * magnitude;
    if (squared > budget) return budget + 1;
    return squared * sign_test_work(a.vect()[0], budget / squared);
  }
  return 1.0 + sign_test_work(a, budget - 1.0);
}

constexpr double max_sign_test_work = 1e5;

}  // namespace

bool calculator_step_is_negative(const gen& step, const eval_context* ctx) {
  if (step.type == _SMALLINT_) return step.val < 0;
  if (step.type == _DOUBLE_) return !(step.dbl >= 0);
  // A step the sign test cannot take (a string) is not found positive.
  try {
    if (sign_test_work(step, max_sign_test_work) <= max_sign_test_work) return !gen_is_positive(step, ctx);
    gen approx;
    if (!gen_try_evalf(step, approx, 1, ctx) || approx.type != _DOUBLE_) return true;
    return approx.dbl < 0;
  } catch (const std::runtime_error&) {
    return true;
  }
}

gen for_step_to_assignment(const gen& step) {
  const bool up = gen_is_symbolic_of(step, fn_increment), down = gen_is_symbolic_of(step, fn_decrement);
  if (!up && !down) return step;
  const gen& arg = step.symb().argument;
  const gen sign(down ? -1 : 1);
  if (arg.type != _VECT) return symb_sto(symb_plus(arg, sign), arg, false);
  if (!is_pair(arg)) raise_bad_argument_value(nullptr);
  const gen& v = arg.vect()[0];
  return symb_sto(symb_plus(v, gen_mul(sign, arg.vect()[1])), v, false);
}

gen for_step_to_increment(const gen& step) {
  gen value, v;
  if (!loop_node_pair(step, fn_sto, value, v) || v.type != _IDNT || !gen_is_symbolic_of(value, fn_plus)) return step;
  const gen& sum = value.symb().argument;
  if (sum.type != _VECT || sum.vect().size() < 2 || !gen_equal(sum.vect()[0], v)) return step;
  const vecteur& terms = sum.vect();
  gen k;
  if (terms.size() == 2 && numeric_constant_value(terms[1], k)) {
    if (is_machine_integer(k, 1)) return gen_symbolic(fn_increment, v);
    if (is_machine_integer(k, -1)) return gen_symbolic(fn_decrement, v);
  }
  return gen_symbolic2(fn_increment, v, sum_of_terms(terms, 1));
}

std::string print_for(const gen& x, const std::string& name, const eval_context* ctx) {
  if (!is_list_of(x, 4)) return name + "(" + gen_print(x, ctx) + ")";
  const gen held = x;
  const vecteur& v = held.vect();
  const int mode = eval_context_syntax_mode(ctx) & 7;
  if (mode < 1 || mode > 3) {
    if (is_integer_value(v[0]) && is_integer_value(v[2])) return print_while_loop(v[1], v[3], own_words, ctx);
    return print_for_own_syntax(v, "for", ctx);
  }
  return print_loop_in_words(v, mode == 1 ? maple_words : mode == 2 ? mupad_words : calculator_words, ctx);
}

}  // namespace zarn
